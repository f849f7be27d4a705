#pragma once

#include "modelrules.h"

#include "base/look.h"

#include <QDateTime>
#include <QStringList>

// Walks the lines of a stored model or query. A file that ends early or holds a count that is
// not one raises ModelError naming the source and the line, so a damaged file never loads
// half-way in silence.
class LineCursor
{
public:
    LineCursor(const QStringList &lines, QString source)
        : m_lines(lines)
        , m_source(std::move(source))
    { }

    int lineNumber() const { return m_pos + 1; } // of the next line
    int remaining() const { return int(m_lines.size()) - m_pos; }

    QString text();
    // A number that does not parse reads as -1.
    int number();
    // A count of entries taking at least linesEach lines each; anything else is an error.
    int count(const QString &what, int linesEach);
    // The model file's flags: any value other than 0 is true.
    bool modelFlag() { return number() != 0; }
    // The query file's flags: true only for "1".
    bool queryFlag() { return text() == u'1'; }

    ModelError error(const QString &what, int line) const;
    ModelError error(const QString &what) const { return error(what, m_pos); }

private:
    const QStringList &m_lines;
    QString m_source;
    int m_pos = 0;
};

// Texts stored one a line cannot hold line breaks; they become blanks.
QString storedLine(const QString &text);

// The date and time of writing, in the system's short date and long time form.
QString storedStamp(const QDateTime &when);

// Flags are written "0" and "1".
QString flagText(bool b);

// A font takes four lines: name, size, colour, style.
void writeFont(QStringList &out, const FontDesc &font);
void readFont(LineCursor &c, FontDesc &font);
