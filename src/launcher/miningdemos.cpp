/*
 * Builds two windows that each pair a VRZT component, preset with a query file and locked against
 * design, with an engine query. A button runs the component, and when the query opens, the binding
 * announces its dataset. The first window's grid and chart are attached to the binding itself. The
 * second window turns the records into a decision cube and then tells the cube's source, which its
 * pivot, grid and graph share. The constructors make all these connections before a run can start.
 */
#include "miningdemos.h"

#include "decisionwidgets.h"
#include "demochart.h"
#include "demoenv.h"
#include "modeler/enginequery.h"
#include "modeler/vrztcomp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The general demonstration settings are applied first, so the query file, submode and design lock
// assigned after them are the values that stand. The parent owns the component.
TVRZT *miningComponent(const TDemoEnvironment &env, QObject *parent, const QString &query)
{
    auto *c = new TVRZT(env.modeler, parent);
    c->setObjectName(QStringLiteral("VRZT1"));
    presetDemoComponent(*c);
    c->PreloadedQuery = query;
    c->SubMode = ztsm_AutoSQL;
    c->LockQueryDesign = true;
    return c;
}

// The query is returned unopened. Its object name is more than a label: the binding puts it in
// front of the message about a declared field that the result lacks.
TEngineQuery *miningQuery(const TDemoEnvironment &env, QObject *parent, const char *name)
{
    auto *q = new TEngineQuery(env.engine(), parent);
    q->setObjectName(QLatin1String(name));
    q->DatabaseName = QStringLiteral("DBDEMOS");
    return q;
}

} // namespace

