/*
 * Edits a private copy of the modeler settings on four tabs. Colors, fonts and the border width go
 * into that copy at once and are repainted by showLook, while the SQL options, function list,
 * title alignment and rounding stay in their widgets until values() gathers everything. The
 * caller's settings are not touched, so the caller must take values() after OK, and Cancel simply
 * drops the copy. Option profiles are read into and written from the SQL widgets, which makes a
 * loaded profile just another unsaved edit.
 */
#include "fuseroptions.h"

#include "base/error.h"
#include "base/prompt.h"
#include "dialogsupport.h"
#include "radiogroup.h"
#include "ui/qtlook.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A maxLength of 0 sets no limit of its own and leaves Qt's default in force.
QLineEdit *lineEdit(QWidget *parent, const char *name, int maxLength, const QString &hint)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    e->setToolTip(hint);
    return e;
}

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

QLabel *label(QWidget *parent, const char *name, const QString &caption)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// A preview field: the font in its colour on the background.
void paintPreview(QLineEdit *edit, const FontDesc &font, TColor text, TColor background)
{
    edit->setFont(toQFont(font));
    // palette() gives a read-only reference, so a copy is changed and set back. Base is the role a
    // line edit paints behind its text.
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, toQColor(background));
    p.setColor(QPalette::Text, toQColor(text));
    edit->setPalette(p);
}

// A plain QFrame does not fill its own background, so auto-fill is switched on and the Window role
// carries the color. The frame's fixed height then makes it look like a line.
void paintLine(QFrame *line, TColor color)
{
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, toQColor(color));
    line->setPalette(p);
}

// Top of the border slider, in the same units as PenWidth.
constexpr int kMaxBorderWidth = 10;

// Shared by loading and saving, so both start from the directory and file name used last. Only the
// caption and filter differ.
TPrompt::FileRequest profileRequest(
    const TProfileDialogMemory &memory, const QString &caption, const QString &filter)
{
    TPrompt::FileRequest r;
    r.caption = caption;
    r.directory = memory.directory;
    r.fileName = memory.fileName;
    r.filters = QStringList { filter };
    r.defaultSuffix = QStringLiteral("DBM");
    return r;
}

} // namespace

// The window flags leave a title bar without a close button, so the dialog ends through OK, Cancel
// or Escape. The profile store, the memory and the prompt are kept as references and must outlive
// it. The pages are built first because they create the widgets that the current values are then
// written to.
TF_UserOptions::TF_UserOptions(const TModelerSettings &current, TSettingsFile &profiles,
    TProfileDialogMemory &memory, TPrompt &prompt, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_values(current)
    , m_profiles(profiles)
    , m_memory(memory)
    , m_prompt(prompt)
{
    setObjectName(QStringLiteral("F_UserOptions"));
    setWindowTitle(QStringLiteral("User's options"));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(visualPage(), QStringLiteral("&Visual properties"));
    PageControl1->addTab(sqlPage(), QStringLiteral("&SQL"));
    PageControl1->addTab(functionsPage(), QStringLiteral("SQL &Functions"));
    PageControl1->addTab(joinsPage(), QStringLiteral("&Joins"));

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);

    rg1->setItemIndex(current.TitleAlignment);
    {
        // Keeps the slider from writing back while it is being set. With a PenWidth of 12 it stops
        // at 10, but m_values keeps 12 until the user really moves it.
        const QSignalBlocker block(NXScale1);
        NXScale1->setValue(current.PenWidth);
    }
    cb1->setChecked(current.Rounded);
    // Paints widgets from three of the helper calls above, the visual and join pages among them,
    // so it cannot run before they exist.
    showLook();
    showSqlOptions(current.Options);
    // The function list is filled separately because showSqlOptions covers only the texts and
    // check boxes; loadProfileClicked has to do the same.
    lbSQLFuncs->addItems(current.Options.SQLFunctions);
    registerLanguage(this);
}

