/*
 * Carries out INSERT, UPDATE and DELETE on a table file by turning each into a SELECT for SQLite
 * and applying the rows it gives. ChangeParser cuts the statement into pieces of its own text,
 * without judging the expressions inside them. runLocalChange joins the pieces into a query, which
 * Statement prepares, binds and steps through. The rows go to a TableChange as record numbers, new
 * values or both, and it is committed once the query has run to its end. A mistake inside an
 * expression therefore shows up when the query is prepared, not while parsing.
 */
#include "localchange.h"

#include "base/sqllexer.h"
#include "localdatabase.h"
#include "tablechange.h"

#include <QDate>
#include <QDateTime>
#include <sqlite3.h>

namespace {

using Token = SqlToken;

// Works by token index and cuts the pieces from m_sql between token starts. word(), symbol() and
// kind() answer false outside the list, so the parsing code can look ahead without testing for the
// end.
class ChangeParser
{
public:
    explicit ChangeParser(const QString &sql)
        : m_sql(sql)
    {
        // An unclosed token is kept even when it is not significant, so that the loop below finds
        // it. The check comes before the verb is known and raises for a SELECT with an open quote
        // too.
        for (const Token &t : SqlLexer::tokenize(sql, SqlDialect::local()))
            if (t.significant() || !t.closed)
                m_tokens.append(t);
        for (const Token &t : std::as_const(m_tokens))
            if (!t.closed)
                throw EngineError(QStringLiteral("The SQL statement has an unclosed quote or comment"));
    }

