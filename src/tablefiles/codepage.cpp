/*
 * Turns the bytes of table files into text in one of three ways: the built-in Windows-1252 codec,
 * an iconv descriptor, or a test of each text for UTF-8 with Windows-1252 as the fallback. The
 * constructors and the two factories settle the way once, and decode() follows it for each text.
 * Names from outside come in through named(), which answers nullptr where no conversion exists,
 * while the numeric constructor falls back to 1252 instead. A separate table maps the driver byte
 * of a dBase header to a code page number.
 */
#include "codepage.h"

#include "base/ansicodec.h"

#include <QRegularExpression>
#include <iconv.h>

namespace {

struct Driver
{
    quint8 id;
    int codePage;
};

// The language drivers of dBase headers and their code pages.
constexpr Driver kDrivers[] = {
    { 0x01, 437 },
    { 0x02, 850 },
    { 0x03, 1252 },
    { 0x08, 865 },
    { 0x09, 437 },
    { 0x0A, 850 },
    { 0x0B, 437 },
    { 0x0D, 437 },
    { 0x0E, 850 },
    { 0x0F, 437 },
    { 0x10, 850 },
    { 0x11, 437 },
    { 0x12, 850 },
    { 0x13, 932 },
    { 0x14, 850 },
    { 0x15, 437 },
    { 0x16, 850 },
    { 0x17, 865 },
    { 0x18, 437 },
    { 0x19, 437 },
    { 0x1A, 850 },
    { 0x1B, 437 },
    { 0x1C, 863 },
    { 0x1D, 850 },
    { 0x1F, 852 },
    { 0x22, 852 },
    { 0x23, 852 },
    { 0x24, 860 },
    { 0x25, 850 },
    { 0x26, 866 },
    { 0x37, 850 },
    { 0x40, 852 },
    { 0x4D, 936 },
    { 0x4E, 949 },
    { 0x4F, 950 },
    { 0x50, 874 },
    { 0x57, 1252 },
    { 0x58, 1252 },
    { 0x59, 1252 },
    { 0x64, 852 },
    { 0x65, 866 },
    { 0x66, 865 },
    { 0x67, 861 },
    { 0x6A, 737 },
    { 0x6B, 857 },
    { 0x78, 950 },
    { 0x79, 949 },
    { 0x7A, 936 },
    { 0x7B, 932 },
    { 0x7C, 874 },
    { 0x7D, 1255 },
    { 0x7E, 1256 },
    { 0xC8, 1250 },
    { 0xC9, 1251 },
    { 0xCA, 1254 },
    { 0xCB, 1253 },
};

} // namespace

CodePage::CodePage(int number)
    : m_number(number)
{
    // Zero and negative numbers count as 1252, and no iconv descriptor is opened, so decode()
    // takes the built-in codec.
    if (m_number == 1252 || m_number <= 0) {
        m_number = 1252;
        m_name = QStringLiteral("1252");
        return;
    }
    m_name = QString::number(m_number);
    open("CP" + QByteArray::number(m_number));
    if (!m_iconv) { // a code page the system cannot convert: read as the default
        m_number = 1252;
        m_name = QStringLiteral("1252");
    }
}

CodePage::CodePage(QString name, QByteArray iconvName)
    : m_number(0)
    , m_name(std::move(name))
{
    open(iconvName);
}

void CodePage::open(const QByteArray &iconvName)
{
    const iconv_t cd = iconv_open("UTF-8", iconvName.constData());
    // iconv_open() reports failure with the value -1, not null; m_iconv stays null then, so a null
    // test is enough elsewhere.
    if (cd != iconv_t(-1))
        m_iconv = cd;
}

