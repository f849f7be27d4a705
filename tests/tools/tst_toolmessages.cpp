// What vrzt-sql tells on standard error, on SQLite and PostgreSQL: messages as whole console
// lines naming their file (and line), no raw bytes of a binary file, none of Qt's own
// warnings, field types in words, and progress as a percentage.

#include "commandrunner.h"
#include "pgfixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace CommandRunner;

namespace {
const QString kDemo = QStringLiteral(VRZT_DEMO_DIR);
const QString kModels = QStringLiteral(VRZT_MODELS_DIR);

// Creates the file or replaces its contents; the parent folder must exist. A failed open records a
// test failure and returns from this helper only. The QFile closes as it leaves scope, so the
// bytes are written out before a command reads them.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write(bytes);
}

// Standard error without libpq's note on the tests' empty password file.
QByteArray messages(const QByteArray &err)
{
    // Splitting and joining on the same byte keeps a final newline, because the empty piece after
    // it survives. progress() relies on that when it compares the end of the output.
    QList<QByteArray> lines = err.split('\n');
    lines.removeIf([](const QByteArray &l) { return l.startsWith("WARNING: password file"); });
    return lines.join('\n');
}

// Newline is the one control byte let through, so a tab, a carriage return or an escape counts as
// raw. Bytes from 0x80 up pass, which leaves UTF-8 text in file names alone.
bool hasRawBytes(const QByteArray &text)
{
    for (const char c : text) {
        // Plain char may be signed: 0xC3 would then be negative and wrongly fall below 0x20.
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && b != '\n') || b == 0x7f)
            return true;
    }
    return false;
}
} // namespace

// initTestCase() writes the input files and the alias catalogue once, and the rows of both tests
// share them. Each test runs the real command and judges it by its exit code and output.
class TestToolMessages : public QObject
{
    Q_OBJECT

private:
    PgFixture m_pg;
    QTemporaryDir m_dir;
    // Path of the catalogue, empty until initTestCase() has run, so withAliases() is of use only
    // after that.
    QString m_aliases;

    QString path(const QString &name) const { return m_dir.filePath(name); }
    QStringList withAliases(QStringList args) const
    {
        return args << QStringLiteral("--aliases") << m_aliases;
    }

private Q_SLOTS:
    void initTestCase()
    {
        VRZT_REQUIRE_POSTGRES(m_pg);
        QVERIFY(m_dir.isValid());
        // The extra lines define SQLDEMO next to PGDEMO, so one catalogue serves the rows of both
        // databases.
        m_aliases = m_pg.writeAliasCatalogue(m_dir.path(), QStringLiteral("PGDEMO"), false,
            { "[SQLDEMO]", "TYPE=SQLITE", "DATABASE=" + kDemo + "/sample.db" });

        writeFile(path("old.DML"), "V 2.01\r\nsomething\r\n");
        QByteArray binary;
        // Each byte value once, 0 to 255, so the file holds NUL, escape and invalid UTF-8 that a
        // careless message would echo.
        for (int i = 0; i < 256; ++i)
            binary.append(char(i));
        writeFile(path("binary.DML"), binary);
        writeFile(path("empty.DML"), QByteArray());
        // A query naming its model by a path with a NUL byte, which Qt warns of on its own.
        QFile query(kModels + QStringLiteral("/simple1.QRY"));
        QVERIFY(query.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = query.readAll().split('\n');
        // The sixth line of the query, so the model must have at least six. The length is given
        // because the literal would otherwise end at its NUL: 6 letters, the NUL, 4 for ".DML" and
        // the carriage return make 12. The return is kept since splitting at '\n' leaves it on the
        // other lines too.
        lines[5] = QByteArray("simple\0.DML\r", 12);
        writeFile(path("nul.QRY"), lines.join('\n'));
        writeFile(path("garbled.ini"), "[SQLDEMO]\nTYPE=SQLITE\nDATABASE " + kDemo.toUtf8()
                + "/sample.db\n");
        writeFile(path("keyfirst.ini"), "TYPE=SQLITE\n[SQLDEMO]\n");
    }

    void messageLines_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("expected"); // parts of the one message line
        QTest::addColumn<QString>("absent");

        // The file's first line ends in "\r\n"; a return carried into the message would be caught
        // by hasRawBytes().
        QTest::addRow("version message with a carriage return")
            << QStringList { "run", path("old.DML") }
            << QStringList { path("old.DML"), "Bad file version: V 2.01 DM Version: V 2.02a" }
            << QString();
        QTest::addRow("binary model file")
            << QStringList { "run", path("binary.DML") }
            << QStringList { path("binary.DML"), "Bad file version: (binary data)" } << QString();
        QTest::addRow("empty model file")
            << QStringList { "run", path("empty.DML") }
            << QStringList { path("empty.DML"), "Bad file version: (empty file)" } << QString();
        // The command must still fail with its own message, while Qt's text may appear nowhere in
        // the output, not even on an earlier line.
        QTest::addRow("Qt's own warning on a broken file name")
            << QStringList { "sql", kModels + "/simple1.DML", path("nul.QRY") }
            << QStringList { "another model" } << "Broken filename";
        QTest::addRow("binary settings file")
            << QStringList { "sql", kModels + "/simple1.DML", "--settings", path("binary.DML") }
            << QStringList { path("binary.DML"), "binary data" } << QString();
        QTest::addRow("settings line without =")
            << QStringList { "sql", kModels + "/simple1.DML", "--settings", path("garbled.ini") }
            << QStringList { path("garbled.ini"), "line 3" } << QString();
        QTest::addRow("catalogue line without =")
            << QStringList { "aliases", "--aliases", path("garbled.ini") }
            << QStringList { path("garbled.ini"), "line 3" } << QString();
        QTest::addRow("catalogue key before any alias")
            << QStringList { "aliases", "--aliases", path("keyfirst.ini") }
            << QStringList { path("keyfirst.ini"), "line 1" } << QString();
        // Both copies into a level 3 table are expected to fail, so the two rows can name the same
        // target. The type has to be given as a word, not as its number.
        QTest::addRow("SQLite memo in a Paradox 3 table")
            << QStringList { "copy", "--from", "SQLDEMO", "--table", "PLANTS", "--to-paradox",
                   path("p3.db"), "--level", "3" }
            << QStringList { "of type memo" } << "of type 16";
        QTest::addRow("PostgreSQL text in a Paradox 3 table")
            << QStringList { "copy", "--from", "PGDEMO", "--table", "plants", "--to-paradox",
                   path("p3.db"), "--level", "3" }
            << QStringList { "of type memo" } << "of type 16";
    }

