/*
 * Turns dataset records into lines of delimited or fixed-length text. The constructor settles the
 * delimiters, separator and pattern widths from the options; appendRecord then passes the
 * exportable columns to appendField, which takes the date, number or string path and hands the
 * text to enclosed for delimiting and padding. The value's text is built in the shared buffer
 * m_value, so even the const methods change state and one writer must not serve two threads at
 * once. Ending the lines is left to the caller.
 */
#include "asciiexport.h"

#include "exportrules.h"
#include "valuetext.h"

#include "base/dbinterface.h"

using ValueText::DateParts;

// The rule "n/a;0;TODAY" gives the text "n/a", the number 0 and the keyword Today. With one or
// three semicolons the result replaces nothing.
MissingData MissingData::parse(const QString &rule)
{
    MissingData m;
    if (rule.count(u';') != 2)
        return m;
    const QStringList parts = rule.split(u';');
    m.text = parts.at(0);
    // An empty number part leaves the number unset, while one that does not parse sets it to 0.0:
    // "x;;" has no number, "x;abc;" has zero.
    if (!parts.at(1).isEmpty()) {
        bool ok = false;
        const double n = parts.at(1).trimmed().toDouble(&ok);
        m.number = ok ? n : 0.0;
    }
    // Case does not matter here, but blanks do: unlike the number, the keyword is not trimmed, and
    // an unknown word leaves None.
    const QString keyword = parts.at(2).toUpper();
    if (keyword == QLatin1String("TODAY"))
        m.keyword = Keyword::Today;
    else if (keyword == QLatin1String("MIN"))
        m.keyword = Keyword::Min;
    else if (keyword == QLatin1String("MAX"))
        m.keyword = Keyword::Max;
    return m;
}

AsciiLineWriter::AsciiLineWriter(const AsciiOptions &options, const QList<ExportColumn> &columns,
    const QDate &today, const QTime &now)
    : m_options(options)
    , m_missing(MissingData::parse(options.missingData))
    , m_today(today)
    , m_now(now)
{
    for (const ExportColumn &c : columns) {
        if (c.exportable)
            m_columns.append(c);
    }
    // In fixed-length lines the width marks the field, so strings and dates lose their delimiter
    // and a single blank replaces the chosen separator.
    const bool fixed = options.fixedLength;
    m_stringDelimiter = fixed ? QString() : options.delimiter;
    // Fixed-length lines still enclose numbers when asked to.
    m_numberDelimiter = options.delimitNumbers ? options.delimiter : QString();
    m_dateDelimiter = options.delimitDates && !fixed ? options.delimiter : QString();
    m_separator = fixed ? QStringLiteral(" ") : options.separator;
    // Two separators and eight digits: "/" gives 10. Without zero fill a shorter date is padded to
    // the same width by enclosed.
    m_dateWidth = 2 * int(options.dateSeparator.size()) + 8;
    // Two digits a part: ":" gives 5 for hours and minutes, 8 with seconds.
    m_timeWidth = options.timeForm == AsciiOptions::HoursMinutes
        ? int(options.timeSeparator.size()) + 4
        : 2 * int(options.timeSeparator.size()) + 6;
}

// Dates and times take the width of their pattern, not the column's display width. A date-time
// adds one for the blank between its parts: 10 + 8 + 1 = 19 with the default options.
int AsciiLineWriter::widthOf(const ExportColumn &c) const
{
    switch (c.type) {
    case ftDate:
        return m_dateWidth;
    case ftTime:
        return m_timeWidth;
    case ftDateTime:
        return m_dateWidth + m_timeWidth + 1;
    default:
        return c.displayWidth;
    }
}

// Cuts and pads only in fixed-length mode with a positive width. At width 5 "abcdefg" becomes
// "abcde", "ab" gets three blanks, and the number 123.450000 stays whole and pushes the rest of
// the line to the right. The delimiters stand outside the padding and are not counted in the
// width.
void AsciiLineWriter::enclosed(QString &out, const QString &delimiter, QStringView text,
    int width, bool isNumber) const
{
    out += delimiter;
    if (m_options.fixedLength && width > 0) {
        // A number wider than its column is written whole: cutting it would change its value.
        if (text.size() > width && !isNumber)
            text = text.left(width);
        out += text;
        for (qsizetype i = text.size(); i < width; ++i)
            out += u' ';
    } else {
        out += text;
    }
    out += delimiter;
}

// Names take the string delimiter even above number and date columns, and widthOf gives them the
// width their fields are padded to.
QString AsciiLineWriter::headerLine() const
{
    QString line;
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (i > 0)
            line += m_separator;
        const ExportColumn &c = m_columns.at(i);
        enclosed(line, m_stringDelimiter, c.displayName, widthOf(c));
    }
    return line;
}

