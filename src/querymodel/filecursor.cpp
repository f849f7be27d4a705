/*
 * Reads stored text one line at a time through a shared position, and writes values in the same
 * one-per-line form. Each read moves the position on, so readers must take lines in the order they
 * were written.
 */
#include "filecursor.h"

#include <QLocale>

QString LineCursor::text()
{
    if (m_pos >= m_lines.size())
        throw error(QStringLiteral("the text ends early"), m_pos);
    return m_lines.at(m_pos++);
}

int LineCursor::number()
{
    bool ok = false;
    const int v = text().trimmed().toInt(&ok);
    // A line that is no integer becomes -1 instead of an error, so it looks the same as a stored
    // -1.
    return ok ? v : -1;
}

int LineCursor::count(const QString &what, int linesEach)
{
    // Noted before text() moves on, so that an error names the count's own line.
    const int line = m_pos;
    const QString t = text();
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    if (!ok || n < 0)
        throw error(QStringLiteral("\"%1\" is not a number of %2").arg(t, what), line);
    // Three items of 4 lines need 12 more lines; with 11 left this fails before any item is read.
    // The 64-bit product cannot overflow.
    if (qint64(n) * linesEach > remaining())
        throw error(QStringLiteral("the text ends before its %1 %2").arg(n).arg(what), line);
    return n;
}

ModelError LineCursor::error(const QString &what, int line) const
{
    const QString source = m_source.isEmpty() ? QStringLiteral("Stored text") : m_source;
    return ModelError(QStringLiteral("%1, line %2: %3").arg(source).arg(line + 1).arg(what));
}

QString storedLine(const QString &text)
{
    // A line break inside a value would push every later line out of place.
    QString t = text;
    t.replace(u'\r', u' ');
    t.replace(u'\n', u' ');
    return t;
}

QString storedStamp(const QDateTime &when)
{
    // The date's form follows the system's locale, while the time's form is fixed.
    const QLocale locale = QLocale::system();
    return locale.toString(when.date(), QLocale::ShortFormat) + u' '
        + when.time().toString(QStringLiteral("HH:mm:ss"));
}

QString flagText(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

void writeFont(QStringList &out, const FontDesc &font)
{
    out << storedLine(font.name) << QString::number(font.size) << QString::number(font.color)
        << font.styleText();
}

void readFont(LineCursor &c, FontDesc &font)
{
    // The order must match writeFont: name, size, colour, style.
    font.name = c.text();
    font.size = c.number();
    font.color = c.number();
    font.setStyleText(c.text());
}
