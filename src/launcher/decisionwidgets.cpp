/*
 * Presents a decision cube through a control bar, a table and a bar chart that share one source
 * object. The source holds the cube, the current pivot and the cross table computed from both; a
 * new pivot recomputes the table and then emits changed. On that signal the bar rebuilds its
 * buttons, the table model resets and the chart repaints, each reading from the source instead of
 * keeping a copy. After the cube has been rebuilt cubeChanged has to run, or the table still shows
 * the former contents.
 */
#include "decisionwidgets.h"

#include "dataview/fieldformat.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

TDecisionSource::TDecisionSource(QObject *parent)
    : QObject(parent)
{ }

void TDecisionSource::setPivot(const TCubePivot &pivot)
{
    m_pivot = pivot;
    recompute();
}

TDecisionSource::Place TDecisionSource::placeOf(int dimension) const
{
    if (m_pivot.rows.contains(dimension))
        return Place::Rows;
    if (m_pivot.columns.contains(dimension))
        return Place::Columns;
    return Place::Inactive;
}

// The dimension is taken out of both lists first, so it is never in two places, and is then
// appended as the innermost one. With rows 0 and columns 1, placing 1 in Rows gives rows 0, 1 and
// no columns; Inactive just leaves it out.
void TDecisionSource::placeDimension(int dimension, Place place)
{
    TCubePivot p = m_pivot;
    p.rows.removeAll(dimension);
    p.columns.removeAll(dimension);
    if (place == Place::Rows)
        p.rows << dimension;
    else if (place == Place::Columns)
        p.columns << dimension;
    setPivot(p);
}

void TDecisionSource::setSummary(int summary)
{
    TCubePivot p = m_pivot;
    p.summary = summary;
    setPivot(p);
}

// The old pivot may name dimensions or a summary the new cube lacks, so the arrangement starts
// over, with summary 0.
void TDecisionSource::cubeChanged()
{
    m_pivot = m_cube.defaultPivot();
    recompute();
}

void TDecisionSource::recompute()
{
    // The table must be replaced before the signal, because the listeners read it while handling
    // changed.
    m_table = m_cube.crossTab(m_pivot);
    Q_EMIT changed();
}

