/*
 * Builds and runs the four-step export wizard: choose fields, choose a destination type, fill in
 * its parameters, export. The pages are built once in code; initialise() ties the dialog to a
 * dataset and resets choices, with m_ready holding the handlers off while it runs. "Export !"
 * gathers the controls into a job, hands it with the frame to the export function of the chosen
 * type and waits for it. The window's events are still processed during that call, so the flag
 * m_exporting keeps other buttons, closing and a second export from interfering.
 */
#include "f_vrxfer1.h"

#include "fxfwait.h"

#include "export/asciiexport.h"
#include "export/calc/calcbridgelink.h"
#include "export/calc/excel.h"
#include "export/calc/spreadsheetexport.h"
#include "export/fileexport.h"
#include "export/tableexport.h"

#include "base/dbinterface.h"
#include "base/prompt.h"
#include "support/langserver.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The names matter beyond debugging: defaultCaptions uses them as the keys of the caption lines,
// so a renamed control changes its key.
template <class T> T *named(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    return named(new QLabel(text, parent), name);
}

QLineEdit *edit(QWidget *parent, const char *name)
{
    return named(new QLineEdit(parent), name);
}

QCheckBox *check(QWidget *parent, const char *name, const QString &text)
{
    return named(new QCheckBox(text, parent), name);
}

QToolButton *browseButton(QWidget *parent, const char *name)
{
    auto *b = named(new QToolButton(parent), name);
    b->setText(QStringLiteral("..."));
    return b;
}

QToolButton *moveButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = named(new QToolButton(parent), name);
    b->setText(text);
    b->setFixedWidth(32);
    return b;
}

// The bold heading of a step.
QLabel *heading(QWidget *parent, const char *name, const QString &text)
{
    auto *p = label(parent, name, text);
    QFont f = p->font();
    f.setBold(true);
    p->setFont(f);
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Raised);
    p->setAlignment(Qt::AlignCenter);
    p->setMinimumHeight(22);
    return p;
}

void colour(QLabel *l, const QColor &c)
{
    // A changed copy is set back, since the label hands out its palette as const.
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

// Qt's filter form of a "Caption (*.EXT)|*.EXT|..." filter: its captions.
QStringList qtFilters(const QString &filter)
{
    QStringList out;
    // "Lotus 123 (*.WK1)|*.WK1|Excel sheet (*.XLS)|*.XLS" splits into four parts, and parts 0 and
    // 2 are kept. These captions already hold the pattern in brackets, the form Qt reads; a last
    // part without a partner is dropped.
    const QStringList parts = filter.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i];
    return out;
}

const QString kIdle = QStringLiteral("00:00:00");
const QString kStarting = QStringLiteral("Starting the spreadsheet program...");

} // namespace

TXferChoice::TXferChoice(
    const QString &title, const QStringList &items, int columns, QWidget *parent)
    : QWidget(parent)
    , m_box(new QGroupBox(title, this))
    , m_group(new QButtonGroup(this))
    , m_items(items)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_box);
    auto *grid = new QGridLayout(m_box);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setVerticalSpacing(0);
    // Rounded up: 3 items in 1 column take 3 rows, 2 items in 2 columns take 1. columns must be
    // above 0.
    const int rows = int((items.size() + columns - 1) / columns);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], m_box);
        // The button's id is the item's index, which lets itemIndex and setItemIndex work on ids.
        // Items run down a column before the next one begins.
        m_group->addButton(b, i);
        grid->addWidget(b, i % rows, i / rows);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // idClicked comes from clicks; setItemIndex checks a button without raising it.
    connect(m_group, &QButtonGroup::idClicked, this, &TXferChoice::clicked);
}

QString TXferChoice::title() const
{
    return m_box->title();
}

void TXferChoice::setTitle(const QString &title)
{
    m_box->setTitle(title);
}

int TXferChoice::itemIndex() const
{
    // -1 while no button is checked; the callers below that cast it to an enum raise it to 0
    // first.
    return m_group->checkedId();
}

void TXferChoice::setItemIndex(int index)
{
    // An index without a button leaves the choice as it was.
    if (QAbstractButton *b = m_group->button(index))
        b->setChecked(true);
}

TF_VRXFER1::TF_VRXFER1(TPrompt &prompt, TDatabaseEngine *engine, QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint)
    , beep([] { QApplication::beep(); })
    , m_prompt(prompt)
    , m_engine(engine)
    , m_frame(prompt, this)
{
    // Kept as a function so that the link is made when a spreadsheet export begins, not together
    // with the dialog.
    excelFactory = [] {
        return std::make_unique<TAdvExcel>(
            std::make_unique<CalcBridgeLink>(CalcBridgeSettings::standard(true)));
    };
    FormCreate();
}

TF_VRXFER1::~TF_VRXFER1()
{
    // The wait window is reached through static calls, and is closed here in case it is still up
    // when the dialog goes.
    TFXFwait::closeWindow();
}

