/*
 * Carries spreadsheet commands to a bridge process as JSON objects, one a line, over a local
 * socket. open connects, starting the bridge if need be; execute and request then go through call,
 * which writes one request and waits in readMessage for the reply. Messages with the op "refused"
 * can arrive ahead of a reply and are set aside by takeEvent until takeRefused collects them.
 * Replies are matched to requests by order alone, so only one request may be under way, and a
 * missed reply ends the conversation through lost.
 */
#include "calcbridgelink.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

namespace {

const QString kScriptName = QStringLiteral("vrzt_calc_bridge.py");
constexpr int kBridgeStartMs = 15000; // the interpreter and its modules
// The longest stretch readMessage waits before it runs idle and asks giveUp.
constexpr int kSliceMs = 50;
// The bridge's reason for the commands it drops when LibreOffice has gone.
const QString kOfficeLost = QStringLiteral("LibreOffice went away");

QString modeName(bool visible)
{
    return visible ? QStringLiteral("visible") : QStringLiteral("headless");
}

} // namespace

CalcBridgeSettings CalcBridgeSettings::standard(bool visible)
{
    CalcBridgeSettings s;
    s.visible = visible;
    s.script = programBeside();
    // Without this fallback an empty location would make the socket path relative to the working
    // directory, and two programs started in different folders would not find the same bridge.
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    s.socketPath = QDir(runtime).filePath(
        QStringLiteral("vrzt-calc/") + modeName(visible) + QStringLiteral(".sock"));
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    s.profileDir = QDir(cache).filePath(QStringLiteral("vrzt/calc-") + modeName(visible));
    return s;
}

QString CalcBridgeSettings::programBeside()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(kScriptName);
}

CalcBridgeLink::CalcBridgeLink(CalcBridgeSettings settings)
    : m_settings(std::move(settings))
{ }

// Drops the connection without the wait that close makes, and without calling onClose.
CalcBridgeLink::~CalcBridgeLink()
{
    if (m_socket)
        m_socket->abort();
}

// Leaves m_socket set only when the connection stands, so elsewhere a null pointer means that
// there is none.
bool CalcBridgeLink::connectSocket()
{
    m_socket = std::make_unique<QLocalSocket>();
    m_socket->connectToServer(m_settings.socketPath);
    if (m_socket->waitForConnected(2000))
        return true;
    m_socket.reset();
    return false;
}

// The interpreter and the script are checked first so that the message can name what is missing. A
// detached start tells only that the process began, so the socket is then tried until the bridge
// listens on it.
bool CalcBridgeLink::startBridge()
{
    if (!QFileInfo(m_settings.python).isExecutable()) {
        m_lastError = QStringLiteral("%1 is not installed").arg(m_settings.python);
        return false;
    }
    if (!QFileInfo::exists(m_settings.script)) {
        m_lastError = QStringLiteral("The spreadsheet bridge %1 is missing").arg(m_settings.script);
        return false;
    }
    // Only the parent of the profile folder is made here: the log lies there, and the folder must
    // exist before the process opens it.
    QDir().mkpath(QFileInfo(m_settings.profileDir).absolutePath());
    QStringList args { m_settings.script, QStringLiteral("--socket"), m_settings.socketPath,
        QStringLiteral("--profile"), m_settings.profileDir, QStringLiteral("--idle-exit"),
        QString::number(m_settings.idleExitSeconds), QStringLiteral("--start-timeout"),
        QString::number(m_settings.startTimeoutSeconds) };
    if (m_settings.visible)
        args << QStringLiteral("--visible");
    // Detached, as a spreadsheet program outlives the client that started it; what it says
    // goes to a log beside its profile.
    QProcess bridge;
    bridge.setProgram(m_settings.python);
    bridge.setArguments(args);
    bridge.setStandardInputFile(QProcess::nullDevice());
    bridge.setStandardOutputFile(QProcess::nullDevice());
    bridge.setStandardErrorFile(m_settings.profileDir + QStringLiteral(".log"), QIODevice::Append);
    if (!bridge.startDetached()) {
        m_lastError = QStringLiteral("%1 could not be started").arg(m_settings.python);
        return false;
    }
    const QDeadlineTimer deadline(kBridgeStartMs);
    while (!deadline.hasExpired()) {
        if (connectSocket())
            return true;
        if (idle)
            idle();
        // A wait given up leaves m_lastError empty, as open cleared it, and does not end the
        // process just started.
        if (giveUp && giveUp())
            return false;
        QThread::msleep(50);
    }
    m_lastError = QStringLiteral("The spreadsheet bridge did not start (see %1.log)")
                      .arg(m_settings.profileDir);
    return false;
}

