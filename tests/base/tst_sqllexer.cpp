/*
 * Checks how SQL text is cut into tokens under several dialects, and two decisions about
 * statements: whether one returns records and whether a second one follows. Token rows give a
 * dialect, a statement and the expected tokens in the short notation of described(). dialectOf()
 * turns the row's enum value into the real dialect object. tokens() also joins the raw texts
 * again, so a lexer that drops or shifts a character fails even where the notation would hide it,
 * as with blanks.
 */
#include "base/sqllexer.h"

#include <QtTest>

namespace {

// The significant tokens as "kind:text", blanks left out; a table reference as "T:alias:table",
// a token that runs to the end marked with "~".
QString described(const QList<SqlToken> &tokens)
{
    // Indexed by the token's kind, so the order must follow SqlToken's kinds; a kind added or
    // moved there needs the same change here.
    static const char *const letters[] = { "_", "C", "W", "N", "S", "Q", "T", "?", "V", "(", ")",
        ";", "P" };
    QStringList parts;
    for (const SqlToken &t : tokens) {
        if (t.kind == SqlToken::Space)
            continue;
        QString part = QLatin1String(letters[t.kind]) + u':';
        // Comments are shown raw, with their markers. Other tokens show their decoded text,
        // without quotes and with doubled quotes reduced to one.
        part += t.kind == SqlToken::TableRef ? t.alias + u':' + t.text
            : t.kind == SqlToken::Comment    ? t.raw
                                             : t.text;
        if (!t.closed)
            part += u'~';
        parts << part;
    }
    return parts.join(u' ');
}

// A plain value for the data rows; dialectOf() makes the dialect from it.
enum class Dialect { Standard, Sqlite, Postgres, Local, SettingsQuotes, LongQuote };

SqlDialect dialectOf(Dialect d)
{
    switch (d) {
    case Dialect::Sqlite:
        return SqlDialect::sqlite();
    case Dialect::Postgres:
        return SqlDialect::postgres();
    case Dialect::Local:
        return SqlDialect::local();
    case Dialect::SettingsQuotes:
        // A settings file with the double quote for both, as the defaults have it.
        return SqlDialect::quotes(QStringLiteral("\""), QStringLiteral("\""));
    // A quote two characters long for literals, and none for names.
    case Dialect::LongQuote:
        return SqlDialect::quotes(QStringLiteral("@@"), QString());
    default:
        return SqlDialect::standard();
    }
}

} // namespace

// Lets QTest store a Dialect in a data column and QFETCH read it back.
Q_DECLARE_METATYPE(Dialect)

class tst_SqlLexer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tokens_data();
    void tokens();
    void returnsRecords_data();
    void returnsRecords();
    void secondStatement_data();
    void secondStatement();
};

