#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// The error rule, the same in every layer:
//  - Refused: a function that returns false (or an empty value, or nullopt) has stopped on
//    purpose, and the user already knows why: it told them through the prompt, or they said No
//    to its question. The caller shows nothing more and goes on as if nothing had been asked.
//  - Failed: anything else that stops an operation raises VrError (or one of its kinds) with
//    the text the user will see. Code below the window or command that started the operation
//    does not show it; that window or command does, once. No silent catch.
// A function documents which of the two it does; it does not do both for the same fault.

// The error every layer raises: it carries the text the user will see, as the window shows it.
class VrError : public std::exception
{
public:
    explicit VrError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A file that cannot be read or written (the message names the file).
class FileError : public VrError
{
public:
    using VrError::VrError;
};