QWidget *TF_VRXFER1::buildFieldsPage()
{
    // Built without a parent; FormCreate adds it to nb1, which then owns it. The same holds for
    // the other three pages.
    auto *page = named(new QWidget, "FIELDS");
    Panel1 = heading(page, "Panel1", QStringLiteral("Step #1 : Field selection"));
    Label1 = label(page, "Label1", QStringLiteral("Source table fields"));
    Label2 = label(page, "Label2", QStringLiteral("Destination table fields"));
    lbSource = named(new QListWidget(page), "lbSource");
    lbDestination = named(new QListWidget(page), "lbDestination");
    SpeedButton3 = moveButton(page, "SpeedButton3", QStringLiteral(">"));
    SpeedButton4 = moveButton(page, "SpeedButton4", QStringLiteral(">>"));
    SpeedButton5 = moveButton(page, "SpeedButton5", QStringLiteral("<<"));
    SpeedButton6 = moveButton(page, "SpeedButton6", QStringLiteral("<"));
    auto *buttons = new QVBoxLayout;
    buttons->addStretch();
    for (QToolButton *b : { SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6 })
        buttons->addWidget(b);
    buttons->addStretch();
    auto *grid = new QGridLayout(page);
    grid->addWidget(Panel1, 0, 0, 1, 3);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(Label2, 1, 2);
    grid->addWidget(lbSource, 2, 0);
    grid->addLayout(buttons, 2, 1);
    grid->addWidget(lbDestination, 2, 2);

    connect(SpeedButton3, &QToolButton::clicked, this, &TF_VRXFER1::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TF_VRXFER1::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TF_VRXFER1::SpeedButton5Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &TF_VRXFER1::SpeedButton6Click);
    // A double-click runs the button's handler, which works on the list's current item; the item
    // the signal carries is not passed on.
    connect(lbSource, &QListWidget::itemDoubleClicked, this, &TF_VRXFER1::SpeedButton3Click);
    connect(lbDestination, &QListWidget::itemDoubleClicked, this, &TF_VRXFER1::SpeedButton6Click);
    return page;
}

QWidget *TF_VRXFER1::buildDestPage()
{
    auto *page = named(new QWidget, "DEST");
    Panel2 = heading(page, "Panel2", QStringLiteral("Step #2 : Destination type"));
    QStringList types;
    // The buttons stand in the order of the enum's values, because destination() casts the index
    // straight back.
    for (int i = 0; i < ExportRules::kDestinationCount; ++i)
        types << ExportRules::destinationCaption(Destination(i));
    rgType = named(new TXferChoice(QString(), types, 1, page), "rgType");
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(Panel2);
    layout->addWidget(rgType);
    layout->addStretch();
    return page;
}

