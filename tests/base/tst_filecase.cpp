/*
 * Checks that a file name written in any letter case, with either kind of separator, leads to the
 * right file on disk. initTestCase() fills one temporary folder that the tests share, and each
 * file there contains its own relative name. A test can therefore read the file found and see
 * which one it was, even where two names differ only in case. The fixture needs a file system that
 * tells letter cases apart.
 */
#include "base/filecase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestFileCase : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    void touch(const QString &relative)
    {
        const QString path = m_dir.filePath(relative);
        // The folder must exist before the file can be opened for writing.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(relative.toUtf8());
    }
    // A file that cannot be opened gives an empty text, which equals no fixture's content, so a
    // failed lookup fails the comparison.
    QString contentOf(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        touch(QStringLiteral("simple1.DML"));
        // On a file system that ignores case, the second file would overwrite the first.
        touch(QStringLiteral("VEN.DBF"));
        touch(QStringLiteral("ven.dbf"));
        touch(QStringLiteral("Mining1.QRY"));
        touch(QStringLiteral("MINING1.qry"));
        touch(QStringLiteral("Models/BigOne1Tbl.DML"));
    }

    // Which file a name reaches: the content of each file is its own relative name.
    void lookups_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reached");
        QTest::addRow("exact name") << "simple1.DML" << "simple1.DML";
        QTest::addRow("other case") << "Simple1.DML" << "simple1.DML";
        QTest::addRow("extension in another case") << "SIMPLE1.dml" << "simple1.DML";
        QTest::addRow("exact spelling wins over another") << "ven.dbf" << "ven.dbf";
        QTest::addRow("exact upper case wins too") << "VEN.DBF" << "VEN.DBF";
        // Neither file is spelled as asked. "MINING1.qry" comes first because capital I (0x49)
        // sorts before small i (0x69).
        QTest::addRow("two other spellings: first in name order")
            << "mining1.Qry" << "MINING1.qry";
        QTest::addRow("folder and file in other cases")
            << "models/bigone1tbl.dml" << "Models/BigOne1Tbl.DML";
        QTest::addRow("backslashes as separators")
            << "MODELS\\BigOne1Tbl.DML" << "Models/BigOne1Tbl.DML";
        QTest::addRow("dot-dot through a folder in another case")
            << "models/../SIMPLE1.dml" << "simple1.DML";
    }
    void lookups()
    {
        QFETCH(QString, name);
        QFETCH(QString, reached);
        const QString found = findFileIgnoringCase(name, m_dir.path());
        QCOMPARE(contentOf(found), reached);
    }

    void absentNamesComeBackAsWritten_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addRow("no such file") << "simple2.qry";
        QTest::addRow("no such folder") << "Reports/simple1.DML";
        // The first part exists but is a file, so nothing can lie below it.
        QTest::addRow("a file taken for a folder") << "simple1.DML/x";
    }
    void absentNamesComeBackAsWritten()
    {
        QFETCH(QString, name);
        // The expected path is the folder plus the name with its spelling untouched.
        QCOMPARE(findFileIgnoringCase(name, m_dir.path()), QDir(m_dir.path()).filePath(name));
    }

    void absolutePathsAndTheCurrentFolder()
    {
        const QString upper = QDir(m_dir.path()).filePath(QStringLiteral("MODELS/bigone1tbl.DML"));
        QCOMPARE(contentOf(findFileIgnoringCase(upper)), QStringLiteral("Models/BigOne1Tbl.DML"));

        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        const QString found = findFileIgnoringCase(QStringLiteral("Simple1.DML"));
        // The current folder belongs to the whole process, so it is restored before the checks,
        // which leave the function when they fail. The file is then still reachable only through
        // an absolute path.
        QDir::setCurrent(previous);
        QCOMPARE(contentOf(found), QStringLiteral("simple1.DML"));
        QVERIFY(QFileInfo(found).isAbsolute());
    }
};

QTEST_GUILESS_MAIN(TestFileCase)
#include "tst_filecase.moc"
