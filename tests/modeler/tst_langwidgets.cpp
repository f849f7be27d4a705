/*
 * Checks how a language server swaps the texts of a live window and puts them back. A small main
 * window owns the server together with a label, a button, a menu and an action, and translations
 * are handed over as "name=text" lines keyed by object name, or by class name for the window
 * title. One test switches the server on and off and compares the texts after each switch. The
 * other deletes the window while its translation is active.
 */
#include "support/langserver.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {
class TFSample : public QMainWindow
{
    Q_OBJECT
public:
    TFSample()
    {
        setWindowTitle(QStringLiteral("Sample"));
        label = new QLabel(QStringLiteral("Source"), this);
        label->setObjectName(QStringLiteral("Label1"));
        // The non-zero tag lets the label take part in the swap; the menu and the action below are
        // translated without one.
        label->setProperty("tag", 1);
        button = new QPushButton(QStringLiteral("Go"), this);
        button->setObjectName(QStringLiteral("Button1")); // tag 0: does not take part
        button->setToolTip(QStringLiteral("Start"));
        menu = menuBar()->addMenu(QStringLiteral("&File"));
        menu->setObjectName(QStringLiteral("File1"));
        open = menu->addAction(QStringLiteral("&Open"));
        open->setObjectName(QStringLiteral("Open1"));
        open->setStatusTip(QStringLiteral("Open a model"));
        // Created after the controls because QObject deletes children in the order they were
        // added, so the server outlives them during destruction. windowDestroyedWhileActive needs
        // that order.
        server = new TVRLangServer(this);
    }
    QLabel *label;
    QPushButton *button;
    QMenu *menu;
    QAction *open;
    TVRLangServer *server;
};
} // namespace

class TestLangWidgets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void swapsWidgetsAndMenuItems();
    void windowDestroyedWhileActive();
};

void TestLangWidgets::swapsWidgetsAndMenuItems()
{
    TFSample w;
    QVERIFY(w.server->CanBeActivated());
    w.server->setCaptions({ QStringLiteral("TFSample=Beispiel"), QStringLiteral("Label1=Quelle"),
        QStringLiteral("Button1=Los"), QStringLiteral("File1=&Datei"),
        QStringLiteral("Open1=Ö&ffnen") });
    w.server->setHints({ QStringLiteral("Open1=Modell öffnen"), QStringLiteral("Label1=Woher") });
    w.server->setActive(true);
    QCOMPARE(w.windowTitle(), QStringLiteral("Beispiel"));
    QCOMPARE(w.label->text(), QStringLiteral("Quelle"));
    QCOMPARE(w.label->toolTip(), QStringLiteral("Woher"));
    // A caption "Los" was supplied for Button1, yet its text stays, because its tag is 0.
    QCOMPARE(w.button->text(), QStringLiteral("Go"));
    QCOMPARE(w.menu->title(), QStringLiteral("&Datei"));
    QCOMPARE(w.open->text(), QStringLiteral("Ö&ffnen"));
    QCOMPARE(w.open->statusTip(), QStringLiteral("Modell öffnen"));
    w.server->setActive(false);
    QCOMPARE(w.windowTitle(), QStringLiteral("Sample"));
    QCOMPARE(w.label->text(), QStringLiteral("Source"));
    // Only saved texts come back: a control that had no hint keeps the one it was given.
    QCOMPARE(w.label->toolTip(), QStringLiteral("Woher"));
    QCOMPARE(w.menu->title(), QStringLiteral("&File"));
    QCOMPARE(w.open->text(), QStringLiteral("&Open"));
    QCOMPARE(w.open->statusTip(), QStringLiteral("Open a model"));

    const QStringList defaults = TVRLangServer::collectCaptions(&w);
    QVERIFY(defaults.contains(QStringLiteral("TFSample=Sample")));
    QVERIFY(defaults.contains(QStringLiteral("Open1=&Open")));
    // Collecting hints does not depend on the tag: the button is listed although it is not
    // translated.
    QVERIFY(TVRLangServer::collectHints(&w).contains(QStringLiteral("Button1=Start")));
}

void TestLangWidgets::windowDestroyedWhileActive()
{
    auto *w = new TFSample;
    w->server->setCaptions({ QStringLiteral("Label1=Quelle") });
    w->server->setActive(true);
    QCOMPARE(w->label->text(), QStringLiteral("Quelle"));
    QPointer<TVRLangServer> server = w->server;
    int switches = 0;
    // The context object is the test, not the window, so a signal sent while the window is being
    // torn down would still be counted.
    connect(server, &TVRLangServer::OnActiveChange, this, [&switches] { ++switches; });
    // Its controls go before the server: nothing may be written into them (the sanitizer run
    // sees a write into a freed control), and the server goes with its window.
    delete w;
    QVERIFY(server.isNull());
    QCOMPARE(switches, 0);
}

QTEST_MAIN(TestLangWidgets)
#include "tst_langwidgets.moc"
