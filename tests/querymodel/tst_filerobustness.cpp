// Every reader of stored files fed truncated and randomly damaged variants of valid files:
// none may crash, a truncated file is always reported, and whatever a reader leaves behind is
// a consistent model.

#include "base/textlist.h"
#include "filefixture.h"
#include "querymodel/mdlimport.h"
#include "querymodel/modelfile.h"
#include "querymodel/queryfile.h"
#include "querymodel/settings.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Variants tried by each damage test. The generators there have constant seeds, so the same
// variant number meets the same damage on each run.
constexpr int kVariants = 400;

// Returns a copy of the lines after one to three random edits. An edit may undo or repeat an
// earlier one, so a variant can still be a valid file; callers must not expect an error from it.
QStringList damaged(const QStringList &lines, QRandomGenerator &random)
{
    // Whole-line replacements: the limits of a 32-bit int, section markers in the wrong place, and
    // malformed ini lines.
    static const QStringList values { "-1", "0", "1", "2", "99", "2147483647", "-2147483648",
        "100000", "", "x", "V 2.02a", "##MODELCOMMENT##", "##QUERYCOMMENT##", "T1", "*CalcFld",
        "[Tables]", "N=5", "=", "[", "1=", "A=:X:,Y,Z" };
    QStringList out = lines;
    // bounded(3) gives 0 to 2, hence one to three edits. The loop ends early once removals have
    // emptied the list, because no index is valid then.
    const int edits = 1 + random.bounded(3);
    for (int e = 0; e < edits && !out.isEmpty(); ++e) {
        const int at = random.bounded(int(out.size()));
        switch (random.bounded(6)) {
        case 0:
            out.removeAt(at);
            break;
        case 1:
            out.insert(at, out.at(random.bounded(int(out.size()))));
            break;
        case 2:
            out[at] = values.at(random.bounded(int(values.size())));
            break;
        case 3:
            out.swapItemsAt(at, random.bounded(int(out.size())));
            break;
        case 4:
            // The + 1 lets the cut keep the whole line and keeps the bound above zero for an empty
            // line.
            out[at] = out.at(at).left(random.bounded(out.at(at).size() + 1));
            break;
        default:
            // The upper bound is excluded, so the number lies between -3 and 39.
            out[at] = QString::number(random.bounded(-3, 40));
            break;
        }
    }
    return out;
}

// Query lines refer to tables and fields of a model, so the query tests call this again on a new
// fixture before reading. It must build the same model as in initTestCase, or even undamaged lines
// would not fit.
void richModelAndQuery(FileFixture &f)
{
    f.buildRichModel();
    TQueryDef &q = f.model.Query;
    q.AddFieldColumn(f.model.Tables[0].get(), 1);
    q.SetSort(1, false);
    q.AddFieldColumn(f.model.Tables[1].get(), 3);
    q.SetGroup(2);
    q.AddCalcColumn(f.model.FindUserFieldByName(QStringLiteral("Margin")));
    q.AddCalcColumn(f.model.FindUserFieldByName(QStringLiteral("Total")));
    // Inserted last, since SetSort and SetGroup above address columns by number. The former second
    // column becomes the third, with an empty one before it.
    q.Columns.insert(1, TQueryColumn());
    q.GlobalWhere = QStringLiteral("T1.CustNo > 0");
    q.QueryComment = QStringList { QStringLiteral("c") };
}

QString writeTemp(const QTemporaryDir &dir, const QString &name, const QStringList &lines)
{
    const QString path = dir.filePath(name);
    TextList(lines).saveToFile(path);
    return path;
}
} // namespace

class TestFileRobustness : public QObject
{
    Q_OBJECT

    QStringList m_model;
    // Like m_model, filled once in initTestCase and then only read; the tests work on copies.
    QStringList m_query;

private Q_SLOTS:
    void initTestCase()
    {
        FileFixture f;
        richModelAndQuery(f);
        m_model = WriteModel(f.model);
        m_query = WriteQuery(f.model);
    }

    // Tries each length from no line up to one line short of the full file. The two smaller
    // readers have no expected result here: they just have to return without throwing, whatever
    // the cut.
    void truncatedModelIsAlwaysReported()
    {
        for (int n = 0; n < m_model.size(); ++n) {
            FileFixture f;
            QVERIFY_THROWS_EXCEPTION(ModelError, ReadModel(f.model, m_model.mid(0, n)));
            QVERIFY2(brokenInvariant(f.model).isEmpty(), qPrintable(brokenInvariant(f.model)));
            QStringList tables;
            QStringList comment;
            QString date;
            GetModelTables(m_model.mid(0, n), tables);
            GetModelComment(m_model.mid(0, n), comment, date);
        }
    }