TDecisionPivot::TDecisionPivot(QWidget *parent)
    : QWidget(parent)
    , m_rows(new QHBoxLayout)
    , m_columns(new QHBoxLayout)
    , m_summary(new QComboBox(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    const auto group = [&](const QString &caption, QLayout *inner) {
        auto *frame = new QWidget(this);
        auto *box = new QHBoxLayout(frame);
        box->setContentsMargins(4, 0, 4, 0);
        auto *label = new QLabel(caption, frame);
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        box->addWidget(label);
        box->addLayout(inner);
        layout->addWidget(frame);
    };
    group(QStringLiteral("Rows:"), m_rows);
    group(QStringLiteral("Columns:"), m_columns);
    auto *summaries = new QHBoxLayout;
    summaries->addWidget(m_summary);
    group(QStringLiteral("Summary:"), summaries);
    layout->addStretch();
    // activated is emitted for a user's choice only, so refilling the box in refresh does not call
    // back into the source.
    connect(m_summary, &QComboBox::activated, this, [this](int i) {
        if (m_source)
            m_source->setSummary(i);
    });
}

void TDecisionPivot::setSource(TDecisionSource *source)
{
    m_source = source;
    connect(source, &TDecisionSource::changed, this, &TDecisionPivot::refresh);
    // The source may have been filled before this connection was made, so its present state is
    // shown at once.
    refresh();
}

void TDecisionPivot::refresh()
{
    // A button's own menu may be what changed the arrangement: it goes once that is done.
    for (QToolButton *b : std::as_const(m_buttons)) {
        // Deletion waits for the event loop; hiding keeps the old buttons from showing beside the
        // new ones until then.
        b->hide();
        b->deleteLater();
    }
    m_buttons.clear();
    m_summary->clear();
    if (!m_source)
        return;
    const TDecisionCube &cube = m_source->cube();
    using Place = TDecisionSource::Place;
    const auto button = [this, &cube](int d, QHBoxLayout *into, bool active) {
        auto *b = new QToolButton(this);
        b->setText(cube.dimension(d).name);
        b->setObjectName(QStringLiteral("Dimension") + QString::number(d));
        b->setPopupMode(QToolButton::InstantPopup);
        b->setCheckable(true);
        b->setChecked(active);
        auto *menu = new QMenu(b);
        const std::pair<const char *, Place> places[] = { { "Rows", Place::Rows },
            { "Columns", Place::Columns }, { "Inactive", Place::Inactive } };
        for (const auto &[text, place] : places) {
            QAction *a = menu->addAction(QLatin1String(text));
            connect(a, &QAction::triggered, this,
                [this, d, place = place] { m_source->placeDimension(d, place); });
        }
        b->setMenu(menu);
        into->addWidget(b);
        m_buttons << b;
    };
    const TCubePivot &p = m_source->pivot();
    for (int d : p.rows)
        button(d, m_rows, true);
    for (int d : p.columns)
        button(d, m_columns, true);
    // Inactive dimensions wait at the end of the columns, unchecked.
    for (int d = 0; d < cube.dimensionCount(); ++d) {
        if (m_source->placeOf(d) == Place::Inactive)
            button(d, m_columns, false);
    }
    for (int s = 0; s < cube.summaryCount(); ++s)
        m_summary->addItem(cube.summary(s).field);
    m_summary->setCurrentIndex(p.summary);
}

TCrossTabModel::TCrossTabModel(TDecisionSource &source, QObject *parent)
    : QAbstractTableModel(parent)
    , m_source(source)
{
    // The source already holds the new table when this runs, so the empty reset only makes the
    // views drop their indexes and ask for the sizes again.
    connect(&source, &TDecisionSource::changed, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int TCrossTabModel::rowCount(const QModelIndex &parent) const
{
    const TCrossTab &t = m_source.table();
    // The extra row holds the column totals. An empty table gets no total row either, and a valid
    // parent has no children, as a table model requires.
    return parent.isValid() || t.rowKeys.isEmpty() ? 0 : int(t.rowKeys.size()) + 1;
}

int TCrossTabModel::columnCount(const QModelIndex &parent) const
{
    const TCrossTab &t = m_source.table();
    return parent.isValid() || t.columnKeys.isEmpty() ? 0 : int(t.columnKeys.size()) + 1;
}

// A cell without a value gives an empty text, which keeps it distinct from a real zero. Counts are
// shown without decimals, all other kinds with two.
QString TCrossTabModel::valueText(const std::optional<double> &value, TSummaryKind kind)
{
    if (!value)
        return QString();
    return FieldFormat::formatNumber(
        kind == TSummaryKind::Count ? QStringLiteral("#,##0") : QStringLiteral("#,##0.00"), *value);
}

QVariant TCrossTabModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    const TCrossTab &t = m_source.table();
    const int rows = int(t.rowKeys.size());
    const int columns = int(t.columnKeys.size());
    const int r = index.row();
    const int c = index.column();
    if (role == Qt::FontRole && (r == rows || c == columns)) {
        QFont f;
        f.setBold(true);
        return f;
    }
    if (role != Qt::DisplayRole)
        return QVariant();
    // The last row and column are totals. With 3 rows and 2 columns, index (0, 2) is the total of
    // row 0, (3, 1) the total of column 1 and (3, 2) the grand total.
    const std::optional<double> value = r < rows && c < columns ? t.cells[r][c]
        : r < rows                                              ? t.rowTotals[r]
        : c < columns                                           ? t.columnTotals[c]
                                                                : t.total;
    const TDecisionCube &cube = m_source.cube();
    return valueText(value, cube.summary(m_source.pivot().summary).kind);
}

QVariant TCrossTabModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    const TCrossTab &t = m_source.table();
    const QList<QStringList> &keys = o == Qt::Horizontal ? t.columnKeys : t.rowKeys;
    // The section just past the keys is the total row or column added by rowCount and columnCount.
    if (section == keys.size())
        return kTotal;
    if (section < 0 || section > keys.size())
        return QVariant();
    const QString text = keys.at(section).join(QStringLiteral(" / "));
    // Without column dimensions the one column is the summary itself.
    if (o == Qt::Horizontal && text.isEmpty()
        && m_source.pivot().summary < m_source.cube().summaryCount())
        return m_source.cube().summary(m_source.pivot().summary).field;
    return text;
}

TDecisionGrid::TDecisionGrid(QWidget *parent)
    : QTableView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setDefaultSectionSize(18);
}

void TDecisionGrid::setSource(TDecisionSource *source)
{
    // The model keeps a reference to the source, so the source must outlive the grid that owns the
    // model.
    setModel(new TCrossTabModel(*source, this));
}

