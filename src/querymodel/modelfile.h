#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class TDataModel;
class TPrompt;
class TTableMem;

namespace ModelFile {
inline const QString kVersion = QStringLiteral("V 2.02a");
// The guillemets are the single bytes 0xAB and 0xBB of the stored file.
inline const QString kTitle = QChar(0xAB)
    + QStringLiteral("Proprietary File Format for Graphical Query Backup") + QChar(0xBB);
inline const QString kWarning = QStringLiteral("=---***### DO NOT MODIFY THIS FILE ###***---=");
inline const QString kCommentMarker = QStringLiteral("##MODELCOMMENT##");
inline const QString kNoName = QStringLiteral("NONAME.DML");
} // namespace ModelFile

// The model's lines; empty when the model has no table.
QStringList WriteModel(
    const TDataModel &model, const QDateTime &when = QDateTime::currentDateTime());
// Writes only when the model has a table and replaces the file only once the new content is
// complete. Returns false when there was nothing to write; a failed write raises FileError.
bool SaveModelToFile(const TDataModel &model, const QString &path,
    const QDateTime &when = QDateTime::currentDateTime());

// Replaces the model by the stored one. A wrong version line raises ModelError and keeps the
// model; a later failure raises ModelError naming the source and line, and leaves the tables
// read so far with their names and counter refreshed.
void ReadModel(TDataModel &model, const QStringList &lines, const QString &source = QString());
// False for an empty path; ModelError for a name that is not a .DML; FileError when the file
// cannot be read. ModelFileName becomes the path on success.
bool LoadModelFromFile(TDataModel &model, const QString &path);

// The tables of one read whose physical table could not be opened ("alias, table"): the first is
// reported, the others one by one only when the user asks for it, and all in one list at the end.
struct TUnopenedTables
{
    QStringList names;
    bool reportEach = true;
    // The one list at the end, when more than one table was not opened.
    void reportAll(TPrompt &prompt) const;
};

// Brings a table read from a file in line with the physical table (full mode): fields the
// table gained are appended, fields it lost removed, types and sizes updated, each with its
// message. Returns, for each stored field, its new index or -1 when it was removed.
QList<int> ReconcileTable(
    TDataModel &model, TTableMem &table, TUnopenedTables *unopened = nullptr);

// Readers of stored texts that load nothing.
bool GetModelComment(const QStringList &model, QStringList &comment, QString &date);
bool GetModelTables(const QStringList &model, QStringList &tables);
bool GetQueryComment(const QStringList &query, QStringList &comment, QString &date);