// Created as a child of the dialog and moved to its page when the page's layout takes it in. A
// QToolButton never becomes a dialog's default button, so Enter stays with OK. The hint does
// double duty: the font and color handlers use it as the title of the chooser.
QToolButton *TF_UserOptions::speedButton(const char *name, const QString &text, const QString &hint)
{
    auto *b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

// Builds the preview lines with their buttons, the alignment group and the border controls, but
// loads no settings; the constructor does that once the pages stand. Adding the page to the tab
// widget hands over its ownership.
QWidget *TF_UserOptions::visualPage()
{
    auto *page = new TTabSheet(this);
    page->setObjectName(QStringLiteral("TabSheet1"));
    Edit5 = lineEdit(page, "Edit5", 0, QStringLiteral("Preview"));
    Edit5->setReadOnly(true);
    Edit5->setText(QStringLiteral("Try"));
    Edit6 = lineEdit(page, "Edit6", 0, QString());
    Edit6->setText(QStringLiteral("CUSTNO"));
    Edit7 = lineEdit(page, "Edit7", 0, QString());
    Edit7->setText(QStringLiteral("Char 30"));
    Edit8 = lineEdit(page, "Edit8", 0, QString());
    Edit8->setText(QStringLiteral("Total"));
    // These are samples to look at: showLook restyles them, and their text is never read back.
    for (QLineEdit *e : { Edit6, Edit7, Edit8 })
        e->setReadOnly(true);
    SpeedButton1 = speedButton("SpeedButton1", QStringLiteral("Font"), QStringLiteral("Title Font"));
    SpeedButton3 = speedButton("SpeedButton3", QStringLiteral("Color"), QStringLiteral("Title background"));
    SpeedButton2 = speedButton("SpeedButton2", QStringLiteral("Font"), QStringLiteral("Field names font"));
    SpeedButton4 = speedButton("SpeedButton4", QStringLiteral("Color"), QStringLiteral("Field names background"));
    SpeedButton6 = speedButton("SpeedButton6", QStringLiteral("Color"), QStringLiteral("Field types background"));
    SpeedButton11 = speedButton("SpeedButton11", QStringLiteral("Color"), QStringLiteral("Field types background"));
    SpeedButton5 = speedButton("SpeedButton5", QStringLiteral("Color"), QStringLiteral("Border color"));

    auto *fonts = new QGridLayout;
    fonts->addWidget(label(page, "Label1", QStringLiteral("Title:")), 0, 0);
    fonts->addWidget(Edit5, 0, 1);
    fonts->addWidget(SpeedButton1, 0, 2);
    fonts->addWidget(SpeedButton3, 0, 3);
    fonts->addWidget(label(page, "Label2", QStringLiteral("Fields:")), 1, 0);
    fonts->addWidget(Edit6, 1, 1);
    fonts->addWidget(SpeedButton2, 1, 2);
    fonts->addWidget(SpeedButton4, 1, 3);
    fonts->addWidget(label(page, "Label3", QStringLiteral("F.Type:")), 2, 0);
    fonts->addWidget(Edit7, 2, 1);
    // Column 2 stays empty in this row and the next because types and calculated fields share the
    // font of the field names and have only a color of their own.
    fonts->addWidget(SpeedButton6, 2, 3);
    fonts->addWidget(label(page, "Label4", QStringLiteral("Calc.F:")), 3, 0);
    fonts->addWidget(Edit8, 3, 1);
    fonts->addWidget(SpeedButton11, 3, 3);

    // The buttons stand in the order of the TitleAlignment values, 0 left, 1 right, 2 center,
    // since the index is stored as it is.
    rg1 = new TRadioGroup(QStringLiteral("Title Alignment"),
        { { "taleft", QStringLiteral("Left") }, { "taright", QStringLiteral("Right") },
            { "tacenter", QStringLiteral("Center") } },
        3, page);
    rg1->setObjectName(QStringLiteral("rg1"));

    Shape1 = new QFrame(page);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFixedWidth(120);
    NXScale1 = new QSlider(Qt::Vertical, page);
    NXScale1->setObjectName(QStringLiteral("NXScale1"));
    NXScale1->setToolTip(QStringLiteral("Border width"));
    NXScale1->setRange(1, kMaxBorderWidth);
    NXScale1->setFixedHeight(60);
    Label8 = label(page, "Label8", QString());
    auto *border = new QHBoxLayout;
    border->addWidget(label(page, "Label7", QStringLiteral("Border:")));
    border->addWidget(Shape1, 0, Qt::AlignVCenter);
    border->addWidget(SpeedButton5);
    border->addWidget(NXScale1);
    border->addWidget(Label8);
    border->addStretch(1);
    // Saved at once, unlike the alignment and rounding, because the preview line and its number
    // are drawn from m_values.
    connect(NXScale1, &QSlider::valueChanged, this, [this](int width) {
        m_values.PenWidth = width;
        showLook();
    });

    cb1 = checkBox(page, "cb1", QStringLiteral("Rounded Shapes"));

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(fonts);
    layout->addWidget(rg1);
    layout->addLayout(border);
    layout->addWidget(cb1);
    layout->addStretch(1);

    connect(SpeedButton1, &QToolButton::clicked, this, &TF_UserOptions::titleFontClicked);
    connect(SpeedButton2, &QToolButton::clicked, this, &TF_UserOptions::linesFontClicked);
    connect(SpeedButton3, &QToolButton::clicked, this, &TF_UserOptions::titleColorClicked);
    connect(SpeedButton4, &QToolButton::clicked, this, &TF_UserOptions::linesColorClicked);
    connect(SpeedButton5, &QToolButton::clicked, this, &TF_UserOptions::penColorClicked);
    connect(SpeedButton6, &QToolButton::clicked, this, &TF_UserOptions::typesColorClicked);
    connect(SpeedButton11, &QToolButton::clicked, this, &TF_UserOptions::calcColorClicked);
    return page;
}

// Builds the inputs that showSqlOptions fills and sqlOptions reads, so a new option needs a widget
// here and a line in both of those. The third argument of lineEdit caps the length: Edit4 takes a
// single character, while Edit9 gets no cap.
QWidget *TF_UserOptions::sqlPage()
{
    auto *page = new TTabSheet(this);
    page->setObjectName(QStringLiteral("TabSheet2"));
    Edit1 = lineEdit(page, "Edit1", 10, QStringLiteral("Alpha string"));
    Edit2 = lineEdit(page, "Edit2", 10, QStringLiteral("One char"));
    Edit3 = lineEdit(page, "Edit3", 10, QStringLiteral("\"space\" or one alpha string"));
    Edit4 = lineEdit(page, "Edit4", 1, QStringLiteral("One char"));
    Edit9 = lineEdit(page, "Edit9", 0, QStringLiteral("One Char"));
    auto *texts = new QFormLayout;
    texts->addRow(label(page, "Label9", QStringLiteral("Table Prefix:")), Edit1);
    texts->addRow(label(page, "Label10", QStringLiteral("Quote:")), Edit2);
    texts->addRow(label(page, "Label11", QStringLiteral("\"As\" operator:")), Edit3);
    texts->addRow(label(page, "Label12", QStringLiteral("Replacement char:")), Edit4);
    texts->addRow(label(page, "Label13", QStringLiteral("String constant Quote:")), Edit9);

    CheckBox1 = checkBox(page, "CheckBox1", QStringLiteral("Allow agregate functions on calc fields"));
    CheckBox2 = checkBox(page, "CheckBox2", QStringLiteral("Full ANSI in field alias"));
    CheckBox3 = checkBox(page, "CheckBox3", QStringLiteral("Put INNER join in the WHERE clause"));
    CheckBox4 = checkBox(page, "CheckBox4", QStringLiteral("Allow Log. field name in \"Group by\""));
    CheckBox5 = checkBox(page, "CheckBox5", QStringLiteral("Calc field as number in Order By"));
    // "&&" shows one ampersand.
    CheckBox6 = checkBox(page, "CheckBox6", QStringLiteral("Force quotes && extension in table name"));

    BitBtn3 = new QPushButton(QStringLiteral("DB Model"), page);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setToolTip(QStringLiteral("Load a database dependent model"));
    // Auto-default is off on both profile buttons, so Enter does not open a file dialog when one
    // of them has the focus.
    BitBtn3->setAutoDefault(false);
    BitBtn4 = new QPushButton(QStringLiteral("Save DB"), page);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn4->setToolTip(QStringLiteral("Save as a Database model"));
    BitBtn4->setAutoDefault(false);
    connect(BitBtn3, &QPushButton::clicked, this, &TF_UserOptions::loadProfileClicked);
    connect(BitBtn4, &QPushButton::clicked, this, &TF_UserOptions::saveProfileClicked);

    auto *top = new QHBoxLayout;
    top->addLayout(texts, 1);
    auto *profileButtons = new QVBoxLayout;
    profileButtons->addWidget(BitBtn3);
    profileButtons->addWidget(BitBtn4);
    profileButtons->addStretch(1);
    top->addLayout(profileButtons);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top);
    for (QCheckBox *c : { CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6 })
        layout->addWidget(c);
    layout->addStretch(1);
    return page;
}

