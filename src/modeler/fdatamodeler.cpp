/*
 * Builds the query builder's window and routes its commands to the model, the file commands, the
 * diagram and the dialogs. Loading, saving and SQL commands run inside guarded(), which shows a
 * VrError and then brings profile, menu checks and grid back in line with the model. Changes of
 * mode, hand-back flag and result opener all pass through setMainMode(), since the command states
 * are worked out there. Options exist twice: m_settings holds the user's, m_model.Options those in
 * force, and a set m_profileAlias marks the latter as a shipped profile's. closeEvent() ends a
 * modal exec() and emits closed().
 */
#include "fdatamodeler.h"

#include "base/prompt.h"
#include "base/textlist.h"
#include "diagramview.h"
#include "dtab32.h"
#include "fdefuflds.h"
#include "fshprop.h"
#include "fviewfldnames.h"
#include "fviewjoin.h"
#include "gridsplitter.h"
#include "modelercommandtable.h"
#include "modeldialogs.h"
#include "modelinfo.h"
#include "nxtblsh.h"
#include "querygrid.h"
#include "querymodel/mdlimport.h"
#include "querymodel/modelfile.h"
#include "querymodel/queryfile.h"
#include "querymodel/sqlgenerator.h"
#include "support/langserver.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QHeaderView>
#include <QMimeData>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
QString programDirOf(const TModelerEnvironment &env)
{
    return env.programDir.isEmpty() ? QCoreApplication::applicationDirPath() : env.programDir;
}
} // namespace

// Members initialise in declaration order: m_model comes first because m_files and m_conditions
// are built on it, and m_runDialog precedes m_conditions, which is given it. The prompt is
// dereferenced here, so it must not be null.
TFDataModeler::TFDataModeler(const TModelerEnvironment &environment, QWidget *parent)
    : QMainWindow(parent)
    , m_env(environment)
    , m_model(*environment.prompt, environment.engine)
    , m_files(m_model, programDirOf(environment))
    , m_settingsFile(environment.folders)
    , m_runDialog([](QDialog &d) { return d.exec(); })
    , m_conditions(m_model, m_runDialog, this)
{
    setObjectName(QStringLiteral("FDataModeler"));
    buildLayout();
    // Controls are found by object name below the window, so the layout has to exist by now.
    connectCommands();
    m_ui.ImportV1xxMDL1->setVisible(true);
    m_ui.Jointexts1->setChecked(true);
    m_ui.ToolBar1->setChecked(true);
    // Settings come before the arguments, so a model opened from the command line meets the user's
    // options and can still take a shipped profile in guarded().
    readSettings();
    refreshGrid();
    openArguments(m_env.arguments);
    syncFromModel();
    setMainMode(ztmm_full);
    setAcceptDrops(true);
    setWindowTitle(kCaption);
    // The setter applies the mode once more, so the command states are worked out again with the
    // opener in place.
    if (hasEngine())
        setResultWindowOpener(
            [this](const QStringList &sql, const QString &alias) { browseQuery(sql, alias); });

    // Captions and hints are collected from the finished window, after the menus are built and the
    // title is set.
    VRLangServer1 = new TVRLangServer(this);
    VRLangServer1->setObjectName(QStringLiteral("VRLangServer1"));
    VRLangServer1->setCaptions(TVRLangServer::collectCaptions(this));
    VRLangServer1->setHints(TVRLangServer::collectHints(this));
}

TFDataModeler::~TFDataModeler()
{
    setAcceptDrops(false);
    // The diagram drops its shapes while the model clears; it and the grid go before the model
    // they show.
    m_model.Clear();
    // Left to their parent widget, both would be deleted in the base class destructor, when the
    // m_model member is already gone.
    delete m_diagram;
    delete sgFlds;
}

