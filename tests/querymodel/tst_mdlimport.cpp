/*
 * Checks the import of version 1 model files, ini-style text that lists tables and keeps their
 * logical names and joins in sections of their own. Tests import either the sample file or a small
 * text written to a temporary folder, then compare the model, the returned flag and the recorded
 * prompts. Joins and tables are turned into short strings, so one comparison covers their order as
 * well as their content. The last test goes through the command, which asks before it clears the
 * current model.
 */
#include "base/textlist.h"
#include "filefixture.h"
#include "querymodel/mdlimport.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
// Lists the joins in stored order. Field numbers are zero-based: "T1.0 T2.1" joins the first field
// of T1 to the second of T2.
QStringList joinsOf(const TDataModel &m)
{
    QStringList d;
    for (const auto &j : m.Joins)
        d << QStringLiteral("%1.%2 %3.%4 kind %5 op %6")
                 .arg(j->LeftTable->LocalAlias)
                 .arg(j->LeftFieldIndex)
                 .arg(j->RightTable->LocalAlias)
                 .arg(j->RightFieldIndex)
                 .arg(j->JoinKind)
                 .arg(j->JoinOperator);
    return d;
}
} // namespace

class TestMdlImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sampleFile()
    {
        FileFixture f;
        // A different prefix is set to show that imported tables are still named T1 and T2.
        f.model.Options.TablePrefix = QStringLiteral("X");
        QVERIFY(ImportV1Model(f.model, QStringLiteral(VRZT_TEST_DATA "/sample1.MDL")));
        QCOMPARE(f.prompt.texts(), QStringList());
        QCOMPARE(f.model.Tables.size(), size_t(2));
        const TTableMem &c = *f.model.Tables[0];
        QCOMPARE(c.Alias, QStringLiteral("DBDEMOS"));
        QCOMPARE(c.Table, QStringLiteral("CUSTOMER"));
        QCOMPARE(c.LocalAlias, QStringLiteral("T1"));
        QCOMPARE(c.LogicaltableName, QStringLiteral("Customers"));
        QCOMPARE(c.LogicalFieldNames, (QStringList { "Cust_No", "Company", "Town", "Country" }));
        QCOMPARE(c.FieldHidden, (QList<bool> { false, true, false, true }));
        QCOMPARE(f.model.Tables[1]->LocalAlias, QStringLiteral("T2"));
        QCOMPARE(f.model.Tables[1]->LogicalFieldNames.at(3), QStringLiteral("Paid"));
        // Stored in the second table's section, pointing to the first: the first is the left.
        QCOMPARE(joinsOf(f.model), QStringList { "T1.0 T2.1 kind 0 op 0" });
        // The counter matches the highest alias, so the next table added would be number 3.
        QCOMPARE(f.model.AliasCounter, 2);
    }

    void damagedOrOddFiles_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("tables"); // local alias:table:logical names
        QTest::addColumn<QStringList>("joins");
        // The third item of a table line names its sections: B has its names in [B], its join
        // count in [BL] and its joins in [BL1], [BL2]. S is a field of the table itself, D one of
        // the table in T. Neither table has a names section here, so their fields are all hidden
        // and print as dashes.
        QTest::addRow("join field missing is skipped")
            << "[Tables]\nC=DBDEMOS,CUSTOMER,A\nO=DBDEMOS,ORDERS,B\n[BL]\nN=2\n[BL1]\nT=CUSTOMER\n"
               "S=Nope\nD=CustNo\n[BL2]\nT=CUSTOMER\nS=CustNo\nD=CustNo\n"
            << true << QStringList { "invalid join" }
            << QStringList { "T1:CUSTOMER:-,-,-,-", "T2:ORDERS:-,-,-,-,-" }
            << QStringList { "T1.0 T2.1 kind 0 op 0" };
        // Both entries are ORDERS, so the section and not the table name must decide: [DL1]
        // belongs to T3, and T2 gets no join.
        QTest::addRow("a table listed twice has its own section and joins")
            << "[Tables]\nC=DBDEMOS,CUSTOMER,A\nFirst=DBDEMOS,ORDERS,B\nSecond=DBDEMOS,ORDERS,D\n"
               "[B]\n1=One\n[D]\n1=Two\n[DL]\nN=1\n[DL1]\nT=CUSTOMER\nS=CustNo\nD=CustNo\n"
            << true << QStringList()
            << QStringList { "T1:CUSTOMER:-,-,-,-", "T2:ORDERS:One,-,-,-,-",
                   "T3:ORDERS:Two,-,-,-,-" }
            << QStringList { "T1.0 T3.1 kind 0 op 0" };
        QTest::addRow("other table not in the model")
            << "[Tables]\nC=DBDEMOS,CUSTOMER,A\n[AL]\nN=1\n[AL1]\nT=PARTS\nS=CustNo\nD=PartNo\n"
            << true << QStringList() << QStringList { "T1:CUSTOMER:-,-,-,-" } << QStringList();
        // Tables read before the failure stay in the model; ORDERS, listed after it, is not added.
        QTest::addRow("a table that cannot be opened stops the import")
            << "[Tables]\nC=DBDEMOS,CUSTOMER,A\nX=DBDEMOS,NOPE,B\nO=DBDEMOS,ORDERS,C\n"
            << false << QStringList { "Can't get access to table:  NOPE" }
            << QStringList { "T1:CUSTOMER:-,-,-,-" } << QStringList();
        QTest::addRow("missing alias")
            << "[Tables]\nC=,CUSTOMER,A\n"
            << false << QStringList { "Alias Not Found", "Can't get access to table:  CUSTOMER" }
            << QStringList() << QStringList();
        // The count is far too large to step through number by number. The section [bl01] does not
        // pass for number 1: its join would have appeared as "T1.0 T2.0".
        QTest::addRow("join sections far apart under a huge count")
            << "[Tables]\nC=DBDEMOS,CUSTOMER,A\nO=DBDEMOS,ORDERS,B\n[BL]\nN=2000000000\n"
               "[BL1000000]\nT=CUSTOMER\nS=CustNo\nD=CustNo\n[bl01]\nT=CUSTOMER\nS=OrderNo\nD="
               "CustNo\n"
            << true << QStringList() << QStringList { "T1:CUSTOMER:-,-,-,-", "T2:ORDERS:-,-,-,-,-" }
            << QStringList { "T1.0 T2.1 kind 0 op 0" };
        // The table line has no third item, which leaves [L] as its join count section. The
        // unclosed header and the lone equals sign give no message.
        QTest::addRow("huge join count and garbage")
            << "[Tables]\nC=DBDEMOS,CUSTOMER\n[L]\nN=2000000000\n[x\n=\n"
            << true << QStringList() << QStringList { "T1:CUSTOMER:-,-,-,-" } << QStringList();
    }
    void damagedOrOddFiles()
    {
        QFETCH(QString, ini);
        QFETCH(bool, complete);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, tables);
        QFETCH(QStringList, joins);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("m.mdl"));
        TextList list;
        list.setText(ini);
        list.saveToFile(path);
        FileFixture f;
        QCOMPARE(ImportV1Model(f.model, path), complete);
        QCOMPARE(f.prompt.messages(), messages);
        QStringList t;
        for (const auto &table : f.model.Tables) {
            QStringList names;
            // A hidden field prints as a dash whatever its logical name, so the rows state names
            // just for visible fields.
            for (int i = 0; i < table->fieldCount(); ++i)
                names << (table->FieldHidden[i] ? QStringLiteral("-")
                                                : table->LogicalFieldNames[i]);
            t << table->LocalAlias + u':' + table->Table + u':' + names.join(u',');
        }
        QCOMPARE(t, tables);
        QCOMPARE(joinsOf(f.model), joins);
    }

    // Cancel must leave the existing table alone. After Ok the count is two, not three: the sample
    // brings two tables, so the earlier one was cleared.
    void commandAsksBeforeClearing()
    {
        FileFixture f;
        f.add(QStringLiteral("CUSTOMER"));
        f.prompt.buttons.enqueue(TPrompt::Cancel);
        QVERIFY(!ImportV1Command(f.model));
        QCOMPARE(f.prompt.texts(),
            QStringList { "Current settings and tables are to be cleared !\rContinue ?" });
        QCOMPARE(f.model.Tables.size(), size_t(1));

        f.prompt.reset();
        f.prompt.buttons.enqueue(TPrompt::Ok);
        // Answers the file dialog that follows the confirmation.
        f.prompt.files.enqueue(QStringList { QStringLiteral(VRZT_TEST_DATA "/sample1.MDL") });
        QVERIFY(ImportV1Command(f.model));
        QCOMPARE(f.model.Tables.size(), size_t(2));
        QCOMPARE(f.prompt.calls.last().title, QStringLiteral("Read and Display a 1.xx Model"));
    }
};

QTEST_GUILESS_MAIN(TestMdlImport)
#include "tst_mdlimport.moc"