void AsciiLineWriter::appendDate(QString &t, const DateParts &p) const
{
    // The least number of digits for day and month: 5 March is 3/5 with 1 and 03/05 with 2.
    const int w = m_options.dateZeroFill ? 2 : 1;
    const QString &sep = m_options.dateSeparator;
    switch (m_options.dateOrder) {
    case AsciiOptions::MonthDayYear:
        ValueText::appendNumber(t, p.month, w);
        t += sep;
        ValueText::appendNumber(t, p.day, w);
        t += sep;
        ValueText::appendNumber(t, p.year, 4);
        break;
    case AsciiOptions::DayMonthYear:
        ValueText::appendNumber(t, p.day, w);
        t += sep;
        ValueText::appendNumber(t, p.month, w);
        t += sep;
        ValueText::appendNumber(t, p.year, 4);
        break;
    case AsciiOptions::YearMonthDay:
        ValueText::appendNumber(t, p.year, 4);
        t += sep;
        ValueText::appendNumber(t, p.month, w);
        t += sep;
        ValueText::appendNumber(t, p.day, w);
        break;
    }
}

void AsciiLineWriter::appendTime(QString &t, const DateParts &p) const
{
    const int w = m_options.timeZeroFill ? 2 : 1;
    ValueText::appendNumber(t, p.hour, w);
    t += m_options.timeSeparator;
    ValueText::appendNumber(t, p.minute, w);
    if (m_options.timeForm == AsciiOptions::HoursMinutesSeconds) {
        t += m_options.timeSeparator;
        ValueText::appendNumber(t, p.second, w);
    }
}

// The field's date and time, or the keyword's for a null field. False for a null field
// without a keyword (written empty) and for a text that is no date (written as it is); the
// field's text is left in m_value.
bool AsciiLineWriter::momentOf(const TDataset &source, int field, DateParts &p) const
{
    m_value = source.asText(field);
    if (!m_value.isEmpty())
        return ValueText::parseIso(m_value, p);
    // A keyword stands for a full moment; appendField writes only the parts that the column's type
    // calls for.
    p.hasDate = p.hasTime = true;
    switch (m_missing.keyword) {
    case MissingData::Keyword::None:
        return false;
    case MissingData::Keyword::Today:
        // The moment is the one given to the constructor, so the records of one writer agree even
        // when the export runs past midnight.
        m_today.getDate(&p.year, &p.month, &p.day);
        p.hour = m_now.hour();
        p.minute = m_now.minute();
        p.second = m_now.second();
        return true;
    case MissingData::Keyword::Min:
        p.year = 1900, p.month = 1, p.day = 1;
        p.hour = p.minute = p.second = 0, p.msec = 1;
        return true;
    case MissingData::Keyword::Max:
        p.year = 9999, p.month = 1, p.day = 1;
        p.hour = 23, p.minute = 59, p.second = 59, p.msec = 99;
        return true;
    }
    return false;
}

void AsciiLineWriter::appendField(QString &line, const TDataset &source, const ExportColumn &c) const
{
    if (c.type == ftDate || c.type == ftTime || c.type == ftDateTime) {
        DateParts p;
        if (momentOf(source, c.source, p)) {
            // The parts are in p by now, so the source text in the buffer can give way to the
            // formatted one.
            m_value.resize(0); // keeps its memory, where clear() frees it
            if (c.type != ftTime)
                appendDate(m_value, p);
            if (c.type == ftDateTime)
                m_value += u' ';
            if (c.type != ftDate)
                appendTime(m_value, p);
        }
        enclosed(line, m_dateDelimiter, m_value, widthOf(c));
        return;
    }
    if (ExportRules::isNumberType(c.type)) {
        // A null or empty number takes the rule's number when there is one. Without a rule null
        // becomes 0, and an empty value that is not null goes on as it is.
        QVariant v = source.value(c.source);
        if (m_missing.number && (v.isNull() || v.toString().isEmpty()))
            v = *m_missing.number;
        else if (v.isNull())
            v = 0;
        m_value.resize(0);
        ValueText::appendSixDecimals(m_value, v, m_options.decimalChar);
        enclosed(line, m_numberDelimiter, m_value, c.displayWidth, true);
        return;
    }
    // The replacement goes in before the stripping below, so delimiters and separators are taken
    // out of it too.
    m_value = fieldText(source, c.source);
    if (!m_missing.text.isEmpty() && m_value.isEmpty())
        m_value = m_missing.text;
    // Stripping uses the options, not the members derived from them: in fixed-length mode
    // m_separator is a blank, and removing it would run the words of the text together.
    if (m_options.stripDelimiter && !m_options.delimiter.isEmpty())
        m_value.remove(m_options.delimiter);
    if (m_options.stripSeparator && !m_options.separator.isEmpty())
        m_value.remove(m_options.separator);
    enclosed(line, m_stringDelimiter, m_value, c.displayWidth);
}

// Appends without clearing, so a caller can reuse one string for many records but has to empty it
// or end the line between them.
void AsciiLineWriter::appendRecord(QString &line, const TDataset &source) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (i > 0)
            line += m_separator;
        appendField(line, source, m_columns.at(i));
    }
}

QString AsciiLineWriter::recordLine(const TDataset &source) const
{
    QString line;
    appendRecord(line, source);
    return line;
}
