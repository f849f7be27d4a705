#pragma once

class TQuickRep;
class TVRReportDefinition;

// Turns a definition into the engine's report for one preview or print. The report's page
// takes the definition's page; everything else generated is removed again by clear().
namespace ReportGenerator {

enum class Layout { List, Labels };

// The columnar list: the enabled free bands, a column header and a detail band of the
// visible fields, and the groups in the order of the group list.
void generateList(const TVRReportDefinition &def, TQuickRep &report);
// One label a record: only the detail band, with the label band's settings and objects,
// laid across the page by the page's columns.
void generateLabels(const TVRReportDefinition &def, TQuickRep &report);
void generate(const TVRReportDefinition &def, TQuickRep &report, Layout layout);
void clear(TQuickRep &report);

// One preview or print: the report is generated for the scope's life and cleared when it
// ends, also when an error ends it.
class Generated
{
public:
    Generated(const TVRReportDefinition &def, TQuickRep &report, Layout layout);
    ~Generated();
    Generated(const Generated &) = delete;
    Generated &operator=(const Generated &) = delete;
    TQuickRep &report() { return m_report; }

private:
    TQuickRep &m_report;
};

} // namespace ReportGenerator
