/*
 * Holds the tables, joins and calculated fields of a data model and keeps them in step with the
 * query's columns and the view. The lists own their objects, while joins, columns and shape lines
 * refer to them by raw pointer, so a removal drops the joins or columns that use an object before
 * the object itself. Editing methods look a caller's pointer up in its list first, and an unknown
 * one changes nothing. Changes to names, visibility or formulas end in RefreshNames, which
 * rebuilds the shape texts; changes to joins are announced with joinsChanged.
 */
#include "model.h"

#include "base/prompt.h"
#include "modelrules.h"
#include "query.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

// The second part of a calculated line's text. BuildShapeLines writes it and AddJoinByLines tests
// for it, so both must use this one constant.
const QString kCalcLineType = QStringLiteral("calc");
// Join paths longer than this are not followed.
constexpr int kMaxJoinPathSteps = 50;

// Compares addresses only and never looks into the item, so a pointer to an object that is already
// gone is simply not found, as long as its address has not been reused.
template <typename T> int indexOfPtr(const std::vector<std::unique_ptr<T>> &list, const T *item)
{
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == item)
            return int(i);
    }
    return -1;
}

bool hasSizeInLine(int type)
{
    return type == ftString || type == ftBytes || type == ftVarBytes;
}

// Paths compare as their texts, aliases joined by "\", sort in the system's lists, where the
// separator sorts before letters and digits: T1\T5 before T10\T2.
bool pathLess(const QStringList &a, const QStringList &b)
{
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
        const int c = a[i].compare(b[i], Qt::CaseInsensitive);
        if (c != 0)
            return c < 0;
    }
    // All shared steps are equal here, so the path that is the beginning of the other sorts first.
    return a.size() < b.size();
}

} // namespace

QStringList TShapeLook::lineTexts() const
{
    QStringList out;
    out.reserve(lines.size());
    for (const TShapeLine &l : lines)
        out << l.text;
    return out;
}

// A field is one index across five parallel lists. They must grow and shrink together, here and in
// removeField, or names, types and hidden marks would belong to different fields.
void TTableMem::appendField(const TFieldDef &def)
{
    Fields << def.name;
    LogicalFieldNames << def.name;
    FieldHidden << false;
    FieldTypes << def.type;
    FieldSizes << def.size;
}

void TTableMem::removeField(int i)
{
    if (i < 0 || i >= fieldCount())
        return;
    Fields.removeAt(i);
    LogicalFieldNames.removeAt(i);
    FieldHidden.removeAt(i);
    FieldTypes.removeAt(i);
    FieldSizes.removeAt(i);
}

