#include "sqlgenerator.h"

#include "base/prompt.h"
#include "base/sqllexer.h"
#include "model.h"
#include "modelrules.h"
#include "query.h"
#include "sqlkeywords.h"
#include "sqloptions.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr qsizetype kBufferSize = 32768;
constexpr QChar kCR = u'\r';

// The statement text, built fragment by fragment. A fragment is separated from the text before it
// by one blank unless that text already ends a line or a word; a statement reaching
// kBufferSize characters is refused whole rather than cut.
class StatementBuffer
{
public:
    StatementBuffer() { m_text.reserve(kBufferSize); }

    void append(const QString &fragment)
    {
        const bool blank = !m_text.isEmpty() && m_text.back() != kCR && m_text.back() != u' ';
        if (m_text.size() + (blank ? 1 : 0) + fragment.size() >= kBufferSize)
            throw ModelError(QStringLiteral("SQL Statement is too large (>32Ko) can't process !"));
        if (blank)
            m_text += u' ';
        m_text += fragment;
    }
    void endLine() { append(QString(kCR)); }

    QStringList lines() const
    {
        QStringList out = m_text.split(kCR);
        if (m_text.endsWith(kCR))
            out.removeLast();
        return out;
    }

private:
    QString m_text;
};

// One item of the FROM list: a table, or a join of two items. The tables set lets a join find
// the item that already holds one of its tables.
struct FromNode
{
    int table = -1; // a leaf: the table's index in Tables
    int kind = 0;
    std::unique_ptr<FromNode> left;
    std::unique_ptr<FromNode> right;
    QStringList conditions; // the join condition, then those of joins closing a cycle
    QSet<int> tables;

    bool isLeaf() const { return table >= 0; }
};

std::unique_ptr<FromNode> leafNode(int table)
{
    auto node = std::make_unique<FromNode>();
    node->table = table;
    node->tables.insert(table);
    return node;
}

std::unique_ptr<FromNode> joinNode(std::unique_ptr<FromNode> left, int kind,
    std::unique_ptr<FromNode> right, const QString &condition)
{
    auto node = std::make_unique<FromNode>();
    node->kind = kind;
    node->tables = left->tables + right->tables;
    node->left = std::move(left);
    node->right = std::move(right);
    node->conditions << condition;
    return node;
}

// Putting the other side on the right turns a left outer join into a right one and back.
int mirroredKind(int kind)
{
    return kind == 1 ? 2 : kind == 2 ? 1 : kind;
}

bool isPlainName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        if (!letter && (i == 0 || c < u'0' || c > u'9'))
            return false;
    }
    return true;
}

// A used column of the query with what it refers to.
struct ColumnRef
{
    const TQueryColumn *column = nullptr;
    bool calculated = false;
    int table = -1; // table column: index in Tables, -1 when not found
    const TuserField *userField = nullptr; // calculated column
    int selectPlace = 0; // place among the select items, 0 when not selected

    bool resolved() const { return calculated ? userField != nullptr : table >= 0; }
};

class Generator
{
public:
    Generator(const TDataModel &model, const TQueryDef &query, const TSQLOptions &options,
        TPrompt &prompt)
        : m_model(model)
        , m_query(query)
        , m_options(options)
        , m_prompt(prompt)
    { }

    TGeneratedSQL run();

private:
    const TTableMem &table(int i) const { return *m_model.Tables[size_t(i)]; }
    int indexOfLocalAlias(const QString &alias) const;
    bool isHeterogeneous() const;
    QString queryAlias() const;
    QString tableExpression(int i) const;
    QString tableItem(int i) const { return tableExpression(i) + u' ' + table(i).LocalAlias; }
    QString quoted(const QString &name) const { return m_options.Quote + name + m_options.Quote; }
    QString aliasText(const QString &name) const;
    QString joinCondition(const TJoinObject &join) const;
    bool joinVisible(const TJoinObject &join) const;
    bool joinInFrom(const TJoinObject &join) const;
    bool passesVisibility(const QString &text) const;