// The diagram is made before the menus because m_ui.build() takes its scroll box. Tool panel,
// diagram, splitter and grid stack from top to bottom; only the diagram has a stretch factor, so
// it takes whatever height the fixed grid leaves.
void TFDataModeler::buildLayout()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_diagram = new DiagramView(m_model, central);
    m_ui.build(this, central, m_diagram->scrollBox());
    layout->addWidget(m_ui.Panel2);
    layout->addWidget(m_diagram->scrollBox(), 1);

    sgFlds = new TQueryGrid(m_model.Query, m_model.Options, central);
    sgFlds->setConditionEditor(
        [this](const QString &text, int mode) { return m_conditions.EditCondition(text, mode); });
    // A line dropped on the grid takes the same path as a double click in the diagram, including
    // the lock and range checks of addFieldToQuery().
    connect(sgFlds, &TQueryGrid::shapeLineDropped, this, [this](TNXTblSh *shape) {
        addFieldToQuery(m_diagram->tableOf(shape), shape->SelectedItem());
    });
    NXChooseTable1 = new TNXChooseTable(m_env.engine, prompt(), m_runDialog, this);
    NXChooseTable1->setWidgetParent(this);
    Splitter1 = new GridSplitter(sgFlds, central);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    layout->addWidget(Splitter1);
    layout->addWidget(sgFlds);
    // The grid starts at its maximum, 208 + 16 = 224 pixels, so the splitter can only make it
    // smaller from here.
    setGridHeight(m_maxGridHeight);
    connect(Splitter1, &GridSplitter::moved, this, &TFDataModeler::splitterMoved);

    setCentralWidget(central);
    resize(kDesignedGeometry.size());
}

// Ties controls to methods through the command table. A name that matches neither a QAction nor a
// QToolButton is passed over without a message, so a renamed control simply stops working.
// Commands without a run method get no connection, and applyCommandStates() disables their
// controls.
void TFDataModeler::connectCommands()
{
    for (const TModelerCommand &command : modelerCommands()) {
        if (!command.run)
            continue;
        for (const QString &name : command.controls) {
            QObject *control = findChild<QObject *>(name);
            if (auto *action = qobject_cast<QAction *>(control))
                connect(action, &QAction::triggered, this, command.run);
            else if (auto *button = qobject_cast<QToolButton *>(control))
                connect(button, &QToolButton::clicked, this, command.run);
        }
    }
    connect(m_diagram, &DiagramView::fieldDoubleClicked, this, &TFDataModeler::addFieldToQuery);
    connect(m_diagram, &DiagramView::joinDoubleClicked, this, &TFDataModeler::viewJoin);
}

// Has to run after ModeSwitch::apply(), whose result it corrects. A command counts as available
// when it has a run method and its check, if it has one, returns true for this window. A name
// without an object does no harm, since qobject_cast on null gives null.
void TFDataModeler::applyCommandStates()
{
    const auto setEnabled = [](QObject *o, bool on) {
        if (auto *action = qobject_cast<QAction *>(o))
            action->setEnabled(on);
        else if (auto *widget = qobject_cast<QWidget *>(o))
            widget->setEnabled(on);
    };
    for (const TModelerCommand &command : modelerCommands()) {
        const bool available
            = command.run && (!command.available || (this->*command.available)());
        for (const QString &name : command.controls) {
            QObject *control = findChild<QObject *>(name);
            // The mode switch enables the SQL commands by mode: only take away from that.
            if (!available)
                setEnabled(control, false);
            else if (command.group != ModeSwitch::SqlCommands)
                setEnabled(control, true);
        }
    }
}

// Gathers the controls by group from the command table and from the list of objects that belong to
// a mode only. A name that is not found adds a null entry to its group. The height callback
// captures the window, so the result must not outlive it.
ModeSwitch::Controls TFDataModeler::modeControls()
{
    using namespace ModeSwitch;
    Controls c;
    c.maxGridHeight = m_maxGridHeight;
    c.setGridHeight = [this](int h) {
        setGridHeight(h);
        // Modes without a grid must not let the splitter drag it open again.
        Splitter1->setVisible(h > 0);
    };
    for (const TModelerCommand &command : modelerCommands()) {
        if (!command.group)
            continue;
        for (const QString &name : command.controls)
            c.groups[*command.group].append(findChild<QObject *>(name));
    }
    for (const TModeOnlyObject &o : modeOnlyObjects())
        c.groups[o.group].append(findChild<QObject *>(QLatin1String(o.name)));
    return c;
}

// The order matters: the mode table sets the controls, applyCommandStates() then takes away what
// cannot run, and applyLock() comes last because it reads the new mode.
void TFDataModeler::setMainMode(TVRZTMainMode mode)
{
    m_model.Mode = mode;
    ModeSwitch::apply(modeControls(), mode);
    applyCommandStates();
    applyLock();
}

void TFDataModeler::setReturnsSQL(bool on)
{
    m_returnsSQL = on;
    // The mode itself is unchanged; applying it again lets the command states pick up the new
    // flag.
    setMainMode(m_model.Mode);
}

