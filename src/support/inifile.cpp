/*
 * Reads and changes INI text by searching its lines afresh on each call; no parsed copy is kept,
 * so the lines are the only state. A lookup first takes the range of lines that findSection()
 * gives, then findKey() searches that range, and the line found is read or rewritten. The indices
 * in such a range hold only until a line is inserted.
 */
#include "inifile.h"

#include <QFileInfo>

namespace {

// "[name]" with optional blanks; the name is what lies between the brackets.
std::optional<QString> sectionNameOf(const QString &line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(u'['))
        return std::nullopt;
    // A missing closing bracket is tolerated: "[Main" and "[ Main ] x" both name the section Main.
    const qsizetype close = t.indexOf(u']');
    return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
}

bool isComment(const QString &line)
{
    const QString t = line.trimmed();
    return t.startsWith(u';');
}

// The key of a KEY=VALUE line, or nullopt for any other line.
std::optional<QString> keyOf(const QString &line)
{
    if (isComment(line))
        return std::nullopt;
    // The first equals sign divides the line, so "a=b=c" has the key a and the value "b=c"; "=x"
    // has an empty key, which is not the same as nullopt.
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    return line.left(eq).trimmed();
}

// Values are read trimmed, and a value in double quotes loses them, as the platform reads
// them; so a value with outer blanks (an AS operator " AS ") or outer quotes is written quoted.
QString storedValue(const QString &value)
{
    const bool blanks = value != value.trimmed();
    // A value "x" that includes its quotes is stored as ""x"" and comes back whole, since
    // readValue() takes off one pair. A lone quote character is too short to count as a pair there
    // and needs none here.
    const bool quoted = value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"');
    return blanks || quoted ? u'"' + value + u'"' : value;
}

QString readValue(const QString &line)
{
    const QString v = line.mid(line.indexOf(u'=') + 1).trimmed();
    if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"'))
        return v.mid(1, v.size() - 2);
    return v;
}

QString oneLine(QString text)
{
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

} // namespace

IniFile IniFile::load(const QString &path)
{
    if (!QFileInfo::exists(path))
        return IniFile();
    return IniFile(TextList::loadFromFile(path));
}

void IniFile::save(const QString &path) const
{
    m_lines.saveToFile(path);
}

IniFile::Span IniFile::findSection(const QString &section) const
{
    Span span;
    const qsizetype n = m_lines.count();
    for (qsizetype i = 0; i < n; ++i) {
        const auto name = sectionNameOf(m_lines.at(i));
        if (!name)
            continue;
        // The next section line closes the range, even one that repeats the name. With the lines
        // [A], x=1, [B], y=2 the section A gives header 0 and end 2.
        if (span.header >= 0)
            return { span.header, i };
        if (name->compare(section, Qt::CaseInsensitive) == 0)
            span.header = i;
    }
    span.end = n;
    return span;
}

qsizetype IniFile::findKey(const Span &span, const QString &key) const
{
    if (span.header < 0)
        return -1;
    for (qsizetype i = span.header + 1; i < span.end; ++i) {
        const auto k = keyOf(m_lines.at(i));
        if (k && k->compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    const qsizetype i = findKey(findSection(section), key);
    if (i < 0)
        return std::nullopt;
    return readValue(m_lines.at(i));
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    const QString sec = oneLine(section);
    const QString k = oneLine(key);
    const QString v = storedValue(oneLine(value));
    const Span span = findSection(sec);
    QStringList &lines = m_lines.lines();
    if (span.header < 0) {
        lines.append(u'[' + sec + u']');
        lines.append(k + u'=' + v);
        return;
    }
    const qsizetype at = findKey(span, k);
    if (at >= 0) {
        const QString &old = lines.at(at);
        // The text before the equals sign stays as the file has it: "Key = old" set to new becomes
        // "Key =new".
        lines[at] = old.left(old.indexOf(u'=')) + u'=' + v;
        return;
    }
    // After the section's last non-blank line, so the blank line before the next section stays.
    qsizetype insertAt = span.end;
    // With [A], a=1, a blank line and [B], the new line goes in at index 2. The lower bound keeps
    // it behind the header when the section holds only blank lines.
    while (insertAt > span.header + 1 && lines.at(insertAt - 1).trimmed().isEmpty())
        --insertAt;
    lines.insert(insertAt, k + u'=' + v);
}

bool IniFile::hasSection(const QString &section) const
{
    return findSection(section).header >= 0;
}

QSet<QString> IniFile::sectionNames() const
{
    QSet<QString> names;
    for (const QString &line : m_lines.lines()) {
        if (const auto name = sectionNameOf(line))
            names.insert(name->toUpper());
    }
    return names;
}

QList<std::pair<QString, QString>> IniFile::entries(const QString &section) const
{
    QList<std::pair<QString, QString>> result;
    const Span span = findSection(section);
    if (span.header < 0)
        return result;
    // Covers the first section of that name only, as value() does; a later one with the same name
    // is not merged in.
    for (qsizetype i = span.header + 1; i < span.end; ++i) {
        const QString &line = m_lines.at(i);
        if (const auto k = keyOf(line))
            result.append({ *k, readValue(line) });
    }
    return result;
}
