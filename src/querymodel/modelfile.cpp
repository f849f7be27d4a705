/*
 * Turns a model into a list of text lines and back, and picks comments and table names out of such
 * lines without loading them. The format has no keys: a value is known by its position alone, so
 * writer and reader must take the same values in the same order, and the block sizes below must
 * agree with both. Tables come first because joins and calculated fields refer to them by index.
 * In full mode with an engine, each table read is matched against its physical table, and the
 * index map this gives is then applied to the joins.
 */
#include "modelfile.h"

#include "base/dbinterface.h"
#include "base/prompt.h"
#include "base/textlist.h"
#include "filecursor.h"
#include "model.h"

#include <QFileInfo>

namespace {

// Table block: 5 + 1 + 5N + 16 + 1 + L + 10 lines.
constexpr int kTableHead = 6;
// Name, type, size, logical name and shown flag. They are stored as runs over all fields, not
// field by field, but the total per field is still five.
constexpr int kLinesPerField = 5;
// Caption, hint flag, eight lines for the two fonts and six more from TwoColumns to height.
// GetModelTables jumps over this block by its size, so a value added to writeTable must be counted
// here too.
constexpr int kShapeHead = 16;
// From the brush color down to left.
constexpr int kShapeTail = 10;
// A table without fields and shape lines still takes 6 + 16 + 1 + 10 = 33 lines, the least that
// readModelBody can tell count() to expect per table.
constexpr int kMinTableLines = kTableHead + kShapeHead + 1 + kShapeTail;
// Two field indices, kind, operator and two table indices.
constexpr int kJoinLines = 6;
// Name, formula and the index of the attached table.
constexpr int kUserFieldLines = 3;

// The order of the values here is the file format; readTable takes them back one for one.
void writeTable(QStringList &out, const TTableMem &t)
{
    out << storedLine(t.Alias) << storedLine(t.Table) << storedLine(t.LocalAlias)
        << storedLine(t.LogicaltableName) << flagText(t.Visible);
    const int n = t.fieldCount();
    out << QString::number(n);
    for (int i = 0; i < n; ++i)
        out << storedLine(t.Fields.at(i));
    for (int i = 0; i < n; ++i)
        out << QString::number(t.FieldTypes.value(i));
    // value() yields 0 for a missing entry, so the block keeps its five lines per field even if a
    // list were short.
    for (int i = 0; i < n; ++i)
        out << QString::number(t.FieldSizes.value(i));
    // The file stores whether a field is shown, the reverse of FieldHidden, hence the negation
    // here and the test for "0" in readTable.
    for (int i = 0; i < n; ++i)
        out << storedLine(t.LogicalFieldNames.value(i)) << flagText(!t.FieldHidden.value(i));

    const TShapeLook &s = t.Shape;
    out << storedLine(s.caption) << flagText(s.showHint);
    writeFont(out, s.captionFont);
    writeFont(out, s.linesFont);
    out << flagText(s.TwoColumns) << flagText(s.VertLine) << QString::number(s.VertLineAl)
        << flagText(s.AutoDrag) << QString::number(s.width) << QString::number(s.height);
    // The count goes ahead of the lines, as the reader has no other way to tell where they end.
    out << QString::number(s.lines.size());
    for (const TShapeLine &line : s.lines)
        out << storedLine(line.text);
    out << QString::number(s.brushColor) << QString::number(s.penColor)
        << QString::number(s.penWidth) << QString::number(s.Alignment) << flagText(s.Rounded)
        << QString::number(s.CaptionColor) << QString::number(s.AltColor1)
        << QString::number(s.AltColor2) << QString::number(s.top) << QString::number(s.left);
}

// Hands the visible flag back apart from the table, which stays at Visible = false until the
// caller has announced and reconciled it.
std::unique_ptr<TTableMem> readTable(LineCursor &c, bool &visible)
{
    auto t = std::make_unique<TTableMem>();
    t->Alias = c.text();
    t->Table = c.text();
    t->LocalAlias = c.text();
    t->LogicaltableName = c.text();
    visible = c.modelFlag();
    // This one count governs the four runs that follow, which keeps the five field lists of the
    // table equally long.
    const int n = c.count(QStringLiteral("fields"), kLinesPerField);
    for (int i = 0; i < n; ++i)
        t->Fields.append(c.text());
    for (int i = 0; i < n; ++i) {
        const int type = c.number();
        // An ordinal outside the known range becomes ftUnknown, so later code can rely on the type
        // being one of the enumeration.
        t->FieldTypes.append(type >= 0 && type < kFieldTypeCount ? type : int(ftUnknown));
    }
    for (int i = 0; i < n; ++i)
        t->FieldSizes.append(c.number());
    for (int i = 0; i < n; ++i) {
        t->LogicalFieldNames.append(c.text());
        // Only an exact "0" hides the field; other text leaves it shown.
        t->FieldHidden.append(c.text() == u'0');
    }

    TShapeLook &s = t->Shape;
    s.caption = c.text();
    s.showHint = c.modelFlag();
    readFont(c, s.captionFont);
    readFont(c, s.linesFont);
    s.TwoColumns = c.modelFlag();
    s.VertLine = c.modelFlag();
    s.VertLineAl = c.number();
    s.AutoDrag = c.modelFlag();
    s.width = c.number();
    s.height = c.number();
    const int lineCount = c.count(QStringLiteral("shape lines"), 1);
    // Only the text of a shape line is stored, so fieldIndex is -1 and userField null in the lines
    // read here.
    s.lines.clear();
    for (int i = 0; i < lineCount; ++i)
        s.lines.append(TShapeLine { c.text() });
    s.brushColor = c.number();
    s.penColor = c.number();
    s.penWidth = c.number();
    s.Alignment = c.number();
    s.Rounded = c.modelFlag();
    s.CaptionColor = c.number();
    s.AltColor1 = c.number();
    s.AltColor2 = c.number();
    // Top comes before left in the file.
    s.top = c.number();
    s.left = c.number();
    return t;
}

// Hides the canvas at its origin while a file is read and shows it again on every path.
class CanvasHold
{
public:
    explicit CanvasHold(TModelView *view)
        : m_view(view)
    {
        if (m_view) {
            // Scrolling comes before the first table is read, so the stored places are taken as
            // canvas coordinates.
            m_view->scrollToOrigin();
            m_view->setCanvasHidden(true);
        }
    }
    ~CanvasHold()
    {
        if (m_view)
            m_view->setCanvasHidden(false);
    }
    // A copy would show the canvas again when it died, while the read was still going on.
    CanvasHold(const CanvasHold &) = delete;
    CanvasHold &operator=(const CanvasHold &) = delete;

private:
    // Null when the model runs without a window; the hold then does nothing. Not owned.
    TModelView *m_view;
};

// Needs all tables in place and one map per table, in the order of model.Tables. The stored field
// indices count the fields as they were at saving time; the maps turn them into present ones.
void readJoins(LineCursor &c, TDataModel &model, const std::vector<QList<int>> &remaps)
{
    const int count = c.count(QStringLiteral("joins"), kJoinLines);
    const int tableCount = int(model.Tables.size());
    for (int j = 0; j < count; ++j) {
        // Kept so that an error can point at the line at fault: the field indices start at first,
        // the kind is at first + 2 and the left table at first + 4.
        const int first = c.lineNumber() - 1;
        auto join = std::make_unique<TJoinObject>();
        int leftField = c.number();
        int rightField = c.number();
        join->JoinKind = c.number();
        join->JoinOperator = c.number();
        const int left = c.number();
        const int right = c.number();
        // Must come before the lookups below, which index Tables and remaps without a check.
        if (left < 0 || left >= tableCount || right < 0 || right >= tableCount)
            throw c.error(
                QStringLiteral("join %1 refers to a table the model does not have").arg(j + 1),
                first + 4);
        if (join->JoinKind < 0 || join->JoinKind > 3 || join->JoinOperator < 0
            || join->JoinOperator > 5)
            throw c.error(
                QStringLiteral("join %1 has no valid kind or operator").arg(j + 1), first + 2);
        TTableMem *lt = model.Tables[left].get();
        TTableMem *rt = model.Tables[right].get();
        const QList<int> &lm = remaps[left];
        const QList<int> &rm = remaps[right];
        // Compared with the size of the map, which is the stored number of fields, and not with
        // the table's present number, which reconciling may have changed.
        if (leftField < 0 || leftField >= lm.size() || rightField < 0 || rightField >= rm.size())
            throw c.error(
                QStringLiteral("join %1 refers to a field its table does not have").arg(j + 1),
                first);
        leftField = lm.at(leftField);
        rightField = rm.at(rightField);
        // A map entry of -1 means the physical table lost the field. That is no damage to the
        // file, so the join is dropped with a message and reading goes on. When both fields are
        // gone the message names the left table.
        if (leftField < 0 || rightField < 0) {
            model.prompt().message(QStringLiteral("Join removed: a joined field no longer exists "
                                                  "in table ")
                + (leftField < 0 ? lt : rt)->Alias + QStringLiteral(", ")
                + (leftField < 0 ? lt : rt)->Table);
            // The six lines of this join are already consumed, so the cursor stands at the next
            // one.
            continue;
        }
        join->LeftTable = lt;
        join->RightTable = rt;
        join->LeftFieldIndex = leftField;
        join->RightFieldIndex = rightField;
        model.Joins.push_back(std::move(join));
    }
}

void readUserFields(LineCursor &c, TDataModel &model)
{
    const int count = c.count(QStringLiteral("calculated fields"), kUserFieldLines);
    for (int u = 0; u < count; ++u) {
        auto field = std::make_unique<TuserField>();
        field->Name = c.text();
        field->Formula = c.text();
        const int table = c.number();
        // Only the upper bound is an error; a negative index, written as -1, stands for a field
        // attached to no table.
        if (table >= int(model.Tables.size()))
            throw c.error(QStringLiteral("calculated field %1 refers to a table the model does "
                                         "not have")
                              .arg(field->Name),
                c.lineNumber() - 2);
        if (table >= 0)
            field->AttachedTable = model.Tables[table].get();
        // WriteModel leaves out query-only fields, so a field found in a model file belongs to the
        // model.
        field->QueryOnly = false;
        model.UserFields.push_back(std::move(field));
    }
}

void readModelBody(LineCursor &c, TDataModel &model)
{
    const int tableCount = c.count(QStringLiteral("tables"), kMinTableLines);
    // Parallel to model.Tables: remaps[i] belongs to the table with stored index i.
    std::vector<QList<int>> remaps;
    TUnopenedTables unopened;
    for (int i = 0; i < tableCount; ++i) {
        bool visible = false;
        std::unique_ptr<TTableMem> owned = readTable(c, visible);
        TTableMem *table = owned.get();
        // The table joins the model before the view hears of it. The raw pointer stays good when
        // the vector grows, since only the unique_ptr moves.
        model.Tables.push_back(std::move(owned));
        if (TModelView *view = model.view())
            view->tableAdded(*table);
        QList<int> remap;
        // Without an engine, or in another mode, there is nothing to compare with, and each field
        // maps to itself.
        if (model.Mode == ztmm_full && model.engine()) {
            remap = ReconcileTable(model, *table, &unopened);
        } else {
            for (int f = 0; f < table->fieldCount(); ++f)
                remap.append(f);
        }
        remaps.push_back(remap);
        // Set only now, so a table is not marked visible while its fields may still change.
        table->Visible = visible;
    }
    // After the loop, so that one list can name the tables of the whole file.
    unopened.reportAll(model.prompt());
    readJoins(c, model, remaps);
    readUserFields(c, model);
    model.ShowJoinText = c.modelFlag();
    model.ShowLogicalTN = c.modelFlag();
    model.ShowLogicalFN = c.modelFlag();
    c.text(); // the comment marker
    model.ModelDate = c.text();
    const int comments = c.count(QStringLiteral("comment lines"), 1);
    QStringList comment;
    for (int i = 0; i < comments; ++i)
        comment.append(c.text());
    model.ModelComment = comment;
    // Height before width, as WriteModel puts them.
    model.VirtualHeight = c.number();
    model.VirtualWidth = c.number();
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Column names match without regard to case, as in TTableMem::fieldIndexOf; -1 when absent.
int indexOfName(const QList<TFieldDef> &defs, const QString &name)
{
    for (int i = 0; i < defs.size(); ++i) {
        if (sameName(defs.at(i).name, name))
            return i;
    }
    return -1;
}

// A model on an alias missing from the catalogue fails on every table: after the first box the
// user may let the others go unreported until the one list at the end.
void reportUnopened(TPrompt &prompt, const QString &where, TUnopenedTables *unopened)
{
    // Recorded before any early return, so the final list also names the tables whose own message
    // was suppressed.
    if (unopened)
        unopened->names.append(where);
    if (unopened && !unopened->reportEach)
        return;
    // The size is 2 only at the second failure, so the question is asked once. With three failures
    // and the answer no, the first gets its message, the second only the question, the third
    // nothing, and reportAll then lists all three.
    if (unopened && unopened->names.size() == 2
        && !prompt.yesNo(QStringLiteral("Other tables of the model can't be opened either.")
                + u'\r' + QStringLiteral("Show a message for each of them ?"),
            QStringLiteral("Warning"))) {
        unopened->reportEach = false;
        return;
    }
    prompt.message(QStringLiteral("Table can't be opened ! ") + u'\r' + where);
}

} // namespace

// A model without tables yields no lines, even if it holds calculated fields; SaveModelToFile
// takes the empty list as nothing to write.
QStringList WriteModel(const TDataModel &model, const QDateTime &when)
{
    QStringList out;
    if (model.Tables.empty())
        return out;
    // The shapes must be at canvas coordinates before their top and left are written.
    if (TModelView *view = model.view())
        view->scrollToOrigin();
    out << ModelFile::kVersion << ModelFile::kTitle << ModelFile::kWarning;
    out << QString::number(model.Tables.size());
    for (const auto &t : model.Tables)
        writeTable(out, *t);
    out << QString::number(model.Joins.size());
    for (const auto &j : model.Joins) {
        out << QString::number(j->LeftFieldIndex) << QString::number(j->RightFieldIndex)
            << QString::number(j->JoinKind) << QString::number(j->JoinOperator)
            << QString::number(model.IndexOfTable(j->LeftTable))
            << QString::number(model.IndexOfTable(j->RightTable));
    }
    // Query-only fields are skipped below, so they must not be counted: with three fields, one of
    // them query-only, the file says 2. Counting all would make the reader take the flags that
    // follow for a field.
    int modelFields = 0;
    for (const auto &u : model.UserFields)
        modelFields += u->QueryOnly ? 0 : 1;
    out << QString::number(modelFields);
    for (const auto &u : model.UserFields) {
        if (u->QueryOnly)
            continue;
        out << storedLine(u->Name) << storedLine(u->Formula)
            << QString::number(u->AttachedTable ? model.IndexOfTable(u->AttachedTable) : -1);
    }
    out << flagText(model.ShowJoinText) << flagText(model.ShowLogicalTN)
        << flagText(model.ShowLogicalFN);
    out << ModelFile::kCommentMarker << storedStamp(when);
    out << QString::number(model.ModelComment.size());
    for (const QString &line : model.ModelComment)
        out << storedLine(line);
    out << QString::number(model.VirtualHeight) << QString::number(model.VirtualWidth);
    return out;
}

bool SaveModelToFile(const TDataModel &model, const QString &path, const QDateTime &when)
{
    const QStringList lines = WriteModel(model, when);
    if (lines.isEmpty())
        return false;
    TextList(lines).saveToFile(path);
    return true;
}

namespace {

// The first line of a file that is no model, as the version message shows it: the bytes of a
// binary file are no text to show, and a long line would fill the message.
QString shownVersionLine(const QStringList &lines)
{
    if (lines.isEmpty())
        return QStringLiteral("(empty file)");
    const QString &line = lines.first();
    // A control character other than a tab marks the line as binary.
    for (const QChar c : line) {
        if (c.category() == QChar::Other_Control && c != u'\t')
            return QStringLiteral("(binary data)");
    }
    // A line of 40 characters is shown whole; one of 41 is cut to 40 and gets the dots.
    constexpr qsizetype kShown = 40;
    return line.size() > kShown ? line.left(kShown) + QStringLiteral("...") : line;
}

} // namespace

void ReadModel(TDataModel &model, const QStringList &lines, const QString &source)
{
    // First in the function, so its destructor shows the canvas after the names are refreshed, and
    // also when an exception leaves.
    CanvasHold hold(model.view());
    const QString version = lines.value(0);
    // Tested before Clear(), so a file of another kind leaves the current model untouched.
    if (version != ModelFile::kVersion)
        throw ModelError(QStringLiteral("Bad file version: ") + shownVersionLine(lines) + u'\r'
            + QStringLiteral("DM Version: ") + ModelFile::kVersion);
    LineCursor c(lines, source);
    // Steps over the version, title and warning lines. Title and warning are not compared with
    // anything.
    c.text();
    c.text();
    c.text();
    model.Clear();
    // Reading from lines knows no path; LoadModelFromFile sets the real one only after success, so
    // a half-read model does not carry the name of the file it came from.
    model.ModelFileName = ModelFile::kNoName;
    try {
        readModelBody(c, model);
    } catch (...) {
        // What was read stays, consistent: counter and shapes as after a complete read.
        model.RecomputeAliasCounter();
        model.RefreshNames();
        throw;
    }
    model.RecomputeAliasCounter();
    model.RefreshNames();
}

bool LoadModelFromFile(TDataModel &model, const QString &path)
{
    if (path.isEmpty())
        return false;
    // Any case of the extension passes, as the path is raised to upper case first.
    if (!path.toUpper().endsWith(QLatin1String(".DML")))
        throw ModelError(QStringLiteral("File is not a valid VRH Query Builder Model !"));
    const TextList file = TextList::loadFromFile(path);
    ReadModel(model, file.lines(), QFileInfo(path).fileName());
    model.ModelFileName = path;
    return true;
}

void TUnopenedTables::reportAll(TPrompt &prompt) const
{
    // A single failure has had its own message already, so the list starts at two names.
    if (names.size() > 1)
        prompt.message(QStringLiteral("These tables can't be opened:") + u'\r' + names.join(u'\r'));
}

// Needs an engine in the model. Example: stored A, B, C against physical A, C, D. D is appended at
// index 3, then B is removed, which leaves A, C, D and the map 0, -1, 1. A join on stored field 2
// thus ends up on index 1, which is C again.
QList<int> ReconcileTable(TDataModel &model, TTableMem &table, TUnopenedTables *unopened)
{
    // Built before anything is appended, so it has entries for the stored fields only.
    QList<int> remap;
    for (int f = 0; f < table.fieldCount(); ++f)
        remap.append(f);
    const QString where = table.Alias + QStringLiteral(", ") + table.Table;
    QList<TFieldDef> defs;
    try {
        defs = model.engine()->fieldDefs(table.Alias, table.Table);
    } catch (const EngineError &) {
        // With no definitions at hand the table stays as stored, and the unchanged map keeps its
        // joins valid.
        reportUnopened(model.prompt(), where, unopened);
        return remap;
    }

    // By name rather than by count: a column added and another dropped leave the count alike.
    QList<TFieldDef> added;
    for (const TFieldDef &def : defs) {
        if (table.fieldIndexOf(def.name) < 0)
            added.append(def);
    }
    // New fields go to the end and so shift no stored index.
    if (!added.isEmpty()) {
        model.prompt().message(QStringLiteral("New fields detected and added in table ") + where);
        for (const TFieldDef &def : added)
            table.appendField(def);
    }

    bool removedAny = false;
    // Runs backwards, so a removal does not move the fields still to be looked at. The map is
    // adjusted at each step: with B and C gone from A, B, C, D it goes from 0, 1, 2, 3 to 0, 1,
    // -1, 2 and then to 0, -1, -1, 1.
    for (int f = table.fieldCount() - 1; f >= 0; --f) {
        if (indexOfName(defs, table.Fields.at(f)) >= 0)
            continue;
        if (!removedAny)
            model.prompt().message(
                QStringLiteral("Physical table has some fields less. Table:") + where);
        removedAny = true;
        table.removeField(f);
        for (int &r : remap) {
            if (r == f)
                r = -1;
            else if (r > f)
                --r;
        }
    }

    // One message covers the whole table, however many fields changed.
    bool changed = false;
    for (const TFieldDef &def : defs) {
        const int f = table.fieldIndexOf(def.name);
        if (f < 0)
            continue;
        if (table.FieldTypes[f] != def.type || table.FieldSizes[f] != def.size) {
            table.FieldTypes[f] = def.type;
            table.FieldSizes[f] = def.size;
            changed = true;
        }
    }
    if (changed)
        model.prompt().message(QStringLiteral("Some field types and/or sizes have been updated ! "
                                              "in table ")
            + where);
    return remap;
}

// The marker is followed by the date, the number of comment lines and the lines themselves. On
// failure both results are empty.
bool GetModelComment(const QStringList &model, QStringList &comment, QString &date)
{
    comment.clear();
    date.clear();
    if (model.isEmpty() || model.first() != ModelFile::kVersion)
        return false;
    const qsizetype marker = model.indexOf(ModelFile::kCommentMarker);
    if (marker < 0 || marker + 2 >= model.size())
        return false;
    bool ok = false;
    const int count = model.at(marker + 2).trimmed().toInt(&ok);
    // The last comment line is at marker + 2 + count. With the marker at 50 and two lines these
    // are 53 and 54, so 55 lines are needed.
    if (!ok || count < 0 || marker + 2 + count >= model.size())
        return false;
    date = model.at(marker + 1);
    comment = model.mid(marker + 3, count);
    return true;
}

// Walks from table to table by the block sizes alone. Each entry reads "logical
// name=:alias:table".
bool GetModelTables(const QStringList &model, QStringList &tables)
{
    tables.clear();
    if (model.isEmpty() || model.first() != ModelFile::kVersion)
        return false;
    // A count above the number of lines can't be true; refusing it also keeps the sums below
    // small.
    auto numberAt = [&](qsizetype i, int &out) {
        bool ok = false;
        out = i < model.size() ? model.at(i).trimmed().toInt(&ok) : -1;
        return ok && out >= 0 && out <= model.size();
    };
    int count = 0;
    // The number of tables is at index 3, after version, title and warning, so the first block
    // starts at 4.
    if (!numberAt(3, count))
        return false;
    QStringList result;
    qsizetype at = 4;
    for (int i = 0; i < count; ++i) {
        int fields = 0;
        int lines = 0;
        if (!numberAt(at + 5, fields))
            return false;
        // The place of the shape line count. For a block at 4 with 3 fields it is 4 + 6 + 15 + 16
        // = 41; with 2 shape lines the next block starts at 41 + 1 + 2 + 10 = 54.
        const qsizetype linesAt = at + kTableHead + qsizetype(kLinesPerField) * fields + kShapeHead;
        if (!numberAt(linesAt, lines) || linesAt + 1 + lines + kShapeTail > model.size())
            return false;
        result.append(
            model.at(at + 3) + QStringLiteral("=:") + model.at(at) + u':' + model.at(at + 1));
        at = linesAt + 1 + lines + kShapeTail;
    }
    // Handed over only when every block fitted, so a damaged file gives no partial list.
    tables = result;
    return true;
}

// Differs from the model's comment in that the count follows the marker at once and the date
// stands near the top, at index 3.
bool GetQueryComment(const QStringList &query, QStringList &comment, QString &date)
{
    comment.clear();
    date.clear();
    if (query.isEmpty() || query.first() != ModelFile::kVersion)
        return false;
    const qsizetype marker = query.indexOf(QStringLiteral("##QUERYCOMMENT##"));
    if (marker < 0 || marker + 1 >= query.size())
        return false;
    bool ok = false;
    const int count = query.at(marker + 1).trimmed().toInt(&ok);
    // With the marker at 20 and two lines, the comment is at 22 and 23, so 24 lines are needed.
    if (!ok || count < 0 || marker + 1 + count >= query.size())
        return false;
    date = query.value(3);
    comment = query.mid(marker + 2, count);
    return true;
}
