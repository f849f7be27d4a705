/*
 * Turns what the user typed, field names and counts into the values and texts the export works
 * with. The functions keep no state and can be called in any order. CleanIdentifier supplies the
 * names for mappingLines and defaultScriptTable, and recordCountLabel decides which entries of the
 * count box are valid, so recordsToExport and tableCopyLimit read their number back from its
 * answer.
 */
#include "exportrules.h"

#include "tablefiles/tablefile.h"

#include <QFileInfo>

#include <climits>
#include <cmath>

namespace ExportRules {

namespace {

    // The accented lower-case letters of Windows-1252 that have a plain capital in identifiers.
    struct Plain
    {
        char16_t accented;
        char16_t capital;
    };
    constexpr Plain kPlainLetters[] = {
        { u'à', u'A' }, { u'â', u'A' }, { u'ä', u'A' }, { u'ç', u'C' }, { u'è', u'E' },
        { u'é', u'E' }, { u'ê', u'E' }, { u'ë', u'E' }, { u'î', u'I' }, { u'ï', u'I' },
        { u'ô', u'O' }, { u'ö', u'O' }, { u'ù', u'U' }, { u'û', u'U' }, { u'ü', u'U' },
    };

    // Gives one code unit for each one it takes, so CleanIdentifier can replace characters in
    // place. Accented capitals are not in the table: "é" becomes "E", but "É" becomes "_".
    char16_t identifierChar(char16_t c)
    {
        if (c >= u'a' && c <= u'z')
            return char16_t(c - u'a' + u'A');
        for (const Plain &p : kPlainLetters) {
            if (p.accented == c)
                return p.capital;
        }
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
            return c;
        return u'_';
    }

    QString mappingLine(const QString &dest, const QString &source)
    {
        return dest == source ? source : dest + u'=' + source;
    }

    // A number as the record count label and box give it; nullopt when the text is none.
    std::optional<qint64> integerOf(const QString &text)
    {
        bool ok = false;
        // ok is also false for a number too large for 64 bits, so an overflowing entry counts as
        // no number.
        const qint64 n = text.trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(n) : std::nullopt;
    }

} // namespace

QString destinationCaption(Destination type)
{
    static const char *const kCaptions[kDestinationCount] = {
        "dBase",
        "Paradox",
        "SQL Database (and ODBC)",
        "SQL Script",
        "Lotus 123 (Lotus / Excel file)",
        "Excel (DDE) ",
        "ASCII",
    };
    const int i = int(type);
    return i >= 0 && i < kDestinationCount ? QString::fromLatin1(kCaptions[i]) : QString();
}

QString CleanIdentifier(const QString &text)
{
    QString id = text.trimmed();
    for (QChar &c : id)
        c = QChar(identifierChar(c.unicode()));
    return id;
}

bool isExportableType(int fieldType)
{
    return isScalarFieldType(fieldType);
}

bool isNumberType(int fieldType)
{
    switch (fieldType) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftAutoInc:
        return true;
    default:
        return false;
    }
}

bool acceptsRecordCountKey(QChar key)
{
    return (key >= u'0' && key <= u'9') || key == u'\b';
}

QString recordCountLabel(const QString &boxText, qint64 recordCount)
{
    // A negative number also falls back to the count. With 200 records "50" and "0" stay as typed,
    // while "500", "-3" and "abc" give "200".
    const std::optional<qint64> n = boxText.isEmpty() ? std::nullopt : integerOf(boxText);
    if (!n || *n < 0 || *n > recordCount)
        return QString::number(recordCount);
    return boxText;
}

qint64 recordsToExport(const QString &boxText, qint64 recordCount)
{
    if (boxText.isEmpty())
        return recordCount;
    return integerOf(recordCountLabel(boxText, recordCount)).value_or(recordCount);
}

qint64 tableCopyLimit(const QString &boxText, qint64 recordCount)
{
    if (boxText.isEmpty())
        return 0;
    // Only the empty box is caught above. Other text goes through the label, so with 200 records
    // both "500" and "abc" give a limit of 200.
    return integerOf(recordCountLabel(boxText, recordCount)).value_or(0);
}

qint64 progressStep(qint64 n)
{
    // N x 0.05 in integers, so that 10 gives exactly one half and rounds to 0.
    qint64 step = n / 20;
    const qint64 rest = n % 20;
    // An exact half goes up only from an odd step: 30 gives 1 rest 10 and becomes 2, 50 gives 2
    // rest 10 and stays 2.
    if (rest > 10 || (rest == 10 && step % 2 == 1))
        ++step;
    // Small counts, and the -1 of an uncounted transfer, come out as 0 above and are raised to 1
    // here.
    return step > 0 ? step : 1;
}

qint64 roundHalfEven(double value)
{
    // nearbyint follows the current rounding mode; in the default one 2.5 gives 2 and 3.5 gives 4.
    return qint64(std::nearbyint(value));
}

QString durationText(qint64 seconds)
{
    seconds = qMax<qint64>(0, seconds);
    const auto two = [](qint64 v) { return QString::number(v).rightJustified(2, u'0'); };
    // 3725 seconds give 01:02:05.
    return two(seconds / 3600) + u':' + two(seconds / 60 % 60) + u':' + two(seconds % 60);
}

QStringList mappingLines(Destination type, const QStringList &fields)
{
    if (type == Destination::Paradox)
        return fields;
    const bool dbase = type == Destination::DBase;
    QStringList names;
    for (const QString &f : fields)
        names.append(dbase ? CleanIdentifier(f).left(10) : CleanIdentifier(f));
    // Two fields that clean to one name would make the copy fail on a duplicate column.
    names = fitFieldNames(names, dbase ? 10 : INT_MAX);
    QStringList lines;
    // Names and fields are paired by index, so fitFieldNames has to return one name per field in
    // the same order. A dBase field "Prénom" gives "PRENOM=Prénom".
    for (qsizetype i = 0; i < fields.size(); ++i)
        lines.append(mappingLine(names.at(i), fields.at(i)));
    return lines;
}

QString defaultScriptTable(const QString &sourceTableName)
{
    // "client.db" gives "CLIENT"; an empty name stays empty.
    return CleanIdentifier(sourceTableName.section(u'.', 0, 0));
}

QString lotusFileName(const QString &typed)
{
    // Only the file's own name counts: a folder such as "my.sheets" holds a "." too.
    if (QFileInfo(typed).fileName().contains(u'.'))
        return typed;
    return typed + QStringLiteral(".WK1");
}

} // namespace ExportRules
