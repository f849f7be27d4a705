/*
 * Checks how an engine session reads a catalogue of database aliases and answers from it. Each
 * test writes a small INI text into a temporary directory of its own, builds a session on that
 * path and asks it for alias names, parameters or table names. A catalogue that cannot be read as
 * a whole fails in the session's constructor, while a fault in a single alias shows only when that
 * alias is used. The directory has to outlive the session's calls, since relative paths in the
 * catalogue are resolved against it.
 */
#include "engine/session.h"
#include "scriptedprompt.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestAliasCatalog : public QObject
{
    Q_OBJECT

private:
    // The file is flushed and closed when f goes out of scope on return, so a session built on the
    // returned path reads the full text. A second call on the same directory replaces the earlier
    // catalogue.
    QString writeCatalog(const QTemporaryDir &dir, const QByteArray &text)
    {
        const QString path = dir.filePath(QStringLiteral("aliases.ini"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return path;
    }

private Q_SLOTS:
    void listsAndParams()
    {
        QTemporaryDir dir;
        // The text mixes CRLF and LF line ends, both comment signs, a blank line and blanks around
        // an equals sign; none of them may show in the answers below.
        const QString path = writeCatalog(dir,
            "; sample catalogue\r\n"
            "[DBDEMOS]\r\n"
            "TYPE=SQLITE\r\n"
            "DATABASE=data/demo.db\r\n"
            "\r\n"
            "[Files]\n"
            "TYPE=STANDARD\n"
            "PATH=tables\n"
            "[Sales]\n"
            "# a server\n"
            "TYPE = POSTGRESQL\n"
            "HOST=127.0.0.1\n"
            "PORT=5433\n"
            "DATABASE=sales\n"
            "USER=clerk\n"
            "sslmode=disable\n");
        ScriptedPrompt prompt;
        TEngineSession session(path, prompt);
        // This alias lives in the session alone: the plain list has it, aliasNames(true) leaves it
        // out.
        session.addSessionAlias(
            { QStringLiteral("Scratch"), AliasType::Sqlite, QStringLiteral("SQLITE"),
                { { QStringLiteral("DATABASE"), QStringLiteral("/tmp/x.db") } }, true });

        QCOMPARE(session.aliasNames(), QStringList({ "DBDEMOS", "Files", "Sales", "Scratch" }));
        QCOMPARE(session.aliasNames(true), QStringList({ "DBDEMOS", "Files", "Sales" }));
        // The lookup ignores case, and the relative data/demo.db comes back under the catalogue's
        // directory. No such file exists here, so listing parameters does not need the database to
        // be there.
        QCOMPARE(session.aliasParams(QStringLiteral("dbdemos")),
            QStringList({ "TYPE=SQLITE", "DATABASE=" + dir.filePath("data/demo.db") }));
        QCOMPARE(session.aliasParams(QStringLiteral("Files")),
            QStringList({ "TYPE=STANDARD", "PATH=" + dir.filePath("tables") }));
        // For a server, DATABASE is a name and stays as written instead of becoming a path. A key
        // such as sslmode is passed through in its place, with its case kept.
        QCOMPARE(session.aliasParams(QStringLiteral("Sales")),
            QStringList({ "TYPE=POSTGRESQL", "HOST=127.0.0.1", "PORT=5433", "DATABASE=sales",
                "USER=clerk", "sslmode=disable" }));
        // Of the three types only STANDARD, a directory of tables, counts as local; a SQLite file
        // does not.
        QVERIFY(session.isLocalAlias(QStringLiteral("Files")));
        QVERIFY(!session.isLocalAlias(QStringLiteral("DBDEMOS")));
        QVERIFY(!session.isLocalAlias(QStringLiteral("Sales")));
        QVERIFY_THROWS_EXCEPTION(EngineError, session.aliasParams(QStringLiteral("Nowhere")));
    }

    void passwordIsNeverShownNorUsed_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("params");
        QTest::addRow("password key")
            << QByteArray("[Sales]\nTYPE=POSTGRESQL\nDATABASE=sales\nPASSWORD=hunter2\n")
            << QStringList({ "TYPE=POSTGRESQL", "DATABASE=sales" });
        QTest::addRow("passphrase of a client key")
            << QByteArray("[Sales]\nTYPE=POSTGRESQL\nDATABASE=sales\nsslpassword=hunter2\n")
            << QStringList({ "TYPE=POSTGRESQL", "DATABASE=sales" });
        // The secret sits inside the DATABASE value here, with blanks around its key, so the whole
        // connection string is left out and only TYPE remains.
        QTest::addRow("ODBC connection string") << QByteArray(
            "[Sales]\nTYPE=ODBC\nDATABASE=DRIVER=SQLite3;Database=s.db; pwd =hunter2\n")
                                                << QStringList({ "TYPE=ODBC" });
    }

    void passwordIsNeverShownNorUsed()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, params);
        QTemporaryDir dir;
        const QString path = writeCatalog(dir, text);
        ScriptedPrompt prompt;
        TEngineSession session(path, prompt);
        QCOMPARE(session.aliasParams(QStringLiteral("Sales")), params);
        // Listing parameters succeeds without the secret, but using the alias must throw. The
        // message has to name the problem without quoting the value, also in the row whose key is
        // spelt pwd.
        try {
            session.tableNames(QStringLiteral("Sales"));
            QFAIL("a catalogue password was accepted");
        } catch (const EngineError &e) {
            QVERIFY(!e.message().contains(QLatin1String("hunter2")));
            QVERIFY(e.message().contains(QLatin1String("password")));
        }
    }

    void badCatalogues_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("message");
        QTest::addRow("unknown type") << QByteArray("[X]\nTYPE=DB2\n") << "X"
                                      << "Alias X has an unknown type: DB2";
        // A section without TYPE is reported like an unknown type, with (none) in place of the
        // type's name.
        QTest::addRow("no type") << QByteArray("[X]\nDATABASE=a.db\n") << "X"
                                 << "Alias X has an unknown type: (none)";
        QTest::addRow("missing SQLite file")
            << QByteArray("[X]\nTYPE=SQLITE\nDATABASE=/nonexistent/none.db\n") << "X"
            << "SQLite database not found: /nonexistent/none.db";
    }

    void badCatalogues()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, alias);
        QFETCH(QString, message);
        QTemporaryDir dir;
        ScriptedPrompt prompt;
        // The session is built outside the try block: these catalogues must load, and the error
        // may come only from tableNames.
        TEngineSession session(writeCatalog(dir, text), prompt);
        try {
            session.tableNames(alias);
            QFAIL("no error");
        } catch (const EngineError &e) {
            QCOMPARE(e.message(), message);
        }
    }

    void duplicateAndMissingCatalogues()
    {
        QTemporaryDir dir;
        ScriptedPrompt prompt;
        // Section names are compared without case, so [A] and [a] are one alias given twice, which
        // the constructor refuses.
        QVERIFY_THROWS_EXCEPTION(EngineError,
            TEngineSession(writeCatalog(dir, "[A]\nTYPE=SQLITE\n[a]\nTYPE=SQLITE\n"), prompt));
        QVERIFY_THROWS_EXCEPTION(
            EngineError, TEngineSession(dir.filePath(QStringLiteral("none.ini")), prompt));
        // No path at all is allowed and gives a session without aliases, unlike the path above
        // that names a missing file.
        TEngineSession empty(QString(), prompt);
        QVERIFY(empty.aliasNames().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAliasCatalog)
#include "tst_aliascatalog.moc"
