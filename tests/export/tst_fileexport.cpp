// The file destinations end to end on records held in memory: checks and questions in their
// order, the record loop's statistics, abort and failure, and what is left on disk.

#include "memorydataset.h"
#include "scriptedprompt.h"

#include "export/fileexport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kEnd = QStringLiteral("\rRead statistics and click Ok...");
const QString kAbortQuestion = QStringLiteral("DO YOU REALLY WANT TO ABORT CURRENT TRANSFER?");

// Characters that are not hex digits are skipped without an error, so a typing mistake in the
// expected bytes shows up as a failed comparison.
QByteArray hex(const char *spaced)
{
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

// The marker keeps a file that cannot be opened apart from an empty one, and it appears in the
// failure message.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// QVERIFY returns from this helper alone; a calling test is marked as failed but runs on. The file
// is closed on return, so the export finds the bytes on disk.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Numbered names in one string field.
MemoryDataset names(int count)
{
    QList<QVariantList> rows;
    // Counted from 1, so the record at index i holds the name N(i+1) and a file of three ends with
    // N3.
    for (int i = 1; i <= count; ++i)
        rows.append({ QStringLiteral("N%1").arg(i) });
    return MemoryDataset({ { QStringLiteral("NAME"), ftString, 10 } }, rows);
}

// The job points to the dataset instead of holding it, so the caller must keep it alive during the
// export. All fields are asked for, memos included, and an empty count box means all records.
ExportJob jobOf(TDataset &data, const QString &countBox = QString())
{
    QStringList fields;
    for (int i = 0; i < data.fieldCount(); ++i)
        fields << data.field(i).def.name;
    return { &data, fields, countBox };
}

// Records what the window would show; presses "Abort" when the statistics reach a record.
class Monitor : public TransferMonitor
{
public:
    // The frame takes the monitor in its constructor, so this pointer can be set only afterwards;
    // init() does that.
    ExportFrame *frame = nullptr;
    // A record number is removed when it fires. The last record is reported twice, and without the
    // removal it could press Abort twice.
    QList<qint64> abortAt;
    QList<qint64> updates;
    QList<bool> abortButton;
    // A count rather than a flag, so that a transfer ending twice would be noticed.
    int ended = 0;

    // The update is noted before the abort is requested, so the record that triggers it is in the
    // list as well.
    void statisticsUpdated(const TransferStats &s) override
    {
        updates << s.current;
        if (frame && abortAt.removeOne(s.current))
            frame->requestAbort();
    }
    void abortEnabled(bool enabled) override { abortButton << enabled; }
    void transferEnded() override { ++ended; }
};

// The last line's own line end leaves an empty piece after the split, which is dropped. An empty
// file therefore gives an empty list.
QStringList linesOf(const QByteArray &bytes)
{
    QStringList l = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

} // namespace

// The frame is declared after the prompt and the monitor it is given, so it is destroyed before
// them.
class TestFileExport : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    ScriptedPrompt m_prompt;
    Monitor m_monitor;
    std::unique_ptr<ExportFrame> m_frame;

    QString path(const QString &name) const { return m_dir.filePath(name); }
    ExportFrame &frame() { return *m_frame; }
    // An empty name stays empty, since joining it to the folder would hide the undefined file name
    // that a test needs. The delimiter is cleared so that lines hold the bare names.
    AsciiOptions ascii(const QString &file) const
    {
        AsciiOptions o;
        o.fileName = file.isEmpty() ? QString() : path(file);
        o.delimiter.clear();
        return o;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_prompt.reset();
        // This also sets the monitor's frame pointer back to null, so the pointer is assigned
        // again once the new frame exists.
        m_monitor = Monitor();
        m_frame = std::make_unique<ExportFrame>(m_prompt, &m_monitor);
        m_monitor.frame = m_frame.get();
        // Hidden files are removed as well, because tests compare the folder's full listing and a
        // leftover would spoil the next one.
        for (const QString &f : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(path(f));
    }

    void wk1OfTheTwoNames()
    {
        MemoryDataset data({ { QStringLiteral("NAME"), ftString, 10 } },
            { { QStringLiteral("A") }, { QStringLiteral("B") } });
        const ExportResult r = exportLotus(frame(), jobOf(data), path(QStringLiteral("two")));
        QVERIFY(r.complete());
        QCOMPARE(r.file, path(QStringLiteral("two.WK1")));
        QCOMPARE(readAll(r.file),
            hex("00 00 02 00 06 04"
                "0F 00 0B 00 FF 00 00 00 00 27 4E 41 4D 45 00"
                "0F 00 08 00 FF 00 00 01 00 27 41 00"
                "0F 00 08 00 FF 00 00 02 00 27 42 00"
                "01 00 00 00"));
        // One message in all: no question is asked when the destination does not exist yet.
        QCOMPARE(m_prompt.messages(), QStringList { QStringLiteral("Transfer complete.") + kEnd });
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList { QStringLiteral("two.WK1") }); // no temporary file left behind
    }

    void lotusAsksAboutTheFileItWrites()
    {
        // The name typed gets ".WK1"; that file is the one that exists and is asked about.
        writeFile(path(QStringLiteral("report.WK1")), "old sheet");
        MemoryDataset data = names(2);
        const ExportResult r = exportLotus(frame(), jobOf(data), path(QStringLiteral("report")));
        // No button was queued, so the question goes unanswered by a Yes and the export ends as
        // refused, without an exception.
        QCOMPARE(r.outcome, ExportResult::Outcome::Refused);
        QCOMPARE(m_prompt.texts(),
            QStringList { QStringLiteral("Destination sheet exists, it will be REPLACED "
                                         "!\n\rErase destination sheet ?") });
        QCOMPARE(m_prompt.calls.first().defaultButton, TPrompt::No);
        QCOMPARE(readAll(path(QStringLiteral("report.WK1"))), QByteArray("old sheet"));

        m_prompt.reset();
        // The same export again, this time with consent, to show that the refusal came from the
        // answer alone.
        m_prompt.buttons << TPrompt::Yes;
        QVERIFY(exportLotus(frame(), jobOf(data), path(QStringLiteral("report"))).complete());
        QVERIFY(readAll(path(QStringLiteral("report.WK1"))).startsWith(hex("00 00 02 00 06 04")));
    }

    void checksInTheirOrder_data()
    {
        QTest::addColumn<int>("destination"); // 3 script, 4 Lotus, 6 ASCII
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("exportable");
        QTest::addColumn<QString>("message");
        const QString none = QStringLiteral("None of the selected fields can be exported here: "
                                            "memo, binary and graphic fields are left out !");
        // Each row runs on a dataset with nothing but a memo, so the rows without a file break
        // both rules at once. The message they expect shows that the file name is checked first.
        QTest::addRow("script: no file") << 3 << "" << false << "Script file name is undefined !";
        QTest::addRow("script: only a memo") << 3 << "x.sql" << false << none;
        QTest::addRow("Lotus: no file") << 4 << "" << false << "Spreadsheet file name is undefined !";
        QTest::addRow("Lotus: only a memo") << 4 << "x.wk1" << false << none;
        QTest::addRow("ASCII: no file") << 6 << "" << false << "ASCII file name is undefined !";
        QTest::addRow("ASCII: only a memo") << 6 << "x.txt" << false << none;
    }
    void checksInTheirOrder()
    {
        QFETCH(int, destination);
        QFETCH(QString, file);
        QFETCH(QString, message);
        MemoryDataset data({ { QStringLiteral("NOTES"), ftMemo } }, { { QStringLiteral("m") } });
        const QString target = file.isEmpty() ? QString() : path(file);
        // The script gets no table name in its parameters and asks for one; without this answer it
        // would end before reaching the checks.
        m_prompt.inputs << QStringLiteral("T");
        try {
            if (destination == 3)
                exportSqlScript(frame(), jobOf(data), { target, std::nullopt });
            else if (destination == 4)
                exportLotus(frame(), jobOf(data), target);
            else
                exportAscii(frame(), jobOf(data), ascii(file));
            // Returns from the slot, so the check of the folder below runs only after the expected
            // exception.
            QFAIL("the export ran");
        } catch (const ExportError &e) {
            QCOMPARE(e.message(), message);
        }
        // The checks come before any file is created, so a refused export leaves nothing behind.
        QVERIFY(QDir(m_dir.path()).isEmpty());
    }

    void scriptTableName()
    {
        MemoryDataset data = names(1);
        // Cancel ends the export without a word; an empty name is refused before the file.
        QCOMPARE(exportSqlScript(frame(), jobOf(data), { QString(), std::nullopt }).outcome,
            ExportResult::Outcome::Refused);
        QCOMPARE(m_prompt.calls.size(), 1);
        QCOMPARE(m_prompt.calls.first().title, QStringLiteral("SQL TABLE"));
        QCOMPARE(m_prompt.calls.first().text, QStringLiteral("Enter SQL table name"));
        m_prompt.reset();
        // An empty answer differs from Cancel: it raises an error, although the file name is valid
        // this time.
        m_prompt.inputs << QString();
        QVERIFY_THROWS_EXCEPTION(ExportError,
            exportSqlScript(frame(), jobOf(data), { path(QStringLiteral("x.sql")), std::nullopt }));
        // The empty answer was used up by the export before, so this one is next in the queue. The
        // name goes into the script as typed, not in capitals.
        m_prompt.inputs << QStringLiteral("People");
        const ExportResult r
            = exportSqlScript(frame(), jobOf(data), { path(QStringLiteral("x.sql")), std::nullopt });
        QVERIFY(r.complete());
        QCOMPARE(readAll(r.file), QByteArray("INSERT INTO People(NAME) VALUES ('N1');\r\n"));
    }

    void scriptReplaceQuestion()
    {
        writeFile(path(QStringLiteral("x.sql")), "old");
        MemoryDataset data = names(1);
        // The table name is given, so no name is asked for and the replace question is the only
        // text logged.
        const SqlScriptParams params { path(QStringLiteral("x.sql")), QStringLiteral("T") };
        QCOMPARE(exportSqlScript(frame(), jobOf(data), params).outcome,
            ExportResult::Outcome::Refused);
        QCOMPARE(m_prompt.texts(),
            QStringList { QStringLiteral("Destination script exists, it will be REPLACED "
                                         "!\n\rErase destination script ?") });
        QCOMPARE(readAll(params.fileName), QByteArray("old"));
    }

    void wk1Limits()
    {
        MemoryDataset rows = names(0);
        // The dataset is empty and merely claims its size, so the error shows that the count is
        // checked before any record is read.
        rows.claimedCount = 32768; // one record more than the sheet's last row
        QVERIFY_THROWS_EXCEPTION(
            ExportError, exportLotus(frame(), jobOf(rows), path(QStringLiteral("x.wk1"))));
        rows.claimedCount = 32767;
        // The refused export left no file, so the same name raises no replace question. The
        // transfer is complete although no record came.
        QVERIFY(exportLotus(frame(), jobOf(rows), path(QStringLiteral("x.wk1"))).complete());

        QList<TFieldDef> defs;
        // F0 to F255, one column more than a sheet holds.
        for (int i = 0; i < 256; ++i)
            defs.append({ QStringLiteral("F%1").arg(i), ftInteger });
        MemoryDataset wide(defs, {});
        try {
            exportLotus(frame(), jobOf(wide), path(QStringLiteral("wide.wk1")));
            QFAIL("256 columns written");
        } catch (const ExportError &e) {
            QCOMPARE(e.message(), QStringLiteral("A WK1 sheet holds at most 255 columns, not 256 !"));
        }
        // A field left out of the sheet takes no column.
        defs.last().type = ftMemo;
        // The last field is now a memo, so F0 to F254 remain, which is exactly the limit of 255.
        // The earlier dataset is untouched, having built its fields from the old definitions.
        MemoryDataset fits(defs, {});
        QVERIFY(exportLotus(frame(), jobOf(fits), path(QStringLiteral("wide.wk1"))).complete());
    }

    void statisticsSteps_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("every");
        QTest::addRow("10 records: every record") << 10 << 1;
        QTest::addRow("100 records: every fifth") << 100 << 5;
    }
    void statisticsSteps()
    {
        QFETCH(int, n);
        QFETCH(int, every);
        MemoryDataset data = names(n);
        QVERIFY(exportAscii(frame(), jobOf(data), ascii(QStringLiteral("x.txt"))).complete());
        QList<qint64> expected;
        // For 100 records this gives 5, 10 and so on to 100. With the closing update 100 appears
        // twice, 21 entries in all.
        for (int r = every; r <= n; r += every)
            expected << r;
        expected << n; // once more at the end, so the figures shown are the final ones
        QCOMPARE(m_monitor.updates, expected);
        QCOMPARE(m_monitor.ended, 1);
        // This dataset cannot be reopened, so the export rewinds it and reads it directly.
        QCOMPARE(data.firstCalls, 1);
        // Controls are disabled while a shared dataset is being read and must be enabled again at
        // the end.
        QVERIFY(!data.controlsDisabled());
    }

    void stopsAtTheEndOfTheDataset()
    {
        MemoryDataset data = names(3);
        // The loop has to stop at eof() as well as at the count; past its end the dataset returns
        // nulls, which would add two empty lines.
        data.claimedCount = 5; // the count said more than the dataset holds
        const ExportResult r = exportAscii(frame(), jobOf(data), ascii(QStringLiteral("x.txt")));
        QVERIFY(r.complete());
        QCOMPARE(r.written, 3);
        QCOMPARE(linesOf(readAll(r.file)), QStringList({ "N1", "N2", "N3" }));
    }

    void readsACursorOfItsOwn()
    {
        // A grid showing the dataset stays on its record.
        MemoryDataset data = names(3);
        data.reopenable = true;
        // Moves the dataset to N2. The file must still begin with N1, because the reopened copy
        // starts at its first record.
        data.next();
        const ExportResult r = exportAscii(frame(), jobOf(data), ascii(QStringLiteral("x.txt")));
        QCOMPARE(linesOf(readAll(r.file)), QStringList({ "N1", "N2", "N3" }));
        // No rewind here: a call to first() would have moved the grid's record.
        QCOMPARE(data.firstCalls, 0);
        QCOMPARE(data.value(0).toString(), QStringLiteral("N2"));
    }

    void readsUncountedAsItStands()
    {
        // The command line's dataset: opened for the export, read without a count or a rerun.
        MemoryDataset data = names(10);
        // The job is changed after jobOf() because that helper leaves both switches at their
        // defaults.
        ExportJob job = jobOf(data);
        job.sharedSource = false;
        job.countFirst = false;
        const ExportResult r = exportAscii(frame(), job, ascii(QStringLiteral("x.txt")));
        QVERIFY(r.complete());
        QCOMPARE(r.written, 10);
        // -1 stands for a total that was not counted; 0 would mean that there are no records.
        QCOMPARE(r.total, -1);
        QCOMPARE(data.countCalls, 0);
        QCOMPARE(data.firstCalls, 0);
        // Without a total there is no step to report by, so the closing update is the only one.
        QCOMPARE(m_monitor.updates, QList<qint64> { 10 });
        // The outcome is changed on a copy to get the text of an aborted transfer without a total:
        // it says "after 10 records" and leaves out the "of".
        ExportResult aborted = r;
        aborted.outcome = ExportResult::Outcome::Aborted;
        QCOMPARE(endOfTransferText(aborted, false),
            QStringLiteral("Transfer aborted after 10 records.") + kEnd);
        // A sheet checks its size before it writes: it counts.
        QVERIFY(exportLotus(frame(), job, path(QStringLiteral("x"))).complete());
        QCOMPARE(data.countCalls, 1);
    }

    void countZeroWritesTheHeaderOnly()
    {
        MemoryDataset data = names(3);
        AsciiOptions o = ascii(QStringLiteral("x.txt"));
        o.header = true;
        // Zero in the box is a valid request for a file and ends as complete, with a header and no
        // records.
        const ExportResult r = exportAscii(frame(), jobOf(data, QStringLiteral("0")), o);
        QVERIFY(r.complete());
        QCOMPARE(linesOf(readAll(r.file)), QStringList { "NAME" });
        QCOMPARE(m_prompt.messages(), QStringList { QStringLiteral("Transfer complete.") + kEnd });
        m_prompt.buttons << TPrompt::Yes; // replace the file
        // The box now caps the export at 2 of the 3 records; the header is not counted as written.
        QCOMPARE(exportAscii(frame(), jobOf(data, QStringLiteral("2")), o).written, 2);
    }

    void abortNoThenYes()
    {
        writeFile(path(QStringLiteral("x.txt")), "old file");
        MemoryDataset data = names(10);
        // With 10 records the statistics come after every record, so both numbers are sure to be
        // reached.
        m_monitor.abortAt = { 3, 6 };
        // The answers are used in the order of the questions, so the replace question has to be
        // answered first.
        m_prompt.buttons << TPrompt::Yes << TPrompt::No << TPrompt::Yes; // replace, go on, stop
        const ExportResult r = exportAscii(frame(), jobOf(data), ascii(QStringLiteral("x.txt")));
        QCOMPARE(r.outcome, ExportResult::Outcome::Aborted);
        QCOMPARE(r.written, 6); // the record being written when Yes came stays written
        // Disabled on each press, enabled again after the No.
        QCOMPARE(m_monitor.abortButton, QList<bool>({ false, true, false }));
        // The mark goes before the extension, so the kept file still opens as the same kind.
        const QString partial = path(QStringLiteral("x.partial.txt"));
        QCOMPARE(r.file, partial);
        QCOMPARE(linesOf(readAll(partial)).size(), 6);
        // The old file survives although replacing it was agreed to, because it gives way only to
        // a complete export.
        QCOMPARE(readAll(path(QStringLiteral("x.txt"))), QByteArray("old file"));
        QCOMPARE(m_prompt.texts(),
            QStringList({ QStringLiteral("Destination file exists, it will be REPLACED !\n\rErase "
                                         "destination file ?"),
                kAbortQuestion, kAbortQuestion,
                QStringLiteral("Transfer aborted after 6 of 10 records.\rThe records written so "
                               "far are in %1. %2 was left as it was.")
                        .arg(QDir::toNativeSeparators(partial),
                            QDir::toNativeSeparators(path(QStringLiteral("x.txt"))))
                    + kEnd }));
        // Index 0 is the replace question, so this is the first of the two abort questions.
        QCOMPARE(m_prompt.calls.at(1).title, QStringLiteral("ABORT REQUESTED !"));
        QCOMPARE(m_prompt.calls.at(1).defaultButton, TPrompt::No);
    }

    void failureKeepsWhatWasWritten()
    {
        MemoryDataset data = names(5);
        // Row indexes start at 0: N1 to N3 are written, then the step onto the fourth record
        // fails. Hence 3 of 5.
        data.failAtRow = 3;
        try {
            exportLotus(frame(), jobOf(data), path(QStringLiteral("x.wk1")));
            QFAIL("no error");
        } catch (const EngineError &e) {
            // The engine's own error reaches the caller with its text unchanged, after the user
            // has seen the message.
            QCOMPARE(e.message(), QStringLiteral("The connection was lost"));
        }
        // The end-of-transfer message came first and does not say complete.
        const QString partial = path(QStringLiteral("x.partial.wk1"));
        // No sheet existed before, so the text says "was not written", where the abort test, with
        // an old file in place, has "was left as it was".
        QCOMPARE(m_prompt.messages(),
            QStringList { QStringLiteral("Transfer stopped by an error after 3 of 5 records.\rThe "
                                         "records written so far are in %1. %2 was not written.")
                                  .arg(QDir::toNativeSeparators(partial),
                                      QDir::toNativeSeparators(path(QStringLiteral("x.wk1"))))
                + kEnd });
        QVERIFY(!QFile::exists(path(QStringLiteral("x.wk1"))));
        // The kept sheet is closed: header, three rows, end of file.
        QVERIFY(readAll(partial).endsWith(hex("0F 00 09 00 FF 00 00 03 00 27 4E 33 00 01 00 00 00")));
        // The end is reported once and the controls come back on the error path too, or the window
        // would stay locked.
        QCOMPARE(m_monitor.ended, 1);
        QVERIFY(!data.controlsDisabled());
    }

    void unmappedCharactersAreCounted()
    {
        // Š and € in the first record, Ł and ź in the second; ó is in the code page. The two and
        // two are added up across records into one note.
        MemoryDataset data({ { QStringLiteral("NAME"), ftString, 10 } },
            { { QStringLiteral("Škoda €") }, { QStringLiteral("Łódź") } });
        const ExportResult r = exportLotus(frame(), jobOf(data), path(QStringLiteral("x.wk1")));
        QCOMPARE(r.notes,
            QStringList { QStringLiteral("4 characters that code page 437 lacks were written as "
                                         "\"?\".") });
        // Notes stand between the outcome and the closing line, set off by a carriage return.
        QCOMPARE(m_prompt.messages().value(0),
            QStringLiteral("Transfer complete.\r") + r.notes.first() + kEnd);
    }
};

// No GUI application is needed, since prompt and monitor are replaced by objects without windows.
QTEST_GUILESS_MAIN(TestFileExport)
#include "tst_fileexport.moc"