int TTableMem::fieldIndexOf(const QString &name) const
{
    for (int i = 0; i < fieldCount(); ++i) {
        if (Fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

TDataModel::TDataModel(TPrompt &prompt, TDatabaseEngine *engine)
    : m_prompt(prompt)
    , m_engine(engine)
{ }

TDataModel::~TDataModel() = default;

// ---- Tables -------------------------------------------------------------------------------

TTableMem *TDataModel::AddTable(const QString &alias, const QString &table)
{
    QList<TFieldDef> defs;
    try {
        // A model without an engine takes the same way out as a failed read: one message, a null
        // result, and neither the tables nor the counter changed.
        if (!m_engine)
            throw EngineError(QString());
        defs = m_engine->fieldDefs(alias, table);
    } catch (const EngineError &) {
        m_prompt.message(QStringLiteral("Can't get access to table:  ") + table);
        return nullptr;
    }
    return AddTableFromDefs(alias, table, defs);
}

TTableMem *TDataModel::AddTableFromDefs(
    const QString &alias, const QString &table, const QList<TFieldDef> &defs)
{
    auto t = std::make_unique<TTableMem>();
    // The counter may trail the aliases in the model (aliases without digits, or a removal):
    // skip numbers that are taken, since local aliases name the tables in SQL.
    const QString prefix = Options.tablePrefix();
    do {
        // With prefix T, the counter at 1 and T2 already in the model, the first turn finds T2
        // taken and the second settles on T3.
        ++AliasCounter;
    } while (FindTableByLocalAlias(prefix + QString::number(AliasCounter)));
    t->LocalAlias = prefix + QString::number(AliasCounter);
    t->LogicaltableName = alias + u':' + table;
    t->Alias = alias;
    t->Table = table;
    for (const TFieldDef &def : defs)
        t->appendField(def);
    t->Visible = true;
    // The address stays valid when Tables grows, since the vector moves the owning pointers and
    // not the tables.
    TTableMem *added = t.get();
    Tables.push_back(std::move(t));
    // The view learns of the table before RefreshNames has built its caption and lines;
    // shapesRefreshed follows when they are ready.
    if (m_view)
        m_view->tableAdded(*added);
    RefreshNames();
    return added;
}

void TDataModel::removeQueryColumnsOf(const TTableMem *table)
{
    // Table columns by local alias (or reference), and calculated columns whose formula names
    // the table: the statement would name a table that is not in FROM.
    Query.RemoveColumnsWhere([&](const TQueryColumn &c) {
        // A column not yet bound to its calculated field is judged by the field's name instead; a
        // name that matches no field does not count as a reference.
        if (c.isCalculated())
            return c.UserFieldRef ? FormulaRefersTo(c.UserFieldRef->Formula, *table)
                                  : refersByName(c.Field, *table);
        return c.LocalAlias == table->LocalAlias || c.TableRef == table;
    });
}

bool TDataModel::refersByName(const QString &fieldName, const TTableMem &table) const
{
    const TuserField *f = FindUserFieldByName(fieldName);
    return f && FormulaRefersTo(f->Formula, table);
}

// Works from the outside in: joins, query columns and calculated fields that use the table go
// first, then the view lets go of it, and only then is the table destroyed. After the erase the
// pointer passed in must not be used.
void TDataModel::RemoveTable(TTableMem *table)
{
    const int index = IndexOfTable(table);
    if (index < 0)
        return;
    if (m_view)
        m_view->setJoinPaintingSuspended(true);

    std::erase_if(Joins, [&](const std::unique_ptr<TJoinObject> &j) {
        return j->LeftTable == table || j->RightTable == table;
    });
    removeQueryColumnsOf(table);

    // The dot ends the alias, so removing T1 leaves a formula with "T11.Price" alone.
    const QString dotted = table->LocalAlias + u'.';
    // Runs from the end, so that erasing entry i does not move the entries still to be visited.
    // The test before the decrement stops the unsigned index at 0.
    for (size_t i = UserFields.size(); i-- > 0;) {
        if (UserFields[i]->Formula.contains(dotted))
            DeleteUserFieldAt(int(i));
    }
    // Fields that were only attached to the table, without naming it in the formula, survive but
    // must lose the pointer.
    for (auto &f : UserFields) {
        if (f->AttachedTable == table)
            f->AttachedTable = nullptr;
    }

    // Must come before the erase, because the view is handed the live table.
    if (m_view)
        m_view->tableRemoving(*table);
    Tables.erase(Tables.begin() + index);
    // The highest number may become free again: removing T3 from T1 to T3 sets the counter to 2,
    // and the next table tries T3.
    RecomputeAliasCounter();
    if (m_view) {
        m_view->setJoinPaintingSuspended(false);
        m_view->joinsChanged();
    }
    RefreshNames();
}

// Unlike RemoveTable, this keeps joins and calculated fields, so that ChooseJoinPath can still
// lead through the hidden table. Query columns that use the table are lost and do not return when
// it is shown again.
void TDataModel::HideTable(TTableMem *table)
{
    if (IndexOfTable(table) < 0)
        return;
    table->Visible = false;
    removeQueryColumnsOf(table);
    RefreshNames();
}

// Returns the aliases from the hidden table to the nearest visible one, both ends included; the
// tables between them are all hidden, since the search stops at the first level with a visible
// table. Empty when the alias is unknown, the table is already visible or no visible table can be
// reached.
QStringList TDataModel::ChooseJoinPath(const QString &localAlias) const
{
    TTableMem *root = FindTableByLocalAlias(localAlias);
    if (!root || root->Visible)
        return {};

    // Neighbours in the order of Joins; each table once, since two joins on one pair give the
    // same path.
    auto neighbours = [&](const TTableMem *t) {
        QList<TTableMem *> out;
        for (const auto &j : Joins) {
            // A join has no direction here: whichever side is t, the other side is the neighbour.
            // A table joined to itself gives none.
            TTableMem *other = j->LeftTable == t ? j->RightTable
                : j->RightTable == t             ? j->LeftTable
                                                 : nullptr;
            if (other && other != t && !out.contains(other))
                out << other;
        }
        return out;
    };

    // Breadth first over tables: the fewest steps to a visible table. Paths of one length
    // compare alias by alias, so the first path to a table in sorted order extends the first
    // path to one of its neighbours a step nearer the root: keeping that one path per table
    // finds the chosen path without listing every shortest path, whose number can grow
    // exponentially in a densely joined model.
    QHash<const TTableMem *, int> depth { { root, 0 } };
    QHash<const TTableMem *, QStringList> best { { root, { root->LocalAlias } } };
    QList<TTableMem *> level { root };
    QStringList bestPath;
    for (int d = 1; d <= kMaxJoinPathSteps && bestPath.isEmpty() && !level.isEmpty(); ++d) {
        QList<TTableMem *> next;
        for (TTableMem *t : level) {
            for (TTableMem *n : neighbours(t)) {
                const int seen = depth.value(n, -1);
                // A table reached at an earlier level already has a shorter path. One first
                // reached at this same level may still get a path that sorts lower.
                if (seen >= 0 && seen != d)
                    continue;
                // The path of t is final by now, because this pass changes only paths of length d.
                // If T9 reaches T4 through T3 and also through T2, T9\T3\T4 is replaced by
                // T9\T2\T4.
                const QStringList candidate = best.value(t) + QStringList { n->LocalAlias };
                if (seen < 0) {
                    depth.insert(n, d);
                    best.insert(n, candidate);
                    next << n;
                } else if (pathLess(candidate, best.value(n))) {
                    best.insert(n, candidate);
                }
            }
        }
        // Checked only when the level is complete, since a path found early in it may have been
        // replaced by a lower one.
        for (const TTableMem *n : std::as_const(next)) {
            if (n->Visible && (bestPath.isEmpty() || pathLess(best.value(n), bestPath)))
                bestPath = best.value(n);
        }
        level = next;
    }
    return bestPath;
}

void TDataModel::ShowTableWithJoinPath(const QString &localAlias)
{
    TTableMem *root = FindTableByLocalAlias(localAlias);
    if (!root)
        return;
    // Chosen while the table is still hidden; once it is visible ChooseJoinPath returns nothing.
    const QStringList path = ChooseJoinPath(localAlias);
    for (const QString &alias : path) {
        if (TTableMem *t = FindTableByLocalAlias(alias))
            t->Visible = true;
    }
    // The table is shown even when no path links it to a visible one; the view is then not
    // centred.
    root->Visible = true;
    if (m_view && !path.isEmpty())
        m_view->centerOnTable(*root);
    RefreshNames();
}

// ---- Names --------------------------------------------------------------------------------

QString TDataModel::checkName(const QString &text) const
{
    // Passing the prompt lets the check report a bad name to the user. RecheckNames uses
    // checkNameCharacters, which gets no prompt.
    return ModelRules::checkName(text, Options.FullANSIAlias, Options.replacementChar(), &m_prompt);
}

void TDataModel::SetLogicalTableName(TTableMem *table, const QString &name)
{
    if (IndexOfTable(table) < 0)
        return;
    // An empty name would leave the caption and the grid's table cells blank: the table takes
    // its first name back.
    const QString checked = checkName(name);
    table->LogicaltableName = checked.isEmpty() ? table->Alias + u':' + table->Table : checked;
    RefreshNames();
}

void TDataModel::EditLogicalTableName(TTableMem *table)
{
    if (IndexOfTable(table) < 0)
        return;
    const std::optional<QString> text = m_prompt.input(QStringLiteral("User's interface"),
        QStringLiteral("Input logical table name"), table->LogicaltableName);
    // Without a text the name stays as it is. An empty text does go on, and gives the table its
    // first name back.
    if (text)
        SetLogicalTableName(table, *text);
}

void TDataModel::SetLogicalFieldName(TTableMem *table, int field, const QString &name)
{
    if (IndexOfTable(table) < 0 || field < 0 || field >= table->fieldCount())
        return;
    const QString checked = checkName(name);
    // An empty logical name would give the column an empty alias in SQL.
    table->LogicalFieldNames[field] = checked.isEmpty() ? table->Fields[field] : checked;
    RefreshNames();
}

void TDataModel::SetFieldHidden(TTableMem *table, int field, bool hidden)
{
    if (IndexOfTable(table) < 0 || field < 0 || field >= table->fieldCount())
        return;
    table->FieldHidden[field] = hidden;
    RefreshNames();
}

void TDataModel::SetLogicalFieldNames(
    TTableMem *table, const QStringList &names, const QList<bool> &hidden)
{
    if (IndexOfTable(table) < 0)
        return;
    // Either list may be shorter than the field list; fields beyond its end keep their present
    // name or mark, and surplus entries are ignored.
    for (int i = 0; i < table->fieldCount(); ++i) {
        if (i < names.size())
            table->LogicalFieldNames[i] = names[i].isEmpty() ? table->Fields[i] : names[i];
        if (i < hidden.size())
            table->FieldHidden[i] = hidden[i];
    }
    RefreshNames();
}

// Applies the current naming options to names already in the model. A local alias that would
// become empty is kept, and a logical field name that would become empty falls back to the
// physical name.
void TDataModel::RecheckNames()
{
    const bool fullANSI = Options.FullANSIAlias;
    const QChar replacement = Options.replacementChar();
    for (const auto &t : Tables) {
        const QString alias = ModelRules::checkNameCharacters(t->LocalAlias, fullANSI, replacement);
        if (!alias.isEmpty() && alias != t->LocalAlias) {
            // The grid's columns name their table by its local alias.
            for (TQueryColumn &c : Query.Columns) {
                // Matched by pointer, so the column is found whatever alias text it holds at the
                // moment.
                if (c.TableRef == t.get())
                    c.LocalAlias = alias;
            }
            t->LocalAlias = alias;
        }
        for (int i = 0; i < t->fieldCount(); ++i) {
            const QString name
                = ModelRules::checkNameCharacters(t->LogicalFieldNames[i], fullANSI, replacement);
            t->LogicalFieldNames[i] = name.isEmpty() ? t->Fields[i] : name;
        }
    }
    RefreshNames();
}

// ---- Joins --------------------------------------------------------------------------------

TJoinObject *TDataModel::AddJoinByLines(
    TTableMem *left, int leftLine, TTableMem *right, int rightLine)
{
    if (IndexOfTable(left) < 0 || IndexOfTable(right) < 0)
        return nullptr;
    const QList<TShapeLine> &ll = left->Shape.lines;
    const QList<TShapeLine> &rl = right->Shape.lines;
    if (leftLine < 0 || leftLine >= ll.size() || rightLine < 0 || rightLine >= rl.size())
        return nullptr;
    const TShapeLine &a = ll[leftLine];
    const TShapeLine &b = rl[rightLine];
    // A calculated line has no field index to join on, whatever its text says.
    auto isCalc = [](const TShapeLine &l) {
        return l.userField || l.fieldIndex < 0 || l.text.section(u'|', 1, 1) == kCalcLineType;
    };
    if (isCalc(a) || isCalc(b)) {
        m_prompt.message(QStringLiteral("Join not allowed on calc fields !"));
        return nullptr;
    }
    return AddJoin(left, a.fieldIndex, right, b.fieldIndex);
}

TJoinObject *TDataModel::AddJoin(TTableMem *left, int leftField, TTableMem *right, int rightField)
{
    if (IndexOfTable(left) < 0 || IndexOfTable(right) < 0 || leftField < 0
        || leftField >= left->fieldCount() || rightField < 0 || rightField >= right->fieldCount())
        return nullptr;
    // The indexes were checked just above, so both type lookups stay within their lists. Wrong
    // indexes return null silently, while types that do not fit are reported.
    if (!ModelRules::joinTypesCompatible(
            left->FieldTypes[leftField], right->FieldTypes[rightField])) {
        m_prompt.message(
            QStringLiteral("Field types does not match or join not allowed on this couple !"));
        return nullptr;
    }
    auto j = std::make_unique<TJoinObject>();
    j->LeftTable = left;
    j->RightTable = right;
    j->LeftFieldIndex = leftField;
    j->RightFieldIndex = rightField;
    TJoinObject *added = j.get();
    Joins.push_back(std::move(j));
    if (m_view)
        m_view->joinsChanged();
    return added;
}

void TDataModel::DeleteJoin(TJoinObject *join)
{
    const int index = indexOfPtr(Joins, join);
    if (index < 0)
        return;
    // Destroys the join, so the caller's pointer is dead from here on.
    Joins.erase(Joins.begin() + index);
    if (m_view)
        m_view->joinsChanged();
}

QString TDataModel::JoinText(const TJoinObject &join) const
{
    auto name = [&](const TTableMem *t, int i) {
        if (!t)
            return QString();
        // value() gives an empty text for an index outside the list, so a join with a bad index
        // still yields a text.
        return ShowLogicalFN ? t->LogicalFieldNames.value(i) : t->Fields.value(i);
    };
    return name(join.LeftTable, join.LeftFieldIndex)
        + ModelRules::joinOperatorText(join.JoinOperator)
        + name(join.RightTable, join.RightFieldIndex);
}

// ---- Calculated fields --------------------------------------------------------------------

QString TDataModel::acceptUserFieldName(const QString &text, const TuserField *self) const
{
    // The name check runs first: two inputs may check to one name ("Net Price", "Net_Price"),
    // and every reserved word checks to the same "#BADNAME#".
    const QString name = checkName(text);
    if (name == ModelRules::kBadName) {
        // A reserved word has been reported already; the marker typed as such has not.
        if (text.trimmed() == ModelRules::kBadName)
            m_prompt.message(QStringLiteral("You must specify a Name for the field !"));
        return {};
    }
    if (name.isEmpty()) {
        m_prompt.message(QStringLiteral("You must specify a Name for the field !"));
        return {};
    }
    for (const auto &f : UserFields) {
        // The field being renamed is left out, so it may keep its name or change only its case.
        // Otherwise "Total" and "TOTAL" count as one name.
        if (f.get() != self && f->Name.compare(name, Qt::CaseInsensitive) == 0) {
            m_prompt.message(QStringLiteral("This name is already used !"));
            return {};
        }
    }
    return name;
}

TuserField *TDataModel::CreateUserField(const QString &name)
{
    if (Mode == ztmm_display)
        return nullptr;
    if (Tables.empty()) {
        m_prompt.message(QStringLiteral("No table: can't create calculated fields !"));
        return nullptr;
    }
    const QString accepted = acceptUserFieldName(name, nullptr);
    if (accepted.isEmpty())
        return nullptr;
    auto f = std::make_unique<TuserField>();
    f->Name = accepted;
    // In ztmm_user the new field belongs to the query only, which is what later lets
    // MayEditUserField accept changes to it in that mode.
    f->QueryOnly = Mode == ztmm_user;
    TuserField *added = f.get();
    UserFields.push_back(std::move(f));
    return added;
}

bool TDataModel::RenameUserField(TuserField *field, const QString &name)
{
    if (IndexOfUserField(field) < 0 || !MayEditUserField(*field, true))
        return false;
    const QString accepted = acceptUserFieldName(name, field);
    if (accepted.isEmpty())
        return false;
    // The columns come before the field itself, because unbound ones are recognised by the old
    // name, which is overwritten below.
    for (TQueryColumn &c : Query.Columns) {
        if (c.isCalculated() && (c.UserFieldRef == field || c.Field == field->Name)) {
            c.Field = accepted;
            c.FieldName = accepted;
        }
    }
    field->Name = accepted;
    RefreshNames();
    return true;
}

// The bare removal, shared by DeleteUserField and RemoveTable. It checks neither index nor mode
// and does not refresh, so the caller must call RefreshNames afterwards: shape lines still point
// to the field.
void TDataModel::DeleteUserFieldAt(int index)
{
    const TuserField *field = UserFields[size_t(index)].get();
    // A copy, so that columns without a pointer can be matched by name.
    const QString name = field->Name;
    Query.RemoveColumnsWhere([&](const TQueryColumn &c) {
        return c.isCalculated() && (c.UserFieldRef == field || c.Field == name);
    });
    UserFields.erase(UserFields.begin() + index);
}

void TDataModel::DeleteUserField(TuserField *field)
{
    const int index = IndexOfUserField(field);
    if (index < 0 || !MayEditUserField(*field, true))
        return;
    DeleteUserFieldAt(index);
    RefreshNames();
}

bool TDataModel::SetUserFieldFormula(TuserField *field, const QString &formula)
{
    if (IndexOfUserField(field) < 0 || !MayEditUserField(*field, true))
        return false;
    // The text is stored as given, without parsing. The refresh matters because the tables a
    // formula names decide whether its line is shown.
    field->Formula = formula;
    RefreshNames();
    return true;
}

// A null table detaches the field. The rule of MayEditUserField is not applied: ztmm_display is
// the only mode that refuses.
bool TDataModel::AttachUserField(TuserField *field, TTableMem *table)
{
    if (IndexOfUserField(field) < 0 || Mode == ztmm_display
        || (table && IndexOfTable(table) < 0))
        return false;
    field->AttachedTable = table;
    RefreshNames();
    return true;
}

// Display mode refuses silently whatever report says; only the refusal of a model field in
// ztmm_user has a message.
bool TDataModel::MayEditUserField(const TuserField &field, bool report) const
{
    if (Mode == ztmm_display)
        return false;
    if (Mode == ztmm_user && !field.QueryOnly) {
        if (report)
            m_prompt.message(QStringLiteral(
                "This field is part of the model - it can be modified nor deleted."));
        return false;
    }
    return true;
}

QList<TuserField *> TDataModel::OfferedUserFields() const
{
    QList<TuserField *> out;
    const bool all = Mode == ztmm_full || Mode == ztmm_design;
    for (const auto &f : UserFields) {
        // Outside the full and design modes a model field is offered only through a visible table,
        // so one attached to no table is left out.
        if (all || f->QueryOnly || (f->AttachedTable && f->AttachedTable->Visible))
            out << f.get();
    }
    return out;
}

bool TDataModel::FormulaRefersTo(const QString &formula, const TTableMem &table)
{
    // A text search without regard to case: for T1 it finds "t1.price*2" but not "T11.Price",
    // where another digit stands before the dot.
    return formula.toUpper().contains(table.LocalAlias.toUpper() + u'.');
}

// ---- Lookups ------------------------------------------------------------------------------

TTableMem *TDataModel::FindTableByLocalAlias(const QString &alias) const
{
    for (const auto &t : Tables) {
        // The case must match exactly, unlike the field search in TTableMem::fieldIndexOf.
        if (t->LocalAlias == alias)
            return t.get();
    }
    return nullptr;
}

TuserField *TDataModel::FindUserFieldByName(const QString &name) const
{
    for (const auto &f : UserFields) {
        if (f->Name == name)
            return f.get();
    }
    return nullptr;
}

int TDataModel::IndexOfTable(const TTableMem *table) const
{
    // Null gives -1 like an unknown table, so one test for a negative index covers both.
    return table ? indexOfPtr(Tables, table) : -1;
}

int TDataModel::IndexOfUserField(const TuserField *field) const
{
    return field ? indexOfPtr(UserFields, field) : -1;
}

// ---- Whole model --------------------------------------------------------------------------

void TDataModel::Clear()
{
    if (m_view)
        m_view->setJoinPaintingSuspended(true);
    // The query first: its columns point into the lists.
    Query.Clear();
    Joins.clear();
    UserFields.clear();
    // The tables still exist while the view is told, and the joins are already gone, so it finds
    // none that lead to a table being removed.
    if (m_view) {
        for (const auto &t : Tables)
            m_view->tableRemoving(*t);
    }
    Tables.clear();
    AliasCounter = 0;
    ModelComment.clear();
    ModelDate.clear();
    ModelFileName.clear();
    if (m_view) {
        m_view->setJoinPaintingSuspended(false);
        m_view->joinsChanged();
    }
}

void TDataModel::RefreshNames()
{
    // Each table's lines are replaced as a whole, so references and line numbers taken from
    // Shape.lines before this call no longer hold.
    for (const auto &t : Tables) {
        t->Shape.caption = ShapeCaption(*t);
        t->Shape.lines = BuildShapeLines(*t);
    }
    Query.RefreshNames(ShowLogicalTN, ShowLogicalFN);
    if (m_view)
        m_view->shapesRefreshed();
}

// Sets the counter to the highest number in use, and AddTableFromDefs counts on from there. An
// empty model starts again at 0, so its first table gets number 1.
void TDataModel::RecomputeAliasCounter()
{
    if (Tables.empty()) {
        AliasCounter = 0;
        return;
    }
    constexpr qint64 kNoDigitsStart = 1000000;
    qint64 best = -1;
    for (const auto &t : Tables) {
        QString digits;
        // Digits are gathered from the whole alias, not just its end: "A1B2" counts as 12.
        for (QChar c : t->LocalAlias) {
            if (c >= u'0' && c <= u'9')
                digits += c;
        }
        // One digit is always left, so "T007" counts as 7 and "T000" as 0.
        while (digits.size() > 1 && digits.startsWith(u'0'))
            digits.remove(0, 1);
        // Over seven digits is above the limit in any case; leaving it out here keeps the
        // conversion below small. Seven digits, such as 1000000, are stopped by the comparison.
        if (digits.isEmpty() || digits.size() > 7)
            continue;
        const qint64 n = digits.toLongLong();
        if (n < kNoDigitsStart)
            best = std::max(best, n);
    }
    // -1 means that no alias had a usable number, which differs from a highest number of 0. The
    // counter then starts at 1000000 and the next table tries 1000001.
    AliasCounter = best < 0 ? int(kNoDigitsStart) : int(best);
}

QString TDataModel::ShapeCaption(const TTableMem &table) const
{
    // A table Orders with local alias T1 shows as "[T1] Orders" when logical names are off.
    return ShowLogicalTN ? table.LogicaltableName
                         : u'[' + table.LocalAlias + QStringLiteral("] ") + table.Table;
}

QList<TShapeLine> TDataModel::BuildShapeLines(const TTableMem &table) const
{
    QList<TShapeLine> lines;
    for (int i = 0; i < table.fieldCount(); ++i) {
        // Hidden marks count only while logical names are shown; the physical view lists every
        // field.
        if (ShowLogicalFN && table.FieldHidden.value(i))
            continue;
        const int type = table.FieldTypes.value(i);
        const QString name = ShowLogicalFN ? table.LogicalFieldNames.value(i) : table.Fields[i];
        // The size is put straight after the type name, and only for string and byte types; other
        // types show none.
        const QString size
            = hasSizeInLine(type) ? QString::number(table.FieldSizes.value(i)) : QString();
        lines.append(
            { name + u'|' + ModelRules::fieldTypeDisplayName(type) + size + QStringLiteral("|01"),
                i, nullptr });
    }
    for (const auto &f : UserFields) {
        if (f->AttachedTable != &table)
            continue;
        // A calculated field whose formula names a hidden table gets no line, even though the
        // table it is attached to is being drawn.
        const bool namesHidden = std::any_of(Tables.begin(), Tables.end(),
            [&](const auto &t) { return !t->Visible && FormulaRefersTo(f->Formula, *t); });
        // Index -1 marks a line without a physical field, which AddJoinByLines refuses; the
        // pointer leads back to the calculated field.
        if (!namesHidden)
            lines.append({ f->Name + u'|' + kCalcLineType + QStringLiteral("|22"), -1, f.get() });
    }
    return lines;
}