QWidget *TF_VRXFER1::buildParamsPage()
{
    auto *page = named(new QWidget, "DESTPARAMS");
    Panel3 = heading(page, "Panel3", QStringLiteral("Step #3 : Destination Parameters"));
    Label3 = label(page, "Label3", QStringLiteral("Database type"));
    colour(Label3, QColor(0, 0, 128));
    Label3->setAlignment(Qt::AlignCenter);
    nb2 = named(new QStackedWidget(page), "nb2");

    nb2Local = named(new QWidget, "nb2Local");
    Label4 = label(nb2Local, "Label4", QStringLiteral("Physical Table Name"));
    Edit1 = edit(nb2Local, "Edit1");
    SpeedButton1 = browseButton(nb2Local, "SpeedButton1");
    Label5 = label(nb2Local, "Label5", QStringLiteral("...OR..."));
    Label5->setAlignment(Qt::AlignCenter);
    Label6 = label(nb2Local, "Label6", QStringLiteral("Alias and Table name"));
    ComboBox1 = named(new QComboBox(nb2Local), "ComboBox1");
    Edit2 = edit(nb2Local, "Edit2");
    Label16 = label(nb2Local, "Label16", QStringLiteral("Table level"));
    ComboBox3 = named(new QComboBox(nb2Local), "ComboBox3");
    {
        auto *g = new QGridLayout(nb2Local);
        g->addWidget(Label4, 0, 0, 1, 2);
        g->addWidget(Edit1, 1, 0);
        g->addWidget(SpeedButton1, 1, 1);
        g->addWidget(Label5, 2, 0, 1, 2);
        g->addWidget(Label6, 3, 0, 1, 2);
        auto *row = new QHBoxLayout;
        row->addWidget(ComboBox1, 1);
        row->addWidget(Edit2, 1);
        g->addLayout(row, 4, 0, 1, 2);
        auto *level = new QHBoxLayout;
        level->addWidget(Label16);
        level->addWidget(ComboBox3);
        level->addStretch();
        g->addLayout(level, 5, 0, 1, 2);
        g->setRowStretch(6, 1);
    }

    nb2SQLDB = named(new QWidget, "nb2SQLDB");
    Label7 = label(nb2SQLDB, "Label7", QStringLiteral("Alias and Table name"));
    ComboBox2 = named(new QComboBox(nb2SQLDB), "ComboBox2");
    Edit3 = edit(nb2SQLDB, "Edit3");
    {
        auto *g = new QGridLayout(nb2SQLDB);
        g->addWidget(Label7, 0, 0, 1, 2);
        g->addWidget(ComboBox2, 1, 0);
        g->addWidget(Edit3, 1, 1);
        g->setRowStretch(2, 1);
    }

    nb2SQLScript = named(new QWidget, "nb2SQLScript");
    Label8 = label(nb2SQLScript, "Label8", QStringLiteral("Complete file name"));
    Edit4 = edit(nb2SQLScript, "Edit4");
    SpeedButton2 = browseButton(nb2SQLScript, "SpeedButton2");
    {
        auto *g = new QGridLayout(nb2SQLScript);
        g->addWidget(Label8, 0, 0, 1, 2);
        g->addWidget(Edit4, 1, 0);
        g->addWidget(SpeedButton2, 1, 1);
        g->setRowStretch(2, 1);
    }

    nb2ASCII = named(new QWidget, "nb2ASCII");
    CheckBox1 = check(nb2ASCII, "CheckBox1", QStringLiteral("Fixed length"));
    CheckBox2 = check(nb2ASCII, "CheckBox2", QStringLiteral("Include field names row"));
    CheckBox3 = check(nb2ASCII, "CheckBox3", QStringLiteral("ANSI to ASCII translation"));
    Label9 = label(nb2ASCII, "Label9", QStringLiteral("Field delimiter"));
    Edit5 = edit(nb2ASCII, "Edit5");
    CheckBox4 = check(nb2ASCII, "CheckBox4", QStringLiteral("Delimit numeric fields"));
    CheckBox5 = check(nb2ASCII, "CheckBox5", QStringLiteral("Delimit date, time fields"));
    Label10 = label(nb2ASCII, "Label10", QStringLiteral("Field separater"));
    Edit6 = edit(nb2ASCII, "Edit6");
    rgdatefmt = named(new TXferChoice(QStringLiteral("Date format"),
                          { QStringLiteral("MM/DD/YYYY"), QStringLiteral("DD/MM/YYYY"),
                              QStringLiteral("YYYY/MM/DD") },
                          1, nb2ASCII),
        "rgdatefmt");
    Label11 = label(nb2ASCII, "Label11", QStringLiteral("Date separater"));
    Edit7 = edit(nb2ASCII, "Edit7");
    CheckBox6 = check(nb2ASCII, "CheckBox6", QStringLiteral("Fill missing date digit with 0"));
    rgtimefmt = named(new TXferChoice(QStringLiteral("Time format"),
                          { QStringLiteral("HH:MM:SS"), QStringLiteral("HH:MM") }, 2, nb2ASCII),
        "rgtimefmt");
    Label12 = label(nb2ASCII, "Label12", QStringLiteral("Time separater"));
    Edit8 = edit(nb2ASCII, "Edit8");
    CheckBox7 = check(nb2ASCII, "CheckBox7", QStringLiteral("Fill missing time digit with 0"));
    Label13 = label(nb2ASCII, "Label13", QStringLiteral("Decimal char"));
    Edit9 = edit(nb2ASCII, "Edit9");
    CheckBox8 = check(nb2ASCII, "CheckBox8", QStringLiteral("Strip off delimiter in string"));
    CheckBox9 = check(nb2ASCII, "CheckBox9", QStringLiteral("Strip off separator in string"));
    Label14 = label(nb2ASCII, "Label14", QStringLiteral("Replace missing data with"));
    Edit10 = edit(nb2ASCII, "Edit10");
    Label34 = label(nb2ASCII, "Label34", QStringLiteral("File name:"));
    Edit13 = edit(nb2ASCII, "Edit13");
    SpeedButton7 = browseButton(nb2ASCII, "SpeedButton7");
    for (QLineEdit *e : { Edit5, Edit6, Edit7, Edit8, Edit9 })
        e->setMaximumWidth(36);
    {
        auto *g = new QGridLayout(nb2ASCII);
        g->setContentsMargins(2, 2, 2, 2);
        g->setVerticalSpacing(0);
        // Sets a label beside its narrow box and pushes both to the left of the grid cell.
        auto small = [&](QLabel *l, QLineEdit *e) {
            auto *h = new QHBoxLayout;
            h->addWidget(l);
            h->addWidget(e);
            h->addStretch();
            return h;
        };
        g->addWidget(CheckBox1, 0, 0);
        g->addWidget(CheckBox2, 1, 0);
        g->addWidget(CheckBox3, 2, 0);
        g->addLayout(small(Label9, Edit5), 3, 0);
        g->addWidget(CheckBox4, 4, 0);
        g->addWidget(CheckBox5, 5, 0);
        g->addLayout(small(Label10, Edit6), 6, 0);
        g->addWidget(CheckBox8, 7, 0);
        g->addWidget(CheckBox9, 8, 0);
        g->addWidget(rgdatefmt, 0, 1, 3, 1);
        g->addLayout(small(Label11, Edit7), 3, 1);
        g->addWidget(CheckBox6, 4, 1);
        g->addWidget(rgtimefmt, 5, 1, 2, 1);
        g->addLayout(small(Label12, Edit8), 7, 1);
        g->addWidget(CheckBox7, 8, 1);
        g->addLayout(small(Label13, Edit9), 9, 0);
        auto *missing = new QHBoxLayout;
        missing->addWidget(Label14);
        missing->addWidget(Edit10, 1);
        g->addLayout(missing, 10, 0, 1, 2);
        auto *file = new QHBoxLayout;
        file->addWidget(Label34);
        file->addWidget(Edit13, 1);
        file->addWidget(SpeedButton7);
        g->addLayout(file, 11, 0, 1, 2);
    }

    nb2WordExcel = named(new QWidget, "nb2WordExcel");
    Label15 = label(nb2WordExcel, "Label15", QStringLiteral("No specific parameters..."));
    (new QVBoxLayout(nb2WordExcel))->addWidget(Label15);

    // nb2 takes ownership of the pages. showStep picks them by pointer, so their order here does
    // not matter.
    for (QWidget *p : { nb2Local, nb2SQLDB, nb2SQLScript, nb2ASCII, nb2WordExcel })
        nb2->addWidget(p);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(2);
    layout->addWidget(Panel3);
    layout->addWidget(Label3);
    layout->addWidget(nb2, 1);

    connect(SpeedButton1, &QToolButton::clicked, this, &TF_VRXFER1::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TF_VRXFER1::SpeedButton2Click);
    connect(SpeedButton7, &QToolButton::clicked, this, &TF_VRXFER1::SpeedButton7Click);
    return page;
}

