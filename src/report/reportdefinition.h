#pragma once

#include "base/dbinterface.h"
#include "labelmodels.h"
#include "pagesettings.h"
#include "reportrecords.h"

#include <QStringList>

// Measures fonts as the screen shows them (96 pixels per inch): the report core has no font
// engine of its own, the layout library supplies one.
class TFontMeasure
{
public:
    virtual ~TFontMeasure() = default;
    // Advance of "0" and the font's overhang, in whole pixels.
    virtual int zeroWidth(const FontDesc &font) = 0;
    virtual int overhang(const FontDesc &font) = 0;
    // Height of the text "0" in whole pixels.
    virtual int textHeight(const FontDesc &font) = 0;
};

// The band slots of the list report that the definition carries settings for.
enum class TVRListBand { Title, Summary, PageHeader, PageFooter };

// One report design over a dataset: how every field shows in the list report, the groups,
// the free bands with their print objects, the label layout and the page. While attached it
// works on the dataset's own fields and puts their captured values back when detached.
class TVRReportDefinition
{
public:
    explicit TVRReportDefinition(TFontMeasure &measure);
    ~TVRReportDefinition();
    TVRReportDefinition(const TVRReportDefinition &) = delete;
    TVRReportDefinition &operator=(const TVRReportDefinition &) = delete;

    // ---- the dataset ----
    // Restores the previous dataset's fields, then captures the new one's, applies the
    // visibility rule, finds the candidate group fields and gives every visible field its
    // column. Drops every band object and group. Raises VrError "No field to show !" when
    // no field is visible (the fields are then restored).
    void attachDataset(TDataset *dataset);
    // Restores the fields and lets go of the dataset.
    void detachDataset();
    TDataset *dataset() const { return m_dataset; }
    // The same reset on the current dataset (a definition is about to be read).
    void reset();

    bool IncludeInvisible = false;

    // ---- fields ----
    TVRReportFldList &fieldInfos() { return m_fields; }
    const TVRReportFldList &fieldInfos() const { return m_fields; }
    TvrReportFieldInfo *fieldInfo(const QString &fieldName) { return m_fields.find(fieldName); }
    void captureField(const QString &fieldName);
    void restoreField(const QString &fieldName);
    // The dataset field of that name (without regard to case); -1 when none.
    int datasetField(const QString &fieldName) const;
    // The field turns visible (getting a column with the grid's font and colour and a bold
    // title) or hidden (losing its column). The window's "Visible" box also captures the
    // field again first.
    void setFieldVisible(const QString &fieldName, bool visible);
    // The "Visible" box: a field made visible is captured again first.
    void setFieldVisibleByUser(const QString &fieldName, bool visible);
    void setDisplayWidth(const QString &fieldName, int width); // the column follows
    void setAlignment(const QString &fieldName, int alignment); // the title follows
    void setDisplayLabel(const QString &fieldName, const QString &label);
    // Numbers: the display format; Booleans: the display values; dates and times: the
    // display format. Other types keep none.
    void setMask(const QString &fieldName, const QString &mask);
    QString mask(const QString &fieldName) const;
    // The field's position among the dataset's fields (moving it renumbers the others).
    int fieldIndex(const QString &fieldName) const;
    void setFieldIndex(const QString &fieldName, int index);
    // The name shown for a field: its display label, or its name when that is empty.
    QString displayName(const QString &fieldName) const;
    // Display names of the visible fields, in field order (the window sorts them).
    QStringList visibleDisplayNames() const;

    static bool isPrintableType(int fieldType);
    static bool takesMask(int fieldType);
    static bool isNumericType(int fieldType);
    static bool isTemporalType(int fieldType);

    // ---- columns of the list report ----
    // The visible fields' columns in Index order.
    QList<TVRColumnSettings *> columns();
    QList<const TVRColumnSettings *> columns() const;
    TVRColumnSettings *column(const QString &fieldName);
    const TVRColumnSettings *column(const QString &fieldName) const;
    // n characters wide in this font: n x (w - o) + o + 4 pixels.
    int columnWidth(int displayWidth, const FontDesc &font) const;
    int columnWidth(int displayWidth, const QString &fieldName) const;
    // What a newly shown column takes: the preview grid's font and window colour.
    FontDesc GridFont;
    TColor GridColor = TColor(0x80000005u); // clWindow

    // The horizontal place of every visible field's column, in Index order.
    TVRReportFPList fieldPositions() const;

    // ---- group candidates ----
    QStringList CandidateGroupFields;
    bool GroupFieldsDetected = false;

    // ---- groups ----
    TVRReportGroupList &groups() { return m_groups; }
    const TVRReportGroupList &groups() const { return m_groups; }
    int GroupCounter = 0;
    // "Group  " + the next counter value, a field group, appended; returns its position.
    qsizetype addGroup();
    void deleteGroup(qsizetype position);
    // One place up or down; nothing at the ends. Returns the group's new position.
    qsizetype moveGroupUp(qsizetype position);
    qsizetype moveGroupDown(qsizetype position);

    // ---- bands and options ----
    bool HasTitle = false;
    bool HasSummary = false;
    bool HasPageHeader = false;
    bool HasPageFooter = false;
    TVRReportBandSettings TitleBand;
    TVRReportBandSettings SummaryBand;
    TVRReportBandSettings PageHeaderBand;
    TVRReportBandSettings PageFooterBand;
    TVRReportBandSettings &band(TVRListBand which);
    const TVRReportBandSettings &band(TVRListBand which) const;
    bool hasBand(TVRListBand which) const;
    bool FirstPageHeader = true;
    bool LastPageFooter = true;
    TVRFrame ColumnHeaderFrame;
    QString ReportTitle;

    // ---- labels ----
    QString LabelModelName; // the selected model; empty for none
    QString LabelWidth; // millimetre texts, as typed
    QString LabelHeight;
    TVRReportBandSettings LabelBand;
    TVRLabelModels LabelModels;
    // The label page's margin display (millimetre texts).
    QString LabelTopMargin = QStringLiteral("0,00");
    QString LabelBottomMargin = QStringLiteral("0,00");
    QString LabelLeftMargin = QStringLiteral("0,00");
    QString LabelRightMargin = QStringLiteral("0,00");
    // "Label type": the model's width, height and margins; the margins go to the page too.
    // A name that is no model selects none and changes nothing else.
    void selectLabelModel(const QString &name);
    // The size edits; either recomputes the number of columns.
    void setLabelWidth(const QString &text);
    void setLabelHeight(const QString &text);
    // As many labels as fit across the page between the label margins, within 1..6; an
    // unreadable or zero width leaves the count as it was.
    void computeLabelColumns();

    // ---- page ----
    TVRPrinterOptions PrinterOptions;
    TQRPageSettings Page;

    TFontMeasure &measure() const { return m_measure; }

private:
    void captureAll();
    void restoreAll();
    void clearDesign();
    void addColumn(const QString &fieldName, const FontDesc &font, TColor color);
    void removeColumn(const QString &fieldName);

    TFontMeasure &m_measure;
    TDataset *m_dataset = nullptr;
    TVRReportFldList m_fields;
    QList<TVRColumnSettings> m_columns; // the visible fields' columns, any order
    TVRReportGroupList m_groups;
};