    void damagedModels()
    {
        // One generator runs through all variants, so variant 7 depends on the draws made for 0 to
        // 6. To reproduce a failure, run the loop from the start.
        QRandomGenerator random(20261230);
        for (int v = 0; v < kVariants; ++v) {
            const QStringList lines = damaged(m_model, random);
            FileFixture f;
            try {
                ReadModel(f.model, lines);
            } catch (const ModelError &) { }
            QVERIFY2(brokenInvariant(f.model).isEmpty(),
                qPrintable(QStringLiteral("variant %1: %2").arg(v).arg(brokenInvariant(f.model))));
            QStringList tables;
            QStringList comment;
            QString date;
            GetModelTables(lines, tables);
            GetModelComment(lines, comment, date);
        }
    }

    // A cut of up to four lines is refused with false and a prompt; from five lines on, the reader
    // throws ModelError. In both cases the model it was reading into must stay consistent.
    void truncatedQueryIsAlwaysReported()
    {
        for (int n = 0; n < m_query.size(); ++n) {
            FileFixture f;
            richModelAndQuery(f);
            if (n < 5) {
                QVERIFY(!ReadQuery(f.model, m_query.mid(0, n), false));
                QCOMPARE(f.prompt.texts().value(0),
                    QStringLiteral("This is a not a valid VRZT Query file !"));
            } else {
                QVERIFY_THROWS_EXCEPTION(ModelError, ReadQuery(f.model, m_query.mid(0, n), false));
            }
            QVERIFY2(brokenInvariant(f.model).isEmpty(), qPrintable(brokenInvariant(f.model)));
        }
    }

    void damagedQueries()
    {
        QRandomGenerator random(4711);
        for (int v = 0; v < kVariants; ++v) {
            const QStringList lines = damaged(m_query, random);
            FileFixture f;
            richModelAndQuery(f);
            try {
                // Even variants pass true and odd ones false, so both settings of the last
                // argument meet damaged input.
                ReadQuery(f.model, lines, v % 2 == 0);
            } catch (const ModelError &) { }
            QVERIFY2(brokenInvariant(f.model).isEmpty(),
                qPrintable(QStringLiteral("variant %1: %2").arg(v).arg(brokenInvariant(f.model))));
            QStringList comment;
            QString date;
            GetQueryComment(lines, comment, date);
        }
    }

    // Writes a valid settings file and a valid profile first and damages copies of their lines.
    // ReadSettings stands outside the try block, so an exception from it fails the test, while
    // ReadProfile may refuse a file with one particular message.
    void damagedSettingsAndProfiles()
    {
        QTemporaryDir dir;
        TSettingsFile file(ProfileFolders { dir.path(), QString(), true });
        TModelerSettings s;
        s.Options.AsOperator = QStringLiteral(" AS ");
        file.setFileName(QStringLiteral("s.ini"));
        file.WriteSettings(s);
        file.WriteProfile(dir.filePath(QStringLiteral("p.DBM")), s.Options, QStringLiteral("db"));
        const QStringList ini
            = TextList::loadFromFile(dir.filePath(QStringLiteral("s.ini"))).lines();
        const QStringList dbm
            = TextList::loadFromFile(dir.filePath(QStringLiteral("p.DBM"))).lines();
        QRandomGenerator random(99);
        for (int v = 0; v < kVariants; ++v) {
            writeTemp(dir, QStringLiteral("d.ini"), damaged(ini, random));
            const QString profile = writeTemp(dir, QStringLiteral("d.DBM"), damaged(dbm, random));
            file.setFileName(QStringLiteral("d.ini"));
            TModelerSettings read;
            file.ReadSettings(read);
            QVERIFY(!read.Options.SQLFunctions.isEmpty());
            QVERIFY(!read.Options.AsOperator.isEmpty());
            TSQLOptions options;
            try {
                file.ReadProfile(profile, options);
            } catch (const VrError &e) {
                QCOMPARE(e.message(), QStringLiteral("This is not a valid VRZT DB Model file !"));
            }
            // Also reached after a refused profile, so a failed read must still leave a non-empty
            // AsOperator.
            QVERIFY(!options.AsOperator.isEmpty());
        }
    }

    void damagedVersionOneModels()
    {
        QTemporaryDir dir;
        const QStringList mdl
            = TextList::loadFromFile(QStringLiteral(VRZT_TEST_DATA "/sample1.MDL")).lines();
        QRandomGenerator random(1999);
        for (int v = 0; v < kVariants; ++v) {
            const QString path = writeTemp(dir, QStringLiteral("d.mdl"), damaged(mdl, random));
            FileFixture f;
            // The result is ignored because damage may or may not stop the import. No exception is
            // expected, hence no try block.
            ImportV1Model(f.model, path);
            QVERIFY2(brokenInvariant(f.model).isEmpty(), qPrintable(brokenInvariant(f.model)));
        }
    }
};

QTEST_GUILESS_MAIN(TestFileRobustness)
#include "tst_filerobustness.moc"