// The line edit serves as input for new functions and also receives the text of a clicked entry.
// The list itself is the working copy: sqlOptions reads the functions from it, not from m_values.
QWidget *TF_UserOptions::functionsPage()
{
    auto *page = new TTabSheet(this);
    page->setObjectName(QStringLiteral("TabSheet3"));
    eSQLFuncs = lineEdit(page, "eSQLFuncs", 0, QString());
    lbSQLFuncs = new QListWidget(page);
    lbSQLFuncs->setObjectName(QStringLiteral("lbSQLFuncs"));
    SpeedButton12 = speedButton("SpeedButton12", QStringLiteral("Delete"), QString());
    SpeedButton13 = speedButton("SpeedButton13", QStringLiteral("Add"), QString());
    auto *editRow = new QHBoxLayout;
    editRow->addWidget(eSQLFuncs, 1);
    editRow->addWidget(SpeedButton13);
    editRow->addWidget(SpeedButton12);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(editRow);
    layout->addWidget(lbSQLFuncs, 1);
    // The item is turned into its row so that functionClicked can be called with a plain number.
    connect(lbSQLFuncs, &QListWidget::itemClicked, this,
        [this](QListWidgetItem *item) { functionClicked(lbSQLFuncs->row(item)); });
    connect(SpeedButton13, &QToolButton::clicked, this, &TF_UserOptions::addFunctionClicked);
    connect(SpeedButton12, &QToolButton::clicked, this, &TF_UserOptions::deleteFunctionClicked);
    return page;
}