TDecisionGraph::TDecisionGraph(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(200, 150);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void TDecisionGraph::setSource(TDecisionSource *source)
{
    m_source = source;
    connect(source, &TDecisionSource::changed, this, qOverload<>(&QWidget::update));
    update();
}

void TDecisionGraph::setTitle(const QString &title)
{
    m_title = title;
    update();
}

// Draws the title, the axes, one group of bars per table row with one bar per column, and the
// legend. Missing cells are drawn with height 0. Everything is recomputed from the widget's size
// and the current table on each call.
void TDecisionGraph::paintEvent(QPaintEvent *)
{
    static const QColor colours[] = { Qt::red, Qt::green, Qt::yellow, Qt::blue, Qt::white, Qt::gray,
        Qt::magenta, Qt::darkGreen, Qt::darkBlue, Qt::cyan, Qt::darkRed, Qt::darkYellow };
    QPainter p(this);
    QFont titleFont = font();
    titleFont.setBold(true);
    p.setFont(titleFont);
    const int titleHeight = p.fontMetrics().height() + 6;
    p.drawText(QRect(0, 2, width(), titleHeight), Qt::AlignHCenter | Qt::AlignTop, m_title);
    p.setFont(font());
    if (!m_source || m_source->table().rowKeys.isEmpty())
        return;
    const TCrossTab &t = m_source->table();
    const int groups = int(t.rowKeys.size());
    const int bars = int(t.columnKeys.size());
    double top = 0;
    for (const auto &row : t.cells) {
        for (const auto &v : row)
            top = qMax(top, v.value_or(0));
    }
    // With no positive value the scale would be 0 and the bar heights below would divide by it.
    if (top <= 0)
        top = 1;
    const QFontMetrics fm = p.fontMetrics();
    // The legend has four entries per line, rounded up: 5 bars need (5 + 3) / 4 = 2 lines.
    const int legendRows = (bars + 3) / 4;
    // The left margin leaves room for the scale text, and the height gives up the title, one line
    // of group labels and the legend lines.
    const QRect plot(50, titleHeight + 4, width() - 60,
        height() - titleHeight - 12 - fm.height() * (1 + legendRows) - 8);
    // In a very small widget only the title remains, since the plot's size would be too small or
    // even negative.
    if (plot.height() < 20 || plot.width() < 20)
        return;
    p.setPen(Qt::black);
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    p.drawText(QRect(0, plot.top() - fm.height() / 2, 46, fm.height()), Qt::AlignRight,
        TCrossTabModel::valueText(top, TSummaryKind::Sum));
    const double groupWidth = double(plot.width()) / groups;
    // A tenth of the group stays free on each side. A plot 400 wide with 4 groups of 2 bars has
    // groups of 100, bars of 40 and the first bar starting at 10.
    const double barWidth = groupWidth * 0.8 / qMax(1, bars);
    for (int g = 0; g < groups; ++g) {
        const double x0 = plot.left() + g * groupWidth + groupWidth * 0.1;
        for (int b = 0; b < bars; ++b) {
            const double v = t.cells[g][b].value_or(0);
            // A value of 50 under a top of 200 fills a quarter of the plot, and the bar is drawn
            // upwards from the bottom axis.
            const double h = plot.height() * v / top;
            // The twelve colours repeat from the thirteenth bar on, and the legend uses the same
            // index so that both agree.
            p.fillRect(QRectF(x0 + b * barWidth, plot.bottom() - h, barWidth, h),
                colours[b % std::size(colours)]);
            // The outline is what makes a white bar visible on the white background.
            p.drawRect(QRectF(x0 + b * barWidth, plot.bottom() - h, barWidth, h));
        }
        p.drawText(QRectF(plot.left() + g * groupWidth, plot.bottom() + 2, groupWidth, fm.height()),
            Qt::AlignHCenter | Qt::TextSingleLine,
            fm.elidedText(t.rowKeys[g].join(u'/'), Qt::ElideRight, int(groupWidth)));
    }
    const int legendTop = plot.bottom() + fm.height() + 6;
    const int cell = width() / 4;
    for (int b = 0; b < bars; ++b) {
        // Entries run left to right, then down: bar 5 goes to the second column of the second
        // line.
        const QRect r((b % 4) * cell + 8, legendTop + (b / 4) * fm.height(), cell - 8, fm.height());
        p.fillRect(
            QRect(r.left(), r.top() + 3, 10, fm.height() - 6), colours[b % std::size(colours)]);
        const QString name = t.columnKeys[b].join(u'/');
        // Without column dimensions the single key is empty, so the summary's field name labels
        // the bar, as in the table header.
        p.drawText(r.adjusted(14, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
            fm.elidedText(
                name.isEmpty() ? m_source->cube().summary(m_source->pivot().summary).field : name,
                Qt::ElideRight, cell - 22));
    }
}
