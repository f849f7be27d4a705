/*
 * Cuts SQL text into tokens without checking its grammar, and answers a few questions from those
 * tokens. Lexer::next() takes the token at the current position and moves past it, so run() covers
 * the whole text and join() gives it back unchanged from the raw pieces. An unclosed quote or
 * block comment becomes a token marked as not closed, not an error. The order of the tests in
 * next() matters, since several can match the same character; the dialect decides which of them
 * apply.
 */
#include "sqllexer.h"

#include <algorithm>

SqlDialect SqlDialect::sqlite()
{
    SqlDialect d;
    d.bracketNames = true;
    return d;
}

SqlDialect SqlDialect::postgres()
{
    SqlDialect d;
    d.dollarQuotes = true;
    return d;
}

SqlDialect SqlDialect::local()
{
    SqlDialect d;
    d.hashInNames = true;
    return d;
}

SqlDialect SqlDialect::quotes(const QString &alphaQuote, const QString &nameQuote)
{
    SqlDialect d;
    d.stringQuote = alphaQuote;
    d.nameQuote = nameQuote;
    return d;
}

namespace {

bool isAsciiNameChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')
        || u == u'_';
}

// Holds a view of the text and a reference to the dialect, so both must outlive it. Every call of
// next() moves m_pos forward by at least one character, which is what ends run().
class Lexer
{
public:
    Lexer(QStringView sql, const SqlDialect &dialect)
        : m_sql(sql)
        , m_dialect(dialect)
    { }

    QList<SqlToken> run()
    {
        QList<SqlToken> tokens;
        while (m_pos < m_sql.size())
            tokens.append(next());
        return tokens;
    }

private:
    // Gives a null character past the end, so that callers can look ahead without a bounds check.
    QChar at(qsizetype i) const { return i < m_sql.size() ? m_sql[i] : QChar(); }
    bool startsWith(QStringView s) const
    {
        // Any text starts with an empty one, so an empty quote in the dialect is ruled out here;
        // otherwise it would match at every position.
        return !s.isEmpty() && m_sql.mid(m_pos).startsWith(s);
    }

    bool wordStart(QChar c) const
    {
        return c.isLetter() || c == u'_' || (m_dialect.hashInNames && c == u'#');
    }
    bool wordChar(QChar c) const { return wordStart(c) || c.isDigit() || c == u'$'; }

    // The token runs from start to m_pos, so m_pos must already be past it. Spaces and comments
    // get no text, only raw.
    SqlToken make(SqlToken::Kind kind, qsizetype start)
    {
        SqlToken t;
        t.kind = kind;
        t.start = start;
        t.raw = m_sql.mid(start, m_pos - start).toString();
        if (kind != SqlToken::Space && kind != SqlToken::Comment)
            t.text = t.raw;
        return t;
    }

    // From just after the opening quote to just after the closing one; a doubled closing
    // quote stands for one, and with backslashes a backslash takes the next character as is.
    SqlToken quoted(SqlToken::Kind kind, qsizetype start, QStringView close, bool backslashes)
    {
        QString text;
        for (;;) {
            if (m_pos >= m_sql.size()) {
                SqlToken t = make(kind, start);
                t.text = text;
                t.closed = false;
                return t;
            }
            if (backslashes && m_sql[m_pos] == u'\\' && m_pos + 1 < m_sql.size()) {
                // Both characters are kept, backslash included: E'a\'b' has the text a\'b, and the
                // quote after the backslash does not close it.
                text += m_sql.mid(m_pos, 2);
                m_pos += 2;
                continue;
            }
            if (m_sql.mid(m_pos).startsWith(close)) {
                m_pos += close.size();
                // A second closing quote right behind the first makes the pair one character:
                // 'it''s' has the text it's.
                if (m_sql.mid(m_pos).startsWith(close)) {
                    text += close;
                    m_pos += close.size();
                    continue;
                }
                break;
            }
            text += m_sql[m_pos++];
        }
        SqlToken t = make(kind, start);
        t.text = text;
        // A quoted name such as ":data:items" becomes a TableRef with alias data and table items.
        // An unclosed name has returned above and stays a QuotedName.
        if (kind == SqlToken::QuotedName) {
            if (const auto ref = SqlLexer::tableName(text)) {
                t.kind = SqlToken::TableRef;
                t.alias = ref->alias;
                t.text = ref->table;
            }
        }
        return t;
    }

