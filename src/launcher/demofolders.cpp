/*
 * Decides in which folder the storage demo may write and prepares it when needed. A writable data
 * folder outside an installation is used as it stands; otherwise the user's folder is created and
 * filled table by table from the shipped files.
 */
#include "demofolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QStringList DemoFolders::storageTables()
{
    return { QStringLiteral("VRZTMODELS"), QStringLiteral("VRZTUserStorage") };
}

QString DemoFolders::storageFolder(
    const QString &dataFolder, const QString &userFolder, QString *error)
{
    // An installation's data folder is the system's, also where root may write.
    const bool installed = QDir::cleanPath(dataFolder).endsWith(QStringLiteral("/share/vrzt/demo"));
    // Both conditions count: a folder ending in /share/vrzt/demo is refused even when it is
    // writable, and cleanPath lets a trailing slash pass the same test.
    if (QFileInfo(dataFolder).isWritable() && !installed)
        return dataFolder;
    QDir user(userFolder);
    const QDir data(dataFolder);
    // mkpath also succeeds when the folder already exists, so later runs go straight on. The error
    // text is written only on failure, through a pointer that must be valid.
    if (!user.mkpath(QStringLiteral("."))) {
        *error = QStringLiteral("Cannot create the folder %1").arg(userFolder);
        return QString();
    }
    for (const QString &table : storageTables()) {
        // The pattern takes in every file of the table, whatever its extension. One existing file
        // is enough to leave that table alone, so the user's stored work is not replaced; the
        // other table is judged separately.
        const QStringList mine = user.entryList({ table + QStringLiteral(".*") }, QDir::Files);
        if (!mine.isEmpty())
            continue;
        const QStringList shipped = data.entryList({ table + QStringLiteral(".*") }, QDir::Files);
        for (const QString &file : shipped) {
            const QString target = user.filePath(file);
            if (!QFile::copy(data.filePath(file), target)) {
                *error = QStringLiteral("Cannot copy %1 to %2").arg(data.filePath(file), target);
                return QString();
            }
            // Installed files are read-only; the user's copies are written.
            QFile::setPermissions(target,
                QFile::permissions(target) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
        }
    }
    return userFolder;
}
