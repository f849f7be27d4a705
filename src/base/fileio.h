#pragma once

#include <QIODevice>
#include <QString>
#include <QTextStream>

// Whole-file reading with a bound, and text output whose failures are errors. A file that
// cannot be what it claims (a 3 GB "statement", /dev/zero as a catalogue) is refused before
// it is read, and a full disk or a closed output is never taken for success.

// More than any model, query, catalogue, profile or statement of the system holds.
constexpr qint64 kMaxTextFileBytes = 64 * 1024 * 1024;

// The bytes of a file, at most limit of them; raises FileError naming the file when it cannot
// be read or holds more.
QByteArray readFileBytes(const QString &path, qint64 limit = kMaxTextFileBytes);

// UTF-8 text written to standard output, standard error or a new file. Every write and the
// close are checked: check() and close() raise FileError naming the output, with the system's
// reason ("No space left on device").
class TextOutput
{
public:
    enum Standard { StandardOutput = 1, StandardError = 2 };

    explicit TextOutput(Standard stream);
    // Creates or truncates the file; raises FileError when it cannot.
    explicit TextOutput(const QString &path);
    ~TextOutput();
    TextOutput(const TextOutput &) = delete;
    TextOutput &operator=(const TextOutput &) = delete;

    QTextStream &stream() { return m_stream; }
    // "standard output", "standard error" or the file's name.
    const QString &name() const { return m_name; }

    // Whether a write has failed so far (of what the stream has passed on).
    bool failed() const;
    // Raises FileError when a write has failed.
    void check() const;
    // Writes what the stream holds, then closes a file; raises FileError when a write or the
    // close failed. Further output is ignored.
    void close();

private:
    // Writes straight to a descriptor, all of a block or an error with the system's reason:
    // QFile reports a write that stopped half-way (a disk that fills up) as a short count
    // without a reason.
    class Descriptor : public QIODevice
    {
    public:
        explicit Descriptor(int fd);
        bool isSequential() const override { return true; }
        int error() const { return m_error; }

    protected:
        qint64 readData(char *, qint64) override { return -1; }
        qint64 writeData(const char *data, qint64 size) override;

    private:
        int m_fd;
        int m_error = 0;
    };

    [[noreturn]] void fail(const QString &reason) const;

    QString m_name;
    int m_fd = -1;
    bool m_ownsFd = false; // a file's descriptor, closed here so that its close is checked too
    Descriptor m_device;
    QTextStream m_stream;
    bool m_closed = false;
};
