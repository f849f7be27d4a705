#pragma once

#include "pagemodel.h"
#include "reportlayout.h"

#include <QSizeF>
#include <deque>
#include <memory>
#include <vector>

class TQuickRep;
class TReportFonts;

// The pages of a report as a preview asks for them, one at a time and in any order. It keeps
// a checkpoint every few pages and the few pages shown last, so the first page is there at
// once, any other after laying out at most a few pages, and memory stays small however many
// pages there are.
class TReportPages
{
public:
    // Raises VrError as the layout does.
    explicit TReportPages(TQuickRep &report, int checkpointEvery = 8, int keep = 4);
    ~TReportPages();

    const TReportFonts &fonts() const;
    QSizeF pageSize() const;

    // Page n (from 1), or nullptr beyond the last page. The pointer holds until the next call.
    const TReportPage *page(int n);
    // The pages laid out so far, and whether the last of them is the report's last.
    int knownPages() const { return m_known; }
    bool complete() const { return m_complete; }
    // Lays out to the end (keeping only checkpoints) and gives the page count.
    int pageCount();

private:
    const TReportPage *layOutTo(int n);

    TReportLayout m_layout;
    int m_every;
    int m_keep;
    std::vector<TReportLayout::Checkpoint> m_points; // m_points[k]: before page k * every + 1
    std::deque<std::pair<int, std::unique_ptr<TReportPage>>> m_cache;
    int m_known = 0;
    bool m_complete = false;
};
