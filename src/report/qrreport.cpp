/*
 * Builds and empties the in-memory report. Groups and footers are allocated one by one, so the
 * references handed out stay good when more are added.
 */
#include "qrreport.h"

void TQRBand::clear()
{
    Controls.clear();
    Height = 38;
    Color = Colors::clWhite;
    Frame = TQRFrame();
}

TQuickRep::TQuickRep()
{
    Font.name = QStringLiteral("Arial");
    Font.size = 10; // 13 pixels at 96 per inch
    // A band is enabled on construction, so the fixed ones are switched off here; otherwise
    // isClear() would be false for a new report.
    for (TQRBand *b : { &Title, &PageHeader, &ColumnHeader, &Detail, &PageFooter, &Summary })
        b->Enabled = false;
}

TQRGroup &TQuickRep::addGroup()
{
    Groups.push_back(std::make_unique<TQRGroup>());
    return *Groups.back();
}

TQRBand &TQuickRep::addGroupFooter(TQRGroup &group)
{
    GroupFooters.push_back(std::make_unique<TQRBand>(TQRBandType::GroupFooter));
    // The group only points at its footer; GroupFooters owns it.
    group.FooterBand = GroupFooters.back().get();
    return *GroupFooters.back();
}

void TQuickRep::clear()
{
    for (TQRBand *b : { &Title, &PageHeader, &ColumnHeader, &Detail, &PageFooter, &Summary }) {
        b->Enabled = false;
        b->clear();
    }
    DataSet = nullptr;
    Groups.clear();
    GroupFooters.clear();
}

bool TQuickRep::isClear() const
{
    for (const TQRBand *b : { &Title, &PageHeader, &ColumnHeader, &Detail, &PageFooter, &Summary }) {
        if (b->Enabled || !b->Controls.empty())
            return false;
    }
    return !DataSet && Groups.empty() && GroupFooters.empty();
}