QWidget *TF_VRXFER1::buildLaunchPage()
{
    auto *page = named(new QWidget, "LAUNCH");
    Panel4 = heading(page, "Panel4", QStringLiteral("Last Step: Export Data"));
    Label17 = label(page, "Label17", QStringLiteral("Source # records"));
    Edit12 = edit(page, "Edit12");
    Edit12->setReadOnly(true);
    Label18 = label(page, "Label18", QStringLiteral("# records to export"));
    Edit11 = edit(page, "Edit11");
    // The validator also stops pasted text, which the key filter below does not see; the filter
    // adds the beep. An empty box passes, and a table copy takes it as no limit.
    Edit11->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit11));
    Edit11->installEventFilter(this);
    Label19 = label(page, "Label19", QStringLiteral("progression..."));
    Label20 = label(page, "Label20", QStringLiteral("Processing record #"));
    Label21 = label(page, "Label21", QStringLiteral("?"));
    Label22 = label(page, "Label22", QStringLiteral("/"));
    Label23 = label(page, "Label23", QString());
    Label24 = label(page, "Label24", QStringLiteral("Start time"));
    Label25 = label(page, "Label25", kIdle);
    Label26 = label(page, "Label26", QStringLiteral("Elapsed time"));
    Label27 = label(page, "Label27", kIdle);
    Label28 = label(page, "Label28", QStringLiteral("Left"));
    Label29 = label(page, "Label29", QStringLiteral("Records"));
    Label32 = label(page, "Label32", QStringLiteral("?"));
    Label30 = label(page, "Label30", QStringLiteral("Time"));
    Label31 = label(page, "Label31", kIdle);
    ProgressBar1 = named(new QProgressBar(page), "ProgressBar1");
    // Percent, as engineReport and the statistics give it. The bar, Label33 and the "Abort" button
    // stay hidden until an export needs them.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();
    Label33 = label(page, "Label33", QString());
    colour(Label33, QColor(128, 0, 128));
    Label33->hide();
    BitBtn2 = named(new QPushButton(QStringLiteral("Abort"), page), "BitBtn2");
    BitBtn2->hide();
    BitBtn4 = named(new QPushButton(QStringLiteral("Export !"), page), "BitBtn4");

    auto *g = new QGridLayout(page);
    g->setVerticalSpacing(3);
    g->addWidget(Panel4, 0, 0, 1, 4);
    g->addWidget(Label17, 1, 0);
    g->addWidget(Edit12, 1, 1);
    g->addWidget(Label18, 2, 0);
    g->addWidget(Edit11, 2, 1);
    g->addWidget(BitBtn4, 1, 3, 2, 1);
    g->addWidget(Label19, 3, 0);
    auto *processing = new QHBoxLayout;
    for (QLabel *l : { Label20, Label21, Label22, Label23 })
        processing->addWidget(l);
    processing->addStretch();
    g->addLayout(processing, 4, 0, 1, 4);
    g->addWidget(Label24, 5, 0);
    g->addWidget(Label25, 5, 1);
    g->addWidget(Label26, 6, 0);
    g->addWidget(Label27, 6, 1);
    g->addWidget(Label28, 5, 2);
    auto *left = new QGridLayout;
    left->addWidget(Label29, 0, 0);
    left->addWidget(Label32, 0, 1);
    left->addWidget(Label30, 1, 0);
    left->addWidget(Label31, 1, 1);
    g->addLayout(left, 5, 3, 2, 1);
    g->addWidget(ProgressBar1, 7, 0, 1, 3);
    g->addWidget(Label33, 8, 0, 1, 3);
    g->addWidget(BitBtn2, 7, 3);
    g->setRowStretch(9, 1);

    connect(Edit11, &QLineEdit::textChanged, this, &TF_VRXFER1::Edit11Change);
    connect(BitBtn4, &QPushButton::clicked, this, &TF_VRXFER1::BitBtn4Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TF_VRXFER1::BitBtn2Click);
    return page;
}

void TF_VRXFER1::FormCreate()
{
    setObjectName(QStringLiteral("TF_VRXFER1"));
    setWindowTitle(QStringLiteral("VR X'Fer"));
    nb1 = named(new QStackedWidget(this), "nb1");
    // The order of these pages is the step number, 0 to 3, that showStep and the Prior and Next
    // handlers count by.
    nb1->addWidget(buildFieldsPage());
    nb1->addWidget(buildDestPage());
    nb1->addWidget(buildParamsPage());
    nb1->addWidget(buildLaunchPage());
    sbPrior = named(new QPushButton(QStringLiteral("Prior"), this), "sbPrior");
    sbNext = named(new QPushButton(QStringLiteral("Next"), this), "sbNext");
    BitBtn1 = named(new QPushButton(QStringLiteral("Cancel"), this), "BitBtn1");
    sbPrior->setEnabled(false);
    sbNext->setEnabled(false);
    // In a dialog a push button is otherwise an auto-default one, and Enter in an edit box could
    // press it. BitBtn2 and BitBtn4 exist by now because buildLaunchPage has run.
    for (QPushButton *b : { sbPrior, sbNext, BitBtn1, BitBtn2, BitBtn4 })
        b->setAutoDefault(false);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(sbPrior);
    bottom->addWidget(sbNext);
    bottom->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 4);
    layout->addWidget(nb1, 1);
    layout->addLayout(bottom);
    // 400 by 302 holds the pages in the small font they were drawn for; a larger system font
    // gets the height its ASCII page needs.
    setFixedSize(400, std::max(302, sizeHint().height()));

    // Connected after the pages are in: the first addWidget makes its page current and would call
    // the handler too early.
    connect(nb1, &QStackedWidget::currentChanged, this, &TF_VRXFER1::nb1PageChanged);
    connect(sbPrior, &QPushButton::clicked, this, &TF_VRXFER1::sbPriorClick);
    connect(sbNext, &QPushButton::clicked, this, &TF_VRXFER1::sbNextClick);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);

    // Comes last, when the controls it reads have been created. The server is inactive while it
    // receives captions and hints, and is switched on once it has both.
    m_lang = new TVRLangServer(this);
    m_lang->setObjectName(QStringLiteral("VRLangServer1"));
    m_lang->setActive(false);
    m_lang->setCaptions(defaultCaptions());
    m_lang->setHints(TVRLangServer::collectHints(this));
    m_lang->setActive(true);
}