bool CalcBridgeLink::open(const QString &service, const QString &topic, const QString &program)
{
    // The old conversation ends with its own onClose, so that each onOpen is followed by a close
    // before the next.
    if (m_open)
        close();
    m_lastError.clear();
    if (!m_socket && !connectSocket() && !startBridge())
        return false;
    // The bridge may have to start LibreOffice before it can answer, so the wait is that start's
    // limit plus 30 seconds: 150000 ms with the default of 120.
    const std::optional<QJsonObject> reply
        = call(QJsonObject { { QStringLiteral("op"), QStringLiteral("open") },
                   { QStringLiteral("service"), service }, { QStringLiteral("topic"), topic },
                   { QStringLiteral("program"), program } },
            (m_settings.startTimeoutSeconds + 30) * 1000);
    // Without a reply, call has already dropped the socket. After a negative reply it is still
    // connected and is dropped here, so that the next open begins afresh.
    if (!reply || !reply->value(QStringLiteral("ok")).toBool()) {
        if (reply)
            m_lastError = reply->value(QStringLiteral("error")).toString();
        else if (m_lastError.isEmpty())
            m_lastError = QStringLiteral("The spreadsheet bridge did not answer");
        if (m_socket)
            m_socket->abort();
        m_socket.reset();
        return false;
    }
    // The state is complete before onOpen runs, so the handler can already send commands, and a
    // refusal from an earlier conversation is not reported in this one.
    m_open = true;
    m_refused.reset();
    if (onOpen)
        onOpen();
    return true;
}

void CalcBridgeLink::close()
{
    // The flags are cleared before the wait and before onClose: a handler that asks isOpen gets
    // false, and a second close does not notify again.
    const bool wasOpen = m_open;
    m_open = false;
    m_pending = false;
    if (m_socket) {
        m_socket->disconnectFromServer();
        // The disconnect may be complete already, with nothing to wait for; otherwise it gets up
        // to a second.
        if (m_socket->state() != QLocalSocket::UnconnectedState)
            m_socket->waitForDisconnected(1000);
        m_socket.reset();
    }
    if (wasOpen && onClose)
        onClose();
}

// Ends the conversation after a broken connection or a missing reply. Unlike close it does not
// wait, and it forgets a refusal already noted. onClose runs only if the conversation was open, so
// a failure inside open reaches the caller by its result alone.
void CalcBridgeLink::lost()
{
    if (m_socket)
        m_socket->abort();
    m_socket.reset();
    m_refused.reset();
    const bool wasOpen = m_open;
    m_open = false;
    m_pending = false;
    if (wasOpen && onClose)
        onClose();
}

void CalcBridgeLink::takeEvent(const QJsonObject &message)
{
    // Commands lost with LibreOffice were not refused: the conversation's end follows, and
    // the client reports the program's loss, not a refusal of whichever command came first.
    if (message.value(QStringLiteral("error")).toString() == kOfficeLost)
        return;
    // The first refusal is kept until takeRefused collects it; others that arrive before then are
    // dropped.
    if (message.value(QStringLiteral("op")).toString() == QLatin1String("refused") && !m_refused)
        m_refused = message.value(QStringLiteral("cmd")).toString();
}