// Builds one row for each of the four join kinds: 0 inner, 1 left, 2 right, 3 full. The color
// arrays in showLook and joinColorClicked use the same order and must change together with this
// one.
QWidget *TF_UserOptions::joinsPage()
{
    auto *page = new TTabSheet(this);
    page->setObjectName(QStringLiteral("TabSheet4"));
    auto *grid = new QGridLayout;
    const QString captions[] = { QStringLiteral("Inner joins"), QStringLiteral("Left Outer"),
        QStringLiteral("Right Outer"), QStringLiteral("Full Outer") };
    for (int kind = 0; kind < 4; ++kind) {
        // Object names continue the numbering of the other pages: kind 2, the right outer join,
        // gets Shape4, SpeedButton9 and Label16.
        const QByteArray lineName = "Shape" + QByteArray::number(kind + 2);
        const QByteArray buttonName = "SpeedButton" + QByteArray::number(kind + 7);
        const QByteArray labelName = "Label" + QByteArray::number(kind + 14);
        auto *line = new QFrame(page);
        line->setObjectName(QLatin1String(lineName));
        line->setFixedSize(140, 3);
        auto *button = speedButton(buttonName.constData(), QStringLiteral("Color"), QString());
        grid->addWidget(label(page, labelName.constData(), captions[kind]), kind, 0);
        grid->addWidget(line, kind, 1, Qt::AlignVCenter);
        grid->addWidget(button, kind, 2);
        // Appended in loop order, so the position in joinLines is the join kind.
        joinLines << line;
        joinButtons << button;
        // The kind is captured by value; a reference would point to a loop variable that is gone
        // by the time of the click.
        connect(button, &QToolButton::clicked, this, [this, kind] { joinColorClicked(kind); });
    }
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(label(page, "Label18", QStringLiteral("Join colors")));
    layout->addLayout(grid);
    layout->addStretch(1);
    return page;
}

// Repaints the previews from m_values and reads nothing from the widgets, so a handler must store
// its change before calling it.
void TF_UserOptions::showLook()
{
    const TModelerSettings &v = m_values;
    paintPreview(Edit5, v.TitleFont, v.TitleFont.color, v.CaptionBKColor);
    paintPreview(Edit6, v.LinesFont, v.LinesFont.color, v.LinesBKColor);
    // The type and calculated samples take their font from LinesFont but their text color from
    // Alternate1 and Alternate2, so the color inside LinesFont reaches only the field name sample.
    paintPreview(Edit7, v.LinesFont, v.Alternate1, v.LinesBKColor);
    paintPreview(Edit8, v.LinesFont, v.Alternate2, v.LinesBKColor);
    Shape1->setFixedHeight(v.PenWidth);
    paintLine(Shape1, v.PenColor);
    Label8->setNum(v.PenWidth);
    const TColor joins[] = { v.JoinInner, v.JoinLeftOuter, v.JoinRightOuter, v.JoinFullOuter };
    for (int kind = 0; kind < joinLines.size(); ++kind)
        paintLine(joinLines[kind], joins[kind]);
}

