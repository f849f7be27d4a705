#pragma once

#include "tablefile.h"

#include <QHash>
#include <QSet>
#include <functional>
#include <memory>

// Changes to a dBase or Paradox table file (records inserted, updated and deleted), made as one
// transaction that a crash cannot leave half done.
//
// How: a change never writes into the table's files. It writes the whole table anew, with the
// same fields and layout, into a staging folder beside it (".NAME.EXT.change", hidden from the
// folder's table list); when the new files are complete and flushed to disk, a COMMIT marker
// is written there, and only then are the new files renamed over the old ones, one at a time,
// the marker and the folder going last. A table file and its memo file are two files, which
// no single rename replaces together; the marker makes the pair one decision:
//   - a staging folder without its marker is a change that never committed: it is removed and
//     the old files stand;
//   - one with its marker committed: the renames it still holds are made.
// Every reader of the suite (openTableFile) and every change finishes such an interrupted
// change first, so no half-written record, and no table paired with another version of its
// memos, is ever read. (Another program reading the folder during the instant between the two
// renames could see the new table with the old memo file; our own readers wait for the end.)
//
// Changes and the opening of a table with a memo file take a lock on the folder (flock on the
// directory, and a mutex within the process), so that two changes follow each other, each
// reading what the one before wrote, and a reader opens a table and its memo file of one
// version. A reader opened before a change goes on reading the version it opened.
//
// What a rewrite keeps and drops: records keep their order, new ones go at the end; dBase
// records marked deleted by other programs are dropped (as dBase's PACK would); the header
// date, the Paradox block size and the link to a dBase production index (.MDX, which would no
// longer match) are written afresh. A table the writers cannot rewrite as it is, is refused:
// ASCII tables, FoxPro tables, keyed Paradox tables (their primary index would no longer
// match) and text in a code page other than Windows-1252.
//
// The cost is a copy of the table per change: right for the small tables an application
// keeps its own data in, not for bulk loading (a batch copy writes a new table in one pass).

class TableFolderLock;

class TableChange
{
public:
    // Locks the table's folder until destroyed, finishes an interrupted change and checks
    // that the table can be changed. Raises TableFileError.
    explicit TableChange(const QString &tableFile, const TableReadOptions &options = {});
    ~TableChange();
    TableChange(const TableChange &) = delete;
    TableChange &operator=(const TableChange &) = delete;

    const QString &fileName() const { return m_file; }
    const QList<TFieldDef> &fields() const { return m_fields; }
    // The live records, counted from 0 in the order readers give them.
    qint64 recordCount() const { return m_recordCount; }

    // Records are named by their number among the live ones before the change.
    void remove(qint64 record);
    // New values of some fields (by field number) of a record.
    void update(qint64 record, const QHash<int, QVariant> &values);
    // A new record with a value for each field (a null one stays NULL; a null auto-increment
    // field gets the next number).
    void append(const QVariantList &values);
    // The commit fails, changing nothing, unless the record still holds these values (as a
    // reader's exactValue gives them): an edit posted over a record another change altered.
    void expect(qint64 record, const QVariantList &values);
    bool isEmpty() const { return m_removed.isEmpty() && m_updated.isEmpty() && m_appended.isEmpty(); }

    // Writes the table anew and puts it in place. Raises TableFileError (the table unchanged).
    // Without it nothing changes.
    void commit();

    // The text of the commit's refusal when an expected record was changed.
    static QString changedRecordMessage();

private:
    std::unique_ptr<TableWriter> stagedWriter(const QString &stagedFile) const;

    QString m_file;
    TableReadOptions m_options;
    std::unique_ptr<TableFolderLock> m_lock;
    std::unique_ptr<TableReader> m_probe; // the table as it stands: its layout and count
    QList<TFieldDef> m_fields;
    qint64 m_recordCount = 0;
    QSet<qint64> m_removed;
    QHash<qint64, QHash<int, QVariant>> m_updated;
    QHash<qint64, QVariantList> m_expected;
    QList<QVariantList> m_appended;
    bool m_committed = false;
};

namespace TableChanges {
// Finishes or drops a change to the table that a crash interrupted (see above). Raises
// TableFileError when a committed change cannot be completed (a read-only folder).
void recover(const QString &tableFile);
// The staging folder of a table's changes.
QString stagingFolder(const QString &tableFile);
// Runs open with the table's folder locked when the table has a memo file, so that the table
// and its memos are opened as one version.
std::unique_ptr<TableReader> openLocked(
    const QString &tableFile, const std::function<std::unique_ptr<TableReader>()> &open);
} // namespace TableChanges
