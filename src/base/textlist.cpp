/*
 * Turns text into lines and back, and treats lines with "=" as a small table searched from the top
 * on each call. Loading decodes the bytes and splits them with setText; saving joins the lines
 * with text() and encodes the result.
 */
#include "textlist.h"

#include "ansicodec.h"
#include "error.h"
#include "fileio.h"

#include <QFile>
#include <QSaveFile>

// Only the first "=" divides a line: "a=b=c" has the name "a" and the value "b=c".
QString TextList::nameOf(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.left(eq);
}

QString TextList::valueOfLine(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.mid(eq + 1);
}

qsizetype TextList::indexOfName(const QString &name) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString &line = m_lines.at(i);
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && QStringView(line).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TextList::value(const QString &name) const
{
    const qsizetype i = indexOfName(name);
    return i < 0 ? QString() : valueOfLine(m_lines.at(i));
}

// Rewrites the first matching line where it stands, so the order is kept. Removing it uncovers a
// later line of the same name, which value() then finds.
void TextList::setValue(const QString &name, const QString &value)
{
    const qsizetype i = indexOfName(name);
    if (value.isEmpty()) {
        if (i >= 0)
            m_lines.removeAt(i);
        return;
    }
    const QString line = name + u'=' + value;
    if (i >= 0)
        m_lines[i] = line;
    else
        m_lines.append(line);
}

QString TextList::text() const
{
    QString all;
    for (const QString &line : m_lines)
        all += line + QStringLiteral("\r\n");
    return all;
}

void TextList::setText(const QString &text)
{
    m_lines.clear();
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        m_lines.append(text.mid(start, i - start));
        // CR LF counts as one break; without this step it would add an empty line.
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // A break at the very end starts no further line, so what text() joined splits into the same
    // lines again.
    if (start < n)
        m_lines.append(text.mid(start));
}

TextList TextList::loadFromFile(const QString &path)
{
    TextList list;
    list.setText(AnsiCodec::decode(readFileBytes(path)));
    return list;
}

void TextList::saveToFile(const QString &path) const
{
    // QSaveFile writes to a temporary file until commit(), so throwing before that leaves the old
    // file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("Cannot write file %1: %2").arg(path, file.errorString()));
    const QByteArray bytes = AnsiCodec::encode(text());
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw FileError(QStringLiteral("Cannot write file %1: %2").arg(path, file.errorString()));
}
