#pragma once

#include <QString>
#include <functional>
#include <optional>

// The conversation between the spreadsheet client and the spreadsheet program: what a DDE
// client conversation offers, and what TCustomExcel relies on. The Linux link speaks to a
// bridge program that drives LibreOffice Calc; tests use a link of their own.
class TDdeLink
{
public:
    virtual ~TDdeLink() = default;

    // Opens a conversation with the service on the topic. When the service does not answer,
    // starts program (nothing when it is empty) and tries again. False when no conversation
    // came about; lastError() says why.
    virtual bool open(const QString &service, const QString &topic, const QString &program) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Executes a command text, returning once it has been taken (wait false) or carried out
    // (wait true). False when the program refused it or the conversation is closed.
    virtual bool execute(const QString &command, bool wait) = 0;
    // The program's data for the item; none when no data came.
    virtual std::optional<QString> request(const QString &item) = 0;
    // A transaction has been sent and not yet answered.
    virtual bool transactionPending() const = 0;
    // A command taken without waiting that the program then failed to carry out: the first
    // such command since the last call, once.
    virtual std::optional<QString> takeRefused() = 0;
    // Control characters are left out of the data a request returns.
    virtual void setFilterReturnedData(bool filter) = 0;
    virtual QString lastError() const { return QString(); }

    // The conversation has opened or closed (also when the program ended it).
    std::function<void()> onOpen;
    std::function<void()> onClose;
    // Runs between the slices of a wait for the program: pending window events.
    std::function<void()> idle;
    // Asked after idle: true gives the wait up, as if the program had not answered (the user
    // stopped waiting for it).
    std::function<bool()> giveUp;
};
