#pragma once

#include "base/dbinterface.h"

#include <QAbstractTableModel>
#include <atomic>
#include <deque>
#include <memory>
#include <thread>

// The rows of a dataset as a table model, for every grid of the suite (result window, form
// view, value explorer, report preview).
//
// Reading: the view reads the dataset forward from its current record, a block of rows at a
// time, when a grid scrolls to the end of what it has (canFetchMore/fetchMore) or a move needs
// the next record, and keeps every row it has read, so memory grows with the rows fetched and
// never with the result. Nothing else may move the dataset while the view shows it: a pass of
// its own (export, report, a count) reads dataset.reopen().
//
// Record count: unknown (-1) until the first rows are shown, then counted without holding up
// that first paint. Counting starts when a row's text is first asked for (a grid painting it,
// a form showing it), from a zero-time timer: it fires only once the event loop has delivered
// the paint under way. A plain timer from the fetch would not do: a grid fetches and lays out
// on timers of its own, and the count would run before the paint that they post. Then:
// - a table is counted by the database (a file header or an index answers at once);
// - a query whose dataset offers a background count (TDataset::backgroundCount: SQLite files,
//   PostgreSQL) is counted on a thread of the view's own, over a connection of its own, and
//   the result comes back through the event loop: the window never waits for it. One that
//   cannot count leaves the count unknown;
// - any other query, or one whose background count fails, by a reopened cursor stepped
//   through its records in slices of a few milliseconds, each on its own timer, so the window
//   keeps repainting and scrolling. Only the cursor's first step, where the database sorts or
//   joins before its first record, is one piece, as long as the engine's own first record.
// Reaching the end of the rows gives the exact count and stops the counting; countNow() counts
// at once. Destroying the view stops a count under way.
//
// Errors: a fetch that fails keeps the rows read before it, ends the reading and is reported
// by fetchFailed with the engine's message, which the window shows.
class TDatasetView : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The dataset must outlive the view. Its fields, in their order when the view is made,
    // are the columns; move them with setFieldIndex below.
    explicit TDatasetView(TDataset &dataset, QObject *parent = nullptr);
    ~TDatasetView() override;

    TDataset &dataset() const { return m_dataset; }
    int blockSize() const { return m_blockSize; }
    void setBlockSize(int rows) { m_blockSize = qMax(1, rows); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // DisplayRole: the field formatter's text; EditRole: the value; TextAlignmentRole: the
    // field's alignment.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Columns: the field's display label (its name when the label is empty).
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex &parent = QModelIndex()) override;

    // A value and its text in a row read so far (null and empty beyond them).
    QVariant value(int row, int field) const;
    QString displayText(int row, int field) const;
    // Every record has been read (or a fetch failed).
    bool allFetched() const { return m_atEnd; }
    QString lastError() const { return m_error; }

    // The number of records; -1 while it is not known yet.
    qint64 recordCount() const { return m_count; }
    // Counts to the end now, on the caller's time (a tool without an event loop).
    void countNow();

    // The navigator over the rows: the current record is a row read so far, -1 when the
    // dataset has none. A move returns false when there is no record to move to.
    int currentRow() const { return m_current; }
    bool setCurrentRow(int row);
    bool first();
    bool prior();
    bool next(); // reads the next block when the current row is the last one read
    // Reads to the end and makes the last record current. progress (after the first block,
    // then every tenth of a second) gets the percentage when the count is known, else -1, and
    // the rows read; answering false cancels: the rows read stay, the current record too.
    // After a failed fetch the last row read is the last record. A count by slices waits
    // meanwhile (the end gives the count) and goes on if the read stops short.
    bool last(const TProgressCallback &progress = {});
    bool isFirst() const { return m_current <= 0; }
    bool isLast() const { return m_atEnd && m_current == m_rows - 1; }

    // Moves a field of the dataset and its column (Index semantics of TDataset); raises
    // EngineError, with nothing moved, where the dataset cannot move its fields.
    void setFieldIndex(int field, int index);
    // After a field's label, format, alignment or visibility changed.
    void fieldsChanged();

Q_SIGNALS:
    void currentRowChanged(int row);
    void recordCountChanged(qint64 count);
    void fetchFailed(const QString &message);

private:
    // Reads up to max rows, or until deadlineMs have passed (0: no deadline), behind the
    // visible rows; returns how many.
    int readRows(int max, qint64 deadlineMs = 0);
    void showRead(int rows);
    // Reads and shows rows; false when a fetch failed now (fetchFailed told it).
    bool fetch(int max, qint64 deadlineMs = 0);
    void fetchBlock();
    void setCount(qint64 count);
    void scheduleCount();
    void countSlice();
    bool countStep(qint64 sliceMs);
    bool startBackgroundCount();
    void backgroundCounted(qint64 count, bool failed);
    void stopBackgroundCount();
    bool moveTo(int row);
    const QVariant &cell(int row, int field) const;

    TDataset &m_dataset;
    int m_blockSize = 100;
    int m_stride = 0; // values a row
    QList<int> m_slots; // the slot of each field's value in a stored row
    std::deque<QVariant> m_cells; // rows one after another; those read but not yet shown last
    int m_rows = 0; // rows the model shows
    int m_current = -1;
    bool m_atEnd = false;
    QString m_error;

    qint64 m_count = -1;
    bool m_countScheduled = false;
    bool m_readingToEnd = false; // last() is reading
    bool m_countDeferred = false; // a count slice came while it did
    std::unique_ptr<TDataset> m_counter; // the reopened cursor that counts a query
    qint64 m_counted = 0;
    bool m_backgroundTried = false;
    std::atomic_bool m_stopCount { false };
    std::thread m_countThread;
};
