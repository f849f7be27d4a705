#pragma once

#include "base/dbinterface.h"

#include <memory>

class TEngineSession;

// A statement over the tables of several aliases, each named ":ALIAS:TABLE" between double
// quotes. SQLite runs it on a private temporary database: the files of SQLite aliases are
// attached as they are, the tables of every other alias are copied in first.
std::unique_ptr<TDataset> openQueryOverAliases(TEngineSession &session, const QString &sql);
