/*
 * Collects edits to a dBase or Paradox table in memory, then applies them by copying the table row
 * by row into a staging folder whose files are renamed into place. A TableChange holds the folder
 * lock from construction to destruction: its constructor settles leftovers and reads the layout
 * and record count, the edit calls fill containers keyed by record number, and commit() merges
 * these with a fresh read of the table. Both commit() and later recovery do the renames in
 * recoverLocked, which relies on its caller holding the lock.
 */
#include "tablechange.h"

#include "dbase.h"
#include "paradox.h"

#include <QDir>
#include <QFileInfo>
#include <QRecursiveMutex>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString kMarker = QStringLiteral("COMMIT");

QString folderOf(const QString &tableFile)
{
    const QFileInfo info(tableFile);
    const QString canonical = QFileInfo(info.absolutePath()).canonicalFilePath();
    // The canonical path makes two spellings of one folder, say through a symbolic link, share one
    // lock entry. It is empty for a folder that does not exist, so the absolute path stands in.
    return canonical.isEmpty() ? info.absolutePath() : canonical;
}

[[noreturn]] void failWith(const QString &tableFile, const QString &detail)
{
    throw TableFileError(QStringLiteral("Cannot change table %1: %2")
                             .arg(QDir::toNativeSeparators(tableFile), detail));
}

// Flushes a folder's entries (the renames and new files in it) to disk.
void syncFolder(const QString &folder)
{
    // A rename changes the directory and not the file, so the fsync has to go to a descriptor of
    // the folder itself.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool hasMemoFile(const QString &tableFile)
{
    // A file of unknown extension is treated like ASCII here: it has no memo file.
    switch (tableFormatOf(tableFile).value_or(TableFormat::Ascii)) {
    case TableFormat::DBase:
        return QFileInfo::exists(companionFile(tableFile, QStringLiteral("DBT")))
            || QFileInfo::exists(companionFile(tableFile, QStringLiteral("FPT")));
    case TableFormat::Paradox:
        return QFileInfo::exists(companionFile(tableFile, QStringLiteral("MB")));
    case TableFormat::Ascii:
        break;
    }
    return false;
}

} // namespace

// The lock of a folder of tables: a process-wide recursive mutex, and flock on the folder
// taken by its first holder in the process, so that a change reading through the suite's own
// readers does not wait for itself.
class TableFolderLock
{
public:
    explicit TableFolderLock(const QString &tableFile)
        : m_folder(folderOf(tableFile))
    {
        // The mutex comes first because it also guards the map of held folders. It stays locked
        // until the destructor, so only one thread of the process holds folder locks at a time,
        // even for different folders.
        mutex().lock();
        Held &held = folders()[m_folder];
        if (held.depth == 0) {
            held.fd = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY);
            if (held.fd >= 0) {
                // A signal can interrupt the wait for another process, so flock is called again on
                // EINTR.
                int rc;
                do
                    rc = ::flock(held.fd, LOCK_EX);
                while (rc != 0 && errno == EINTR);
            }
        }
        ++held.depth;
    }
    ~TableFolderLock()
    {
        Held &held = folders()[m_folder];
        if (--held.depth == 0) {
            if (held.fd >= 0)
                ::close(held.fd); // releases the flock
            folders().remove(m_folder);
        }
        // Unlocked last, after the map has been updated. A recursive mutex must be unlocked by the
        // thread that locked it, so a TableChange has to be destroyed on the thread that made it.
        mutex().unlock();
    }
    TableFolderLock(const TableFolderLock &) = delete;
    TableFolderLock &operator=(const TableFolderLock &) = delete;

private:
    struct Held
    {
        int fd = -1;
        int depth = 0;
    };
    static QRecursiveMutex &mutex()
    {
        static QRecursiveMutex m;
        return m;
    }
    static QHash<QString, Held> &folders()
    {
        static QHash<QString, Held> held;
        return held;
    }

    // Resolved once, so that the destructor finds the same map entry the constructor counted up.
    QString m_folder;
};

