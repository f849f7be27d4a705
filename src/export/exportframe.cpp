#include "exportframe.h"

#include "exportrules.h"

#include "base/dbinterface.h"
#include "base/prompt.h"

namespace {
// Pending events run this often at most: often enough for "Abort" to answer at once, seldom
// enough for a loop of a million records not to spend its time in the event loop.
constexpr qint64 kEventIntervalMs = 25;
constexpr qint64 kUncountedStep = 1000;
constexpr qint64 kClockEvery = 16;

const QString kAbortQuestion = QStringLiteral("DO YOU REALLY WANT TO ABORT CURRENT TRANSFER?");
const QString kAbortTitle = QStringLiteral("ABORT REQUESTED !");

} // namespace

qint64 TransferStats::elapsedSeconds() const
{
    return ExportRules::roundHalfEven(double(elapsedMs) / 1000.0);
}

std::optional<qint64> TransferStats::recordsLeft() const
{
    if (total < 0)
        return std::nullopt;
    return qMax<qint64>(0, total - qMax<qint64>(0, current));
}

std::optional<qint64> TransferStats::secondsLeft() const
{
    const std::optional<qint64> left = recordsLeft();
    if (current <= 0 || !left)
        return std::nullopt;
    return ExportRules::roundHalfEven(double(elapsedSeconds()) * double(*left) / double(current));
}

std::optional<double> TransferStats::recordsPerSecond() const
{
    if (current <= 0 || elapsedMs <= 0)
        return std::nullopt;
    return double(current) * 1000.0 / double(elapsedMs);
}

ExportFrame::ExportFrame(TPrompt &prompt, TransferMonitor *monitor)
    : m_prompt(prompt)
    , m_monitor(monitor)
{ }

void ExportFrame::requestAbort(bool confirmed)
{
    if (!m_running)
        return;
    m_abortRequested = true;
    m_abortConfirmed = m_abortConfirmed || confirmed;
    if (m_monitor)
        m_monitor->abortEnabled(false);
}

void ExportFrame::preparing(bool on, qint64 total)
{
    m_running = on;
    if (on) {
        m_stats = TransferStats();
        m_stats.total = total;
        m_abortRequested = m_abortConfirmed = m_aborted = false;
        m_clock.start();
        m_lastEvents = 0;
    }
    if (m_monitor)
        m_monitor->abortEnabled(on);
}

bool ExportFrame::abortChecked()
{
    // An abort already confirmed was answered: what follows it is not asked about again.
    if (!m_running || m_aborted)
        return false;
    return checkAbort();
}

void ExportFrame::start(qint64 total)
{
    m_stats = TransferStats();
    m_stats.startTime = QDateTime::currentDateTime();
    m_stats.total = total;
    m_reportedRecord.clear();
    // A request made while the destination prepared is asked at the first record.
    const bool pending = m_running && m_abortRequested;
    m_abortRequested = pending;
    m_abortConfirmed = m_aborted = false;
    m_running = true;
    m_clock.start();
    m_lastEvents = 0;
    if (m_monitor) {
        m_monitor->transferStarted(m_stats);
        if (pending)
            m_monitor->abortEnabled(false);
        m_monitor->processEvents();
    }
}

void ExportFrame::update()
{
    m_stats.elapsedMs = m_clock.elapsed();
    if (m_monitor)
        m_monitor->statisticsUpdated(m_stats);
}

bool ExportFrame::checkAbort()
{
    // The clock is read every few records only: reading it costs more than a short record.
    if (m_monitor && (++m_checks % kClockEvery == 0 || m_abortRequested)
        && m_clock.elapsed() - m_lastEvents >= kEventIntervalMs) {
        m_monitor->processEvents();
        m_lastEvents = m_clock.elapsed();
    }
    if (!m_abortRequested)
        return false;
    if (m_abortConfirmed
        || m_prompt.ask(kAbortQuestion, kAbortTitle, TPrompt::Buttons(TPrompt::Yes) | TPrompt::No,
               TPrompt::No, TPrompt::Icon::Warning)
            == TPrompt::Yes) {
        m_aborted = true;
        return true;
    }
    m_abortRequested = false;
    if (m_monitor)
        m_monitor->abortEnabled(true);
    return false;
}

