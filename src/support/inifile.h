#pragma once

#include "base/textlist.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// An INI file held as its lines, read and changed the way the platform's private-profile
// functions do it: bracketed section lines, KEY=VALUE lines, section and key names without
// regard to case (the first match wins), values trimmed of blanks and of one pair of
// enclosing double quotes. A change touches only the
// line of its key, so comments, order and every other key stay as they were.
class IniFile
{
public:
    IniFile() = default;
    explicit IniFile(TextList lines)
        : m_lines(std::move(lines))
    { }

    // A missing file is an empty one; a file that exists but cannot be read raises FileError.
    static IniFile load(const QString &path);
    // Replaces the file only once the new content is complete; raises FileError.
    void save(const QString &path) const;

    const TextList &lines() const { return m_lines; }

    // nullopt when the section or the key is absent; an empty value is a value.
    std::optional<QString> value(const QString &section, const QString &key) const;
    // Creates the section and the key as needed. Line breaks in any part become blanks, so a
    // value can never add lines of its own to the file.
    void setValue(const QString &section, const QString &key, const QString &value);

    bool hasSection(const QString &section) const;
    // Every section name, upper-cased, for lookups of many names at once.
    QSet<QString> sectionNames() const;
    // The KEY=VALUE pairs of a section in file order, duplicates included (comment lines
    // excluded), the values read as value() reads them.
    QList<std::pair<QString, QString>> entries(const QString &section) const;

private:
    struct Span
    {
        qsizetype header = -1; // index of the [section] line, -1 when absent
        qsizetype end = 0; // one past the section's last line
    };
    Span findSection(const QString &section) const;
    qsizetype findKey(const Span &span, const QString &key) const;

    TextList m_lines;
};
