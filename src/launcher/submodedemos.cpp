/*
 * Builds three demo windows around the same component, differing in how the result of a run
 * reaches the window. The constructors create the component, and where there is one its query,
 * before they set the sub-mode and lay out the widgets from top to bottom. A click passes the
 * component to the environment's run. In the first window a callback then copies the SQL into the
 * edits; in the other two the result arrives through a query shared with the grid's binding. The
 * third window also carries state from one click to the next.
 */
#include "submodedemos.h"

#include "base/filecase.h"
#include "base/textlist.h"
#include "demoenv.h"
#include "modeler/enginequery.h"
#include "modeler/vrztcomp.h"
#include "querybinding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The cast of into is not checked at run time, so the layout passed must really be a QBoxLayout.
// The stretch after the button takes the rest of the row and keeps the button at the left.
QPushButton *goButton(QWidget *parent, QLayout *into)
{
    auto *go = new QPushButton(QStringLiteral("Go !"), parent);
    go->setObjectName(QStringLiteral("Button1"));
    auto *row = new QHBoxLayout;
    row->addWidget(go);
    row->addStretch();
    static_cast<QBoxLayout *>(into)->addLayout(row);
    return go;
}

// The presets go in before the window's constructor body runs, so what a window assigns there
// overrides them.
TVRZT *demoComponent(const TDemoEnvironment &env, QObject *parent)
{
    auto *c = new TVRZT(env.modeler, parent);
    c->setObjectName(QStringLiteral("VRZT1"));
    presetDemoComponent(*c);
    return c;
}

TEngineQuery *demoQuery(const TDemoEnvironment &env, QObject *parent, const char *name)
{
    auto *q = new TEngineQuery(env.engine(), parent);
    q->setObjectName(QLatin1String(name));
    return q;
}

} // namespace

TFRetSQL::TFRetSQL(const TDemoEnvironment &environment, QWidget *parent)
    : TDemoWindow(environment, QStringLiteral("FRetSQL"), QStringLiteral("VRZT Demo"), parent)
    , VRZT1(demoComponent(environment, this))
{
    VRZT1->PreloadedModel = QStringLiteral("Simple1.DML");
    VRZT1->SubMode = ztsm_ReturnSQL;
    // The handler ignores the argument and reads the results from VRZT1 itself, so they must still
    // be there when the callback runs.
    VRZT1->OnSQLReady = [this](TVRZT *) { VRZT1SQLReady(); };

    addTitle(QStringLiteral("VRZT User Mode, submode ") + quoted(QStringLiteral("ReturnSQL")));
    Button1 = goButton(this, column());
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    column()->addWidget(new QLabel(
        QStringLiteral("Following text is the SQL Query the user wanted to execute:"), this));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without wrapping, each line of the SQL stays one line in the edit and long ones scroll
    // sideways.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setFixedSize(520, 170);
    column()->addWidget(Memo1);
    column()->addWidget(new QLabel(
        QStringLiteral("Alias (none if heterogeneous SQL - aliases are placed within the query):"),
        this));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    column()->addWidget(Edit1);
    addOkButton();
    fixBorder();
}

void TFRetSQL::Button1Click()
{
    m_env.run(*VRZT1);
}

void TFRetSQL::VRZT1SQLReady()
{
    // The SQL is a list of lines; setting the joined text replaces what an earlier run left.
    Memo1->setPlainText(VRZT1->LastSQLQuery.join(u'\n'));
    Edit1->setText(VRZT1->LastAlias);
}

// Query1 must exist before DataSource1, which is built on a reference to it; members are
// initialised in the order the class declares them, so that order matters.
TFAutoSQL::TFAutoSQL(const TDemoEnvironment &environment, QWidget *parent)
    : TDemoWindow(environment, QStringLiteral("FAutoSQL"), QStringLiteral("VRZT Demo"), parent)
    , VRZT1(demoComponent(environment, this))
    , Query1(demoQuery(environment, this, "Query1"))
    , DataSource1(new TQueryBinding(*Query1, environment.prompt(), this))
{
    VRZT1->PreloadedModel = QStringLiteral("simple1.DML");
    VRZT1->SubMode = ztsm_AutoSQL;
    // The component and the grid's binding share this one query, which is how the result gets into
    // the grid without a callback here.
    VRZT1->setQuery(Query1);

    addTitle(QStringLiteral("VRZT User Mode - submode ") + quoted(QStringLiteral("AutoSQL")));
    Button1 = goButton(this, column());
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    DBGrid1 = new TDBQueryGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setFixedSize(560, 260);
    DBGrid1->setBinding(DataSource1);
    column()->addWidget(DBGrid1);
    addOkButton();
    fixBorder();
}

void TFAutoSQL::Button1Click()
{
    m_env.run(*VRZT1);
}

TFAutoRecall::TFAutoRecall(const TDemoEnvironment &environment, QWidget *parent)
    : TDemoWindow(
        environment, QStringLiteral("FAutoRecall"), QStringLiteral("VRZT Auto Recall Demo"), parent)
    , VRZT1(demoComponent(environment, this))
    , Query1(demoQuery(environment, this, "Query1"))
    , DataSource1(new TQueryBinding(*Query1, environment.prompt(), this))
{
    VRZT1->SubMode = ztsm_AutoSQL;
    VRZT1->setQuery(Query1);
    // Button1Click reads LastModel and LastQueryDef from the second call on; these two settings
    // ask for them.
    VRZT1->ReturnLastModel = true;
    VRZT1->ReturnLastQueryDef = true;

    addTitle(QStringLiteral("How to keep user's environment through multiple component calls"));
    Button1 = new QPushButton(QStringLiteral("Call and Recall VRZT !"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    auto *row = new QHBoxLayout;
    row->addWidget(Button1);
    row->addStretch();
    column()->addLayout(row);
    column()->addWidget(new QLabel(QStringLiteral("Query Result"), this));
    DBGrid1 = new TDBQueryGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setFixedSize(560, 240);
    DBGrid1->setBinding(DataSource1);
    column()->addWidget(DBGrid1);
    addOkButton();
    fixBorder();
}

void TFAutoRecall::Button1Click()
{
    if (m_firstCall) {
        try {
            // Both the search for the file and its reading stand inside the try, so a VrError from
            // either shows the message and ends the click without a run.
            VRZT1->PreloadedTStringsModel
                = TextList::loadFromFile(findFileIgnoringCase(kFirstModel)).lines();
        } catch (const VrError &e) {
            m_env.prompt().message(e.message(), QString(), TPrompt::Icon::Error);
            return;
        }
        // Reached only after a successful load: when the file fails, the next click tries it
        // again.
        m_firstCall = false;
    } else {
        VRZT1->PreloadedTStringsModel = VRZT1->LastModel;
        VRZT1->PreloadedTStringsQuery = VRZT1->LastQueryDef;
    }
    m_env.run(*VRZT1);
}
