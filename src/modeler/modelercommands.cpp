/*
 * Loads, saves and clears the model and query, exchanging lines with application hooks where these
 * are set and using file dialogs otherwise. newModel, openModel, initQuery and dropFiles can ask
 * for confirmation first, through the model's prompt. The object remembers a folder and a file
 * name for models and for queries, which the dialogs start from; the commands update them after a
 * dialog, and noteLoadedFiles picks up files that came in another way.
 */
#include "modelercommands.h"

#include "base/prompt.h"
#include "querymodel/model.h"
#include "querymodel/modelfile.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString kModelFilter = QStringLiteral("VRZT Model (*.DML)");
const QString kQueryFilter = QStringLiteral("VRZT Query (*.QRY)");

// Names supplied by a hook may be bare or relative; without an absolute folder they must not steer
// the dialogs.
bool hasFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isAbsolute();
}
} // namespace

ModelerFileCommands::ModelerFileCommands(TDataModel &model, QString programDir)
    : m_model(model)
    , m_programDir(std::move(programDir))
{ }

const QString &ModelerFileCommands::clearQuestion()
{
    static const QString text = QStringLiteral("Current settings and tables are to be cleared !")
        + u'\r' + QStringLiteral("Continue ?");
    return text;
}

bool ModelerFileCommands::askClear()
{
    return m_model.prompt().ask(clearQuestion(), QStringLiteral("Warning"),
               TPrompt::Buttons(TPrompt::Ok) | TPrompt::Cancel, TPrompt::Ok, TPrompt::Icon::Warning)
        == TPrompt::Ok;
}

QString ModelerFileCommands::modelDirectory() const
{
    return m_modelDir.isEmpty() ? m_programDir : m_modelDir;
}

QString ModelerFileCommands::queryDirectory() const
{
    return m_queryDir.isEmpty() ? m_programDir : m_queryDir;
}

TQueryReadContext ModelerFileCommands::readContext() const
{
    return TQueryReadContext { hooks.loadModel, m_programDir };
}

void ModelerFileCommands::noteLoadedFiles()
{
    const QString &model = m_model.ModelFileName;
    // A name already noted is passed over, so a folder since chosen in a dialog is not replaced by
    // the one of an unchanged file. For "/a/m.DML" the folder becomes "/a" and the offered name
    // "m.DML".
    if (hasFolder(model) && model != m_noted.first) {
        m_modelDir = QFileInfo(model).absolutePath();
        m_modelSaveName = QFileInfo(model).fileName();
    }
    const QString &query = m_model.Query.QueryFileName;
    if (hasFolder(query) && query != m_noted.second) {
        m_queryDir = QFileInfo(query).absolutePath();
        m_querySaveName = QFileInfo(query).fileName();
    }
    // Recorded even without a folder, so that returning to an earlier path counts as a change
    // again.
    m_noted = { model, query };
}

bool ModelerFileCommands::newModel()
{
    // Display mode clears without asking; elsewhere anything but Yes leaves the model as it was.
    if (m_model.Mode != ztmm_display
        && m_model.prompt().ask(QStringLiteral("CLEAR ALL : Are you sure ?"),
               QStringLiteral("Warning !"), TPrompt::Buttons(TPrompt::Yes) | TPrompt::No,
               TPrompt::No, TPrompt::Icon::Warning)
            != TPrompt::Yes)
        return false;
    m_model.Clear();
    return true;
}

bool ModelerFileCommands::openModel()
{
    if (!m_model.isEmpty() && m_model.Mode != ztmm_display && !askClear())
        return false;
    if (hooks.loadModel) {
        QStringList lines;
        QString name;
        hooks.loadModel(lines, name);
        // A hook that leaves lines empty cancels the load, before the current model is touched.
        if (lines.isEmpty())
            return false;
        ReadModel(m_model, lines, name);
        m_model.ModelFileName = name;
        return true;
    }
    TPrompt::FileRequest request;
    request.caption = QStringLiteral("Load a model");
    request.directory = modelDirectory();
    request.filters = QStringList { kModelFilter };
    request.defaultSuffix = QStringLiteral("DML");
    const QString path = m_model.prompt().openFileName(request);
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // Remembered before loading, so the next dialog opens in this folder even if the load fails.
    m_modelDir = info.absolutePath();
    m_modelSaveName = info.fileName();
    return LoadModelFromFile(m_model, path);
}

bool ModelerFileCommands::saveModel()
{
    if (m_model.Tables.empty())
        return false;
    TPrompt::FileRequest request;
    request.caption = QStringLiteral("Save current model");
    // A model without an absolute file name starts in the program folder, even when another folder
    // was used before.
    request.directory = hasFolder(m_model.ModelFileName) ? modelDirectory() : m_programDir;
    request.fileName
        = m_modelSaveName.isEmpty() ? QFileInfo(m_model.ModelFileName).fileName() : m_modelSaveName;
    request.filters = QStringList { kModelFilter };
    request.defaultSuffix = QStringLiteral("DML");
    const QString path = m_model.prompt().saveFileName(request);
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // Comes before the updates below, so an exception from the save leaves the folder, offered
    // name and ModelFileName unchanged.
    SaveModelToFile(m_model, path);
    m_modelDir = info.absolutePath();
    m_modelSaveName = info.fileName();
    m_model.ModelFileName = path;
    return true;
}

