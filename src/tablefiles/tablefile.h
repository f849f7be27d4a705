#pragma once

#include "base/dbinterface.h"

#include <QList>
#include <QSaveFile>
#include <QString>
#include <QVariant>
#include <memory>

// Local table files: dBase (.DBF/.DBT), Paradox (.DB/.MB) and delimited ASCII (.TXT/.ASC with
// a .SCH schema). Readers stream record by record; writers append and write the header counts
// when finished, under a temporary name until then.
//
// Values are null QVariants for NULL; otherwise QString (strings, memos), int (smallint,
// integer, word, auto-increment), bool, double (float, currency, BCD), QDate, QTime, QDateTime
// and QByteArray (bytes, blobs, graphics, OLE). A decimal that a double cannot give back digit
// for digit is a 64-bit integer when whole, else its text.

// A table file that cannot be read or written; the message names the file.
class TableFileError : public EngineError
{
public:
    using EngineError::EngineError;
};

enum class TableFormat { DBase, Paradox, Ascii };

// The format a file name stands for, from its extension; std::nullopt for another extension.
std::optional<TableFormat> tableFormatOf(const QString &fileName);

class TableReader
{
public:
    virtual ~TableReader() = default;

    const QString &fileName() const { return m_fileName; }
    const QList<TFieldDef> &fields() const { return m_fields; }
    // As the file's header gives it; records marked deleted are counted but never read.
    qint64 recordCount() const { return m_recordCount; }

    // Goes back before the first record.
    virtual void rewind() = 0;
    // Moves to the next record; false at the end.
    virtual bool next() = 0;
    // A field of the current record; only meaningful after next() returned true.
    virtual QVariant value(int field) const = 0;
    // The same value for SQL: dates, times and timestamps as ISO text ("2024-03-07",
    // "13:45:10.250", "2024-03-07 13:45:10"), the form SQLite compares and sorts; readers
    // override it to skip building date objects.
    virtual QVariant sqlValue(int field) const;
    // The value as a copy writes it: decimals as the shortest text of their digits.
    virtual QVariant exactValue(int field) const { return value(field); }
    // The fields of the key the records are stored and read in, in key order; empty when the
    // file keeps them in no key's order.
    virtual QStringList keyFieldNames() const { return {}; }

protected:
    explicit TableReader(QString fileName)
        : m_fileName(std::move(fileName))
    { }
    [[noreturn]] void fail(const QString &detail) const;

    QList<TFieldDef> m_fields;
    qint64 m_recordCount = 0;

private:
    QString m_fileName;
};

// ISO text of a date (a day number of QDate::toJulianDay) and of milliseconds into a day.
QString isoDateText(qint64 julianDay);
QString isoTimeText(qint64 msecs);

// Field names cut to a format's length (dBase 10, Paradox 25) and kept unique without regard
// to case by a number at the end.
QStringList fitFieldNames(const QStringList &names, int maxLength);

// How files are read where they do not say it themselves.
struct TableReadOptions
{
    // The code page of dBase tables whose header names none and that have no .CPG file beside
    // them ("UTF-8", "1252", "850", "ISO-8859-2"); empty: UTF-8 where a text is UTF-8, else
    // Windows-1252.
    QString codePage;
};

// Opens a table file by its extension (.DBF, .DB, .TXT or .ASC), after finishing a change to
// it that was interrupted (tablechange.h).
std::unique_ptr<TableReader> openTableFile(
    const QString &fileName, const TableReadOptions &options = {});
// The same without looking for an interrupted change.
std::unique_ptr<TableReader> openTableFileAsItIs(
    const QString &fileName, const TableReadOptions &options = {});

class TableWriter
{
public:
    virtual ~TableWriter() = default;

    // The fields as the file holds them (types and sizes after fitting to the format).
    const QList<TFieldDef> &fields() const { return m_fields; }
    qint64 recordsWritten() const { return m_written; }

    // One value per field, in field order. A value that does not fit its field raises
    // TableFileError; nothing is ever cut silently, but decimals beyond a number field's are
    // rounded, as the field declares them.
    virtual void append(const QVariantList &values) = 0;
    // Writes the header counts and puts the files under their final names, replacing a table
    // of that name. Without it (destroyed, or after an error) no file appears.
    virtual void finish() = 0;

protected:
    explicit TableWriter(QString fileName)
        : m_fileName(std::move(fileName))
    { }
    [[noreturn]] void fail(const QString &detail) const;
    [[noreturn]] void failValue(int field, const QString &detail) const;

    QString m_fileName;
    QList<TFieldDef> m_fields;
    qint64 m_written = 0;
};

// A file written under a temporary name and renamed over the final one by commit().
class PendingFile
{
public:
    explicit PendingFile(const QString &fileName);
    QSaveFile &file() { return m_file; }
    void write(const QByteArray &bytes);
    void writeAt(qint64 offset, const QByteArray &bytes);
    void commit();

private:
    [[noreturn]] void fail() const;
    QSaveFile m_file;
};

// The memo file beside a table file ("CUSTOMER.DB" -> "CUSTOMER.MB"), keeping the case of the
// table's extension; an existing file of the other case is taken when there is none of that.
QString companionFile(const QString &tableFile, const QString &extension);
