/*
 * Runs the launcher window: a tree of demos, an explanation of the selected one, and buttons for
 * the order form and for closing. Each tree item carries its catalog index, which leads to an
 * action and from there either to a preset query builder owned by the launcher's setup or to a
 * dialog registered from outside. Selecting an item changes only the text; double-clicking or
 * activating it runs the demo. Panels are built first, then the query builders, and FormCreate
 * comes last because it uses widgets of the middle panel.
 */
#include "fmain.h"

#include "launcherart.h"
#include "modeler/vrztcomp.h"
#include "supportui/tanimation.h"
#include "supportui/ttimestamp.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

namespace {

// A point size of 0 keeps the size of the font passed in, which lets callers change the weight
// alone. Bold and italic are always set, so a style the font had before is not carried over.
QFont styled(QFont f, int pointSize, bool bold, bool italic = false)
{
    if (pointSize > 0)
        f.setPointSize(pointSize);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QLabel *label(const QString &text, QWidget *parent, const QRect &geometry)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(geometry);
    return l;
}

} // namespace

// The window is laid out in fixed coordinates, so its size is fixed as well and nothing here
// reacts to resizing.
TFMain::TFMain(const TDemoEnvironment &environment, QWidget *parent)
    : QWidget(parent)
    , m_env(environment)
{
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(kCaption);
    setWindowIcon(QIcon(suiteIcon(64)));
    // Set before the panels are built, because they derive their label fonts from font() at that
    // moment.
    setFont(QFont(QStringLiteral("Arial"), 9));
    setFixedSize(kClientSize);
    setAttribute(Qt::WA_AlwaysShowToolTips);

    auto *top = new QFrame(this);
    top->setObjectName(QStringLiteral("Panel1"));
    top->setFrameShape(QFrame::Panel);
    top->setFrameShadow(QFrame::Raised);
    top->setGeometry(0, 0, kClientSize.width(), 79);
    auto *bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("Panel3"));
    bottom->setFrameShape(QFrame::Panel);
    bottom->setFrameShadow(QFrame::Raised);
    bottom->setGeometry(0, kClientSize.height() - 50, kClientSize.width(), 50);
    auto *middle = new QFrame(this);
    middle->setObjectName(QStringLiteral("Panel2"));
    // Takes what the top panel's 79 pixels and the bottom panel's 50 leave: a client height of H
    // gives H - 129. The two numbers recur here and in the other panels' geometry, so they must
    // change together.
    middle->setGeometry(0, 79, kClientSize.width(), kClientSize.height() - 79 - 50);
    // The panels already have their geometry at this point, and buildMiddlePanel relies on it when
    // it places the animation by the panel's width.
    buildTopPanel(top);
    buildMiddlePanel(middle);
    buildBottomPanel(bottom);
    createComponents();
    FormCreate();
}

TFMain::~TFMain() = default;

void TFMain::buildTopPanel(QWidget *panel)
{
    auto *icon = new QLabel(panel);
    icon->setPixmap(suiteIcon(48));
    icon->setGeometry(10, 14, 48, 48);
    auto *title = new TTitleBanner(QStringLiteral("VRZT"), panel);
    title->setObjectName(QStringLiteral("TitleBanner"));
    title->setGeometry(70, 4, 110, 52);
    auto *demo = label(QStringLiteral("VRZT V 2 - DEMO"), panel, QRect(200, 10, 220, 24));
    demo->setFont(styled(font(), 14, true, true));
    label(QStringLiteral("Demo version:"), panel, QRect(200, 44, 90, 20));
    TimeStamp1 = new TTimeStamp(panel);
    TimeStamp1->setObjectName(QStringLiteral("TimeStamp1"));
    TimeStamp1->setGeometry(290, 44, 200, 20);
    auto *frame = new QFrame(panel);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(kClientSize.width() - 74, 9, 60, 60);
    auto *second = new QLabel(frame);
    second->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(40));
    // An offset of 10 on each side centres the 40 pixel label in the 60 pixel frame.
    second->setGeometry(10, 10, 40, 40);
}

