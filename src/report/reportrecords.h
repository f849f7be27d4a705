#pragma once

#include "base/look.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The records of a report definition: fields, print objects, bands and groups. Plain data;
// the band editor and the preview bind to them.

enum TVRReportPrintObjectType {
    vrrpot_label = 0,
    vrrpot_dbtext = 1,
    vrrpot_sysdata = 2,
    vrrpot_expression = 3,
};

// Alignment as the definition stores it.
enum TVRAlignment { vral_left = 0, vral_right = 1, vral_center = 2 };

// System data kinds of a system data object.
enum TVRSysData {
    vrsd_time = 0,
    vrsd_date = 1,
    vrsd_dateTime = 2,
    vrsd_pageNumber = 3,
    vrsd_reportTitle = 4,
    vrsd_detailCount = 5,
    vrsd_detailNo = 6,
};

// What the wizard captured of one dataset field, and the frames of its detail cells.
struct TvrReportFieldInfo
{
    int DisplayWidth = 0;
    bool FrameTop = false;
    bool FrameBottom = false;
    bool FrameLeft = false;
    bool FrameRight = false;
    TColor FrameColor = Colors::clBlack;
    int Alignment = vral_left;
    QString DisplayLabel;
    QString FieldName;
    int Index = 0;
    bool Visible = true;
    QString Mask; // display format (numbers) or display values (Booleans)
    // A date or time field's display format, which the window may change but the report
    // file does not keep: put back with the rest, so the host's field is as it was.
    QString DateFormat;
};

// Field infos in dataset order, found by name without regard to case (first match).
class TVRReportFldList
{
public:
    TvrReportFieldInfo *find(const QString &fieldName);
    const TvrReportFieldInfo *find(const QString &fieldName) const;
    TvrReportFieldInfo &add(const QString &fieldName);
    void clear() { m_items.clear(); }
    qsizetype count() const { return qsizetype(m_items.size()); }
    TvrReportFieldInfo &at(qsizetype i) { return *m_items.at(i); }

private:
    std::vector<std::unique_ptr<TvrReportFieldInfo>> m_items; // stable addresses
};

// One print object on a band: position and size in screen pixels (96 per inch) within it.
struct TVRReportInfoLabel
{
    int Left = 0;
    int Top = 0;
    int Width = 65;
    int Height = 17;
    QString Caption;
    TColor Color = Colors::clWhite;
    FontDesc Font;
    int Alignment = vral_left;
    bool AutoSize = false;
    bool Transparent = false;
    TVRReportPrintObjectType PrintType = vrrpot_label;
    bool AlignToband = false;
    bool AutoStretch = false;
    bool FrameTop = false;
    bool FrameBottom = false;
    bool FrameLeft = false;
    bool FrameRight = false;
    TColor FrameColor = Colors::clBlack;
    QString DataField;
    QString Mask;
    bool ResetAfterPrint = false;
    int Data = vrsd_time;
    QString Expression;

    // A new object as the palette drops it: white, captioned with its kind's name.
    static std::unique_ptr<TVRReportInfoLabel> create(TVRReportPrintObjectType type);
    static QString kindName(TVRReportPrintObjectType type);
};

// A band's print objects in print order; the list owns them.
class TVRReportObjectList
{
public:
    TVRReportInfoLabel &append(std::unique_ptr<TVRReportInfoLabel> object);
    void removeAt(qsizetype i) { m_items.erase(m_items.begin() + i); }
    void clear() { m_items.clear(); }
    qsizetype count() const { return qsizetype(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    TVRReportInfoLabel &at(qsizetype i) { return *m_items.at(i); }
    const TVRReportInfoLabel &at(qsizetype i) const { return *m_items.at(i); }
    qsizetype indexOf(const TVRReportInfoLabel *object) const;

private:
    std::vector<std::unique_ptr<TVRReportInfoLabel>> m_items;
};

struct TVRReportBandSettings
{
    int Height = 38;
    TColor Color = Colors::clWhite;
    bool FrameTop = false;
    bool FrameBottom = false;
    bool FrameLeft = false;
    bool FrameRight = false;
    TColor FrameColor = Colors::clBlack;
    TVRReportObjectList Objects;

    // Height, colour and frames back to their defaults (the objects stay).
    void resetLook();
};

struct TVRReportGroup
{
    QString GroupName;
    bool IsFieldGroup = true; // "Field"; false: "Expression"
    QString Condition;
    bool HasFooter = false;
    bool ForceNewPage = false;
    TVRReportBandSettings Header;
    TVRReportBandSettings Footer;
};

// The groups in the order of the group list (outermost first). Actions take a position, as
// two groups may carry one name.
class TVRReportGroupList
{
public:
    TVRReportGroup &append(std::unique_ptr<TVRReportGroup> group);
    void removeAt(qsizetype i) { m_items.erase(m_items.begin() + i); }
    void move(qsizetype from, qsizetype to);
    void clear() { m_items.clear(); }
    qsizetype count() const { return qsizetype(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    TVRReportGroup &at(qsizetype i) { return *m_items.at(i); }
    const TVRReportGroup &at(qsizetype i) const { return *m_items.at(i); }
    // Without regard to case, first match; nullptr for none.
    TVRReportGroup *find(const QString &name);

private:
    std::vector<std::unique_ptr<TVRReportGroup>> m_items;
};

// The horizontal place of a visible field's column (Top and Height stay 0).
struct TVRReportFieldPos
{
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

struct TVRReportFPEntry
{
    QString FieldName;
    TVRReportFieldPos Pos;
};
using TVRReportFPList = QList<TVRReportFPEntry>;

// How one visible field's column looks in the list report (and the preview grid).
struct TVRColumnSettings
{
    QString FieldName;
    FontDesc Font;
    TColor Color = Colors::clWhite;
    FontDesc TitleFont;
    TColor TitleColor = Colors::clWhite;
    int Width = 64; // pixels
    int Alignment = vral_left; // the field's
    int TitleAlignment = vral_left;
};

// The four frame sides and colour of the column header band.
struct TVRFrame
{
    bool Top = false;
    bool Bottom = false;
    bool Left = false;
    bool Right = false;
    TColor Color = Colors::clBlack;
};
