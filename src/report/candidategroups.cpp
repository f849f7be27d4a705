/*
 * Finds the fields a data set is ordered by, taking them from the index of a table or by scanning
 * the text of a query. The scan works on a copy of the statement: white space is evened out,
 * blanks inside quotes are masked, and the text after ORDER BY is split at commas and each item
 * reduced to a bare name.
 */
#include "candidategroups.h"

namespace CandidateGroups {

namespace {

    constexpr QChar kHardBlank = QChar(0xA0);

    bool isDirection(const QString &word)
    {
        static const QStringList kWords = { QStringLiteral("ASCENDING"), QStringLiteral("ASC"),
            QStringLiteral("DESCENDING"), QStringLiteral("DESC") };
        return kWords.contains(word, Qt::CaseInsensitive);
    }

    // Reduces one item to its name: T1."Order Date" DESC loses DESC, then T1. and the quotes, and
    // last gets its masked blank back, giving Order Date.
    QString fieldOfItem(QString item)
    {
        // Only a last word is a direction: "Description" holds DESC and stays whole.
        const qsizetype blank = item.lastIndexOf(u' ');
        if (blank >= 0 && isDirection(item.mid(blank + 1)))
            item = item.left(blank).trimmed();
        else if (blank < 0 && isDirection(item))
            item.clear();
        const qsizetype dot = item.indexOf(u'.');
        if (dot >= 0)
            item = item.mid(dot + 1).trimmed();
        item.remove(u'\'');
        item.remove(u'"');
        item.replace(kHardBlank, u' ');
        return item;
    }

} // namespace

QStringList orderByFields(const QString &sql)
{
    QString text = sql;
    text.remove(QStringLiteral("\r\n"));
    // Lines ended the Unix way part words like any other white space.
    text.replace(u'\r', u' ').replace(u'\n', u' ').replace(u'\t', u' ');

    // Masked blanks keep a quoted name in one piece, both when runs of blanks are merged and when
    // the last word is tested as a direction.
    bool quoted = false;
    for (QChar &c : text) {
        if (c == u'\'' || c == u'"')
            quoted = !quoted;
        else if (quoted && c == u' ')
            c = kHardBlank;
    }
    // A run of blanks becomes one, so "ORDER  BY" and "x  ASC" read as single-spaced.
    QString single;
    single.reserve(text.size());
    for (const QChar c : text) {
        if (c == u' ' && single.endsWith(u' '))
            continue;
        single += c;
    }

    const qsizetype at = single.toUpper().indexOf(QLatin1String("ORDER BY"));
    if (at < 0)
        return {};
    QStringList fields;
    // The 8 skips the length of "ORDER BY".
    for (const QString &part : single.mid(at + 8).split(u',')) {
        const QString item = part.trimmed();
        if (item.isEmpty())
            continue;
        // An item that is only a direction word comes back empty and is dropped.
        const QString field = fieldOfItem(item);
        if (!field.isEmpty())
            fields << field;
    }
    return fields;
}

Result compute(bool isTable, const QStringList &indexFields, const QString &sql,
    const QStringList &allFields)
{
    Result r;
    r.fields = isTable ? indexFields : orderByFields(sql);
    // Must be set before the fallback fills the list, or it would be true for that too.
    r.detected = !r.fields.isEmpty();
    if (!r.detected)
        r.fields = allFields;
    return r;
}

} // namespace CandidateGroups
