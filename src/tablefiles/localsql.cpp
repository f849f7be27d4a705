#include "localsql.h"

#include "base/dbinterface.h"

#include <QList>

namespace {

struct Token
{
    enum Kind { Space, Word, Number, SQuote, DQuote, Punct };
    Kind kind;
    QString text; // quoted kinds: the text between the quotes, unescaped
    QString raw; // as written
};

bool isWordStart(QChar c)
{
    return c.isLetter() || c == u'_' || c == u'$' || c == u'#';
}

bool isWordChar(QChar c)
{
    return isWordStart(c) || c.isDigit();
}

QList<Token> tokenize(const QString &sql)
{
    QList<Token> tokens;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype start = i;
        const QChar c = sql[i];
        if (c.isSpace()) {
            while (i < n && sql[i].isSpace())
                ++i;
            tokens.append({ Token::Space, {}, sql.mid(start, i - start) });
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
            tokens.append({ Token::Space, {}, sql.mid(start, i - start) });
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            if (end < 0)
                throw EngineError(QStringLiteral("The SQL statement has an unclosed comment"));
            i = end + 2;
            tokens.append({ Token::Space, {}, sql.mid(start, i - start) });
        } else if (c == u'\'' || c == u'"') {
            QString text;
            ++i;
            for (;;) {
                if (i >= n)
                    throw EngineError(QStringLiteral("The SQL statement has an unclosed quote: %1")
                                          .arg(sql.mid(start, 40)));
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        text += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += sql[i++];
            }
            tokens.append(
                { c == u'"' ? Token::DQuote : Token::SQuote, text, sql.mid(start, i - start) });
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && sql[i + 1].isDigit())) {
            while (i < n && (sql[i].isDigit() || sql[i] == u'.'))
                ++i;
            if (i < n && (sql[i] == u'e' || sql[i] == u'E')) {
                qsizetype j = i + 1;
                if (j < n && (sql[j] == u'+' || sql[j] == u'-'))
                    ++j;
                if (j < n && sql[j].isDigit()) {
                    i = j;
                    while (i < n && sql[i].isDigit())
                        ++i;
                }
            }
            tokens.append({ Token::Number, {}, sql.mid(start, i - start) });
        } else if (isWordStart(c)) {
            while (i < n && isWordChar(sql[i]))
                ++i;
            tokens.append(
                { Token::Word, sql.mid(start, i - start).toUpper(), sql.mid(start, i - start) });
        } else {
            static const QStringList pairs = { "||", "<=", ">=", "<>", "!=" };
            const QString two = sql.mid(i, 2);
            i += pairs.contains(two) ? 2 : 1;
            tokens.append({ Token::Punct, sql.mid(start, i - start), sql.mid(start, i - start) });
        }
    }
    return tokens;
}

QString literal(const QString &text)
{
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

class Translator
{
public:
    Translator(const QString &sql, const LocalTableResolver &resolve)
        : m_tokens(tokenize(sql))
        , m_resolve(resolve)
        , m_match(m_tokens.size(), -1)
    {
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

    QString run() { return emit(0, int(m_tokens.size()), Frame {}); }

private:
    enum class Clause { None, Select, From, On, Expression };
    struct Frame
    {
        Clause clause = Clause::None;
        bool expectTable = false;
    };

    bool isPunct(int i, QStringView p) const
    {
        return i >= 0 && i < m_tokens.size() && m_tokens[i].kind == Token::Punct
            && m_tokens[i].text == p;
    }
    bool isWord(int i, QStringView w) const
    {
        return i >= 0 && i < m_tokens.size() && m_tokens[i].kind == Token::Word
            && m_tokens[i].text == w;
    }
    int nextSignificant(int i, int end) const
    {
        while (i < end && m_tokens[i].kind == Token::Space)
            ++i;
        return i < end ? i : -1;
    }

    QString emit(int begin, int end, Frame frame);
    QString emitExpression(int begin, int end) { return emit(begin, end, { Clause::Expression }); }
    QString tableReference(int &i, int end);
    QString function(const QString &name, int open, int close);
    QList<std::pair<QString, std::pair<int, int>>> splitAtWords(
        int begin, int end, const QStringList &words) const;

    QList<Token> m_tokens;
    const LocalTableResolver &m_resolve;
    QList<int> m_match;
};

QString Translator::emit(int begin, int end, Frame frame)
{
    static const QStringList expressionClauses
        = { "WHERE", "GROUP", "ORDER", "HAVING", "ON", "LIMIT", "UNION", "INTERSECT", "EXCEPT" };
    // ON belongs to FROM: a comma after the join condition starts the next table.
    static const QStringList functions = { "SUBSTRING", "EXTRACT", "TRIM" };
    QString out;
    int previous = -1;
    for (int i = begin; i < end; ++i) {
        const Token &t = m_tokens[i];
        if (t.kind == Token::Space) {
            out += t.raw;
            continue;
        }
        const bool tablePosition = frame.clause == Clause::From && frame.expectTable;
        if (isPunct(i, u"(")) {
            const int close = m_match[i];
            const bool subquery = isWord(nextSignificant(i + 1, close), u"SELECT");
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
                out += tableReference(i, end);
                frame.expectTable = false;
                previous = i;
                continue;
            }
            out += t.raw;
            previous = i;
            continue;
        }
        if (t.kind == Token::DQuote || t.kind == Token::SQuote) {
            if (tablePosition) {
                out += tableReference(i, end);
                frame.expectTable = false;
            } else if (frame.clause == Clause::From || isPunct(previous, u".")
                || isWord(previous, u"AS")) {
                out += sqliteIdentifier(t.text);
            } else {
                out += literal(t.text);
            }
            previous = i;
            continue;
        }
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
    if (t.kind == Token::Word) {
        ref.table = t.raw;
        // A dotted name (owner.table) is one reference.
        while (isPunct(i + 1, u".") && i + 2 < end && m_tokens[i + 2].kind == Token::Word) {
            ref.table += u'.' + m_tokens[i + 2].raw;
            i += 2;
        }
    } else {
        ref.table = t.text;
        if (ref.table.startsWith(u':')) {
            const qsizetype second = ref.table.indexOf(u':', 1);
            if (second > 0) {
                ref.alias = ref.table.mid(1, second - 1);
                ref.table = ref.table.mid(second + 1);
            }
        }
    }
    return m_resolve(ref);
}

QList<std::pair<QString, std::pair<int, int>>> Translator::splitAtWords(
    int begin, int end, const QStringList &words) const
{
    // Parts of a function's arguments, each led by the keyword before it ("" for the first).
    QList<std::pair<QString, std::pair<int, int>>> parts;
    QString word;
    int start = begin;
    for (int i = begin; i < end; ++i) {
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

QString translateLocalSql(const QString &sql, const LocalTableResolver &resolveTable)
{
    return Translator(sql, resolveTable).run();
}
