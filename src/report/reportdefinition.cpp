/*
 * Keeps a report's design on top of a live dataset. Attaching records the fields' display
 * properties, hides the fields that cannot be printed and makes a column for each visible one;
 * detaching uses that record to put the properties back. Edits to width, alignment, label, mask
 * and position go straight into the dataset's fields, while fonts and colors live in the column
 * settings, so a change to a field often has to update its column too. Columns are matched to
 * fields by name, ignoring case, and take their order from the dataset.
 */
#include "reportdefinition.h"

#include "candidategroups.h"
#include "reportdataset.h"

#include <algorithm>

namespace {

FontDesc defaultColumnFont()
{
    FontDesc f;
    f.name = QStringLiteral("Arial");
    f.size = 8;
    f.color = Colors::clBlack;
    return f;
}

// Takes the font by value, so the caller's own font is not made bold.
FontDesc bold(FontDesc f)
{
    f.bold = true;
    return f;
}

} // namespace

TVRReportDefinition::TVRReportDefinition(TFontMeasure &measure)
    : GridFont(defaultColumnFont())
    , m_measure(measure)
{
}

TVRReportDefinition::~TVRReportDefinition()
{
    // An attached dataset must still exist at this point, because its fields are written to.
    detachDataset();
}

bool TVRReportDefinition::isPrintableType(int t)
{
    return isScalarFieldType(t);
}

bool TVRReportDefinition::takesMask(int t)
{
    // Strings are printable but have no mask. A boolean's mask is held in displayValues, which is
    // why setMask() and mask() deal with booleans before asking this.
    return isPrintableType(t) && t != ftString;
}

bool TVRReportDefinition::isTemporalType(int t)
{
    return t == ftDate || t == ftTime || t == ftDateTime;
}

bool TVRReportDefinition::isNumericType(int t)
{
    switch (t) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftAutoInc:
        return true;
    default:
        return false;
    }
}

// ---- the dataset ------------------------------------------------------------------------------

void TVRReportDefinition::attachDataset(TDataset *dataset)
{
    // Comes first because it needs the old dataset and its captured fields. When reset() attaches
    // the same dataset again, this also puts the restore ahead of the new capture, which would
    // otherwise record edited values as the originals.
    restoreAll();
    m_dataset = dataset;
    m_fields.clear();
    m_columns.clear();
    clearDesign();
    if (!m_dataset)
        return;
    GridFont = defaultColumnFont();
    // Has to run before the visibility is changed below, or a later restore would write the
    // report's choice of fields instead of the dataset's own.
    captureAll();

    QStringList all;
    for (int i = 0; i < m_dataset->fieldCount(); ++i)
        all << m_dataset->field(i).def.name;
    // All field names are passed, hidden fields included, since visibility is settled only
    // afterwards.
    const CandidateGroups::Result candidates = CandidateGroups::compute(
        ReportDataset::isTable(*m_dataset), ReportDataset::indexFieldNames(*m_dataset),
        ReportDataset::sqlText(*m_dataset), all);
    CandidateGroupFields = candidates.fields;
    GroupFieldsDetected = candidates.detected;

    bool any = false;
    for (int i = 0; i < m_dataset->fieldCount(); ++i) {
        TDatasetField &f = m_dataset->field(i);
        // IncludeInvisible brings in hidden fields, but a type that cannot be printed ends up
        // hidden either way.
        f.visible = (f.visible || IncludeInvisible) && isPrintableType(f.def.type);
        any = any || f.visible;
    }
    if (!any) {
        // The visibility has already been changed by now, so the dataset is restored and let go
        // before the error is raised. The caller is left with no dataset attached.
        detachDataset();
        throw VrError(QStringLiteral("No field to show !"));
    }
    for (int i = 0; i < m_dataset->fieldCount(); ++i) {
        const TDatasetField &f = m_dataset->field(i);
        if (f.visible)
            addColumn(f.def.name, defaultColumnFont(), Colors::clWhite);
    }
}

void TVRReportDefinition::detachDataset()
{
    // Restoring needs both the dataset and the captured fields, so it precedes dropping them. Band
    // objects and groups are not touched here; attachDataset() clears those.
    restoreAll();
    m_dataset = nullptr;
    m_fields.clear();
    m_columns.clear();
}

