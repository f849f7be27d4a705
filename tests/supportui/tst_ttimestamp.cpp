/*
 * Checks the DOS date-time packing of TimeStamp and the label that shows a program file's date.
 * The number tests go straight to dosDateTime, while the label tests date a scratch file or use
 * the running program and compare the label's text after each switch of display or design mode.
 * The scratch file lives in a temporary folder shared by the test object.
 */
#include "supportui/ttimestamp.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestTimeStamp : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Gives the path of an empty file carrying the wanted modification time, or an empty string on
    // failure, so callers must check before using it. The file is open at that point because
    // setFileTime works on an open file.
    QString programDated(const QDateTime &when)
    {
        const QString path = m_dir.filePath(QStringLiteral("program"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || !f.setFileTime(when, QFileDevice::FileModificationTime))
            return QString();
        return path;
    }

private Q_SLOTS:
    void dosDateNumbers_data()
    {
        // The packed number is year since 1980 << 25, month << 21, day << 16, hour << 11, minute
        // << 5 and seconds / 2. For 1 January 2000: 20 << 25 | 1 << 21 | 1 << 16 = 673251328.
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<quint32>("number");
        QTest::addRow("1 January 2000") << QDateTime(QDate(2000, 1, 1), QTime(0, 0)) << 673251328u;
        QTest::addRow("the design-time sample")
            << QDateTime(QDate(1999, 12, 31), QTime(12, 59, 58)) << 664758141u;
        QTest::addRow("odd seconds count as the even second before")
            << QDateTime(QDate(1999, 12, 31), QTime(12, 59, 59)) << 664758141u;
        QTest::addRow("before 1980: its first moment")
            << QDateTime(QDate(1970, 6, 1), QTime(8, 0)) << (1u << 21 | 1u << 16);
        QTest::addRow("after 2107: its last moment")
            << QDateTime(QDate(2200, 1, 1), QTime(0, 0))
            << (127u << 25 | 12u << 21 | 31u << 16 | 23u << 11 | 59u << 5 | 29u);
    }
    void dosDateNumbers()
    {
        QFETCH(QDateTime, when);
        QFETCH(quint32, number);
        QCOMPARE(TimeStamp::dosDateTime(when), number);
    }

    void labelShowsTheProgramFilesDate()
    {
        const QDateTime when(QDate(2000, 1, 1), QTime(0, 0));
        const QString program = programDated(when);
        QVERIFY(!program.isEmpty());
        TTimeStamp label;
        QCOMPARE(label.Display(), dtString);
        label.setProgramFile(program);
        QCOMPARE(label.text(), TimeStamp::dateTimeText(when));
        label.setDisplay(dtNumber);
        QCOMPARE(label.text(), QStringLiteral("673251328"));
        // Design mode shows the fixed sample of 31 December 1999, 12:59:58, whatever file was set.
        label.setDesigning(true);
        QCOMPARE(label.text(), QStringLiteral("664758141"));
        label.setDisplay(dtString);
        QCOMPARE(label.text(), QStringLiteral("31/12/99 12:59:58 PM"));
    }

    void textKeepsTheSeconds()
    {
        const QString text = TimeStamp::dateTimeText(QDateTime(QDate(1999, 12, 31), QTime(13, 4, 58)));
        QVERIFY2(text.contains(u"04:58") || text.contains(u"4:58"), qPrintable(text));
    }

    void runningProgramByDefault()
    {
        TTimeStamp label;
        label.setDisplay(dtNumber);
        QCOMPARE(label.text(),
            QString::number(TimeStamp::dosDateTime(
                QFileInfo(QCoreApplication::applicationFilePath()).lastModified())));
    }
};

QTEST_MAIN(TestTimeStamp)
#include "tst_ttimestamp.moc"
