#pragma once

#include <QString>
#include <QTextStream>
#include <QVariant>

class QIODevice;
class TDataset;

// Writes the records of a dataset as CSV (RFC 4180): a header row of the field names, CR LF line
// ends, a field quoted only when it holds a comma, a double quote, CR or LF (quotes doubled).
// Values: the dataset's text (TDataset::asText: NULL empty, dates, times and date-times in ISO
// 8601 such as "2024-03-01T13:45:00", numbers and text as the engine gives them, Booleans
// "True"/"False"), but binary fields as "\x" and lower-case hex digits. The stream's encoding
// (UTF-8 for the command line) is the caller's. A write the stream's device refuses (a full
// disk) raises FileError naming target, the output as messages name it ("standard output").
class CsvWriter
{
public:
    explicit CsvWriter(QTextStream &out, QString target = QStringLiteral("the CSV output"))
        : m_out(out)
        , m_target(std::move(target))
    { }

    void writeHeader(const TDataset &data);
    void writeRecord(const TDataset &data);
    // The header and every record from the current one to the end; returns the records written.
    // Stops at the first failed write of the stream's device.
    qint64 writeAll(TDataset &data);
    // Raises FileError when the stream has failed to write.
    void check() const;

    // The same rules for a value alone.
    static QString valueText(const QVariant &value);
    static QString quoted(const QString &field);

private:
    void writeField(int index, const QString &text);
    qint64 writeAllUtf8(TDataset &data, QIODevice &device);

    QTextStream &m_out;
    QString m_target;
};
