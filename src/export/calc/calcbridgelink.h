#pragma once

#include "ddelink.h"

#include <QJsonObject>
#include <QString>
#include <memory>
#include <optional>

class QLocalSocket;

// Where the bridge to LibreOffice Calc listens and how it starts LibreOffice.
struct CalcBridgeSettings
{
    QString python = QStringLiteral("/usr/bin/python3"); // the system interpreter: python3-uno
    QString script; // the bridge program, vrzt_calc_bridge.py
    QString socketPath; // its local socket
    QString profileDir; // LibreOffice's user profile folder, of its own
    bool visible = false; // documents in windows; else LibreOffice runs headless
    int idleExitSeconds = 600; // the bridge ends after so long without a conversation
    int startTimeoutSeconds = 120; // LibreOffice's start, its first with a new profile too
    int replyTimeoutMs = 180000; // a command carried out while the client waits

    // The user's: the socket in the runtime folder, the profile in the cache folder, one of
    // each for headless and visible LibreOffice (a profile serves one LibreOffice at a time);
    // the bridge program beside the running program.
    static CalcBridgeSettings standard(bool visible);
    static QString programBeside();
};

// The conversation over a local socket with the bridge program, which carries the commands
// out on a live LibreOffice Calc document. Opening starts the bridge when nothing listens on
// the socket; the bridge starts LibreOffice (the program given) when none of the profile runs.
// Every call blocks until the bridge answers, running the link's idle function meanwhile.
class CalcBridgeLink : public TDdeLink
{
public:
    explicit CalcBridgeLink(CalcBridgeSettings settings);
    ~CalcBridgeLink() override;

    bool open(const QString &service, const QString &topic, const QString &program) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    bool execute(const QString &command, bool wait) override;
    std::optional<QString> request(const QString &item) override;
    bool transactionPending() const override { return m_pending; }
    std::optional<QString> takeRefused() override;
    void setFilterReturnedData(bool filter) override { m_filter = filter; }
    QString lastError() const override { return m_lastError; }

    const CalcBridgeSettings &settings() const { return m_settings; }

private:
    bool connectSocket();
    bool startBridge();
    // Sends the request and reads its reply; none when the conversation ended or the bridge
    // did not answer in time (the conversation is closed then).
    std::optional<QJsonObject> call(const QJsonObject &request, int timeoutMs);
    std::optional<QJsonObject> readMessage(int timeoutMs);
    void readEvents();
    void takeEvent(const QJsonObject &message);
    void lost();

    CalcBridgeSettings m_settings;
    std::unique_ptr<QLocalSocket> m_socket;
    bool m_open = false;
    bool m_pending = false;
    bool m_filter = false;
    std::optional<QString> m_refused;
    QString m_lastError;
};

// Ends the bridge listening on the settings' socket, and the LibreOffice it drives; true when
// none listens any more. For scripts and tests that start one of their own.
bool stopCalcBridge(const CalcBridgeSettings &settings, int timeoutMs = 60000);
