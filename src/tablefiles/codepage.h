#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

// The text encoding of a table file: Windows-1252 (the default, and what the writers record),
// the DOS or Windows code page a foreign file's header names, decoded through iconv, or UTF-8.
class CodePage
{
public:
    explicit CodePage(int number = 1252);
    ~CodePage();
    CodePage(const CodePage &) = delete;
    CodePage &operator=(const CodePage &) = delete;

    // A code page as a .CPG file beside a table or an alias names it: "UTF-8", "1252",
    // "ANSI 1251", "CP850", "OEM 866", "ISO-8859-2", "88592"; nullptr for a name the system
    // cannot convert.
    static std::unique_ptr<CodePage> named(const QString &name);
    // UTF-8 where a text is valid UTF-8, Windows-1252 where it is not: the reading of files
    // that do not say their code page.
    static std::unique_ptr<CodePage> utf8OrAnsi();

    // 0 for UTF-8 and for the ISO code pages.
    int number() const { return m_number; }
    // "1252", "850", "UTF-8", "ISO-8859-2".
    QString name() const { return m_name; }
    QString decode(const QByteArray &bytes) const;

    // The code page of a dBase language driver byte; 0 for 0 (none named) and for an unknown
    // driver.
    static int ofDbaseDriver(quint8 driver);
    // Whether the bytes hold a character of more than one byte and are valid UTF-8 throughout.
    static bool isMultibyteUtf8(const char *p, qsizetype n);

private:
    CodePage(QString name, QByteArray iconvName);
    void open(const QByteArray &iconvName);

    int m_number = 1252;
    QString m_name;
    bool m_utf8 = false;
    void *m_iconv = nullptr; // iconv_t, for a code page other than 1252 and UTF-8
};
