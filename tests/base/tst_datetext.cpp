#include "base/datetext.h"
#include "base/dbinterface.h"

#include <QDateTime>
#include <QtTest>

class tst_DateText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zones_data();
    void zones();
};

// A stored date-time with a zone reads with its offset, or, where the text holds no offset Qt
// can keep, as the text itself: never as another instant, never as an empty value.
void tst_DateText::zones_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<int>("offset"); // seconds east of UTC; kText: read as the stored text
    const int kText = 1 << 30;
    QTest::addRow("Z") << "Z" << 0;
    QTest::addRow("whole hours") << "+05" << 5 * 3600;
    QTest::addRow("half an hour") << "+05:30" << 5 * 3600 + 1800;
    QTest::addRow("without the colon") << "+0530" << 5 * 3600 + 1800;
    QTest::addRow("west with seconds") << "-08:00:00" << -8 * 3600;
    QTest::addRow("west half an hour") << "-03:30" << -(3 * 3600 + 1800);
    QTest::addRow("last minute of an hour") << "+05:59" << 5 * 3600 + 59 * 60;
    QTest::addRow("first minute past an hour") << "+05:60" << kText;
    QTest::addRow("Qt's widest offset") << "-14:00" << -14 * 3600;
    QTest::addRow("one minute wider") << "+14:01" << kText;
    QTest::addRow("PostgreSQL's widest hour") << "+15:00" << kText;
    QTest::addRow("one digit") << "+5" << kText;
    QTest::addRow("minutes cut short") << "+05:3" << kText;
}

void tst_DateText::zones()
{
    QFETCH(QString, zone);
    QFETCH(int, offset);
    const QByteArray stored = "2024-03-10 02:30:00" + zone.toLatin1();
    const QVariant v = DateText::parse(stored.constData(), int(stored.size()), ftDateTime);
    if (offset == 1 << 30) {
        QCOMPARE(v, QVariant(QString::fromLatin1(stored)));
        return;
    }
    const QDateTime dt = v.toDateTime();
    QVERIFY(dt.isValid());
    QCOMPARE(dt.offsetFromUtc(), offset);
    QCOMPARE(dt.toUTC(), QDateTime(QDate(2024, 3, 10), QTime(2, 30), Qt::UTC).addSecs(-offset));
    QString text;
    QVERIFY(DateText::isoText(stored.constData(), int(stored.size()), ftDateTime, text));
    QCOMPARE(text, QStringLiteral("2024-03-10T02:30:00") + zone);
}

QTEST_GUILESS_MAIN(tst_DateText)
#include "tst_datetext.moc"
