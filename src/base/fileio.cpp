/*
 * Reads whole files under a byte limit, and writes text through a QTextStream onto a device that
 * calls write() itself. Text goes from the stream to Descriptor::writeData(), which keeps the
 * errno of a failure; failed(), check() and close() then look at both the stream's status and that
 * saved error. The destructor flushes and closes without reporting, so a caller that must know of
 * a failure calls close() first.
 */
#include "fileio.h"

#include "error.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QByteArray readFileBytes(const QString &path, qint64 limit)
{
    QFile file(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot open file %1: %2").arg(shown, file.errorString()));
    auto tooLarge = [&] {
        return FileError(QStringLiteral("File %1 is too large to read (more than %2 MB)")
                             .arg(shown)
                             .arg(limit / (1024 * 1024)));
    };
    // An early refusal by the reported size; the loop repeats the test for devices and for files
    // that grow meanwhile.
    if (file.size() > limit)
        throw tooLarge();
    QByteArray bytes;
    bytes.reserve(file.size());
    // Read in bounded steps: a device such as /dev/zero has no size and no end.
    char chunk[65536];
    for (;;) {
        const qint64 n = file.read(chunk, sizeof chunk);
        if (n < 0)
            throw FileError(
                QStringLiteral("Cannot read file %1: %2").arg(shown, file.errorString()));
        if (n == 0)
            return bytes;
        if (bytes.size() + n > limit)
            throw tooLarge();
        bytes.append(chunk, n);
    }
}

TextOutput::Descriptor::Descriptor(int fd)
    : m_fd(fd)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 TextOutput::Descriptor::writeData(const char *data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::write(m_fd, data + done, size_t(size - done));
        // A signal can interrupt write() before any byte is out; the same bytes are then tried
        // again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A count of zero sets no errno, so EIO serves as the reason.
            m_error = n < 0 ? errno : EIO;
            setErrorString(systemReason(m_error));
            return -1;
        }
        done += n;
    }
    return done;
}

namespace {

int openForWriting(const QString &path)
{
    const int fd = ::open(
        QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        throw FileError(QStringLiteral("Cannot write file %1: %2")
                            .arg(QDir::toNativeSeparators(path), systemReason(errno)));
    return fd;
}

} // namespace

TextOutput::TextOutput(Standard stream)
    : m_name(stream == StandardOutput ? QStringLiteral("standard output")
                                      : QStringLiteral("standard error"))
    , m_fd(int(stream))
    , m_device(m_fd)
    , m_stream(&m_device)
{ }

// Members are initialised in the order the class declares them, so the file is open before
// m_device takes its descriptor, and the device exists before the stream uses it.
TextOutput::TextOutput(const QString &path)
    : m_name(QDir::toNativeSeparators(path))
    , m_fd(openForWriting(path))
    , m_ownsFd(true)
    , m_device(m_fd)
    , m_stream(&m_device)
{ }

TextOutput::~TextOutput()
{
    if (!m_closed) {
        m_stream.flush();
        if (m_ownsFd)
            ::close(m_fd);
    }
}

bool TextOutput::failed() const
{
    return m_stream.status() != QTextStream::Ok || m_device.error() != 0;
}

void TextOutput::check() const
{
    if (failed())
        fail(m_device.error() ? m_device.errorString() : QStringLiteral("the write failed"));
}

void TextOutput::close()
{
    if (m_closed)
        return;
    // The flush may itself be the write that fails, so it comes before failed() is asked. m_closed
    // is set before anything can throw, which keeps the destructor from closing the descriptor
    // again.
    m_stream.flush();
    m_closed = true;
    const bool writeFailed = failed();
    m_device.close();
    int closeError = 0;
    if (m_ownsFd && ::close(m_fd) != 0)
        closeError = errno;
    if (writeFailed)
        fail(m_device.error() ? m_device.errorString() : QStringLiteral("the write failed"));
    if (closeError)
        fail(systemReason(closeError));
}

void TextOutput::fail(const QString &reason) const
{
    throw FileError(m_ownsFd ? QStringLiteral("Cannot write file %1: %2").arg(m_name, reason)
                             : QStringLiteral("Cannot write %1: %2").arg(m_name, reason));
}
