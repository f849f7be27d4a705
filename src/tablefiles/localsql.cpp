/*
 * Rewrites one statement of the local dialect into SQLite's text in a single pass over its tokens,
 * left to right. The tokens are checked and their parentheses paired first; emit then copies them
 * out, keeping a small frame that says which clause it is in and whether a table name is due, and
 * calls itself for what stands in parentheses. Tables go to the caller's resolver as they are met,
 * and the pass collects them along with the quoted texts it turned into constants.
 * refuseQuotedColumnNames works on those two collections after the translation, when the columns
 * of the tables can be asked for.
 */
#include "localsql.h"

#include "base/dbinterface.h"
#include "base/sqllexer.h"

#include <QList>

namespace {

using Token = SqlToken;

// Unclosed quotes and comments are refused here, before any other step, so the translator can take
// each token as complete.
QList<Token> tokenize(const QString &sql)
{
    QList<Token> tokens = SqlLexer::tokenize(sql, SqlDialect::local());
    for (const Token &t : tokens) {
        if (t.closed)
            continue;
        if (t.kind == Token::Comment)
            throw EngineError(QStringLiteral("The SQL statement has an unclosed comment"));
        throw EngineError(QStringLiteral("The SQL statement has an unclosed quote: %1")
                              .arg(sql.mid(t.start, 40)));
    }
    if (SqlLexer::hasSecondStatement(tokens))
        throw EngineError(QStringLiteral("A query holds one statement only"));
    // The translator compares keywords in upper case.
    for (Token &t : tokens) {
        // Only text is raised to upper case. raw keeps the spelling of the statement, and that is
        // what emit copies out, so names reach SQLite as written.
        if (t.kind == Token::Word)
            t.text = t.text.toUpper();
    }
    return tokens;
}

// A quote inside the text is doubled: O'Brien becomes 'O''Brien'.
QString literal(const QString &text)
{
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// Serves one statement: run moves the result out. The resolver is held by reference and must
// outlive the object.
class Translator
{
public:
    Translator(const QString &sql, const LocalTableResolver &resolve)
        : m_tokens(tokenize(sql))
        , m_resolve(resolve)
        , m_match(m_tokens.size(), -1)
    {
        // Pairs the parentheses with a stack. For the tokens of "((a))", numbered 0 to 4,
        // m_match[0] becomes 4 and m_match[1] becomes 3; the other entries stay -1.
        QList<int> open;
        for (int i = 0; i < m_tokens.size(); ++i) {
            if (isPunct(i, u"(")) {
                open.append(i);
            } else if (isPunct(i, u")")) {
                if (open.isEmpty())
                    throw EngineError(QStringLiteral("The SQL statement has an unmatched \")\""));
                m_match[open.takeLast()] = i;
            }
        }
        if (!open.isEmpty())
            throw EngineError(QStringLiteral("The SQL statement has an unmatched \"(\""));
    }

    LocalSqlTranslation run()
    {
        m_result.sql = emit(0, int(m_tokens.size()), Frame {});
        return std::move(m_result);
    }

private:
    // None holds before the first clause keyword, also at the start of a subquery, whose own
    // SELECT then sets the clause. On differs from Expression in one thing: a comma in it leads
    // back to From.
    enum class Clause { None, Select, From, On, Expression };
    struct Frame
    {
        Clause clause = Clause::None;
        // Set after FROM, JOIN or a comma between tables, and cleared once one table or
        // parenthesised item is written. What follows in FROM is then an alias and not a table.
        bool expectTable = false;
    };

    // Any index is accepted, so the -1 that nextSignificant returns at the end of a range can be
    // passed in and matches nothing.
    bool isPunct(int i, QStringView p) const
    {
        if (i < 0 || i >= m_tokens.size())
            return false;
        const Token &t = m_tokens[i];
        return t.significant() && t.kind != Token::Word && !isQuoted(t) && t.raw == p;
    }
    static bool isQuoted(const Token &t)
    {
        return t.kind == Token::String || t.kind == Token::QuotedName
            || t.kind == Token::TableRef;
    }
    // The word must be given in upper case, since it is compared with the raised text of the
    // token.
    bool isWord(int i, QStringView w) const
    {
        return i >= 0 && i < m_tokens.size() && m_tokens[i].kind == Token::Word
            && m_tokens[i].text == w;
    }
    int nextSignificant(int i, int end) const
    {
        while (i < end && !m_tokens[i].significant())
            ++i;
        return i < end ? i : -1;
    }

    QString emit(int begin, int end, Frame frame);
    QString emitExpression(int begin, int end) { return emit(begin, end, { Clause::Expression }); }
    QString tableReference(int &i, int end);
    QString correlationName(int i, int end) const;
    // A table reference that stands where no table is expected is put back together with its
    // colons, so that no part of it is lost from the constant or alias.
    static QString quotedText(const Token &t)
    {
        return t.kind == Token::TableRef ? u':' + t.alias + u':' + t.text : t.text;
    }
    QString function(const QString &name, int open, int close);
    QString aggregateColumnName(int name, int open, int end) const;
    QList<std::pair<QString, std::pair<int, int>>> splitAtWords(
        int begin, int end, const QStringList &words) const;

    QList<Token> m_tokens;
    const LocalTableResolver &m_resolve;
    // For the index of each "(" the index of its ")", and -1 for other tokens.
    QList<int> m_match;
    LocalSqlTranslation m_result;
};

// Translates the tokens from begin up to, not including, end. The range must hold whole
// parenthesised groups, because the walk jumps from "(" to its match. The frame is passed by
// value, so clauses met inside parentheses do not change the outer one.
QString Translator::emit(int begin, int end, Frame frame)
{
    static const QStringList expressionClauses
        = { "WHERE", "GROUP", "ORDER", "HAVING", "ON", "LIMIT", "UNION", "INTERSECT", "EXCEPT" };
    // ON belongs to FROM: a comma after the join condition starts the next table.
    static const QStringList functions = { "SUBSTRING", "EXTRACT", "TRIM" };
    QString out;
    // The last significant token written. A quoted token looks back at it to see whether a point
    // or AS came before.
    int previous = -1;
    for (int i = begin; i < end; ++i) {
        const Token &t = m_tokens[i];
        if (!t.significant()) {
            out += t.raw;
            continue;
        }
        const bool tablePosition = frame.clause == Clause::From && frame.expectTable;
        if (isPunct(i, u"(")) {
            const int close = m_match[i];
            const bool subquery = isWord(nextSignificant(i + 1, close), u"SELECT");
            // A subquery starts afresh. A parenthesised join, FROM (A JOIN B ON ...), keeps
            // expecting a table, so A is read as one. Other parentheses hold an expression, in
            // which commas separate arguments and never start a table.
            const Frame inner = subquery ? Frame {}
                : tablePosition          ? frame
                                         : Frame { Clause::Expression };
            out += u'(' + emit(i + 1, close, inner) + u')';
            if (tablePosition)
                frame.expectTable = false;
            i = previous = close;
            continue;
        }
        if (t.kind == Token::Word) {
            const int next = nextSignificant(i + 1, end);
            // Arguments are translated in an Expression frame, so an aggregate inside another call
            // or inside parentheses gets no column name.
            if (frame.clause == Clause::Select && isPunct(next, u"(")) {
                const QString column = aggregateColumnName(i, next, end);
                if (!column.isEmpty()) {
                    const int close = m_match[next];
                    for (int k = i; k < next; ++k)
                        out += m_tokens[k].raw;
                    out += u'(' + emitExpression(next + 1, close) + QStringLiteral(") AS ")
                        + sqliteIdentifier(column);
                    i = previous = close;
                    continue;
                }
            }
            // The word counts as a function only before "("; a column called TRIM is copied as it
            // is.
            if (functions.contains(t.text) && isPunct(next, u"(")) {
                out += function(t.text, next, m_match[next]);
                i = previous = m_match[next];
                continue;
            }
            if (t.text == u"SELECT") {
                frame = { Clause::Select };
            } else if (t.text == u"FROM") {
                frame = { Clause::From, true };
            } else if (t.text == u"JOIN") {
                frame = { Clause::From, true };
            } else if (t.text == u"ON" && frame.clause == Clause::From) {
                frame = { Clause::On };
            } else if (expressionClauses.contains(t.text)) {
                frame = { Clause::Expression };
            } else if (tablePosition) {
                // i is passed by reference: for a dotted name it moves to the last part, so the
                // loop does not write the parts again.
                out += tableReference(i, end);
                frame.expectTable = false;
                previous = i;
                continue;
            }
            out += t.raw;
            previous = i;
            continue;
        }
        if (isQuoted(t)) {
            if (tablePosition) {
                out += tableReference(i, end);
                // Outside a table position a quoted text is a name in FROM, after a point or after
                // AS, else a constant: T1."Zip" stays "Zip", while "Zip" alone becomes 'Zip'.
                // Constants not written in single quotes are recorded, since a column may have
                // been meant.
                frame.expectTable = false;
            } else if (frame.clause == Clause::From || isPunct(previous, u".")
                || isWord(previous, u"AS")) {
                out += sqliteIdentifier(quotedText(t));
            } else {
                out += literal(quotedText(t));
                if (t.kind != Token::String)
                    m_result.doubleQuotedTexts.append(quotedText(t));
            }
            previous = i;
            continue;
        }
        // Commas inside parentheses are handled by a nested call, so one seen here really
        // separates two tables.
        if ((frame.clause == Clause::From || frame.clause == Clause::On) && isPunct(i, u","))
            frame = { Clause::From, true };
        out += t.raw;
        previous = i;
    }
    return out;
}

QString Translator::tableReference(int &i, int end)
{
    const Token &t = m_tokens[i];
    LocalTableRef ref;
    // Four forms are told apart: a bare or dotted word, a reference the lexer has already split, a
    // quoted text the lexer can split into alias and table, and any other quoted text, taken whole
    // as the table.
    if (t.kind == Token::Word) {
        ref.table = t.raw;
        // A dotted name (owner.table) is one reference.
        while (isPunct(i + 1, u".") && i + 2 < end && m_tokens[i + 2].kind == Token::Word) {
            ref.table += u'.' + m_tokens[i + 2].raw;
            i += 2;
        }
    } else if (t.kind == Token::TableRef) {
        ref = { t.alias, t.text };
    } else if (const auto name = SqlLexer::tableName(t.text)) {
        ref = { name->alias, name->table };
    } else {
        ref.table = t.text;
    }
    m_result.tables.append({ ref, correlationName(i + 1, end) });
    const QString resolved = m_resolve(ref);
    // A written correlation name follows in the statement and emit copies it, so nothing may be
    // added here.
    if (!m_result.tables.last().second.isEmpty())
        return resolved;
    m_result.tables.last().second = ref.table;
    // A bare name also qualifies its columns (ORDERS.OrderNo), but the resolver may put another
    // table in its place: the name as written becomes that table's correlation name.
    const bool bareName = t.kind == Token::Word && !ref.table.contains(u'.');
    // If ORDERS resolves to "v1", the text becomes "v1" AS "ORDERS". A resolver that gives back
    // the same name, quoted or not, needs no alias.
    if (bareName && resolved.compare(sqliteIdentifier(ref.table), Qt::CaseInsensitive) != 0
        && resolved.compare(ref.table, Qt::CaseInsensitive) != 0)
        return resolved + QStringLiteral(" AS ") + sqliteIdentifier(ref.table);
    return resolved;
}

// The name of a select-list column that aggregates one field and names no column itself, as
// the tables' own SQL names it ("SUM OF ItemsTotal", "AVERAGE OF ItemsTotal"); empty for any
// other item.
QString Translator::aggregateColumnName(int name, int open, int end) const
{
    static const QList<std::pair<QString, QString>> aggregates = { { "SUM", "SUM" },
        { "COUNT", "COUNT" }, { "AVG", "AVERAGE" }, { "MIN", "MIN" }, { "MAX", "MAX" } };
    QString word;
    for (const auto &[function, named] : aggregates) {
        if (m_tokens[name].text == function)
            word = named;
    }
    if (word.isEmpty())
        return {};
    const int close = m_match[open];
    QList<int> inside;
    for (int k = nextSignificant(open + 1, close); k >= 0; k = nextSignificant(k + 1, close))
        inside << k;
    const auto isName = [this](int k) {
        const Token &t = m_tokens[k];
        return t.kind == Token::Word || t.kind == Token::QuotedName || t.kind == Token::String;
    };
    // Accepts x or T.x. COUNT(*), SUM(a * b) and COUNT(DISTINCT x) have other tokens inside and
    // keep the name SQLite gives them.
    const bool field = (inside.size() == 1 && isName(inside[0]))
        || (inside.size() == 3 && isName(inside[0]) && isPunct(inside[1], u".")
            && isName(inside[2]));
    if (!field)
        return {};
    // Anything but a comma, FROM or the end after the call means the item has its own name or goes
    // on as a larger expression.
    const int after = nextSignificant(close + 1, end);
    if (after >= 0 && !isPunct(after, u",") && !isWord(after, u"FROM"))
        return {};
    const Token &f = m_tokens[inside.last()];
    return word + QStringLiteral(" OF ") + (f.kind == Token::Word ? f.raw : f.text);
}

// The name after a table reference ("CUSTOMER C", "CUSTOMER AS C"); empty when none.
QString Translator::correlationName(int i, int end) const
{
    // Words that may follow a table without being its alias; without the list, FROM A WHERE would
    // give A the correlation name WHERE.
    static const QStringList clauseWords = { "WHERE", "INNER", "LEFT", "RIGHT", "FULL", "OUTER",
        "CROSS", "NATURAL", "JOIN", "ON", "USING", "GROUP", "ORDER", "HAVING", "UNION",
        "INTERSECT", "EXCEPT", "LIMIT" };
    int next = nextSignificant(i, end);
    if (isWord(next, u"AS"))
        next = nextSignificant(next + 1, end);
    if (next < 0)
        return {};
    const Token &t = m_tokens[next];
    if (t.kind == Token::Word && !clauseWords.contains(t.text))
        return t.raw;
    if (t.kind == Token::QuotedName || t.kind == Token::String)
        return t.text;
    return {};
}

// SUBSTRING(x FROM 2 FOR 3) gives ("", x), ("FROM", 2), ("FOR", 3). There is at least one part,
// even when no word is found.
QList<std::pair<QString, std::pair<int, int>>> Translator::splitAtWords(
    int begin, int end, const QStringList &words) const
{
    // Parts of a function's arguments, each led by the keyword before it ("" for the first).
    QList<std::pair<QString, std::pair<int, int>>> parts;
    QString word;
    int start = begin;
    for (int i = begin; i < end; ++i) {
        // Nested parentheses are skipped, so the FROM of an inner TRIM does not split the outer
        // call.
        if (isPunct(i, u"(")) {
            i = m_match[i];
        } else if (m_tokens[i].kind == Token::Word && words.contains(m_tokens[i].text)) {
            parts.append({ word, { start, i } });
            word = m_tokens[i].text;
            start = i + 1;
        }
    }
    parts.append({ word, { start, end } });
    return parts;
}

QString Translator::function(const QString &name, int open, int close)
{
    auto expr = [this](std::pair<int, int> range) {
        return emitExpression(range.first, range.second).trimmed();
    };
    if (name == u"SUBSTRING") {
        // The form with commas has no keyword and comes as one part, "x, 2, 3", which fits substr
        // unchanged.
        const auto parts = splitAtWords(open + 1, close, { "FROM", "FOR" });
        QStringList args;
        for (const auto &part : parts)
            args.append(expr(part.second));
        return QStringLiteral("substr(") + args.join(QStringLiteral(", ")) + u')';
    }
    if (name == u"EXTRACT") {
        const auto parts = splitAtWords(open + 1, close, { "FROM" });
        static const QList<std::pair<QString, QString>> formats
            = { { "YEAR", "%Y" }, { "MONTH", "%m" }, { "DAY", "%d" }, { "HOUR", "%H" },
                  { "MINUTE", "%M" }, { "SECOND", "%S" } };
        const QString part = expr(parts.value(0).second).toUpper();
        for (const auto &[word, format] : formats) {
            // Both values go in with one arg call, so a "%1" inside the translated expression is
            // not replaced in turn. The cast turns strftime's text into a number: '07' becomes 7.
            if (word == part && parts.size() == 2)
                return QStringLiteral("CAST(strftime('%1', %2) AS INTEGER)")
                    .arg(format, expr(parts[1].second));
        }
        throw EngineError(
            QStringLiteral("EXTRACT takes YEAR, MONTH, DAY, HOUR, MINUTE or SECOND FROM a value"));
    }
    // TRIM
    const auto parts = splitAtWords(open + 1, close, { "FROM" });
    if (parts.size() == 1)
        return QStringLiteral("trim(") + expr(parts[0].second) + u')';
    int first = nextSignificant(parts[0].second.first, parts[0].second.second);
    QString call = QStringLiteral("trim(");
    if (isWord(first, u"LEADING"))
        call = QStringLiteral("ltrim(");
    else if (isWord(first, u"TRAILING"))
        call = QStringLiteral("rtrim(");
    // Steps past the side word. With nothing after it, as in TRIM(BOTH FROM x), the text to strip
    // is empty and SQLite's one-argument form is used. TRIM(LEADING '0' FROM x) becomes ltrim(x,
    // '0'), the arguments swapped.
    if (isWord(first, u"LEADING") || isWord(first, u"TRAILING") || isWord(first, u"BOTH"))
        ++first;
    const QString what = first >= 0 ? expr({ first, parts[0].second.second }) : QString();
    return call + expr(parts[1].second) + (what.isEmpty() ? QString() : u", " + what) + u')';
}

} // namespace

QString sqliteIdentifier(const QString &name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

LocalSqlTranslation translateLocalStatement(
    const QString &sql, const LocalTableResolver &resolveTable)
{
    return Translator(sql, resolveTable).run();
}

QString translateLocalSql(const QString &sql, const LocalTableResolver &resolveTable)
{
    return translateLocalStatement(sql, resolveTable).sql;
}

void refuseQuotedColumnNames(const LocalSqlTranslation &translation,
    const std::function<QStringList(const LocalTableRef &)> &columnsOf)
{
    // Without such texts the tables' columns are not asked for at all.
    if (translation.doubleQuotedTexts.isEmpty())
        return;
    for (const auto &[ref, qualifier] : translation.tables) {
        const QStringList columns = columnsOf(ref);
        for (const QString &text : translation.doubleQuotedTexts) {
            if (!columns.contains(text, Qt::CaseInsensitive))
                continue;
            throw EngineError(QStringLiteral("\"%1\" in double quotes is a text here, yet %2 has a "
                                             "column of that name: write %3.\"%1\" for the "
                                             "column or %4 for the text")
                                  .arg(text, ref.table, qualifier, literal(text)));
        }
    }
}