void TFDataModeler::setResultWindowOpener(ResultWindowOpener opener)
{
    m_openResult = std::move(opener);
    setMainMode(m_model.Mode);
}

// There must be somewhere for the SQL to go, a caller or a result window. runQuery() tests this
// again after generating.
bool TFDataModeler::runQueryAvailable() const
{
    return m_returnsSQL || bool(m_openResult);
}

void TFDataModeler::setLockQueryDesign(bool lock)
{
    m_lockQueryDesign = lock;
    applyLock();
}

void TFDataModeler::applyLock()
{
    // The flag itself is cleared, so a lock set earlier does not return when the window later
    // leaves full mode.
    if (m_model.Mode == ztmm_full)
        m_lockQueryDesign = false;
    const bool user = m_model.Mode == ztmm_user;
    // Locked means locked in every mode: neither the grid nor a shape double-click edits it.
    sgFlds->setEnabled(!m_lockQueryDesign);
    m_diagram->setQueryDesignLocked(m_lockQueryDesign);
    // Only user mode touches this menu entry here; in the other modes it keeps the state it had.
    if (user)
        ModeSwitch::setShown(
            m_diagram->shapeAction(QStringLiteral("Removetable1")), !m_lockQueryDesign);
}

// A fixed height sets minimum and maximum alike, which is why gridHeight() can read the value back
// from maximumHeight() even before the layout has run.
void TFDataModeler::setGridHeight(int height)
{
    sgFlds->setFixedHeight(height);
}

int TFDataModeler::gridHeight() const
{
    return sgFlds->maximumHeight();
}

// Clamps the height to the range from 0 to m_maxGridHeight: with the default of 224, a drag to 300
// gives 224 and one to -5 gives 0.
void TFDataModeler::splitterMoved(int proposedHeight)
{
    setGridHeight(qMin(qMax(proposedHeight, 0), m_maxGridHeight));
}

void TFDataModeler::readSettings()
{
    // An unreadable file is shown; the settings in force stay.
    try {
        m_settingsFile.ReadSettings(m_settings);
    } catch (const VrError &e) {
        prompt().message(e.message(), QString(), TPrompt::Icon::Error);
    }
    ApplySettings(m_model, m_settings);
    // Forgetting the alias makes applyShippedProfile() start afresh. Otherwise a model on the same
    // alias would count as served and would not get its profile again after the settings were
    // applied.
    m_profileAlias.clear();
    applyShippedProfile();
    m_diagram->setSettings(m_settings);
    m_ui.Panel2->setHidden(!m_settings.ShowToolBar);
    syncFromModel();
}

void TFDataModeler::setSettingsFileName(const QString &name)
{
    m_settingsFile.setFileName(name);
    readSettings();
}

QString TFDataModeler::settingsFileName() const
{
    return m_settingsFile.fileName();
}

bool TFDataModeler::writeSettings()
{
    // Options taken from a shipped profile belong to the model's alias, not to the user.
    if (m_profileAlias.isEmpty())
        m_settings.Options = m_model.Options;
    // The toggle commands change these switches on the model alone, so they are fetched back just
    // before writing.
    m_settings.ShowJoinText = m_model.ShowJoinText;
    m_settings.ShowLogicalTN = m_model.ShowLogicalTN;
    m_settings.ShowLogicalFN = m_model.ShowLogicalFN;
    // isHidden() reports the panel's own setting. isVisible() would also be false while the window
    // is not shown, and the tool bar would then be saved as switched off.
    m_settings.ShowToolBar = !m_ui.Panel2->isHidden();
    try {
        m_settingsFile.WriteSettings(m_settings);
    } catch (const VrError &e) {
        prompt().message(e.message(), QString(), TPrompt::Icon::Error);
        return false;
    }
    return true;
}

void TFDataModeler::setVirtualSpace(int width, int height)
{
    m_diagram->setVirtualSpace(width, height);
}

QSize TFDataModeler::virtualSpace() const
{
    return QSize(m_model.VirtualWidth, m_model.VirtualHeight);
}

void TFDataModeler::setModalRun(bool modal)
{
    m_modal = modal;
    // A modal window must survive its close, because exec() still reads the result from it
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose, !modal);
}

// The target points into the component's own lists, so it is dropped with the hooks. m_returnsSQL
// stays as it is: runQuery() still takes the hand-back branch but finds no target and writes
// nothing.
void TFDataModeler::detachComponent()
{
    m_sqlTarget = TSQLHandBackTarget();
    m_files.hooks = ModelerHooks();
}