    // For "UPDATE t AS x SET a = 1 WHERE b = 2" the table is token 1 and SET token 4, so the
    // target is "t AS x", parseSet starts at token 5 and the condition becomes "WHERE b = 2".
    // Another first word gives std::nullopt, while DELETE without FROM raises.
    std::optional<LocalChangeStatement> parse()
    {
        LocalChangeStatement s;
        if (word(0, "DELETE")) {
            s.kind = LocalChangeStatement::Kind::Delete;
            expectWord(1, "FROM", "DELETE");
            m_at = 2;
        } else if (word(0, "UPDATE")) {
            s.kind = LocalChangeStatement::Kind::Update;
            m_at = 1;
        } else if (word(0, "INSERT")) {
            s.kind = LocalChangeStatement::Kind::Insert;
            expectWord(1, "INTO", "INSERT");
            m_at = 2;
        } else {
            return std::nullopt;
        }
        const int table = m_at;
        s.table = tableRef(table);
        m_at = table + 1;
        if (s.kind == LocalChangeStatement::Kind::Insert) {
            s.target = m_tokens[table].raw;
            parseInsert(s);
        } else {
            // Without WHERE, end is -1 for DELETE: the rest of the text is the target and the
            // condition stays empty, so every record is selected.
            const int end = s.kind == LocalChangeStatement::Kind::Update ? topLevel("SET", m_at)
                                                                          : topLevel("WHERE", m_at);
            if (s.kind == LocalChangeStatement::Kind::Update && end < 0)
                throw EngineError(QStringLiteral("UPDATE needs SET and the fields it sets"));
            s.target = text(table, end < 0 ? int(m_tokens.size()) : end).trimmed();
            if (s.kind == LocalChangeStatement::Kind::Update)
                parseSet(s, end + 1);
            else if (end >= 0)
                s.condition = m_sql.mid(m_tokens[end].start);
        }
        return s;
    }

private:
    bool word(int i, const char *w) const
    {
        return i >= 0 && i < m_tokens.size() && m_tokens[i].isWord(QLatin1StringView(w));
    }
    bool symbol(int i, QStringView s) const
    {
        return i >= 0 && i < m_tokens.size() && m_tokens[i].kind == Token::Symbol
            && m_tokens[i].text == s;
    }
    bool kind(int i, Token::Kind k) const { return i >= 0 && i < m_tokens.size() && m_tokens[i].kind == k; }
    void expectWord(int i, const char *w, const char *after) const
    {
        if (!word(i, w))
            throw EngineError(QStringLiteral("%1 is followed by %2").arg(QLatin1String(after), QLatin1String(w)));
    }
    // The raw text from token begin up to token end (exclusive).
    QString text(int begin, int end) const
    {
        if (begin >= m_tokens.size())
            return {};
        // Cutting from start to start keeps the blanks and comments between the tokens, which is
        // why callers trim the result.
        const qsizetype from = m_tokens[begin].start;
        const qsizetype to = end < m_tokens.size() ? m_tokens[end].start : m_sql.size();
        return m_sql.mid(from, to - from);
    }
    // The first token at parenthesis depth 0 from i on that is the keyword; -1 when none.
    int topLevel(const char *keyword, int from) const
    {
        // A WHERE inside a subquery sits at depth 1 or deeper and is passed over: "SET a = (SELECT
        // b FROM u WHERE c = 1) WHERE d = 2" finds the second one.
        int depth = 0;
        for (int i = from; i < m_tokens.size(); ++i) {
            if (m_tokens[i].kind == Token::Open)
                ++depth;
            else if (m_tokens[i].kind == Token::Close)
                --depth;
            else if (depth == 0 && word(i, keyword))
                return i;
        }
        return -1;
    }
    LocalTableRef tableRef(int i) const
    {
        if (i >= m_tokens.size())
            throw EngineError(QStringLiteral("The statement names no table"));
        const Token &t = m_tokens[i];
        if (t.kind == Token::TableRef)
            throw EngineError(QStringLiteral(
                "A change is made to a table of the statement's own alias, not to %1")
                                  .arg(t.raw));
        if (t.kind == Token::Word || t.kind == Token::QuotedName || t.kind == Token::String)
            return { QString(), t.text };
        throw EngineError(QStringLiteral("The statement names no table"));
    }
    // A field name: bare or quoted, and after a correlation name and a dot.
    QString fieldName(int &i) const
    {
        // For "t.NAME" the index moves from t to NAME and the correlation name is dropped. On
        // return i is one past the field name.
        if (kind(i + 1, Token::Symbol) && symbol(i + 1, u".")) {
            i += 2;
        }
        if (kind(i, Token::Word) || kind(i, Token::QuotedName) || kind(i, Token::String))
            return m_tokens[i++].text;
        throw EngineError(QStringLiteral("A field name is missing at: %1").arg(text(i, i + 3).trimmed()));
    }
    void parseInsert(LocalChangeStatement &s)
    {
        int i = m_at;
        // "(SELECT ..." and "(WITH ..." open a query in parentheses, not a field list, and are
        // left for the rows below.
        if (kind(i, Token::Open) && !word(i + 1, "SELECT") && !word(i + 1, "WITH")) {
            ++i;
            for (;;) {
                s.fields.append(fieldName(i));
                if (kind(i, Token::Close)) {
                    ++i;
                    break;
                }
                if (!symbol(i, u","))
                    throw EngineError(QStringLiteral("The field list of INSERT is not closed"));
                ++i;
            }
        }
        // Leaving rows empty is the sign by which runLocalChange knows DEFAULT VALUES.
        if (word(i, "DEFAULT") && word(i + 1, "VALUES") && i + 2 == m_tokens.size())
            return;
        if (!word(i, "VALUES") && !word(i, "SELECT") && !word(i, "WITH") && !kind(i, Token::Open))
            throw EngineError(QStringLiteral("INSERT takes VALUES, SELECT or DEFAULT VALUES"));
        s.rows = text(i, int(m_tokens.size())).trimmed();
    }
    void parseSet(LocalChangeStatement &s, int i)
    {
        const int where = topLevel("WHERE", i);
        const int end = where < 0 ? int(m_tokens.size()) : where;
        while (i < end) {
            s.fields.append(fieldName(i));
            if (!symbol(i, u"="))
                throw EngineError(QStringLiteral("SET %1 needs \"=\" and a value").arg(s.fields.last()));
            const int from = ++i;
            int depth = 0;
            // A comma ends the value at depth 0 alone: "a = ROUND(b, 2), c = 1" gives the values
            // "ROUND(b, 2)" and "1". fields and values each grow by one in a round, so equal
            // indexes belong together.
            while (i < end && !(depth == 0 && symbol(i, u","))) {
                depth += kind(i, Token::Open) ? 1 : kind(i, Token::Close) ? -1 : 0;
                ++i;
            }
            if (i == from)
                throw EngineError(QStringLiteral("SET %1 has no value").arg(s.fields.last()));
            s.values.append(text(from, i).trimmed());
            if (i < end)
                ++i; // the comma
        }
        if (s.fields.isEmpty())
            throw EngineError(QStringLiteral("UPDATE needs SET and the fields it sets"));
        if (where >= 0)
            s.condition = m_sql.mid(m_tokens[where].start);
    }