// Returns the next message that is not a refusal, or none on a disconnect, a timeout or giveUp.
// Lines already received are read before the state and the deadline are looked at, so a reply sent
// just before the bridge hung up still counts.
std::optional<QJsonObject> CalcBridgeLink::readMessage(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // The idle function may close the conversation and so reset the socket, hence the test of the
    // pointer on each round.
    while (m_socket) {
        if (m_socket->canReadLine()) {
            // A line that is no JSON object becomes an empty object and is returned as a reply;
            // its callers then find neither "ok" nor "data" and report failure.
            const QJsonObject message = QJsonDocument::fromJson(m_socket->readLine()).object();
            if (message.contains(QStringLiteral("op"))
                && message.value(QStringLiteral("op")).toString() == QLatin1String("refused")) {
                takeEvent(message);
                continue;
            }
            return message;
        }
        if (m_socket->state() != QLocalSocket::ConnectedState || deadline.hasExpired())
            break;
        if (!m_socket->waitForReadyRead(kSliceMs)) {
            if (m_socket->state() != QLocalSocket::ConnectedState)
                break;
            if (idle)
                idle();
            if (giveUp && giveUp())
                break;
        }
    }
    return std::nullopt;
}

std::optional<QJsonObject> CalcBridgeLink::call(const QJsonObject &request, int timeoutMs)
{
    // A connection found dead goes through lost, so that the owner gets its onClose and later
    // calls stop at m_open.
    if (!m_socket || m_socket->state() != QLocalSocket::ConnectedState) {
        lost();
        return std::nullopt;
    }
    m_socket->write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    // Code run from idle can see by this that a reply is still due and hold back requests of its
    // own, which would take that reply for theirs.
    m_pending = true;
    const std::optional<QJsonObject> reply = readMessage(timeoutMs);
    m_pending = false;
    if (!reply)
        lost(); // a reply that came later could not be told from the next one
    return reply;
}

bool CalcBridgeLink::execute(const QString &command, bool wait)
{
    if (!m_open)
        return false;
    const std::optional<QJsonObject> reply
        = call(QJsonObject { { QStringLiteral("op"), QStringLiteral("exec") },
                   { QStringLiteral("cmd"), command }, { QStringLiteral("wait"), wait } },
            wait ? m_settings.replyTimeoutMs : kBridgeStartMs);
    // False stands for a refusal as well as for no reply. After a missing reply the conversation
    // is closed, so isOpen tells the two apart.
    return reply && reply->value(QStringLiteral("ok")).toBool();
}

std::optional<QString> CalcBridgeLink::request(const QString &item)
{
    if (!m_open)
        return std::nullopt;
    const std::optional<QJsonObject> reply
        = call(QJsonObject { { QStringLiteral("op"), QStringLiteral("request") },
                   { QStringLiteral("item"), item } },
            kBridgeStartMs);
    // A reply whose data is missing or not a string counts as no data, and the conversation stays
    // open.
    if (!reply || !reply->value(QStringLiteral("data")).isString())
        return std::nullopt;
    QString data = reply->value(QStringLiteral("data")).toString();
    // Everything below U+0020 goes, tabs and line ends too: "a", tab, "b" becomes "ab".
    if (m_filter)
        data.removeIf([](QChar c) { return c.unicode() < 0x20; });
    return data;
}

// Takes in what has arrived, without waiting. Lines other than refusals are dropped, so this
// belongs between requests; during a call it would swallow the reply. A disconnect found at the
// end goes through lost, which also drops the refusals just read.
void CalcBridgeLink::readEvents()
{
    if (!m_socket)
        return;
    m_socket->waitForReadyRead(0);
    while (m_socket && m_socket->canReadLine())
        takeEvent(QJsonDocument::fromJson(m_socket->readLine()).object());
    if (m_socket && m_socket->state() != QLocalSocket::ConnectedState)
        lost();
}

std::optional<QString> CalcBridgeLink::takeRefused()
{
    readEvents();
    return std::exchange(m_refused, std::nullopt);
}

// A socket on which nobody listens counts as success at once. The timeout applies twice, to the
// answer and then to the removal of the socket file, so the call can take about double.
bool stopCalcBridge(const CalcBridgeSettings &settings, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(settings.socketPath);
    if (!socket.waitForConnected(2000))
        return true;
    socket.write(R"({"op": "quit"})"
                 "\n");
    socket.waitForBytesWritten(2000);
    socket.waitForReadyRead(timeoutMs);
    socket.abort();
    // The bridge removes its socket once LibreOffice has ended.
    const QDeadlineTimer deadline(timeoutMs);
    while (QFileInfo::exists(settings.socketPath) && !deadline.hasExpired())
        QThread::msleep(50);
    return !QFileInfo::exists(settings.socketPath);
}