    QString qualifiedField(const ColumnRef &c) const;
    QString plainExpression(const ColumnRef &c) const;
    QString aggregatedExpression(const ColumnRef &c) const;
    bool hasFieldAlias(const ColumnRef &c) const;
    const ColumnRef *columnNumbered(int n, int (TQueryColumn::*number)() const) const;

    void resolveColumns();
    void writeSelect();
    bool writeFrom();
    void addJoinToFrom(const TJoinObject &join);
    QString renderFrom(const FromNode &node) const;
    void writeWhere();
    void writeGroupBy();
    void writeHaving();
    void writeOrderBy();
    QString orderItem(const ColumnRef &c) const;

    const TDataModel &m_model;
    const TQueryDef &m_query;
    const TSQLOptions &m_options;
    TPrompt &m_prompt;
    StatementBuffer m_buffer;
    QHash<const TTableMem *, int> m_tableIndex;
    bool m_heterogeneous = false;
    std::vector<ColumnRef> m_columns;
    std::vector<std::unique_ptr<FromNode>> m_from;
    int m_k = 0; // joins (or the single table) written in FROM
    int m_groupItems = 0; // items written in GROUP BY
};

int Generator::indexOfLocalAlias(const QString &alias) const
{
    for (size_t i = 0; i < m_model.Tables.size(); ++i) {
        if (m_model.Tables[i]->LocalAlias == alias)
            return int(i);
    }
    return -1;
}

bool Generator::isHeterogeneous() const
{
    QSet<QString> aliases;
    for (const auto &t : m_model.Tables) {
        if (t->Visible)
            aliases.insert(t->Alias.toUpper());
    }
    return aliases.size() > 1;
}

// The first visible table names the database, as heterogeneity is judged on visible tables.
QString Generator::queryAlias() const
{
    if (m_heterogeneous)
        return QString();
    for (const auto &t : m_model.Tables) {
        if (t->Visible)
            return t->Alias;
    }
    return m_model.Tables.front()->Alias;
}

// A table of a folder alias: a name ending in a table file's extension.
bool isTableFileName(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    static const QStringList extensions { QStringLiteral("DB"), QStringLiteral("DBF"),
        QStringLiteral("TXT"), QStringLiteral("ASC") };
    return extensions.contains(name.mid(dot + 1), Qt::CaseInsensitive);
}

QString Generator::tableExpression(int i) const
{
    QString name = table(i).Table;
    if (m_heterogeneous && name.left(4).toUpper() == QLatin1String("DBO."))
        name.remove(0, 4);
    if (m_heterogeneous)
        return quoted(u':' + table(i).Alias + u':' + name);
    return GeneratedTableName(name, m_options);
}

// An alias that is not a plain SQL name (a blank, "-", "$", a leading digit) or is a keyword
// ("Limit", "Case") is quoted, so that it neither breaks the statement nor reads as a variable.
QString Generator::aliasText(const QString &name) const
{
    return GeneratedAlias(name, m_options);
}

QString Generator::joinCondition(const TJoinObject &join) const
{
    const TTableMem &l = *join.LeftTable;
    const TTableMem &r = *join.RightTable;
    return l.LocalAlias + u'.' + quoted(l.Fields.value(join.LeftFieldIndex)) + u' '
        + ModelRules::joinOperatorText(join.JoinOperator) + u' ' + r.LocalAlias + u'.'
        + quoted(r.Fields.value(join.RightFieldIndex));
}

bool Generator::joinVisible(const TJoinObject &join) const
{
    return join.LeftTable && join.RightTable && m_tableIndex.contains(join.LeftTable)
        && m_tableIndex.contains(join.RightTable) && join.LeftTable->Visible
        && join.RightTable->Visible;
}

// A join of a table with itself has no second FROM item to join: its condition goes to WHERE.
bool Generator::joinInFrom(const TJoinObject &join) const
{
    return (join.JoinKind != 0 || !m_options.INNERinWhere) && join.LeftTable != join.RightTable;
}

bool Generator::passesVisibility(const QString &text) const
{
    for (const auto &t : m_model.Tables) {
        if (!t->Visible && text.contains(t->LocalAlias + u'.', Qt::CaseInsensitive))
            return false;
    }
    return true;
}