    QString m_sql;
    QList<Token> m_tokens;
    int m_at = 0;
};

// A date or time as the tables' values are compared in SQLite.
QString sqlDateText(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return isoDateText(v.toDate().toJulianDay());
    case QMetaType::QTime:
        return isoTimeText(v.toTime().msecsSinceStartOfDay());
    default: {
        const QDateTime dt = v.toDateTime();
        return isoDateText(dt.date().toJulianDay()) + u' '
            + isoTimeText(dt.time().msecsSinceStartOfDay());
    }
    }
}

void bind(sqlite3_stmt *stmt, const QVariantList &params)
{
    const int marks = sqlite3_bind_parameter_count(stmt);
    // SQLite reads a mark left unbound as NULL, so a difference in number is refused before any
    // value is bound.
    if (marks != params.size())
        throw EngineError(QStringLiteral("The statement has %1 value marks for %2 values")
                              .arg(marks)
                              .arg(params.size()));
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &v = params[i];
        int rc = SQLITE_OK;
        // The null test comes before the type, so a null variant that carries a type is bound as
        // NULL and not as a text. SQLite counts the marks from 1, hence i + 1.
        switch (v.isNull() ? QMetaType::UnknownType : v.metaType().id()) {
        case QMetaType::UnknownType:
            rc = sqlite3_bind_null(stmt, i + 1);
            break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
            rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(stmt, i + 1, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            // SQLITE_TRANSIENT makes SQLite take its own copy, as b ends with this case, before
            // the statement is stepped. The texts below need it for the same reason.
            rc = sqlite3_bind_blob64(stmt, i + 1, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDate:
        case QMetaType::QDateTime:
        case QMetaType::QTime: {
            const QByteArray t = sqlDateText(v).toUtf8();
            rc = sqlite3_bind_text64(stmt, i + 1, t.constData(), sqlite3_uint64(t.size()),
                SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        default: {
            const QByteArray t = v.toString().toUtf8();
            rc = sqlite3_bind_text64(stmt, i + 1, t.constData(), sqlite3_uint64(t.size()),
                SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
        if (rc != SQLITE_OK)
            throw EngineError::fromServer(QString::fromUtf8(sqlite3_errstr(rc)));
    }
}

// Blobs and texts are copied into Qt's own storage, because SQLite's pointers end with the next
// step or with the statement.
QVariant columnValue(sqlite3_stmt *stmt, int col)
{
    switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(stmt, col));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, col);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, col)),
            sqlite3_column_bytes(stmt, col));
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, col)),
            sqlite3_column_bytes(stmt, col));
    }
}

// A value of a query as a field of its type takes it: Booleans from their words, everything
// else as the table writer reads it (numbers, texts of dates and decimals).
QVariant fieldValue(const QVariant &v, const TFieldDef &field)
{
    if (v.isNull() || field.type != ftBoolean || v.metaType().id() != QMetaType::QString)
        return v;
    // Case and outer blanks do not count, so " yes " is true. A number has already been returned
    // as it is; a text outside both lists raises.
    const QString t = v.toString().trimmed().toUpper();
    if (t == u"T" || t == u"TRUE" || t == u"Y" || t == u"YES" || t == u"1")
        return true;
    if (t == u"F" || t == u"FALSE" || t == u"N" || t == u"NO" || t == u"0")
        return false;
    throw EngineError(QStringLiteral("\"%1\" is not a value of the Boolean field %2").arg(v.toString(), field.name));
}

int fieldIndex(const QList<TFieldDef> &fields, const QString &name, const QString &table)
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    throw EngineError(QStringLiteral("Table %1 has no field %2").arg(table, name));
}

// Owns a prepared statement until its destructor. The LocalDatabase has to outlive it, since
// next() takes the message of a failed step from its connection.
class Statement
{
public:
    Statement(LocalDatabase &db, const QString &sql, const QVariantList &params)
        : m_db(db)
        , m_stmt(db.prepare(sql))
    {
        try {
            bind(m_stmt, params);
        } catch (...) {
            // A constructor that throws gets no destructor call, so the statement is finalized by
            // hand.
            sqlite3_finalize(m_stmt);
            throw;
        }
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    bool next()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        throw EngineError::fromServer(QString::fromUtf8(sqlite3_errmsg(m_db.handle())));
    }
    int columns() const { return sqlite3_column_count(m_stmt); }
    QVariant value(int col) const { return columnValue(m_stmt, col); }

private:
    LocalDatabase &m_db;
    sqlite3_stmt *m_stmt;
};

} // namespace

std::optional<LocalChangeStatement> parseLocalChange(const QString &sql)
{
    return ChangeParser(sql).parse();
}