void tst_SqlLexer::tokens_data()
{
    QTest::addColumn<Dialect>("dialect");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("tokens");
    const auto std = Dialect::Standard;
    QTest::addRow("words, numbers, operators")
        << std << "SELECT T1.a, 1.5e3, .5 FROM t WHERE x<>2||y"
        << "W:SELECT W:T1 P:. W:a P:, N:1.5e3 P:, N:.5 W:FROM W:t W:WHERE W:x P:<> N:2 P:|| "
           "W:y";
    // The doubled quote becomes one, and the ? and $v inside stay text; just the last ? is a
    // parameter mark.
    QTest::addRow("literal with a doubled quote and marks inside")
        << std << "x = 'it''s ? $v' AND ?"
        << "W:x P:= S:it's ? $v W:AND ?:?";
    QTest::addRow("quoted name with a doubled quote") << std << "\"wh\"\"at?\" = 1"
                                                      << "Q:wh\"at? P:= N:1";
    // The text between the quotes splits at its second colon into alias DBDEMOS and table
    // CUSTOMER.DB.
    QTest::addRow("table reference between name quotes")
        << std << "FROM \":DBDEMOS:CUSTOMER.DB\" T1"
        << "W:FROM T:DBDEMOS:CUSTOMER.DB W:T1";
    QTest::addRow("a table reference in a literal is text")
        << std << "WHERE c = ':A:T' OR c = 'see \":A:T\"'"
        << "W:WHERE W:c P:= S::A:T W:OR W:c P:= S:see \":A:T\"";
    // A reference needs both parts: the first text has no second colon, the second an empty alias,
    // the third an empty table. All three remain quoted names with their colons.
    QTest::addRow("a colon text that is no table reference")
        << std << "\":A\" \"::T\" \":A:\""
        << "Q::A Q:::T Q::A:";
    QTest::addRow("comments hide marks, variables and quotes")
        << std << "? -- why? $x 'open\n/* ? \"q */ ?"
        << "?:? C:-- why? $x 'open C:/* ? \"q */ ?:?";
    // The name stops at the first other character, here >. A lone $ is a variable with an empty
    // name, and a digit may come first.
    QTest::addRow("variables: names of letters, digits and _, and a bare $")
        << std << "$MinPaid>$a_1 $ $9x"
        << "V:MinPaid P:> V:a_1 V: V:9x";
    QTest::addRow("$ inside a name is part of it") << std << "a$b" << "W:a$b";
    QTest::addRow("parentheses and semicolons") << std << "(a(b));"
                                                << "(:( W:a (:( W:b ):) ):) ;:;";
    // The ~ in this row and the next two marks a token whose end was never found; it takes the
    // rest of the statement.
    QTest::addRow("literal to the end") << std << "x = 'open ?" << "W:x P:= S:open ?~";
    QTest::addRow("name to the end") << std << "\"open" << "Q:open~";
    QTest::addRow("block comment to the end") << std << "1 /* open" << "N:1 C:/* open~";
    // Within brackets, ]] stands for one ], so [x]]y] is the name x]y.
    QTest::addRow("brackets and backticks are SQLite's names")
        << Dialect::Sqlite << "SELECT [a ? b], `c$d` FROM [x]]y]"
        << "W:SELECT Q:a ? b P:, Q:c$d W:FROM Q:x]y";
    QTest::addRow("brackets elsewhere are symbols") << std << "a[1]" << "W:a P:[ N:1 P:]";
    // The tag $t$ closes only at the same tag, and the blanks inside it are kept. In the E string
    // the backslash keeps the next quote from ending the literal and stays in the text. $1 is read
    // as a variable, and :: is one symbol.
    QTest::addRow("PostgreSQL dollar quotes and escape strings")
        << Dialect::Postgres << "$$a ? 'b'$$ || $t$ ? $t$ || E'x\\' ?' || $1 || a::int"
        << "S:a ? 'b' P:|| S: ?  P:|| S:x\\' ? P:|| V:1 P:|| W:a P::: W:int";
    // Each $ starts a variable here: a bare one, then $a, then two bare ones.
    QTest::addRow("dollar quotes are not PostgreSQL's elsewhere")
        << std << "$$a$$" << "V: V:a V: V:";
    QTest::addRow("# in names of table files") << Dialect::Local << "SELECT T1.Cust# FROM T1"
                                               << "W:SELECT W:T1 P:. W:Cust# W:FROM W:T1";
    // When both quotes are the same character, the literal reading wins, so "Zip" is a constant,
    // not a name.
    QTest::addRow("settings quotes: one quote for both reads constants")
        << Dialect::SettingsQuotes << "T1.\"Zip\" = \"$x\" AND $y"
        << "W:T1 P:. S:Zip P:= S:$x W:AND V:y";
    // The doubled @@@@ inside stands for one @@. With no name quote, the double quotes are plain
    // symbols and $v between them is still a variable.
    QTest::addRow("a quote of several characters, no name quote")
        << Dialect::LongQuote << "x = @@a@@@@$b@@ AND \"$v\""
        << "W:x P:= S:a@@$b W:AND P:\" V:v P:\"";
}

