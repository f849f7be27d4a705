// Table shapes on a screen scaled by 2: painted at that resolution, not enlarged afterwards.
#include "modeler/nxtblsh.h"
#include "ui/qtlook.h"

#include <QApplication>
#include <QTest>

class TestHiDpi : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shapeImageHasTheScreensResolution();
};

void TestHiDpi::shapeImageHasTheScreensResolution()
{
    QWidget parent;
    TNXTblSh shape(&parent);
    shape.setShapecaption(QStringLiteral("[T1] ITEMS"));
    shape.setLines({ QStringLiteral("OrderNo|Int32|01"), QStringLiteral("Qty|Int32|01") });
    shape.setTwoColumns(true);
    shape.fitSize();
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QCOMPARE(shape.devicePixelRatioF(), 2.0);
    const QImage &img = shape.image();
    QCOMPARE(img.devicePixelRatio(), 2.0);
    QCOMPARE(img.size(), shape.size() * 2);
    // The caption band is filled at the device resolution too: its colour reaches the pixel just
    // inside the frame, below the frame's two device pixels.
    const int ch = shape.captionHeight();
    QCOMPARE(img.pixelColor(img.width() - 6, ch - 2), toQColor(shape.CaptionColor()));
    QCOMPARE(img.pixelColor(img.width() / 2, 2 * ch + 2 * shape.lineHeight()),
        toQColor(shape.BrushColor()));
}

int main(int argc, char *argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestHiDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hidpi.moc"