qint64 runLocalChange(LocalDatabase &db, const LocalChangeStatement &s, const QVariantList &params)
{
    const QString file = db.findTableFile(s.table.table);
    if (file.isEmpty())
        throw EngineError(QStringLiteral("Table does not exist: %1").arg(s.table.table));
    TableChange change(file, db.readOptions());
    const QList<TFieldDef> &fields = change.fields();
    QList<int> targets;
    for (const QString &name : s.fields) {
        const int i = fieldIndex(fields, name, s.table.table);
        // Indexes are compared, not spellings, so "Name" and "NAME" count as one field. The hash
        // filled for each row below has room for one value a field and would keep just the later
        // one.
        if (s.kind == LocalChangeStatement::Kind::Update && targets.contains(i))
            throw EngineError(QStringLiteral("SET names the field %1 twice").arg(fields[i].name));
        targets.append(i);
    }
    // The record number of SQLite, under a name no field of the table takes.
    QString rowid;
    // A field named like one of SQLite's words for the record number hides that word, so a table
    // with a field ROWID is read by _rowid_.
    for (const QString &candidate : { QStringLiteral("rowid"), QStringLiteral("_rowid_"), QStringLiteral("oid") }) {
        if (std::none_of(fields.cbegin(), fields.cend(), [&](const TFieldDef &f) {
                return f.name.compare(candidate, Qt::CaseInsensitive) == 0;
            })) {
            rowid = candidate;
            break;
        }
    }
    if (rowid.isEmpty())
        throw EngineError(QStringLiteral("Table %1 has fields named rowid, _rowid_ and oid").arg(s.table.table));

    qint64 count = 0;
    switch (s.kind) {
    case LocalChangeStatement::Kind::Delete: {
        Statement rows(db, QStringLiteral("SELECT %1 FROM %2 %3").arg(rowid, s.target, s.condition), params);
        while (rows.next()) {
            // Rowids start from 1 and the record numbers of TableChange from 0, so rowid 1 is
            // record 0. This holds for a temporary copy as well, because LocalDatabase::copyOf
            // fills it in reader order.
            change.remove(rows.value(0).toLongLong() - 1);
            ++count;
        }
        break;
    }
    case LocalChangeStatement::Kind::Update: {
        QStringList select { rowid };
        // The new values stand ahead of the target and the condition, as in the UPDATE, so the "?"
        // marks keep their order: "SET a = ? WHERE b = ?" becomes "SELECT rowid, (?) FROM t WHERE
        // b = ?". The parentheses hold each expression to one column, where a bare * would give
        // several.
        for (const QString &value : s.values)
            select.append(u'(' + value + u')');
        Statement rows(db,
            QStringLiteral("SELECT %1 FROM %2 %3").arg(select.join(QStringLiteral(", ")), s.target, s.condition),
            params);
        while (rows.next()) {
            QHash<int, QVariant> values;
            // Column 0 is the record number, so the value of SET field k is in column k + 1.
            for (int k = 0; k < targets.size(); ++k)
                values.insert(targets[k], fieldValue(rows.value(k + 1), fields[targets[k]]));
            change.update(rows.value(0).toLongLong() - 1, values);
            ++count;
        }
        break;
    }
    case LocalChangeStatement::Kind::Insert: {
        if (targets.isEmpty() && !s.rows.isEmpty())
            for (int i = 0; i < fields.size(); ++i)
                targets.append(i);
        if (s.rows.isEmpty()) {
            // No query runs for DEFAULT VALUES, so bind() does not compare the parameters with the
            // marks and it is done here. The record appended below holds a null for each field.
            if (!params.isEmpty())
                throw EngineError(QStringLiteral("The statement has 0 value marks for %1 values").arg(params.size()));
            change.append(QVariantList(fields.size()));
            count = 1;
            break;
        }
        Statement rows(db, s.rows, params);
        // The column count is known before the first step, so a mismatch raises even when the
        // query has no rows.
        if (rows.columns() != targets.size())
            throw EngineError(QStringLiteral("INSERT gives %1 values for %2 fields")
                                  .arg(rows.columns())
                                  .arg(targets.size()));
        while (rows.next()) {
            // Fields outside the list stay null: with the fields A, B, C and the list (C, A),
            // targets is {2, 0} and the row (x, y) becomes (y, null, x).
            QVariantList record(fields.size());
            for (int k = 0; k < targets.size(); ++k)
                record[targets[k]] = fieldValue(rows.value(k), fields[targets[k]]);
            change.append(record);
            ++count;
        }
        break;
    }
    }
    // The Statement of each case has ended with its block, so its cursors on the table files are
    // closed before the change is committed. An error raised above skips this call.
    change.commit();
    return count;
}