void TVRReportDefinition::reset()
{
    // Discards the design and rebuilds the default columns from a fresh capture. With no dataset
    // attached it only clears.
    attachDataset(m_dataset);
}

// Empties the bands and removes the groups, but leaves flags such as HasTitle as they are. Group
// numbering starts again from 1.
void TVRReportDefinition::clearDesign()
{
    TitleBand.Objects.clear();
    SummaryBand.Objects.clear();
    PageHeaderBand.Objects.clear();
    PageFooterBand.Objects.clear();
    LabelBand.Objects.clear();
    m_groups.clear();
    GroupCounter = 0;
}

void TVRReportDefinition::captureAll()
{
    for (int i = 0; i < m_dataset->fieldCount(); ++i)
        captureField(m_dataset->field(i).def.name);
}

void TVRReportDefinition::restoreAll()
{
    // There is nothing to put back before the first attach or after a detach, which lets
    // attachDataset() and the destructor come through here in either state.
    if (!m_dataset)
        return;
    // Positions go back in order, so each field lands where it was captured.
    QList<int> order;
    for (int i = 0; i < m_dataset->fieldCount(); ++i)
        order << i;
    std::sort(order.begin(), order.end(), [this](int a, int b) {
        const TvrReportFieldInfo *ia = m_fields.find(m_dataset->field(a).def.name);
        const TvrReportFieldInfo *ib = m_fields.find(m_dataset->field(b).def.name);
        return (ia ? ia->Index : a) < (ib ? ib->Index : b);
    });
    for (int i : order)
        restoreField(m_dataset->field(i).def.name);
}

// Without a dataset each name is unknown (-1), so callers that test for a negative index need no
// separate check for the dataset.
int TVRReportDefinition::datasetField(const QString &fieldName) const
{
    return m_dataset ? m_dataset->fieldIndex(fieldName) : -1;
}

void TVRReportDefinition::captureField(const QString &fieldName)
{
    const int i = datasetField(fieldName);
    if (i < 0)
        return;
    const TDatasetField &f = m_dataset->field(i);
    // An existing entry is reused, so capturing a field again replaces the values that a later
    // restore will write.
    TvrReportFieldInfo *info = m_fields.find(fieldName);
    if (!info)
        info = &m_fields.add(f.def.name);
    info->DisplayWidth = f.displayWidth;
    info->Alignment = ReportDataset::alignmentOf(f);
    info->DisplayLabel = f.displayLabel;
    info->FieldName = f.def.name;
    info->Index = ReportDataset::position(*m_dataset, i);
    info->Visible = f.visible;
    // The place of a mask depends on the type: displayValues for booleans, displayFormat for
    // numbers, and DateFormat in the record for dates and times. Other types record empty strings,
    // and restoreField() leaves their format alone.
    info->Mask = f.def.type == ftBoolean ? f.displayValues
        : isNumericType(f.def.type)      ? f.displayFormat
                                         : QString();
    info->DateFormat = isTemporalType(f.def.type) ? f.displayFormat : QString();
    info->FrameTop = info->FrameBottom = info->FrameLeft = info->FrameRight = false;
    info->FrameColor = Colors::clBlack;
}

void TVRReportDefinition::restoreField(const QString &fieldName)
{
    const int i = datasetField(fieldName);
    const TvrReportFieldInfo *info = m_fields.find(fieldName);
    // A field that has left the dataset, or was never captured, is skipped.
    if (i < 0 || !info)
        return;
    TDatasetField &f = m_dataset->field(i);
    f.displayWidth = info->DisplayWidth;
    ReportDataset::setAlignment(f, info->Alignment);
    f.displayLabel = info->DisplayLabel;
    ReportDataset::setPosition(*m_dataset, i, info->Index);
    f.visible = info->Visible;
    if (f.def.type == ftBoolean)
        f.displayValues = info->Mask;
    else if (isNumericType(f.def.type))
        f.displayFormat = info->Mask;
    else if (isTemporalType(f.def.type))
        f.displayFormat = info->DateFormat;
}

// ---- fields -----------------------------------------------------------------------------------