// Brings the menu checks, the diagram's extent and the grid in line with the model. setChecked()
// does not emit triggered, so no toggle command runs from here.
void TFDataModeler::syncFromModel()
{
    m_ui.Logicaltablenames1->setChecked(m_model.ShowLogicalTN);
    m_ui.Logicalfieldnames2->setChecked(m_model.ShowLogicalFN);
    m_ui.Jointexts1->setChecked(m_model.ShowJoinText);
    m_ui.Distinctmode1->setChecked(m_model.Query.DistinctMode);
    // The panel follows the extent a loaded model carries.
    m_diagram->setVirtualSpace(m_model.VirtualWidth, m_model.VirtualHeight);
    refreshGrid();
}

void TFDataModeler::refreshGrid()
{
    sgFlds->refresh();
}

// The steps after the catch run on failure too, because a command that raised halfway may already
// have changed the model. Only VrError is caught; another exception passes through and skips them.
// Calls may nest, as viewSQL() does for saving.
void TFDataModeler::guarded(const std::function<void()> &command)
{
    try {
        command();
    } catch (const VrError &e) {
        prompt().message(e.message(), QString(), TPrompt::Icon::Error);
    }
    m_files.noteLoadedFiles();
    applyShippedProfile();
    syncFromModel();
}

// Under the built-in SQL options a model on an SQLite or PostgreSQL alias takes the profile
// shipped for that type: the built-in text quote is an identifier quote there, which would
// make every constant and variable value a column name. Options the settings file holds stay.
void TFDataModeler::applyShippedProfile()
{
    // The test looks at the user's options in m_settings, not at the model's, which may already
    // hold a profile.
    if (!m_env.shippedProfile || !(m_settings.Options == TSQLOptions()) || m_model.Tables.empty())
        return;
    // The first visible table decides. With a hidden table on A followed by a visible one on B the
    // alias is B; if no table is visible, the first one's alias is used.
    QString alias = m_model.Tables.front()->Alias;
    for (const auto &t : m_model.Tables) {
        if (t->Visible) {
            alias = t->Alias;
            break;
        }
    }
    // guarded() comes here after each command, so without this test the profile would be read
    // again every time. An empty alias equals the empty initial value and also ends here.
    if (alias.compare(m_profileAlias, Qt::CaseInsensitive) == 0)
        return;
    // The profile is read into a copy, so one that fails leaves the model's options and
    // m_profileAlias as they were, and the next call tries again.
    TSQLOptions options = m_settings.Options;
    QString profile;
    try {
        profile = m_env.shippedProfile(alias);
        if (!profile.isEmpty())
            TSettingsFile(m_env.folders).ReadProfile(profile, options);
    } catch (const VrError &e) {
        prompt().message(e.message(), QString(), TPrompt::Icon::Error);
        return;
    }
    // Without a profile the copy still equals the user's options. A model that moves from an alias
    // with a profile to one without therefore gets the user's options back, and the empty
    // m_profileAlias records that they are the user's.
    m_profileAlias = profile.isEmpty() ? QString() : alias;
    m_model.Options = options;
}

void TFDataModeler::loadModelFile(const QString &path)
{
    // Capturing the path by reference works because guarded() runs the command before it returns.
    guarded([&] { LoadModelFromFile(m_model, path); });
}

void TFDataModeler::readModelLines(const QStringList &lines)
{
    guarded([&] { ReadModel(m_model, lines); });
}

QStringList TFDataModeler::modelLines() const
{
    return WriteModel(m_model);
}

void TFDataModeler::loadQueryFile(const QString &path, bool checkModel)
{
    guarded([&] { LoadQueryFile(m_model, path, m_files.readContext(), checkModel); });
}

void TFDataModeler::readQueryLines(const QStringList &lines, bool checkModel)
{
    guarded([&] { ReadQuery(m_model, lines, checkModel, m_files.readContext()); });
}

QStringList TFDataModeler::queryLines() const
{
    return WriteQuery(m_model);
}

void TFDataModeler::newModel()
{
    guarded([&] { m_files.newModel(); });
}

void TFDataModeler::openModel()
{
    guarded([&] { m_files.openModel(); });
}

void TFDataModeler::saveModel()
{
    guarded([&] { m_files.saveModel(); });
}

void TFDataModeler::importV1Model()
{
    guarded([&] { ImportV1Command(m_model, m_files.modelDirectory()); });
}

