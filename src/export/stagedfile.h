#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The file of an export, written under a temporary name beside its final one, so that a
// failed or aborted export never leaves a file that looks complete, and a file it replaces
// stays as it was until the new one is whole. Failures raise FileError naming the file.
class StagedFile
{
public:
    // Creates the temporary file in the final file's folder.
    explicit StagedFile(const QString &finalPath);
    ~StagedFile(); // removes the temporary file unless it was committed or kept
    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;

    const QString &finalPath() const { return m_finalPath; }

    // Writers append here; write() passes it to the file once it has grown past a block.
    QByteArray &buffer() { return m_buffer; }
    void write();

    // Puts the whole file under its final name, replacing a file of that name.
    void commit();
    // Puts what was written under the partial name and returns it; nothing (an empty name)
    // when the file cannot be kept.
    QString keepPartial();

    // "report.WK1" -> "report.partial.WK1": the name that says the file is not whole.
    static QString partialName(const QString &finalPath);

private:
    void flush();
    void closeTo(const QString &path);
    [[noreturn]] void fail(const QString &path) const;

    QString m_finalPath;
    QFile m_file;
    QByteArray m_buffer;
    bool m_done = false;
};