void TVRReportDefinition::setFieldVisible(const QString &fieldName, bool visible)
{
    const int i = datasetField(fieldName);
    if (i < 0)
        return;
    TDatasetField &f = m_dataset->field(i);
    f.visible = visible;
    // The column list follows visibility. Hiding a field drops its column together with the fonts
    // and colors set on it; showing it again makes a new column in the grid's font and color. A
    // field that already has a column keeps it unchanged.
    if (!visible) {
        removeColumn(f.def.name);
    } else if (!column(f.def.name)) {
        addColumn(f.def.name, GridFont, GridColor);
    }
}

void TVRReportDefinition::setFieldVisibleByUser(const QString &fieldName, bool visible)
{
    // Showing a field captures it afresh, so its state just before it is shown becomes what a
    // restore writes. Hiding keeps the earlier capture.
    if (visible)
        captureField(fieldName);
    setFieldVisible(fieldName, visible);
}

void TVRReportDefinition::addColumn(const QString &fieldName, const FontDesc &font, TColor color)
{
    // The name must belong to a field of the attached dataset, since the index is used without a
    // check. Callers pass names they have just read from it.
    const int i = datasetField(fieldName);
    TVRColumnSettings c;
    c.FieldName = m_dataset->field(i).def.name;
    c.Font = font;
    c.Color = color;
    c.TitleFont = bold(font);
    c.TitleColor = color;
    c.Alignment = c.TitleAlignment = ReportDataset::alignmentOf(m_dataset->field(i));
    c.Width = columnWidth(m_dataset->field(i).displayWidth, font);
    m_columns.append(c);
}

void TVRReportDefinition::removeColumn(const QString &fieldName)
{
    m_columns.removeIf([&](const TVRColumnSettings &c) {
        return c.FieldName.compare(fieldName, Qt::CaseInsensitive) == 0;
    });
}

void TVRReportDefinition::setDisplayWidth(const QString &fieldName, int width)
{
    const int i = datasetField(fieldName);
    if (i < 0)
        return;
    m_dataset->field(i).displayWidth = width;
    // The column's width is in pixels and depends on its font, so it is worked out again from the
    // new character count. A hidden field has no column, and only the dataset changes.
    if (TVRColumnSettings *c = column(fieldName))
        c->Width = columnWidth(width, c->Font);
}

void TVRReportDefinition::setAlignment(const QString &fieldName, int alignment)
{
    const int i = datasetField(fieldName);
    if (i < 0)
        return;
    ReportDataset::setAlignment(m_dataset->field(i), alignment);
    if (TVRColumnSettings *c = column(fieldName))
        c->Alignment = c->TitleAlignment = alignment;
}

void TVRReportDefinition::setDisplayLabel(const QString &fieldName, const QString &label)
{
    const int i = datasetField(fieldName);
    if (i >= 0)
        m_dataset->field(i).displayLabel = label;
}

void TVRReportDefinition::setMask(const QString &fieldName, const QString &mask)
{
    const int i = datasetField(fieldName);
    if (i < 0)
        return;
    TDatasetField &f = m_dataset->field(i);
    // Booleans go first because their mask has its own place. For a string field, or a type that
    // cannot be printed, the mask is ignored.
    if (f.def.type == ftBoolean)
        f.displayValues = mask;
    else if (takesMask(f.def.type))
        f.displayFormat = mask;
}

QString TVRReportDefinition::mask(const QString &fieldName) const
{
    const int i = datasetField(fieldName);
    if (i < 0)
        return QString();
    const TDatasetField &f = m_dataset->field(i);
    if (f.def.type == ftBoolean)
        return f.displayValues;
    return takesMask(f.def.type) ? f.displayFormat : QString();
}

int TVRReportDefinition::fieldIndex(const QString &fieldName) const
{
    const int i = datasetField(fieldName);
    return i < 0 ? -1 : ReportDataset::position(*m_dataset, i);
}

void TVRReportDefinition::setFieldIndex(const QString &fieldName, int index)
{
    const int i = datasetField(fieldName);
    // Out-of-range positions are pulled to the nearest end: with 5 fields, 9 becomes 4 and -3
    // becomes 0. The upper limit cannot drop below 0, because a field was found.
    if (i >= 0)
        ReportDataset::setPosition(
            *m_dataset, i, std::clamp(index, 0, m_dataset->fieldCount() - 1));
}

