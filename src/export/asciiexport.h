#pragma once

#include "exportfields.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

class TDataset;
namespace ValueText {
struct DateParts;
}

// The parameters of the ASCII export, with the wizard's defaults.
struct AsciiOptions
{
    enum DateOrder { MonthDayYear = 0, DayMonthYear = 1, YearMonthDay = 2 };
    enum TimeForm { HoursMinutesSeconds = 0, HoursMinutes = 1 };

    bool fixedLength = false;
    bool header = false;        // a first line of the field names
    bool oem = false;           // each line in the DOS code page 850
    QString delimiter = QStringLiteral("\"");
    bool delimitNumbers = false;
    bool delimitDates = true;
    QString separator = QStringLiteral(",");
    DateOrder dateOrder = MonthDayYear;
    QString dateSeparator = QStringLiteral("/");
    bool dateZeroFill = false;
    TimeForm timeForm = HoursMinutesSeconds;
    QString timeSeparator = QStringLiteral(":");
    bool timeZeroFill = false;
    QString decimalChar = QStringLiteral(".");
    bool stripDelimiter = false;
    bool stripSeparator = false;
    QString missingData; // "text;number;KEYWORD", read only with exactly two ";"
    QString fileName;
};

// The missing-data rule: replacements for null (or empty) strings, numbers, dates and times.
struct MissingData
{
    enum class Keyword { None, Today, Min, Max };

    QString text;                 // for strings; empty: none
    std::optional<double> number; // for numbers
    Keyword keyword = Keyword::None;

    static MissingData parse(const QString &rule);
};

// The lines of the ASCII export (without their line ends): a header line of the display names
// and one line a record, of the exportable fields in list order.
class AsciiLineWriter
{
public:
    // today and now stand for the keyword TODAY.
    AsciiLineWriter(const AsciiOptions &options, const QList<ExportColumn> &columns,
        const QDate &today = QDate::currentDate(), const QTime &now = QTime::currentTime());

    QString headerLine() const;
    void appendRecord(QString &line, const TDataset &source) const;
    QString recordLine(const TDataset &source) const;

    // The widths of dates, times and date-times under their patterns.
    int dateWidth() const { return m_dateWidth; }
    int timeWidth() const { return m_timeWidth; }

private:
    int widthOf(const ExportColumn &c) const;
    void enclosed(QString &out, const QString &delimiter, QStringView text, int width,
        bool isNumber = false) const;
    void appendDate(QString &out, const ValueText::DateParts &p) const;
    void appendTime(QString &out, const ValueText::DateParts &p) const;
    bool momentOf(const TDataset &source, int field, ValueText::DateParts &p) const;
    void appendField(QString &line, const TDataset &source, const ExportColumn &c) const;

    AsciiOptions m_options;
    MissingData m_missing;
    QList<ExportColumn> m_columns; // exportable only
    QString m_stringDelimiter;
    QString m_numberDelimiter;
    QString m_dateDelimiter;
    QString m_separator;
    int m_dateWidth = 0;
    int m_timeWidth = 0;
    QDate m_today;
    QTime m_now;
    mutable QString m_value; // one value's text, kept to reuse its memory
};
