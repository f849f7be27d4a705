// The demo's sample model, query and profiles are written by the file writers over the sample
// database; this test rebuilds them and holds the committed files to what the writers give.
// With VRZT_WRITE_SAMPLES=1 in the environment it writes them instead.

#include "base/textlist.h"
#include "engine/session.h"
#include "querymodel/modelfile.h"
#include "querymodel/queryfile.h"
#include "querymodel/settings.h"
#include "querymodel/sqlgenerator.h"
#include "samplefiles.h"
#include "scriptedprompt.h"

#include <QProcess>
#include <QtTest>

namespace {
// Fixed, so that the written samples do not change with the time of the run.
const QDateTime kWhen(QDate(2026, 12, 30), QTime(9, 0, 0));
// The committed samples are in the source tree, while kDemo is the folder with what the build
// makes: the database and its aliases. The macro has to be a string literal, as it is joined to
// the path at compile time.
const QString kSamples = QStringLiteral(VRZT_TEST_DATA "/../../../demo");
const QString kDemo = QStringLiteral(VRZT_DEMO_DIR);

QString sample(const QString &name)
{
    return kSamples + u'/' + name;
}

// The content of the SQLite profile that sampleProfiles writes. The SQL tests read the committed
// profile instead, so a change here reaches them after the samples are written again.
TSQLOptions sqliteOptions()
{
    TSQLOptions o;
    o.AlphaQuote = QStringLiteral("'");
    o.AsOperator = QStringLiteral("AS");
    o.FullANSIAlias = false;
    o.SQLFunctions = QStringList { "AVG( _Fieldname_ )", "BETWEEN _Const_ AND _Const_",
        "COUNT( _Fieldname_ )", "COUNT(DISTINCT _Fieldname_ )", "LOWER( _Fieldname_ )",
        "MAX( _Fieldname_ )", "MIN( _Fieldname_ )", "STRFTIME( '%Y', _Fieldname_ )",
        "SUBSTR( _Fieldname_, _StartPos_, _Length_ )", "SUM( _Fieldname_ )", "TRIM( _Fieldname_ )",
        "UPPER( _Fieldname_ )" };
    return o;
}

// Sets no SQLFunctions, so that list keeps the default of TSQLOptions.
TSQLOptions postgresOptions()
{
    TSQLOptions o;
    o.AlphaQuote = QStringLiteral("'");
    o.AsOperator = QStringLiteral("AS");
    o.FullANSIAlias = false;
    return o;
}

// CUSTOMER, ORDERS and ITEMS of the sample alias, joined inner and left outer, with logical
// names, a calculated field and a query with a sort, a $variable and the calculated field.
void buildSimple1(TDataModel &m)
{
    // The order of adding gives the aliases T1, T2 and T3, which the formula below and the
    // expected SQL use.
    TTableMem *c = m.AddTable(QStringLiteral("SQLDEMO"), QStringLiteral("CUSTOMER"));
    TTableMem *o = m.AddTable(QStringLiteral("SQLDEMO"), QStringLiteral("ORDERS"));
    TTableMem *i = m.AddTable(QStringLiteral("SQLDEMO"), QStringLiteral("ITEMS"));
    // A failed QVERIFY leaves just this function, which therefore has to return void.
    QVERIFY(c && o && i);
    m.SetLogicalTableName(c, QStringLiteral("Customers"));
    m.SetLogicalTableName(o, QStringLiteral("Orders"));
    m.SetLogicalTableName(i, QStringLiteral("Order_items"));
    m.SetLogicalFieldName(
        c, c->fieldIndexOf(QStringLiteral("Company")), QStringLiteral("Customer"));
    m.SetLogicalFieldName(o, o->fieldIndexOf(QStringLiteral("AmountPaid")), QStringLiteral("Paid"));
    m.SetFieldHidden(c, c->fieldIndexOf(QStringLiteral("FAX")), true);
    // This join keeps its default kind and shows up in the expected SQL as a condition in WHERE.
    QVERIFY(m.AddJoin(c, c->fieldIndexOf(QStringLiteral("CustNo")), o,
        o->fieldIndexOf(QStringLiteral("CustNo"))));
    TJoinObject *j = m.AddJoin(o, o->fieldIndexOf(QStringLiteral("OrderNo")), i,
        i->fieldIndexOf(QStringLiteral("OrderNo")));
    QVERIFY(j);
    // This kind makes the join the LEFT OUTER JOIN of the expected SQL, so orders without items
    // stay in the result.
    j->JoinKind = 1;
    TuserField *share = m.CreateUserField(QStringLiteral("Tax_share"));
    QVERIFY(share);
    share->Formula = QStringLiteral("T2.\"AmountPaid\" * T2.\"TaxRate\" / 100");
    share->AttachedTable = o;
    // Styled as the modeler's diagram styles a new shape with the default settings, so the
    // sample opens looking like a model saved from the window.
    const TModelerSettings look;
    for (TTableMem *t : { c, o, i }) {
        TShapeLook &s = t->Shape;
        s.captionFont = look.TitleFont;
        s.linesFont = look.LinesFont;
        s.TwoColumns = s.VertLine = s.AutoDrag = true;
        s.VertLineAl = sa_Right;
        s.brushColor = look.LinesBKColor;
        s.penColor = look.PenColor;
        s.penWidth = look.PenWidth;
        s.Alignment = look.TitleAlignment;
        s.Rounded = look.Rounded;
        s.CaptionColor = look.CaptionBKColor;
        s.AltColor1 = look.Alternate1;
        s.AltColor2 = look.Alternate2;
    }
    c->Shape.left = 20;
    c->Shape.top = 20;
    o->Shape.left = 260;
    o->Shape.top = 60;
    i->Shape.left = 500;
    i->Shape.top = 20;
    m.ShowJoinText = true;
    m.ShowLogicalFN = true;
    m.ModelComment = QStringList { QStringLiteral("Customers, their orders and the order items"),
        QStringLiteral("of the SQLite sample database.") };
    m.RefreshNames();

    TQueryDef &q = m.Query;
    // AddFieldColumn returns the number of the column, which the setters need. Sorting by company
    // first and order number second gives the ORDER BY of the expected SQL in that sequence.
    const int company = q.AddFieldColumn(c, c->fieldIndexOf(QStringLiteral("Company")));
    q.SetSort(company, true);
    q.AddFieldColumn(c, c->fieldIndexOf(QStringLiteral("City")));
    const int order = q.AddFieldColumn(o, o->fieldIndexOf(QStringLiteral("OrderNo")));
    q.SetSort(order, true);
    const int paid = q.AddFieldColumn(o, o->fieldIndexOf(QStringLiteral("AmountPaid")));
    q.SetCondition(paid, QStringLiteral("> $MinPaid"));
    q.AddFieldColumn(i, i->fieldIndexOf(QStringLiteral("Qty")));
    q.AddCalcColumn(share);
    q.QueryComment
        = QStringList { QStringLiteral("Orders paid above a minimum, with their items") };
    // A bare name without a folder goes into the query text, so the committed sample does not
    // depend on where it was made. Tests that load the query give their model the same name.
    m.ModelFileName = QStringLiteral("simple1.DML");
    m.RefreshNames();
}

// The date line of writing follows the system's locale, so it is left out of the comparison.
using SampleFiles::compareOrWrite;

// RFC 4180 records; line ends CR LF or LF.
QList<QStringList> parseCsv(const QString &text)
{
    // Goes through the text once, with quoted telling whether commas and line ends are data. A row
    // is closed by its LF, so the text has to end with one; empty text gives no rows.
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (quoted) {
            // A doubled quote inside quotes is one quote character, and ++i steps over the second:
            // "a""b",c gives the fields a"b and c. This has to be tested before the closing quote.
            if (ch == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"')
                field += text.at(++i);
            else if (ch == u'"')
                quoted = false;
            else
                field += ch;
        } else if (ch == u'"') {
            quoted = true;
        } else if (ch == u',') {
            row << field;
            field.clear();
        } else if (ch == u'\n') {
            row << field;
            rows << row;
            row.clear();
            field.clear();
        } else if (ch != u'\r') {
            // CR outside quotes is dropped, which makes CR LF and LF equal. Inside quotes it is
            // kept as data.
            field += ch;
        }
    }
    return rows;
}

// The same values: numbers by their value (2.0 and 2 alike), everything else by its text.
bool sameValue(const QString &a, const QString &b)
{
    bool okA = false;
    bool okB = false;
    const double x = a.toDouble(&okA);
    const double y = b.toDouble(&okB);
    // qFuzzyCompare compares relative to the size of the numbers and is of no use near 0, so both
    // are moved up by 1. If either text is not a number, the texts themselves must be equal.
    return okA && okB ? qFuzzyCompare(1.0 + x, 1.0 + y) : a == b;
}

QString tool()
{
    return kDemo + QStringLiteral("/../bin/vrzt-sql");
}

// Returns the output lines without empty ones, or on failure a single line with the exit code and
// the error output, so a test can compare both outcomes in the same way.
QStringList run(const QString &program, const QStringList &args, QByteArray *out = nullptr)
{
    QProcess p;
    p.start(program, args);
    // Also false when the program cannot be started, so an absent tool ends up here too.
    if (!p.waitForFinished(60000))
        return { QStringLiteral("did not finish") };
    const QByteArray bytes = p.readAllStandardOutput();
    // The bytes as they came, for callers to whom line ends and empty lines matter, such as the
    // CSV comparison.
    if (out)
        *out = bytes;
    if (p.exitCode() != 0)
        return { QStringLiteral("exit %1: %2")
                     .arg(p.exitCode())
                     .arg(QString::fromUtf8(p.readAllStandardError())) };
    return QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts);
}
} // namespace