// Members are initialized in the order of their declaration, and the binding dereferences Query1,
// so Query1 has to stay declared before DataSource1.
TFAutoSQL2::TFAutoSQL2(const TDemoEnvironment &environment, QWidget *parent)
    : TDemoWindow(environment, QStringLiteral("FAutoSQL2"), QStringLiteral("VRZT Demo"), parent)
    , VRZT1(miningComponent(environment, this, kQueryFile))
    , Query1(miningQuery(environment, this, "Query1"))
    , DataSource1(new TQueryBinding(*Query1, environment.prompt(), this))
{
    VRZT1->setQuery(Query1);
    // The binding applies these declarations at the moment the query opens, so they must be set
    // before a run. If the result lacks one of the fields, an error is shown and the ready signal
    // is not sent.
    DataSource1->setDeclaredFields(declaredFields());

    addTitle(QStringLiteral("VRZT User Mode - submode ") + quoted(QStringLiteral("AutoSQL"))
        + QStringLiteral(" / auto preloaded Query / Lock Query Design"));
    auto *experience = new QLabel(quoted(QStringLiteral("The Data Mining Experience")), this);
    QFont f = experience->font();
    f.setBold(true);
    f.setPointSize(12);
    experience->setFont(f);
    experience->setStyleSheet(QStringLiteral("color: red"));
    column()->addWidget(experience);
    Button1 = new QPushButton(QStringLiteral("Go !"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addStretch();
    column()->addLayout(buttons);

    auto *content = new QHBoxLayout;
    DBGrid1 = new TDBQueryGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // The columns are set before the binding because the grid reads them while showing a dataset,
    // and setBinding shows one at once if the query is already open. Result fields not listed here
    // are hidden.
    DBGrid1->setColumns(
        { { QStringLiteral("Country"), 100 }, { QStringLiteral("SUM OF AmountPaid"), 76, right },
            { QStringLiteral("SUM OF ItemsTotal"), 84, right } });
    DBGrid1->setBinding(DataSource1);
    DBGrid1->setFixedSize(300, 380);
    content->addWidget(DBGrid1);

    DBChart1 = new TDBChart(this);
    DBChart1->setObjectName(QStringLiteral("DBChart1"));
    TChartLook look;
    look.title = QStringLiteral("VRZT Data Mining with Teechart©");
    look.titleColor = Qt::white;
    look.titleBold = true;
    look.gradientFrom = QColor(0, 255, 255); // aqua
    look.gradientTo = QColor(0, 0, 128); // navy
    look.depthPercent = 30;
    look.legend = Qt::AlignBottom;
    look.animatedZoom = true;
    DBChart1->setLook(look);
    // Both series use Country and differ in the sum they read. The field names must match the
    // result columns of the query file, as those in declaredFields do.
    DBChart1->setSeries({ { QStringLiteral("Items Total"), QStringLiteral("Country"),
                              QStringLiteral("SUM OF ItemsTotal"), Qt::blue },
        { QStringLiteral("Amout Paid"), QStringLiteral("Country"),
            QStringLiteral("SUM OF AmountPaid"), Qt::magenta } });
    DBChart1->setBinding(DataSource1);
    // The chart reports a failed read by signal, so the message is passed to the prompt here.
    connect(DBChart1, &TDBChart::readFailed, this, [this](const QString &message) {
        m_env.prompt().message(message, QString(), TPrompt::Icon::Error);
    });
    DBChart1->setFixedSize(460, 380);
    content->addWidget(DBChart1);
    column()->addLayout(content);
    addOkButton();
    fixBorder();
}

// Country has an empty label, which leaves the dataset's own label in place. The two sums are
// declared as currency, so the binding aligns them right and gives them a format with two
// decimals.
QList<TDeclaredField> TFAutoSQL2::declaredFields()
{
    return { { QStringLiteral("Country"), ftString, QString(), 24 },
        { QStringLiteral("SUM OF ItemsTotal"), ftCurrency, QStringLiteral("Items Total"), 13 },
        { QStringLiteral("SUM OF AmountPaid"), ftCurrency, QStringLiteral("Amout Paid"), 13 } };
}

void TFAutoSQL2::Button1Click()
{
    m_env.run(*VRZT1);
}

TFmining::TFmining(const TDemoEnvironment &environment, QWidget *parent)
    : TDemoWindow(environment, QStringLiteral("Fmining"),
        QStringLiteral("VRZT Demo - Data Mining sample #2 - Cube and Chart"), parent)
    , VRZT1(miningComponent(environment, this, kQueryFile))
    , DecisionQuery1(miningQuery(environment, this, "DecisionQuery1"))
    , DataSource1(new TQueryBinding(*DecisionQuery1, environment.prompt(), this))
    , DecisionSource1(new TDecisionSource(this))
{
    VRZT1->setQuery(DecisionQuery1);
    // The map and limits are in place before the first dataset arrives, since rebuildCube passes
    // only the records and a progress callback.
    DecisionSource1->cube().setDimensionMap(dimensionMap());
    DecisionSource1->cube().setLimits(TCubeLimits { 5, 5, 1000000 });
    connect(DataSource1, &TQueryBinding::ready, this, &TFmining::rebuildCube);
    // When the query closes, the cube is emptied and its viewers are told, so they do not go on
    // showing figures from a result that is gone.
    connect(DataSource1, &TQueryBinding::released, this, [this] {
        DecisionSource1->cube().clear();
        DecisionSource1->cubeChanged();
    });

    auto *bar = new QHBoxLayout;
    DecisionPivot1 = new TDecisionPivot(this);
    DecisionPivot1->setObjectName(QStringLiteral("DecisionPivot1"));
    DecisionPivot1->setSource(DecisionSource1);
    bar->addWidget(DecisionPivot1, 1);
    Button1 = new QPushButton(QStringLiteral("Query data"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    bar->addWidget(Button1);
    BitBtn1 = new QPushButton(QStringLiteral("Close"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    bar->addWidget(BitBtn1);
    column()->addLayout(bar);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // A widget created with a splitter as parent is added to it, so the order of creation puts the
    // grid on the left and the graph on the right.
    DecisionGrid1 = new TDecisionGrid(Splitter1);
    DecisionGrid1->setObjectName(QStringLiteral("DecisionGrid1"));
    DecisionGrid1->setSource(DecisionSource1);
    DecisionGraph1 = new TDecisionGraph(Splitter1);
    DecisionGraph1->setObjectName(QStringLiteral("DecisionGraph1"));
    DecisionGraph1->setTitle(QStringLiteral("TDecisionGraph"));
    DecisionGraph1->setSource(DecisionSource1);
    Splitter1->setSizes({ 420, 380 });
    column()->addWidget(Splitter1, 1);
    resize(820, 520);
}

// The average is the one summary that also names the count column. Averages of groups can be
// combined only with their counts: 10 over one record and 40 over two give (10 + 80) / 3 = 30, not
// 25.
TDimensionMap TFmining::dimensionMap()
{
    const QString count = QStringLiteral("COUNT OF ItemsTotal");
    return { { { QStringLiteral("Payment"), QStringLiteral("PaymentMethod") },
                 { QStringLiteral("Terms"), QStringLiteral("Terms") },
                 { QStringLiteral("ShipVIA"), QStringLiteral("ShipVIA") } },
        { { count, TSummaryKind::Count, QString() },
            { QStringLiteral("SUM OF ItemsTotal"), TSummaryKind::Sum, QString() },
            { QStringLiteral("MAX OF ItemsTotal"), TSummaryKind::Max, QString() },
            { QStringLiteral("MIN OF ItemsTotal"), TSummaryKind::Min, QString() },
            { QStringLiteral("AVERAGE OF ItemsTotal"), TSummaryKind::Average, count } } };
}

void TFmining::Button1Click()
{
    m_env.run(*VRZT1);
}

// Runs inside the binding's ready signal, so the query's opening waits until the cube is built or
// has failed.
void TFmining::rebuildCube(TDataset &dataset)
{
    QProgressDialog progress(
        QStringLiteral("Building the decision cube..."), QStringLiteral("Cancel"), 0, 100, this);
    progress.setWindowTitle(QStringLiteral("Decision Cube"));
    progress.setWindowModality(Qt::WindowModal);
    // No dialog appears for a build expected to take less than half a second.
    progress.setMinimumDuration(500);
    TDecisionCube &cube = DecisionSource1->cube();
    try {
        cube.build(dataset, [&progress](qint16 percent, const QString &message) {
            // A negative percentage is shown as 0. For a modal dialog setValue also processes
            // events, which lets a click on Cancel arrive before wasCanceled is asked below.
            progress.setValue(percent < 0 ? 0 : percent);
            progress.setLabelText(message);
            return !progress.wasCanceled();
        });
    } catch (const VrError &e) {
        // An exception can leave the cube partly filled, so it is emptied before the message is
        // shown.
        cube.clear();
        m_env.prompt().message(e.message(), QString(), TPrompt::Icon::Error);
    }
    // Reached after success and after a caught failure alike, so the viewers also drop the
    // previous result when the build fails.
    DecisionSource1->cubeChanged();
}