// Counterpart of sqlOptions: an option handled in only one of the two would be shown but not
// saved, or saved without having been shown. It overwrites whatever was typed in these widgets.
void TF_UserOptions::showSqlOptions(const TSQLOptions &o)
{
    Edit1->setText(o.TablePrefix);
    Edit2->setText(o.Quote);
    Edit9->setText(o.AlphaQuote);
    Edit3->setText(o.AsOperator);
    Edit4->setText(o.ReplacementChar);
    CheckBox1->setChecked(o.AgregateOncalcFields);
    CheckBox2->setChecked(o.FullANSIAlias);
    CheckBox3->setChecked(o.INNERinWhere);
    CheckBox4->setChecked(o.AllowLogFldNameGroup);
    CheckBox5->setChecked(o.CALCFIELDNUMINORDER);
    CheckBox6->setChecked(o.FORCEQUOTETN);
}

// Collects the SQL options as they stand on screen, whether or not OK was pressed; saving a
// profile relies on that.
TSQLOptions TF_UserOptions::sqlOptions() const
{
    // Starts from the stored options so that a member without a widget here keeps its value.
    TSQLOptions o = m_values.Options;
    o.TablePrefix = Edit1->text();
    o.Quote = Edit2->text();
    o.AlphaQuote = Edit9->text();
    o.AsOperator = Edit3->text(); // as typed, also when empty
    o.ReplacementChar = Edit4->text();
    o.AgregateOncalcFields = CheckBox1->isChecked();
    o.FullANSIAlias = CheckBox2->isChecked();
    o.INNERinWhere = CheckBox3->isChecked();
    o.AllowLogFldNameGroup = CheckBox4->isChecked();
    o.CALCFIELDNUMINORDER = CheckBox5->isChecked();
    o.FORCEQUOTETN = CheckBox6->isChecked();
    // The copy already holds the functions the dialog opened with. Without clearing, two old ones
    // plus a list now showing three would give five.
    o.SQLFunctions.clear();
    for (int i = 0; i < lbSQLFuncs->count(); ++i)
        o.SQLFunctions << lbSQLFuncs->item(i)->text();
    return o;
}

// Joins the two halves of the state: m_values for what was stored at once, and the widgets for the
// rest. It changes nothing, so it can be called more than once.
TModelerSettings TF_UserOptions::values() const
{
    TModelerSettings v = m_values;
    v.Options = sqlOptions();
    // An index of -1 means no button is chosen; the alignment the dialog was opened with is then
    // kept.
    v.TitleAlignment = rg1->itemIndex() >= 0 ? rg1->itemIndex() : m_values.TitleAlignment;
    v.Rounded = cb1->isChecked();
    return v;
}

// The reference is both the color offered at the start and the place for the answer, so callers
// pass a member of m_values directly. On Cancel it stays unchanged, nothing is repainted and the
// result is false.
bool TF_UserOptions::chooseColor(TColor &color, const QString &title)
{
    const std::optional<TColor> chosen = m_prompt.chooseColor(color, title);
    if (!chosen)
        return false;
    color = *chosen;
    showLook();
    return true;
}

// The chosen font brings its own color, which showLook uses for the title text; the title has no
// separate text color setting.
void TF_UserOptions::titleFontClicked()
{
    if (const auto font = m_prompt.chooseFont(m_values.TitleFont, SpeedButton1->toolTip())) {
        m_values.TitleFont = *font;
        showLook();
    }
}

void TF_UserOptions::linesFontClicked()
{
    // One font for the three lines; the type and calculated lines keep their own colours.
    if (const auto font = m_prompt.chooseFont(m_values.LinesFont, SpeedButton2->toolTip())) {
        m_values.LinesFont = *font;
        showLook();
    }
}

void TF_UserOptions::titleColorClicked()
{
    chooseColor(m_values.CaptionBKColor, SpeedButton3->toolTip());
}

// This background lies behind the field name, type and calculated samples alike, so three previews
// change together.
void TF_UserOptions::linesColorClicked()
{
    chooseColor(m_values.LinesBKColor, SpeedButton4->toolTip());
}

void TF_UserOptions::penColorClicked()
{
    chooseColor(m_values.PenColor, SpeedButton5->toolTip());
}

// Sets the text color of the type sample, Edit7.
void TF_UserOptions::typesColorClicked()
{
    chooseColor(m_values.Alternate1, SpeedButton6->toolTip());
}

// Sets the text color of the calculated field sample, Edit8.
void TF_UserOptions::calcColorClicked()
{
    chooseColor(m_values.Alternate2, SpeedButton11->toolTip());
}

