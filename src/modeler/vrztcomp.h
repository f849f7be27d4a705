#pragma once

#include "enginequery.h"
#include "fdatamodeler.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

enum TVRZTSubMode { ztsm_Normal = 0, ztsm_ReturnSQL = 1, ztsm_AutoSQL = 2 };

class TVRZT;

// Where the window is placed when a run starts.
enum TFormPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter };

// What a position rule sets: a place (none: the window manager's choice) and a size (none: the
// designed size kept).
struct TWindowPlacement
{
    std::optional<QPoint> pos;
    std::optional<QSize> size;
    bool operator==(const TWindowPlacement &) const = default;
};
// The rule applied to the window's designed geometry on a screen's available area: the designed
// place and size, the default ones (the window manager's place, three quarters of the screen),
// or the designed size centred.
TWindowPlacement formPlacement(TFormPosition rule, const QRect &designed, const QRect &screen);

// The query-builder component: the configuration of a run, the run itself and what it hands
// back. The window of a modeless run outlives Execute; each holds the other only by guarded
// pointer, so either may go first.
class TVRZT : public QObject
{
    Q_OBJECT
public:
    using TOnLoadModel = std::function<void(TVRZT *sender, QStringList &model, QString &modelName)>;
    using TOnLoadQuery = std::function<void(TVRZT *sender, QStringList &query, QString &queryName,
        bool &checkModel, QStringList &model, QString &modelName)>;
    using TOnSaveQuery = std::function<void(TVRZT *sender, const QStringList &model,
        const QString &modelName, const QStringList &query, const QString &queryName)>;
    using TNotifyEvent = std::function<void(TVRZT *sender)>;

    // The environment is handed on to every window the component opens.
    explicit TVRZT(const TModelerEnvironment &environment, QObject *parent = nullptr);
    ~TVRZT() override;

    bool ModalRun = true;
    bool AllowMultipleInstance = false;
    QString PreloadedModel;
    QStringList PreloadedTStringsModel;
    QString PreloadedQuery;
    QStringList PreloadedTStringsQuery;
    TVRZTMainMode MainMode = ztmm_full;
    TVRZTSubMode SubMode = ztsm_Normal;
    QStringList LastSQLQuery;
    QString LastAlias;
    TFormPosition FormPos = poDefaultPosOnly;
    Qt::WindowState WindowState = Qt::WindowNoState;
    bool ConfirmOnExit = true;
    bool ReturnLastModel = false;
    QStringList LastModel;
    QString LastModelname;
    bool ReturnLastQueryDef = false;
    QStringList LastQueryDef;
    QString LastQueryDefName;
    int VirtualSpaceWidth = 1000;
    int VirtualSpaceHeight = 1000;
    QString ZTIniFileName;
    bool LockQueryDesign = false;
    TOnLoadModel OnLoadModel;
    TOnLoadQuery OnLoadQuery;
    TOnSaveQuery OnSaveQuery;
    TNotifyEvent OnSQLReady;

    static bool IsModelerRunning() { return TFDataModeler::isModelerRunning(); }
    static QString Version();
    // Cleared when the query object is destroyed.
    TEngineQuery *Query() const { return m_query; }
    void setQuery(TEngineQuery *query) { m_query = query; }
    // The window of the current run; none after a modal run or once a modeless one closed.
    TFDataModeler *window() const { return m_window; }

    void Execute();
    void FireSQLReady();

    bool GetModelComment(const QStringList &model, QStringList &comment, QString &date) const;
    bool GetModelTables(const QStringList &model, QStringList &tables) const;
    bool GetQueryComment(const QStringList &query, QStringList &comment, QString &date) const;

    static inline const QString kAlreadyRunning
        = QStringLiteral("One instance of VRZT is already running..");

private:
    void configure(TFDataModeler &w);
    ModelerHooks hooksFor() const;
    void handBack(TFDataModeler &w, int result);
    void feedQuery();

    TModelerEnvironment m_env;
    QPointer<TEngineQuery> m_query;
    QPointer<TFDataModeler> m_window;
};