// Makes lines such as "Label1=Source table fields" from the controls as they were built, so it has
// to run before their texts change.
QStringList TF_VRXFER1::defaultCaptions() const
{
    // Label21, Label25 and Label33 are left out, since a transfer rewrites them.
    const QList<const QObject *> controls { Label1, Label2, Panel1, Panel2, Label3, Panel3, Label4,
        Label5, Label6, Label16, Label7, Label8, Label9, Label10, Label11, Label12, Label13,
        Label14, Label34, CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, rgdatefmt,
        rgtimefmt, CheckBox6, CheckBox7, CheckBox8, CheckBox9, Label15, Label17, Label18, Label19,
        Label20, Label24, Label26, Label28, Label29, Label30, Panel4, BitBtn2, BitBtn4, sbPrior,
        sbNext, BitBtn1 };
    QStringList lines { QStringLiteral("TF_VRXFER1=VR X'Fer") };
    for (const QObject *c : controls) {
        // A choice box has no text property, so the value is invalid and the title is taken:
        // "rgdatefmt=Date format".
        const QVariant text = c->property("text");
        lines << c->objectName() + u'='
                + (text.isValid() ? text.toString() : c->property("title").toString());
    }
    return lines;
}

void TF_VRXFER1::initialise(TDataset *source, bool includeInvisible)
{
    // Held false until the end, so that handlers triggered by the resets below return at once. If
    // the dataset is missing or closed, the error leaves it false.
    m_ready = false;
    m_source = source;
    m_includeInvisible = includeInvisible;
    if (!source || !source->isActive())
        throw ExportError(kNoDataset);
    lbSource->clear();
    lbDestination->clear();
    for (int i = 0; i < source->fieldCount(); ++i) {
        const TDatasetField &f = source->field(i);
        // A hidden field is offered only when the caller asked for it.
        if (includeInvisible || f.visible)
            lbSource->addItem(f.def.name);
    }
    ComboBox1->clear();
    ComboBox2->clear();
    // Without an engine both alias lists stay empty.
    if (m_engine) {
        const QStringList aliases = m_engine->aliasNames();
        ComboBox1->addItems(aliases);
        ComboBox2->addItems(aliases);
    }
    // Counted once here; the "Export !" button and the record label work from this number.
    m_recordCount = source->recordCount();
    Edit12->setText(QString::number(m_recordCount));
    Label23->setText(Edit12->text());
    nb1->setCurrentIndex(0);
    // Called directly, because nb1PageChanged does nothing while m_ready is false.
    showStep(0);
    rgType->setItemIndex(int(Destination::Paradox));

    Edit4->clear();
    for (QCheckBox *c :
        { CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox6, CheckBox7, CheckBox8, CheckBox9 })
        c->setChecked(false);
    CheckBox5->setChecked(true);
    Edit5->setText(QStringLiteral("\""));
    Edit6->setText(QStringLiteral(","));
    rgdatefmt->setItemIndex(0);
    Edit7->setText(QStringLiteral("/"));
    rgtimefmt->setItemIndex(0);
    Edit8->setText(QStringLiteral(":"));
    Edit9->setText(QStringLiteral("."));
    for (QLineEdit *e : { Edit10, Edit1, Edit2, Edit3, Edit13 })
        e->clear();
    // Adding items to an empty combo box selects the first one; -1 undoes that, so that an alias
    // has to be chosen, and tableCopyRequest catches an SQL alias left empty.
    for (QComboBox *c : { ComboBox1, ComboBox2, ComboBox3 })
        c->setCurrentIndex(-1);
    m_ready = true;
}

TF_VRXFER1::Destination TF_VRXFER1::destination() const
{
    // No choice, -1, counts as the first type.
    return Destination(std::max(0, rgType->itemIndex()));
}

int TF_VRXFER1::step() const
{
    return nb1->currentIndex();
}

void TF_VRXFER1::nb1PageChanged()
{
    if (m_ready)
        showStep(nb1->currentIndex());
}