std::unique_ptr<CodePage> CodePage::named(const QString &text)
{
    const QString name = text.trimmed().toUpper();
    if (name == u"UTF-8" || name == u"UTF8")
        return utf8OrAnsi();
    // ISO-8859-N in the spellings GIS tools write: "ISO-8859-1", "ISO8859_1", "8859-1", "88591".
    static const QRegularExpression iso(QStringLiteral("^(?:ISO[-_ ]?)?8859[-_ ]?([0-9]{1,2})$"));
    // The ISO pattern goes first: "88592" gives ISO-8859-2, and the numeric pattern below takes at
    // most four digits.
    const QRegularExpressionMatch m = iso.match(name);
    if (m.hasMatch()) {
        const QString iconvName = QStringLiteral("ISO-8859-") + m.captured(1);
        std::unique_ptr<CodePage> cp(new CodePage(iconvName, iconvName.toLatin1()));
        return cp->m_iconv ? std::move(cp) : nullptr;
    }
    // A Windows or DOS code page by its number: "1252", "CP1252", "ANSI 1252", "OEM 850".
    static const QRegularExpression numbered(
        QStringLiteral("^(?:CP|ANSI|OEM|WINDOWS|IBM|DOS)?[-_ ]?([0-9]{3,4})$"));
    const QRegularExpressionMatch n = numbered.match(name);
    if (!n.hasMatch())
        return nullptr;
    const int number = n.captured(1).toInt();
    auto cp = std::make_unique<CodePage>(number);
    // The constructor turns a number iconv cannot convert into 1252, so a changed number shows the
    // failure: a request for 1251 that comes back as 1252 yields nullptr.
    return cp->number() == number ? std::move(cp) : nullptr;
}

std::unique_ptr<CodePage> CodePage::utf8OrAnsi()
{
    std::unique_ptr<CodePage> cp(new CodePage(QStringLiteral("UTF-8"), QByteArray()));
    cp->m_utf8 = true;
    return cp;
}

CodePage::~CodePage()
{
    if (m_iconv)
        iconv_close(iconv_t(m_iconv));
}

// Walks the bytes sequence by sequence and stops at the first break of the rules. Pure ASCII gives
// false although it is valid UTF-8; decode() then reads it as Windows-1252, with the same result.
bool CodePage::isMultibyteUtf8(const char *p, qsizetype n)
{
    bool multibyte = false;
    for (qsizetype i = 0; i < n;) {
        const quint8 c = quint8(p[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int follow = 0;
        quint32 min = 0;
        quint32 cp = 0;
        if ((c & 0xE0) == 0xC0) {
            follow = 1;
            min = 0x80;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            follow = 2;
            min = 0x800;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            follow = 3;
            min = 0x10000;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + follow >= n)
            return false;
        for (int k = 1; k <= follow; ++k) {
            const quint8 f = quint8(p[i + k]);
            if ((f & 0xC0) != 0x80)
                return false;
            // Each following byte adds six bits: C3 A9 gives 3 * 64 + 41 = 233, which is U+00E9.
            cp = cp << 6 | (f & 0x3F);
        }
        // Overlong forms, surrogates and code points past Unicode are no UTF-8.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        multibyte = true;
        i += follow + 1;
    }
    return multibyte;
}

QString CodePage::decode(const QByteArray &bytes) const
{
    if (m_utf8) {
        if (isMultibyteUtf8(bytes.constData(), bytes.size()))
            return QString::fromUtf8(bytes);
        return AnsiCodec::decode(bytes);
    }
    if (!m_iconv || bytes.isEmpty())
        return AnsiCodec::decode(bytes);
    QByteArray out(bytes.size() * 4 + 4, Qt::Uninitialized);
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char *to = out.data();
    size_t outLeft = size_t(out.size());
    // A call without buffers puts the descriptor back into its initial state, so that nothing of
    // an earlier text carries over. The state lives in the descriptor, so one CodePage must not
    // decode in two threads at once.
    iconv(iconv_t(m_iconv), nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
        // On failure iconv() has moved in and to past all it did convert, so the loop replaces one
        // byte and goes on from there.
        if (iconv(iconv_t(m_iconv), &in, &inLeft, &to, &outLeft) != size_t(-1))
            break;
        // A byte the code page does not define: keep it as its Windows-1252 character.
        const QByteArray one = AnsiCodec::decode(QByteArray(in, 1)).toUtf8();
        if (outLeft < size_t(one.size()))
            break;
        memcpy(to, one.constData(), size_t(one.size()));
        to += one.size();
        outLeft -= size_t(one.size());
        ++in;
        --inLeft;
    }
    return QString::fromUtf8(out.constData(), to - out.data());
}

int CodePage::ofDbaseDriver(quint8 driver)
{
    for (const Driver &d : kDrivers)
        if (d.id == driver)
            return d.codePage;
    return 0;
}