namespace {

// Completes or drops the staged change of a table; the folder is locked.
void recoverLocked(const QString &tableFile)
{
    const QString staging = TableChanges::stagingFolder(tableFile);
    QDir dir(staging);
    if (!dir.exists())
        return;
    if (!dir.exists(kMarker)) {
        // Never committed: the old files stand. A folder we may not clear is left for later.
        dir.removeRecursively();
        return;
    }
    const QString folder = QFileInfo(tableFile).absolutePath();
    // The listing is also what lets an interrupted run resume: files already renamed are gone from
    // the folder, and only the rest are moved.
    const QStringList staged = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : staged) {
        if (name == kMarker)
            continue;
        const QByteArray from = QFile::encodeName(dir.filePath(name));
        const QByteArray to = QFile::encodeName(QDir(folder).filePath(name));
        if (::rename(from.constData(), to.constData()) != 0)
            throw TableFileError(
                QStringLiteral("Cannot read table %1: a change to it was interrupted and cannot "
                               "be completed (%2)")
                    .arg(QDir::toNativeSeparators(tableFile),
                        QString::fromLocal8Bit(std::strerror(errno))));
    }
    // The renames must be on disk before the marker goes. Otherwise a crash could bring back a
    // folder with staged files but no marker, and they would be dropped as never committed.
    syncFolder(folder);
    dir.remove(kMarker);
    QDir(folder).rmdir(QFileInfo(staging).fileName());
}

} // namespace

QString TableChanges::stagingFolder(const QString &tableFile)
{
    const QFileInfo info(tableFile);
    // Staging sits beside the table because rename() works only within one file system. For
    // "/data/ven.dbf" this gives "/data/.ven.dbf.change".
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".change");
}

void TableChanges::recover(const QString &tableFile)
{
    // Checked without the lock, so that the usual opening with nothing staged does not wait. If
    // the folder belongs to a change still running elsewhere, the lock below waits for it, and
    // recoverLocked then looks again.
    if (!QFileInfo::exists(stagingFolder(tableFile)))
        return;
    TableFolderLock lock(tableFile);
    recoverLocked(tableFile);
}

std::unique_ptr<TableReader> TableChanges::openLocked(
    const QString &tableFile, const std::function<std::unique_ptr<TableReader>()> &open)
{
    recover(tableFile);
    if (!hasMemoFile(tableFile))
        return open();
    TableFolderLock lock(tableFile);
    // Repeated under the lock, since another process may have left a staged change after the first
    // recovery.
    recoverLocked(tableFile);
    return open();
}

QString TableChange::changedRecordMessage()
{
    return QStringLiteral("The record was changed by another user since it was read");
}

TableChange::TableChange(const QString &tableFile, const TableReadOptions &options)
    : m_file(QFileInfo(tableFile).absoluteFilePath())
    , m_options(options)
    , m_lock(std::make_unique<TableFolderLock>(m_file))
{
    recoverLocked(m_file);
    const auto format = tableFormatOf(m_file);
    if (format != TableFormat::DBase && format != TableFormat::Paradox)
        failWith(m_file, QStringLiteral("only dBase and Paradox tables can be changed"));
    // Opening through openTableFile may take the folder lock a second time, which only raises its
    // depth.
    m_probe = openTableFile(m_file, m_options);
    m_fields = m_probe->fields();
    if (auto *dbf = dynamic_cast<DbfReader *>(m_probe.get())) {
        if (dbf->isFoxPro())
            failWith(m_file, QStringLiteral("FoxPro tables are read only"));
        const quint8 v = dbf->version();
        if (v != 0x03 && v != 0x83 && v != 0x8B)
            failWith(m_file,
                QStringLiteral("dBase tables of version %1 are read only")
                    .arg(QStringLiteral("0x%1").arg(v, 2, 16, QChar(u'0')).toUpper()));
        if (dbf->codePageName() != u"1252")
            failWith(m_file,
                QStringLiteral("its text is in code page %1, and tables are changed in "
                               "Windows-1252 only")
                    .arg(dbf->codePageName()));
        // Records are numbered among the live ones, so the header's count, which includes those
        // marked deleted, would let too high a number through.
        m_recordCount = dbf->liveRecordCount();
    } else if (auto *px = dynamic_cast<PxReader *>(m_probe.get())) {
        if (px->fileType() != 2)
            failWith(m_file,
                QStringLiteral("keyed Paradox tables are read only (their primary index would "
                               "no longer match)"));
        if (px->codePage() != 0 && px->codePage() != 1252)
            failWith(m_file,
                QStringLiteral("its text is in code page %1, and tables are changed in "
                               "Windows-1252 only")
                    .arg(px->codePage()));
        m_recordCount = px->recordCount();
    }
}