    void messageLines()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, expected);
        QFETCH(QString, absent);
        // The catalogue given last wins.
        const Result r = vrztSql(withAliases({}) + args);
        // Each row is a failure, so a command that merely warned and went on would not pass.
        QCOMPARE(r.exitCode, 1);
        const QByteArray err = messages(r.err);
        QVERIFY2(!hasRawBytes(err), err.toHex(' ').constData());
        // The message is one line (the copies may report their start before it).
        const QByteArray last = err.trimmed().split('\n').last();
        // Trimming above drops the final newline, without which last() would be an empty piece.
        // All parts must stand on this one line, so a message broken in two fails.
        for (const QString &part : expected)
            QVERIFY2(last.contains(part.toUtf8()), err.constData());
        // An empty string means the row has nothing to rule out; contains() would find it in any
        // output.
        if (!absent.isEmpty())
            QVERIFY2(!err.contains(absent.toUtf8()), err.constData());
    }

    void progress_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("terminal");
        QTest::addRow("SQLite, into a log") << "SQLDEMO" << "ITEMS" << false;
        QTest::addRow("PostgreSQL, into a log") << "PGDEMO" << "items" << false;
        QTest::addRow("SQLite, on a terminal") << "SQLDEMO" << "ITEMS" << true;
        QTest::addRow("PostgreSQL, on a terminal") << "PGDEMO" << "items" << true;
    }

    void progress()
    {
        QFETCH(QString, from);
        QFETCH(QString, table);
        QFETCH(bool, terminal);
        // The alias and the suffix give each row its own file, such as SQLDEMO-l.dbf and
        // SQLDEMO-t.dbf, so no copy meets the result of another.
        const QString target = path(from + (terminal ? "-t.dbf" : "-l.dbf"));
        const QStringList args = withAliases({ "copy", "--from", from, "--table", table,
            "--to-dbase", target, "--yes" });
        QByteArray err;
        if (terminal) {
            // script(1) gives the command a terminal and passes on what it writes there.
            const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
            if (script.isEmpty())
                QSKIP("script(1) is not installed");
            QStringList quoted;
            // The command passes through a shell, so each argument is put in single quotes and a
            // quote inside it is closed, escaped and reopened: it's becomes 'it'\''s'.
            for (const QString &a : QStringList { vrztSqlPath() } + args)
                quoted << u'\'' + QString(a).replace(u'\'', QLatin1String("'\\''")) + u'\'';
            QProcess p;
            // With -e script returns the exit code of the command, which the check below needs; -q
            // drops its own start and end notes, and the typescript goes to /dev/null.
            p.start(script, { "-qec", quoted.join(u' '), "/dev/null" });
            QVERIFY(p.waitForFinished(60000));
            QCOMPARE(p.exitCode(), 0);
            // A terminal merges both output streams, so the progress arrives on standard output,
            // possibly among other text. Hence the search with contains() instead of a comparison
            // of the whole.
            err = p.readAllStandardOutput();
            QVERIFY2(err.contains("\r100% Records copied: 615\x1b[K\r\n"), err.constData());
        } else {
            const Result r = vrztSql(args);
            QVERIFY2(r.exitCode == 0, r.err.constData());
            err = messages(r.err);
            // A log cannot overwrite a line, so a return to its start would only clutter it.
            QVERIFY2(!err.contains('\r'), err.constData());
            // A line for each report shown, the last one complete.
            QVERIFY2(err.startsWith("0% Records copied: 0\n"), err.constData());
            // The leading newline proves that the last report starts a line of its own.
            QVERIFY2(err.endsWith("\n100% Records copied: 615\n"), err.constData());
        }
    }
};

QTEST_GUILESS_MAIN(TestToolMessages)
#include "tst_toolmessages.moc"
