#pragma once

#include "base/look.h"
#include "reportdefinition.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>

// The fonts of one report's pages, with metrics in points. The families every PDF reader
// has (Helvetica, Times, Courier) are measured with their metric-compatible Liberation
// faces, so that text laid out here sits the same in our PDF and on any painter.
class TReportFonts
{
public:
    enum Standard { NotStandard = -1, Sans = 0, Serif = 1, Mono = 2 };

    struct Metrics
    {
        double ascent = 0; // points, at the font's size
        double descent = 0;
        double height = 0; // ascent + descent
        double underlinePos = 0; // below the baseline
        double strikeOutPos = 0; // above the baseline
        double lineWidth = 0;
    };

    TReportFonts();
    ~TReportFonts();

    // The index of the font, adding it the first time.
    int add(const FontDesc &font);
    int count() const { return int(m_fonts.size()); }
    const FontDesc &desc(int font) const { return m_fonts.at(font).desc; }
    const Metrics &metrics(int font) const { return m_fonts.at(font).metrics; }
    // The family measured and drawn (a Liberation face for the standard families).
    const QString &family(int font) const { return m_fonts.at(font).family; }
    Standard standard(int font) const { return m_fonts.at(font).standard; }
    // A font to draw with: no kerning and no hinting, so drawn text has the measured width.
    QFont qfont(int font) const;

    double textWidth(int font, QStringView text) const;

    static Standard standardOf(const QString &family);
    static QString familyFor(const QString &family);

private:
    struct Face; // one family and style, measured once at 1000 pixels
    struct Entry
    {
        FontDesc desc;
        QString family;
        Standard standard = NotStandard;
        Metrics metrics;
        Face *face = nullptr;
        double scale = 0; // points per face unit
    };
    Face &face(const QString &family, bool bold, bool italic);

    QList<Entry> m_fonts;
    QHash<QString, std::shared_ptr<Face>> m_faces;
};

// Font measures as the screen shows them (96 pixels per inch), for the definition's column
// widths and band heights.
class TQtFontMeasure : public TFontMeasure
{
public:
    int zeroWidth(const FontDesc &font) override;
    int overhang(const FontDesc &font) override;
    int textHeight(const FontDesc &font) override;

private:
    QFont screenFont(const FontDesc &font) const;
};