void TFDataModeler::loadQuery()
{
    guarded([&] { m_files.loadQuery(); });
}

void TFDataModeler::saveQuery()
{
    guarded([&] { m_files.saveQuery(); });
}

void TFDataModeler::initQuery()
{
    guarded([&] { m_files.initQuery(); });
}

void TFDataModeler::openArguments(const QStringList &arguments)
{
    guarded([&] { m_files.openCommandLine(arguments); });
}

void TFDataModeler::dropFiles(const QStringList &paths)
{
    guarded([&] { m_files.dropFiles(paths); });
}

void TFDataModeler::modelInfo()
{
    TFModelInfo info(this);
    info.setWindowTitle(
        QStringLiteral("Model Info ") + QChar(0xAB) + m_model.ModelFileName + QChar(0xBB));
    info.setLines(m_model.ModelComment);
    info.setDate(m_model.ModelDate);
    info.setReadOnly(m_model.Mode == ztmm_user || m_model.Mode == ztmm_display);
    m_runDialog(info);
    // Taken back however the dialog ended, as its result is not looked at; queryInfo() does the
    // same.
    m_model.ModelComment = info.lines();
}

void TFDataModeler::globalParameters()
{
    if (m_model.Mode == ztmm_user || m_model.Mode == ztmm_display)
        return;
    // The dialog starts from a copy holding the options in force, which may be a shipped profile's
    // and not those in the settings file.
    TModelerSettings current = m_settings;
    current.Options = m_model.Options;
    // m_profileDialogs belongs to the window, so the program folder is only the starting point and
    // a directory stored there later is kept for the next dialog.
    if (m_profileDialogs.directory.isEmpty())
        m_profileDialogs.directory = m_files.programDir();
    TF_UserOptions dialog(current, m_settingsFile, m_profileDialogs, prompt(), this);
    // A profile's templates are the window's at once, whatever the dialog ends with.
    connect(&dialog, &TF_UserOptions::functionsLoaded, this,
        [this](const QStringList &functions) { m_model.Options.SQLFunctions = functions; });
    if (m_runDialog(dialog) != QDialog::Accepted)
        return;
    applyUserOptions(dialog.values());
}

void TFDataModeler::applyUserOptions(const TModelerSettings &chosen)
{
    // Options of a shipped profile confirmed unchanged stay the model's alias's; any change
    // makes them the user's, which the settings file then holds.
    if (!(chosen.Options == m_model.Options) || m_profileAlias.isEmpty()) {
        // With the alias cleared, writeSettings() below treats the model's options as the user's
        // and saves them.
        m_profileAlias.clear();
        m_settings.Options = chosen.Options;
    }
    // The dialog's values replace the settings except for the options decided above and the four
    // view switches, which the menu commands own.
    TModelerSettings look = chosen;
    look.Options = m_settings.Options;
    look.ShowJoinText = m_settings.ShowJoinText;
    look.ShowLogicalTN = m_settings.ShowLogicalTN;
    look.ShowLogicalFN = m_settings.ShowLogicalFN;
    look.ShowToolBar = m_settings.ShowToolBar;
    m_settings = look;
    // Set only after the comparison above, which needs the old options, and before
    // writeSettings(), which copies these into the settings when no profile alias is set.
    m_model.Options = chosen.Options;
    m_diagram->setSettings(m_settings);
    m_model.RecheckNames();
    refreshGrid();
    writeSettings();
}

void TFDataModeler::calculatedFields()
{
    if (!TF_DefUFlds::mayOpen(m_model))
        return;
    // The second argument of EditCondition() tells it what is edited: 0 for a formula here, 1 for
    // the global where and 2 for the global having.
    TF_DefUFlds dialog(m_model, m_lockQueryDesign,
        [this](const QString &formula) { return m_conditions.EditCondition(formula, 0); }, this);
    m_runDialog(dialog);
    m_model.RefreshNames();
    refreshGrid();
}

void TFDataModeler::editLogicalFieldNames()
{
    TTableMem *table = m_diagram->popupTable();
    if (!table || !TFViewFldNames::mayOpen(*table, m_model))
        return;
    TFViewFldNames dialog(m_model, *table, this);
    if (m_runDialog(dialog) == QDialog::Accepted)
        dialog.store();
    refreshGrid();
}