// Brings the buttons and, for step 2, the parameter page in line with the step.
// setExporting(false) calls it too, to restore the navigation buttons after an export.
void TF_VRXFER1::showStep(int step)
{
    sbPrior->setEnabled(step != 0);
    sbNext->setEnabled(step != nb1->count() - 1);
    // On the field page Next also depends on a field having been chosen, which overrides the line
    // above.
    if (step == 0)
        updateNextForFields();
    if (step == 2) {
        const Destination type = destination();
        Label3->setText(
            QStringLiteral("Destination type: ") + ExportRules::destinationCaption(type));
        switch (type) {
        case Destination::DBase:
        case Destination::Paradox: {
            nb2->setCurrentWidget(nb2Local);
            // The title, filters and extension are kept for saveName, which runs when a browse
            // button is clicked.
            m_dialogTitle = QStringLiteral("Destination table name");
            const bool paradox = type == Destination::Paradox;
            m_dialogFilters = qtFilters(paradox ? QStringLiteral("Paradox table (*.DB)|*.DB")
                                                : QStringLiteral("dBase table (*.DBF)|*.DBF"));
            m_dialogExtension = paradox ? QStringLiteral("DB") : QStringLiteral("DBF");
            // Filled again whenever this step is shown; index 3 selects "7" for Paradox. For dBase
            // the box is hidden and runExport does not read it.
            ComboBox3->clear();
            ComboBox3->addItems(
                paradox ? QStringList { "3", "4", "5", "7" } : QStringList { "3", "4", "5", "25" });
            ComboBox3->setCurrentIndex(paradox ? 3 : 2);
            Label16->setVisible(paradox);
            ComboBox3->setVisible(paradox);
            break;
        }
        case Destination::SqlDatabase:
            nb2->setCurrentWidget(nb2SQLDB);
            break;
        case Destination::SqlScript:
        case Destination::Lotus: {
            nb2->setCurrentWidget(nb2SQLScript);
            m_dialogTitle = QStringLiteral("Destination file name");
            // Scripts and Lotus files share a page and its edit box, so just the wording, filters
            // and extension differ; runExport reads Edit4 for both.
            const bool script = type == Destination::SqlScript;
            Label8->setText(script ? QStringLiteral("Complete SQL Script file name")
                                   : QStringLiteral("Complete Lotus 123 or Excel file name"));
            m_dialogFilters = qtFilters(script
                    ? QStringLiteral("SQL SCRIPT (*.SQL)|*.SQL")
                    : QStringLiteral("Lotus 123 (*.WK1)|*.WK1|Excel sheet (*.XLS)|*.XLS"));
            m_dialogExtension = script ? QStringLiteral("SQL") : QStringLiteral("WK1");
            break;
        }
        case Destination::Spreadsheet:
            nb2->setCurrentWidget(nb2WordExcel);
            break;
        // No dialog settings here: SpeedButton7Click sets its own before it asks for a name.
        case Destination::Ascii:
            nb2->setCurrentWidget(nb2ASCII);
            break;
        }
    }
    // Without records there is nothing to export, so the button stays off.
    BitBtn4->setEnabled(m_recordCount > 0 && !m_exporting);
    // The lines above may have enabled buttons again during an export; this turns them off. The
    // two functions do not call each other endlessly, since setExporting comes back here only with
    // m_exporting false.
    if (m_exporting)
        setExporting(true);
}

void TF_VRXFER1::sbNextClick()
{
    if (!m_ready || m_exporting)
        return;
    const int s = step();
    // The spreadsheet export has no parameters, so Next goes from step 1 to 3, and sbPriorClick
    // makes the same jump back.
    if (s == 1 && destination() == Destination::Spreadsheet)
        nb1->setCurrentIndex(3);
    else if (s < nb1->count() - 1)
        nb1->setCurrentIndex(s + 1);
}

void TF_VRXFER1::sbPriorClick()
{
    if (!m_ready || m_exporting)
        return;
    const int s = step();
    if (s == 3 && destination() == Destination::Spreadsheet)
        nb1->setCurrentIndex(1);
    else if (s > 0)
        nb1->setCurrentIndex(s - 1);
}

void TF_VRXFER1::updateNextForFields()
{
    // Off the field page Next does not depend on the lists, so it is left alone.
    if (step() == 0)
        sbNext->setEnabled(lbDestination->count() > 0 && !m_exporting);
}

void TF_VRXFER1::SpeedButton3Click()
{
    if (!m_ready || m_exporting)
        return;
    // The current item can be unselected, so both are asked. The field goes to the end of the
    // other list, and the order of lbDestination becomes the order of the job's fields.
    if (QListWidgetItem *item = lbSource->currentItem(); item && item->isSelected()) {
        lbDestination->addItem(item->text());
        // takeItem gives up ownership, so the item is deleted here; its text has been copied
        // before.
        delete lbSource->takeItem(lbSource->row(item));
    }
    updateNextForFields();
}

void TF_VRXFER1::SpeedButton6Click()
{
    if (!m_ready || m_exporting)
        return;
    if (QListWidgetItem *item = lbDestination->currentItem(); item && item->isSelected()) {
        // Appended at the end, not put back at its former place in the dataset's order.
        lbSource->addItem(item->text());
        delete lbDestination->takeItem(lbDestination->row(item));
    }
    updateNextForFields();
}

void TF_VRXFER1::SpeedButton4Click()
{
    if (!m_ready || m_exporting)
        return;
    // Taking row 0 each time keeps the fields in their order, behind those already chosen.
    while (lbSource->count() > 0) {
        QListWidgetItem *item = lbSource->takeItem(0);
        lbDestination->addItem(item->text());
        delete item;
    }
    updateNextForFields();
}

void TF_VRXFER1::SpeedButton5Click()
{
    if (!m_ready || m_exporting)
        return;
    while (lbDestination->count() > 0) {
        QListWidgetItem *item = lbDestination->takeItem(0);
        lbSource->addItem(item->text());
        delete item;
    }
    updateNextForFields();
}

QString TF_VRXFER1::saveName(QLineEdit *edit)
{
    TPrompt::FileRequest request;
    request.caption = m_dialogTitle;
    request.fileName = edit->text();
    request.filters = m_dialogFilters;
    request.defaultSuffix = m_dialogExtension;
    const QString name = m_prompt.saveFileName(request);
    // An empty name means no file was chosen; the edit box then keeps its text.
    if (!name.isEmpty())
        edit->setText(name);
    return name;
}