// Defined here because TableFolderLock is only declared in the header, and unique_ptr needs the
// complete type to delete it.
TableChange::~TableChange() = default;

void TableChange::remove(qint64 record)
{
    if (record < 0 || record >= m_recordCount)
        failWith(m_file, QStringLiteral("record %1 does not exist").arg(record + 1));
    // Removing a record twice counts once, and a removal wins over an update of the same record,
    // whichever was called first.
    m_removed.insert(record);
}

void TableChange::update(qint64 record, const QHash<int, QVariant> &values)
{
    if (record < 0 || record >= m_recordCount)
        failWith(m_file, QStringLiteral("record %1 does not exist").arg(record + 1));
    // Updates of one record add up field by field: {0: a, 1: b} followed by {1: c} leaves {0: a,
    // 1: c}.
    QHash<int, QVariant> &pending = m_updated[record];
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.key() < 0 || it.key() >= m_fields.size())
            failWith(m_file, QStringLiteral("field %1 does not exist").arg(it.key() + 1));
        pending.insert(it.key(), it.value());
    }
}

void TableChange::append(const QVariantList &values)
{
    if (values.size() != m_fields.size())
        failWith(m_file,
            QStringLiteral("a record has %1 values for %2 fields")
                .arg(values.size())
                .arg(m_fields.size()));
    m_appended.append(values);
}

void TableChange::expect(qint64 record, const QVariantList &values)
{
    m_expected.insert(record, values);
}

std::unique_ptr<TableWriter> TableChange::stagedWriter(const QString &stagedFile) const
{
    QStringList names;
    for (const TFieldDef &f : m_fields)
        names.append(f.name);
    if (const auto *dbf = dynamic_cast<const DbfReader *>(m_probe.get()))
        return std::make_unique<DbfWriter>(
            stagedFile, names, dbf->descs(), dbf->version() == 0x83 ? 3 : 5);
    // The constructor admits only dBase and Paradox tables, so what is not a DbfReader here is a
    // PxReader.
    const auto *px = static_cast<const PxReader *>(m_probe.get());
    const int v = px->fileVersion();
    // The ranges are tried from the lowest up: a file version of 4 gives level 3, 9 gives 4, 10
    // gives 5 and 12 gives 7.
    const int level = v <= 4 ? 3 : v <= 9 ? 4 : v <= 11 ? 5 : 7;
    auto writer = std::make_unique<PxWriter>(stagedFile, names, px->descs(), level);
    writer->setAutoIncrement(px->autoIncrement());
    return writer;
}

