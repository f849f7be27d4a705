// The spreadsheet client over a scripted conversation: the command texts, the burst waits,
// refusals, the readiness wait and how it ends, connecting and finding the program, and a
// saved export stopped in its last wait.

#include "fakelink.h"
#include "memorydataset.h"
#include "scriptedprompt.h"

#include "export/calc/excel.h"
#include "export/calc/spreadsheetexport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The link belongs to the client in excel; the bare pointer is for scripting answers and reading
// the log, and is valid only while excel lives.
struct Client
{
    FakeLink *link;
    std::unique_ptr<TAdvExcel> excel;
};

// Gives a client already in conversation with the fake, which answers to "Excel" by default. With
// no program folders nothing on the machine is looked up, and the log is emptied after connecting,
// so a test finds in it only what it sent itself.
Client connectedClient()
{
    auto link = std::make_unique<FakeLink>();
    // Taken before the move, after which the unique_ptr here is empty.
    FakeLink *raw = link.get();
    auto excel = std::make_unique<TAdvExcel>(std::move(link));
    excel->processEvents = [] {};
    excel->programFolders = {};
    excel->Connect();
    raw->log.clear();
    return { raw, std::move(excel) };
}

using Operation = std::function<void(TExcel &)>;

} // namespace

// Lets an Operation be a column of test data. The macro specialises a Qt template, so it has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Operation)

