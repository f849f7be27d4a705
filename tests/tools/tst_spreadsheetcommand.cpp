// vrzt-sql export --format spreadsheet through the bridge into a real headless LibreOffice
// Calc, of a runtime and cache folder of the test's own: the sheet saved by the bridge and read
// back from its file, and the end of a transfer whose LibreOffice is killed.

#include "commandrunner.h"
#include "thirdparty.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>

using namespace CommandRunner;

namespace {

const QString kSample = QStringLiteral(VRZT_DEMO_DIR "/sample.db");

const QString kReadSheet = QStringLiteral(VRZT_TEST_DATA "/readods.py");

} // namespace

// Setup points the runtime and cache folders into the temporary one, so the bridge and its
// LibreOffice do not meet those of the user running the tests. The tests pass m_env to vrzt-sql,
// which starts the bridge; the saved sheet is read back by a separate Python script. The socket
// and profile paths let the test find the processes again, one to stop the bridge and the other to
// kill the office.
class TestSpreadsheetCommand : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_aliases;
    QString m_python;
    QStringList m_env;

    QString path(const QString &name) const { return m_dir.filePath(name); }
    // This and profilePath repeat where the programs put things under the folders named in m_env.
    // If either place changes there, stopBridge or officePids no longer finds its target.
    QString socketPath() const { return path(QStringLiteral("run/vrzt-calc/headless.sock")); }
    QString profilePath() const { return path(QStringLiteral("cache/vrzt/calc-headless")); }
    QString bridge() const
    {
        // The script is expected next to the vrzt-sql program.
        return QFileInfo(vrztSqlPath()).dir().filePath(QStringLiteral("vrzt_calc_bridge.py"));
    }
    QStringList exportArgs(const QString &alias, const QString &table, const QString &save) const
    {
        return { QStringLiteral("export"), QStringLiteral("--aliases"), m_aliases,
            QStringLiteral("--alias"), alias, QStringLiteral("--table"), table,
            QStringLiteral("--format"), QStringLiteral("spreadsheet"), QStringLiteral("--save"),
            save };
    }
    // The script prints an object with the sheet's name and its rows, each cell a pair of type and
    // text. If it fails or takes over a minute, the JSON does not parse and the result is an empty
    // object, which the callers' comparisons then reject.
    QJsonObject readSheet(const QString &file)
    {
        QProcess p;
        p.start(m_python, { kReadSheet, file });
        p.waitForFinished(60000);
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }
    // The processes of the LibreOffice the bridge started for this test's profile.
    QList<qint64> officePids() const
    {
        QList<qint64> pids;
        const QByteArray profile = profilePath().toUtf8();
        // Under /proc each process has a folder named by its number, so names that are not numbers
        // are passed over.
        for (const QString &d : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool number = false;
            const qint64 pid = d.toLongLong(&number);
            if (!number)
                continue;
            QFile f(QStringLiteral("/proc/%1/cmdline").arg(d));
            // A process can end between the listing and this open, in which case it is simply left
            // out.
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray cmd = f.readAll();
            // The profile lies in this test's temporary folder, so another LibreOffice on the
            // machine does not match. Leaving out python keeps the bridge off the list:
            // killedMidTransfer has to kill the office and leave the bridge to notice.
            if (cmd.contains(profile) && cmd.contains("soffice") && !cmd.contains("python"))
                pids << pid;
        }
        return pids;
    }
    // The socket is named outright because m_env is handed to vrzt-sql only and is not set in the
    // test's own process.
    void stopBridge()
    {
        QProcess::execute(QStringLiteral("/usr/bin/python3"),
            { bridge(), QStringLiteral("--socket"), socketPath(), QStringLiteral("--stop") });
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Reading a sheet back needs a Python that has the uno module. An empty path means that
        // there is none, and cleanupTestCase uses the same sign to tell that no bridge was
        // started.
        m_python = ThirdParty::python({ QStringLiteral("uno") });
        VRZT_REQUIRE_READER(!m_python.isEmpty(), "python3-uno");
        VRZT_REQUIRE_READER(
            !ThirdParty::program(QStringLiteral("soffice")).isEmpty(), "LibreOffice (soffice)");
        QVERIFY(QDir().mkpath(path(QStringLiteral("run"))));
        // A runtime folder is meant for its owner alone, so the rights are set outright rather
        // than left to the umask.
        QFile::setPermissions(path(QStringLiteral("run")),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_env = { QStringLiteral("XDG_RUNTIME_DIR=") + path(QStringLiteral("run")),
            QStringLiteral("XDG_CACHE_HOME=") + path(QStringLiteral("cache")) };

        // Texts that read as a number or a formula, and a table long enough to be cut short.
        const QString texts = path(QStringLiteral("texts.db"));
        // T holds texts that a spreadsheet would convert if they were typed in. BIG counts from 1
        // up to 40000, as the recursion adds its last row from 39999; that length leaves time to
        // kill LibreOffice during the transfer.
        const Result made = sqliteShell(texts,
            QStringLiteral("CREATE TABLE T(CODE VARCHAR(12), F VARCHAR(30), N INTEGER);"
                           "INSERT INTO T VALUES ('01234', '=1+1', 7), ('a\"b', "
                           "'=HYPERLINK(\"http://x\")', 8);"
                           "CREATE TABLE BIG(K INTEGER, NAME VARCHAR(20));"
                           "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                           "WHERE x < 40000) INSERT INTO BIG SELECT x, 'row ' || x FROM c;"));
        QVERIFY2(made.exitCode == 0, made.err.constData());
        m_aliases = path(QStringLiteral("aliases.ini"));
        QFile f(m_aliases);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[SQLDEMO]\nTYPE=SQLITE\nDATABASE=%1\n\n[TEXTS]\nTYPE=SQLITE\n"
                               "DATABASE=%2\n")
                    .arg(kSample, texts)
                    .toUtf8());
    }

    void cleanupTestCase()
    {
        // The bridge is asked to stop first, and what is left of its LibreOffice is killed
        // afterwards. In the other order the bridge would still be running when its office
        // vanished.
        if (!m_python.isEmpty())
            stopBridge();
        for (qint64 pid : officePids())
            ::kill(pid_t(pid), SIGKILL);
    }

    void customerSavedAndReadBack()
    {
        const QString file = path(QStringLiteral("customer.ods"));
        const Result r = vrztSql(
            exportArgs(QStringLiteral("SQLDEMO"), QStringLiteral("CUSTOMER"), file), m_env);
        QVERIFY2(r.exitCode == 0, r.err.constData());
        const QJsonObject sheet = readSheet(file);
        QCOMPARE(sheet.value(QStringLiteral("name")).toString(), QStringLiteral("CUSTOMER"));
        const QJsonArray rows = sheet.value(QStringLiteral("rows")).toArray();

        // The shell's header row is kept, so the comparison covers the column names in the sheet's
        // first row as well.
        const Rows expected
            = parseCsv(sqliteShell(kSample, QStringLiteral("SELECT * FROM CUSTOMER")).out);
        Rows ours;
        for (const QJsonValue &row : rows) {
            QStringList cells;
            for (const QJsonValue &cell : row.toArray())
                cells << cell.toArray().at(1).toString();
            // A row read from the sheet can be shorter than the header when its last cells are
            // empty. Filling it with empty texts lets it match the nulls that the shell prints.
            while (cells.size() < expected.first().size())
                cells << QString();
            ours << cells;
        }
        const QString diff = compareRows(ours, expected);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        // The header row is text; the customer number a number.
        QCOMPARE(rows.at(0).toArray().at(0).toArray().at(0).toString(), QStringLiteral("string"));
        QCOMPARE(rows.at(1).toArray().at(0).toArray().at(0).toString(), QStringLiteral("float"));
    }

    void textCellsStayText()
    {
        const QString file = path(QStringLiteral("texts.ods"));
        const Result r
            = vrztSql(exportArgs(QStringLiteral("TEXTS"), QStringLiteral("T"), file), m_env);
        QVERIFY2(r.exitCode == 0, r.err.constData());
        const QJsonArray rows = readSheet(file).value(QStringLiteral("rows")).toArray();
        // One header row and the two records of T.
        QCOMPARE(rows.size(), 3);
        // The leading zero of 01234 survives, and =1+1 stays as those four characters instead of
        // turning into 2. N is checked beside them to show that real numbers still become number
        // cells.
        const QByteArray expected
            = "[[[\"string\",\"CODE\"],[\"string\",\"F\"],[\"string\",\"N\"]],"
              "[[\"string\",\"01234\"],[\"string\",\"=1+1\"],[\"float\",\"7\"]],"
              "[[\"string\",\"a\\\"b\"],[\"string\",\"=HYPERLINK(\\\"http://x\\\")\"],"
              "[\"float\",\"8\"]]]";
        QCOMPARE(QJsonDocument(rows).toJson(QJsonDocument::Compact), expected);
    }

    // LibreOffice killed while the records go in: the export ends with the launch error
    // instead of waiting for ever, and says it did not finish.
    void killedMidTransfer()
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Only the first equals sign separates name and value: section(1) returns everything after
        // it, so a value may contain more of them.
        for (const QString &e : m_env)
            env.insert(e.section(u'=', 0, 0), e.section(u'=', 1));
        p.setProcessEnvironment(env);
        p.start(vrztSqlPath(),
            exportArgs(
                QStringLiteral("TEXTS"), QStringLiteral("BIG"), path(QStringLiteral("big.ods"))));
        QVERIFY(p.waitForStarted());
        QByteArray err;
        QElapsedTimer t;
        t.start();
        // The text is collected over the reads, because the progress line can arrive in pieces.
        // The loop also ends when the program does, so an early failure shows its message at once
        // and does not use up the four minutes.
        while (!err.contains("Processing record #") && t.elapsed() < 240000
            && p.state() == QProcess::Running) {
            p.waitForReadyRead(200);
            err += p.readAllStandardError();
        }
        QVERIFY2(err.contains("Processing record #"), err.constData());
        // A record has been reported by now, so LibreOffice must be running. An empty list would
        // mean that the kill below hits nothing and the rest proves nothing.
        const QList<qint64> pids = officePids();
        QVERIFY(!pids.isEmpty());
        for (qint64 pid : pids)
            ::kill(pid_t(pid), SIGKILL);
        QVERIFY2(p.waitForFinished(240000), "the export went on waiting");
        // What was written after the last read of the loop is still in the buffer, and the error
        // message is part of it.
        err += p.readAllStandardError();
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(err.contains("Excel could not be launched"), err.constData());
        QVERIFY(!QFile::exists(path(QStringLiteral("big.ods"))));
    }
};

// No window is opened by the test itself, so a QCoreApplication is enough. The .moc include below
// belongs to the Q_OBJECT class in this source.
QTEST_GUILESS_MAIN(TestSpreadsheetCommand)
#include "tst_spreadsheetcommand.moc"