void TF_VRXFER1::SpeedButton1Click()
{
    if (m_ready && !m_exporting)
        saveName(Edit1);
}

void TF_VRXFER1::SpeedButton2Click()
{
    if (m_ready && !m_exporting)
        saveName(Edit4);
}

void TF_VRXFER1::SpeedButton7Click()
{
    if (!m_ready || m_exporting)
        return;
    // Overwrites what showStep left for saveName; showStep sets the values anew when a page that
    // needs them is shown.
    m_dialogTitle = QStringLiteral("Destination file name");
    m_dialogFilters = qtFilters(QStringLiteral("Text File (*.TXT)|*.TXT|Ascii File (*.ASC)|*.ASC"));
    m_dialogExtension = QStringLiteral("TXT");
    saveName(Edit13);
}

void TF_VRXFER1::Edit11Change()
{
    if (!m_ready)
        return;
    Label23->setText(ExportRules::recordCountLabel(Edit11->text(), m_recordCount));
}

bool TF_VRXFER1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit11 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Editing and moving keys carry no text (backspace carries "\b"); typed characters
        // other than digits are dropped with the beep.
        if (!text.isEmpty() && text[0].isPrint() && !ExportRules::acceptsRecordCountKey(text[0])) {
            // A function that may be empty, hence the test.
            if (beep)
                beep();
            // True ends the event here, so the edit box does not receive the key.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

AsciiOptions TF_VRXFER1::asciiOptions() const
{
    AsciiOptions a;
    a.fixedLength = CheckBox1->isChecked();
    a.header = CheckBox2->isChecked();
    a.oem = CheckBox3->isChecked();
    a.delimiter = Edit5->text();
    a.delimitNumbers = CheckBox4->isChecked();
    a.delimitDates = CheckBox5->isChecked();
    a.separator = Edit6->text();
    // The cast relies on the items of rgdatefmt standing in the order of the enum, as rgtimefmt's
    // do for the time form.
    a.dateOrder = AsciiOptions::DateOrder(std::max(0, rgdatefmt->itemIndex()));
    a.dateSeparator = Edit7->text();
    a.dateZeroFill = CheckBox6->isChecked();
    a.timeForm = AsciiOptions::TimeForm(std::max(0, rgtimefmt->itemIndex()));
    a.timeSeparator = Edit8->text();
    a.timeZeroFill = CheckBox7->isChecked();
    a.decimalChar = Edit9->text();
    a.stripDelimiter = CheckBox8->isChecked();
    a.stripSeparator = CheckBox9->isChecked();
    a.missingData = Edit10->text();
    a.fileName = Edit13->text();
    return a;
}

void TF_VRXFER1::setExporting(bool on)
{
    // Set first, because showStep, called below, reads it.
    m_exporting = on;
    // A second "Export !" would nest a second export in this one's event processing, and
    // "Cancel" would hide a window whose loop runs on: only "Abort" stays.
    for (QAbstractButton *b : findChildren<QAbstractButton *>()) {
        if (b == BitBtn2)
            continue;
        // These are covered by disabling rgType and nb2 as a whole, which leaves their own enabled
        // state alone.
        if (qobject_cast<QRadioButton *>(b) || qobject_cast<QCheckBox *>(b))
            continue;
        if (on)
            b->setEnabled(false);
    }
    if (!on) {
        // The tool buttons and Cancel come back here; Prior, Next and "Export !" depend on the
        // step and the record count, so showStep decides about them.
        for (QToolButton *b : { SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4,
                 SpeedButton5, SpeedButton6, SpeedButton7 })
            b->setEnabled(true);
        BitBtn1->setEnabled(true);
        showStep(step());
    }
    nb2->setEnabled(!on);
    rgType->setEnabled(!on);
    Edit11->setReadOnly(on);
}

ExportResult TF_VRXFER1::runExport()
{
    ExportJob job;
    job.source = m_source;
    // The list's order, as the user built it, becomes the field order of the job.
    for (int i = 0; i < lbDestination->count(); ++i)
        job.fields << lbDestination->item(i)->text();
    job.countBox = Edit11->text();
    const Destination type = destination();
    switch (type) {
    case Destination::DBase:
    case Destination::Paradox:
    case Destination::SqlDatabase: {
        // The engine is optional: the file and spreadsheet exports below do not use it, so its
        // absence stops just a table copy.
        if (!m_engine)
            throw ExportError(QStringLiteral("No database engine for a table copy !"));
        TableDestination d;
        d.type = type;
        if (type == Destination::SqlDatabase) {
            d.alias = ComboBox2->currentText();
            d.table = Edit3->text();
        } else {
            // Both ways of naming the table are passed on; tableCopyRequest lets the file name win
            // when it is filled in.
            d.physicalName = Edit1->text();
            d.alias = ComboBox1->currentText();
            d.table = Edit2->text();
            if (type == Destination::Paradox)
                d.level = ComboBox3->currentText();
        }
        return exportTable(m_frame, *m_engine, job, d);
    }
    case Destination::SqlScript:
        return exportSqlScript(m_frame, job, { Edit4->text(), std::nullopt });
    case Destination::Lotus:
        return exportLotus(m_frame, job, Edit4->text());
    case Destination::Spreadsheet: {
        // LibreOffice's first start with a new profile takes a while: the window says why it
        // waits until the statistics start, and "Abort" is offered meanwhile.
        Label33->setText(kStarting);
        Label33->show();
        BitBtn2->show();
        // Gets the text and the button painted before the start keeps the window waiting.
        QApplication::processEvents();
        // A new object for this export, destroyed when the function returns or raises.
        std::unique_ptr<TAdvExcel> excel = excelFactory();
        try {
            return exportSpreadsheet(m_frame, job, *excel);
        } catch (...) {
            // transferStarted clears Label33, so if it still shows the starting text the
            // statistics have not begun, and what was shown above is hidden here. Afterwards the
            // error goes on to BitBtn4Click.
            if (Label33->text() == kStarting) {
                Label33->hide();
                BitBtn2->hide();
            }
            throw;
        }
    }
    case Destination::Ascii:
        return exportAscii(m_frame, job, asciiOptions());
    }
    return {};
}

void TF_VRXFER1::BitBtn4Click()
{
    if (!m_ready || m_exporting)
        return;
    // Before the export, since clicks are processed while it runs.
    setExporting(true);
    ExportResult result;
    try {
        result = runExport();
    } catch (const VrError &e) {
        // The controls are back and the wait window gone before the message, so the user can
        // correct the parameters and try again.
        setExporting(false);
        TFXFwait::closeWindow();
        m_prompt.message(e.message(), QString(), TPrompt::Icon::Error);
        return;
    }
    setExporting(false);
    // The user declined to replace a table, for example, so the wizard stays open; a complete or
    // an aborted export closes it.
    if (result.outcome == ExportResult::Outcome::Refused)
        return;
    // Runs through done(), which would ask for an abort instead of closing if m_exporting were
    // still set.
    accept();
}

void TF_VRXFER1::BitBtn2Click()
{
    // This does not end the export itself: it leaves a request with the frame and returns to the
    // running loop.
    if (m_exporting)
        m_frame.requestAbort();
}

// accept() and reject() both end in this function, so one test covers Escape, Cancel and the close
// after an export.
void TF_VRXFER1::done(int result)
{
    // Escape or the title bar's close during an export: the loop is asked to stop instead.
    if (m_exporting) {
        BitBtn2Click();
        return;
    }
    QDialog::done(result);
}

void TF_VRXFER1::closeEvent(QCloseEvent *event)
{
    if (m_exporting) {
        // Ignoring the event keeps the window open; the request then goes the same way as a click
        // on "Abort".
        event->ignore();
        BitBtn2Click();
        return;
    }
    QDialog::closeEvent(event);
}

void TF_VRXFER1::transferStarted(const TransferStats &stats)
{
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    // Also takes away the starting text, by which runExport tells whether the transfer has begun.
    Label33->clear();
    BitBtn2->show();
    BitBtn2->setEnabled(true);
    Label32->clear();
    Label21->clear();
    // The long time form without its time zone, as the clock shows it.
    QString form = QLocale().timeFormat(QLocale::LongFormat);
    // "HH:mm:ss t" becomes "HH:mm:ss ", and trimmed() below takes the blank off.
    form.remove(u't');
    Label25->setText(QLocale().toString(stats.startTime.time(), form.trimmed()));
    Label27->clear();
    Label31->clear();
    // Closed again by transferStopped, or by BitBtn4Click after an error.
    TFXFwait::showAbove(this, m_prompt);
}

void TF_VRXFER1::statisticsUpdated(const TransferStats &stats)
{
    // A negative record number means that it is not known.
    Label21->setText(stats.current < 0 ? QStringLiteral("?") : QString::number(stats.current));
    Label27->setText(ExportRules::durationText(stats.elapsedSeconds()));
    // Either estimate may be missing, and its label is then blank rather than 0.
    const std::optional<qint64> records = stats.recordsLeft();
    Label32->setText(records ? QString::number(*records) : QString());
    const std::optional<qint64> seconds = stats.secondsLeft();
    Label31->setText(seconds ? ExportRules::durationText(*seconds) : QString());
    // While an engine message stands in place of the bar, the percentage is not written to it.
    if (ProgressBar1->isVisible() || !Label33->isVisible())
        ProgressBar1->setValue(stats.percent);
}

void TF_VRXFER1::engineReport(qint16 percent, const QString &message)
{
    // -1 marks a report that is text alone, shown in place of the bar. From 0 up it is a
    // percentage: 40 hides Label33, shows the bar and sets it to 40.
    Label33->setVisible(percent == -1);
    ProgressBar1->setVisible(percent != -1);
    Label33->setText(message);
    if (percent >= 0)
        ProgressBar1->setValue(percent);
}

void TF_VRXFER1::abortEnabled(bool enabled)
{
    BitBtn2->setEnabled(enabled);
}

void TF_VRXFER1::transferStopped(const TransferStats &stats)
{
    // The last figures are shown before the wait window goes.
    statisticsUpdated(stats);
    TFXFwait::closeWindow();
}

void TF_VRXFER1::transferEnded()
{
    // Back to the idle look that buildLaunchPage sets up, so that a further export starts from the
    // same state.
    ProgressBar1->hide();
    Label33->hide();
    BitBtn2->hide();
    Label32->setText(QStringLiteral("?"));
    Label21->setText(QStringLiteral("?"));
    Label25->setText(kIdle);
    Label27->setText(kIdle);
    Label31->setText(kIdle);
}

void TF_VRXFER1::processEvents()
{
    // Lets repainting and a click on "Abort" through while an export keeps the thread busy. Other
    // clicks come through too, which is why setExporting disables the buttons.
    QApplication::processEvents();
}