void tst_SqlLexer::tokens()
{
    QFETCH(Dialect, dialect);
    QFETCH(QString, sql);
    QFETCH(QString, tokens);
    const QList<SqlToken> list = SqlLexer::tokenize(sql, dialectOf(dialect));
    QCOMPARE(described(list), tokens);
    // Nothing is lost: the raw texts give the statement back, each at its place.
    QCOMPARE(SqlLexer::join(list), sql);
    // The start offset must point at the raw text within the original statement.
    for (const SqlToken &t : list)
        QCOMPARE(sql.mid(t.start, t.raw.size()), t.raw);
}

void tst_SqlLexer::returnsRecords_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("records");
    QTest::addRow("select") << "select 1" << true;
    QTest::addRow("after a comment") << "-- update\n/* delete */ SELECT 1" << true;
    QTest::addRow("values") << "VALUES (1)" << true;
    // The leading EXPLAIN decides, not the DELETE it explains.
    QTest::addRow("explain") << "EXPLAIN QUERY PLAN DELETE FROM t" << true;
    QTest::addRow("insert") << "INSERT INTO t SELECT * FROM u" << false;
    QTest::addRow("misspelt verb") << "selec 1" << false;
    // After WITH, the verb outside the parentheses decides; the DELETE inside them is passed over.
    QTest::addRow("with ... select") << "WITH d AS (DELETE FROM t) SELECT 1" << true;
    QTest::addRow("with ... insert") << "WITH s AS (SELECT 1) INSERT INTO t SELECT * FROM s"
                                     << false;
    QTest::addRow("a verb in a literal or name does not count")
        << "WITH \"insert\" AS (SELECT 1) SELECT 'delete'" << true;
    QTest::addRow("pragma that reads") << "PRAGMA table_info(t)" << true;
    QTest::addRow("pragma that sets") << "PRAGMA foreign_keys = ON" << false;
    QTest::addRow("pragma with = in a literal reads")
        << "PRAGMA table_info('a=b')" << true;
    QTest::addRow("a parenthesised select") << "(SELECT 1) UNION (SELECT 2)" << true;
    // With no word to judge by, the answer is true.
    QTest::addRow("no words: the database judges") << "  ;" << true;
    QTest::addRow("insert returning") << "INSERT INTO t (a) VALUES (1) RETURNING a" << true;
    QTest::addRow("with ... delete returning")
        << "WITH s AS (SELECT 1) DELETE FROM t WHERE a IN (SELECT * FROM s) RETURNING *" << true;
    // The word appears solely as a literal inside parentheses, so the UPDATE still returns
    // nothing.
    QTest::addRow("returning inside a subquery does not count")
        << "UPDATE t SET a = (SELECT 'returning')" << false;
}

void tst_SqlLexer::returnsRecords()
{
    QFETCH(QString, sql);
    QFETCH(bool, records);
    QCOMPARE(SqlLexer::returnsRecords(sql), records);
}

void tst_SqlLexer::secondStatement_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("second");
    QTest::addRow("one") << "SELECT 1" << false;
    // Semicolons, blanks and comments after the first statement do not make a second one.
    QTest::addRow("trailing semicolons and a comment") << "SELECT 1; ; -- end\n" << false;
    QTest::addRow("two") << "SELECT 1; SELECT 2" << true;
    QTest::addRow("semicolon in a literal, a name and a comment")
        << "SELECT ';x', \";y\" /* ; z */" << false;
}

void tst_SqlLexer::secondStatement()
{
    QFETCH(QString, sql);
    QFETCH(bool, second);
    QCOMPARE(SqlLexer::hasSecondStatement(SqlLexer::tokenize(sql)), second);
}

QTEST_GUILESS_MAIN(tst_SqlLexer)
#include "tst_sqllexer.moc"
