/*
 * Turns a model's query into lines of text and back, and wraps both for files on disk. Reading
 * goes in stages: the lines are parsed whole into plain records, then the right model is settled,
 * by loading or asking if needed, and only then are the records applied. Table columns are bound
 * again to the model in memory by local alias and field, and those whose field is gone are removed
 * with a message. Writer and reader share one fixed line order, so a change in one must be made in
 * the other.
 */
#include "queryfile.h"

#include "base/error.h"
#include "base/prompt.h"
#include "base/textlist.h"
#include "filecursor.h"
#include "model.h"
#include "modelfile.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// Twelve texts and the calculated flag make 13, the size of a calculated column; a table column
// takes 14, since its field index follows the flag.
constexpr int kMinColumnLines = TQueryColumn::kRowCount + 1;
constexpr int kUserFieldLines = 3;
// The alias, the visible flag and the sixteen values after the fonts make 18 lines, which leaves 8
// for the two fonts.
constexpr int kTableLookLines = 26;

struct StoredColumn
{
    TQueryColumn texts;
    bool calculated = false;
    int fieldIndex = -1;
};

struct StoredUserField
{
    QString name;
    QString formula;
    int table = -1;
    int line = 0; // of the table index, for the error
};

struct StoredLook
{
    QString localAlias;
    bool visible = false;
    TShapeLook look;
};

// Holds the file's content apart from any model, so an error while it is being filled leaves the
// query in memory as it was.
struct StoredQuery
{
    QString date;
    QString modelPath;
    bool distinct = false;
    QList<StoredColumn> columns;
    QList<StoredUserField> userFields;
    QStringList comment;
    QList<StoredLook> looks;
    bool showJoinText = false;
    QString globalWhere;
    QString globalHaving;
};

// readLook() reads these lines back purely by position, so order and number must match; nothing in
// the record names a value.
void writeLook(QStringList &out, const TTableMem &t)
{
    const TShapeLook &s = t.Shape;
    out << storedLine(t.LocalAlias) << flagText(t.Visible);
    writeFont(out, s.captionFont);
    writeFont(out, s.linesFont);
    out << flagText(s.TwoColumns) << flagText(s.VertLine) << QString::number(s.VertLineAl)
        << flagText(s.AutoDrag) << QString::number(s.width) << QString::number(s.height)
        << QString::number(s.brushColor) << QString::number(s.penColor)
        << QString::number(s.penWidth) << QString::number(s.Alignment) << flagText(s.Rounded)
        << QString::number(s.CaptionColor) << QString::number(s.AltColor1)
        << QString::number(s.AltColor2) << QString::number(s.top) << QString::number(s.left);
}

StoredLook readLook(LineCursor &c)
{
    StoredLook r;
    r.localAlias = c.text();
    r.visible = c.queryFlag();
    TShapeLook &s = r.look;
    readFont(c, s.captionFont);
    readFont(c, s.linesFont);
    s.TwoColumns = c.queryFlag();
    s.VertLine = c.queryFlag();
    s.VertLineAl = c.number();
    s.AutoDrag = c.queryFlag();
    s.width = c.number();
    s.height = c.number();
    s.brushColor = c.number();
    s.penColor = c.number();
    s.penWidth = c.number();
    s.Alignment = c.number();
    s.Rounded = c.queryFlag();
    s.CaptionColor = c.number();
    s.AltColor1 = c.number();
    s.AltColor2 = c.number();
    s.top = c.number();
    s.left = c.number();
    return r;
}

// Everything after the model path, read whole before anything changes.
void readBody(LineCursor &c, StoredQuery &q)
{
    q.distinct = c.queryFlag();
    const int columns = c.count(QStringLiteral("columns"), kMinColumnLines);
    for (int i = 0; i < columns; ++i) {
        StoredColumn col;
        for (int row = 0; row < TQueryColumn::kRowCount; ++row)
            col.texts.setText(row, c.text());
        col.calculated = c.queryFlag();
        if (!col.calculated)
            col.fieldIndex = c.number();
        q.columns.append(col);
    }
    const int fields = c.count(QStringLiteral("calculated fields"), kUserFieldLines);
    for (int i = 0; i < fields; ++i) {
        StoredUserField f;
        f.name = c.text();
        f.formula = c.text();
        // Taken before number() moves the cursor on, because the index can be checked only once
        // the model is settled, long after this line was read.
        f.line = c.lineNumber() - 1;
        f.table = c.number();
        q.userFields.append(f);
    }
    c.text(); // the comment marker
    const int comments = c.count(QStringLiteral("comment lines"), 1);
    for (int i = 0; i < comments; ++i)
        q.comment.append(c.text());
    const int tables = c.count(QStringLiteral("table records"), kTableLookLines);
    for (int i = 0; i < tables; ++i)
        q.looks.append(readLook(c));
    q.showJoinText = c.queryFlag();
    q.globalWhere = c.text();
    q.globalHaving = c.text();
}

bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The name without its folders, also of a path saved on Windows (backslashes).
QString fileNameOf(const QString &path)
{
    // Each search gives -1 when its separator is absent, so a bare name comes back whole.
    // "C:\models\shop.dml" has its last backslash at 9 and yields "shop.dml".
    return path.mid(std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1);
}

// Loads the model file at path; on failure the open dialog offers another one.
bool loadModelOrAsk(
    TDataModel &model, const QString &path, const TQueryReadContext &context, bool repeatOnCancel)
{
    TPrompt &prompt = model.prompt();
    try {
        if (LoadModelFromFile(model, path))
            return true;
    } catch (const VrError &e) {
        // A missing file gets only the message below; one that exists but cannot be read shows its
        // own error first.
        if (QFileInfo::exists(path))
            prompt.message(e.message(), QString(), TPrompt::Icon::Error);
    }
    const QString notFound = QStringLiteral("Can't find model:  ") + path;
    prompt.message(notFound);
    TPrompt::FileRequest request;
    request.caption = QStringLiteral("Load a model");
    request.directory = context.programDir;
    request.fileName = fileNameOf(path);
    request.filters = QStringList { QStringLiteral("VRZT Model (*.DML)") };
    request.defaultSuffix = QStringLiteral("DML");
    const QString chosen = prompt.openFileName(request);
    if (chosen.isEmpty()) {
        if (repeatOnCancel)
            prompt.message(notFound);
        return false;
    }
    try {
        return LoadModelFromFile(model, chosen);
    } catch (const VrError &e) {
        prompt.message(e.message(), QString(), TPrompt::Icon::Error);
        return false;
    }
}

// The callback stands in for the file dialog: it supplies the model's lines and may put another
// name in place of the path. Leaving the lines empty means refusal.
bool loadThroughEvent(TDataModel &model, const QString &path, const TQueryReadContext &context)
{
    QStringList lines;
    QString name = path;
    context.onLoadModel(lines, name);
    if (lines.isEmpty())
        return false;
    try {
        ReadModel(model, lines, name);
    } catch (const VrError &e) {
        model.prompt().message(e.message(), QString(), TPrompt::Icon::Error);
        return false;
    }
    model.ModelFileName = name;
    return true;
}

// True when the query may be read on the model now loaded.
bool checkModel(TDataModel &model, const QString &path, const TQueryReadContext &context)
{
    // An unsaved model with tables is loaded too: replacing it must be asked.
    const bool loaded = !model.ModelFileName.isEmpty() || !model.isEmpty();
    if (loaded && sameText(model.ModelFileName, path))
        return true;
    if (context.onLoadModel)
        return loadThroughEvent(model, path, context);
    if (!loaded)
        return loadModelOrAsk(model, path, context, true);
    // "/a/shop.DML" against "/b/shop.dml" counts as a copy, since folders are cut off and case is
    // ignored.
    const QString question = sameText(fileNameOf(model.ModelFileName), fileNameOf(path))
        ? QStringLiteral("This query use a copy of the current model, "
                         "load the copy ?")
        : QStringLiteral("This query uses another model. Load the new "
                         "model ?");
    if (!model.prompt().yesNo(question, QStringLiteral("Warning")))
        return false;
    return loadModelOrAsk(model, path, context, false);
}

// Must run after the model is settled and before applyQuery(), which indexes model.Tables without
// checking the upper end. With five tables, index 5 is rejected; a negative index passes, as it
// means no table.
void validateAgainstModel(const StoredQuery &q, const TDataModel &model, const LineCursor &c)
{
    for (const StoredUserField &f : q.userFields) {
        if (f.table >= int(model.Tables.size()))
            throw c.error(QStringLiteral("calculated field %1 refers to a table the model does "
                                         "not have")
                              .arg(f.name),
                f.line);
    }
}

void dropQueryOnlyFields(TDataModel &model)
{
    auto &fields = model.UserFields;
    fields.erase(
        std::remove_if(fields.begin(), fields.end(), [](const auto &f) { return f->QueryOnly; }),
        fields.end());
}