bool ModelerFileCommands::loadQuery()
{
    if (hooks.loadQuery) {
        QStringList query;
        QStringList model;
        QString queryName;
        QString modelName;
        bool checkModel = true;
        hooks.loadQuery(query, queryName, checkModel, model, modelName);
        // The model is read before the query, and once the hook has supplied one, checkModel is
        // turned off whatever the hook asked for.
        if (!model.isEmpty()) {
            ReadModel(m_model, model, modelName);
            m_model.ModelFileName = modelName;
            checkModel = false;
        }
        // A model without a query still counts as a change; neither means the hook cancelled.
        if (query.isEmpty())
            return !model.isEmpty();
        // The name is taken over when ReadQuery reports success; true is returned either way, as
        // the query may have changed.
        if (ReadQuery(m_model, query, checkModel, readContext(), queryName))
            m_model.Query.QueryFileName = queryName;
        return true;
    }
    TPrompt::FileRequest request;
    request.caption = QStringLiteral("Load a Query");
    request.directory = queryDirectory();
    request.filters = QStringList { kQueryFilter };
    request.defaultSuffix = QStringLiteral("QRY");
    const QString path = m_model.prompt().openFileName(request);
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    m_queryDir = info.absolutePath();
    m_querySaveName = info.fileName();
    // The result is not passed on: true here means that a file was chosen.
    LoadQueryFile(m_model, path, readContext());
    return true;
}

bool ModelerFileCommands::saveQuery()
{
    if (hooks.saveQuery) {
        hooks.saveQuery(WriteModel(m_model), m_model.ModelFileName, WriteQuery(m_model),
            m_model.Query.QueryFileName);
        return false;
    }
    // In full mode the model is offered for saving first; cancelling that still leads on to the
    // query's own dialog.
    if (m_model.Mode == ztmm_full)
        saveModel();
    const QString &current = m_model.Query.QueryFileName;
    TPrompt::FileRequest request;
    request.caption = QStringLiteral("Save current Query");
    request.directory = hasFolder(current) ? QFileInfo(current).absolutePath() : queryDirectory();
    request.fileName = current.isEmpty() ? m_querySaveName : QFileInfo(current).fileName();
    request.filters = QStringList { kQueryFilter };
    request.defaultSuffix = QStringLiteral("QRY");
    const QString path = m_model.prompt().saveFileName(request);
    if (path.isEmpty())
        return false;
    SaveQueryFile(m_model, path);
    m_queryDir = QFileInfo(path).absolutePath();
    m_querySaveName = QFileInfo(path).fileName();
    // False after a save as after a cancel, so callers cannot tell them apart by the result.
    return false;
}

bool ModelerFileCommands::initQuery()
{
    if (!m_model.prompt().yesNo(QStringLiteral("Empty the Query ?"), QStringLiteral("Warning")))
        return false;
    // With no file name, the next saveQuery falls back on the remembered folder and name.
    m_model.Query.QueryFileName.clear();
    m_model.Query.Reset();
    return true;
}

bool ModelerFileCommands::loadByExtension(const QString &path)
{
    // suffix() is the part after the last dot, so "a.b.qry" gives "QRY" and case does not matter.
    const QString extension = QFileInfo(path).suffix().toUpper();
    if (extension == QLatin1String("DML"))
        return LoadModelFromFile(m_model, path);
    if (extension == QLatin1String("QRY"))
        return LoadQueryFile(m_model, path, readContext());
    return false;
}

bool ModelerFileCommands::dropFiles(const QStringList &paths)
{
    if (paths.isEmpty())
        return false;
    TPrompt &prompt = m_model.prompt();
    if (paths.size() > 1)
        prompt.message(
            QStringLiteral("Only ONE file can be dragged at a time. extra files will be ignored."));
    // Unlike openModel, this asks in display mode as well.
    if (!m_model.isEmpty() && !askClear())
        return false;
    const QString &path = paths.first();
    // Checked here too, so an unsupported file gets a message instead of loadByExtension's bare
    // false.
    const QString extension = QFileInfo(path).suffix().toUpper();
    if (extension != QLatin1String("DML") && extension != QLatin1String("QRY")) {
        // A name without an extension has none to show, not a lone dot.
        prompt.message(QStringLiteral("Can't load file having extension: ")
            + (extension.isEmpty() ? QString() : u'.' + extension));
        return false;
    }
    return loadByExtension(path);
}

bool ModelerFileCommands::openCommandLine(const QStringList &arguments)
{
    if (arguments.size() != 1)
        return false;
    const QString &path = arguments.first();
    if (!QFileInfo::exists(path)) {
        m_model.prompt().message(QStringLiteral("Can't acces model:  ") + path);
        return false;
    }
    // Absolute, so the dialogs later start in its folder whatever the current folder is then.
    return loadByExtension(QFileInfo(path).absoluteFilePath());
}
