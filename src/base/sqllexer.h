#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// SQL text cut into tokens, for every piece of code that must tell a "?" mark, a $variable, a
// ":ALIAS:TABLE" reference or a keyword from the same characters inside a text constant, a
// quoted name or a comment. It does not parse: callers walk the token list. Joined in order,
// the tokens' raw texts give back the input exactly.

// How a dialect quotes. Quotes are texts (a settings file may name a quote of several
// characters); an empty one quotes nothing. A quote inside is written twice.
struct SqlDialect
{
    QString stringQuote = QStringLiteral("'"); // text constants
    QString nameQuote = QStringLiteral("\"");  // quoted names
    bool bracketNames = false;  // [name] and `name` are quoted names too (SQLite)
    bool dollarQuotes = false;  // $tag$ ... $tag$ and E'...' constants (PostgreSQL)
    bool hashInNames = false;   // "#" is a name character (field names of table files)

    static SqlDialect standard() { return {}; }
    static SqlDialect sqlite();
    static SqlDialect postgres();
    // Table files: both quotes read as quoted text; the translator decides by position what
    // a double-quoted text is.
    static SqlDialect local();
    // The quotes of a settings file or profile: AlphaQuote for constants, Quote for names.
    static SqlDialect quotes(const QString &alphaQuote, const QString &nameQuote);
};

struct SqlToken
{
    enum Kind {
        Space,      // blanks and line ends
        Comment,    // -- to the end of the line, /* ... */
        Word,       // a keyword or a bare name
        Number,     // 12, 1.5, .5, 1e-3
        String,     // a text constant
        QuotedName, // a name between name quotes
        TableRef,   // ":ALIAS:TABLE" between name quotes: a table of another alias
        Mark,       // ?
        Variable,   // $name (the name may be empty)
        Open,       // (
        Close,      // )
        Semicolon,
        Symbol,     // any other operator or punctuation: , . = <> || ...
    };

    Kind kind = Space;
    qsizetype start = 0; // position in the text
    QString raw;         // as written
    // String, QuotedName: the text between the quotes, inner quotes single; TableRef: the
    // table; Variable: the name after "$"; Word, Number, Symbol: as written.
    QString text;
    QString alias;       // TableRef: the alias
    bool closed = true;  // false for a constant, name or comment that runs to the end

    bool significant() const { return kind != Space && kind != Comment; }
    // Word only, without regard to case.
    bool isWord(QLatin1StringView keyword) const
    {
        return kind == Word && text.compare(keyword, Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(QStringView symbol) const { return kind == Symbol && text == symbol; }
};

struct SqlTableName
{
    QString alias;
    QString table;
    bool operator==(const SqlTableName &) const = default;
};

namespace SqlLexer {

QList<SqlToken> tokenize(QStringView sql, const SqlDialect &dialect = SqlDialect::standard());

// The raw texts joined: what a caller that rewrote some tokens sends on.
QString join(const QList<SqlToken> &tokens);

// ":ALIAS:TABLE" read from the text between quotes; nothing for any other text.
std::optional<SqlTableName> tableName(const QString &quoted);

// The words outside parentheses, quotes and comments, upper-cased, at most limit of them.
QStringList topLevelWords(const QList<SqlToken> &tokens, int limit);

// Whether anything but blanks, comments and semicolons follows the first statement's ";".
bool hasSecondStatement(const QList<SqlToken> &tokens);

// Whether a statement returns records; the others run as statements without a result. A WITH
// statement is what its main verb is; a PRAGMA that sets a value returns nothing; a text with
// no words is left to the database to judge (true).
bool returnsRecords(QStringView sql);

} // namespace SqlLexer
