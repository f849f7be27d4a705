/*
 * Checks INSERT, UPDATE and DELETE on Paradox and dBase tables, from the statement down to the
 * bytes left on disk. Most tests write the same small PEOPLE table into a temporary folder, change
 * it through run() or TableChange, and read it back with records(). Where nothing may change,
 * snapshot() compares the whole folder before and after. Other tests put a folder into the state
 * of an interrupted change, or kill a process while it writes, and then rely on opening the table
 * to bring it into order. The last two have outside programs read the result.
 */
#include "tablefiles/dbase.h"
#include "tablefiles/localchange.h"
#include "tablefiles/localdatabase.h"
#include "tablefiles/paradox.h"
#include "tablefiles/tablechange.h"
#include "thirdparty.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The memo mixes accented letters, a line break and the euro sign, which Windows-1252 can store
// but Latin-1 cannot. A wrong code page or a changed line end therefore shows up.
const QString kMemo = QStringLiteral("Caf\u00e9 M\u00fcller\r\nsecond line \u20ac");

// The same table in either format: PEOPLE.DB (with an auto-increment key) or PEOPLE.DBF.
QString writePeople(const QString &dir, TableFormat format)
{
    if (format == TableFormat::Paradox) {
        const QString path = dir + u"/PEOPLE.DB";
        PxWriter w(path,
            { { "Id", ftAutoInc, 0 }, { "Name", ftString, 20 }, { "Score", ftFloat, 0 },
                { "Joined", ftDate, 0 }, { "Notes", ftMemo, 0 } });
        // At 300 characters this memo is longer than a Paradox record keeps in itself, so it has
        // to be fetched from the memo file.
        w.append({ 1, "Ann", 1.5, QDate(2001, 2, 3), QString(300, u'a') });
        w.append({ 2, "Bob", 2.25, QVariant(), kMemo });
        w.append({ 3, "Cy", QVariant(), QDate(1999, 12, 31), QVariant() });
        w.finish();
        return path;
    }
    const QString path = dir + u"/PEOPLE.DBF";
    DbfWriter w(path,
        { { "Id", ftInteger, 0 }, { "Name", ftString, 20 }, { "Score", ftFloat, 0 },
            { "Joined", ftDate, 0 }, { "Notes", ftMemo, 0 } });
    // At 600 characters the memo is larger than the usual 512-byte block of a dBase memo file.
    w.append({ 1, "Ann", 1.5, QDate(2001, 2, 3), QString(600, u'a') });
    w.append({ 2, "Bob", 2.25, QVariant(), kMemo });
    w.append({ 3, "Cy", QVariant(), QDate(1999, 12, 31), QVariant() });
    w.finish();
    return path;
}

// Null is tested first, because an empty variant would otherwise turn into an empty text and look
// like a stored one.
QString text(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    if (v.metaType().id() == QMetaType::Double)
        return QString::number(v.toDouble());
    const QString s = v.toString();
    // A long text keeps its first 12 characters and its size, so 300 times "a" becomes
    // "aaaaaaaaaaaa~300" and a memo cut short is noticed. Two texts with the same start and size
    // look alike, so a test that depends on the whole memo has to compare the value itself.
    return s.size() > 12 ? s.left(12) + u'~' + QString::number(s.size()) : s;
}

// The records as our reader gives them, "|" between values; long texts as their start and size.
QStringList records(const QString &file)
{
    // Opening the table this way also settles a change that was left unfinished, which
    // interruptedChanges depends on. The reader is gone when the function returns, so the file is
    // free for the next change.
    auto reader = openTableFile(file);
    QStringList out;
    while (reader->next()) {
        QStringList row;
        for (int i = 0; i < reader->fields().size(); ++i)
            row << text(reader->value(i));
        out << row.join(u'|');
    }
    return out;
}

// Every file of a folder with the digest of its bytes, hidden ones too.
QStringList snapshot(const QString &dir)
{
    QStringList out;
    // Folders are listed as well, so a staging folder left behind shows up even when it is empty.
    // A folder cannot be opened as a file and gets an empty digest.
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        QByteArray digest;
        if (f.open(QIODevice::ReadOnly))
            digest = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex();
        out << QDir(dir).relativeFilePath(path) + u' ' + QString::fromLatin1(digest);
    }
    // QDirIterator promises no order, so the list is sorted to make two snapshots comparable.
    out.sort();
    return out;
}

