/*
 * Walks a path part by part, keeping the folder reached so far and replacing each part with the
 * directory entry that matches it. The exact name is tried first, and the walk falls back to it as
 * soon as a part has no match or a middle part is not a folder.
 */
#include "filecase.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The entry of dir spelt like part, without regard to case; empty when there is none.
QString matchEntry(const QDir &dir, const QString &part)
{
    if (QFileInfo::exists(dir.filePath(part)))
        return part;
    const QStringList entries
        = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
            QDir::Name);
    for (const QString &entry : entries)
        if (entry.compare(part, Qt::CaseInsensitive) == 0)
            return entry;
    return {};
}

} // namespace

QString findFileIgnoringCase(const QString &name, const QString &folder)
{
    if (name.isEmpty())
        return name;
    const QDir base(folder.isEmpty() ? QDir::currentPath() : folder);
    const QString exact = QDir::isAbsolutePath(name) ? name : base.filePath(name);
    if (QFileInfo::exists(exact))
        return exact;

    // The exact check above saw backslashes as written, since one may belong to a real file name;
    // only the walk takes them as separators.
    QString path = QString(name).replace(u'\\', u'/');
    QDir dir = base;
    QString found;
    if (QDir::isAbsolutePath(path)) {
        dir = QDir(QStringLiteral("/"));
        found = QStringLiteral("/");
    } else {
        found = base.path();
    }
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        QString entry = part;
        // Dot parts are not in the entry list, so they are kept as they stand and cleanPath()
        // resolves them at the end.
        if (part != u"." && part != u"..") {
            entry = matchEntry(dir, part);
            if (entry.isEmpty())
                return exact;
        }
        found = QDir(found).filePath(entry);
        if (i + 1 < parts.size()) {
            if (!QFileInfo(found).isDir())
                return exact;
            dir = QDir(found);
        }
    }
    return QDir::cleanPath(found);
}
