#include "codepage.h"

#include "base/ansicodec.h"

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
    if (m_number == 1252 || m_number <= 0) {
        m_number = 1252;
        return;
    }
    const QByteArray name = "CP" + QByteArray::number(m_number);
    const iconv_t cd = iconv_open("UTF-8", name.constData());
    if (cd == iconv_t(-1))
        m_number = 1252; // a code page the system cannot convert: read as the default
    else
        m_iconv = cd;
}

CodePage::~CodePage()
{
    if (m_iconv)
        iconv_close(iconv_t(m_iconv));
}

QString CodePage::decode(const QByteArray &bytes) const
{
    if (!m_iconv || bytes.isEmpty())
        return AnsiCodec::decode(bytes);
    QByteArray out(bytes.size() * 4 + 4, Qt::Uninitialized);
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char *to = out.data();
    size_t outLeft = size_t(out.size());
    iconv(iconv_t(m_iconv), nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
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
    return 1252;
}