ExportPass::ExportPass(TDataset &source, Mode mode)
    : m_data(&source)
{
    if (mode == Mode::AsItStands) {
        m_suspended.emplace(source);
        return;
    }
    try {
        if (mode == Mode::OwnCursor) {
            m_own = source.reopen();
            m_data = m_own.get();
        }
    } catch (const EngineError &) {
        // A dataset of its own kind (held in memory, say): read it from its first record. A
        // statement that cannot run again fails there too, and says why.
    }
    if (!m_own)
        source.first();
    m_suspended.emplace(*m_data);
}

qint64 ExportFrame::run(TDataset &dataset, qint64 n, const RecordWriter &write, bool shared)
{
    start(n);
    // Without a total the statistics follow a fixed step; the display throttles them.
    const qint64 step = n < 0 ? kUncountedStep : ExportRules::progressStep(n);
    ExportPass pass(dataset, shared ? ExportPass::Mode::OwnCursor : ExportPass::Mode::AsItStands);
    TDataset &source = pass.data();
    qint64 r = 0;
    // Counting alone would repeat the last record when the count was too high.
    while ((n < 0 || r < n) && !source.eof()) {
        write(source, r + 1);
        m_stats.current = ++r;
        if (r % step == 0) {
            if (n > 0)
                m_stats.percent = int(ExportRules::roundHalfEven(double(r) * 100.0 / double(n)));
            update();
        }
        if (checkAbort())
            break;
        source.next();
    }
    if (n > 0)
        m_stats.percent = int(ExportRules::roundHalfEven(double(r) * 100.0 / double(n)));
    update();
    return r;
}

bool ExportFrame::engineProgress(qint16 percent, const QString &message)
{
    if (m_monitor)
        m_monitor->engineReport(percent, message);
    // "Records copied: 1200": the record number after the colon. The engine gives it with its
    // percentage too, where it knows the count: the statistics follow it either way.
    const qsizetype colon = message.indexOf(u':');
    if (colon >= 0)
        m_reportedRecord = message.mid(colon + 1).trimmed();
    bool ok = false;
    const qint64 record = m_reportedRecord.toLongLong(&ok);
    m_stats.current = ok ? record : -1;
    if (percent >= 0)
        m_stats.percent = percent;
    else if (ok && m_stats.total > 0)
        m_stats.percent
            = int(ExportRules::roundHalfEven(double(record) * 100.0 / double(m_stats.total)));
    if (percent == -1 || colon >= 0)
        update();
    if (checkAbort())
        return false;
    return true;
}

void ExportFrame::end(const ExportResult &result, bool failed)
{
    m_stats.elapsedMs = m_clock.isValid() ? m_clock.elapsed() : 0;
    m_running = false;
    if (m_monitor)
        m_monitor->transferStopped(m_stats);
    m_prompt.message(endOfTransferText(result, failed), QString(),
        result.complete() && !failed ? TPrompt::Icon::Information : TPrompt::Icon::Warning);
    if (m_monitor)
        m_monitor->transferEnded();
}

QString endOfTransferText(const ExportResult &result, bool failed)
{
    QStringList lines;
    const QString records = result.total < 0
        ? QStringLiteral("%1 records").arg(result.written)
        : QStringLiteral("%1 of %2 records").arg(result.written).arg(result.total);
    if (failed)
        lines << QStringLiteral("Transfer stopped by an error after %1.").arg(records);
    else if (result.outcome == ExportResult::Outcome::Aborted)
        lines << QStringLiteral("Transfer aborted after %1.").arg(records);
    else
        lines << QStringLiteral("Transfer complete.");
    lines << result.notes << QStringLiteral("Read statistics and click Ok...");
    return lines.join(u'\r');
}
