#pragma once

#include <QString>
#include <QStringList>

// An ordered list of text lines, the in-memory form of every file the system stores.
// Lines of the form name=value can be looked up by name: the first line whose name matches
// without regard to case wins, and assigning an empty value removes that line.
class TextList
{
public:
    TextList() = default;
    TextList(QStringList lines) : m_lines(std::move(lines)) {}

    const QStringList &lines() const { return m_lines; }
    QStringList &lines() { return m_lines; }
    qsizetype count() const { return m_lines.size(); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    const QString &at(qsizetype i) const { return m_lines.at(i); }
    void append(const QString &line) { m_lines.append(line); }
    void clear() { m_lines.clear(); }

    static QString nameOf(const QString &line);
    static QString valueOfLine(const QString &line);

    qsizetype indexOfName(const QString &name) const;
    QString value(const QString &name) const;
    void setValue(const QString &name, const QString &value);

    // The text as one string, every line ended by CR LF.
    QString text() const;
    void setText(const QString &text);

    // Whole-file transfer in Windows-1252 with CR LF. Lines may also end in a bare LF or CR
    // (files edited elsewhere). Errors raise FileError naming the file.
    static TextList loadFromFile(const QString &path);
    // Replaces the file only once the new content is complete on disk.
    void saveToFile(const QString &path) const;

    bool operator==(const TextList &other) const = default;

private:
    QStringList m_lines;
};