// Holds the sample in three stages: the committed files match what the writers give, the generator
// makes the statement in m_sql from them, and the command-line tool prints and runs that
// statement. m_sql serves both SQL tests, so generator and tool cannot drift apart unnoticed.
class TestSampleFiles : public QObject
{
    Q_OBJECT

    const QStringList m_sql {
        "SELECT T1.\"Company\" AS Customer, T1.\"City\", T2.\"OrderNo\", T2.\"AmountPaid\" AS "
        "Paid, "
        "T3.\"Qty\", (T2.\"AmountPaid\" * T2.\"TaxRate\" / 100) AS Tax_share ",
        "FROM ORDERS T2 LEFT OUTER JOIN ITEMS T3 ON (T2.\"OrderNo\" = T3.\"OrderNo\") , CUSTOMER "
        "T1 ",
        "WHERE ( (T1.\"CustNo\" = T2.\"CustNo\") AND",
        "(T2.\"AmountPaid\" > $MinPaid) ) ",
        "ORDER BY Customer ASC, T2.\"OrderNo\"  ASC",
    };

private Q_SLOTS:
    void initTestCase()
    {
        // A failure in initTestCase keeps the other tests from running, so a build without the
        // database gives one clear message.
        if (!QFile::exists(kDemo + QStringLiteral("/sample.db")))
            QFAIL("the build writes the sample database");
    }