QString TVRReportDefinition::displayName(const QString &fieldName) const
{
    const int i = datasetField(fieldName);
    if (i < 0)
        return QString();
    const TDatasetField &f = m_dataset->field(i);
    return f.displayLabel.isEmpty() ? f.def.name : f.displayLabel;
}

QStringList TVRReportDefinition::visibleDisplayNames() const
{
    QStringList names;
    if (!m_dataset)
        return names;
    for (int i = 0; i < m_dataset->fieldCount(); ++i) {
        if (m_dataset->field(i).visible)
            names << displayName(m_dataset->field(i).def.name);
    }
    return names;
}

// ---- columns ----------------------------------------------------------------------------------

QList<TVRColumnSettings *> TVRReportDefinition::columns()
{
    // The pointers returned lead into m_columns, so adding or removing a column can make them
    // invalid; ask again after such a change.
    QList<TVRColumnSettings *> list;
    if (!m_dataset)
        return list;
    // The order is taken from the dataset because m_columns is only appended to and does not
    // follow a field that moves.
    QList<int> order;
    for (int i = 0; i < m_dataset->fieldCount(); ++i) {
        if (m_dataset->field(i).visible)
            order << i;
    }
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return ReportDataset::position(*m_dataset, a) < ReportDataset::position(*m_dataset, b);
    });
    for (int i : order) {
        if (TVRColumnSettings *c = column(m_dataset->field(i).def.name))
            list << c;
    }
    return list;
}

QList<const TVRColumnSettings *> TVRReportDefinition::columns() const
{
    QList<const TVRColumnSettings *> list;
    for (TVRColumnSettings *c : const_cast<TVRReportDefinition *>(this)->columns())
        list << c;
    return list;
}

