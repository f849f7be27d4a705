#include "datasetview.h"

#include "fieldformat.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTimer>
#include <limits>

namespace {
// A count slice: short enough for the window to stay smooth, long enough to count quickly.
constexpr qint64 kCountSliceMs = 15;
// How often last() reports its progress (and so lets the window process its events).
constexpr qint64 kProgressMs = 100;
// The clock is read once per so many records, not at every one.
constexpr int kClockStride = 64;
} // namespace

TDatasetView::TDatasetView(TDataset &dataset, QObject *parent)
    : QAbstractTableModel(parent)
    , m_dataset(dataset)
    , m_stride(dataset.fieldCount())
{
    for (int i = 0; i < m_stride; ++i)
        m_slots.append(i);
    m_atEnd = !m_dataset.isActive() || m_dataset.eof();
    if (m_atEnd)
        m_count = 0;
}

TDatasetView::~TDatasetView()
{
    stopBackgroundCount();
}

int TDatasetView::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int TDatasetView::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_stride;
}

const QVariant &TDatasetView::cell(int row, int field) const
{
    return m_cells[size_t(row) * size_t(m_stride) + size_t(m_slots.at(field))];
}

QVariant TDatasetView::value(int row, int field) const
{
    if (row < 0 || row >= m_rows || field < 0 || field >= m_stride)
        return QVariant();
    return cell(row, field);
}

QString TDatasetView::displayText(int row, int field) const
{
    if (row < 0 || row >= m_rows || field < 0 || field >= m_stride)
        return QString();
    if (!m_countScheduled) // the first text asked for: rows are being shown
        const_cast<TDatasetView *>(this)->scheduleCount();
    return FieldFormat::displayText(m_dataset.field(field), cell(row, field));
}

QVariant TDatasetView::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_stride)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    case Qt::EditRole:
        return cell(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return int(m_dataset.field(index.column()).alignment | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant TDatasetView::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_stride)
        return QAbstractTableModel::headerData(section, orientation, role);
    const TDatasetField &f = m_dataset.field(section);
    switch (role) {
    case Qt::DisplayRole:
        return f.displayLabel.isEmpty() ? f.def.name : f.displayLabel;
    case Qt::TextAlignmentRole:
        return int(f.alignment | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

bool TDatasetView::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_atEnd;
}

void TDatasetView::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid())
        fetchBlock();
}

int TDatasetView::readRows(int max, qint64 deadlineMs)
{
    // The model's rows are ints: a result beyond them ends there.
    max = qMin(max, std::numeric_limits<int>::max() - m_rows);
    if (m_atEnd || max <= 0) {
        m_atEnd = true;
        return 0;
    }
    QElapsedTimer clock;
    clock.start();
    QVariantList row(m_stride);
    int read = 0;
    try {
        while (read < max && !m_dataset.eof()) {
            for (int i = 0; i < m_stride; ++i)
                row[m_slots.at(i)] = m_dataset.value(i);
            m_cells.insert(m_cells.end(), row.cbegin(), row.cend());
            ++read;
            m_dataset.next();
            if (deadlineMs > 0 && read % kClockStride == 0 && clock.elapsed() >= deadlineMs)
                break;
        }
        m_atEnd = m_dataset.eof();
    } catch (const EngineError &e) {
        // The rows read before the failing move are whole and kept.
        m_atEnd = true;
        m_error = e.message();
    }
    return read;
}

void TDatasetView::showRead(int rows)
{
    if (rows > 0) {
        const bool firstRows = m_rows == 0;
        beginInsertRows(QModelIndex(), m_rows, m_rows + rows - 1);
        m_rows += rows;
        endInsertRows();
        if (firstRows) {
            m_current = 0;
            Q_EMIT currentRowChanged(m_current);
        }
    }
    if (m_atEnd) {
        m_counter.reset();
        m_stopCount = true; // a count under way elsewhere is no longer needed
        // Only the end of the records tells the count; a failure tells nothing of it.
        if (m_error.isEmpty())
            setCount(m_rows);
    }
}

bool TDatasetView::fetch(int max, qint64 deadlineMs)
{
    const bool failedBefore = !m_error.isEmpty();
    showRead(readRows(max, deadlineMs));
    if (failedBefore || m_error.isEmpty())
        return true;
    Q_EMIT fetchFailed(m_error);
    return false;
}

void TDatasetView::fetchBlock()
{
    fetch(m_blockSize);
}

void TDatasetView::setCount(qint64 count)
{
    if (count == m_count)
        return;
    m_count = count;
    Q_EMIT recordCountChanged(m_count);
}

void TDatasetView::scheduleCount()
{
    if (m_countScheduled || m_count >= 0 || m_atEnd)
        return;
    m_countScheduled = true;
    // Asked for while the grid paints or lays out its rows: a timer set now fires only after
    // the posted paint is done.
    QTimer::singleShot(0, this, &TDatasetView::countSlice);
}

void TDatasetView::countSlice()
{
    // Reading to the last record gives the count when it ends: a second cursor meanwhile
    // would only slow it down.
    if (m_readingToEnd) {
        m_countDeferred = true;
        return;
    }
    if (!countStep(kCountSliceMs))
        QTimer::singleShot(0, this, &TDatasetView::countSlice);
}