void TFMain::buildMiddlePanel(QWidget *panel)
{
    auto *list = new TShadowLabel(QStringLiteral("Demo list"), panel);
    list->setObjectName(QStringLiteral("RxLabel1"));
    list->setGeometry(10, 6, 200, 20);
    TV1 = new QTreeWidget(panel);
    TV1->setObjectName(QStringLiteral("TV1"));
    TV1->setGeometry(10, 28, 290, 247);
    TV1->setHeaderHidden(true);
    TV1->setIconSize(QSize(12, 12));
    TV1->setIndentation(14);
    TV1->setFont(styled(font(), 8, false));
    TV1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The tree is filled before its signals are connected, so building it cannot call the
    // handlers.
    buildTree();
    // TV1Change writes to LExplic, which is created further down; nothing between here and there
    // may select an item. The handlers take no arguments and ask the tree for its current item
    // instead.
    connect(TV1, &QTreeWidget::currentItemChanged, this, [this] { TV1Change(); });
    connect(TV1, &QTreeWidget::itemDoubleClicked, this, [this] { TV1DblClick(); });
    connect(TV1, &QTreeWidget::itemActivated, this, [this] { TV1DblClick(); });

    label(QStringLiteral("Selected Demo Comment"), panel, QRect(310, 6, 240, 20))
        ->setFont(styled(font(), 0, true));
    auto *frame = new QFrame(panel);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(310, 28, 242, 128);
    // Starts with the same text that explanationAt gives for no selection, so the label is right
    // before the first change signal.
    LExplic = new QLabel(DemoCatalog::kChooseText, frame);
    LExplic->setObjectName(QStringLiteral("LExplic"));
    LExplic->setGeometry(6, 4, 230, 120);
    LExplic->setWordWrap(true);
    LExplic->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LExplic->setFont(styled(font(), 0, true, true));

    auto *bubble = new TSpeechBubble(
        { QStringLiteral("Yeah ! VRZT V2 is ready !"), QStringLiteral("Full source offered !!!") },
        panel);
    bubble->setObjectName(QStringLiteral("Image1"));
    bubble->setGeometry(310, 162, 306, 114);

    Animate1 = new TAnimation(m_env.prompt(), panel);
    Animate1->setObjectName(QStringLiteral("Animate1"));
    // Keeps the 64 pixel wide clip 4 pixels from the panel's right edge.
    Animate1->setGeometry(panel->width() - 64 - 4, 2, 64, 40);
}

