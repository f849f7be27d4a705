/*
 * Reads label and value pairs from a dataset and draws them as overlapping filled areas. A binding
 * announces an opened query, a second cursor on it is read into plain chart data, and the whole
 * chart is then built again from three kept parts: look, series definitions and data. A change to
 * any of these parts ends in the same rebuild, so no drawing state is updated piecemeal. Series
 * definitions and data lists are matched by position.
 */
#include "demochart.h"

#include "querybinding.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QVBoxLayout>
#include <QValueAxis>

// Field names are resolved to indexes before the first record is read, so a wrong name raises the
// error without moving the cursor. The records are then walked once for all series together, which
// leaves the cursor at the end of the dataset passed in.
TChartData readChartData(TDataset &data, const QList<TChartSeriesDef> &series)
{
    QList<std::pair<int, int>> fields;
    for (const TChartSeriesDef &s : series) {
        const int label = data.fieldIndex(s.labelField);
        const int value = data.fieldIndex(s.valueField);
        // A negative index means the dataset has no such field. One bad series fails the whole
        // read, so a partly filled result is never returned.
        if (label < 0 || value < 0)
            throw VrError(QStringLiteral("The chart's series %1 needs the fields %2 and %3")
                              .arg(s.title, s.labelField, s.valueField));
        fields << std::pair(label, value);
    }
    TChartData out;
    // Sized by the series before reading, so an empty dataset still gives one empty list for each
    // series and the indexing in the loop below is valid.
    out.labels.resize(series.size());
    out.values.resize(series.size());
    for (data.first(); !data.eof(); data.next()) {
        for (qsizetype s = 0; s < fields.size(); ++s) {
            out.labels[s] << data.asText(fields[s].first);
            // A NULL is stored as 0 instead of being skipped, which keeps labels and values the
            // same length: entry i of both comes from record i.
            out.values[s] << (data.isNull(fields[s].second) ? 0.0 : data.asFloat(fields[s].second));
        }
    }
    return out;
}

struct TDBChart::Impl
{
    QChartView *view = nullptr;
};

// The view starts with an empty chart that the first rebuild replaces and deletes, so rebuild can
// count on a previous chart being there.
TDBChart::TDBChart(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Impl>())
{
    d->view = new QChartView(new QChart, this);
    d->view->setRenderHint(QPainter::Antialiasing);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(d->view);
    rebuild();
}

// Defined here because the unique_ptr needs the complete Impl type to delete it.
TDBChart::~TDBChart() = default;

void TDBChart::setLook(const TChartLook &look)
{
    m_look = look;
    rebuild();
}

// The old data is dropped because its lists belong to the former series by position. The chart
// stays empty until data is read again or handed to showData.
void TDBChart::setSeries(const QList<TChartSeriesDef> &series)
{
    m_series = series;
    m_data = TChartData();
    rebuild();
}

// A query that is already open will not announce itself for this connection, so its dataset is
// read at once. When the binding releases its dataset, the chart is emptied.
void TDBChart::setBinding(TQueryBinding *binding)
{
    connect(binding, &TQueryBinding::ready, this, &TDBChart::read);
    connect(binding, &TQueryBinding::released, this, [this] { showData(TChartData()); });
    if (TDataset *dataset = binding->dataset())
        read(*dataset);
}

void TDBChart::read(TDataset &dataset)
{
    try {
        // The second cursor lives only for this block; showData keeps a copy of the points, so
        // nothing refers to the dataset afterwards.
        const std::unique_ptr<TDataset> own = dataset.reopen();
        showData(readChartData(*own, m_series));
    } catch (const VrError &e) {
        // The chart is emptied before the signal goes out, so a slot that looks at data() finds no
        // points left from an earlier query.
        showData(TChartData());
        Q_EMIT readFailed(e.message());
    }
}

void TDBChart::showData(const TChartData &data)
{
    m_data = data;
    rebuild();
}

void TDBChart::rebuild()
{
    // Qt Charts has no three-dimensional depth: the areas are drawn flat, the later ones
    // translucent so that the ones behind stay visible.
    auto *chart = new QChart;
    chart->setTitle(m_look.title);
    QFont titleFont = chart->titleFont();
    titleFont.setBold(m_look.titleBold);
    titleFont.setPointSize(11);
    chart->setTitleFont(titleFont);
    chart->setTitleBrush(m_look.titleColor);
    // In object bounding mode the coordinates run from 0 to 1 over the painted shape, so this line
    // from (0,0) to (0,1) spans the full height at any size.
    QLinearGradient background(0, 0, 0, 1);
    background.setCoordinateMode(QGradient::ObjectBoundingMode);
    background.setColorAt(0, m_look.gradientFrom);
    background.setColorAt(1, m_look.gradientTo);
    chart->setBackgroundBrush(background);
    chart->legend()->setAlignment(m_look.legend);
    chart->legend()->setLabelColor(m_look.titleColor);
    chart->setAnimationOptions(
        m_look.animatedZoom ? QChart::SeriesAnimations : QChart::NoAnimation);

    // Both axes are added to the chart before any series is attached to them, because Qt Charts
    // attaches only axes and series that already belong to the chart.
    auto *categories = new QBarCategoryAxis;
    auto *values = new QValueAxis;
    categories->setLabelsColor(m_look.titleColor);
    values->setLabelsColor(m_look.titleColor);
    chart->addAxis(categories, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    double top = 0;
    for (qsizetype s = 0; s < m_series.size(); ++s) {
        auto *upper = new QLineSeries;
        // The data may hold fewer lists than there are series, as after setSeries; such a series
        // is still added, with its name in the legend but no points.
        const QList<double> points = s < m_data.values.size() ? m_data.values[s] : QList<double>();
        for (qsizetype i = 0; i < points.size(); ++i) {
            upper->append(double(i), points[i]);
            top = qMax(top, points[i]);
        }
        auto *area = new QAreaSeries(upper);
        // An area series does not own its boundary; the chart owns the area.
        upper->setParent(area);
        area->setName(m_series[s].title);
        // The first area stays opaque. Later ones get alpha 170 of 255, about two thirds, since
        // they are drawn over it.
        QColor fill = m_series[s].color;
        if (s > 0)
            fill.setAlpha(170);
        area->setBrush(fill);
        area->setPen(QPen(m_series[s].color.darker(), 1));
        chart->addSeries(area);
        area->attachAxis(categories);
        area->attachAxis(values);
        // The horizontal axis is shared, so its categories come from the first series alone; the
        // labels of the others are not shown.
        if (s == 0 && s < m_data.labels.size())
            categories->append(m_data.labels[s]);
    }
    // Leaves 5 percent of room above the highest point: a top of 200 gives the range 0 to 210.
    // With no points or nothing above 0 the range is 0 to 1, so the axis never has zero length.
    values->setRange(0, top > 0 ? top * 1.05 : 1);
    // Area series span from the first category's centre to the last one's.
    if (categories->count() > 1)
        categories->setRange(categories->at(0), categories->at(categories->count() - 1));
    // The view gives up ownership of its former chart when another is set, so the pointer is
    // fetched first and deleted once the new chart is in place.
    QChart *old = d->view->chart();
    d->view->setChart(chart);
    delete old;
    d->view->setRubberBand(
        m_look.animatedZoom ? QChartView::RectangleRubberBand : QChartView::NoRubberBand);
}
