/*
 * Builds the demo's main dialog and links the modeler VRZT1 to the two tables of the data module.
 * The window has two heights: the short one shows the start button, the tall one adds the pages
 * where models and queries are edited, added, deleted and opened. The modeler asks for models and
 * queries through callbacks, which run a load window and then read the table's current record, so
 * choosing a record means making it current. Pending edits are posted when the dialog closes.
 */
#include "fstoremain.h"

#include "base/error.h"
#include "fstoredm3.h"
#include "modeler/vrztcomp.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Line break used inside the tooltips.
const QString kCrLf = QStringLiteral("\r\n");

QPushButton *pushButton(QWidget *parent, const char *name, const QString &text,
    const QString &hint = QString())
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    return b;
}

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

// The data module and the four store windows are held by reference and not owned, so they must
// outlive this dialog. VRZT1 is its child and is deleted with it.
TFStoreMain::TFStoreMain(const TStorageEnvironment &environment, TFstoreDM3 &dm,
    TFStore2 &store2, TFStore4 &store4, TFStore5 &store5, TFStore6 &store6, QWidget *parent)
    : QDialog(parent)
    , VRZT1(new TVRZT(environment.modeler, this))
    , m_env(environment)
    , m_dm(dm)
    , m_store2(store2)
    , m_store4(store4)
    , m_store5(store5)
    , m_store6(store6)
{
    setObjectName(QStringLiteral("FStoreMain"));
    setWindowTitle(QStringLiteral("Database Stored Models and Queries"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    VRZT1->setObjectName(QStringLiteral("VRZT1"));
    VRZT1->MainMode = ztmm_user;
    VRZT1->WindowState = Qt::WindowMaximized;
    VRZT1->ConfirmOnExit = false;
    VRZT1->ZTIniFileName = QStringLiteral("DATAMODELER.INI");
    // These callbacks are how the modeler reaches the database; they are set before a button can
    // start it.
    VRZT1->OnLoadModel = [this](TVRZT *s, QStringList &m, QString &n) { VRZT1LoadModel(s, m, n); };
    VRZT1->OnLoadQuery = [this](TVRZT *s, QStringList &q, QString &qn, bool &check,
                             QStringList &m, QString &mn) { VRZT1LoadQuery(s, q, qn, check, m, mn); };
    // Mind the order: OnSaveQuery passes the model before the query, OnLoadQuery the query before
    // the model. Both pairs have the same types, so a swap would compile.
    VRZT1->OnSaveQuery = [this](TVRZT *s, const QStringList &m, const QString &mn,
                             const QStringList &q, const QString &qn) {
        VRZT1SaveQuery(s, m, mn, q, qn);
    };

    // Placed by hand, as the two heights demand: the top part fits in the short one.
    constexpr int width = 680;
    Label1 = label(this,
        "Label1",
        QStringLiteral("This demo shows how Models and Queries can be stored and retrieved to/from a Database"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setWordWrap(true);
    Label1->setGeometry(8, 4, width - 16, 30);

    // The close button lies under the open one; one of the two shows at a time.
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    SpeedButton2->setGeometry(8, 40, 24, 24);
    Label3 = label(this, "Label3", QStringLiteral("Close developer window"));
    Label3->setGeometry(36, 44, 170, 18);
    // Shares the rectangle of SpeedButton2, as Label2 does that of Label3. FormResize must
    // therefore keep exactly one pair visible.
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    SpeedButton1->setGeometry(8, 40, 24, 24);
    Label2 = label(this, "Label2", QStringLiteral("See developer parameters"));
    Label2->setGeometry(36, 44, 170, 18);

    Button1 = pushButton(this, "Button1", QStringLiteral("User Mode Go !"),
        QStringLiteral("User mode") + kCrLf + QStringLiteral("Database managing is transparent"));
    Button1->setFont(bold);
    Button1->setGeometry(300, 38, 150, 28);
    BitBtn1 = pushButton(this, "BitBtn1", QStringLiteral("&Close"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    BitBtn1->setGeometry(width - 108, 38, 100, 28);

    // Nothing hides the widgets from here down; the height of the window decides whether they can
    // be seen.
    Label4 = label(this, "Label4", QStringLiteral("Data below are generally reserved to the developer"));
    Label4->setGeometry(8, 104, width - 16, 18);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The height leaves a margin of 8 below the pages in the tall window, matching the 8 at either
    // side.
    PageControl1->setGeometry(8, 124, width - 16, kTallHeight - 124 - 8);

    // Builds one page: a group box with the grid, the navigator below it and a column for buttons
    // at the right. The box, grid and navigator are handed back through reference parameters, so
    // the members are set here; the returned layout takes the page's own buttons.
    auto page = [&](const char *name, const QString &title, const QString &group,
                    QGroupBox *&box, TEditableTableModel &model,
                    const QList<TStoreGrid::Column> &columns, TStoreGrid *&grid,
                    TStoreNavigator *&navigator, const char *gridName, const char *navName) {
        // The flag sits on the model, not on this grid, so other views of the same model get
        // editable items too.
        model.setEditable(true); // the developer's pages edit the records in place
        // Made without a parent, as addTab hands it to the tab widget.
        auto *sheet = new TTabSheet;
        sheet->setObjectName(QLatin1String(name));
        PageControl1->addTab(sheet, title);
        box = new QGroupBox(group, sheet);
        auto *sheetLayout = new QVBoxLayout(sheet);
        sheetLayout->addWidget(box);
        grid = new TStoreGrid(model, columns, m_env.prompt(), box);
        grid->setObjectName(QLatin1String(gridName));
        navigator = new TStoreNavigator(model, m_env.prompt(), box);
        navigator->setObjectName(QLatin1String(navName));
        auto *inside = new QGridLayout(box);
        inside->addWidget(grid, 0, 0);
        auto *buttons = new QVBoxLayout;
        inside->addLayout(buttons, 0, 1);
        inside->addWidget(navigator, 1, 0, Qt::AlignLeft);
        return buttons;
    };
    QVBoxLayout *modelButtons = page("TabSheet1", QStringLiteral("Models"),
        QStringLiteral("Managing Models in the database. This will be the original model storing "
                       "area (not modified by the user)"),
        GroupBox1, dm.modelsView(),
        { { QStringLiteral("ModelName"), 294 }, { QStringLiteral("CreatedOn"), 100 },
            { QStringLiteral("ModifiedOn"), 100 } },
        DBGrid1, DBNavigator1, "DBGrid1", "DBNavigator1");
    Button2 = pushButton(this, "Button2", QStringLiteral("Add a Model"),
        QStringLiteral("Add a previously saved Model") + kCrLf + QStringLiteral("to the database"));
    Button3 = pushButton(this, "Button3", QStringLiteral("Delete"),
        QStringLiteral("Delete current model from") + kCrLf + QStringLiteral("the database"));
    Button4 = pushButton(this, "Button4", QStringLiteral("Model info"),
        QStringLiteral("Display Model info"));
    for (QPushButton *b : { Button2, Button3, Button4 })
        modelButtons->addWidget(b);
    modelButtons->addStretch();

    QVBoxLayout *queryButtons = page("TabSheet2", QStringLiteral("Queries"),
        QStringLiteral("Managing Queries in the database. This is the user's storage area"),
        GroupBox2, dm.userView(),
        { { QStringLiteral("QueryName"), 255 }, { QStringLiteral("ModelName"), 240 } }, DBGrid2,
        DBNavigator2, "DBGrid2", "DBNavigator2");
    Button5 = pushButton(this, "Button5", QStringLiteral("Delete"),
        QStringLiteral("Delete current query from") + kCrLf + QStringLiteral("the database"));
    Button6 = pushButton(this, "Button6", QStringLiteral("Query info"),
        QStringLiteral("Display Query info"));
    for (QPushButton *b : { Button5, Button6 })
        queryButtons->addWidget(b);
    queryButtons->addStretch();

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // accept() ends in done(), as reject() does, so each way of closing posts the pending edits
    // there.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    // The clicked index is ignored: the handlers work on the dataset's current record, which the
    // grid has to have moved to the clicked row.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, [this] { DBGrid2DblClick(); });

    // The width comes first because FormCreate leads to FormResize, which centres the window by
    // its width.
    setFixedWidth(width);
    registerLanguage(this);
    FormCreate();
}

void TFStoreMain::FormCreate()
{
    setHeight(kShortHeight);
    FormResize();
}

// A fixed height keeps the user from dragging the window to a size between the two. FormResize is
// called directly because Qt holds back the resize event of a hidden window until it is shown.
void TFStoreMain::setHeight(int height)
{
    setFixedHeight(height);
    resize(width(), height);
    FormResize();
}

void TFStoreMain::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // This cannot recurse, as FormResize moves the window but does not resize it.
    FormResize();
}

void TFStoreMain::FormResize()
{
    // A height other than kShortHeight counts as tall, so the comparison alone decides which pair
    // shows.
    const bool shortWindow = height() == kShortHeight;
    SpeedButton1->setVisible(shortWindow);
    Label2->setVisible(shortWindow);
    SpeedButton2->setVisible(!shortWindow);
    Label3->setVisible(!shortWindow);
    // Centres the window again after each change of height: on a screen 1920 wide, x is (1920 -
    // 680) / 2 = 620.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move((screen->geometry().width() - width()) / 2, (screen->geometry().height() - height()) / 2);
}

void TFStoreMain::done(int result)
{
    // Each table has its own try, so a failed post in the models does not keep the user's queries
    // from being posted.
    for (TEditableDataset *t : { &m_dm.Tblmodels(), &m_dm.TblUserStorage() }) {
        try {
            t->post();
        } catch (const EngineError &e) {
            m_env.prompt().message(e.message(), QString(), TPrompt::Icon::Error);
            // The refused change is given up after the message, so an invalid record cannot keep
            // the window from closing.
            t->cancel();
        }
    }
    // Makes the grids read the tables again, so that a cancelled value does not stay on display.
    m_dm.modelsView().reset();
    m_dm.userView().reset();
    QDialog::done(result);
}

void TFStoreMain::SpeedButton1Click()
{
    // FormResize then swaps this button for SpeedButton2, which leads back to the short window.
    setHeight(kTallHeight);
}

void TFStoreMain::SpeedButton2Click()
{
    setHeight(kShortHeight);
}

void TFStoreMain::Button1Click()
{
    // Starts with the preloaded lists empty, since both double-click handlers clear them after
    // their run; the user loads a model through VRZT1LoadModel instead.
    m_env.run(*VRZT1);
}

void TFStoreMain::Button2Click()
{
    TPrompt::FileRequest request;
    request.caption = QStringLiteral("Choose a model to add");
    request.directory = QStringLiteral("../Models");
    request.filters = QStringList { QStringLiteral("VRZT Models (*.DML)") };
    request.defaultSuffix = QStringLiteral("DML");
    const QString file = m_env.prompt().openFileName(request);
    // An empty name means that no file was chosen.
    if (file.isEmpty())
        return;
    try {
        m_dm.addModel(file);
    } catch (const VrError &e) {
        // The record is cancelled; the user is told it was not added.
        m_env.prompt().message(e.message(), QString(), TPrompt::Icon::Error);
    }
}

// Shared by both delete buttons. It acts on the table's current record, asks nothing when the
// table is empty and takes an answer other than Yes as a refusal. An error from the engine is
// shown, not passed on.
void TFStoreMain::deleteCurrent(TEditableDataset &table, const QString &question, const QString &title)
{
    if (table.recordCount() == 0)
        return;
    if (m_env.prompt().ask(question, title, TPrompt::Buttons(TPrompt::Yes) | TPrompt::No,
            TPrompt::No, TPrompt::Icon::Question)
        != TPrompt::Yes)
        return;
    try {
        table.remove();
    } catch (const EngineError &e) {
        m_env.prompt().message(e.message(), QString(), TPrompt::Icon::Error);
    }
}

void TFStoreMain::Button3Click()
{
    deleteCurrent(m_dm.Tblmodels(),
        QStringLiteral("Do you really want to delete this model from the table ?"),
        QStringLiteral("Delete current Model from the database"));
}

void TFStoreMain::Button5Click()
{
    deleteCurrent(m_dm.TblUserStorage(),
        QStringLiteral("Do you really want to delete this query from the table ?"),
        QStringLiteral("Delete current Query from the database"));
}

void TFStoreMain::Button4Click()
{
    const TEditableDataset &t = m_dm.Tblmodels();
    const QString name = TFstoreDM3::text(t, QStringLiteral("ModelName"));
    // An empty name stands for no usable record, which covers an empty table as well.
    if (name.isEmpty())
        return;
    const QStringList model = TFstoreDM3::lines(t, QStringLiteral("ModelText"));
    QStringList comment;
    QString date;
    // The comment and the tables are both taken from the stored text. If either call fails the
    // window stays closed, even though Memo1 and Edit1 may already be filled; the next successful
    // call overwrites them.
    if (!VRZT1->GetModelComment(model, comment, date))
        return;
    m_store2.Memo1->setPlainText(comment.join(u'\n'));
    m_store2.Edit1->setText(name);
    QStringList tables;
    if (!VRZT1->GetModelTables(model, tables))
        return;
    m_store2.Memo2->setPlainText(tables.join(u'\n'));
    m_env.runModal(m_store2);
}

void TFStoreMain::Button6Click()
{
    const TEditableDataset &t = m_dm.TblUserStorage();
    // Tests for a missing record by eof(), not by name, so a query without a name can still be
    // inspected.
    if (t.eof())
        return;
    QStringList comment;
    QString date;
    if (!VRZT1->GetQueryComment(TFstoreDM3::lines(t, QStringLiteral("QueryText")), comment, date))
        return;
    m_store6.Memo1->setPlainText(comment.join(u'\n'));
    m_store6.Edit1->setText(TFstoreDM3::text(t, QStringLiteral("QueryName")));
    m_env.runModal(m_store6);
}

void TFStoreMain::DBGrid1DblClick()
{
    const TEditableDataset &t = m_dm.Tblmodels();
    if (TFstoreDM3::text(t, QStringLiteral("ModelName")).isEmpty())
        return;
    // The lists must be set before the run and cleared after it. Left filled, they would still be
    // there when Button1Click starts the modeler next.
    VRZT1->PreloadedTStringsModel = TFstoreDM3::lines(t, QStringLiteral("ModelText"));
    m_env.run(*VRZT1);
    VRZT1->PreloadedTStringsModel.clear();
}

void TFStoreMain::DBGrid2DblClick()
{
    const TEditableDataset &t = m_dm.TblUserStorage();
    if (TFstoreDM3::text(t, QStringLiteral("QueryName")).isEmpty())
        return;
    // The model comes from the query's own record, not from the models table, so the query can be
    // opened even after its model was deleted there or changed.
    VRZT1->PreloadedTStringsModel = TFstoreDM3::lines(t, QStringLiteral("Modeltext"));
    VRZT1->PreloadedTStringsQuery = TFstoreDM3::lines(t, QStringLiteral("QueryText"));
    m_env.run(*VRZT1);
    VRZT1->PreloadedTStringsModel.clear();
    VRZT1->PreloadedTStringsQuery.clear();
}

// The reference parameters are the whole answer. When the window is cancelled or the table is
// empty they keep what the modeler passed in, so both are assigned after the last check.
void TFStoreMain::VRZT1LoadModel(TVRZT *, QStringList &model, QString &modelName)
{
    if (m_env.runModal(m_store4) != QDialog::Accepted)
        return;
    const TEditableDataset &t = m_dm.Tblmodels();
    if (t.eof()) // an empty table: nothing was chosen
        return;
    modelName = TFstoreDM3::text(t, QStringLiteral("ModelName"));
    model = TFstoreDM3::lines(t, QStringLiteral("ModelText"));
}

void TFStoreMain::VRZT1LoadQuery(TVRZT *, QStringList &query, QString &queryName,
    bool &checkModel, QStringList &model, QString &modelName)
{
    // The load window returns no choice of its own: the record current in the user's table after
    // it is accepted is the chosen query.
    if (m_env.runModal(m_store5) != QDialog::Accepted)
        return;
    const TEditableDataset &t = m_dm.TblUserStorage();
    if (t.eof())
        return;
    query = TFstoreDM3::lines(t, QStringLiteral("QueryText"));
    queryName = TFstoreDM3::text(t, QStringLiteral("QueryName"));
    // The query opens with the model stored beside it, which it was made on.
    checkModel = false;
    model = TFstoreDM3::lines(t, QStringLiteral("Modeltext"));
    modelName = TFstoreDM3::text(t, QStringLiteral("ModelName"));
}

void TFStoreMain::VRZT1SaveQuery(TVRZT *, const QStringList &model, const QString &modelName,
    const QStringList &query, const QString &queryName)
{
    // The dialog starts with the query's present name, so confirming it unchanged replaces the
    // stored record, while a new name adds one beside it. Cancel gives no value and nothing is
    // written.
    const std::optional<QString> name = m_env.prompt().input(
        QStringLiteral("Save Query"), QStringLiteral("Input the Query name:"), queryName);
    if (!name)
        return;
    try {
        m_dm.saveQuery(model, modelName, query, *name);
    } catch (const VrError &e) {
        // The record is cancelled; the user must know the query was not saved.
        m_env.prompt().message(e.message(), QString(), TPrompt::Icon::Error);
    }
}