void TFMain::buildBottomPanel(QWidget *panel)
{
    auto *warning = label(QStringLiteral("Warning: Present demo uses Beta version of VRZT"), panel,
        QRect(120, 6, 380, 18));
    warning->setStyleSheet(QStringLiteral("color: navy"));
    warning->setAlignment(Qt::AlignCenter);
    label(QStringLiteral("The look and feel of the final version may be slightly different ..."),
        panel, QRect(120, 26, 380, 18))
        ->setAlignment(Qt::AlignCenter);
    BitBtn2 = new QPushButton(QStringLiteral("Order Form"), panel);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(10, 12, 100, 28);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    BitBtn1 = new QPushButton(QStringLiteral("&Close"), panel);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    BitBtn1->setGeometry(kClientSize.width() - 110, 12, 100, 28);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

// Turns the flat catalog into a two-level tree. The running index counts themes and demos alike,
// so it equals the node's position in the catalog and in m_nodes.
void TFMain::buildTree()
{
    const QIcon theme = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon demo = style()->standardIcon(QStyle::SP_MediaPlay);
    QTreeWidgetItem *parent = nullptr;
    int index = 0;
    for (const TDemoNode &node : DemoCatalog::nodes()) {
        // A theme goes to the top level and becomes the parent of the demos after it. So "User
        // mode" at 0 holds items 1 to 4, and "Basics" at 5 opens a new branch. A demo listed
        // before any theme would become a top-level item, since there is no parent yet.
        auto *item = node.theme || !parent ? new QTreeWidgetItem(TV1) : new QTreeWidgetItem(parent);
        item->setText(0, QString::fromUtf8(node.text));
        item->setIcon(0, node.theme ? theme : demo);
        // The index travels with the item, so selectedIndex needs no search through the tree.
        item->setData(0, Qt::UserRole, index++);
        if (node.theme)
            parent = item;
        // Appended in catalog order, which lets selectIndex find an item by its index directly.
        m_nodes << item;
    }
    // Kept for the life of the window, as explanations() builds a new list at each call.
    SH1 = DemoCatalog::explanations();
}

// Prepares the query builders that need no window of their own. They are only configured here;
// runDemo executes them later, and presetComponent must know each one for its node to work.
void TFMain::createComponents()
{
    // Sets what the presets share, the maximised state and the settings file. What differs is
    // assigned after the call, and a property set in neither place keeps the component's default,
    // such as MainMode for VRZTFullMode.
    const auto make = [this](const char *name) {
        auto *c = new TVRZT(m_env.modeler, this);
        c->setObjectName(QLatin1String(name));
        c->WindowState = Qt::WindowMaximized;
        c->ZTIniFileName = QStringLiteral("DATAMODELER.INI");
        return c;
    };
    VRZTDisplayMode = make("VRZTDisplayMode");
    VRZTDisplayMode->MainMode = ztmm_display;
    // Model and query files are named without a folder, in line with a program that runs in the
    // folder of the sample files.
    VRZTDisplayMode->PreloadedModel = QStringLiteral("simple1.DML");
    VRZTDisplayMode->ConfirmOnExit = false;

    VRZTFullMode = make("VRZTFullMode");
    VRZTFullMode->FormPos = poScreenCenter;
    VRZTFullMode->ConfirmOnExit = false;

    VRZTUserNormal = make("VRZTUserNormal");
    VRZTUserNormal->MainMode = ztmm_user;
    VRZTUserNormal->PreloadedModel = QStringLiteral("Simple1.DML");

    VRZTUserAllPreload = make("VRZTUserAllPreload");
    VRZTUserAllPreload->MainMode = ztmm_user;
    VRZTUserAllPreload->PreloadedModel = QStringLiteral("simple1.DML");
    VRZTUserAllPreload->PreloadedQuery = QStringLiteral("simple1.QRY");
    VRZTUserAllPreload->ConfirmOnExit = false;
}

// The last step of construction: it expands the tree and starts the clip, so both widgets must
// exist by now.
void TFMain::FormCreate()
{
    TV1->expandAll();
    // The clip is looked for where the sample files are: the current folder.
    const QString clip = QStringLiteral("cool.avi");
    // The clip is optional. Without it the animation is hidden and nothing is reported, so its
    // absence does not hinder the start.
    if (QFileInfo::exists(clip)) {
        Animate1->setAVIFile(clip);
        Animate1->Play();
        Animate1->show();
    } else {
        Animate1->hide();
    }
}

// Only the pointer is stored, so the caller keeps the window alive for as long as its node can be
// run. A second call for the same action replaces the first window.
void TFMain::setDemoWindow(TDemoAction action, QDialog *window)
{
    m_windows[action] = window;
}

// Gives null for an action without a registered window, which runDemo takes as nothing to show.
QDialog *TFMain::demoWindow(TDemoAction action) const
{
    return m_windows.value(action);
}

// Covers the actions served by a query builder directly. The others give null, and runDemo then
// relies on the registered window.
TVRZT *TFMain::presetComponent(TDemoAction action) const
{
    switch (action) {
    case TDemoAction::UserNormal:
        return VRZTUserNormal;
    case TDemoAction::UserAllPreload:
        return VRZTUserAllPreload;
    case TDemoAction::DisplayMode:
        return VRZTDisplayMode;
    case TDemoAction::FullMode:
        return VRZTFullMode;
    default:
        return nullptr;
    }
}

// An action is looked up both as a preset and as a registered window, and the preset wins if both
// exist. Themes and indexes outside the catalog give the action None, for which neither is set up,
// so the call returns without effect.
void TFMain::runDemo(int index)
{
    const TDemoAction action = DemoCatalog::actionAt(index);
    TVRZT *component = presetComponent(action);
    QDialog *window = demoWindow(action);
    if (!component && !window)
        return;
    // The launcher is disabled while the demo runs, so a second demo cannot be started from the
    // tree meanwhile. Both calls below go through the environment, which may put its own runner in
    // place of the normal one.
    setEnabled(false);
    if (component)
        m_env.run(*component);
    else
        m_env.runModal(*window);
    setEnabled(true);
}

// Gives -1 when nothing is selected; the explanation lookup and the double-click handler both
// allow for that value.
int TFMain::selectedIndex() const
{
    const QTreeWidgetItem *item = TV1->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

// An index outside the tree clears the current item. If that changes the selection, TV1Change runs
// and the invitation to choose comes back.
void TFMain::selectIndex(int index)
{
    TV1->setCurrentItem(index >= 0 && index < m_nodes.size() ? m_nodes.at(index) : nullptr);
}

// Index 3, for example, shows the text on Return SQL, and -1 shows the invitation.
void TFMain::TV1Change()
{
    LExplic->setText(DemoCatalog::explanationAt(selectedIndex(), SH1));
}

// Works on the current item, so it serves the double-click and the activation signal alike. A
// theme passes the test below, but runDemo finds nothing to run for it.
void TFMain::TV1DblClick()
{
    const int index = selectedIndex();
    if (index >= 0)
        runDemo(index);
}

void TFMain::BitBtn1Click()
{
    close();
}

void TFMain::BitBtn2Click()
{
    // An environment without a program folder falls back to the folder of the executable. The
    // folder is passed on as the working directory too.
    const QString dir
        = m_env.programDir.isEmpty() ? QCoreApplication::applicationDirPath() : m_env.programDir;
    // A false result covers a file that does not exist as well as an opener that failed, so one
    // warning serves both.
    if (!m_env.open(QDir(dir).filePath(kOrderForm), dir))
        m_env.prompt().message(kOrderFormFailed, QString(), TPrompt::Icon::Warning);
}
