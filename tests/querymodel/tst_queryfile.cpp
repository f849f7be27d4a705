/*
 * Checks that a query written as text lines by WriteQuery comes back the same through ReadQuery,
 * and that a refused or damaged text leaves the query as it was. buildQuery fills a rich model,
 * describeQuery flattens its state to strings, and the tests compare such lists before and after a
 * read. Several tests change one line of the written text to reach their case; list positions
 * count from 0, while the line numbers in error messages count from 1. LoadQueryFile works on real
 * files in a temporary folder, since it may have to load another model first.
 */
#include "base/textlist.h"
#include "filefixture.h"
#include "querymodel/modelfile.h"
#include "querymodel/queryfile.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
// One fixed time for every write, so that two texts written from equal models can be compared line
// by line.
const QDateTime kWhen(QDate(2026, 12, 30), QTime(4, 5, 6));

// Every text of every column with what it is bound to.
QStringList describeColumns(const TQueryDef &q)
{
    QStringList d;
    for (const TQueryColumn &c : q.Columns) {
        QStringList texts;
        for (int row = 0; row < TQueryColumn::kRowCount; ++row)
            texts << c.text(row);
        // An unbound column ends in " -> - -1 -": its FieldIndex is replaced by -1, so a leftover
        // index cannot make two equal queries differ. The cell texts are joined on outside the
        // arg() calls, so a percent sign in a condition is not taken for a place marker.
        d << texts.join(u'|')
                + QStringLiteral(" -> %1 %2 %3")
                      .arg(c.TableRef ? c.TableRef->LocalAlias : QStringLiteral("-"))
                      .arg(c.TableRef ? c.FieldIndex : -1)
                      .arg(c.UserFieldRef ? c.UserFieldRef->Name + u'=' + c.UserFieldRef->Formula
                                          : QStringLiteral("-"));
    }
    return d;
}

// Flattens what a query read may change into strings, so that QCOMPARE shows the first differing
// entry. QueryDate and the model and query file names are not part of it; tests that care about
// them compare them separately.
QStringList describeQuery(const TDataModel &m)
{
    QStringList d = describeColumns(m.Query);
    d << QStringLiteral("distinct %1 joins %2").arg(m.Query.DistinctMode).arg(m.ShowJoinText);
    d << m.Query.GlobalWhere << m.Query.GlobalHaving << m.Query.QueryComment;
    for (const auto &t : m.Tables) {
        const TShapeLook &s = t->Shape;
        // The arg() call with two strings fills %3 and %4 together, so the font size that follows
        // lands in %5 and AltColor2 in %9.
        d << QStringLiteral("%1 %2 %3%4 %5 %6 %7 %8 %9")
                 .arg(t->LocalAlias)
                 .arg(t->Visible)
                 .arg(s.captionFont.styleText(), s.linesFont.name)
                 .arg(s.linesFont.size)
                 .arg(s.brushColor)
                 .arg(s.top)
                 .arg(s.left)
                 .arg(s.AltColor2);
    }
    for (const auto &u : m.UserFields)
        d << u->Name + u'=' + u->Formula + (u->QueryOnly ? QStringLiteral(" query") : QString());
    return d;
}

// The rich model with a query of field, calculated and unused columns.
void buildQuery(FileFixture &f)
{
    // The setters take column numbers counted from 1 and run before the unused columns are put in,
    // so 1 to 4 here mean Company, the ORDERS field, Margin and Total.
    f.buildRichModel();
    TDataModel &m = f.model;
    TQueryDef &q = m.Query;
    TTableMem *c = m.Tables[0].get();
    TTableMem *o = m.Tables[1].get();
    q.AddFieldColumn(c, 1);
    q.SetSort(1, true);
    q.AddFieldColumn(o, 3);
    q.SetCondition(2, QStringLiteral("> $MinPaid"));
    q.SetOrCondition(2, QStringLiteral("IS NULL"));
    q.SetAgregate(2, 5);
    q.AddCalcColumn(m.FindUserFieldByName(QStringLiteral("Margin")));
    q.AddCalcColumn(m.FindUserFieldByName(QStringLiteral("Total")));
    q.SetGroup(1);
    q.SetGroupCondition(1, QStringLiteral("<> ''"));
    q.ToggleShow(4);
    // The list index counts from 0, so this makes an unused column number 2 and moves the later
    // ones up. With the one appended below there are six columns, and Margin becomes column 4;
    // other tests rely on both numbers.
    q.Columns.insert(1, TQueryColumn());
    q.Columns.append(TQueryColumn());
    q.DistinctMode = true;
    q.GlobalWhere = QStringLiteral("T1.\"CustNo\" > 0");
    q.GlobalHaving = QStringLiteral("COUNT(*) > 1");
    q.QueryComment = QStringList { QStringLiteral("Paid orders"), QStringLiteral("by firm") };
    m.Tables[2]->Shape.AltColor2 = Colors::clPurple;
    m.ModelFileName = QStringLiteral("/models/rich.DML");
    m.RefreshNames();
}

