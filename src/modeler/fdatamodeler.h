#pragma once

#include "browse/openbrowse.h"
#include "conditiontools.h"
#include "dialogsupport.h"
#include "fuseroptions.h"
#include "modelercommands.h"
#include "modelermenus.h"
#include "modeswitch.h"
#include "querymodel/model.h"
#include "querymodel/settings.h"

#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <functional>

class DiagramView;
class GridSplitter;
class QDialog;
class QEventLoop;
class QScrollArea;
class TDatabaseEngine;
class TNXChooseTable;
class TPrompt;
class TQueryGrid;
class TVRLangServer;

// What a modeler window is given instead of reaching for globals.
struct TModelerEnvironment
{
    TPrompt *prompt = nullptr;
    TDatabaseEngine *engine = nullptr;
    ProfileFolders folders = ProfileFolders::standard();
    QString programDir; // empty: the running program's folder
    QStringList arguments; // the program's arguments after its name
    // The database profile shipped for the type of an alias (SQLite, PostgreSQL); empty for
    // none. Raises VrError when it should exist and does not.
    std::function<QString(const QString &alias)> shippedProfile;
    // The export and report wizards of the result window; their buttons are hidden without.
    TBrowseWizards wizards;
};

// Where "Run query" writes in a hand-back sub-mode: lists of the component that configured
// the window, reached only while that component lives.
struct TSQLHandBackTarget
{
    QPointer<QObject> owner;
    QStringList *sql = nullptr;
    QString *alias = nullptr;
    bool isSet() const { return owner && sql && alias; }
};

// The query builder's main window: diagram above, query grid below, tool bar and main menu.
// It wires commands to the model, the files and the query; their logic lives there.
class TFDataModeler : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int kHandBackResult = 1000;
    static constexpr int kGridDesignHeight = 208;
    // Where the window stands and how large it is when placed as designed.
    static constexpr QRect kDesignedGeometry { 120, 90, 780, 560 };
    static inline const QString kCaption = QStringLiteral("VRZT V 2.02a");

    explicit TFDataModeler(const TModelerEnvironment &environment, QWidget *parent = nullptr);
    ~TFDataModeler() override;

    TDataModel &model() { return m_model; }
    const TDataModel &model() const { return m_model; }
    ModelerFileCommands &files() { return m_files; }
    const ModelerUi &ui() const { return m_ui; }
    TPrompt &prompt() const { return *m_env.prompt; }
    TVRLangServer *langServer() const { return VRLangServer1; }
    const TModelerSettings &settings() const { return m_settings; }
    DiagramView &diagram() const { return *m_diagram; }
    TQueryGrid &grid() const { return *sgFlds; }
    TConditionTools &conditions() { return m_conditions; }
    TNXChooseTable &tableChooser() const { return *NXChooseTable1; }

    // Applies the whole mode table.
    void setMainMode(TVRZTMainMode mode);
    TVRZTMainMode mainMode() const { return m_model.Mode; }
    ModeSwitch::Controls modeControls();

    // Forced off in full mode; the grid is disabled only in user mode while locked.
    void setLockQueryDesign(bool lock);
    bool lockQueryDesign() const { return m_lockQueryDesign; }

    // Stores the name (empty: DATAMODELER.INI) and reads the settings again.
    void setSettingsFileName(const QString &name);
    QString settingsFileName() const;
    // A failure is shown and returns false.
    bool writeSettings();

    void setVirtualSpace(int width, int height);
    QSize virtualSpace() const;

    void setReturnsSQL(bool on);
    bool returnsSQL() const { return m_returnsSQL; }
    void setConfirmOnExit(bool on) { m_confirmOnExit = on; }
    bool confirmOnExit() const { return m_confirmOnExit; }
    // A modeless window frees itself when closed.
    void setModalRun(bool modal);
    bool modalRun() const { return m_modal; }
    void setSQLTarget(const TSQLHandBackTarget &target) { m_sqlTarget = target; }
    void setHooks(const ModelerHooks &hooks) { m_files.hooks = hooks; }
    const ModelerHooks &hooks() const { return m_files.hooks; }
    // Forgets everything of the component that configured the window.
    void detachComponent();

    // Loading and writing for the component; load errors are shown, the window goes on.
    void loadModelFile(const QString &path);
    void readModelLines(const QStringList &lines);
    QStringList modelLines() const;
    // checkModel: the model the query names is checked (and loaded) first.
    void loadQueryFile(const QString &path, bool checkModel = true);
    void readQueryLines(const QStringList &lines, bool checkModel = true);
    QStringList queryLines() const;

    // Opens the result window on a query's SQL and alias: "Run query" in the normal sub-mode.
    // A window with an engine has one (browseQuery); without, "Run query" runs only where it
    // hands the SQL back.
    using ResultWindowOpener
        = std::function<void(const QStringList &sql, const QString &alias)>;
    void setResultWindowOpener(ResultWindowOpener opener);
    bool runQueryAvailable() const;

    // The commands the menu and the buttons reach (the command table lists them).
    void newModel();
    void openModel();
    void saveModel();
    void importV1Model();
    void modelInfo();
    // "User's options", in full and design modes: on OK the window takes the options, checks
    // the names again and writes the settings file.
    void globalParameters();
    void calculatedFields();
    void loadQuery();
    void saveQuery();
    void initQuery();
    void runQuery();
    void viewSQL();
    void queryInfo();
    void toggleLogicalTableNames();
    void toggleLogicalFieldNames();
    void toggleJoinTexts();
    void toggleToolBar();
    void toggleDistinctMode();
    void zoomOnTable();
    void adjustModelOrigin();
    void editVirtualSpace();
    // The table chooser: every table chosen is added from the chosen alias.
    void addTables();
    void tableVisibility();
    void userAddTable();
    void editGlobalWhere();
    void editGlobalHaving();
    // The shape menu's entries, on the shape it opened over.
    void editLogicalTableName();
    void removeTable();
    void pseudoRemoveTable();
    void hideTable();
    void showFieldType();
    void joinTo();
    void editLogicalFieldNames();
    void visualProperties();
    // "View Join" on a join the diagram found under a double click.
    void viewJoin(TJoinObject *join);
    // A double-clicked (or dropped) shape line becomes a query column.
    void addFieldToQuery(TTableMem *table, int line);
    // "E&xit" and "Quit": settings saved, then the close with its question.
    void exitCommand();
    // The data windows, on the window's engine: the result window on a statement, on a table
    // from the chooser (a file on disk too) or on the shape the menu opened over; the
    // interactive SQL window; the About box.
    void browseQuery(const QStringList &sql, const QString &alias);
    void viewTable();
    void showData();
    void integratedISQL();
    void about();
    bool hasEngine() const { return m_env.engine != nullptr; }

    // The local files of a desktop drop.
    void dropFiles(const QStringList &paths);
    // A program's arguments after its name, as the window's creation takes them.
    void openArguments(const QStringList &arguments);

    int gridHeight() const;
    int maxGridHeight() const { return m_maxGridHeight; }
    // After the splitter moved: the grid is cut back to its maximum height.
    void splitterMoved(int proposedHeight);

    // Modal run: shows the window and returns its modal result once it closed.
    int exec();
    int modalResult() const { return m_modalResult; }
    // 1000 closes a modal window.
    void setModalResult(int result);
    bool isClosed() const { return m_closed; }

    // Runs a modal dialog of the window; tests replace it.
    using DialogRunner = TDialogRunner;
    void setDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }

    // Whether a modeler window that has not been closed exists.
    static bool isModelerRunning();