void TableChange::commit()
{
    if (m_committed)
        failWith(m_file, QStringLiteral("the change is already made"));
    if (isEmpty()) {
        m_committed = true;
        return;
    }
    const QString staging = TableChanges::stagingFolder(m_file);
    const QString name = QFileInfo(m_file).fileName();
    // recoverLocked moves every file it finds beside the marker, so remains of an earlier attempt
    // would be renamed into the table's folder with the new files.
    QDir(staging).removeRecursively();
    if (!QDir().mkpath(staging))
        failWith(m_file,
            QStringLiteral("the folder %1 cannot be made").arg(QDir::toNativeSeparators(staging)));
    try {
        std::unique_ptr<TableWriter> writer = stagedWriter(QDir(staging).filePath(name));
        // Must not be openTableFile: its recovery would take the staging folder, which has no
        // marker yet, for an abandoned change and delete it under the writer.
        std::unique_ptr<TableReader> reader = openTableFileAsItIs(m_file, m_options);
        QList<int> autoIncrements;
        for (int i = 0; i < m_fields.size(); ++i)
            if (m_fields[i].type == ftAutoInc)
                autoIncrements.append(i);
        QHash<int, qint64> highest;
        qint64 record = 0;
        QVariantList row(m_fields.size());
        for (; reader->next(); ++record) {
            for (int i = 0; i < m_fields.size(); ++i)
                row[i] = reader->exactValue(i);
            // Taken before removed records are skipped, so the number of a record deleted in this
            // change is not handed out again.
            for (int i : std::as_const(autoIncrements))
                highest[i] = qMax(highest.value(i), row[i].toLongLong());
            // Compared while the row still holds the file's own values, before any update is laid
            // over it, and for records about to be removed as well.
            const auto expected = m_expected.constFind(record);
            if (expected != m_expected.constEnd() && *expected != row)
                throw TableFileError(changedRecordMessage());
            if (m_removed.contains(record))
                continue;
            const auto update = m_updated.constFind(record);
            if (update != m_updated.constEnd())
                for (auto it = update->cbegin(); it != update->cend(); ++it)
                    row[it.key()] = it.value();
            writer->append(row);
        }
        // The loop above never reached these records: with 5 records read, an expectation for
        // number 5 or higher means the table has shrunk.
        for (auto it = m_expected.cbegin(); it != m_expected.cend(); ++it)
            if (it.key() >= record)
                throw TableFileError(changedRecordMessage());
        // The file's own counter may be ahead of the records left in it. With 7 as the highest
        // value read and 9 in the counter, the next null field gets 10.
        if (auto *px = dynamic_cast<const PxReader *>(reader.get()))
            for (int i : std::as_const(autoIncrements))
                highest[i] = qMax<qint64>(highest.value(i), px->autoIncrement());
        for (QVariantList values : std::as_const(m_appended)) {
            for (int i : std::as_const(autoIncrements))
                if (values[i].isNull())
                    values[i] = ++highest[i];
            writer->append(values);
        }
        writer->finish();
        // The memo file under the name the table's own has (another case of its extension).
        for (const QString &extension : { QStringLiteral("DBT"), QStringLiteral("MB") }) {
            // The staged memo file takes the exact name of the table's present one. If they
            // differed in case, the rename would put a second memo file beside the old one instead
            // of replacing it.
            const QString staged = companionFile(QDir(staging).filePath(name), extension);
            const QString own = QFileInfo(companionFile(m_file, extension)).fileName();
            if (QFileInfo::exists(staged) && QFileInfo(staged).fileName() != own)
                QFile::rename(staged, QDir(staging).filePath(own));
        }
        // Written only after finish() has succeeded, since the marker's presence alone makes
        // recovery treat the staged files as complete.
        QSaveFile marker(QDir(staging).filePath(kMarker));
        if (!marker.open(QIODevice::WriteOnly) || !marker.commit())
            failWith(m_file, marker.errorString());
        // Puts the marker's directory entry on disk before the first rename touches the table.
        syncFolder(staging);
    } catch (...) {
        QDir(staging).removeRecursively();
        throw;
    }
    // Decided: the renames follow, or the next opening of the table makes them.
    m_committed = true;
    // Kept outside the try block: if a rename fails now, the staged files must stay for a later
    // recovery, as the old table may already be partly replaced.
    recoverLocked(m_file);
}
