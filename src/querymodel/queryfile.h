#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class TDataModel;

namespace QueryFile {
inline const QString kSignature = QStringLiteral("VRH Query Builder query file");
inline const QString kCommentMarker = QStringLiteral("##QUERYCOMMENT##");
} // namespace QueryFile

// The application's OnLoadModel: fills the model lines for the model name it is given and may
// change the name. No line means the model was not found.
using TLoadModelEvent = std::function<void(QStringList &modelLines, QString &modelName)>;

// How the model check reaches what only the window knows.
struct TQueryReadContext
{
    TLoadModelEvent onLoadModel;
    QString programDir; // where the model open dialog starts
};

// The query file's lines for the model's current query.
QStringList WriteQuery(
    const TDataModel &model, const QDateTime &when = QDateTime::currentDateTime());

// Replaces the model's query by the stored one; with checkModel, the model the file names is
// checked (and loaded) first. Returns false when the file was refused or the check abandoned
// (its message already shown, the query unchanged); a damaged text raises ModelError naming
// the line before anything changed.
bool ReadQuery(TDataModel &model, const QStringList &lines, bool checkModel,
    const TQueryReadContext &context = {}, const QString &source = QString());

// The file is replaced only once the new content is complete; a failure raises FileError and
// leaves QueryFileName as it was.
void SaveQueryFile(
    TDataModel &model, const QString &path, const QDateTime &when = QDateTime::currentDateTime());
// QueryFileName becomes the path only when the read completed. Without checkModel the query is
// read on the model as it stands, as a component reads one preloaded beside a model.
bool LoadQueryFile(TDataModel &model, const QString &path, const TQueryReadContext &context = {},
    bool checkModel = true);