    // $tag$ at the position: its length, or 0.
    qsizetype dollarTag() const
    {
        // The length counts both dollar signs: $$ gives 2 and $fn$ gives 4. A digit first means no
        // tag, so $1 is read as a variable.
        qsizetype i = m_pos + 1;
        if (at(i).isDigit())
            return 0;
        while (i < m_sql.size() && isAsciiNameChar(m_sql[i]))
            ++i;
        return at(i) == u'$' ? i - m_pos + 1 : 0;
    }

    SqlToken next()
    {
        const qsizetype start = m_pos;
        const QChar c = m_sql[m_pos];
        if (c.isSpace()) {
            while (m_pos < m_sql.size() && m_sql[m_pos].isSpace())
                ++m_pos;
            return make(SqlToken::Space, start);
        }
        if (c == u'-' && at(m_pos + 1) == u'-') {
            while (m_pos < m_sql.size() && m_sql[m_pos] != u'\n')
                ++m_pos;
            return make(SqlToken::Comment, start);
        }
        if (c == u'/' && at(m_pos + 1) == u'*') {
            const qsizetype end = m_sql.indexOf(u"*/", m_pos + 2);
            m_pos = end < 0 ? m_sql.size() : end + 2;
            SqlToken t = make(SqlToken::Comment, start);
            t.closed = end >= 0;
            return t;
        }
        // The string quote first: a settings file may give both quotes the same text.
        if (startsWith(m_dialect.stringQuote)) {
            m_pos += m_dialect.stringQuote.size();
            return quoted(SqlToken::String, start, m_dialect.stringQuote, false);
        }
        if (startsWith(m_dialect.nameQuote)) {
            m_pos += m_dialect.nameQuote.size();
            return quoted(SqlToken::QuotedName, start, m_dialect.nameQuote, false);
        }
        if (m_dialect.bracketNames && (c == u'[' || c == u'`')) {
            ++m_pos;
            return quoted(SqlToken::QuotedName, start, c == u'[' ? u"]" : u"`", false);
        }
        // Must come before the word test, which would take the E as a name and leave the string to
        // be read without backslashes.
        if (m_dialect.dollarQuotes && (c == u'E' || c == u'e') && at(m_pos + 1) == u'\'') {
            m_pos += 2;
            return quoted(SqlToken::String, start, u"'", true);
        }
        if (c == u'$') {
            if (m_dialect.dollarQuotes) {
                if (const qsizetype tag = dollarTag()) {
                    const QStringView delimiter = m_sql.mid(m_pos, tag);
                    const qsizetype end = m_sql.indexOf(delimiter, m_pos + tag);
                    m_pos = end < 0 ? m_sql.size() : end + tag;
                    SqlToken t = make(SqlToken::String, start);
                    // In $a$hi$a$ the tag is 3 long and raw is 8, so the text is the 8 - 6 = 2
                    // characters from position 3.
                    t.text = end < 0 ? t.raw.mid(tag) : t.raw.mid(tag, t.raw.size() - 2 * tag);
                    t.closed = end >= 0;
                    return t;
                }
            }
            ++m_pos;
            while (m_pos < m_sql.size() && isAsciiNameChar(m_sql[m_pos]))
                ++m_pos;
            SqlToken t = make(SqlToken::Variable, start);
            t.text = t.raw.mid(1);
            return t;
        }
        if (c.isDigit() || (c == u'.' && at(m_pos + 1).isDigit())) {
            while (m_pos < m_sql.size() && (m_sql[m_pos].isDigit() || m_sql[m_pos] == u'.'))
                ++m_pos;
            if (at(m_pos) == u'e' || at(m_pos) == u'E') {
                // The exponent is taken only when a digit follows: 1e5 is one number, but 2em is
                // the number 2 and the word em.
                qsizetype j = m_pos + 1;
                if (at(j) == u'+' || at(j) == u'-')
                    ++j;
                if (at(j).isDigit()) {
                    m_pos = j;
                    while (m_pos < m_sql.size() && m_sql[m_pos].isDigit())
                        ++m_pos;
                }
            }
            return make(SqlToken::Number, start);
        }
        if (wordStart(c)) {
            while (m_pos < m_sql.size() && wordChar(m_sql[m_pos]))
                ++m_pos;
            return make(SqlToken::Word, start);
        }
        ++m_pos;
        switch (c.unicode()) {
        case u'?':
            return make(SqlToken::Mark, start);
        case u'(':
            return make(SqlToken::Open, start);
        case u')':
            return make(SqlToken::Close, start);
        case u';':
            return make(SqlToken::Semicolon, start);
        default:
            break;
        }
        static const QStringList pairs = { "||", "<=", ">=", "<>", "!=", "==", "::" };
        // At the end of the text mid() gives a single character, which equals no pair, so m_pos
        // cannot pass the end.
        if (pairs.contains(m_sql.mid(start, 2)))
            ++m_pos;
        return make(SqlToken::Symbol, start);
    }

