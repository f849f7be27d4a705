#pragma once

#include "querymodel/queryfile.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

class TDataModel;

// The application's OnLoadQuery: fills the query (and optionally the model) lines.
using TLoadQueryEvent = std::function<void(QStringList &query, QString &queryName, bool &checkModel,
    QStringList &model, QString &modelName)>;
// The application's OnSaveQuery: stores what it is handed.
using TSaveQueryEvent = std::function<void(const QStringList &model, const QString &modelName,
    const QStringList &query, const QString &queryName)>;

// Where models and queries come from when the application supplies them (user and display
// modes); an empty hook means file dialogs.
struct ModelerHooks
{
    TLoadModelEvent loadModel;
    TLoadQueryEvent loadQuery;
    TSaveQueryEvent saveQuery;
};

// The modeler window's file commands on the current model and query. Questions and dialogs go
// through the model's prompt; load failures raise the error the window shows.
class ModelerFileCommands
{
public:
    ModelerFileCommands(TDataModel &model, QString programDir);

    ModelerHooks hooks;

    // Each returns true when the model or the query may have changed.
    bool newModel();
    bool openModel();
    bool saveModel();
    bool loadQuery();
    bool saveQuery();
    bool initQuery();
    // Files dropped from the desktop: the first one counts.
    bool dropFiles(const QStringList &paths);
    // The program's arguments after its name; only exactly one is taken.
    bool openCommandLine(const QStringList &arguments);
    // A .DML as a model, a .QRY as a query (its model first); false for other extensions.
    bool loadByExtension(const QString &path);

    const QString &programDir() const { return m_programDir; }
    // The folder the file dialogs start in: the program's until one was used.
    QString modelDirectory() const;
    QString queryDirectory() const;
    TQueryReadContext readContext() const;
    // After any load (dialog, command line, drop, preload, a query's model): the dialogs start
    // in the folders of the files now current and offer their names.
    void noteLoadedFiles();

    static const QString &clearQuestion();

private:
    bool askClear();

    TDataModel &m_model;
    QString m_programDir;
    QString m_modelDir;
    QString m_modelSaveName;
    QString m_queryDir;
    QString m_querySaveName;
    std::pair<QString, QString> m_noted; // model and query file last noted
};
