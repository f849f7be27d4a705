#include "vrztcomp.h"

#include "base/filecase.h"
#include "base/prompt.h"
#include "querymodel/modelfile.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <memory>

namespace {

// Applications name their files as Windows wrote them ("Simple1.DML" for simple1.DML): a name
// that is not there as written is looked up without regard to case.
QString spelledAsOnDisk(const QString &name)
{
    return QFileInfo::exists(name) ? name : findFileIgnoringCase(name);
}

} // namespace

TVRZT::TVRZT(const TModelerEnvironment &environment, QObject *parent)
    : QObject(parent)
    , m_env(environment)
{ }

TVRZT::~TVRZT()
{
    if (m_window)
        m_window->detachComponent();
}

TWindowPlacement formPlacement(TFormPosition rule, const QRect &designed, const QRect &screen)
{
    const QSize defaultSize = screen.isValid() ? screen.size() * 3 / 4 : designed.size();
    switch (rule) {
    case poDesigned:
        return { designed.topLeft(), designed.size() };
    case poDefault:
        return { std::nullopt, defaultSize };
    case poDefaultSizeOnly:
        return { designed.topLeft(), defaultSize };
    case poScreenCenter: {
        if (!screen.isValid())
            return { std::nullopt, designed.size() };
        QRect r(QPoint(), designed.size());
        r.moveCenter(screen.center());
        return { r.topLeft(), designed.size() };
    }
    case poDefaultPosOnly:
    default:
        return { std::nullopt, designed.size() };
    }
}

QString TVRZT::Version()
{
    return ModelFile::kVersion + QStringLiteral(" (Qt ") + QLatin1String(qVersion()) + u')';
}

void TVRZT::Execute()
{
    if (!AllowMultipleInstance && IsModelerRunning()) {
        m_env.prompt->message(kAlreadyRunning);
        return;
    }
    auto w = std::make_unique<TFDataModeler>(m_env);
    configure(*w);
    if (!ModalRun) {
        m_window = w.release();
        m_window->show();
        return;
    }
    m_window = w.get();
    const int result = w->exec();
    handBack(*w, result);
}

void TVRZT::configure(TFDataModeler &w)
{
    const QRect screen = QGuiApplication::primaryScreen()
        ? QGuiApplication::primaryScreen()->availableGeometry()
        : QRect();
    const TWindowPlacement place
        = formPlacement(FormPos, TFDataModeler::kDesignedGeometry, screen);
    if (place.size)
        w.resize(*place.size);
    if (place.pos)
        w.move(*place.pos);
    w.setWindowState(WindowState);
    w.setMainMode(MainMode);
    w.setReturnsSQL(SubMode != ztsm_Normal);
    w.setConfirmOnExit(ConfirmOnExit);
    w.setSQLTarget(TSQLHandBackTarget { this, &LastSQLQuery, &LastAlias });
    // The settings come before the model and the query, whose display switches they would
    // otherwise overwrite.
    w.setSettingsFileName(ZTIniFileName);
    if (!PreloadedModel.isEmpty())
        w.loadModelFile(spelledAsOnDisk(PreloadedModel));
    else if (!PreloadedTStringsModel.isEmpty())
        w.readModelLines(PreloadedTStringsModel);
    // A query preloaded beside a model is read on that model as it stands. A query preloaded
    // alone would then refer to tables of no model: the model it names is loaded first.
    const bool checkModel = PreloadedModel.isEmpty() && PreloadedTStringsModel.isEmpty();
    if (!PreloadedQuery.isEmpty())
        w.loadQueryFile(spelledAsOnDisk(PreloadedQuery), checkModel);
    else if (!PreloadedTStringsQuery.isEmpty())
        w.readQueryLines(PreloadedTStringsQuery, checkModel);
    w.setVirtualSpace(VirtualSpaceWidth, VirtualSpaceHeight);
    if (MainMode == ztmm_user || MainMode == ztmm_display)
        w.setHooks(hooksFor());
    w.setModalRun(ModalRun);
    w.setLockQueryDesign(LockQueryDesign);
}

ModelerHooks TVRZT::hooksFor() const
{
    // The hooks reach the component through a guarded pointer: a modeless window may outlive it.
    const QPointer<TVRZT> self(const_cast<TVRZT *>(this));
    ModelerHooks hooks;
    if (OnLoadModel) {
        hooks.loadModel = [self](QStringList &model, QString &name) {
            if (self && self->OnLoadModel)
                self->OnLoadModel(self, model, name);
        };
    }
    if (OnLoadQuery) {
        hooks.loadQuery = [self](QStringList &query, QString &queryName, bool &checkModel,
                              QStringList &model, QString &modelName) {
            if (self && self->OnLoadQuery)
                self->OnLoadQuery(self, query, queryName, checkModel, model, modelName);
        };
    }
    if (OnSaveQuery) {
        hooks.saveQuery = [self](const QStringList &model, const QString &modelName,
                              const QStringList &query, const QString &queryName) {
            if (self && self->OnSaveQuery)
                self->OnSaveQuery(self, model, modelName, query, queryName);
        };
    }
    return hooks;
}

void TVRZT::handBack(TFDataModeler &w, int result)
{
    // Assigned, not appended: an empty model must not leave the previous run's lines.
    if (ReturnLastModel) {
        LastModel = w.modelLines();
        LastModelname = w.model().ModelFileName;
    } else {
        LastModel.clear();
        LastModelname.clear();
    }
    if (ReturnLastQueryDef) {
        LastQueryDef = w.queryLines();
        LastQueryDefName = w.model().Query.QueryFileName;
    } else {
        LastQueryDef.clear();
        LastQueryDefName.clear();
    }
    if (result != TFDataModeler::kHandBackResult)
        return;
    if (SubMode == ztsm_ReturnSQL)
        FireSQLReady();
    else if (SubMode == ztsm_AutoSQL)
        feedQuery();
}

void TVRZT::feedQuery()
{
    if (!m_query)
        return;
    m_query->Close();
    m_query->SQL = LastSQLQuery;
    m_query->DatabaseName = LastAlias;
    try {
        m_query->Open();
    } catch (const EngineError &) {
        // The application sees a closed query; the component's contract is not to raise here.
    }
}

void TVRZT::FireSQLReady()
{
    if (OnSQLReady)
        OnSQLReady(this);
}

bool TVRZT::GetModelComment(const QStringList &model, QStringList &comment, QString &date) const
{
    return ::GetModelComment(model, comment, date);
}

bool TVRZT::GetModelTables(const QStringList &model, QStringList &tables) const
{
    return ::GetModelTables(model, tables);
}

bool TVRZT::GetQueryComment(const QStringList &query, QStringList &comment, QString &date) const
{
    return ::GetQueryComment(query, comment, date);
}