// Binds a column to its table field or calculated field; false when that is gone.
bool bindColumn(TDataModel &model, TQueryColumn &col, const StoredColumn &stored)
{
    if (!col.isUsed())
        return true;
    if (stored.calculated) {
        // Looks among the query's own fields too, which is why applyQuery() adds those before it
        // binds columns.
        col.UserFieldRef = model.FindUserFieldByName(col.FieldName);
        return col.UserFieldRef != nullptr;
    }
    TTableMem *table = model.FindTableByLocalAlias(col.LocalAlias);
    if (!table)
        return false;
    // The stored index is used only while the name at that place still matches. If the file says 3
    // for "Price" but the model now has it at 4, the search by name gives 4.
    int index = stored.fieldIndex;
    if (index < 0 || index >= table->fieldCount() || !sameText(table->Fields.at(index), col.Field))
        index = table->fieldIndexOf(col.Field);
    if (index < 0)
        return false;
    col.TableRef = table;
    col.FieldIndex = index;
    return true;
}

// Copies just the values the file carries; the table keeps its LocalAlias, which was the key for
// finding it.
void applyLook(TTableMem &table, const StoredLook &stored)
{
    TShapeLook &s = table.Shape;
    const TShapeLook &r = stored.look;
    table.Visible = stored.visible;
    s.captionFont = r.captionFont;
    s.linesFont = r.linesFont;
    s.TwoColumns = r.TwoColumns;
    s.VertLine = r.VertLine;
    s.VertLineAl = r.VertLineAl;
    s.AutoDrag = r.AutoDrag;
    s.width = r.width;
    s.height = r.height;
    s.brushColor = r.brushColor;
    s.penColor = r.penColor;
    s.penWidth = r.penWidth;
    s.Alignment = r.Alignment;
    s.Rounded = r.Rounded;
    s.CaptionColor = r.CaptionColor;
    s.AltColor1 = r.AltColor1;
    s.AltColor2 = r.AltColor2;
    s.top = r.top;
    s.left = r.left;
}

void applyQuery(TDataModel &model, const StoredQuery &q)
{
    TQueryDef &query = model.Query;
    // Has to come first: it drops the columns, whose UserFieldRef may point to the query-only
    // fields erased next.
    query.Reset();
    dropQueryOnlyFields(model);
    query.DistinctMode = q.distinct;
    for (const StoredUserField &f : q.userFields) {
        auto field = std::make_unique<TuserField>();
        field->Name = f.name;
        field->Formula = f.formula;
        field->QueryOnly = true;
        if (f.table >= 0)
            field->AttachedTable = model.Tables[f.table].get();
        model.UserFields.push_back(std::move(field));
    }
    // When the file has no columns, the blank one from Reset() stays, so the list is never left
    // empty.
    if (!q.columns.isEmpty())
        query.Columns.clear();
    QList<int> gone;
    for (const StoredColumn &stored : q.columns) {
        TQueryColumn col = stored.texts;
        col.FieldIndex = stored.fieldIndex;
        // On failure the 1-based position this column is about to get is noted. Removal waits
        // until the list is complete, so that RemoveColumn() can renumber sorts and groups across
        // all of it.
        if (!bindColumn(model, col, stored))
            gone.append(int(query.Columns.size()) + 1);
        query.Columns.append(col);
    }
    // Backwards, because a removal shifts the columns to its right: with 2 and 5 gone, taking 5
    // first leaves 2 in place.
    for (auto it = gone.crbegin(); it != gone.crend(); ++it) {
        const TQueryColumn &col = query.column(*it);
        model.prompt().message(QStringLiteral("Field not found, its column is removed from the "
                                              "query: ")
            + col.LocalAlias + u'.' + col.Field);
        query.RemoveColumn(*it);
    }
    query.QueryDate = q.date;
    query.QueryComment = q.comment;
    for (const StoredLook &look : q.looks) {
        TTableMem *table = model.FindTableByLocalAlias(look.localAlias);
        if (!table) {
            model.prompt().message(
                QStringLiteral("Internal error: invalid table local alias in query file"));
            // Looks applied before the unknown alias stay and later ones are dropped, but the rest
            // of the query is still applied.
            break;
        }
        applyLook(*table, look);
    }
    model.ShowJoinText = q.showJoinText;
    query.GlobalWhere = q.globalWhere;
    query.GlobalHaving = q.globalHaving;
}