void TFDataModeler::visualProperties()
{
    TNXTblSh *shape = m_diagram->popupShape();
    TTableMem *table = m_diagram->popupTable();
    if (!shape || !table)
        return;
    // The table itself and hidden tables are left out, so the dialog is given only the other
    // shapes on view.
    QList<TNXTblSh *> others;
    for (const auto &t : m_model.Tables) {
        if (t.get() != table && t->Visible)
            others << m_diagram->shapeOf(t.get());
    }
    const QString title = m_model.ShowLogicalTN ? table->LogicaltableName
                                                : table->Alias + u':' + table->Table;
    TF_ShProp dialog(*shape, others, title, m_model.Mode, prompt(), this);
    // Written with the settings, when they are next saved.
    connect(&dialog, &TF_ShProp::defaultsChosen, this, [this](const TShapeLook &look) {
        TakeShapeDefaults(look, m_settings);
        m_diagram->setSettings(m_settings);
    });
    m_runDialog(dialog);
    // The dialog works on the shape itself and its result is not tested, so the joins are
    // refreshed in either case.
    m_diagram->joinsChanged();
}

void TFDataModeler::viewJoin(TJoinObject *join)
{
    if (!TFViewJoin::mayOpen(m_model, prompt()))
        return;
    // A join that is not in the model, null included, falls back to index 0, the first join; the
    // third join gives 2.
    int index = 0;
    for (size_t i = 0; i < m_model.Joins.size(); ++i) {
        if (m_model.Joins[i].get() == join)
            index = int(i);
    }
    TFViewJoin dialog(m_model, m_settings, m_model.Mode, this);
    dialog.showJoin(index);
    m_runDialog(dialog);
    m_diagram->joinsChanged();
}

// Unlike modelInfo(), this sets no read-only state, so the mode does not decide whether the query
// comment can be edited.
void TFDataModeler::queryInfo()
{
    TFModelInfo info(this);
    info.setWindowTitle(
        QStringLiteral("Query Info ") + QChar(0xAB) + m_model.Query.QueryFileName + QChar(0xBB));
    info.setLines(m_model.Query.QueryComment);
    info.setDate(m_model.Query.QueryDate);
    m_runDialog(info);
    m_model.Query.QueryComment = info.lines();
}

void TFDataModeler::viewSQL()
{
    guarded([&] {
        const TGeneratedSQL generated
            = GenerateSQL(m_model, m_model.Query, m_model.Options, prompt());
        TFModelInfo text(this);
        text.setWindowTitle(generated.alias.isEmpty()
                ? QStringLiteral("Generated SQL")
                : QStringLiteral("QUERY FOR BDE ALIAS \"") + generated.alias + u'"');
        text.setDateShown(false);
        text.setSaveShown(true);
        text.setLines(generated.lines);
        // The handler captures the local dialog by reference; the connection ends with that
        // dialog, so the handler cannot run after it.
        connect(&text, &TFModelInfo::saveRequested, this, [&] {
            TPrompt::FileRequest request;
            request.caption = QStringLiteral("Save SQL under...");
            request.directory = m_files.queryDirectory();
            request.filters = QStringList { QStringLiteral("SQL Text (*.SQL)"),
                QStringLiteral("Text file (*.TXT)"), QStringLiteral("All (*.*)") };
            request.defaultSuffix = QStringLiteral("SQL");
            // An empty path means that no file was chosen and nothing is written. Saving has its
            // own guarded(), so a failed write is shown there instead of leaving as an exception
            // through the dialog's event loop.
            const QString path = prompt().saveFileName(request);
            if (!path.isEmpty())
                guarded([&] { TextList(text.lines()).saveToFile(path); });
        });
        m_runDialog(text);
    });
}

void TFDataModeler::runQuery()
{
    guarded([&] {
        const TGeneratedSQL generated
            = GenerateSQL(m_model, m_model.Query, m_model.Options, prompt());
        // Generation refused (its message shown): nothing to run, the user goes on.
        if (generated.lines.isEmpty() || !runQueryAvailable())
            return;
        // Variables are replaced only once the query is known to run, so nobody is asked for
        // values in vain. viewSQL() leaves this step out and shows the generated lines as they
        // are.
        const QStringList lines = SubstituteVariables(
            generated.lines, m_model.Options, m_conditions.variableAsker());
        if (!m_returnsSQL) {
            m_openResult(lines, generated.alias);
            return;
        }
        // isSet() tests the owner through a QPointer, so the two raw pointers are written only
        // while the component lives. Without a target the SQL is dropped and the window stays
        // open.
        if (m_sqlTarget.isSet()) {
            *m_sqlTarget.sql = lines;
            *m_sqlTarget.alias = generated.alias;
            // This may close the window while guarded() still has steps to run. That works because
            // only a modal window closes here, and setModalRun() keeps such a window from being
            // deleted on close.
            setModalResult(kHandBackResult);
        }
    });
}

