#pragma once

#include "exportjob.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <functional>
#include <memory>
#include <optional>

class TPrompt;

// The statistics of one transfer, as the last page of the wizard shows them.
struct TransferStats
{
    QDateTime startTime;    // wall-clock time the transfer started, for the display
    qint64 elapsedMs = 0;   // on a monotonic clock: a transfer across midnight stays positive
    qint64 current = -1;    // the record last written or reported; -1 when unknown
    qint64 total = 0;       // the records to export; -1 when they were not counted
    int percent = 0;        // the progress bar

    // Elapsed seconds, rounded.
    qint64 elapsedSeconds() const;
    // Both unknown without a total; the estimate also before the first record.
    std::optional<qint64> recordsLeft() const;
    std::optional<qint64> secondsLeft() const;
    std::optional<double> recordsPerSecond() const;
};

// What the window (or the command line) shows of a transfer. Every call has a default that
// does nothing.
class TransferMonitor
{
public:
    virtual ~TransferMonitor() = default;
    // The statistics start: progress at 0, "Abort" shown and enabled, the start time.
    virtual void transferStarted(const TransferStats &) { }
    virtual void statisticsUpdated(const TransferStats &) { }
    // A report of the database engine during a table copy; percent -1 carries only a message.
    virtual void engineReport(qint16 percent, const QString &message)
    {
        Q_UNUSED(percent);
        Q_UNUSED(message);
    }
    virtual void abortEnabled(bool enabled) { Q_UNUSED(enabled); }
    // The transfer is over; the end-of-transfer message comes next, over these figures.
    virtual void transferStopped(const TransferStats &) { }
    // After the end-of-transfer message: the statistics back to their idle texts.
    virtual void transferEnded() { }
    // Pending window events (repaints, the "Abort" button); called every few tens of
    // milliseconds during a transfer.
    virtual void processEvents() { }
};

// The export frame: the record loop the file destinations share, the statistics, the abort
// protocol, the handler of the engine's progress reports and the end-of-transfer message.
// One frame serves one export at a time; the window keeps it for its "Abort" button.
class ExportFrame
{
public:
    explicit ExportFrame(TPrompt &prompt, TransferMonitor *monitor = nullptr);

    TPrompt &prompt() { return m_prompt; }
    TransferMonitor *monitor() { return m_monitor; }
    const TransferStats &stats() const { return m_stats; }
    bool running() const { return m_running; }

    // Long work of a destination before the statistics start (a program starting): while on,
    // "Abort" is enabled and abortChecked() answers a request. start() and end() end it too.
    void preparing(bool on, qint64 total = 0);
    // Outside the record loop (preparing, or a destination's work after it): runs pending
    // events and asks the abort question of a request; true when the user confirmed it now.
    bool abortChecked();

    // "Abort": the transfer asks at its next check whether to stop. confirmed stops without
    // asking (an interrupt on the command line).
    void requestAbort(bool confirmed = false);

    using RecordWriter = std::function<void(const TDataset &source, qint64 record)>;
    // Writes records 1 to n (n < 0: to the end) from the first record, fewer when the dataset
    // ends first or the user aborts; returns the records written. shared: the dataset is shown
    // elsewhere and is read through a cursor of its own (ExportPass). An exception of write
    // ends the loop and goes through, the dataset's views resumed.
    qint64 run(TDataset &source, qint64 n, const RecordWriter &write, bool shared = true);
    // True when the last run or copy ended on the user's abort.
    bool aborted() const { return m_aborted; }

    // A table copy: the statistics start, then the engine reports through engineProgress
    // (false: abort the copy).
    void start(qint64 total);
    bool engineProgress(qint16 percent, const QString &message);

    // The end-of-transfer message for the result (failed: the transfer stopped on an error,
    // which the caller shows next), then the statistics back to idle.
    void end(const ExportResult &result, bool failed = false);

private:
    void update();
    // Runs pending events when their time has come; true when the user confirmed an abort.
    bool checkAbort();

    TPrompt &m_prompt;
    TransferMonitor *m_monitor;
    TransferStats m_stats;
    QElapsedTimer m_clock;
    qint64 m_lastEvents = 0;
    qint64 m_checks = 0;
    QString m_reportedRecord; // the record number text of the engine's last report
    bool m_running = false;
    bool m_abortRequested = false;
    bool m_abortConfirmed = false;
    bool m_aborted = false;
};

// Suspends a dataset's views while a transfer reads it, also when the transfer ends on an
// exception.
class SuspendedControls
{
public:
    explicit SuspendedControls(TDataset &data)
        : m_data(data)
    {
        m_data.disableControls();
    }
    ~SuspendedControls() { m_data.enableControls(); }
    SuspendedControls(const SuspendedControls &) = delete;
    SuspendedControls &operator=(const SuspendedControls &) = delete;

private:
    TDataset &m_data;
};

// The records an export reads: a cursor of its own over the dataset's statement or table, so
// that a grid showing the dataset stays where it is; the dataset itself, from its first
// record, where it cannot open a second cursor. Its views are suspended while it is read.
class ExportPass
{
public:
    enum class Mode {
        OwnCursor, // a cursor of its own, or the dataset from its first record
        FromFirst, // the dataset itself from its first record
        AsItStands // a dataset opened for the export alone, at its first record already
    };
    explicit ExportPass(TDataset &source, Mode mode = Mode::OwnCursor);
    TDataset &data() { return *m_data; }

private:
    std::unique_ptr<TDataset> m_own;
    TDataset *m_data;
    std::optional<SuspendedControls> m_suspended;
};

// The end-of-transfer message: "Transfer complete." only when every record was written.
QString endOfTransferText(const ExportResult &result, bool failed);
