/*
 * Drives a spreadsheet program with macro commands sent as text over a TDdeLink. The methods of
 * TExcel build a command and hand it to Exec, which first raises an earlier refusal, moves the
 * conversation to the system topic and, after a burst of commands, waits until the program is
 * ready. Commands normally go out without waiting for their effect, so a failure may show only in
 * a later call; a caller that needs the outcome has to finish with WaitUntilReady. A wait the user
 * gives up ends in ExcelAborted, other failures in ExcelError.
 */
#include "excel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

namespace {

QString notAccepted(const QString &command)
{
    return QStringLiteral("\"%1\" not accepted by Excel").arg(command);
}

// A name in a command's quoted argument: a double quote inside is doubled.
QString quoted(const QString &text)
{
    QString q = text;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// Strips one enclosing pair of single quotes, so 'My Sheet' becomes My Sheet. The size test keeps
// a lone quote from counting as both ends.
QString unquoted(const QString &name)
{
    if (name.size() >= 2 && name.startsWith(u'\'') && name.endsWith(u'\''))
        return name.mid(1, name.size() - 2);
    return name;
}

// A guard that keeps the conversation's notifications from reaching the component while the
// topic is switched.
class SuspendNotifications
{
public:
    // The old value is put back rather than false, so guards can nest, and the destructor does it
    // on an exception from SwitchTopic as well.
    explicit SuspendNotifications(bool &flag)
        : m_flag(flag)
        , m_old(flag)
    {
        m_flag = true;
    }
    ~SuspendNotifications() { m_flag = m_old; }

private:
    bool &m_flag;
    bool m_old;
};

} // namespace

TCustomExcel::TCustomExcel(std::unique_ptr<TDdeLink> link)
    : m_link(std::move(link))
{
    // These callbacks hold this object's address, so the destructor has to take them back before
    // the link is closed.
    m_link->onOpen = [this] { opened(); };
    m_link->onClose = [this] { closed(); };
    m_link->idle = [this] {
        if (processEvents)
            processEvents();
    };
    // Waits inside the link thus end on the same abort check as the loop in WaitUntilReady.
    m_link->giveUp = [this] { return waitAborted(); };
    processEvents = [] { QCoreApplication::processEvents(); };
    // Only differences between two readings are used, so it does not matter that the timer starts
    // with the first call.
    clock = [] {
        static QElapsedTimer timer;
        if (!timer.isValid())
            timer.start();
        return timer.elapsed();
    };
    programFolders = defaultProgramFolders();
}

TCustomExcel::~TCustomExcel()
{
    // The callbacks go first: closing the link would otherwise run closed and the owner's OnClose
    // on an object being destroyed.
    m_link->onOpen = nullptr;
    m_link->onClose = nullptr;
    m_link->idle = nullptr;
    m_link->giveUp = nullptr;
    if (m_link->isOpen())
        m_link->close();
}

// Connect does not set m_connected itself; the link's notification does it here. During a topic
// switch the notification is ignored, so the owner does not see a close and a new opening.
void TCustomExcel::opened()
{
    if (m_notificationsSuspended)
        return;
    m_connected = true;
    if (OnOpen)
        OnOpen(this);
}

void TCustomExcel::closed()
{
    if (m_notificationsSuspended)
        return;
    m_connected = false;
    if (OnClose)
        OnClose(this);
}

void TCustomExcel::setConnected(bool connected)
{
    if (connected)
        Connect();
    else
        Disconnect();
}

bool TCustomExcel::waitAborted()
{
    // Once confirmed it stays so: the question is not asked again by the waits it unwinds.
    // Without a check (abortCheck cleared after the wait) nothing is given up.
    if (!abortCheck)
        m_aborted = false;
    else if (!m_aborted)
        m_aborted = abortCheck();
    return m_aborted;
}

void TCustomExcel::Connect()
{
    if (m_connected)
        return;
    // An abort confirmed in an earlier wait would otherwise end this one at once.
    m_aborted = false;
    m_topic = kSystemTopic;
    // The first try uses the program name as it was set. If it fails, LocateExcel overwrites the
    // name with what it finds and one more try follows.
    if (m_link->open(kService, m_topic, m_exeName))
        return;
    // Tested before the second try, so that a user who gave up does not have to sit through
    // another launch.
    if (m_aborted)
        throw ExcelAborted(kWaitAborted);
    LocateExcel();
    if (!m_link->open(kService, m_topic, m_exeName)) {
        if (m_aborted)
            throw ExcelAborted(kWaitAborted);
        // What the link knows of the cause (no display, no python3-uno) goes with the message.
        const QString why = m_link->lastError();
        throw ExcelError(why.isEmpty() ? kLaunchError : kLaunchError + QStringLiteral(": ") + why);
    }
}

void TCustomExcel::Disconnect()
{
    if (m_connected)
        m_link->close();
}

// The name is used only when a conversation is opened, so the current one is ended first.
void TCustomExcel::setExeName(const QString &name)
{
    Disconnect();
    m_exeName = withoutProgramExtension(name);
}

void TCustomExcel::setFilterReturnedData(bool filter)
{
    m_filterReturnedData = filter;
    m_link->setFilterReturnedData(filter);
}

// Missing data comes back as the text kNoReply, not as an exception; a caller that must tell the
// two apart has to compare with it.
QString TCustomExcel::Request(const QString &item)
{
    const std::optional<QString> data = m_link->request(item);
    return data ? *data : kNoReply;
}

// Leaves the conversation on the system topic. A missing answer reads as not ready, but a failed
// topic switch raises ExcelError.
bool TCustomExcel::Ready()
{
    if (processEvents)
        processEvents();
    SwitchTopic(kSystemTopic);
    return Request(kStatusItem).trimmed() == QLatin1String("Ready");
}

// Asks for the status until it reads "Ready", running events and OnWaiting between the questions.
// It ends early on a lost connection, a user's abort or a status that stays the same for too long.
void TCustomExcel::WaitUntilReady()
{
    if (OnBeginWait)
        OnBeginWait(this);
    m_aborted = false;
    // Each path through this throws, so nothing after a call of it runs. OnEndWait comes first, to
    // match the OnBeginWait above.
    auto fail = [this](const QString &message) {
        if (OnEndWait)
            OnEndWait(this);
        // A conversation given up on the user's abort did not fail.
        if (m_aborted)
            throw ExcelAborted(kWaitAborted);
        throw ExcelError(message);
    };
    // A program that died, or hangs, answers nothing new: the wait ends with the launch error
    // instead of going on for ever. A program at work answers "Busy" with a growing count.
    qint64 lastChange = clock();
    QString lastReply;
    // Rounds 0 to 7 do not sleep. Round 8 sleeps 1 ms, round 9 sleeps 2 ms, and from round 27 on
    // it is 20 ms.
    for (int round = 0;; ++round) {
        if (!m_connected || !m_link->isOpen())
            fail(kLaunchError);
        // While another transaction waits for its answer no status is asked, but events, the abort
        // check and the timeout still get their turn.
        if (!m_link->transactionPending()) {
            if (processEvents)
                processEvents();
            SwitchTopic(kSystemTopic);
            const QString reply = Request(kStatusItem).trimmed();
            if (reply == QLatin1String("Ready"))
                break;
            // The request itself may have found the program gone; its missing answer must not pass
            // for a status.
            if (!m_connected || !m_link->isOpen())
                fail(kLaunchError);
            // A changed reply restarts the timeout, so WaitTimeoutMs limits how long the status
            // may stand still, not how long the work may take.
            if (reply != lastReply) {
                lastReply = reply;
                lastChange = clock();
            }
        }
        if (processEvents)
            processEvents();
        if (OnWaiting)
            OnWaiting(this);
        if (waitAborted())
            fail(kLaunchError);
        if (clock() - lastChange > WaitTimeoutMs)
            fail(kLaunchError);
        // The first rounds at once, then a short pause: a long save is not polled at full speed.
        if (round >= 8)
            QThread::msleep(std::min(20, round - 7));
    }
    if (OnEndWait)
        OnEndWait(this);
    // Raises a refusal noted by now, so that a command that failed before or during the wait is
    // reported here and not at the next one.
    raiseRefused();
}

void TCustomExcel::raiseRefused()
{
    // Taking the refusal can also reveal that the connection is lost, so the state is looked at
    // only afterwards.
    const std::optional<QString> refused = m_link->takeRefused();
    // Commands that went with a program that ended were not refused: the program is gone.
    if (refused && (!m_connected || !m_link->isOpen()))
        throw ExcelError(kLaunchError);
    if (refused)
        throw ExcelError(notAccepted(*refused));
}

void TCustomExcel::Exec(const QString &command)
{
    raiseRefused();
    SwitchTopic(kSystemTopic);
    // With a BurstCount of 3 and a count of 0, two commands go straight out; the third first waits
    // for the program and sets the count back to 0. A BurstCount of 0 turns this off.
    if (BurstCount > 0 && ++m_sent >= BurstCount) {
        WaitUntilReady();
        m_sent = 0;
    }
    // A command not taken gets one more try once the program is ready, this time waiting until it
    // is carried out. Only a second failure is an error.
    if (m_link->execute(command, false))
        return;
    WaitUntilReady();
    if (!m_link->execute(command, true))
        throw ExcelError(notAccepted(command));
}

// A conversation is bound to the topic it was opened on, so a change closes it and opens another.
// Without a connection only the topic's name changes.
void TCustomExcel::SwitchTopic(const QString &topic)
{
    if (m_topic == topic)
        return;
    SuspendNotifications suspended(m_notificationsSuspended);
    const bool wasConnected = m_connected;
    if (wasConnected)
        m_link->close();
    m_topic = topic;
    if (wasConnected && !m_link->open(kService, m_topic, m_exeName)) {
        // The guard suppresses the link's notifications here, so the flag has to be cleared by
        // hand.
        m_connected = false;
        throw ExcelError(kLaunchError);
    }
}

void TCustomExcel::LocateExcel()
{
    m_exeName = withoutProgramExtension(findSpreadsheetProgram(programFolders));
    // Cutting an extension can leave a path with no program behind it, so the shortened name is
    // tested again and emptied if it does not hold.
    if (!m_exeName.isEmpty() && !QFileInfo(m_exeName).isExecutable())
        m_exeName.clear();
}

void TExcel::MoveCell()
{
    // Indexed by MoveActiveCell, so the order has to follow that enum: up, down, left, right. The
    // test for dirNone keeps the null entry from being sent.
    static const char *const kMoves[] = { nullptr, "[SELECT(\"R[-1]C\")]", "[SELECT(\"R[1]C\")]",
        "[SELECT(\"RC[-1]\")]", "[SELECT(\"RC[1]\")]" };
    if (MoveActiveCell != dirNone)
        Exec(QLatin1String(kMoves[MoveActiveCell]));
}

// The formula goes into the command as it stands, so text has to be quoted beforehand, as
// textFormula does.
void TExcel::PutFormula(const QString &formula)
{
    Exec(QStringLiteral("[FORMULA(%1)]").arg(formula));
    MoveCell();
}

// Rows and columns count from 1. Zero or less in either one means the active cell, and only then
// does MoveCell follow.
void TExcel::PutFormulaAt(const QString &formula, int row, int column)
{
    if (row <= 0 || column <= 0) {
        PutFormula(formula);
        return;
    }
    Exec(QStringLiteral("[FORMULA(%1, \"R%2C%3\")]").arg(formula).arg(row).arg(column));
}

QString TExcel::textFormula(const QString &text)
{
    return quoted(text);
}

// Fixed notation without an exponent: 1234.5 with two decimals is 1234.50, or 1234,50 with a comma
// as separator. With no decimals there is no point to replace.
QString TExcel::numberFormula(double value) const
{
    QString text = QString::number(value, 'f', Decimals);
    if (DecimalSeparator != u'.') {
        const qsizetype point = text.indexOf(u'.');
        if (point >= 0)
            text[point] = DecimalSeparator;
    }
    return text;
}

// Dates and times go as text in ISO form: a short local form may carry two-digit years, and
// ISO reads the same in any locale.
QString TExcel::dateText(const QDate &value)
{
    return value.toString(Qt::ISODate);
}

QString TExcel::timeText(const QTime &value)
{
    return value.toString(QStringLiteral("HH:mm:ss"));
}

// A blank joins the parts instead of the ISO "T", as in 2000-03-05 14:07:09; milliseconds are
// dropped.
QString TExcel::dateTimeText(const QDateTime &value)
{
    return dateText(value.date()) + u' ' + timeText(value.time());
}

void TExcel::PutStr(int row, int column, const QString &text)
{
    PutFormulaAt(textFormula(text), row, column);
}

// Written from the integer itself, as a double would lose digits beyond 2^53.
void TExcel::PutInt(int row, int column, qint64 value)
{
    PutFormulaAt(QString::number(value), row, column);
}

void TExcel::PutExt(int row, int column, double value)
{
    PutFormulaAt(numberFormula(value), row, column);
}

void TExcel::PutDate(int row, int column, const QDate &value)
{
    PutStr(row, column, dateText(value));
}

void TExcel::PutTime(int row, int column, const QTime &value)
{
    PutStr(row, column, timeText(value));
}

void TExcel::PutDateTime(int row, int column, const QDateTime &value)
{
    PutStr(row, column, dateTimeText(value));
}

// Type 0 sends the name. Other types send their number less one and ignore the name, so type 1
// becomes [NEW(0)].
void TExcel::NewWindow(int type, const QString &name)
{
    if (type == 0)
        Exec(QStringLiteral("[NEW(%1)]").arg(quoted(name)));
    else
        Exec(QStringLiteral("[NEW(%1)]").arg(type - 1));
}

// Types are numbered as in NewWindow, with type 3 sent as 2. Type 6 is turned down before anything
// is sent.
void TExcel::InsertSheet(int type, const QString &name)
{
    if (type == 6)
        throw ExcelError(QStringLiteral("Use of reserved type"));
    if (type == 0)
        Exec(QStringLiteral("[WORKBOOK.INSERT(%1)]").arg(quoted(name)));
    else
        Exec(QStringLiteral("[WORKBOOK.INSERT(%1)]").arg(type - 1));
}

// Book and sheet go as one quoted argument: Book1 and 'My Sheet' give "[Book1]My Sheet". An empty
// sheet name leaves the book alone in its brackets.
void TExcel::SelectSheet(const QString &book, const QString &sheet)
{
    const QString b = unquoted(book);
    const QString s = unquoted(sheet);
    if (s.isEmpty())
        Exec(QStringLiteral("[WORKBOOK.SELECT(%1)]").arg(quoted(u'[' + b + u']')));
    else
        Exec(QStringLiteral("[WORKBOOK.SELECT(%1)]").arg(quoted(u'[' + b + u']' + s)));
}

// The program may run in another working directory, so the path is made absolute. The wait lets a
// refused save raise its error here, before the caller goes on to close the workbook.
void TExcel::SaveAs(const QString &fileName)
{
    Exec(QStringLiteral("[SAVE.AS(%1)]").arg(quoted(QFileInfo(fileName).absoluteFilePath())));
    WaitUntilReady();
}

// FALSE closes without saving, so changes made since the last SaveAs are lost.
void TExcel::CloseWorkbook()
{
    Exec(QStringLiteral("[FILE.CLOSE(FALSE)]"));
    WaitUntilReady();
}

// Cuts one extension made of letters, and only from the file name: "/opt/app.d/soffice.bin"
// becomes "/opt/app.d/soffice", while "calc.2" stays. Without a slash the index is -1 and the
// whole text is the file name.
QString withoutProgramExtension(const QString &program)
{
    static const QRegularExpression extension(QStringLiteral("\\.[A-Za-z]+$"));
    const qsizetype slash = program.lastIndexOf(u'/');
    const QString file = program.mid(slash + 1);
    const QRegularExpressionMatch m = extension.match(file);
    // A name that is all extension (".soffice") is a name.
    if (!m.hasMatch() || m.capturedStart() == 0)
        return program;
    return program.left(slash + 1) + file.left(m.capturedStart());
}

// Both names are tried in one folder before the next, so the order of the folders outweighs that
// of the names. An empty result means that none was found.
QString findSpreadsheetProgram(const QStringList &folders)
{
    static const char *const kNames[] = { "soffice", "libreoffice" };
    for (const QString &folder : folders) {
        for (const char *name : kNames) {
            const QFileInfo f(QDir(folder).filePath(QLatin1String(name)));
            if (f.isFile() && f.isExecutable())
                return f.absoluteFilePath();
        }
    }
    return QString();
}

// Folders of PATH come first and so win over the fixed ones. Under /opt the names are sorted
// backwards as text, so libreofficeB is tried before libreofficeA.
QStringList defaultProgramFolders()
{
    QStringList folders = qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts);
    folders << QStringLiteral("/usr/lib/libreoffice/program")
            << QStringLiteral("/usr/local/lib/libreoffice/program");
    const QDir opt(QStringLiteral("/opt"));
    for (const QString &d :
        opt.entryList({ QStringLiteral("libreoffice*") }, QDir::Dirs, QDir::Name | QDir::Reversed))
        folders << opt.filePath(d + QStringLiteral("/program"));
    return folders;
}
