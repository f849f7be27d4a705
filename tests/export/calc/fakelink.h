#pragma once

#include "export/calc/ddelink.h"

#include <QQueue>
#include <QStringList>
#include <functional>

// A conversation that records what the client sends, in order: "exec CMD" (taken without
// waiting), "wait CMD" (carried out while the client waits), "request ITEM", "open PROGRAM",
// "close". The program's answers are scripted.
class FakeLink : public TDdeLink
{
public:
    QStringList log;
    QStringList openable { QStringLiteral("Excel") }; // programs the service answers with
    QQueue<std::optional<QString>> status; // after these: "Ready"
    QStringList refuseNoWait; // refused when executed without waiting
    QStringList refuseAlways; // refused either way
    std::optional<QString> refusedLater; // reported once by takeRefused
    int closeAtRequest = -1; // the program ends the conversation at this status request
    bool filter = false;
    QString error; // why opening failed, as the link tells it
    int openRounds = 0; // rounds of waiting for the program's start, each running idle
    std::function<void(int round)> atOpenRound;
    std::function<void(int request)> atRequest; // before the status request's answer

    bool open(const QString &, const QString &topic, const QString &program) override
    {
        log << QStringLiteral("open ") + program;
        for (int round = 0; round < openRounds; ++round) {
            if (atOpenRound)
                atOpenRound(round);
            if (idle)
                idle();
            if (giveUp && giveUp()) {
                log << QStringLiteral("given up");
                return false;
            }
        }
        if (!openable.contains(program))
            return false;
        m_open = true;
        m_topic = topic;
        if (onOpen)
            onOpen();
        return true;
    }
    void close() override
    {
        log << QStringLiteral("close");
        end();
    }
    bool isOpen() const override { return m_open; }
    bool execute(const QString &command, bool wait) override
    {
        if (!m_open)
            return false;
        log << (wait ? QStringLiteral("wait ") : QStringLiteral("exec ")) + command;
        if (refuseAlways.contains(command))
            return false;
        return wait || !refuseNoWait.contains(command);
    }
    std::optional<QString> request(const QString &item) override
    {
        log << QStringLiteral("request ") + item;
        if (atRequest)
            atRequest(m_requests);
        if (m_requests++ == closeAtRequest) {
            end();
            return std::nullopt;
        }
        return status.isEmpty() ? std::optional<QString>(QStringLiteral("Ready"))
                                : status.dequeue();
    }
    bool transactionPending() const override { return false; }
    std::optional<QString> takeRefused() override
    {
        return std::exchange(refusedLater, std::nullopt);
    }
    void setFilterReturnedData(bool f) override { filter = f; }
    QString lastError() const override { return error; }

    // What the client sent, without the status requests.
    QStringList commands() const
    {
        QStringList c;
        for (const QString &l : log) {
            if (l.startsWith(QLatin1String("exec ")) || l.startsWith(QLatin1String("wait ")))
                c << l.mid(5);
        }
        return c;
    }

private:
    void end()
    {
        const bool was = m_open;
        m_open = false;
        if (was && onClose)
            onClose();
    }
    bool m_open = false;
    QString m_topic;
    int m_requests = 0;
};
