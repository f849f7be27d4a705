#pragma once

#include <QString>
#include <QStringList>

// Where the storage demonstration keeps its tables. The sample files lie in the engine's demo
// folder (TEngineSession::demoFolder), in which the program runs: the demonstrations name
// them without a folder.
namespace DemoFolders {

// The storage demo's tables, by file name without extension: each table file and its memo
// file.
QStringList storageTables();

// Where the storage demo keeps its tables: the data folder when the user may write there and
// it is not an installation's; otherwise userFolder, into which the tables shipped in the data
// folder are copied when it has none of its own yet. Returns the folder; an empty text when the
// copy failed, with the reason in error.
QString storageFolder(const QString &dataFolder, const QString &userFolder, QString *error);

} // namespace DemoFolders