// A second window with the same model read from its lines.
void loadSameModel(FileFixture &from, FileFixture &to)
{
    // The model path is part of the query text, so it has to be the same in both models before
    // their written queries can be compared.
    ReadModel(to.model, WriteModel(from.model, kWhen));
    to.model.ModelFileName = from.model.ModelFileName;
}

void writeFile(const QString &path, const QStringList &lines)
{
    // The target folders do not exist yet in a new temporary folder, so they are made before
    // saving.
    QDir().mkpath(QFileInfo(path).absolutePath());
    TextList(lines).saveToFile(path);
}
} // namespace

// Every test builds its own fixtures and the class has no fields, so the tests can run alone or in
// any order.
class TestQueryFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip()
    {
        FileFixture a;
        buildQuery(a);
        const QStringList lines = WriteQuery(a.model, kWhen);
        // The four lines after the date line at index 3: the signature, the model path, a "1" and
        // the number of columns. The six are the four used columns and the two unused ones.
        QCOMPARE(lines.mid(4, 4),
            (QStringList { "VRH Query Builder query file", "/models/rich.DML", "1", "6" }));
        FileFixture b;
        loadSameModel(a, b);
        // With false as the third argument the query is read into the model at hand, so
        // /models/rich.DML need not exist.
        QVERIFY(ReadQuery(b.model, lines, false));
        QCOMPARE(b.prompt.texts(), QStringList());
        QCOMPARE(describeQuery(b.model), describeQuery(a.model));
        QCOMPARE(b.model.Query.QueryDate, lines.at(3));
        // Writing again catches anything that describeQuery leaves out but the text holds.
        QCOMPARE(WriteQuery(b.model, kWhen), lines);
    }

    void signatureMustMatch()
    {
        FileFixture a;
        buildQuery(a);
        QStringList lines = WriteQuery(a.model, kWhen);
        // Just the case of the last letter differs, which shows that the signature is compared
        // with case.
        lines[4] = QStringLiteral("VRH Query Builder query filE");
        const QStringList before = describeQuery(a.model);
        QVERIFY(!ReadQuery(a.model, lines, true));
        QCOMPARE(a.prompt.texts(), QStringList { "This is a not a valid VRZT Query file !" });
        QCOMPARE(describeQuery(a.model), before);
    }

    // The model already holds the query's field Margin when the text is read, so a read has to
    // replace the query's own fields and not add to them.
    void rereadingKeepsOneSetOfQueryFields()
    {
        FileFixture a;
        buildQuery(a);
        QStringList lines = WriteQuery(a.model, kWhen);
        // The changed formula tells the field from the text apart from the one buildQuery left in
        // the model.
        lines[lines.indexOf(QStringLiteral("T2.AmountPaid/10"))]
            = QStringLiteral("T2.AmountPaid/4");
        // The second round reads over fields that came from a read themselves; a read that merely
        // added fields would leave more than one Margin.
        for (int round = 0; round < 2; ++round)
            QVERIFY(ReadQuery(a.model, lines, false));
        int margins = 0;
        for (const auto &u : a.model.UserFields)
            margins += u->Name == QLatin1String("Margin") ? 1 : 0;
        QCOMPARE(margins, 1);
        QCOMPARE(a.model.Query.column(4).UserFieldRef->Formula, QStringLiteral("T2.AmountPaid/4"));
        QCOMPARE(WriteQuery(a.model, kWhen), lines);
    }

    void storedFieldIndexIsCheckedByName()
    {
        FileFixture a;
        buildQuery(a);
        TQueryDef &q = a.model.Query;
        TTableMem *c = a.model.Tables[0].get();
        // The field goes into the unused column at number 2 and adds no new one, so the text still
        // has six columns.
        QCOMPARE(q.AddFieldColumn(c, 2), 2); // City
        const QStringList lines = WriteQuery(a.model, kWhen);

        // The model read again after CUSTOMER lost Company.
        FileFixture b;
        // With Company gone, City moves from index 2 to 1. The query text still says 2, so the
        // reader has to go by the name to bind the column correctly.
        b.engine.tables[QStringLiteral("CUSTOMER")].removeAt(1);
        ReadModel(b.model, WriteModel(a.model, kWhen));
        // Drops whatever reading the changed model reported, so that the check below sees the
        // messages of ReadQuery alone.
        b.prompt.reset();
        QVERIFY(ReadQuery(b.model, lines, false));
        QCOMPARE(b.prompt.messages(),
            QStringList { "Field not found, its column is removed from the query: T1.Company" });
        const TQueryDef &r = b.model.Query;
        QCOMPARE(r.column(1).Field, QStringLiteral("City"));
        QCOMPARE(r.column(1).FieldIndex, 1);
        // The removed column was grouped and sorted; the numbers close the gap.
        QCOMPARE(r.SortedCount(), 0);
        // Six columns were stored and one was removed; the unused last column still counts.
        QCOMPARE(r.columnCount(), 5);
    }

    void badTableAliasStopsTheLooksOnly()
    {
        FileFixture a;
        buildQuery(a);
        QStringList lines = WriteQuery(a.model, kWhen);
        // The text ends with 26 lines of looks for each of the three tables and 3 more lines, so
        // the looks begin 81 lines before the end. Adding 26 gives the line with the alias of the
        // second table.
        const int looks = int(lines.size()) - 3 - 3 * 26;
        lines[looks + 26] = QStringLiteral("T9");
        // A value set after writing. It survives because reading the looks stops at the second
        // table and never reaches the third, while ReadQuery still returns true.
        a.model.Tables[2]->Shape.top = 1;
        QVERIFY(ReadQuery(a.model, lines, false));
        QCOMPARE(a.prompt.messages(),
            QStringList { "Internal error: invalid table local alias in query file" });
        QCOMPARE(a.model.Tables[2]->Shape.top, 1);
        QCOMPARE(a.model.Query.GlobalHaving, QStringLiteral("COUNT(*) > 1"));
    }

    // A calculated field of the query names its table by position, counted from 0: the last
    // table loads, the table count itself is the first position beyond.
    void calculatedFieldTablePosition_data()
    {
        // The model has three tables, so 0 to 2 are valid and 3 is the first refused position. A
        // negative position means that no table is attached.
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("loads");
        QTest::addRow("no table") << -1 << true;
        QTest::addRow("the first table") << 0 << true;
        QTest::addRow("the last table") << 2 << true;
        QTest::addRow("the table count") << 3 << false;
        QTest::addRow("far beyond") << 7 << false;
    }
    void calculatedFieldTablePosition()
    {
        QFETCH(int, position);
        QFETCH(bool, loads);
        FileFixture a;
        buildQuery(a);
        // In this mode CreateUserField makes a field that belongs to the query, as the check on
        // QueryOnly confirms. Such a field is written with the query, so its table position can be
        // changed in the text.
        a.model.Mode = ztmm_user;
        TuserField *own = a.model.CreateUserField(QStringLiteral("Extra"));
        own->Formula = QStringLiteral("T3.Qty+1");
        QVERIFY(own->QueryOnly);
        QStringList lines = WriteQuery(a.model, kWhen);
        const int formula = int(lines.indexOf(QStringLiteral("T3.Qty+1")));
        QVERIFY(formula > 0);
        lines[formula + 1] = QString::number(position);
        const QStringList before = describeQuery(a.model);
        try {
            QVERIFY(ReadQuery(a.model, lines, false, {}, QStringLiteral("q.QRY")));
            // Reached when nothing was thrown, so a row that expects an error fails here instead
            // of passing unnoticed.
            QVERIFY(loads);
            TuserField *read = a.model.FindUserFieldByName(QStringLiteral("Extra"));
            QVERIFY(read);
            QCOMPARE(read->AttachedTable,
                position < 0 ? nullptr : a.model.Tables[size_t(position)].get());
        } catch (const ModelError &e) {
            // The reverse case: an error for a position that should load fails the test and shows
            // the message.
            QVERIFY2(!loads, qPrintable(e.message()));
            QCOMPARE(e.message(),
                QStringLiteral("q.QRY, line %1: calculated field Extra refers to a table the "
                               "model does not have")
                    .arg(formula + 2)); // the position's own line
            // The error comes up in the middle of the text, yet nothing read before it may have
            // reached the query.
            QCOMPARE(describeQuery(a.model), before);
        }
    }

    void damagedTextChangesNothing_data()
    {
        QTest::addColumn<int>("cut");
        QTest::addColumn<QString>("error");
        QTest::addRow("ends in the columns")
            << 40 << "q.QRY, line 8: the text ends before its 6 columns";
        QTest::addRow("ends in the last line") << -1 << "q.QRY, line 200: the text ends early";
    }
    void damagedTextChangesNothing()
    {
        QFETCH(int, cut);
        QFETCH(QString, error);
        FileFixture a;
        buildQuery(a);
        QStringList lines = WriteQuery(a.model, kWhen);
        if (cut < 0) {
            cut = int(lines.size()) - 1;
            error.replace(QStringLiteral("200"), QString::number(lines.size()));
        }
        lines = lines.mid(0, cut);
        const QStringList before = describeQuery(a.model);
        try {
            ReadQuery(a.model, lines, false, {}, QStringLiteral("q.QRY"));
            QFAIL("no error");
        } catch (const ModelError &e) {
            QCOMPARE(e.message(), error);
        }
        // Stands after the catch block, so both rows check that the failed read left no trace in
        // the query.
        QCOMPARE(describeQuery(a.model), before);
    }

    // In the paths @ stands for the temporary folder, known when the test runs. An answer of 0
    // means that no button is queued, so those rows expect no question with buttons.
    void modelCheck_data()
    {
        QTest::addColumn<QString>("loaded"); // ModelFileName of the window's model
        QTest::addColumn<bool>("unsavedTables"); // the window's model holds tables
        QTest::addColumn<QString>("named"); // the model path the query file names
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("modelAfter");

        const QString yes = QString::number(TPrompt::Yes);
        // Paths that differ in case alone name the same model: nothing is asked, and the window
        // keeps its own spelling of the path.
        QTest::addRow("same path in other case") << "@/A/RICH.dml" << false << "@/a/rich.DML" << 0
                                                 << QStringList() << true << "@/A/RICH.dml";
        // The file name is the same but the folder is not, which counts as a copy. No gives up the
        // whole query, not just the model.
        QTest::addRow("copy in another folder, No")
            << "@/a/rich.DML" << false << "@/b/rich.DML" << int(TPrompt::No)
            << QStringList { "This query use a copy of the current model, load the copy ?" }
            << false << "@/a/rich.DML";
        QTest::addRow("copy in another folder, Yes")
            << "@/a/rich.DML" << false << "@/b/rich.DML" << int(TPrompt::Yes)
            << QStringList { "This query use a copy of the current model, load the copy ?" } << true
            << "@/b/rich.DML";
        // Queries saved on Windows name their model with backslashes.
        QTest::addRow("copy named by a Windows path")
            << "@/a/rich.DML" << false << "C:\\VRZT\\RICH.DML" << int(TPrompt::No)
            << QStringList { "This query use a copy of the current model, load the copy ?" }
            << false << "@/a/rich.DML";
        QTest::addRow("another model, Yes")
            << "@/a/rich.DML" << false << "@/a/other.DML" << int(TPrompt::Yes)
            << QStringList { "This query uses another model. Load the new model ?" } << true
            << "@/a/other.DML";
        // Tables without a file name are still work that could be lost, so the question comes as
        // for a saved model.
        QTest::addRow("unsaved model counts as loaded")
            << "" << true << "@/a/rich.DML" << int(TPrompt::No)
            << QStringList { "This query uses another model. Load the new model ?" } << false << "";
        QTest::addRow("no model, loaded without a question")
            << "" << false << "@/a/rich.DML" << 0 << QStringList() << true << "@/a/rich.DML";
        QTest::addRow("no model, missing file, dialog cancelled")
            << "" << false << "@/a/gone.DML" << 0
            << QStringList { "Can't find model:  @/a/gone.DML", "Can't find model:  @/a/gone.DML" }
            << false << "";
    }
    void modelCheck()
    {
        QFETCH(QString, loaded);
        QFETCH(bool, unsavedTables);
        QFETCH(QString, named);
        QFETCH(int, answer);
        QFETCH(QStringList, texts);
        QFETCH(bool, read);
        QFETCH(QString, modelAfter);
        QTemporaryDir dir;
        const QString root = dir.path();
        // Takes its string by value, because replace() changes the string it is called on. A
        // Windows path has no @ and passes through unchanged.
        auto at = [&](QString s) { return s.replace(u'@', root); };
        FileFixture source;
        buildQuery(source);
        // Marks the stored query: the first comment line tells later whether the query was read.
        source.model.Query.QueryComment = QStringList { QStringLiteral("from file") };
        source.model.ModelFileName = at(named);
        const QStringList modelLines = WriteModel(source.model, kWhen);
        // The three model files have the same content, so ModelFileName is what shows which of
        // them was loaded.
        for (const char *name : { "/a/rich.DML", "/b/rich.DML", "/a/other.DML" })
            writeFile(root + QLatin1String(name), modelLines);
        const QString queryPath = root + QStringLiteral("/q/rich.QRY");
        writeFile(queryPath, WriteQuery(source.model, kWhen));

        FileFixture w;
        // Rows with neither a path nor unsaved tables keep an empty model, the case in which a
        // model is loaded without asking.
        if (!loaded.isEmpty() || unsavedTables) {
            ReadModel(w.model, modelLines);
            w.model.ModelFileName = at(loaded);
        }
        // A refused query must leave this name standing; a query that was read replaces it with
        // its own path.
        w.model.Query.QueryFileName = QStringLiteral("previous.QRY");
        if (answer)
            w.prompt.buttons.enqueue(TPrompt::Button(answer));
        for (QString &t : texts)
            t = at(t);
        QCOMPARE(LoadQueryFile(w.model, queryPath), read);
        QCOMPARE(w.prompt.texts(), texts);
        QCOMPARE(w.model.ModelFileName, at(modelAfter));
        // value(0) gives an empty string when there is no comment, so a refused read compares as
        // false and does not index an empty list.
        QCOMPARE(w.model.Query.QueryComment.value(0) == QLatin1String("from file"), read);
        QCOMPARE(w.model.Query.QueryFileName, read ? queryPath : QStringLiteral("previous.QRY"));
    }

    void onLoadModelEvent()
    {
        FileFixture source;
        buildQuery(source);
        const QStringList modelLines = WriteModel(source.model, kWhen);
        const QStringList queryLines = WriteQuery(source.model, kWhen);

        FileFixture w;
        QString askedFor;
        TQueryReadContext context;
        // The callback gets the path named in the query and may replace both the lines and the
        // name. The name it leaves becomes ModelFileName, so a model can come from somewhere other
        // than a file.
        context.onLoadModel = [&](QStringList &lines, QString &name) {
            askedFor = name;
            lines = modelLines;
            name = QStringLiteral("stored:rich");
        };
        QVERIFY(ReadQuery(w.model, queryLines, true, context));
        QCOMPARE(askedFor, QStringLiteral("/models/rich.DML"));
        QCOMPARE(w.model.ModelFileName, QStringLiteral("stored:rich"));
        QCOMPARE(describeQuery(w.model), describeQuery(source.model));

        FileFixture none;
        // Leaving the lines empty means that no model was found: ReadQuery returns false and the
        // model stays without tables.
        context.onLoadModel = [](QStringList &, QString &) {};
        QVERIFY(!ReadQuery(none.model, queryLines, true, context));
        QVERIFY(none.model.Tables.empty());
    }

    // False as the third argument turns the model check off, so a query that names another model
    // is read against the two tables at hand. What cannot be bound is reported, and the read still
    // succeeds.
    void preloadedQueryNeverLoadsAModel()
    {
        FileFixture source;
        buildQuery(source);
        FileFixture w;
        w.add(QStringLiteral("CUSTOMER"));
        w.add(QStringLiteral("ORDERS"));
        w.model.ModelFileName = QStringLiteral("/elsewhere/x.DML");
        QVERIFY(ReadQuery(w.model, WriteQuery(source.model, kWhen), false));
        QCOMPARE(w.model.ModelFileName, QStringLiteral("/elsewhere/x.DML"));
        QCOMPARE(w.model.Tables.size(), size_t(2));
        // The model's own field Total and the shape of T3 are not in this model.
        QCOMPARE(w.prompt.texts(),
            (QStringList { "Field not found, its column is removed from the query: *CalcFld.Total",
                "Internal error: invalid table local alias in query file" }));
    }

    void queryComment()
    {
        FileFixture a;
        buildQuery(a);
        const QStringList lines = WriteQuery(a.model, kWhen);
        QStringList comment;
        QString date;
        // Works on the lines alone and needs no model.
        QVERIFY(GetQueryComment(lines, comment, date));
        QCOMPARE(comment, (QStringList { "Paid orders", "by firm" }));
        QCOMPARE(date, lines.at(3));
        // The outputs still hold the values of the call above, so this also shows that a refused
        // text clears them.
        QVERIFY(!GetQueryComment(QStringList { "V 2.01" } + lines.mid(1), comment, date));
        QVERIFY(comment.isEmpty() && date.isEmpty());
        QVERIFY(!GetQueryComment({}, comment, date));
    }
};

// The test needs no window, so it runs with a core application.
QTEST_GUILESS_MAIN(TestQueryFile)
#include "tst_queryfile.moc"
