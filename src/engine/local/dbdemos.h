#pragma once

#include <QString>
#include <QStringList>

// The demo's folder of Paradox tables: every table of the SQLite sample database written as a
// level-7 Paradox table of the same name (CUSTOMER.DB, ORDERS.DB, ...), with the same records.
// Text without a declared size becomes a memo and a BLOB a graphic, so that the plants table
// is the memo-and-picture table. Returns the file names written; raises EngineError.
QStringList writeParadoxDemo(const QString &sqliteFile, const QString &folder);
