/*
 * Holds the fixed rules of the modeler: which field types may be joined, the texts for types, join
 * kinds and operators, and which names are accepted. The lookups take plain ordinals and answer an
 * unknown one with a default text. A name passes two steps, first checkNameCharacters, which
 * repairs it, then the reserved-word test in checkName, which rejects it. The functions keep no
 * state apart from constant tables built at first use.
 */
#include "modelrules.h"

#include "base/ansicodec.h"
#include "base/dbinterface.h"
#include "base/prompt.h"

#include <QSet>
#include <QStringList>

namespace ModelRules {

namespace {

    // Join classes: types of one class join each other; 0 never joins.
    int joinClass(int type)
    {
        switch (type) {
        case ftString:
            return 1;
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftAutoInc:
            // An autoincrement key thus joins a plain integer column, the usual pair of primary
            // and foreign key.
            return 2;
        case ftBoolean:
            return 3;
        case ftFloat:
        case ftCurrency:
        case ftBCD:
            // Apart from the whole numbers: an integer column does not join a float one.
            return 4;
        case ftDate:
        case ftDateTime:
            // A date joins a date with time, but neither joins a pure time.
            return 5;
        case ftTime:
            return 6;
        default:
            // Binary, memo and other remaining types can't be joined at all.
            return 0;
        }
    }

    bool isAsciiLetter(QChar c)
    {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    }

    // The underscore counts as well, despite the name.
    bool isAsciiLetterOrDigit(QChar c)
    {
        return isAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'_';
    }

    // Later characters of a name with full ANSI aliases: printable ASCII but the quotes, or a
    // code-page byte from 0x7F up.
    bool isAnsiAliasChar(QChar c)
    {
        // Ruled out ahead of the range test below, which would let both quotes pass.
        if (c == u'"' || c == u'\'')
            return false;
        if (c >= u' ' && c <= u'~')
            return true;
        const QByteArray b = AnsiCodec::encode(QString(c));
        // The cast matters where char is signed: the byte 0xE9 would be -23 there and fail the
        // comparison, while as quint8 it is 233.
        return AnsiCodec::canEncode(QString(c)) && b.size() == 1 && quint8(b[0]) >= 0x7F;
    }

    const QSet<QString> &reservedWords()
    {
        // Built on the first call and shared afterwards.
        static const QSet<QString> words = [] {
            const QString all = QStringLiteral(
                "ACTIVE ADD ALL AFTER ALTER AND ANY AS ASC ASCENDING AT AUTO AUTOINC AVG BASE_NAME "
                "BEFORE BEGIN BETWEEN BLOB BOOLEAN BOTH BY BYTES CACHE CAST CHAR CHARACTER CHECK "
                "CHECK_POINT_LENGTH COLLATE COLUMN COMMIT COMMITTED COMPUTED CONDITIONAL "
                "CONSTRAINT "
                "CONTAINING COUNT CREATE CSTRING CURRENT CURSOR DATABASE DATE DAY DEBUG DEC "
                "DECIMAL "
                "DECLARE DEFAULT DELETE DESC DESCENDING DISTINCT DO DOMAIN DOUBLE DROP ELSE END "
                "ENTRY_POINT ESCAPE EXCEPTION EXECUTE EXISTS EXIT EXTERNAL EXTRACT FILE FILTER "
                "FLOAT "
                "FOR FOREIGN FROM FULL FUNCTION GDSCODE GENERATOR GEN_ID GRANT GROUP "
                "GROUP_COMMIT_WAIT_TIME HAVING HOUR IF IN INT INACTIVE INDEX INNER INPUT_TYPE "
                "INSERT "
                "INTEGER INTO IS ISOLATION JOIN KEY LONG LENGTH LOGFILEE LOWER LEADING LEFT LEVEL "
                "LIKE LOG_BUFFER_SIZE MANUAL MAX MAXIMUM_SEGMENT MERGE MESSAGE MIN MINUTE "
                "MODULE_NAME "
                "MONEY MONTH NAMES NATIONAL NATURAL NCHAR NO NOT NULL NUM_LOG_BUFFERS NUMERIC OF "
                "ON "
                "ONLY OPTION OR ORDER OUTER OUTPUT_TYPE OVERFLOW PAGE_SIZE PAGE PAGES PARAMETER "
                "PASSWORD PLAN POSITION POST_EVENT PRECISION PROCEDURE PROTECTED PRIMARY "
                "PRIVILEGES "
                "RAW_PARTITIONS RDB$DB_KEY READ REAL RECORD_VERSION REFERENCES RESERV RESERVING "
                "RETAIN RETURNING_VALUES RETURNS REVOKE RIGHT ROLLBACK SECOND SEGMENT SELECT SET "
                "SHARED SHADOW SCHEMA SINGULAR SIZE SMALLINT SNAPSHOT SOME SORT SQLCODE STABILITY "
                "STARTING STARTS STATISTICS SUB_TYPE SUBSTRING SUM SUSPEND TABLE THEN TIME "
                "TIMESTAMP "
                "TIMEZONE_HOUR TIMEZONE_MINUTE TO TRAILING TRANSACTION TRIGGER TRIM UNCOMMITTED "
                "UNION "
                "UNIQUE UPDATE UPPER USER VALUE VALUES VARCHAR VARIABLE VARYING VIEW WAIT WHEN "
                "WHERE "
                "WHILE WITH WORK WRITE YEAR");
            // The split is at single blanks, so each piece of the literal but the last must end in
            // one; otherwise the words at the seam would run together.
            const QStringList list = all.split(u' ');
            return QSet<QString>(list.begin(), list.end());
        }();
        return words;
    }

