#pragma once

#include "base/dbinterface.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <memory>

class TQueryBinding;

// A series of the chart: its points are labelled by one field of the query and valued by
// another.
struct TChartSeriesDef
{
    QString title;
    QString labelField;
    QString valueField;
    QColor color;
};

// How the chart looks, as data.
struct TChartLook
{
    QString title;
    QColor titleColor = Qt::black;
    bool titleBold = false;
    QColor gradientFrom = Qt::white; // the background, top to bottom
    QColor gradientTo = Qt::white;
    int depthPercent = 0; // the depth of a three-dimensional look; 0: flat
    Qt::Alignment legend = Qt::AlignBottom;
    bool animatedZoom = false;
};

// The points of every series, read from a dataset from its first record to the end: one label
// and one value a record (a NULL value counts 0). A field the dataset lacks raises VrError.
struct TChartData
{
    QList<QStringList> labels; // per series
    QList<QList<double>> values;
    bool operator==(const TChartData &) const = default;
};
TChartData readChartData(TDataset &data, const QList<TChartSeriesDef> &series);

// A chart bound to a query: each time the query opens, its records are read (through a cursor
// of the chart's own, so a grid on the same query keeps its place) and drawn. The chart
// library stands behind this class alone.
class TDBChart : public QWidget
{
    Q_OBJECT
public:
    explicit TDBChart(QWidget *parent = nullptr);
    ~TDBChart() override;

    void setLook(const TChartLook &look);
    const TChartLook &look() const { return m_look; }
    void setSeries(const QList<TChartSeriesDef> &series);
    const QList<TChartSeriesDef> &series() const { return m_series; }
    void setBinding(TQueryBinding *binding);

    // What the chart shows now.
    const TChartData &data() const { return m_data; }
    void showData(const TChartData &data);

Q_SIGNALS:
    // A query the chart could not read; the message is the engine's.
    void readFailed(const QString &message);

private:
    void read(TDataset &dataset);
    void rebuild();

    struct Impl;
    std::unique_ptr<Impl> d;
    TChartLook m_look;
    QList<TChartSeriesDef> m_series;
    TChartData m_data;
};