Q_SIGNALS:
    void closed(int modalResult);

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildLayout();
    void connectCommands();
    void applyCommandStates();
    void readSettings();
    void setGridHeight(int height);
    void applyLock();
    void syncFromModel();
    void refreshGrid();
    void applyShippedProfile();
    // The result window, run modally and released (none when it could not open).
    void runResultWindow(std::unique_ptr<TFViewtable> window);
    TBrowseEnvironment browseEnvironment();
    void applyUserOptions(const TModelerSettings &chosen);
    bool mayClose();
    // Runs a command and shows what it raised; the window stays as the command left it.
    void guarded(const std::function<void()> &command);

    TModelerEnvironment m_env;
    TDataModel m_model;
    ModelerFileCommands m_files;
    TSettingsFile m_settingsFile;
    TModelerSettings m_settings;
    ModelerUi m_ui;
    DiagramView *m_diagram = nullptr;
    GridSplitter *Splitter1 = nullptr;
    TQueryGrid *sgFlds = nullptr;
    TVRLangServer *VRLangServer1 = nullptr;

    int m_maxGridHeight = kGridDesignHeight + 16;
    bool m_returnsSQL = false;
    bool m_confirmOnExit = true;
    bool m_modal = false;
    bool m_lockQueryDesign = false;
    bool m_closed = false;
    int m_modalResult = 0;
    TSQLHandBackTarget m_sqlTarget;
    QEventLoop *m_loop = nullptr;
    DialogRunner m_runDialog;
    TConditionTools m_conditions;
    TNXChooseTable *NXChooseTable1 = nullptr;
    ResultWindowOpener m_openResult;
    QString m_profileAlias; // the alias whose shipped profile the model's options hold
    TProfileDialogMemory m_profileDialogs;
};
