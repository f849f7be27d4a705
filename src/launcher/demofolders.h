#pragma once

#include <QString>
#include <QStringList>

// Where the demonstration finds its files. The demonstrations name their samples without a
// folder, so the program runs in the folder that holds them.
namespace DemoFolders {

// The folder of the sample models and queries, clips, order form and alias catalogue beside
// the program in programDir: ../demo in the build tree, ../share/vrzt/demo once installed.
// Empty when neither holds an alias catalogue.
QString findDataFolder(const QString &programDir);

// The storage demo's tables, by file name without extension: each table file and its memo
// file.
QStringList storageTables();

// Where the storage demo keeps its tables: the data folder when the user may write there;
// otherwise userFolder, into which the tables shipped in the data folder are copied when it
// has none of its own yet. Returns the folder; an empty text when the copy failed, with the
// reason in error.
QString storageFolder(const QString &dataFolder, const QString &userFolder, QString *error);

} // namespace DemoFolders