QString Generator::qualifiedField(const ColumnRef &c) const
{
    return table(c.table).LocalAlias + u'.' + quoted(c.column->Field);
}

// The column as a condition reads it: the field, or the formula in parentheses.
QString Generator::plainExpression(const ColumnRef &c) const
{
    return c.calculated ? u'(' + c.userField->Formula + u')' : qualifiedField(c);
}

// The column as the select list computes it, without its alias.
QString Generator::aggregatedExpression(const ColumnRef &c) const
{
    const QString &agregate = c.column->Agregate;
    if (agregate.isEmpty())
        return plainExpression(c);
    const QString inner = c.calculated ? c.userField->Formula : qualifiedField(c);
    if (agregate == QLatin1String("DISTINCT COUNT"))
        return QStringLiteral("COUNT(DISTINCT ") + inner + u')';
    return agregate + u'(' + inner + u')';
}

bool Generator::hasFieldAlias(const ColumnRef &c) const
{
    return !c.calculated && !c.column->FieldName.isEmpty()
        && c.column->FieldName != c.column->Field;
}

// The first used column carrying number n (sort or group); a number no column carries is skipped.
const ColumnRef *Generator::columnNumbered(int n, int (TQueryColumn::*number)() const) const
{
    for (const ColumnRef &c : m_columns) {
        if ((c.column->*number)() == n)
            return c.resolved() ? &c : nullptr;
    }
    return nullptr;
}

// A column a query file left without its table or calculated field has no SQL form: it is left
// out of every clause and reported once.
void Generator::resolveColumns()
{
    QStringList unresolved;
    for (const TQueryColumn &column : m_query.Columns) {
        if (!column.isUsed())
            continue;
        ColumnRef c;
        c.column = &column;
        c.calculated = column.LocalAlias == TQueryColumn::kCalcMarker;
        if (c.calculated)
            c.userField = m_model.FindUserFieldByName(column.Field);
        else
            c.table = indexOfLocalAlias(column.LocalAlias);
        if (!c.resolved())
            unresolved << QStringLiteral("Column ") + column.Field;
        m_columns.push_back(c);
    }
    if (!unresolved.isEmpty())
        m_prompt.message(QStringLiteral("One or more column refers to nothing in the model, it is "
                                        "left out !\n")
            + unresolved.join(u'\n'));
}

void Generator::writeSelect()
{
    m_buffer.append(
        m_query.DistinctMode ? QStringLiteral("SELECT DISTINCT") : QStringLiteral("SELECT"));
    const QString as = u' ' + m_options.asOperator() + u' ';
    QStringList items;
    for (ColumnRef &c : m_columns) {
        if (!c.column->isShown() || !c.resolved())
            continue;
        QString item = aggregatedExpression(c);
        if (c.calculated)
            item += as + aliasText(c.column->Field);
        else if (hasFieldAlias(c))
            item += as + aliasText(c.column->FieldName);
        items << item;
        c.selectPlace = int(items.size());
    }
    for (qsizetype i = 0; i < items.size(); ++i)
        m_buffer.append(i + 1 < items.size() ? items[i] + u',' : items[i]);
    if (items.isEmpty())
        m_buffer.append(QStringLiteral("*"));
    m_buffer.endLine();
}

bool Generator::writeFrom()
{
    m_buffer.append(QStringLiteral("FROM"));
    if (m_model.Joins.empty()) {
        if (m_model.Tables.size() > 1) {
            m_prompt.message(QStringLiteral("One or more table has no join !"));
            return false;
        }
        m_buffer.append(tableItem(0));
        m_k = 1;
    } else {
        for (const auto &join : m_model.Joins) {
            if (joinVisible(*join) && joinInFrom(*join)) {
                addJoinToFrom(*join);
                ++m_k;
            }
        }
        for (size_t i = 0; i < m_model.Tables.size(); ++i) {
            const bool inFrom = std::any_of(m_from.begin(), m_from.end(),
                [&](const auto &item) { return item->tables.contains(int(i)); });
            if (m_model.Tables[i]->Visible && !inFrom)
                m_from.push_back(leafNode(int(i)));
        }
        // Every table hidden: a FROM without a table is no statement to send.
        if (m_from.empty()) {
            m_prompt.message(QStringLiteral("No table to process !"));
            return false;
        }
        for (size_t i = 0; i < m_from.size(); ++i)
            m_buffer.append((i > 0 ? QStringLiteral(", ") : QString()) + renderFrom(*m_from[i]));
    }
    m_buffer.endLine();
    return true;
}