    void sampleModelAndQuery()
    {
        ScriptedPrompt prompt;
        // The tables take their fields from the real sample database through this engine, so a
        // change of its columns shows up as a difference in the samples.
        TEngineSession engine(kDemo + QStringLiteral("/aliases.ini"), prompt);
        TDataModel model(prompt, &engine);
        buildSimple1(model);
        const QStringList modelLines = WriteModel(model, kWhen);
        compareOrWrite(sample(QStringLiteral("models/simple1.DML")), modelLines,
            modelLines.indexOf(ModelFile::kCommentMarker) + 1);
        compareOrWrite(sample(QStringLiteral("models/simple1.QRY")), WriteQuery(model, kWhen), 3);
        QCOMPARE(prompt.texts(), QStringList());
    }

    void sampleProfiles()
    {
        QTemporaryDir dir;
        TSettingsFile file(ProfileFolders { dir.path(), QString(), true });
        const struct
        {
            const char *name;
            TSQLOptions options;
            const char *database;
        } profiles[] = { { "SQLITE.DBM", sqliteOptions(), "SQLite 3" },
            { "POSTGRESQL.DBM", postgresOptions(), "PostgreSQL 15" } };
        for (const auto &p : profiles) {
            // The profile is written to the temporary folder first and read back as lines, because
            // WriteProfile writes to a file and compareOrWrite takes lines.
            const QString written = dir.filePath(QLatin1String(p.name));
            file.WriteProfile(written, p.options, QLatin1String(p.database));
            compareOrWrite(sample(QStringLiteral("profiles/") + QLatin1String(p.name)),
                TextList::loadFromFile(written).lines());
        }
    }

    void generatedSqlOfTheSample()
    {
        ScriptedPrompt prompt;
        // No engine is given: loading the sample and generating its SQL need no database.
        TDataModel model(prompt);
        model.Mode = ztmm_user;
        TSettingsFile().ReadProfile(sample(QStringLiteral("profiles/SQLITE.DBM")), model.Options);
        LoadModelFromFile(model, sample(QStringLiteral("models/simple1.DML")));
        // Has to equal the name stored in the query. With a folder in front, LoadQueryFile would
        // take the query's model for a copy and ask about it.
        model.ModelFileName = QStringLiteral("simple1.DML");
        QVERIFY(LoadQueryFile(model, sample(QStringLiteral("models/simple1.QRY"))));
        const TGeneratedSQL sql = GenerateSQL(model, model.Query, model.Options, prompt);
        QCOMPARE(sql.lines, m_sql);
    }

