/*
 * Measures report text in points and picks the font families it is drawn with. Each distinct font
 * gets an index from add(), and the other calls take that index. Behind the entries, fonts that
 * differ only in size share one face measured at a large fixed size, and each entry scales the
 * results down to its own size. The screen measures at the end work separately, in whole pixels
 * from a font built on each call.
 */
#include "reportfonts.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <array>

namespace {
constexpr double kFaceSize = 1000.0; // pixels: metrics scale linearly from there

// Kerning must stay off because textWidth() adds up the advances of single characters; a kerned
// pair would be drawn at another width than the sum.
QFont makeFont(const QString &family, bool bold, bool italic)
{
    QFont f(family);
    f.setBold(bold);
    f.setItalic(italic);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}
} // namespace

struct TReportFonts::Face
{
    QFont font;
    std::unique_ptr<QFontMetricsF> fm;
    std::array<float, 256> latin {}; // advances of U+0000..U+00FF
    QHash<char16_t, float> other;

    // Fills the cache on first use, so even the const textWidth() can change a face. It takes one
    // UTF-16 unit, so the halves of a surrogate pair are measured separately.
    float advance(char16_t c)
    {
        if (c < 256)
            return latin[c];
        const auto it = other.constFind(c);
        if (it != other.constEnd())
            return *it;
        const float w = float(fm->horizontalAdvance(QChar(c)));
        other.insert(c, w);
        return w;
    }
};

TReportFonts::TReportFonts() = default;
TReportFonts::~TReportFonts() = default;

TReportFonts::Standard TReportFonts::standardOf(const QString &family)
{
    // Keys must be lower case, since the name is trimmed and lowercased before the lookup.
    static const QHash<QString, Standard> kFamilies = {
        { "arial", Sans }, { "helvetica", Sans }, { "liberation sans", Sans }, { "arimo", Sans },
        { "nimbus sans", Sans }, { "nimbus sans l", Sans }, { "ms sans serif", Sans },
        { "sans serif", Sans }, { "sans", Sans }, { "times new roman", Serif },
        { "times", Serif }, { "liberation serif", Serif }, { "tinos", Serif },
        { "nimbus roman", Serif }, { "ms serif", Serif }, { "serif", Serif },
        { "courier new", Mono }, { "courier", Mono }, { "liberation mono", Mono },
        { "cousine", Mono }, { "nimbus mono", Mono }, { "nimbus mono ps", Mono },
        { "monospace", Mono }, { "fixedsys", Mono },
    };
    return kFamilies.value(family.trimmed().toLower(), NotStandard);
}

QString TReportFonts::familyFor(const QString &family)
{
    switch (standardOf(family)) {
    case Sans:
        return QStringLiteral("Liberation Sans");
    case Serif:
        return QStringLiteral("Liberation Serif");
    case Mono:
        return QStringLiteral("Liberation Mono");
    case NotStandard:
        break;
    }
    return family;
}

TReportFonts::Face &TReportFonts::face(const QString &family, bool bold, bool italic)
{
    const QString key = family + u'|' + (bold ? u'b' : u'-') + (italic ? u'i' : u'-');
    // The map holds pointers, so a Face stays at its address when the hash grows and the raw
    // pointers kept in the entries remain valid.
    std::shared_ptr<Face> &f = m_faces[key];
    if (!f) {
        f = std::make_shared<Face>();
        f->font = makeFont(family, bold, italic);
        f->font.setPixelSize(int(kFaceSize));
        f->fm = std::make_unique<QFontMetricsF>(f->font);
        for (int c = 0; c < 256; ++c)
            f->latin[c] = float(f->fm->horizontalAdvance(QChar(c)));
    }
    return *f;
}

int TReportFonts::add(const FontDesc &font)
{
    // Entries are only ever appended, so an index once returned keeps its meaning.
    for (int i = 0; i < m_fonts.size(); ++i) {
        if (m_fonts.at(i).desc == font)
            return i;
    }
    Entry e;
    e.desc = font;
    e.family = familyFor(font.name);
    e.standard = standardOf(font.name);
    e.face = &face(e.family, font.bold, font.italic);
    // At size 12 the scale is 0.012, so an advance of 500 units becomes 6 points. Sizes below 1
    // count as 1, as in qfont().
    e.scale = double(std::max(1, font.size)) / kFaceSize;
    const QFontMetricsF &fm = *e.face->fm;
    e.metrics.ascent = fm.ascent() * e.scale;
    e.metrics.descent = fm.descent() * e.scale;
    e.metrics.height = e.metrics.ascent + e.metrics.descent;
    e.metrics.underlinePos = fm.underlinePos() * e.scale;
    e.metrics.strikeOutPos = fm.strikeOutPos() * e.scale;
    // Keeps thin lines at least a quarter point wide at small sizes.
    e.metrics.lineWidth = std::max(0.25, fm.lineWidth() * e.scale);
    m_fonts.append(e);
    return int(m_fonts.size()) - 1;
}

QFont TReportFonts::qfont(int font) const
{
    const Entry &e = m_fonts.at(font);
    QFont f = makeFont(e.family, e.desc.bold, e.desc.italic);
    f.setPointSizeF(std::max(1, e.desc.size));
    return f;
}

double TReportFonts::textWidth(int font, QStringView text) const
{
    const Entry &e = m_fonts.at(font);
    double w = 0;
    for (const QChar c : text)
        w += e.face->advance(c.unicode());
    return w * e.scale;
}

QFont TQtFontMeasure::screenFont(const FontDesc &font) const
{
    QFont f(TReportFonts::familyFor(font.name));
    // Points to pixels at 96 per inch: size 10 gives 13.33, rounded to 13.
    f.setPixelSize(std::max(1, qRound(font.size * 96.0 / 72.0)));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    return f;
}

int TQtFontMeasure::zeroWidth(const FontDesc &font)
{
    return QFontMetrics(screenFont(font)).horizontalAdvance(QLatin1Char('0'));
}

int TQtFontMeasure::overhang(const FontDesc &font)
{
    Q_UNUSED(font);
    return 0; // outline fonts have none
}

int TQtFontMeasure::textHeight(const FontDesc &font)
{
    return QFontMetrics(screenFont(font)).height();
}