// One slice of the count (sliceMs 0: to the end); true when the counting is over.
bool TDatasetView::countStep(qint64 sliceMs)
{
    if (m_count >= 0 || m_atEnd)
        return true;
    try {
        if (!m_counter) {
            if (!m_dataset.tableName().isEmpty()) {
                setCount(m_dataset.recordCount());
                return true;
            }
            if (startBackgroundCount())
                return true;
            try {
                m_counter = m_dataset.reopen();
            } catch (const EngineError &) {
                // A dataset that has no second cursor counts itself.
                setCount(m_dataset.recordCount());
                return true;
            }
            m_counted = 0;
        }
        QElapsedTimer clock;
        clock.start();
        while (!m_counter->eof()) {
            ++m_counted;
            m_counter->next();
            if (sliceMs > 0 && m_counted % kClockStride == 0 && clock.elapsed() >= sliceMs)
                return false;
        }
        m_counter.reset();
        setCount(m_counted);
    } catch (const EngineError &) {
        // The count is a convenience: it stays unknown, and a real fault of the result shows
        // as an error when its rows are fetched.
        m_counter.reset();
    }
    return true;
}

bool TDatasetView::startBackgroundCount()
{
    if (m_backgroundTried)
        return false;
    m_backgroundTried = true;
    TDataset::BackgroundCount count = m_dataset.backgroundCount();
    if (!count)
        return false;
    m_countThread = std::thread([this, count] {
        qint64 n = -1;
        bool failed = false;
        try {
            n = count(m_stopCount);
        } catch (const EngineError &) {
            failed = true;
        }
        // Queued: the view and its signals belong to the window's thread. The destructor
        // joins this thread first, so the view is alive when the call is queued.
        QMetaObject::invokeMethod(
            this, [this, n, failed] { backgroundCounted(n, failed); }, Qt::QueuedConnection);
    });
    return true;
}

void TDatasetView::backgroundCounted(qint64 count, bool failed)
{
    if (m_countThread.joinable())
        m_countThread.join();
    if (m_count >= 0 || m_atEnd)
        return;
    if (failed) // a statement only the view's own connection can run: counted here instead
        QTimer::singleShot(0, this, &TDatasetView::countSlice);
    else if (count >= 0)
        setCount(count);
}

void TDatasetView::stopBackgroundCount()
{
    if (!m_countThread.joinable())
        return;
    m_stopCount = true;
    m_countThread.join();
}

void TDatasetView::countNow()
{
    if (m_rows == 0 && !m_atEnd)
        fetchBlock(); // the count never comes before the first rows
    // On the caller's time: a count elsewhere would come only through the event loop.
    stopBackgroundCount();
    m_backgroundTried = true;
    countStep(0);
}

bool TDatasetView::moveTo(int row)
{
    if (row < 0 || row >= m_rows)
        return false;
    if (row != m_current) {
        m_current = row;
        Q_EMIT currentRowChanged(m_current);
    }
    return true;
}

bool TDatasetView::setCurrentRow(int row)
{
    return moveTo(row);
}

bool TDatasetView::first()
{
    if (m_rows == 0)
        fetchBlock();
    return moveTo(0);
}

bool TDatasetView::prior()
{
    return m_current > 0 && moveTo(m_current - 1);
}

bool TDatasetView::next()
{
    if (m_current + 1 >= m_rows && !m_atEnd)
        fetchBlock();
    return m_current + 1 < m_rows && moveTo(m_current + 1);
}

bool TDatasetView::last(const TProgressCallback &progress)
{
    m_readingToEnd = true;
    const auto resume = qScopeGuard([this] {
        m_readingToEnd = false;
        // Stopped short (cancelled, failed): the count goes on where it was.
        if (m_countDeferred) {
            m_countDeferred = false;
            if (m_count < 0 && !m_atEnd)
                QTimer::singleShot(0, this, &TDatasetView::countSlice);
        }
    });
    QElapsedTimer sinceReport;
    sinceReport.start();
    // The first block is read whole and reported at once, so that a cancel finds rows to keep.
    for (bool firstBlock = true; !m_atEnd; firstBlock = false) {
        const bool ok
            = firstBlock ? fetch(m_blockSize) : fetch(std::numeric_limits<int>::max(), kProgressMs);
        if (!ok)
            return false;
        if (m_atEnd || !progress || (!firstBlock && sinceReport.elapsed() < kProgressMs))
            continue;
        sinceReport.restart();
        const qint16 percent
            = m_count > 0 ? qint16(qMin(qint64(m_rows) * 100 / m_count, qint64(100))) : qint16(-1);
        if (!progress(percent, QStringLiteral("%1 records read").arg(m_rows)))
            return false;
    }
    return moveTo(m_rows - 1);
}

void TDatasetView::setFieldIndex(int field, int index)
{
    if (field < 0 || field >= m_stride)
        return;
    index = qBound(0, index, m_stride - 1);
    if (index == field)
        return;
    m_dataset.setFieldIndex(field, index); // raises before anything moved here
    beginMoveColumns(QModelIndex(), field, field, QModelIndex(), index > field ? index + 1 : index);
    m_slots.move(field, index);
    endMoveColumns();
}

void TDatasetView::fieldsChanged()
{
    if (m_stride == 0)
        return;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, m_stride - 1);
    if (m_rows > 0)
        Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, m_stride - 1));
}