// A join whose tables are already in FROM is chained onto the item holding them, so that no
// table is written twice; a join connecting two items makes them one.
void Generator::addJoinToFrom(const TJoinObject &join)
{
    const int l = m_tableIndex.value(join.LeftTable);
    const int r = m_tableIndex.value(join.RightTable);
    const QString condition = joinCondition(join);
    auto itemOf = [this](int t) {
        for (size_t i = 0; i < m_from.size(); ++i) {
            if (m_from[i]->tables.contains(t))
                return int(i);
        }
        return -1;
    };
    const int li = itemOf(l);
    const int ri = itemOf(r);
    if (li < 0 && ri < 0) {
        m_from.push_back(joinNode(leafNode(l), join.JoinKind, leafNode(r), condition));
    } else if (ri < 0) {
        m_from[li] = joinNode(std::move(m_from[li]), join.JoinKind, leafNode(r), condition);
    } else if (li < 0) {
        m_from[ri]
            = joinNode(std::move(m_from[ri]), mirroredKind(join.JoinKind), leafNode(l), condition);
    } else if (li == ri) {
        // The innermost join that sees both tables takes the condition.
        FromNode *node = m_from[li].get();
        for (;;) {
            if (node->left->tables.contains(l) && node->left->tables.contains(r))
                node = node->left.get();
            else if (node->right->tables.contains(l) && node->right->tables.contains(r))
                node = node->right.get();
            else
                break;
        }
        node->conditions << condition;
    } else {
        const int first = std::min(li, ri);
        const int second = std::max(li, ri);
        const int kind = first == li ? join.JoinKind : mirroredKind(join.JoinKind);
        m_from[first]
            = joinNode(std::move(m_from[first]), kind, std::move(m_from[second]), condition);
        m_from.erase(m_from.begin() + second);
    }
}

QString Generator::renderFrom(const FromNode &node) const
{
    if (node.isLeaf())
        return tableItem(node.table);
    const QString right
        = node.right->isLeaf() ? renderFrom(*node.right) : u'(' + renderFrom(*node.right) + u')';
    return renderFrom(*node.left) + u' ' + ModelRules::joinKindWord(node.kind) + u' ' + right
        + QStringLiteral(" ON (") + node.conditions.join(QStringLiteral(") AND (")) + u')';
}

void Generator::writeWhere()
{
    int j = 0;
    for (const auto &join : m_model.Joins)
        j += joinVisible(*join);
    // Taken for its report of OR conditions without a first part; columns left out write nothing.
    m_query.ConditionCount(&m_prompt);
    QStringList conditions;
    for (const ColumnRef &c : m_columns) {
        const TQueryColumn &col = *c.column;
        if (col.Condition.isEmpty() || !c.resolved())
            continue;
        const QString expression = plainExpression(c);
        if (col.OrCondition.isEmpty())
            conditions << u'(' + expression + u' ' + col.Condition + u')';
        else
            conditions << QStringLiteral("((") + expression + u' ' + col.Condition
                    + QStringLiteral(") OR (") + expression + u' ' + col.OrCondition
                    + QStringLiteral("))");
    }
    const int c = int(conditions.size());
    const bool global = !m_query.GlobalWhere.isEmpty() && passesVisibility(m_query.GlobalWhere);
    if (c < 1 && m_k >= j && !global)
        return;
    m_buffer.append(QStringLiteral("WHERE ("));
    if (global) {
        m_buffer.append(u'(' + m_query.GlobalWhere + QStringLiteral(") "));
        if (c > 0 || m_k < j)
            m_buffer.append(QStringLiteral("AND"));
    }
    for (const auto &join : m_model.Joins) {
        if (!joinVisible(*join) || joinInFrom(*join))
            continue;
        ++m_k;
        QString fragment = u'(' + joinCondition(*join) + u')';
        if (m_k < j || (m_k == j && c >= 1))
            fragment += QStringLiteral(" AND") + kCR;
        m_buffer.append(fragment);
    }
    for (int i = 0; i < c; ++i) {
        m_buffer.append(conditions[i]);
        if (i + 1 < c)
            m_buffer.append(QStringLiteral("AND"));
    }
    m_buffer.append(QStringLiteral(")"));
    m_buffer.endLine();
}

