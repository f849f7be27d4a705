#pragma once

#include "ddelink.h"

#include "base/error.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>
#include <functional>
#include <memory>

// The spreadsheet program refused or could not be reached.
class ExcelError : public VrError
{
public:
    using VrError::VrError;
};

// The user stopped a wait for the program ("Abort" confirmed): the program has not failed.
class ExcelAborted : public ExcelError
{
public:
    using ExcelError::ExcelError;
};

// Drives a spreadsheet program over a conversation: connects (starting the program when it is
// needed), sends its macro commands, and waits until the program reports itself ready.
class TCustomExcel
{
public:
    using TNotifyEvent = std::function<void(TCustomExcel *sender)>;

    static inline const QString kService = QStringLiteral("Excel");
    static inline const QString kSystemTopic = QStringLiteral("System");
    static inline const QString kStatusItem = QStringLiteral("Status");
    static inline const QString kNoReply = QStringLiteral("*** Excel - No Reply ***");
    static inline const QString kLaunchError = QStringLiteral("Excel could not be launched");
    static inline const QString kWaitAborted = QStringLiteral("Waiting for Excel was aborted");

    explicit TCustomExcel(std::unique_ptr<TDdeLink> link);
    virtual ~TCustomExcel();
    TCustomExcel(const TCustomExcel &) = delete;
    TCustomExcel &operator=(const TCustomExcel &) = delete;

    // Set by the conversation's open and close notifications only.
    bool Connected() const { return m_connected; }
    void setConnected(bool connected);
    // Opens the conversation on the System topic; when that fails, looks the program up and
    // tries once more. Raises ExcelError kLaunchError.
    void Connect();
    void Disconnect();

    // The program to start; stored without its extension. Changing it disconnects.
    const QString &ExeName() const { return m_exeName; }
    void setExeName(const QString &name);
    bool FilterReturnedData() const { return m_filterReturnedData; }
    void setFilterReturnedData(bool filter);
    bool StripCRLF = false; // kept for the host; no operation reads it
    // After this many commands the client waits until the program is ready; 0 or less: never.
    qint32 BurstCount = 128;

    TNotifyEvent OnOpen;
    TNotifyEvent OnClose;
    TNotifyEvent OnBeginWait;
    TNotifyEvent OnWaiting;
    TNotifyEvent OnEndWait;

    // The item's data, or kNoReply.
    QString Request(const QString &item);
    // Processes pending events and asks for the Status item: true when it is "Ready".
    bool Ready();
    // Until nothing is pending and the program is ready. Ends with ExcelError kLaunchError
    // when the conversation closes or the program answers nothing new for WaitTimeoutMs, and
    // with "... not accepted by Excel" when a command taken earlier was refused.
    void WaitUntilReady();
    // Sends a command, waiting for readiness every BurstCount commands; a refused command is
    // sent once more, waiting for it, after the program is ready. Raises ExcelError.
    void Exec(const QString &command);
    void SwitchTopic(const QString &topic);
    const QString &Topic() const { return m_topic; }
    // Sets ExeName to the spreadsheet program found in the usual places, or empty.
    void LocateExcel();

    qint64 WaitTimeoutMs = 60000;
    // Asked between the rounds of connecting and of the readiness waits; true (the user gave
    // up waiting) ends them with ExcelAborted. None: they are not abortable.
    std::function<bool()> abortCheck;
    // What the waits run between their rounds; pending window events by default.
    std::function<void()> processEvents;
    // Milliseconds on a monotonic clock; tests step it.
    std::function<qint64()> clock;
    // Where LocateExcel looks: PATH's folders, then the LibreOffice program folders.
    QStringList programFolders;

    TDdeLink &link() { return *m_link; }

private:
    void opened();
    void closed();
    void raiseRefused();
    bool waitAborted();

    std::unique_ptr<TDdeLink> m_link;
    QString m_exeName = QStringLiteral("Excel");
    QString m_topic;
    bool m_connected = false;
    bool m_filterReturnedData = false;
    bool m_notificationsSuspended = false;
    bool m_aborted = false; // abortCheck said so during the current wait
    qint32 m_sent = 0;
};

enum TDirection { dirNone, dirUp, dirDown, dirLeft, dirRight };

// Cells and sheets through the macro commands; rows and columns count from 1.
class TExcel : public TCustomExcel
{
public:
    using TCustomExcel::TCustomExcel;

    TDirection MoveActiveCell = dirDown;
    quint16 Decimals = 0;
    QChar DecimalSeparator = u'.';

    // Moves the active cell by MoveActiveCell.
    void MoveCell();
    // At the active cell, then the active cell moves.
    void PutFormula(const QString &formula);
    // At the cell; at the active cell when the row or the column is 0 or less.
    void PutFormulaAt(const QString &formula, int row, int column);
    void PutStr(int row, int column, const QString &text);
    void PutInt(int row, int column, qint64 value);
    void PutExt(int row, int column, double value);
    void PutDate(int row, int column, const QDate &value);
    void PutTime(int row, int column, const QTime &value);
    void PutDateTime(int row, int column, const QDateTime &value);

    // Type 0: a window of the named kind; any other type t: kind t - 1.
    void NewWindow(int type, const QString &name);
    // Type 6 is reserved (ExcelError "Use of reserved type").
    void InsertSheet(int type, const QString &name);
    void SelectSheet(const QString &book, const QString &sheet);
    // The active workbook saved to the file (its extension names the format), and closed
    // without saving; each waits until it is done.
    void SaveAs(const QString &fileName);
    void CloseWorkbook();

    // The formula texts the cell setters send.
    static QString textFormula(const QString &text);
    QString numberFormula(double value) const;
    static QString dateText(const QDate &value);
    static QString timeText(const QTime &value);
    static QString dateTimeText(const QDateTime &value);
};

// The class placed on the export wizard.
class TAdvExcel : public TExcel
{
public:
    using TExcel::TExcel;
};

// The program name as ExeName keeps it: a letters-only extension (".exe", ".bin") removed from
// the file's name; "soffice.bin" gives "soffice", "libreoffice7.4" stays as it is.
QString withoutProgramExtension(const QString &program);

// The first spreadsheet program in the folders (soffice, then libreoffice, in each folder in
// turn); empty when none is there.
QString findSpreadsheetProgram(const QStringList &folders);
// PATH's folders, then where LibreOffice installs its programs.
QStringList defaultProgramFolders();
