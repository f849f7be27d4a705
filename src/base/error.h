#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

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
