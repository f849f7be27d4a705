#pragma once

#include <QByteArray>
#include <QString>

// The text encoding of a table file: Windows-1252 (the default, and what the writers record),
// or the DOS or Windows code page a foreign file's header names, decoded through iconv.
class CodePage
{
public:
    explicit CodePage(int number = 1252);
    ~CodePage();
    CodePage(const CodePage &) = delete;
    CodePage &operator=(const CodePage &) = delete;

    int number() const { return m_number; }
    QString decode(const QByteArray &bytes) const;

    // The code page of a dBase language driver byte; 1252 for 0 and for an unknown driver.
    static int ofDbaseDriver(quint8 driver);

private:
    int m_number;
    void *m_iconv = nullptr; // iconv_t, when the code page is not 1252
};