TVRColumnSettings *TVRReportDefinition::column(const QString &fieldName)
{
    for (TVRColumnSettings &c : m_columns) {
        if (c.FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

const TVRColumnSettings *TVRReportDefinition::column(const QString &fieldName) const
{
    return const_cast<TVRReportDefinition *>(this)->column(fieldName);
}

// Each character counts as the zero's width less the overhang; the overhang is then added back
// once, plus 4 pixels. With a zero 7 wide, an overhang of 1 and 10 characters, that is 10 * 6 + 1
// + 4 = 65.
int TVRReportDefinition::columnWidth(int displayWidth, const FontDesc &font) const
{
    const int w = m_measure.zeroWidth(font);
    const int o = m_measure.overhang(font);
    return displayWidth * (w - o) + o + 4;
}

int TVRReportDefinition::columnWidth(int displayWidth, const QString &fieldName) const
{
    const TVRColumnSettings *c = column(fieldName);
    // A field without a column is measured in the default font, not in GridFont.
    return columnWidth(displayWidth, c ? c->Font : defaultColumnFont());
}

TVRReportFPList TVRReportDefinition::fieldPositions() const
{
    TVRReportFPList list;
    int x = 0;
    // Columns are laid out from the left with 3 pixels between them: widths of 65 and 40 start at
    // 0 and 68, and a third would start at 111. The list is empty without a dataset, so the field
    // lookups below have one to work on.
    for (const TVRColumnSettings *c : columns()) {
        const int i = datasetField(c->FieldName);
        TVRReportFPEntry e;
        e.FieldName = c->FieldName;
        e.Pos.Left = x;
        e.Pos.Width = columnWidth(m_dataset->field(i).displayWidth, c->Font);
        x += e.Pos.Width + 3;
        list << e;
    }
    return list;
}

// ---- groups -----------------------------------------------------------------------------------

qsizetype TVRReportDefinition::addGroup()
{
    // Deleting a group does not lower the counter, so names are not reused within a design: after
    // adding two groups and deleting one, the next is number 3.
    ++GroupCounter;
    auto g = std::make_unique<TVRReportGroup>();
    g->GroupName = QStringLiteral("Group  ") + QString::number(GroupCounter);
    g->IsFieldGroup = true;
    m_groups.append(std::move(g));
    return m_groups.count() - 1;
}

void TVRReportDefinition::deleteGroup(qsizetype position)
{
    if (position >= 0 && position < m_groups.count())
        m_groups.removeAt(position);
}

qsizetype TVRReportDefinition::moveGroupUp(qsizetype position)
{
    // The first group and positions outside the list stay put and are returned unchanged.
    // Otherwise the result is the group's new position, so the caller can follow it.
    if (position <= 0 || position >= m_groups.count())
        return position;
    m_groups.move(position, position - 1);
    return position - 1;
}

qsizetype TVRReportDefinition::moveGroupDown(qsizetype position)
{
    // For an empty list the limit is -1, so no position gets past this test.
    if (position < 0 || position >= m_groups.count() - 1)
        return position;
    m_groups.move(position, position + 1);
    return position + 1;
}

// ---- bands ------------------------------------------------------------------------------------

TVRReportBandSettings &TVRReportDefinition::band(TVRListBand which)
{
    switch (which) {
    case TVRListBand::Title:
        return TitleBand;
    case TVRListBand::Summary:
        return SummaryBand;
    case TVRListBand::PageHeader:
        return PageHeaderBand;
    case TVRListBand::PageFooter:
        // Leaves the switch for the return at the end, which gives the function a result on each
        // path.
        break;
    }
    return PageFooterBand;
}

const TVRReportBandSettings &TVRReportDefinition::band(TVRListBand which) const
{
    return const_cast<TVRReportDefinition *>(this)->band(which);
}

bool TVRReportDefinition::hasBand(TVRListBand which) const
{
    switch (which) {
    case TVRListBand::Title:
        return HasTitle;
    case TVRListBand::Summary:
        return HasSummary;
    case TVRListBand::PageHeader:
        return HasPageHeader;
    case TVRListBand::PageFooter:
        break;
    }
    return HasPageFooter;
}

// ---- labels -----------------------------------------------------------------------------------

void TVRReportDefinition::selectLabelModel(const QString &name)
{
    const TVRLabelModels::Model *model = LabelModels.find(name);
    if (!model) {
        // An unknown name clears only the model name; margins and sizes from an earlier choice
        // remain.
        LabelModelName.clear();
        return;
    }
    LabelModelName = model->name;
    const TVRLabelSize size = TVRLabelSize::parse(model->value);
    using PageOptions::Margin;
    const std::pair<const std::optional<QString> &, std::pair<QString *, Margin>> margins[] = {
        { size.top, { &LabelTopMargin, Margin::Top } },
        { size.bottom, { &LabelBottomMargin, Margin::Bottom } },
        { size.left, { &LabelLeftMargin, Margin::Left } },
        { size.right, { &LabelRightMargin, Margin::Right } },
    };
    for (const auto &[part, target] : margins) {
        // A margin the model does not give keeps its present value, both in the label text and on
        // the page.
        if (!part)
            continue;
        *target.first = *part;
        PageOptions::setMarginText(PrinterOptions, Page, target.second, *part);
    }
    // Width and height come after the margins because each setter recomputes the columns from the
    // label margins. A model with neither leaves the column count alone.
    if (size.width)
        setLabelWidth(*size.width);
    if (size.height)
        setLabelHeight(*size.height);
}

void TVRReportDefinition::setLabelWidth(const QString &text)
{
    LabelWidth = text;
    computeLabelColumns();
}

void TVRReportDefinition::setLabelHeight(const QString &text)
{
    LabelHeight = text;
    computeLabelColumns();
}

void TVRReportDefinition::computeLabelColumns()
{
    const std::optional<double> width = PageText::parseMm(LabelWidth);
    const std::optional<double> left = PageText::parseMm(LabelLeftMargin);
    const std::optional<double> right = PageText::parseMm(LabelRightMargin);
    // Text that cannot be read leaves the column count as it was, and so does a width of zero or
    // less, which could not be divided by.
    if (!width || *width <= 0 || !left || !right)
        return;
    const double across = (Page.width() - *left - *right) / *width;
    // The fraction is cut off, so a label that fits only in part is not counted: a page 210 wide
    // with margins of 5 and labels 66 wide gives 200 / 66 = 3.03, thus 3. The limit of 6 is
    // applied before the conversion, so a tiny label width cannot overflow the int.
    PageOptions::setColumns(Page, across >= 6 ? 6 : int(across));
}
