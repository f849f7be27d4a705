#pragma once

#include "base/dbinterface.h"
#include "pagesettings.h"

#include <QString>
#include <memory>
#include <vector>

// The report engine's objects: the report with its six fixed bands, groups with their footer
// bands, and the four print controls. The generator fills them from a definition; the layout
// pass turns them and the dataset's records into pages.

enum class TQRBandType { Title, PageHeader, ColumnHeader, Detail, PageFooter, Summary, GroupHeader,
    GroupFooter };

struct TQRFrame
{
    bool DrawTop = false;
    bool DrawBottom = false;
    bool DrawLeft = false;
    bool DrawRight = false;
    TColor Color = Colors::clBlack;
    int Width = 1; // pixels

    bool any() const { return DrawTop || DrawBottom || DrawLeft || DrawRight; }
};

// What every print control has: a place on its band (pixels), look and frame.
class TQRPrintable
{
public:
    enum class Kind { Label, DBText, SysData, Expr };
    virtual ~TQRPrintable() = default;
    virtual Kind kind() const = 0;

    int Left = 0;
    int Top = 0;
    int Width = 65;
    int Height = 17;
    int Alignment = 0; // 0 left, 1 right, 2 center
    bool AlignToBand = false;
    bool AutoSize = false;
    bool AutoStretch = false;
    bool Transparent = false;
    TColor Color = Colors::clWhite;
    FontDesc Font;
    TQRFrame Frame;
    QString Caption;
};

class TQRLabel : public TQRPrintable
{
public:
    Kind kind() const override { return Kind::Label; }
};

class TQRDBText : public TQRPrintable
{
public:
    Kind kind() const override { return Kind::DBText; }
    TDataset *DataSet = nullptr;
    QString DataField;
    QString Mask;
};

class TQRSysData : public TQRPrintable
{
public:
    Kind kind() const override { return Kind::SysData; }
    int Data = 0; // 0 time ... 6 detail number
    QString Text; // printed before the data
};

class TQRExpr : public TQRPrintable
{
public:
    Kind kind() const override { return Kind::Expr; }
    QString Expression;
    QString Mask;
    bool ResetAfterPrint = false;
};

class TQRBand
{
public:
    explicit TQRBand(TQRBandType type) : BandType(type) {}
    virtual ~TQRBand() = default;

    TQRBandType BandType;
    bool Enabled = true;
    int Height = 38; // pixels
    TColor Color = Colors::clWhite;
    TQRFrame Frame;
    std::vector<std::unique_ptr<TQRPrintable>> Controls;

    template<class T> T &add()
    {
        Controls.push_back(std::make_unique<T>());
        return static_cast<T &>(*Controls.back());
    }
    // Back to a band with nothing on it and the default look (its type and slot stay).
    void clear();
};

// Printed before each group of records: whenever the value of its expression changes.
class TQRGroup : public TQRBand
{
public:
    TQRGroup() : TQRBand(TQRBandType::GroupHeader) {}
    QString Expression;
    bool ForceNewPage = false;
    TQRBand *FooterBand = nullptr; // printed after the group's last record
};

class TQuickRep
{
public:
    TQuickRep();

    TDataset *DataSet = nullptr;
    QString ReportTitle;
    bool FirstPageHeader = true; // the first page has a page header
    bool LastPageFooter = true; // the last page has a page footer
    bool PrintIfEmpty = true;
    TQRPageSettings Page;
    FontDesc Font; // "Arial" 13 pixels

    TQRBand Title { TQRBandType::Title };
    TQRBand PageHeader { TQRBandType::PageHeader };
    TQRBand ColumnHeader { TQRBandType::ColumnHeader };
    TQRBand Detail { TQRBandType::Detail };
    TQRBand PageFooter { TQRBandType::PageFooter };
    TQRBand Summary { TQRBandType::Summary };

    // The groups in nesting order (the outermost first) and the footer bands they link to.
    std::vector<std::unique_ptr<TQRGroup>> Groups;
    std::vector<std::unique_ptr<TQRBand>> GroupFooters;

    TQRGroup &addGroup();
    TQRBand &addGroupFooter(TQRGroup &group);

    // Every fixed band switched off and emptied, the dataset unbound, every group and group
    // footer destroyed: the next generation starts from nothing.
    void clear();
    // Whether anything a generation made is still there.
    bool isClear() const;
};