void Generator::writeGroupBy()
{
    QStringList items;
    const int g = m_query.GroupedCount();
    for (int n = 1; n <= g; ++n) {
        const ColumnRef *c = columnNumbered(n, &TQueryColumn::groupNumber);
        if (!c)
            continue;
        // A logical name is a name to group by only where the select list made it an alias.
        if (m_options.AllowLogFldNameGroup && c->selectPlace > 0 && hasFieldAlias(*c))
            items << aliasText(c->column->FieldName);
        else if (c->calculated)
            items << aliasText(c->column->Field);
        else
            items << qualifiedField(*c) + u' ';
    }
    m_groupItems = int(items.size());
    if (items.isEmpty())
        return;
    m_buffer.append(QStringLiteral("GROUP BY "));
    for (qsizetype i = 0; i < items.size(); ++i)
        m_buffer.append(i + 1 < items.size() ? items[i] + QStringLiteral(", ") : items[i]);
    m_buffer.endLine();
}

void Generator::writeHaving()
{
    QStringList conditions;
    for (const ColumnRef &c : m_columns) {
        if (!c.column->GroupCondition.isEmpty() && c.resolved())
            conditions << u'(' + aggregatedExpression(c) + u' ' + c.column->GroupCondition + u')';
    }
    const bool global = !m_query.GlobalHaving.isEmpty() && passesVisibility(m_query.GlobalHaving);
    if (conditions.isEmpty() && !(global && m_groupItems > 0))
        return;
    m_buffer.append(QStringLiteral("HAVING ("));
    if (global) {
        m_buffer.append(u'(' + m_query.GlobalHaving + QStringLiteral(") "));
        if (!conditions.isEmpty())
            m_buffer.append(QStringLiteral("AND"));
    }
    for (qsizetype i = 0; i < conditions.size(); ++i) {
        m_buffer.append(conditions[i]);
        if (i + 1 < conditions.size())
            m_buffer.append(QStringLiteral("AND"));
    }
    m_buffer.append(QStringLiteral(")"));
    m_buffer.endLine();
}

// A select alias or place names a selected column; a column outside the select list is sorted
// by its expression, since neither exists for it.
QString Generator::orderItem(const ColumnRef &c) const
{
    if (c.selectPlace > 0) {
        if (hasFieldAlias(c))
            return aliasText(c.column->FieldName);
        if (c.calculated) {
            return m_options.CALCFIELDNUMINORDER ? QString::number(c.selectPlace)
                                                 : aliasText(c.column->Field);
        }
    }
    return aggregatedExpression(c) + u' ';
}