    // The command-line tool prints the same statement and returns the rows sqlite3 returns.
    void commandLineTool()
    {
        QVERIFY2(QFile::exists(tool()), "the build makes vrzt-sql");
        // The arguments shared by the sql and run commands: the model, the query and the profile.
        const QStringList files { sample(QStringLiteral("models/simple1.DML")),
            sample(QStringLiteral("models/simple1.QRY")), QStringLiteral("--profile"),
            sample(QStringLiteral("profiles/SQLITE.DBM")) };
        const QString aliases = kDemo + QStringLiteral("/aliases.ini");
        QCOMPARE(run(tool(), QStringList { "sql" } + files), m_sql);

        QStringList substituted = m_sql;
        substituted[3].replace(QStringLiteral("$MinPaid"), QStringLiteral("'2000'"));
        QCOMPARE(
            run(tool(), QStringList { "sql" } + files + QStringList { "--var", "MinPaid=2000" }),
            substituted);
        // A value for another variable does not help: the tool stops with exit code 1 and names
        // the one it lacks. run() puts the error output into its first entry.
        QCOMPARE(run(tool(), QStringList { "sql" } + files + QStringList { "--var", "Other=1" })
                     .value(0),
            QStringLiteral("exit 1: Loading DB model for: SQLite 3\nNo value for variable "
                           "$MinPaid: give --var MinPaid=VALUE\n"));

        // A query elsewhere names a model of the same name: the window's question stops the tool.
        QTemporaryDir elsewhere;
        const QString copy = elsewhere.filePath(QStringLiteral("simple1.QRY"));
        // QFile::copy does not overwrite, which is no problem in a new temporary folder.
        QVERIFY(QFile::copy(sample(QStringLiteral("models/simple1.QRY")), copy));
        QCOMPARE(run(tool(),
                     { QStringLiteral("sql"), sample(QStringLiteral("models/simple1.DML")), copy }),
            QStringList { "exit 1: The command needs an answer to \"This query use a copy of the "
                          "current model, load the copy ?\"; run it with --yes to answer Yes\n" });

        // A query saved on Windows names its model by a path that cannot exist here: the model
        // given on the command line stands for it.
        const QString windows = elsewhere.filePath(QStringLiteral("windows.QRY"));
        TextList saved = TextList::loadFromFile(sample(QStringLiteral("models/simple1.QRY")));
        saved.lines()[5] = QStringLiteral("C:\\Data\\Models\\SIMPLE1.DML");
        saved.saveToFile(windows);
        QCOMPARE(
            run(tool(),
                { QStringLiteral("sql"), sample(QStringLiteral("models/simple1.DML")), windows,
                    QStringLiteral("--profile"), sample(QStringLiteral("profiles/SQLITE.DBM")) }),
            m_sql);

        QByteArray csv;
        const QStringList rows = run(tool(),
            QStringList { "run" } + files
                + QStringList { "--var", "MinPaid=2000", "--aliases", aliases },
            &csv);
        QByteArray expected;
        // The sqlite3 program has to be on the search path. If it cannot run, expected stays empty
        // and the comparison of sizes below fails.
        const QStringList sqlite = run(QStringLiteral("sqlite3"),
            { QStringLiteral("-csv"), QStringLiteral("-header"),
                kDemo + QStringLiteral("/sample.db"), substituted.join(u' ') },
            &expected);
        Q_UNUSED(sqlite);
        // Two empty results would compare as equal, so the sample has to give a fair number of
        // rows first.
        QVERIFY(rows.size() > 10);
        QVERIFY(csv.contains("\r\n"));
        const QList<QStringList> ours = parseCsv(QString::fromUtf8(csv));
        const QList<QStringList> theirs = parseCsv(QString::fromUtf8(expected));
        // The sizes are compared before the loops, here for rows and below for fields, as both
        // lists are read with the same index. The header row is compared too, as text.
        QCOMPARE(ours.size(), theirs.size());
        for (qsizetype r = 0; r < ours.size(); ++r) {
            QCOMPARE(ours[r].size(), theirs[r].size());
            for (qsizetype f = 0; f < ours[r].size(); ++f)
                QVERIFY2(sameValue(ours[r][f], theirs[r][f]),
                    qPrintable(QStringLiteral("row %1: %2 vs %3")
                                   .arg(r)
                                   .arg(ours[r].join(u','), theirs[r].join(u','))));
        }
    }
};

QTEST_GUILESS_MAIN(TestSampleFiles)
#include "tst_samplefiles.moc"