// Ties the hidden canvas to a scope, so it is shown again also when an exception leaves
// ReadQuery(). The view is not owned and may be null.
class CanvasHold
{
public:
    explicit CanvasHold(TModelView *view)
        : m_view(view)
    {
        if (m_view)
            m_view->setCanvasHidden(true);
    }
    ~CanvasHold()
    {
        if (m_view)
            m_view->setCanvasHidden(false);
    }
    CanvasHold(const CanvasHold &) = delete;
    CanvasHold &operator=(const CanvasHold &) = delete;

private:
    TModelView *m_view;
};

} // namespace

QStringList WriteQuery(const TDataModel &model, const QDateTime &when)
{
    if (TModelView *view = model.view())
        view->scrollToOrigin();
    const TQueryDef &query = model.Query;
    QStringList out;
    out << ModelFile::kVersion << ModelFile::kTitle << ModelFile::kWarning << storedStamp(when)
        << QueryFile::kSignature << storedLine(model.ModelFileName) << flagText(query.DistinctMode);
    out << QString::number(query.columnCount());
    for (const TQueryColumn &col : query.Columns) {
        for (int row = 0; row < TQueryColumn::kRowCount; ++row)
            out << storedLine(col.text(row));
        // The reference, not the marker text, decides here, and the flag tells the reader whether
        // an index line follows.
        out << flagText(col.UserFieldRef != nullptr);
        if (!col.UserFieldRef)
            out << QString::number(col.FieldIndex);
    }
    // Only query-only fields travel with the query; the model's own calculated fields are looked
    // up by name on reading.
    QList<const TuserField *> own;
    for (const auto &f : model.UserFields) {
        if (f->QueryOnly)
            own.append(f.get());
    }
    out << QString::number(own.size());
    // The table is stored by its place in model.Tables, with -1 for none, so the number holds only
    // for a model with the same table order.
    for (const TuserField *f : own)
        out << storedLine(f->Name) << storedLine(f->Formula)
            << QString::number(f->AttachedTable ? model.IndexOfTable(f->AttachedTable) : -1);
    out << QueryFile::kCommentMarker << QString::number(query.QueryComment.size());
    for (const QString &line : query.QueryComment)
        out << storedLine(line);
    out << QString::number(model.Tables.size());
    for (const auto &t : model.Tables)
        writeLook(out, *t);
    out << flagText(model.ShowJoinText) << storedLine(query.GlobalWhere)
        << storedLine(query.GlobalHaving);
    return out;
}

// Returns false for a wrong signature or when no model could be settled. A table index beyond the
// model's tables is thrown as an error instead, possibly after checkModel() has already replaced
// the loaded model.
bool ReadQuery(TDataModel &model, const QStringList &lines, bool checkModelFirst,
    const TQueryReadContext &context, const QString &source)
{
    if (TModelView *view = model.view())
        view->scrollToOrigin();
    // With fewer than five lines value() returns an empty string instead of reading out of range.
    if (lines.value(4) != QueryFile::kSignature) {
        model.prompt().message(QStringLiteral("This is a not a valid VRZT Query file !"));
        return false;
    }
    LineCursor c(lines, source);
    StoredQuery q;
    // Steps over version, title and warning; after the date the signature is skipped too, as it
    // was compared above.
    for (int i = 0; i < 3; ++i)
        c.text();
    q.date = c.text();
    c.text();
    q.modelPath = c.text();
    readBody(c, q);

    if (checkModelFirst && !checkModel(model, q.modelPath, context))
        return false;
    validateAgainstModel(q, model, c);

    CanvasHold hold(model.view());
    applyQuery(model, q);
    // The names in the file follow the display settings at the time of saving, so they are
    // rewritten by the flags of the model now loaded.
    model.RefreshNames();
    model.Query.RefreshNames(model.ShowLogicalTN, model.ShowLogicalFN);
    return true;
}

void SaveQueryFile(TDataModel &model, const QString &path, const QDateTime &when)
{
    TextList(WriteQuery(model, when)).saveToFile(path);
    // Reached only when saving did not throw, so after such a failure the query keeps its former
    // file name.
    model.Query.QueryFileName = path;
}

bool LoadQueryFile(
    TDataModel &model, const QString &path, const TQueryReadContext &context, bool checkModel)
{
    const TextList file = TextList::loadFromFile(path);
    if (file.isEmpty())
        return false;
    if (!ReadQuery(model, file.lines(), checkModel, context, QFileInfo(path).fileName()))
        return false;
    // Set last because applyQuery() clears the name through Reset().
    model.Query.QueryFileName = path;
    return true;
}
