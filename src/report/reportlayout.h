#pragma once

#include "pagemodel.h"

#include <QDateTime>
#include <QSizeF>
#include <memory>

class TQuickRep;
class TReportFonts;

// The layout pass: the engine's report and its dataset's records laid out one page at a
// time. Each page is produced when asked for, so a caller can write pages as they come (a
// PDF of any length in constant memory) or show the first one at once. A checkpoint taken
// between pages resumes the pass there later, reading the records again from the start.
//
// Bands: the page header on every page (the first only with the first-page-header option),
// the title on the first page, the column header below them, then group headers, details and
// group footers as the records go, the summary after the last record and the page footer at
// the foot of every page (the last only with the last-page-footer option). A group header
// prints whenever its expression's value changes, its footer after the group's last record;
// an outer group's change restarts the inner ones. With several columns the details run
// across the page, then down.
class TReportLayout
{
public:
    // Compiles every expression and field of the report; raises VrError for one that is
    // wrong, before any page is made.
    explicit TReportLayout(TQuickRep &report, QDateTime now = QDateTime::currentDateTime());
    ~TReportLayout();

    const TReportFonts &fonts() const;
    std::shared_ptr<const TReportFonts> sharedFonts() const;
    QSizeF pageSize() const; // points
    bool compression() const;

    // The next page into page (cleared first); false when the report has no more pages.
    bool nextPage(TReportPage &page);
    bool atEnd() const;
    int pagesDone() const;

    class Checkpoint
    {
    public:
        int page() const; // the number of the page that follows
    private:
        friend class TReportLayout;
        std::shared_ptr<const struct LayoutState> m_state;
    };
    Checkpoint checkpoint() const;
    void restore(const Checkpoint &point);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