void TFDataModeler::toggleLogicalTableNames()
{
    m_model.ShowLogicalTN = !m_model.ShowLogicalTN;
    m_model.RefreshNames(); // tells the view itself
    syncFromModel();
}

void TFDataModeler::toggleLogicalFieldNames()
{
    m_model.ShowLogicalFN = !m_model.ShowLogicalFN;
    m_model.RefreshNames(); // tells the view itself
    syncFromModel();
}

void TFDataModeler::toggleJoinTexts()
{
    m_model.ShowJoinText = !m_model.ShowJoinText;
    // A model without a view only changes its flag.
    if (TModelView *view = m_model.view())
        view->joinsChanged();
    syncFromModel();
}

// The panel's hidden state is the only record of this switch; menu check and settings are derived
// from it. It is saved at once, while the other toggles wait until the settings are next written.
void TFDataModeler::toggleToolBar()
{
    m_ui.Panel2->setHidden(!m_ui.Panel2->isHidden());
    m_ui.ToolBar1->setChecked(!m_ui.Panel2->isHidden());
    writeSettings();
}

void TFDataModeler::toggleDistinctMode()
{
    m_model.Query.DistinctMode = !m_model.Query.DistinctMode;
    syncFromModel();
}

void TFDataModeler::zoomOnTable()
{
    // The chooser's result code is ignored; its localAlias() alone tells the diagram what was
    // picked.
    m_diagram->zoomOnTable([this] {
        TF_SelTbl chooser(m_model, this);
        m_runDialog(chooser);
        return chooser.localAlias();
    });
}

void TFDataModeler::adjustModelOrigin()
{
    m_diagram->adjustModelOrigin();
}

void TFDataModeler::editVirtualSpace()
{
    m_diagram->editVirtualSpace(m_runDialog);
}

void TFDataModeler::addTables()
{
    guarded([&] {
        TNXChooseTable &chooser = *NXChooseTable1;
        // One chooser serves the window for its whole life, so the flag is set on each use and not
        // taken over from an earlier one.
        chooser.AllowFindOnDisk = false;
        QStringList tables;
        if (!chooser.ChooseTables(tables))
            return;
        // Should AddTable() raise on the third of five tables, the first two stay in the model,
        // and guarded() still brings the window in line with them.
        for (const QString &table : std::as_const(tables))
            m_model.AddTable(chooser.DataBaseName, table);
    });
}

void TFDataModeler::tableVisibility()
{
    TF_Tblvisibility dialog(m_model, [this] { refreshGrid(); }, this);
    m_runDialog(dialog);
    refreshGrid();
}

void TFDataModeler::userAddTable()
{
    // The join path is shown first, so that the table has its place on the diagram when it is
    // centred.
    TF_UserAddTbl dialog(m_model, [this](const QString &alias) {
        m_model.ShowTableWithJoinPath(alias);
        if (TTableMem *t = m_model.FindTableByLocalAlias(alias))
            m_diagram->centerOnTable(*t);
    }, this);
    m_runDialog(dialog);
    refreshGrid();
}

void TFDataModeler::editGlobalWhere()
{
    // A result without a value leaves the old condition alone, while an empty text is a value and
    // is stored.
    if (const auto text = m_conditions.EditCondition(m_model.Query.GlobalWhere, 1))
        m_model.Query.SetGlobalWhere(*text);
}

void TFDataModeler::editGlobalHaving()
{
    if (const auto text = m_conditions.EditCondition(m_model.Query.GlobalHaving, 2))
        m_model.Query.SetGlobalHaving(*text);
}

void TFDataModeler::editLogicalTableName()
{
    m_diagram->editPopupLogicalTableName();
    refreshGrid();
}

void TFDataModeler::removeTable()
{
    m_diagram->removePopupTable();
    refreshGrid();
}

void TFDataModeler::pseudoRemoveTable()
{
    m_diagram->hidePopupTable();
    refreshGrid();
}

void TFDataModeler::hideTable()
{
    m_diagram->hidePopupTable();
    refreshGrid();
}

