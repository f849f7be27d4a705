/*
 * Gives random access to pages from a layout that only runs forward. A request is served from the
 * cache or, failing that, by restoring a checkpoint and laying out pages up to the one wanted. The
 * layout is shared by all requests, so its position between calls means nothing and layOutTo
 * restores it first.
 */
#include "reportpages.h"

#include <algorithm>
#include <climits>

TReportPages::TReportPages(TQuickRep &report, int checkpointEvery, int keep)
    : m_layout(report)
    , m_every(std::max(1, checkpointEvery))
    , m_keep(std::max(1, keep))
{
    // The point before page 1 guarantees that layOutTo has at least one to restore.
    m_points.push_back(m_layout.checkpoint());
}

TReportPages::~TReportPages() = default;

const TReportFonts &TReportPages::fonts() const
{
    return m_layout.fonts();
}

QSizeF TReportPages::pageSize() const
{
    return m_layout.pageSize();
}

const TReportPage *TReportPages::page(int n)
{
    if (n < 1 || (m_complete && n > m_known))
        return nullptr;
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
        if (it->first == n) {
            // The most recent at the front.
            auto entry = std::move(*it);
            m_cache.erase(it);
            m_cache.push_front(std::move(entry));
            return m_cache.front().second.get();
        }
    }
    return layOutTo(n);
}

int TReportPages::pageCount()
{
    if (!m_complete)
        layOutTo(INT_MAX);
    return m_known;
}

const TReportPage *TReportPages::layOutTo(int n)
{
    // From the nearest checkpoint at or before n.
    const int target = std::min(n, m_complete ? m_known : n);
    // With a checkpoint every 8 pages, page 20 gives (20 - 1) / 8 = 2, so layout resumes at page
    // 17. If only the first point exists yet, k is 0 and it starts from page 1.
    const std::size_t k = std::min(m_points.size() - 1, std::size_t((target - 1) / m_every));
    m_layout.restore(m_points[k]);
    int next = int(k) * m_every + 1;
    auto page = std::make_unique<TReportPage>();
    while (next <= n) {
        // Pages laid out again pass the same boundaries, so a point is added only when its index
        // is the next free one.
        if ((next - 1) % m_every == 0 && std::size_t((next - 1) / m_every) == m_points.size())
            m_points.push_back(m_layout.checkpoint());
        if (!m_layout.nextPage(*page)) {
            m_complete = true;
            return nullptr;
        }
        m_known = std::max(m_known, next);
        if (m_layout.atEnd())
            m_complete = true;
        if (next == n)
            break;
        ++next;
    }
    m_cache.emplace_front(n, std::move(page));
    if (int(m_cache.size()) > m_keep)
        m_cache.pop_back();
    return m_cache.front().second.get();
}