void Generator::writeOrderBy()
{
    QStringList items;
    const int s = m_query.SortedCount();
    for (int n = 1; n <= s; ++n) {
        if (const ColumnRef *c = columnNumbered(n, &TQueryColumn::sortNumber)) {
            items << orderItem(*c)
                    + (c->column->isAscending() ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
        }
    }
    if (items.isEmpty())
        return;
    m_buffer.append(QStringLiteral("ORDER BY "));
    for (qsizetype i = 0; i < items.size(); ++i)
        m_buffer.append(i + 1 < items.size() ? items[i] + QStringLiteral(", ") : items[i]);
}

TGeneratedSQL Generator::run()
{
    if (m_model.Tables.empty()) {
        m_prompt.message(QStringLiteral("No table to process !"));
        return {};
    }
    for (size_t i = 0; i < m_model.Tables.size(); ++i)
        m_tableIndex.insert(m_model.Tables[i].get(), int(i));
    m_heterogeneous = isHeterogeneous();
    resolveColumns();
    writeSelect();
    if (!writeFrom())
        return {};
    writeWhere();
    writeGroupBy();
    writeHaving();
    writeOrderBy();
    return { m_buffer.lines(), queryAlias() };
}

// An SQL number: digits with an optional sign, decimal point and exponent ("-12", "0.5",
// "1e6"), blanks around it allowed.
bool isNumberLiteral(const QString &value)
{
    static const QRegularExpression number(QStringLiteral(
        "^\\s*[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?\\s*$"));
    return number.match(value).hasMatch();
}

// A number as it goes into the statement: a signed one in parentheses, since after a minus
// ("x -$v") its sign would start a comment.
QString numberConstant(const QString &value)
{
    const QString number = value.trimmed();
    return number.startsWith(u'-') || number.startsWith(u'+') ? u'(' + number + u')' : number;
}

} // namespace

TGeneratedSQL GenerateSQL(
    const TDataModel &model, const TQueryDef &query, const TSQLOptions &options, TPrompt &prompt)
{
    return Generator(model, query, options, prompt).run();
}

QString GeneratedAlias(const QString &name, const TSQLOptions &options)
{
    if (IsPlainSqlName(name) || options.Quote.isEmpty())
        return name;
    QString inner = name;
    inner.replace(options.Quote, options.Quote + options.Quote);
    return options.Quote + inner + options.Quote;
}

bool IsPlainSqlName(const QString &name)
{
    return isPlainName(name) && !isSqlKeyword(name);
}

QString GeneratedTableName(const QString &table, const TSQLOptions &options)
{
    QString name = table;
    if (name.left(4).toUpper() == QLatin1String("DBO."))
        name.remove(0, 4);
    const auto quoted
        = [&](const QString &part) -> QString { return options.Quote + part + options.Quote; };
    // A file name of a folder alias loses its extension; schema.table of an SQL database stays
    // whole, each part quoted where names are forced into quotes.
    if (!isTableFileName(name)) {
        if (!options.FORCEQUOTETN)
            return name;
        QStringList parts = name.split(u'.');
        for (QString &part : parts)
            part = quoted(part);
        return parts.join(u'.');
    }
    if (options.FORCEQUOTETN)
        return quoted(name);
    return name.left(name.indexOf(u'.'));
}

QStringList SubstituteVariables(
    const QStringList &lines, const TSQLOptions &options, TPrompt &prompt)
{
    return SubstituteVariables(lines, options, [&](const QString &name) {
        return prompt.input(QStringLiteral("Variable value Input"),
            QStringLiteral("Enter value for variable: ") + name);
    });
}

QStringList SubstituteVariables(
    const QStringList &lines, const TSQLOptions &options, const TVariableAsker &ask)
{
    const QString &alpha = options.AlphaQuote;
    // Lexed as one text: a constant may run over several lines.
    QList<SqlToken> tokens = SqlLexer::tokenize(
        lines.join(u'\n'), SqlDialect::quotes(options.AlphaQuote, options.Quote));
    bool any = false;
    for (SqlToken &t : tokens) {
        if (t.kind != SqlToken::Variable)
            continue;
        QString value = ask(t.text).value_or(QString());
        // A quote inside the value is doubled, so the value stays one constant. Without a
        // quote nothing can keep a value from being SQL: only a number goes in.
        if (alpha.isEmpty() && !isNumberLiteral(value))
            throw ModelError(QStringLiteral("The value of variable $%1 is not a number; without "
                                            "a text quote (AlphaQuote) in the SQL options only "
                                            "numbers can be inserted")
                                 .arg(t.text));
        if (!alpha.isEmpty())
            value.replace(alpha, alpha + alpha);
        else
            value = numberConstant(value);
        t.raw = alpha + value + alpha;
        any = true;
    }
    return any ? SqlLexer::join(tokens).split(u'\n') : lines;
}
