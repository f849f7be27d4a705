/*
 * Checks how a data model is turned into a list of text lines, read back from them, and saved to
 * and loaded from a file. The usual path is to build a model in one fixture, write it with
 * WriteModel, alter the lines or the tables of a second fixture's engine, and run ReadModel on
 * that second fixture. The outcome is judged by the rebuilt model, the text of a ModelError, or
 * the texts the prompt collected. Engine tables, prompt answers and model mode must be set before
 * ReadModel, because the stored fields are compared with the physical tables during the read.
 */
#include "engine/session.h"
#include "filefixture.h"
#include "querymodel/modelfile.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Passed to WriteModel wherever stored lines are compared, so that the stamp in them does not
// follow the clock. The time part is repeated as fixed text in storedStampOf, so the two must
// change together.
const QDateTime kWhen(QDate(2026, 12, 30), QTime(4, 5, 6));

// What a table keeps through a save and a load, sizes aside (they are fitted again).
QStringList describe(const TDataModel &m)
{
    QStringList d;
    for (const auto &t : m.Tables) {
        // This is a copy, so clearing the sizes leaves the model being described untouched.
        TShapeLook s = t->Shape;
        s.width = s.height = 0;
        d << t->Alias + u'|' + t->Table + u'|' + t->LocalAlias + u'|' + t->LogicaltableName + u'|'
                + QString::number(t->Visible);
        d << t->Fields.join(u',') << t->LogicalFieldNames.join(u',');
        // One hidden:type:size group per field, in field order, so a flag or size that moves to a
        // neighbouring field shows up as a difference. A hidden field of type 1 and size 20 gives
        // "1:1:20 ".
        QString marks;
        for (int f = 0; f < t->fieldCount(); ++f)
            marks += QStringLiteral("%1:%2:%3 ")
                         .arg(t->FieldHidden[f])
                         .arg(t->FieldTypes[f])
                         .arg(t->FieldSizes[f]);
        d << marks;
        d << s.captionFont.name + s.captionFont.styleText() + s.linesFont.name
                + s.linesFont.styleText()
                + QStringLiteral(" %1 %2 %3 %4 %5 %6 %7 %8 %9")
                      .arg(s.linesFont.size)
                      .arg(s.linesFont.color)
                      .arg(s.TwoColumns)
                      .arg(s.Rounded)
                      .arg(s.brushColor)
                      .arg(s.CaptionColor)
                      .arg(s.top)
                      .arg(s.left)
                      .arg(s.penWidth);
        d << s.lineTexts();
    }
    // Joins are described by local alias and field index, not by pointer, because the two models
    // compared own separate table objects.
    for (const auto &j : m.Joins)
        d << QStringLiteral("join %1.%2 %3.%4 kind %5 op %6")
                 .arg(j->LeftTable->LocalAlias)
                 .arg(j->LeftFieldIndex)
                 .arg(j->RightTable->LocalAlias)
                 .arg(j->RightFieldIndex)
                 .arg(j->JoinKind)
                 .arg(j->JoinOperator);
    // A calculated field may have no table; the dash stands in for its alias, so the null pointer
    // is not followed.
    for (const auto &u : m.UserFields)
        d << QStringLiteral("calc %1 = %2 on %3 %4")
                 .arg(u->Name, u->Formula,
                     u->AttachedTable ? u->AttachedTable->LocalAlias : QStringLiteral("-"))
                 .arg(u->QueryOnly);
    d << QStringLiteral("flags %1 %2 %3 space %4x%5")
             .arg(m.ShowJoinText)
             .arg(m.ShowLogicalTN)
             .arg(m.ShowLogicalFN)
             .arg(m.VirtualWidth)
             .arg(m.VirtualHeight);
    d << m.ModelComment;
    return d;
}

} // namespace