    QStringView m_sql;
    const SqlDialect &m_dialect;
    qsizetype m_pos = 0;
};

} // namespace

namespace SqlLexer {

QList<SqlToken> tokenize(QStringView sql, const SqlDialect &dialect)
{
    return Lexer(sql, dialect).run();
}

QString join(const QList<SqlToken> &tokens)
{
    QString out;
    for (const SqlToken &t : tokens)
        out += t.raw;
    return out;
}

std::optional<SqlTableName> tableName(const QString &quoted)
{
    if (!quoted.startsWith(u':'))
        return std::nullopt;
    const qsizetype second = quoted.indexOf(u':', 1);
    // Neither part may be empty: "::b" and ":a:" are refused. The second colon splits the name, so
    // any later one stays in the table part.
    if (second <= 1 || second == quoted.size() - 1)
        return std::nullopt;
    return SqlTableName { quoted.mid(1, second - 1), quoted.mid(second + 1) };
}

// Words in parentheses are skipped: WITH a AS (SELECT 1) DELETE FROM b gives WITH, A, AS, DELETE,
// FROM, B. The depth stops at zero, so that a stray closing parenthesis does not hide the words
// after it.
QStringList topLevelWords(const QList<SqlToken> &tokens, int limit)
{
    QStringList words;
    int depth = 0;
    for (const SqlToken &t : tokens) {
        if (words.size() >= limit)
            break;
        if (t.kind == SqlToken::Open)
            ++depth;
        else if (t.kind == SqlToken::Close)
            depth = qMax(0, depth - 1);
        else if (t.kind == SqlToken::Word && depth == 0)
            words.append(t.text.toUpper());
    }
    return words;
}

// Further semicolons do not count as a statement: "SELECT 1;;" gives false, "SELECT 1; SELECT 2"
// gives true.
bool hasSecondStatement(const QList<SqlToken> &tokens)
{
    bool ended = false;
    for (const SqlToken &t : tokens) {
        if (t.kind == SqlToken::Semicolon)
            ended = true;
        else if (ended && t.significant())
            return true;
    }
    return false;
}

bool returnsRecords(QStringView sql)
{
    const QList<SqlToken> tokens = tokenize(sql, SqlDialect::sqlite());
    // "(SELECT ...) UNION (SELECT ...)" is judged by its first word.
    const auto first = std::find_if(tokens.cbegin(), tokens.cend(), [](const SqlToken &t) {
        return t.significant();
    });
    if (first != tokens.cend() && first->kind == SqlToken::Open) {
        const auto word = std::find_if(first, tokens.cend(), [](const SqlToken &t) {
            return t.kind == SqlToken::Word;
        });
        return word != tokens.cend() && word->isWord(QLatin1StringView("SELECT"));
    }
    // Quoted names are not Word tokens, so a column written "returning" in quotes does not pass
    // for the keyword.
    const QStringList words = topLevelWords(tokens, 1024);
    if (words.isEmpty())
        return true;
    // INSERT, UPDATE, DELETE ... RETURNING give the rows they changed.
    if (words.contains(u"RETURNING"))
        return true;
    const QString &verb = words.first();
    if (verb == u"PRAGMA") {
        for (const SqlToken &t : tokens) {
            if (t.isSymbol(u"="))
                return false;
        }
        return true;
    }
    if (verb == u"WITH") {
        // The bodies of the WITH tables are in parentheses and so not in words; the first verb
        // found here is that of the main statement.
        for (const QString &w : words) {
            if (w == u"SELECT" || w == u"VALUES")
                return true;
            if (w == u"INSERT" || w == u"UPDATE" || w == u"DELETE" || w == u"REPLACE"
                || w == u"MERGE")
                return false;
        }
        return true;
    }
    static const QStringList queryWords { QStringLiteral("SELECT"), QStringLiteral("VALUES"),
        QStringLiteral("TABLE"), QStringLiteral("EXPLAIN"), QStringLiteral("SHOW") };
    return queryWords.contains(verb);
}

} // namespace SqlLexer