// A checkable action changes its check before it emits triggered, so the new state is read from it
// and not inverted here.
void TFDataModeler::showFieldType()
{
    m_diagram->setShowFieldType(m_diagram->shapeAction(QStringLiteral("Showfieldtype1"))->isChecked());
}

void TFDataModeler::joinTo()
{
    TNXTblSh *shape = m_diagram->popupShape();
    TTableMem *from = m_diagram->popupTable();
    if (!shape || !from || shape->SelectedItem() < 0)
        return;
    // Kept from before the dialog runs, so the join starts at the line that was selected when the
    // command was given. A negative index, meaning no line, has already ended the command.
    const int fromLine = shape->SelectedItem();
    TFJoinTo chooser(m_model, *from, this);
    if (m_runDialog(chooser) != QDialog::Accepted || !chooser.table())
        return;
    m_model.AddJoinByLines(from, fromLine, chooser.table(), chooser.line());
}

void TFDataModeler::addFieldToQuery(TTableMem *table, int line)
{
    // Both ways in, the double click and the drop on the grid, rely on this check. With five lines
    // the valid indexes are 0 to 4.
    if (m_lockQueryDesign || !table || line < 0 || line >= table->Shape.lines.size())
        return;
    // A user field takes precedence over a field index. A line with neither adds no column.
    const TShapeLine &shapeLine = table->Shape.lines.at(line);
    if (shapeLine.userField)
        m_model.Query.AddCalcColumn(const_cast<TuserField *>(shapeLine.userField));
    else if (shapeLine.fieldIndex >= 0)
        m_model.Query.AddFieldColumn(table, shapeLine.fieldIndex);
    refreshGrid();
}

// The settings are written before the closing question, so they are saved even when the user then
// chooses to stay. A failed write is shown and does not stop the close.
void TFDataModeler::exitCommand()
{
    writeSettings();
    close();
}

// Zero means no result and never closes the window. A modeless window only stores the value, which
// closed() reports when it is closed later.
void TFDataModeler::setModalResult(int result)
{
    m_modalResult = result;
    if (m_modal && result != 0)
        close();
}

// A hand-back window closes without a question, so running the query returns straight to the
// caller.
bool TFDataModeler::mayClose()
{
    if (m_returnsSQL || !m_confirmOnExit)
        return true;
    return prompt().ask(QStringLiteral("Close Query window ?"), QStringLiteral("Confirm please"),
               TPrompt::Buttons(TPrompt::Yes) | TPrompt::No, TPrompt::No, TPrompt::Icon::Question)
        == TPrompt::Yes;
}

void TFDataModeler::closeEvent(QCloseEvent *event)
{
    // Once closed, a further close event must neither ask again nor emit closed() a second time.
    if (m_closed) {
        event->accept();
        return;
    }
    if (!mayClose()) {
        // A refused close drops the pending result; otherwise a later plain close would still
        // report the hand-back value 1000.
        m_modalResult = 0;
        event->ignore();
        return;
    }
    event->accept();
    // Set before the loop quits and the signal goes out, so isClosed() and isModelerRunning()
    // already answer correctly to whoever receives closed().
    m_closed = true;
    if (m_loop)
        m_loop->quit();
    Q_EMIT closed(m_modalResult);
}

int TFDataModeler::exec()
{
    setModalRun(true);
    setWindowModality(Qt::ApplicationModal);
    show();
    // If the window is closed by now, no loop may start: closeEvent() returns early for a closed
    // window and would never quit it.
    if (!m_closed) {
        QEventLoop loop;
        m_loop = &loop;
        loop.exec(QEventLoop::DialogExec);
        // The loop is a local object, so the pointer is cleared before it goes out of scope and
        // closeEvent() cannot reach it later.
        m_loop = nullptr;
    }
    hide();
    return m_modalResult;
}

bool TFDataModeler::isModelerRunning()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        // A closed window can still be among the top-level widgets, such as a modal one whose
        // owner has not deleted it yet, so those are skipped.
        if (auto *modeler = qobject_cast<TFDataModeler *>(w); modeler && !modeler->isClosed())
            return true;
    }
    return false;
}

void TFDataModeler::dragEnterEvent(QDragEnterEvent *event)
{
    // Accepts a drag with URLs of whatever kind; dropEvent() sorts them out.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TFDataModeler::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls()) {
        // Only local files are kept: of a file and a web link dropped together, just the file is
        // passed on. A drop without local files passes an empty list.
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    event->acceptProposedAction();
    dropFiles(paths);
}