// Each test slot builds its own fixtures and temporary directories, so the tests share no mutable
// state and can run singly or in any order. Qt Test calls a slot once per row of the slot with the
// same name plus _data.
class TestModelFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTripKeepsEverything()
    {
        FileFixture a;
        a.buildRichModel();
        const QStringList lines = WriteModel(a.model, kWhen);
        QCOMPARE(lines.at(0), QStringLiteral("V 2.02a"));
        QCOMPARE(lines.at(1).at(0), QChar(0xAB));

        FileFixture b;
        ReadModel(b.model, lines);
        QCOMPARE(b.prompt.texts(), QStringList());
        // The expected side is the first model's description without its "calc Margin" entry,
        // since the writer leaves query-only fields out. The prefix must match the text that
        // describe produces for calculated fields.
        QCOMPARE(describe(b.model), [&] {
            // The query-only field belongs to the query file.
            QStringList d = describe(a.model);
            d.removeIf([](const QString &l) { return l.startsWith(QLatin1String("calc Margin")); });
            return d;
        }());
        // ReadModel was given no file name here, so the model falls back to this default.
        QCOMPARE(b.model.ModelFileName, QStringLiteral("NONAME.DML"));
        QCOMPARE(b.model.AliasCounter, 3);
        QVERIFY(b.model.FindUserFieldByName(QStringLiteral("Margin")) == nullptr);
        // Writing the reloaded model must give the same lines again. This catches values that
        // describe does not print, and it holds only because both writes use the same kWhen.
        QCOMPARE(WriteModel(b.model, kWhen), lines);
    }

    void oneTableLineCount()
    {
        FileFixture f;
        f.model.AddTableFromDefs(QStringLiteral("DBDEMOS"), QStringLiteral("TWO"),
            { { QStringLiteral("A"), ftString, 10 }, { QStringLiteral("B"), ftInteger, 0 } });
        f.model.ModelComment = QStringList { QStringLiteral("x"), QStringLiteral("y") };
        const QStringList lines = WriteModel(f.model, kWhen);
        const int L = int(f.model.Tables[0]->Shape.lines.size());
        const int C = 2;
        QCOMPARE(L, 2);
        // The sum follows the order of the stored text. The bracketed part is the single table: 5
        // lines, the field count, 10 lines for two fields (5 each), 16 lines, a count, L shape
        // lines and 10 more, which makes 45 for L = 2. With the 4 lines before it and the 12 after
        // it the total is 61. The line numbers expected in damagedText_data depend on this layout.
        QCOMPARE(
            lines.size(), 3 + 1 + (5 + 1 + 10 + 16 + 1 + L + 10) + 1 + 1 + 3 + 1 + 1 + 1 + C + 2);
        // The tail is the marker, the stamp, the comment's line count, its two lines and the two
        // space sizes, so 5 + C = 7 lines. The outer parentheses are needed because the
        // preprocessor would otherwise split the braced list at its commas.
        QCOMPARE(lines.mid(lines.size() - 7),
            (QStringList { QStringLiteral("##MODELCOMMENT##"), storedStampOf(), QStringLiteral("2"),
                QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("1000"),
                QStringLiteral("1000") }));
    }

    void emptyModelWritesNothing()
    {
        FileFixture f;
        QVERIFY(WriteModel(f.model).isEmpty());
        QTemporaryDir dir;
        // With no tables the writer returns no lines, and saving then reports false and must not
        // leave an empty file behind.
        QVERIFY(!SaveModelToFile(f.model, dir.filePath(QStringLiteral("x.DML"))));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x.DML"))));
    }

    void otherVersionIsRefusedAndModelKept()
    {
        FileFixture f;
        f.buildRichModel();
        // Taken before the failed read, to show that the version line is checked before the old
        // model is cleared. A reader that emptied the model first would lose the user's work on a
        // refused file.
        const QStringList before = describe(f.model);
        QStringList lines = WriteModel(f.model, kWhen);
        lines[0] = QStringLiteral("V 2.01");
        try {
            ReadModel(f.model, lines);
            // Reached only if ReadModel did not throw. Without it a missing error would go
            // unnoticed, as the message is compared only inside the handler.
            QFAIL("no error");
        } catch (const ModelError &e) {
            QCOMPARE(e.message(), QStringLiteral("Bad file version: V 2.01\rDM Version: V 2.02a"));
        }
        QCOMPARE(describe(f.model), before);
    }

    void damagedText_data()
    {
        QTest::addColumn<int>("cut"); // lines kept, or -1
        QTest::addColumn<int>("line"); // line to change (1-based), or 0
        QTest::addColumn<QString>("value"); // its new text
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("tablesLeft");
        QTest::addRow("ends inside the second table")
            << 100 << 0 << QString() << "m.DML, line 101: the text ends early" << 1;
        QTest::addRow("ends inside the second table's fields")
            << 80 << 0 << QString() << "m.DML, line 67: the text ends before its 5 fields" << 1;
        QTest::addRow("garbled table count")
            << -1 << 4 << "two"
            << "m.DML, line 4: \"two\" is not a number of tables" << 0;
        QTest::addRow("field count beyond the end")
            << -1 << 10 << "9999"
            << "m.DML, line 10: the text ends before its 9999 fields" << 0;
        // Positions count from 0: the table count itself is the first one beyond.
        QTest::addRow("join table at the table count")
            << -1 << 0 << "join 2"
            << "m.DML, line 100: join 1 refers to a table the model does not have" << 2;
        // The line number 100 in the join and calc rows is a placeholder; damagedText replaces it
        // with the real position once the lines are written. Both tables are complete by then, so
        // both stay.
        QTest::addRow("join table far out of range")
            << -1 << 0 << "join 7"
            << "m.DML, line 100: join 1 refers to a table the model does not have" << 2;
        QTest::addRow("calculated field's table at the table count")
            << -1 << 0 << "calc 2"
            << "m.DML, line 100: calculated field Calc refers to a table the model does not have"
            << 2;
    }
    void damagedText()
    {
        QFETCH(int, cut);
        QFETCH(int, line);
        QFETCH(QString, value);
        QFETCH(QString, error);
        QFETCH(int, tablesLeft);
        FileFixture a;
        TTableMem *c = a.add(QStringLiteral("CUSTOMER"));
        TTableMem *o = a.add(QStringLiteral("ORDERS"));
        a.model.AddJoin(c, 0, o, 1);
        TuserField *calc = a.model.CreateUserField(QStringLiteral("Calc"));
        calc->Formula = QStringLiteral("T2.X+1");
        calc->AttachedTable = o;
        // The rows change finished text rather than the model, so the damage reaches the reader
        // exactly as a broken file would.
        QStringList lines = WriteModel(a.model, kWhen);
        if (cut >= 0)
            lines = lines.mid(0, cut);
        if (line > 0)
            lines[line - 1] = value;
        // The formula text occurs once and serves as an anchor for finding nearby lines. In the
        // cut rows it is not found and the result is -1, which does no harm because only the join
        // and calc rows use it, and they cut nothing.
        const int formula = int(lines.indexOf(QStringLiteral("T2.X+1")));
        if (value.startsWith(QLatin1String("join "))) {
            // The join's left table position: two lines above the calculated-field count,
            // which sits two lines above the one field's formula.
            const int left = formula - 4;
            // Characters from index 5 on are the new position: "join 2" gives "2". With two tables
            // the valid positions are 0 and 1, so 2 is the smallest one that must be refused.
            lines[left] = value.mid(5);
            // List indexes start at 0 and reported line numbers at 1, hence the + 1 here and the +
            // 2 for the line after the formula.
            error.replace(QStringLiteral("100"), QString::number(left + 1));
        }
        if (value.startsWith(QLatin1String("calc "))) {
            // The table position follows the formula.
            lines[formula + 1] = value.mid(5);
            error.replace(QStringLiteral("100"), QString::number(formula + 2));
        }
        FileFixture b;
        try {
            ReadModel(b.model, lines, QStringLiteral("m.DML"));
            QFAIL("no error");
        } catch (const ModelError &e) {
            QCOMPARE(e.message(), error);
        }
        QCOMPARE(int(b.model.Tables.size()), tablesLeft);
        // The alias counter must match the tables kept, so a table dropped halfway does not use up
        // a number.
        QCOMPARE(b.model.AliasCounter, tablesLeft);
        // Shapes of the tables kept are usable: their lines refer to their fields again.
        for (const auto &t : b.model.Tables)
            QCOMPARE(t->Shape.lines.value(0).fieldIndex, 0);
    }

    void reconcile_data()
    {
        QTest::addColumn<QList<TFieldDef>>("physical");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("logical");
        QTest::addColumn<QString>("marks"); // hidden:type:size
        QTest::addColumn<QStringList>("joins");

        const QString where = QStringLiteral("DBDEMOS, CUSTOMER");
        QList<TFieldDef> added = kCustomerDefs;
        added.append({ QStringLiteral("Phone"), ftString, 15 });
        // Each row starts from the model that reconcile builds: Company has the logical name Firm,
        // Country is hidden, and T1 is joined through fields 0 and 2. Here Phone comes last, so
        // the existing indexes and joins stay as they were, and the new field is visible with its
        // physical name as logical name.
        QTest::addRow("column added")
            << added << QStringList { "New fields detected and added in table " + where }
            << QStringList { "CustNo", "Company", "City", "Country", "Phone" }
            << QStringList { "CustNo", "Firm", "City", "Country", "Phone" }
            << "0:6:0 0:1:30 0:1:15 1:1:20 0:1:15 "
            << QStringList { "join T1.0 T2.1", "join T1.2 T2.4" };

        QList<TFieldDef> lost = kCustomerDefs;
        lost.removeAt(1);
        // Losing Company moves City from index 2 to 1, so the second join must change from T1.2 to
        // T1.1 to stay on the same column. The name Firm goes with its field, and the hidden mark
        // moves along with Country.
        QTest::addRow("second column dropped")
            << lost << QStringList { "Physical table has some fields less. Table:" + where }
            << QStringList { "CustNo", "City", "Country" }
            << QStringList { "CustNo", "City", "Country" } << "0:6:0 0:1:15 1:1:20 "
            << QStringList { "join T1.0 T2.1", "join T1.1 T2.4" };

        QList<TFieldDef> swapped = kCustomerDefs;
        // Region takes the place of City, so both sides still have 4 fields and comparing counts
        // alone would find nothing. The new field goes to the end of the model's list, not to its
        // physical position, and the join on City is removed because its column is gone.
        swapped[2] = { QStringLiteral("Region"), ftString, 15 };
        QTest::addRow("one added, one dropped, same count")
            << swapped
            << QStringList { "New fields detected and added in table " + where,
                   "Physical table has some fields less. Table:" + where,
                   "Join removed: a joined field no longer exists in table " + where }
            << QStringList { "CustNo", "Company", "Country", "Region" }
            << QStringList { "CustNo", "Firm", "Country", "Region" }
            << "0:6:0 0:1:30 1:1:20 0:1:15 " << QStringList { "join T1.0 T2.1" };

        QList<TFieldDef> retyped = kCustomerDefs;
        retyped[1].size = 40;
        // A changed size is updated in place: Company goes from 30 to 40, while names, the hidden
        // mark and joins stay.
        QTest::addRow("size changed")
            << retyped
            << QStringList { "Some field types and/or sizes have been updated ! in table " + where }
            << QStringList { "CustNo", "Company", "City", "Country" }
            << QStringList { "CustNo", "Firm", "City", "Country" } << "0:6:0 0:1:40 0:1:15 1:1:20 "
            << QStringList { "join T1.0 T2.1", "join T1.2 T2.4" };

        // An empty physical list tells reconcile to remove the table from the engine. The stored
        // fields and joins are then kept unchanged, and a single missing table gives one message
        // without a closing list.
        QTest::addRow("table gone")
            << QList<TFieldDef>() << QStringList { "Table can't be opened ! \r" + where }
            << QStringList { "CustNo", "Company", "City", "Country" }
            << QStringList { "CustNo", "Firm", "City", "Country" } << "0:6:0 0:1:30 0:1:15 1:1:20 "
            << QStringList { "join T1.0 T2.1", "join T1.2 T2.4" };
    }
    void reconcile()
    {
        QFETCH(QList<TFieldDef>, physical);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, logical);
        QFETCH(QString, marks);
        QFETCH(QStringList, joins);
        FileFixture a;
        TTableMem *c = a.add(QStringLiteral("CUSTOMER"));
        TTableMem *o = a.add(QStringLiteral("ORDERS"));
        c->LogicalFieldNames[1] = QStringLiteral("Firm");
        c->FieldHidden[3] = true;
        a.model.AddJoin(c, 0, o, 1);
        QVERIFY(a.model.AddJoin(c, 2, o, 4));
        const QStringList lines = WriteModel(a.model, kWhen);

        // Only CUSTOMER is altered in the second engine. ORDERS keeps its default fields, so every
        // expected message concerns CUSTOMER.
        FileFixture b;
        if (physical.isEmpty())
            b.engine.tables.remove(QStringLiteral("CUSTOMER"));
        else
            b.engine.tables[QStringLiteral("CUSTOMER")] = physical;
        ReadModel(b.model, lines);
        QCOMPARE(b.prompt.messages(), messages);
        const TTableMem &t = *b.model.Tables[0];
        QCOMPARE(t.Fields, fields);
        QCOMPARE(t.LogicalFieldNames, logical);
        QString m;
        for (int f = 0; f < t.fieldCount(); ++f)
            m += QStringLiteral("%1:%2:%3 ")
                     .arg(t.FieldHidden[f])
                     .arg(t.FieldTypes[f])
                     .arg(t.FieldSizes[f]);
        QCOMPARE(m, marks);
        QStringList j;
        for (const auto &join : b.model.Joins)
            j << QStringLiteral("join %1.%2 %3.%4")
                     .arg(join->LeftTable->LocalAlias)
                     .arg(join->LeftFieldIndex)
                     .arg(join->RightTable->LocalAlias)
                     .arg(join->RightFieldIndex);
        QCOMPARE(j, joins);
        // A new field is listed at the end of the shape.
        QCOMPARE(t.Shape.lines.size(), qsizetype(fields.size()));
        // The line text starts with the field name and a bar. This works for every row because the
        // last field is Phone, Country or Region, never the renamed Company.
        QVERIFY(t.Shape.lines.last().text.startsWith(fields.last() + u'|'));
    }

    // A model on an alias the catalogue lacks: one box, a choice to skip, one list at the end.
    void unopenedTablesReportedOnceThenListed_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("boxes"); // "Table can't be opened !" boxes
        // The answer belongs to the question whether the remaining failures should be shown. After
        // No only the first of the three tables gets its own box; after Yes all three do. The
        // closing list names all three either way.
        QTest::addRow("skip the others") << int(TPrompt::No) << 1;
        QTest::addRow("show each") << int(TPrompt::Yes) << 3;
    }
    void unopenedTablesReportedOnceThenListed()
    {
        QFETCH(int, answer);
        FileFixture a;
        a.add(QStringLiteral("CUSTOMER"));
        a.add(QStringLiteral("ORDERS"));
        a.add(QStringLiteral("ITEMS"));
        const QStringList lines = WriteModel(a.model, kWhen);

        FileFixture b;
        b.engine.tables.clear();
        // The answer has to be queued before the read, because the question is asked while
        // ReadModel runs. One answer is enough, as the question comes once and not per table.
        b.prompt.buttons.enqueue(TPrompt::Button(answer));
        ReadModel(b.model, lines);
        QCOMPARE(b.model.Tables.size(), size_t(3));
        const QStringList messages = b.prompt.messages();
        QFETCH(int, boxes);
        // The filter text does not match the closing list, which says "tables can't be opened:",
        // so only the boxes for single tables are counted.
        QCOMPARE(messages.filter(QStringLiteral("Table can't be opened !")).size(), boxes);
        QCOMPARE(messages.first(), QStringLiteral("Table can't be opened ! \rDBDEMOS, CUSTOMER"));
        QCOMPARE(messages.last(),
            QStringLiteral("These tables can't be opened:\rDBDEMOS, CUSTOMER\rDBDEMOS, ORDERS\r"
                           "DBDEMOS, ITEMS"));
        // texts() also holds questions, which messages() leaves out, so a second question would
        // make the difference 2.
        QCOMPARE(b.prompt.texts().size(), messages.size() + 1); // the one question
    }

    void noReconciliationOutsideFullMode()
    {
        FileFixture a;
        a.add(QStringLiteral("CUSTOMER"));
        const QStringList lines = WriteModel(a.model, kWhen);
        FileFixture b;
        b.engine.tables.clear();
        // In this mode the reader must not consult the engine's tables: they are all gone, yet
        // nothing is reported and the 4 stored fields remain.
        b.model.Mode = ztmm_user;
        ReadModel(b.model, lines);
        QCOMPARE(b.prompt.texts(), QStringList());
        QCOMPARE(b.model.Tables[0]->fieldCount(), 4);
    }

    void reconcileWithRealSqliteTable()
    {
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("r.db"));
        {
            auto conn
                = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("setup"));
            conn.setDatabaseName(db);
            QVERIFY(conn.open());
            QSqlQuery q(conn);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE CUSTOMER (CustNo INTEGER, Company "
                                          "VARCHAR(30), City VARCHAR(15))")));
            conn.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("setup"));
        const QString catalog = dir.filePath(QStringLiteral("aliases.ini"));
        {
            QFile f(catalog);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[SQLDEMO]\nTYPE=SQLITE\nDATABASE=" + db.toUtf8() + "\n");
        }
        QStringList lines;
        {
            ScriptedPrompt prompt;
            TEngineSession engine(catalog, prompt);
            TDataModel model(prompt, &engine);
            QVERIFY(model.AddTable(QStringLiteral("SQLDEMO"), QStringLiteral("CUSTOMER")));
            lines = WriteModel(model, kWhen);
        }
        {
            auto conn
                = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("alter"));
            conn.setDatabaseName(db);
            QVERIFY(conn.open());
            QSqlQuery q(conn);
            // One column is added and one dropped, so the count stays at 3, and the difference can
            // only be found by name. Older SQLite libraries do not know DROP COLUMN; the driver's
            // error text is printed if a statement fails.
            QVERIFY2(q.exec(QStringLiteral("ALTER TABLE CUSTOMER ADD COLUMN Phone VARCHAR(15)")),
                qPrintable(q.lastError().text()));
            QVERIFY2(q.exec(QStringLiteral("ALTER TABLE CUSTOMER DROP COLUMN Company")),
                qPrintable(q.lastError().text()));
            conn.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("alter"));
        ScriptedPrompt prompt;
        TEngineSession engine(catalog, prompt);
        TDataModel model(prompt, &engine);
        ReadModel(model, lines);
        const QString where = QStringLiteral("SQLDEMO, CUSTOMER");
        QCOMPARE(prompt.messages(),
            (QStringList { "New fields detected and added in table " + where,
                "Physical table has some fields less. Table:" + where }));
        // The surviving stored fields keep their order and the new one follows them.
        QCOMPARE(model.Tables[0]->Fields, (QStringList { "CustNo", "City", "Phone" }));
    }

    void componentReaders()
    {
        FileFixture f;
        f.add(QStringLiteral("CUSTOMER"))->LogicaltableName = QStringLiteral("Customers");
        f.add(QStringLiteral("ORDERS"));
        f.model.ModelComment = QStringList { QStringLiteral("a"), QStringLiteral("b") };
        const QStringList lines = WriteModel(f.model, kWhen);
        // Filled beforehand to show that the reader replaces the list instead of appending to it.
        QStringList tables { QStringLiteral("stale") };
        QVERIFY(GetModelTables(lines, tables));
        // Each entry is a display name, "=:" and then alias:table. A table without a logical name
        // uses alias:table as its display name too.
        QCOMPARE(tables,
            (QStringList { "Customers=:DBDEMOS:CUSTOMER", "DBDEMOS:ORDERS=:DBDEMOS:ORDERS" }));
        QStringList comment;
        QString date;
        QVERIFY(GetModelComment(lines, comment, date));
        QCOMPARE(comment, (QStringList { "a", "b" }));
        QCOMPARE(date, storedStampOf());

        // Unlike ReadModel, these readers answer bad input with false and do not throw. Their
        // output is emptied as well, so a caller cannot take earlier results for new ones.
        QStringList wrong = lines;
        wrong[0] = QStringLiteral("V 2.01");
        QVERIFY(!GetModelTables(wrong, tables));
        QVERIFY(tables.isEmpty());
        QVERIFY(!GetModelComment(wrong, comment, date));
        QVERIFY(!GetModelComment({}, comment, date));
        QVERIFY(comment.isEmpty() && date.isEmpty());
        QStringList noMarker = lines;
        noMarker.removeAll(QStringLiteral("##MODELCOMMENT##"));
        QVERIFY(!GetModelComment(noMarker, comment, date));
        QVERIFY(!GetModelTables(lines.mid(0, 30), tables));
    }

    void loadFromFile()
    {
        QTemporaryDir dir;
        FileFixture a;
        a.buildRichModel();
        const QString path = dir.filePath(QStringLiteral("rich.dml"));
        QVERIFY(SaveModelToFile(a.model, path, kWhen));
        const QByteArray bytes = [&] {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        }();
        // The sign is stored as the single byte AB, where UTF-8 would need two bytes, and lines
        // end in CR LF. The escape stops at the P because that is not a hexadecimal digit; a
        // following letter from A to F would become part of it.
        QVERIFY(bytes.startsWith("V 2.02a\r\n\xABProprietary"));

        FileFixture b;
        // An empty path is answered with false and not with an error, in contrast to the wrong
        // file name below.
        QVERIFY(!LoadModelFromFile(b.model, QString()));
        try {
            // No file of this name was created, so the refusal cannot come from reading its
            // content.
            LoadModelFromFile(b.model, dir.filePath(QStringLiteral("rich.txt")));
            QFAIL("no error");
        } catch (const ModelError &e) {
            QCOMPARE(e.message(), QStringLiteral("File is not a valid VRH Query Builder Model !"));
        }
        QVERIFY(LoadModelFromFile(b.model, path));
        // A model loaded from a file keeps the full path as its name.
        QCOMPARE(b.model.ModelFileName, path);
        QCOMPARE(b.model.Tables.size(), size_t(3));
    }

private:
    static QString storedStampOf();
};

QString TestModelFile::storedStampOf()
{
    // The date depends on the short format of the machine's locale, so it is computed rather than
    // written out. The time is always stored with two digits per part.
    return QLocale::system().toString(kWhen.date(), QLocale::ShortFormat)
        + QStringLiteral(" 04:05:06");
}

// Creates a QCoreApplication without a GUI, so the tests run without a display. Qt needs an
// application object to load the SQL driver used by the SQLite test.
QTEST_GUILESS_MAIN(TestModelFile)
#include "tst_modelfile.moc"
