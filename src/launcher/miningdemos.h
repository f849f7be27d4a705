#pragma once

#include "decisioncube.h"
#include "demowindow.h"
#include "querybinding.h"

class QPushButton;
class QSplitter;
class TDBChart;
class TDBQueryGrid;
class TDecisionGraph;
class TDecisionGrid;
class TDecisionPivot;
class TDecisionSource;
class TEngineQuery;
class TVRZT;

// Data mining 1: a locked preloaded query whose run feeds a grid and a chart.
class TFAutoSQL2 : public TDemoWindow
{
    Q_OBJECT
public:
    static inline const QString kQueryFile = QStringLiteral("simple2.qry");
    static inline const QString kAlias = QStringLiteral("DBDEMOS");

    explicit TFAutoSQL2(const TDemoEnvironment &environment, QWidget *parent = nullptr);

    void Button1Click(); // "Go !"
    static QList<TDeclaredField> declaredFields();

    TVRZT *VRZT1;
    TEngineQuery *Query1;
    TQueryBinding *DataSource1;
    QPushButton *Button1;
    TDBQueryGrid *DBGrid1;
    TDBChart *DBChart1;
};

// Data mining 2: a locked preloaded query whose run rebuilds a decision cube shown by a pivot,
// a grid with totals and a graph.
class TFmining : public TDemoWindow
{
    Q_OBJECT
public:
    static inline const QString kQueryFile = QStringLiteral("Mining1.QRY");
    static inline const QString kAlias = QStringLiteral("DBDEMOS");

    explicit TFmining(const TDemoEnvironment &environment, QWidget *parent = nullptr);

    void Button1Click(); // "Query data"
    static TDimensionMap dimensionMap();
    // Builds the cube from the query's records under the progress dialog; a failure is shown
    // and leaves the cube empty.
    void rebuildCube(TDataset &dataset);

    TVRZT *VRZT1;
    TEngineQuery *DecisionQuery1;
    TQueryBinding *DataSource1;
    TDecisionSource *DecisionSource1;
    TDecisionPivot *DecisionPivot1;
    QPushButton *Button1;
    QPushButton *BitBtn1;
    QSplitter *Splitter1;
    TDecisionGrid *DecisionGrid1;
    TDecisionGraph *DecisionGraph1;
};