    // Blanks and control characters, as the trimming of names counts them.
    bool isBlank(QChar c)
    {
        // Everything up to 0x20, so tabs and line breaks are trimmed as well.
        return c.unicode() <= 0x20;
    }

} // namespace

QString fieldTypeDisplayName(int ordinal)
{
    static const QStringList names {
        QStringLiteral("???"),
        QStringLiteral("Char "),
        QStringLiteral("Int16"),
        QStringLiteral("Int32"),
        QStringLiteral("Word"),
        QStringLiteral("Bool"),
        QStringLiteral("Float"),
        QStringLiteral("$"),
        QStringLiteral("BCD"),
        QStringLiteral("Date"),
        QStringLiteral("Time"),
        QStringLiteral("DT"),
        QStringLiteral("Bytes "),
        QStringLiteral("VarBytes "),
        QStringLiteral("Autoinc"),
        QStringLiteral("Blob"),
        QStringLiteral("Memo"),
        QStringLiteral("Graph"),
        QStringLiteral("FmtMemo"),
        QStringLiteral("PdoxOLE"),
        QStringLiteral("dB-OLE"),
        QStringLiteral("TypedBin"),
        QStringLiteral("n/a"),
    };
    return ordinal >= 0 && ordinal < names.size() ? names[ordinal] : names[0];
}

bool joinTypesCompatible(int leftType, int rightType)
{
    const int c = joinClass(leftType);
    // The test against 0 is needed, or two types that never join, such as two blobs, would count
    // as equal.
    return c != 0 && c == joinClass(rightType);
}

QString joinKindWord(int kind)
{
    // In the order of TJoinObject::JoinKind, which model files store as a number, so entries must
    // not be moved. An unknown kind gives an empty text.
    static const QStringList words { QStringLiteral("INNER JOIN"),
        QStringLiteral("LEFT OUTER JOIN"), QStringLiteral("RIGHT OUTER JOIN"),
        QStringLiteral("FULL OUTER JOIN") };
    return words.value(kind);
}

QString joinOperatorText(int op)
{
    // Bound to the stored JoinOperator numbers in the same way; 3 is "<=" and 6 gives an empty
    // text.
    static const QStringList ops { QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">"),
        QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>") };
    return ops.value(op);
}

// Expects upper case: "SELECT" is found, "select" is not.
bool isReservedWord(const QString &upperName)
{
    return reservedWords().contains(upperName);
}

// Trims, then replaces characters one for one, so the length no longer changes. With "_" as
// replacement and no full ANSI aliases, " 2nd Qty " becomes "2nd Qty", then "2nd_Qty", and at last
// "_nd_Qty", as a digit may not come first.
QString checkNameCharacters(const QString &text, bool fullANSIAlias, QChar replacement)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    QString name = text.mid(begin, end - begin);
    // Text of blanks only ends here as an empty name, which callers must expect.
    if (name.isEmpty())
        return name;

    // "|" separates the columns of a shape line, so a name must not hold it.
    if (replacement == u'|')
        replacement = u'_';
    // Done before the check below because full ANSI aliases would accept both a blank and "|" as
    // printable characters.
    for (QChar &c : name) {
        if (c == u' ' || c == u'|')
            c = replacement;
    }
    for (qsizetype i = 0; i < name.size(); ++i) {
        bool keep;
        if (fullANSIAlias)
            keep = i == 0 || isAsciiLetterOrDigit(name[i]) || isAnsiAliasChar(name[i]);
        else
            keep = i == 0 ? isAsciiLetter(name[i]) : isAsciiLetterOrDigit(name[i]);
        if (!keep)
            name[i] = replacement;
    }
    return name;
}

// The reserved-word test sees the repaired name: " date " is refused as DATE, while "GROUP BY" has
// become "GROUP_BY" and passes. Without a prompt the refusal shows only in the returned kBadName.
QString checkName(const QString &text, bool fullANSIAlias, QChar replacement, TPrompt *prompt)
{
    const QString name = checkNameCharacters(text, fullANSIAlias, replacement);
    if (name.isEmpty())
        return name;
    if (isReservedWord(name.toUpper())) {
        if (prompt)
            prompt->message(u'"' + name + QStringLiteral("\" is a SQL reserved word !"));
        return kBadName;
    }
    return name;
}

} // namespace ModelRules