// Holds pointers rather than copies because chooseColor must write into m_values. The order is
// that of the rows in joinsPage.
void TF_UserOptions::joinColorClicked(int kind)
{
    TColor *colors[] = { &m_values.JoinInner, &m_values.JoinLeftOuter, &m_values.JoinRightOuter,
        &m_values.JoinFullOuter };
    // A kind outside 0 to 3 is ignored instead of reading past the array. The title is empty
    // because the join buttons were made without a hint.
    if (kind >= 0 && kind < 4)
        chooseColor(*colors[kind], QString());
}

// The memory belongs to the caller and survives the dialog, so the next file request starts from
// here. A path of /models/main.DBM is kept as directory /models and file name main.DBM.
void TF_UserOptions::rememberProfile(const QString &path)
{
    const QFileInfo info(path);
    m_memory.directory = info.absolutePath();
    m_memory.fileName = info.fileName();
}

// Loads a profile into the widgets only. m_values stays as it was, and values() picks the new
// options up from the screen.
void TF_UserOptions::loadProfileClicked()
{
    const QString path = m_prompt.openFileName(profileRequest(m_memory,
        QStringLiteral("Choose a DB option file"), QStringLiteral("VRZT DB Models (*.DBM)")));
    if (path.isEmpty())
        return;
    // Done before reading, so the place is remembered even when the file turns out to be
    // unreadable.
    rememberProfile(path);
    // Seeded from the screen, so an option the profile leaves unset keeps what the user has typed.
    TSQLOptions options = sqlOptions();
    try {
        m_profiles.ReadProfile(path, options);
    } catch (const VrError &e) {
        // The options were read into a local copy; after a failure it is dropped and the widgets
        // still show their earlier values.
        m_prompt.message(e.message(), QString(), TPrompt::Icon::Error);
        return;
    }
    m_prompt.message(m_profiles.profileLoadedMessage());
    showSqlOptions(options);
    // The loaded options replace the list. As they were seeded from it, adding without clearing
    // would show the kept functions twice.
    lbSQLFuncs->clear();
    lbSQLFuncs->addItems(options.SQLFunctions);
    // Sent as soon as the profile is loaded, without waiting for OK.
    Q_EMIT functionsLoaded(options.SQLFunctions);
}

// Asks for the file first and the database name second. Cancelling either one writes nothing,
// though a chosen path is already remembered when the name is asked for.
void TF_UserOptions::saveProfileClicked()
{
    const QString path = m_prompt.saveFileName(profileRequest(m_memory,
        QStringLiteral("Save a DB options file"), QStringLiteral("VRZT DB Model (*.DBM)")));
    if (path.isEmpty())
        return;
    rememberProfile(path);
    const std::optional<QString> database = m_prompt.input(QStringLiteral("Database name"),
        QStringLiteral("Enter the name and version of targer DB"), m_profiles.profileDatabase());
    // Only Cancel stops here; an empty name is a valid answer and goes on to the file.
    if (!database)
        return;
    // Set before writing, so the name is offered again next time even if the write fails.
    m_profiles.setProfileDatabase(*database);
    try {
        // Writes the options as shown on screen, including edits not yet confirmed with OK.
        m_profiles.WriteProfile(path, sqlOptions(), *database);
    } catch (const VrError &e) {
        m_prompt.message(e.message(), QString(), TPrompt::Icon::Error);
    }
}

void TF_UserOptions::functionClicked(int row)
{
    // item() returns null for a row outside the list, so such a row leaves the input alone.
    if (QListWidgetItem *item = lbSQLFuncs->item(row))
        eSQLFuncs->setText(item->text());
}

// Adds the text at the end of the list as typed, without looking for duplicates; only an empty
// input is refused. Clearing the input afterwards makes it ready for the next name.
void TF_UserOptions::addFunctionClicked()
{
    if (eSQLFuncs->text().isEmpty())
        return;
    lbSQLFuncs->addItem(eSQLFuncs->text());
    eSQLFuncs->clear();
}

void TF_UserOptions::deleteFunctionClicked()
{
    const QListWidgetItem *item = lbSQLFuncs->currentItem();
    // An item can stay current after it was deselected, so both are checked and Delete never
    // removes an entry that is not highlighted.
    if (!item || !item->isSelected())
        return;
    // takeItem removes the item from the list and gives up its ownership, so it has to be deleted
    // here or it would leak.
    delete lbSQLFuncs->takeItem(lbSQLFuncs->row(item));
}