// Runs one statement and returns the number of records it changed. Each call opens a new
// LocalDatabase, so a statement sees what the one before it left on disk and nothing kept in
// memory.
qint64 run(const QString &dir, const QString &sql, const QVariantList &params = {})
{
    LocalDatabase db(dir);
    const auto change = parseLocalChange(sql);
    if (!change)
        throw EngineError(QStringLiteral("not a change"));
    return runLocalChange(db, *change, params);
}

const QString kAnn300 = QStringLiteral("aaaaaaaaaaaa~300");
const QString kAnn600 = QStringLiteral("aaaaaaaaaaaa~600");
// Made by text() itself: the memo has 26 characters, so this is "Café Müller", the carriage return
// and "~26". kMemo is defined earlier in the same file and is therefore initialised first.
const QString kBobMemo = text(kMemo);

} // namespace

class TestTableChanges : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each statement on a fresh table: the records changed and the table after it. "#" in the
    // expected rows stands for the first field's auto-increment value on Paradox and the
    // number given on dBase.
    void statements_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<qint64>("changed");
        QTest::addColumn<QStringList>("after");
        // Both formats run the same statements with the same expected rows, apart from the length
        // of Ann's memo and the extension in the last statement.
        for (TableFormat format : { TableFormat::Paradox, TableFormat::DBase }) {
            const bool px = format == TableFormat::Paradox;
            const char *tag = px ? "Paradox" : "dBase";
            const QString ann = QStringLiteral("1|Ann|1.5|2001-02-03|") + (px ? kAnn300 : kAnn600);
            const QString bob = QStringLiteral("2|Bob|2.25|NULL|") + kBobMemo;
            const QString cy = QStringLiteral("3|Cy|NULL|1999-12-31|NULL");
            // The field list has Notes before Joined and leaves out Score. The values must follow
            // the list and not the order of the table, and the field that is not named becomes
            // NULL.
            QTest::addRow("%s: insert with a field list", tag)
                << int(format)
                << "INSERT INTO PEOPLE (Id, Name, Notes, Joined) VALUES (4, 'D\u00e9', 'x' || char(13, 10) || 'y', '2024-02-29')"
                << QVariantList() << qint64(1)
                << QStringList { ann, bob, cy, "4|D\u00e9|NULL|2024-02-29|x\r\ny" };
            // The same quotes enclose the table, the field names and the constant "Ed"; only their
            // place in the statement tells them apart.
            QTest::addRow("%s: insert of several rows, quoted names", tag)
                << int(format)
                << "INSERT INTO \"PEOPLE\" (\"Id\", \"Name\") VALUES (7, \"Ed\"), (8, 'Flo')"
                << QVariantList() << qint64(2)
                << QStringList { ann, bob, cy, "7|Ed|NULL|NULL|NULL", "8|Flo|NULL|NULL|NULL" };
            // The new records 12 and 13 satisfy Id > 1 themselves, yet the count must be 2: the
            // query may not see what the statement adds. Bob's 2.25 doubles to 4.5, and Cy's NULL
            // stays NULL.
            QTest::addRow("%s: insert from a query on the same table", tag)
                << int(format)
                << "INSERT INTO PEOPLE SELECT Id + 10, Name || '2', Score * 2, Joined, Notes FROM PEOPLE WHERE Id > 1"
                << QVariantList() << qint64(2)
                << QStringList { ann, bob, cy, "12|Bob2|4.5|NULL|" + kBobMemo,
                       "13|Cy2|NULL|1999-12-31|NULL" };
            // The apostrophes arrive in bound values and need no doubling, unlike those in the
            // text of a statement.
            QTest::addRow("%s: insert with value marks", tag)
                << int(format) << "INSERT INTO PEOPLE (Id, Name, Score, Notes) VALUES (?, ?, ?, ?)"
                << QVariantList { 5, QStringLiteral("O'Hara"), 0.5, QStringLiteral("it's") }
                << qint64(1) << QStringList { ann, bob, cy, "5|O'Hara|0.5|NULL|it's" };
            QTest::addRow("%s: update with a condition", tag)
                << int(format)
                << "UPDATE PEOPLE SET Score = Score + 1, Notes = 'new ' || Name WHERE Score IS NOT NULL"
                << QVariantList() << qint64(2)
                << QStringList { "1|Ann|2.5|2001-02-03|new Ann", "2|Bob|3.25|NULL|new Bob", cy };
            QTest::addRow("%s: update through a correlation name and a subquery", tag)
                << int(format)
                << "UPDATE PEOPLE P SET Joined = '2020-01-01' WHERE P.Id = (SELECT MAX(Id) FROM PEOPLE)"
                << QVariantList() << qint64(1)
                << QStringList { ann, bob, "3|Cy|NULL|2020-01-01|NULL" };
            // The marks are filled from left to right through SET and then WHERE, and an empty
            // QVariant clears the field.
            QTest::addRow("%s: update with value marks", tag)
                << int(format) << "UPDATE PEOPLE SET Name = ?, Notes = ? WHERE Id = ?"
                << QVariantList { QStringLiteral("B\u00f6b"), QVariant(), 2 } << qint64(1)
                << QStringList { ann, "2|B\u00f6b|2.25|NULL|NULL", cy };
            QTest::addRow("%s: update that matches nothing", tag)
                << int(format) << "UPDATE PEOPLE SET Name = 'Z' WHERE Id > 99" << QVariantList()
                << qint64(0) << QStringList { ann, bob, cy };
            // LIKE in SQLite ignores the case of ASCII letters, so 'b%' finds Bob. The closing
            // semicolon is accepted.
            QTest::addRow("%s: delete with a condition", tag)
                << int(format) << "DELETE FROM PEOPLE WHERE Name LIKE 'b%' OR Id = 3;"
                << QVariantList() << qint64(2) << QStringList { ann };
            QTest::addRow("%s: delete of every record", tag)
                << int(format) << "DELETE FROM 'PEOPLE." + QString(px ? "DB" : "DBF") + "'"
                << QVariantList() << qint64(3) << QStringList {};
        }
    }
    void statements()
    {
        QFETCH(int, format);
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        QFETCH(qint64, changed);
        QFETCH(QStringList, after);
        QTemporaryDir dir;
        const QString file = writePeople(dir.path(), TableFormat(format));
        QCOMPARE(run(dir.path(), sql, params), changed);
        QCOMPARE(records(file), after);
        // After a completed change the staging folder must be gone, also when the statement
        // matched no record.
        QVERIFY(!QFileInfo::exists(TableChanges::stagingFolder(file)));
    }

    // A new record's empty auto-increment field gets the number after the highest one given,
    // even when that record has been deleted since.
    void autoIncrementGoesOn()
    {
        QTemporaryDir dir;
        const QString file = writePeople(dir.path(), TableFormat::Paradox);
        // Removing the record with the highest number shows that the next one comes from the
        // counter in the file: the numbers go on with 4, where counting from the records left
        // would give 3 again.
        run(dir.path(), QStringLiteral("DELETE FROM PEOPLE WHERE Id = 3"));
        run(dir.path(), QStringLiteral("INSERT INTO PEOPLE (Name) VALUES ('Di'), ('Ed')"));
        QCOMPARE(records(file).mid(2),
            QStringList({ "4|Di|NULL|NULL|NULL", "5|Ed|NULL|NULL|NULL" }));
        // The counter holds the last number given, 5, and not the next one to give.
        QCOMPARE(PxReader(file).autoIncrement(), 5);
    }

    // A statement that fails leaves every file of the folder as it was.
    void failuresChangeNothing_data()
    {
        // The message column holds a part that the error must contain, not the whole text.
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");
        for (TableFormat format : { TableFormat::Paradox, TableFormat::DBase }) {
            const char *tag = format == TableFormat::Paradox ? "Paradox" : "dBase";
            QTest::addRow("%s: unknown field", tag)
                << int(format) << "UPDATE PEOPLE SET Age = 3" << "Table PEOPLE has no field Age";
            QTest::addRow("%s: unknown table", tag)
                << int(format) << "DELETE FROM NOBODY" << "Table does not exist: NOBODY";
            // "Cy" and the 21 characters added make 23, more than the 20 of the field. The text is
            // refused and not cut.
            QTest::addRow("%s: a text too long for its field", tag)
                << int(format) << "UPDATE PEOPLE SET Name = Name || '-0123456789abcdefghij' WHERE Id = 3"
                << "is longer than 20 characters";
            QTest::addRow("%s: a text for a number", tag)
                << int(format) << "UPDATE PEOPLE SET Score = 'many'" << "is not a number";
            QTest::addRow("%s: fewer values than fields", tag)
                << int(format) << "INSERT INTO PEOPLE VALUES (9, 'x')"
                << "INSERT gives 2 values for 5 fields";
            // Field names are compared without regard to case, so Name and name are the same
            // field.
            QTest::addRow("%s: a field set twice", tag)
                << int(format) << "UPDATE PEOPLE SET Name = 'a', name = 'b'"
                << "SET names the field Name twice";
            // The snowman has no place in Windows-1252. The change has to fail, as replacing the
            // character would lose it without notice.
            QTest::addRow("%s: a character outside Windows-1252", tag)
                << int(format) << "UPDATE PEOPLE SET Notes = 'snow \u2603' WHERE Id = 1"
                << "outside the Windows-1252 code page";
            QTest::addRow("%s: a syntax error in the condition", tag)
                << int(format) << "DELETE FROM PEOPLE WHERE Id = = 1" << "syntax error";
            QTest::addRow("%s: a table of another alias", tag)
                << int(format) << "DELETE FROM \":OTHER:PEOPLE\""
                << "A change is made to a table of the statement's own alias";
            // Taken as a text, "Name" would overwrite the memo of every record with the same word,
            // so the statement is refused when a field has that name.
            QTest::addRow("%s: a column meant in double quotes", tag)
                << int(format) << "UPDATE PEOPLE SET Notes = \"Name\""
                << "write PEOPLE.\"Name\" for the column";
        }
    }
    void failuresChangeNothing()
    {
        QFETCH(int, format);
        QFETCH(QString, sql);
        QFETCH(QString, message);
        QTemporaryDir dir;
        writePeople(dir.path(), TableFormat(format));
        const QStringList before = snapshot(dir.path());
        try {
            run(dir.path(), sql);
            QFAIL("the statement ran");
        } catch (const EngineError &e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
        QCOMPARE(snapshot(dir.path()), before);
    }

    // There are two ways to say no. Another kind of statement gives an empty result, so the caller
    // can treat it differently, while one that begins as a change but lacks its SET or FROM
    // throws.
    void statementsThatAreNoChange()
    {
        QVERIFY(!parseLocalChange(QStringLiteral("SELECT * FROM PEOPLE")));
        QVERIFY(!parseLocalChange(QStringLiteral("DROP TABLE PEOPLE")));
        QVERIFY_THROWS_EXCEPTION(EngineError, parseLocalChange(QStringLiteral("UPDATE PEOPLE Name = 1")));
        QVERIFY_THROWS_EXCEPTION(EngineError, parseLocalChange(QStringLiteral("DELETE PEOPLE")));
    }

    // Tables the writers cannot write back as they are stay as they are.
    void tablesThatAreReadOnly_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::addRow("keyed Paradox") << "keyed" << "keyed Paradox tables are read only";
        QTest::addRow("Paradox in code page 437") << "px437" << "its text is in code page 437";
        QTest::addRow("dBase in code page 850") << "dbf850" << "its text is in code page 850";
        QTest::addRow("FoxPro") << "fox" << "FoxPro tables are read only";
        QTest::addRow("ASCII") << "ascii" << "only dBase and Paradox tables can be changed";
    }
    void tablesThatAreReadOnly()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QString file;
        // Overwrites one byte in place and leaves the length of the file as it is, so a valid
        // table turns into one of another kind through its header alone.
        auto patch = [](const QString &path, qint64 at, char byte) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.seek(at);
            f.write(&byte, 1);
        };
        if (kind.startsWith(u"px") || kind == u"keyed") {
            file = writePeople(dir.path(), TableFormat::Paradox);
            // Code page 437 is 0x01B5 and is stored low byte first: 0xB5 at 0x6A and 0x01 at 0x6B.
            if (kind == u"keyed")
                patch(file, 4, 0); // file type 0: records in the order of a primary index
            else
                patch(file, 0x6A, char(437 & 0xFF)), patch(file, 0x6B, char(437 >> 8));
        } else if (kind == u"ascii") {
            // The schema file goes along with the text file, as it describes the fields of the
            // table.
            QFile::copy(QStringLiteral(VRZT_TEST_DATA "/COUNTRY.TXT"), dir.filePath("COUNTRY.TXT"));
            QFile::copy(QStringLiteral(VRZT_TEST_DATA "/COUNTRY.SCH"), dir.filePath("COUNTRY.SCH"));
            file = dir.filePath("COUNTRY.TXT");
        } else {
            file = writePeople(dir.path(), TableFormat::DBase);
            if (kind == u"dbf850")
                patch(file, 29, 0x02); // the language driver of code page 850
            else
                patch(file, 0, char(0xF5)); // FoxPro with memos
        }
        // The snapshot is taken after the patch, so it holds the table as the change will find it.
        const QStringList before = snapshot(dir.path());
        try {
            // Opening, removing and committing are all inside the try block, so the test does not
            // fix which of them refuses the table, only that nothing has been written by then.
            TableChange change(file);
            change.remove(0);
            change.commit();
            QFAIL("changed");
        } catch (const TableFileError &e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
        QCOMPARE(snapshot(dir.path()), before);
    }

    // An edit checks the record still holds what was read.
    void expectedRecordsAreChecked()
    {
        QTemporaryDir dir;
        const QString file = writePeople(dir.path(), TableFormat::Paradox);
        QVariantList read;
        {
            auto reader = openTableFile(file);
            reader->next();
            for (int i = 0; i < reader->fields().size(); ++i)
                read << reader->exactValue(i);
        }
        run(dir.path(), QStringLiteral("UPDATE PEOPLE SET Score = 9 WHERE Id = 1"));
        const QStringList before = snapshot(dir.path());
        TableChange change(file);
        // The values read earlier have Score 1.5 while the file now holds 9. The edit sets only
        // the field at index 1, Name, but a difference in another field is enough to refuse it.
        change.expect(0, read);
        change.update(0, { { 1, QStringLiteral("Anne") } });
        // The conflict is reported by commit(), when the record is compared, and the snapshot
        // shows that the refusal leaves no staging folder behind.
        QVERIFY_THROWS_EXCEPTION(TableFileError, change.commit());
        QCOMPARE(snapshot(dir.path()), before);
    }

    // A crash before the commit marker leaves the old table; one after it, the new table with
    // its new memos, however many of the renames were made.
    void interruptedChanges_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("state");
        for (TableFormat format : { TableFormat::Paradox, TableFormat::DBase }) {
            const char *tag = format == TableFormat::Paradox ? "Paradox" : "dBase";
            QTest::addRow("%s: files half written", tag) << int(format) << "partial";
            QTest::addRow("%s: files complete, no marker", tag) << int(format) << "unmarked";
            QTest::addRow("%s: committed, nothing renamed", tag) << int(format) << "committed";
            QTest::addRow("%s: committed, memo file renamed", tag) << int(format) << "memo moved";
            QTest::addRow("%s: committed, table renamed", tag) << int(format) << "table moved";
        }
    }
    void interruptedChanges()
    {
        QFETCH(int, format);
        QFETCH(QString, state);
        const bool px = TableFormat(format) == TableFormat::Paradox;
        const QString table = px ? QStringLiteral("PEOPLE.DB") : QStringLiteral("PEOPLE.DBF");
        const QString memo = px ? QStringLiteral("PEOPLE.MB") : QStringLiteral("PEOPLE.DBT");
        // The new version, made in a folder of its own.
        QTemporaryDir changed;
        // The new version is made by a real update in another folder, so the staged files are what
        // the code itself writes.
        const QString newFile = writePeople(changed.path(), TableFormat(format));
        run(changed.path(), QStringLiteral("UPDATE PEOPLE SET Notes = 'changed ' || Name"));
        const QStringList newRecords = records(newFile);

        QTemporaryDir dir;
        const QString file = writePeople(dir.path(), TableFormat(format));
        const QStringList oldRecords = records(file);
        const QString staging = TableChanges::stagingFolder(file);
        QVERIFY(QDir().mkpath(staging));
        // QFile::copy does not overwrite, so an existing target is removed first. This matters for
        // the states in which a file has already taken the place of the old one.
        auto stage = [&](const QString &name, const QString &to) {
            QFile::remove(to);
            QVERIFY(QFile::copy(QDir(changed.path()).filePath(name), to));
        };
        if (state == u"partial") {
            stage(table, QDir(staging).filePath(table + ".XyZ123")); // QSaveFile's temporary
        } else {
            const bool tableMoved = state == u"table moved";
            const bool memoMoved = state == u"memo moved";
            // When one file has been moved the other is still in the staging folder. Both orders
            // are tried, because a new table beside an old memo file would point to the wrong
            // texts.
            stage(table, tableMoved ? file : QDir(staging).filePath(table));
            stage(memo, memoMoved ? dir.filePath(memo) : QDir(staging).filePath(memo));
            if (state != u"unmarked") {
                // The marker is an empty file: that it exists is what separates a committed change
                // from one to be thrown away.
                QFile marker(QDir(staging).filePath("COMMIT"));
                QVERIFY(marker.open(QIODevice::WriteOnly));
            }
        }
        const bool committed = state != u"partial" && state != u"unmarked";
        // This first read has to complete or discard the change by itself, as nothing else in the
        // test does so. The second one, after the folder is gone, shows that the outcome is
        // lasting.
        QCOMPARE(records(file), committed ? newRecords : oldRecords);
        QVERIFY(!QFileInfo::exists(staging));
        QCOMPARE(records(file), committed ? newRecords : oldRecords);
    }

    // Processes killed at random moments of their changes leave a table that reads whole,
    // each record with the memo that belongs to it.
    void killedWritersLeaveWholeTables_data()
    {
        QTest::addColumn<int>("format");
        QTest::addRow("Paradox") << int(TableFormat::Paradox);
        QTest::addRow("dBase") << int(TableFormat::DBase);
    }
    void killedWritersLeaveWholeTables()
    {
        QFETCH(int, format);
        QTemporaryDir dir;
        const QString file = writePeople(dir.path(), TableFormat(format));
        // Memos longer than a Paradox record keeps in itself, so that they live in the memo file.
        const QString pad = u"'|" + QString(300, u'x') + u'\'';
        // Gives the first three records the memo form that is checked later, such as "n1-Ann|xxx",
        // so the check holds for every record from the first round on.
        run(dir.path(), "UPDATE PEOPLE SET Notes = 'n' || Id || '-' || Name || " + pad);
        // The fixed seed repeats the same waiting times on every run, though where a kill lands
        // still depends on the speed of the machine.
        QRandomGenerator random(4242);
        int before = 3;
        for (int round = 0; round < 12; ++round) {
            const pid_t child = fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                // Inserts and updates that keep every memo "n" Id "-" Name and the pad.
                for (int i = 0;; ++i) {
                    try {
                        // The rounds lie 1000 apart to keep their numbers from meeting: round 2
                        // with i = 5 gives 100 + 2000 + 5 = 2105.
                        const int id = 100 + round * 1000 + i;
                        // The first arg() replaces all three %1 with the number and the second
                        // puts the pad at %2, so record 2105 gets the name p2105 and a memo
                        // starting with n2105-p2105.
                        run(dir.path(),
                            QStringLiteral("INSERT INTO PEOPLE (Id, Name, Notes) VALUES (%1, 'p%1', 'n%1-p%1' || %2)")
                                .arg(id)
                                .arg(pad));
                        // Both expressions start from the old Name, so the memo receives the same
                        // new name as the field. Cutting at 12 characters keeps repeated updates
                        // within the field's 20. The space in "% 3" keeps it from being taken as a
                        // place for arg().
                        run(dir.path(),
                            QStringLiteral("UPDATE PEOPLE SET Name = substr('q' || Name, 1, 12), Notes = 'n' || Id || '-' || substr('q' || Name, 1, 12) || %1 WHERE Id % 3 = %2")
                                .arg(pad)
                                .arg(i % 3));
                    } catch (...) {
                        // The child must not return into the test framework it shares with its
                        // parent. Ending with _exit skips the cleanup of copied objects, and the
                        // plain exit makes WIFSIGNALED false, so a failed change fails the test.
                        _exit(3);
                    }
                }
            }
            // Waits from 20 to just under 80 milliseconds, so that the kill falls at different
            // points of a change.
            usleep(useconds_t(20000 + random.bounded(60000)));
            ::kill(child, SIGKILL);
            int status = 0;
            // The status is collected before the table is opened, so the child is surely gone and
            // no longer writing.
            waitpid(child, &status, 0);
            QVERIFY(WIFSIGNALED(status));
            auto reader = openTableFile(file);
            int rows = 0;
            while (reader->next()) {
                ++rows;
                // The whole memo is compared and not the shortened form of text(), which would
                // hide a wrong end.
                const QString expected = u'n' + reader->value(0).toString() + u'-'
                    + reader->value(1).toString() + u'|' + QString(300, u'x');
                QCOMPARE(reader->value(4).toString(), expected);
            }
            // The child only inserts and updates, so records may never become fewer. The number
            // may stay the same when the kill comes before the first insert is complete.
            QVERIFY(rows >= before);
            before = rows;
        }
    }

    // Other programs read the tables our changes write.
    void dbfreadReadsChangedTables()
    {
        const QString python = ThirdParty::python({ QStringLiteral("dbfread") });
        VRZT_REQUIRE_READER(!python.isEmpty(), "python3-dbfread");
        QTemporaryDir dir;
        const QString file = writePeople(dir.path(), TableFormat::DBase);
        run(dir.path(), QStringLiteral("DELETE FROM PEOPLE WHERE Id = 1"));
        run(dir.path(), QStringLiteral("UPDATE PEOPLE SET Notes = Notes || ' +', Score = 7.5 WHERE Id = 2"));
        run(dir.path(), QStringLiteral("INSERT INTO PEOPLE VALUES (4, 'D\u00e9', -1.25, '2024-02-29', 'new' || char(13, 10) || 'memo')"));
        // Records end with the character 0x1e because memos contain line breaks themselves.
        // Missing and empty values are both printed as None, and strict decoding turns a byte that
        // is not valid in the code page into an error.
        const QString script = QStringLiteral(
            "import sys, dbfread\n"
            "t = dbfread.DBF(sys.argv[1], encoding='cp1252', char_decode_errors='strict')\n"
            "for r in t:\n"
            "    sys.stdout.buffer.write(('|'.join('None' if v in (None, '') else str(v) for v in r.values()) + '\\x1e').encode('utf-8'))\n");
        QProcess p;
        p.start(python, { "-c", script, file });
        QVERIFY(p.waitForFinished(30000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        const QStringList theirs
            = QString::fromUtf8(p.readAllStandardOutput()).split(u'\x1e', Qt::SkipEmptyParts);
        // Ann is deleted and must not appear, Cy is untouched, and the memos are compared in full
        // with their line breaks.
        QCOMPARE(theirs,
            QStringList({ "2|Bob|7.5|None|" + kMemo + " +", "3|Cy|None|1999-12-31|None",
                "4|D\u00e9|-1.25|2024-02-29|new\r\nmemo" }));
    }

    void pxlibReadsChangedTables()
    {
#ifndef VRZT_PXDUMP
        VRZT_REQUIRE_READER(false, "pxlib (pxlib-dev)");
#else
        QTemporaryDir dir;
        const QString file = writePeople(dir.path(), TableFormat::Paradox);
        run(dir.path(), QStringLiteral("DELETE FROM PEOPLE WHERE Id = 1"));
        run(dir.path(), QStringLiteral("UPDATE PEOPLE SET Name = 'B\u00f6b', Score = 7.5 WHERE Id = 2"));
        run(dir.path(), QStringLiteral("INSERT INTO PEOPLE (Name, Joined) VALUES ('Di', '2024-02-29')"));
        QProcess p;
        p.start(QStringLiteral(VRZT_PXDUMP), { file });
        QVERIFY(p.waitForFinished(30000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        const QStringList lines
            = QString::fromLatin1(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        // One line describes the fields and one follows for each of the three records left.
        QCOMPARE(lines.size(), 4);
        QStringList names;
        // Only the part before the first colon is the field name.
        for (const QString &f : lines[0].split(u'|'))
            names << f.section(u':', 0, 0);
        QCOMPARE(names, QStringList({ "Id", "Name", "Score", "Joined", "Notes" }));
        // Turns the Julian day into a count in which 1 January of the year 1 is day 1, the form in
        // which the dump prints dates. 29 February 2024 becomes 738945.
        const qint64 day2024 = QDate(2024, 2, 29).toJulianDay() - 1721425;
        const qint64 day1999 = QDate(1999, 12, 31).toJulianDay() - 1721425;
        // Names are printed as the hex of their stored bytes: "Böb" is 42 f6 62 in Windows-1252.
        // An empty date appears as -2147483648 and an empty Score as 0. The memos show only as
        // BLOB, so their text is not checked here. Di has number 4 from the auto-increment field.
        QCOMPARE(lines.mid(1),
            QStringList({ "2|42f662|7.5|-2147483648|BLOB",
                QStringLiteral("3|4379|0|%1|BLOB").arg(day1999),
                QStringLiteral("4|4469|0|%1|BLOB").arg(day2024) }));
#endif
    }
};

QTEST_GUILESS_MAIN(TestTableChanges)
#include "tst_tablechanges.moc"