class TestExcel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs calls on the client with the exact commands they must send, in order. The
    // comparison goes through commands(), which drops status requests and the "exec " or "wait "
    // in front.
    void commandTexts_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QStringList>("sent");

        QTest::addRow("text with a double quote: doubled inside the quotes")
            << Operation([](TExcel &x) { x.PutStr(2, 3, QStringLiteral("say \"hi\"")); })
            << QStringList { QStringLiteral("[FORMULA(\"say \"\"hi\"\"\", \"R2C3\")]") };
        // 2.5 is first padded to four decimals, 2.5000, and then gets the chosen separator:
        // 2,5000.
        QTest::addRow("2.5, 4 decimals, decimal comma") << Operation([](TExcel &x) {
            x.Decimals = 4;
            x.DecimalSeparator = u',';
            x.PutExt(2, 3, 2.5);
        }) << QStringList { QStringLiteral("[FORMULA(2,5000, \"R2C3\")]") };
        QTest::addRow("number without decimals, no padding")
            << Operation([](TExcel &x) { x.PutExt(1, 1, -1234.25); })
            << QStringList { QStringLiteral("[FORMULA(-1234, \"R1C1\")]") };
        // A row of 0 means the active cell: the column 4 is disregarded, the command carries no
        // cell reference, and a relative SELECT moves on. Down is the direction when none was set.
        QTest::addRow("row 0: at the active cell, then one row down")
            << Operation([](TExcel &x) { x.PutInt(0, 4, 42); })
            << QStringList { QStringLiteral("[FORMULA(42)]"),
                   QStringLiteral("[SELECT(\"R[1]C\")]") };
        // A column of 0 has the same effect as a row of 0, so the row 3 does not show up in the
        // command either.
        QTest::addRow("column 0, moving right") << Operation([](TExcel &x) {
            x.MoveActiveCell = dirRight;
            x.PutStr(3, 0, QStringLiteral("a"));
        })
                                                << QStringList { QStringLiteral("[FORMULA(\"a\")]"),
                                                       QStringLiteral("[SELECT(\"RC[1]\")]") };
        // dirNone sends no SELECT, which is why three formulas make five commands and not six.
        QTest::addRow("moves up, left, none")
            << Operation([](TExcel &x) {
                   x.MoveActiveCell = dirUp;
                   x.PutFormula(QStringLiteral("1"));
                   x.MoveActiveCell = dirLeft;
                   x.PutFormula(QStringLiteral("2"));
                   x.MoveActiveCell = dirNone;
                   x.PutFormula(QStringLiteral("3"));
               })
            << QStringList { QStringLiteral("[FORMULA(1)]"), QStringLiteral("[SELECT(\"R[-1]C\")]"),
                   QStringLiteral("[FORMULA(2)]"), QStringLiteral("[SELECT(\"RC[-1]\")]"),
                   QStringLiteral("[FORMULA(3)]") };
        // The single quotes around the sheet name are taken off before it is joined to the
        // workbook in brackets.
        QTest::addRow("sheet 'Data' in single quotes") << Operation([](TExcel &x) {
            x.SelectSheet(QStringLiteral("VRXFER"), QStringLiteral("'Data'"));
        }) << QStringList { QStringLiteral("[WORKBOOK.SELECT(\"[VRXFER]Data\")]") };
        QTest::addRow("workbook alone")
            << Operation([](TExcel &x) { x.SelectSheet(QStringLiteral("'Book1'"), QString()); })
            << QStringList { QStringLiteral("[WORKBOOK.SELECT(\"[Book1]\")]") };
        // With an empty name the type is sent, one lower than given: 2 becomes 1. With a name, the
        // quoted name is sent in its place.
        QTest::addRow("new window and sheet of type 2, and by name")
            << Operation([](TExcel &x) {
                   x.NewWindow(2, QString());
                   x.InsertSheet(2, QString());
                   x.NewWindow(0, QStringLiteral("T"));
                   x.InsertSheet(0, QStringLiteral("S"));
               })
            << QStringList { QStringLiteral("[NEW(1)]"), QStringLiteral("[WORKBOOK.INSERT(1)]"),
                   QStringLiteral("[NEW(\"T\")]"), QStringLiteral("[WORKBOOK.INSERT(\"S\")]") };
        QTest::addRow("dates and times as text")
            << Operation([](TExcel &x) {
                   x.PutDate(1, 1, QDate(1999, 3, 7));
                   x.PutTime(1, 2, QTime(9, 5, 0));
                   x.PutDateTime(1, 3, QDateTime(QDate(1999, 3, 7), QTime(13, 45, 10)));
               })
            << QStringList { QStringLiteral("[FORMULA(\"1999-03-07\", \"R1C1\")]"),
                   QStringLiteral("[FORMULA(\"09:05:00\", \"R1C2\")]"),
                   QStringLiteral("[FORMULA(\"1999-03-07 13:45:10\", \"R1C3\")]") };
        QTest::addRow("save and close, each waited for")
            << Operation([](TExcel &x) {
                   x.SaveAs(QStringLiteral("/tmp/a \"b\".ods"));
                   x.CloseWorkbook();
               })
            << QStringList { QStringLiteral("[SAVE.AS(\"/tmp/a \"\"b\"\".ods\")]"),
                   QStringLiteral("[FILE.CLOSE(FALSE)]") };
    }

    void commandTexts()
    {
        QFETCH(Operation, operation);
        QFETCH(QStringList, sent);
        // A new client for each row keeps a setting such as Decimals or MoveActiveCell from
        // reaching the next one.
        Client c = connectedClient();
        operation(*c.excel);
        QCOMPARE(c.link->commands(), sent);
    }

    // The type is checked before anything is sent, so the error is the client's own and the log
    // stays empty.
    void reservedSheetType()
    {
        Client c = connectedClient();
        try {
            c.excel->InsertSheet(6, QString());
            QFAIL("type 6 was sent");
        } catch (const ExcelError &e) {
            QCOMPARE(e.message(), QStringLiteral("Use of reserved type"));
        }
        QVERIFY(c.link->log.isEmpty());
    }

    // The status request goes out ahead of every third command, not after it: before C3 and before
    // C6, so seven commands bring two requests. The fake answers "Ready" at once, so each wait
    // takes a single request.
    void burstOfThree()
    {
        Client c = connectedClient();
        c.excel->BurstCount = 3;
        for (int i = 1; i <= 7; ++i)
            c.excel->Exec(QStringLiteral("[C%1]").arg(i));
        const QStringList expected { QStringLiteral("exec [C1]"), QStringLiteral("exec [C2]"),
            QStringLiteral("request Status"), QStringLiteral("exec [C3]"),
            QStringLiteral("exec [C4]"), QStringLiteral("exec [C5]"),
            QStringLiteral("request Status"), QStringLiteral("exec [C6]"),
            QStringLiteral("exec [C7]") };
        QCOMPARE(c.link->log, expected);
    }

    // A BurstCount of 0 turns the waits between commands off, however many are sent.
    void burstNever()
    {
        Client c = connectedClient();
        c.excel->BurstCount = 0;
        for (int i = 0; i < 300; ++i)
            c.excel->Exec(QStringLiteral("[X]"));
        QVERIFY(!c.link->log.contains(QStringLiteral("request Status")));
    }

    // A refusal without waiting is not yet an error: the client waits until the program is ready,
    // then sends the same command once more, this time waiting for it. The fake refuses only the
    // first form, so Exec returns without an exception.
    void refusedOnceIsSentAgainWaiting()
    {
        Client c = connectedClient();
        c.link->refuseNoWait << QStringLiteral("[BUSY]");
        c.excel->Exec(QStringLiteral("[BUSY]"));
        const QStringList expected { QStringLiteral("exec [BUSY]"),
            QStringLiteral("request Status"), QStringLiteral("wait [BUSY]") };
        QCOMPARE(c.link->log, expected);
    }

    // A refusal can show at the call itself or only after the command was taken; the flag picks
    // which of the two refusals() plays through.
    void refusals_data()
    {
        QTest::addColumn<bool>("later");
        QTest::addRow("refused twice") << false;
        QTest::addRow("taken, then refused when it ran") << true;
    }

    // The program ends with commands queued: their loss is told as the program's, not as the
    // refusal of the first of them.
    void refusedWithTheProgramGone()
    {
        Client c = connectedClient();
        c.excel->Exec(QStringLiteral("[A]"));
        c.link->refusedLater = QStringLiteral("[A]");
        // The fake counts status requests from 0, so the very next one ends the conversation.
        c.link->closeAtRequest = 0;
        c.excel->Request(QStringLiteral("Status"));
        QVERIFY(!c.excel->Connected());
        try {
            // The refusal of [A] is still waiting to be reported at this point, yet the error must
            // speak of the program.
            c.excel->Exec(QStringLiteral("[B]"));
            QFAIL("a command went to a program that is gone");
        } catch (const ExcelError &e) {
            QCOMPARE(e.message(), QStringLiteral("Excel could not be launched"));
        }
    }

    // In the later case the first Exec returns normally and the refusal comes out of the next one,
    // [NEXT]. The message must then name the earlier command, not the one being sent.
    void refusals()
    {
        QFETCH(bool, later);
        Client c = connectedClient();
        const QString command = QStringLiteral("[FORMULA(\"x\", \"R1C1\")]");
        if (later) {
            c.excel->Exec(command);
            c.link->refusedLater = command;
        } else {
            // Refused with and without waiting, so the second attempt fails too and the error
            // comes from this same call.
            c.link->refuseAlways << command;
        }
        try {
            c.excel->Exec(later ? QStringLiteral("[NEXT]") : command);
            QFAIL("the refusal went unnoticed");
        } catch (const ExcelError &e) {
            // The command is quoted as it was sent, its inner quotes not doubled again.
            QCOMPARE(e.message(),
                QStringLiteral("\"[FORMULA(\"x\", \"R1C1\")]\" not accepted by Excel"));
        }
    }

    // Each status request takes one reply off the list; once it is used up the fake answers
    // "Ready". A closeAt of -1 matches no request, so the conversation stays open.
    void waitEnds_data()
    {
        QTest::addColumn<QList<std::optional<QString>>>("replies");
        QTest::addColumn<int>("closeAt");
        QTest::addColumn<bool>("ready");
        using Replies = QList<std::optional<QString>>;
        // A missing reply does not end the wait, and the blanks and line end around "Ready" are
        // ignored.
        QTest::addRow("ready after busy, blanks around it")
            << Replies { QStringLiteral("Busy 1"), std::nullopt, QStringLiteral(" Ready\r\n") }
            << -1 << true;
        // Requests 0 and 1 get the two replies; request 2 ends the conversation, and the wait must
        // fail then and not go on to its time-out.
        QTest::addRow("the program ends the conversation")
            << Replies { QStringLiteral("Busy 1"), QStringLiteral("Busy 2") } << 2 << false;
        // Forty replies are far more than a five-second limit uses up at a second per clock
        // reading, so the fake does not reach its closing "Ready" first.
        QTest::addRow("the same answer until the time-out")
            << Replies(40, QStringLiteral("Busy 7")) << -1 << false;
        QTest::addRow("no reply until the time-out") << Replies(40, std::nullopt) << -1 << false;
        Replies working;
        // Every answer differs from the one before, which counts as progress and starts the
        // time-out afresh. Thirty of them outlast the five seconds, and the "Ready" after them
        // still ends the wait well.
        for (int i = 0; i < 30; ++i)
            working << QStringLiteral("Busy %1").arg(i);
        QTest::addRow("a program at work is waited for past the time-out") << working << -1 << true;
    }

    void waitEnds()
    {
        QFETCH(QList<std::optional<QString>>, replies);
        QFETCH(int, closeAt);
        QFETCH(bool, ready);
        Client c = connectedClient();
        for (const std::optional<QString> &r : replies)
            c.link->status.enqueue(r);
        c.link->closeAtRequest = closeAt;
        // Every reading of the clock is a second later; the wait gives up after five.
        qint64 now = 0;
        c.excel->clock = [&now] { return now += 1000; };
        c.excel->WaitTimeoutMs = 5000;
        QStringList events;
        c.excel->OnBeginWait = [&](TCustomExcel *) { events << QStringLiteral("begin"); };
        // Repeated calls are folded into one entry, so the expected list holds however many rounds
        // a row takes. Reading last() relies on OnBeginWait having come first, since the list is
        // empty until then.
        c.excel->OnWaiting = [&](TCustomExcel *) {
            if (events.last() != QLatin1String("waiting"))
                events << QStringLiteral("waiting");
        };
        c.excel->OnEndWait = [&](TCustomExcel *) { events << QStringLiteral("end"); };
        try {
            c.excel->WaitUntilReady();
            // Reached only when the wait returned without an exception, which is right only for
            // rows that expect readiness.
            QVERIFY(ready);
        } catch (const ExcelError &e) {
            QVERIFY2(!ready, qPrintable(e.message()));
            QCOMPARE(e.message(), QStringLiteral("Excel could not be launched"));
        }
        // The end is told in failing rows too, so whatever a listener put up at the beginning can
        // be taken down in either case.
        QCOMPARE(events,
            (QStringList {
                QStringLiteral("begin"), QStringLiteral("waiting"), QStringLiteral("end") }));
    }

    // The user's abort ends a wait for the program's start, or for its readiness, as an abort:
    // the program is not looked up again, and the question is not asked again.
    void abortedWaits()
    {
        auto link = std::make_unique<FakeLink>();
        FakeLink *raw = link.get();
        // Ten rounds leave room for the abort in the third; without it the fake would go on to
        // open "Excel" and Connect would succeed.
        raw->openRounds = 10;
        TExcel excel(std::move(link));
        excel.processEvents = [] {};
        excel.programFolders = {};
        int checks = 0;
        int abortAt = 3;
        // True at exactly one call. A further call would answer false and raise the count, so
        // comparing checks afterwards shows whether the question was asked again.
        excel.abortCheck = [&] { return ++checks == abortAt; };
        QVERIFY_THROWS_EXCEPTION(ExcelAborted, excel.Connect());
        QCOMPARE(checks, 3);
        // A failed open normally leads to a second one with the program that was looked up, as in
        // connectFails; here "given up" has to be the last entry.
        QCOMPARE(
            raw->log, (QStringList { QStringLiteral("open Excel"), QStringLiteral("given up") }));
        QCOMPARE(excel.ExeName(), QStringLiteral("Excel"));
        QVERIFY(!excel.Connected());

        // The check must go before connecting again, as the second half needs an open
        // conversation.
        excel.abortCheck = nullptr;
        raw->openRounds = 0;
        excel.Connect();
        // Twenty changing answers keep the fake from saying "Ready" and the client from timing
        // out, so only the abort can end this wait.
        for (int i = 0; i < 20; ++i)
            raw->status.enqueue(QStringLiteral("Busy %1").arg(i));
        QStringList events;
        excel.OnWaiting = [&](TCustomExcel *) { events << QStringLiteral("waiting"); };
        excel.OnEndWait = [&](TCustomExcel *) { events << QStringLiteral("end"); };
        checks = 0;
        abortAt = 2;
        excel.abortCheck = [&] { return ++checks == abortAt; };
        QVERIFY_THROWS_EXCEPTION(ExcelAborted, excel.WaitUntilReady());
        QCOMPARE(checks, 2);
        QCOMPARE(events,
            (QStringList {
                QStringLiteral("waiting"), QStringLiteral("waiting"), QStringLiteral("end") }));
        // Two of the twenty answers were used: no status request followed the abort.
        QCOMPARE(raw->status.size(), 18);
    }

    // A saved export stopped while the program carries out its backlog saves nothing, so no
    // file can appear after the export said none was written; the save itself is not offered
    // for an abort.
    void savedExportStoppedInItsLastWait_data()
    {
        QTest::addColumn<bool>("abort");
        QTest::newRow("aborted") << true;
        QTest::newRow("complete") << false;
    }
    void savedExportStoppedInItsLastWait()
    {
        QFETCH(bool, abort);
        // Keeps every change of the "Abort" button in order, so the last entry is its state when
        // the export ended.
        struct Monitor : TransferMonitor
        {
            QList<bool> abortButton;
            void abortEnabled(bool enabled) override { abortButton << enabled; }
        } monitor;
        ScriptedPrompt prompt;
        ExportFrame frame(prompt, &monitor);
        MemoryDataset data({ { QStringLiteral("NAME"), ftString, 10 } },
            { { QStringLiteral("A") }, { QStringLiteral("B") } });
        auto link = std::make_unique<FakeLink>();
        FakeLink *raw = link.get();
        TAdvExcel excel(std::move(link));
        excel.processEvents = [] {};
        // Five busy answers stretch the wait over several requests, so that the abort at the
        // second one falls inside it.
        for (int i = 0; i < 5; ++i)
            raw->status.enqueue(QStringLiteral("Busy %1").arg(i));
        // Ctrl-C of the command line: a confirmed abort, at the second status request.
        raw->atRequest = [&](int request) {
            if (abort && request == 1)
                frame.requestAbort(true);
        };
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("out.ods"));
        ExportJob job;
        job.source = &data;
        job.fields = { QStringLiteral("NAME") };
        const ExportResult r = exportSpreadsheet(frame, job, excel, { file });
        const QStringList commands = raw->commands();
        // Both rows count as written in either case, because the abort comes only after they were
        // sent.
        QCOMPARE(r.written, 2);
        if (abort) {
            QCOMPARE(int(r.outcome), int(ExportResult::Outcome::Aborted));
            // FALSE closes the workbook without saving, so an abort still cleans up in the program
            // but leaves no file.
            QCOMPARE(commands.last(), QStringLiteral("[FILE.CLOSE(FALSE)]"));
            QVERIFY(!commands.join(u' ').contains(QStringLiteral("SAVE.AS")));
            QCOMPARE(r.notes,
                QStringList { QStringLiteral("Nothing was kept. %1 was not written.")
                                  .arg(QDir::toNativeSeparators(file)) });
        } else {
            QVERIFY(r.complete());
            // The save has to come before the close; the other way round there would be no
            // workbook left to save.
            QCOMPARE(commands.mid(commands.size() - 2),
                (QStringList { QStringLiteral("[SAVE.AS(\"%1\")]").arg(file),
                    QStringLiteral("[FILE.CLOSE(FALSE)]") }));
            // "Abort" is withdrawn before the save.
            QCOMPARE(monitor.abortButton.last(), false);
        }
        // The conversation is ended after an abort as well as after a complete export.
        QVERIFY(!raw->isOpen());
    }

    // The order of the two answers matters: Request takes the missing reply and turns it into a
    // fixed text, then Ready() takes "Ready " and accepts it despite the blank.
    void readyAndNoReply()
    {
        Client c = connectedClient();
        c.link->status << std::nullopt << QStringLiteral("Ready ");
        QCOMPARE(
            c.excel->Request(QStringLiteral("Status")), QStringLiteral("*** Excel - No Reply ***"));
        QVERIFY(c.excel->Ready());
    }

    // The name "Excel" is tried first and fails, since the fake answers only to the full path. The
    // folders are then searched in order; the first does not exist and is passed over, and the
    // path found in the second becomes ExeName and is opened.
    void connectLooksTheProgramUp()
    {
        QTemporaryDir dir;
        const QString soffice = dir.filePath(QStringLiteral("soffice"));
        QFile f(soffice);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The search passes over files that cannot be run, so the empty file needs the execute
        // permission to be found.
        f.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        f.close();

        auto link = std::make_unique<FakeLink>();
        FakeLink *raw = link.get();
        raw->openable = { soffice };
        TExcel excel(std::move(link));
        excel.programFolders = { dir.filePath(QStringLiteral("empty")), dir.path() };
        int opened = 0;
        excel.OnOpen = [&](TCustomExcel *) { ++opened; };
        excel.Connect();
        QVERIFY(excel.Connected());
        QCOMPARE(opened, 1);
        QCOMPARE(excel.ExeName(), soffice);
        QCOMPARE(raw->log,
            (QStringList { QStringLiteral("open Excel"), QStringLiteral("open ") + soffice }));

        // A new program name ends the conversation with the old program, and the name is kept
        // without its ".bin".
        excel.setExeName(QStringLiteral("/opt/office/program/soffice.bin"));
        QVERIFY(!excel.Connected());
        QCOMPARE(raw->log.last(), QStringLiteral("close"));
        QCOMPARE(excel.ExeName(), QStringLiteral("/opt/office/program/soffice"));
    }

    // With no folders to search the lookup yields an empty name, which is still offered to the
    // link: hence the second, bare "open " in the log and the empty ExeName.
    void connectFails()
    {
        auto link = std::make_unique<FakeLink>();
        FakeLink *raw = link.get();
        raw->openable.clear();
        TExcel excel(std::move(link));
        excel.programFolders = {};
        try {
            excel.Connect();
            QFAIL("connected to nothing");
        } catch (const ExcelError &e) {
            QCOMPARE(e.message(), QStringLiteral("Excel could not be launched"));
        }
        QCOMPARE(excel.ExeName(), QString());
        QCOMPARE(raw->log, (QStringList { QStringLiteral("open Excel"), QStringLiteral("open ") }));

        // What the link knows of the cause goes with the message.
        raw->error = QStringLiteral("there is no display");
        // The same client may try again after a failure. The link's reason is added after a colon,
        // and left out when it is empty, as in the first attempt.
        try {
            excel.Connect();
            QFAIL("connected to nothing");
        } catch (const ExcelError &e) {
            QCOMPARE(
                e.message(), QStringLiteral("Excel could not be launched: there is no display"));
        }
    }

    // Only a program extension may be cut off, in capitals too, and not simply whatever follows
    // the last dot.
    void programNames_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("kept");
        QTest::addRow("Windows program") << "EXCEL.EXE"
                                         << "EXCEL";
        QTest::addRow("binary beside its script") << "/usr/lib/libreoffice/program/soffice.bin"
                                                  << "/usr/lib/libreoffice/program/soffice";
        // Cutting at the last dot would leave libreoffice7, a different program name.
        QTest::addRow("version in the name") << "/usr/bin/libreoffice7.4"
                                             << "/usr/bin/libreoffice7.4";
        // The only dot belongs to the folder; cutting there would leave /opt/office.
        QTest::addRow("dot in a folder") << "/opt/office.d/soffice"
                                         << "/opt/office.d/soffice";
        // The dot begins the file name, so cutting there would leave just the folder.
        QTest::addRow("hidden file") << "/home/u/.soffice"
                                     << "/home/u/.soffice";
    }

    void programNames()
    {
        QFETCH(QString, given);
        QFETCH(QString, kept);
        QCOMPARE(withoutProgramExtension(given), kept);
    }

    // Folder a holds a soffice that is not executable, and folder b a soffice that is itself a
    // folder. Both are passed over, which leaves libreoffice in b, a name the search also accepts.
    void findProgramSkipsWhatCannotRun()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("a")));
        // Folders usually carry the execute permission on Unix, so testing that alone would take
        // this one for a program.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("b/soffice"))); // a folder
        QFile plain(dir.filePath(QStringLiteral("a/soffice")));
        QVERIFY(plain.open(QIODevice::WriteOnly)); // not executable
        plain.close();
        QFile good(dir.filePath(QStringLiteral("b/libreoffice")));
        QVERIFY(good.open(QIODevice::WriteOnly));
        good.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        good.close();
        QCOMPARE(findSpreadsheetProgram(
                     { dir.filePath(QStringLiteral("a")), dir.filePath(QStringLiteral("b")) }),
            dir.filePath(QStringLiteral("b/libreoffice")));
        // When nothing can be run the result is an empty string, not the path of the unusable
        // file.
        QCOMPARE(findSpreadsheetProgram({ dir.filePath(QStringLiteral("a")) }), QString());
    }
};

// No window system is needed: the link is a fake, and a core application is enough for the rest.
QTEST_GUILESS_MAIN(TestExcel)
#include "tst_excel.moc"
