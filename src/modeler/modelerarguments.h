#pragma once

#include "querymodel/modelrules.h"

#include <QString>
#include <QStringList>

// The arguments of the window run on its own:
//   vrzt-modeler [--aliases FILE] [--mode full|design|user|display] [FILE.DML|FILE.QRY]
struct TModelerArguments
{
    QString catalog; // empty: the user's catalogue
    TVRZTMainMode mode = ztmm_full;
    QStringList files; // what is left: the window takes exactly one
    QString error; // not empty: the arguments cannot be used, and why
};

TModelerArguments parseModelerArguments(const QStringList &arguments);
