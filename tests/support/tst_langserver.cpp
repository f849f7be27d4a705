/*
 * Exercises a TVRLangServer on plain QObjects that carry widget-like properties, so no GUI is
 * needed. Tests hand the server "name=text" lines, switch it on, and read the texts back from the
 * objects' properties. Switching it off, or destroying it while active, has to put the design
 * texts back. A numeric tag on each component, compared with the server's TagmagicValue, decides
 * whether that component takes part. Most tests build their own Window first and the server after
 * it, so that the server goes away while the components still exist.
 */
#include "support/langserver.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// A window and its components as plain objects carrying the properties widgets have.
struct Window
{
    // Must stay ahead of the two pointers: members are initialised in declaration order, and add()
    // makes each new object a child of form.
    QObject form;
    QObject *label1 = add(QStringLiteral("Label1"), 0);
    QObject *button1 = add(QStringLiteral("Button1"), 1);

    // The form gets no object name. Its title is addressed in the tests by the key QObject, which
    // is its class name.
    Window() { form.setProperty("windowTitle", QStringLiteral("Export")); }
    // Derives the texts from the name, so Label1 starts with the text "Label1 design" and the hint
    // "Label1 hint". The form owns the returned object and deletes it.
    QObject *add(const QString &name, int tag)
    {
        auto *o = new QObject(&form);
        o->setObjectName(name);
        o->setProperty("text", QString(name + QStringLiteral(" design")));
        o->setProperty("toolTip", QString(name + QStringLiteral(" hint")));
        o->setProperty("tag", tag);
        return o;
    }
};

QString text(const QObject *o)
{
    return o->property("text").toString();
}
} // namespace

class TestLangServer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tagRule_data();
    void tagRule();
    void firstLineWinsWithoutRegardToCase();
    void emptyValuesNeverBlank();
    void activateTwiceSavesOnceAndRestore();
    void navigatorHints();
    void dataFieldLabel();
    void currentIdCaptionAndHint();
    void ownerNotAWindowIgnoresActive();
    void destroyedWhileActiveRestores();
};

void TestLangServer::tagRule_data()
{
    // Label1 has tag 0 and Button1 has tag 1. Magic 1 therefore reaches just the button, and magic
    // 2 reaches neither of them.
    QTest::addColumn<int>("magic");
    QTest::addColumn<QString>("label1");
    QTest::addColumn<QString>("button1");
    QTest::addRow("default 1: tag 0 keeps its text") << 1 << "Label1 design"
                                                     << "Knopf";
    // Magic 0 switches the comparison off rather than asking for tag 0: Button1 with tag 1 is
    // translated as well.
    QTest::addRow("0: every control") << 0 << "Beschriftung"
                                      << "Knopf";
    QTest::addRow("2: none") << 2 << "Label1 design"
                             << "Button1 design";
}

void TestLangServer::tagRule()
{
    QFETCH(int, magic);
    QFETCH(QString, label1);
    QFETCH(QString, button1);
    Window w;
    auto *server = new TVRLangServer(&w.form);
    // Read before the setter runs, because the first row relies on 1 being the default.
    QCOMPARE(server->TagmagicValue(), 1);
    server->setTagmagicValue(magic);
    server->setCaptions({ QStringLiteral("QObject=Ausfuhr"), QStringLiteral("Label1=Beschriftung"),
        QStringLiteral("Button1=Knopf") });
    server->setActive(true);
    // The window caption changes whatever the tags.
    QCOMPARE(w.form.property("windowTitle").toString(), QStringLiteral("Ausfuhr"));
    QCOMPARE(text(w.label1), label1);
    QCOMPARE(text(w.button1), button1);
    server->setActive(false);
    QCOMPARE(w.form.property("windowTitle").toString(), QStringLiteral("Export"));
    QCOMPARE(text(w.label1), QStringLiteral("Label1 design"));
    QCOMPARE(text(w.button1), QStringLiteral("Button1 design"));
}

// Label1 has two caption lines that differ in case. The earlier one supplies the text, and the
// hint line is found although its key is in capitals.
void TestLangServer::firstLineWinsWithoutRegardToCase()
{
    Window w;
    TVRLangServer server(&w.form);
    // Label1 has tag 0, so the default magic of 1 would pass it over and neither text would
    // change.
    server.setTagmagicValue(0);
    server.setCaptions({ QStringLiteral("Label1=Source"), QStringLiteral("label1=Other") });
    server.setHints({ QStringLiteral("LABEL1=Where it comes from") });
    server.setActive(true);
    QCOMPARE(text(w.label1), QStringLiteral("Source"));
    QCOMPARE(w.label1->property("toolTip").toString(), QStringLiteral("Where it comes from"));
}

// A line with nothing after the equals sign counts as no translation, for a component as well as
// for the window title.
void TestLangServer::emptyValuesNeverBlank()
{
    Window w;
    TVRLangServer server(&w.form);
    // With the default magic Label1 would keep its text because of its tag, and the test would
    // prove nothing about empty values.
    server.setTagmagicValue(0);
    server.setCaptions({ QStringLiteral("Label1="), QStringLiteral("QObject=") });
    server.setActive(true);
    QCOMPARE(text(w.label1), QStringLiteral("Label1 design"));
    QCOMPARE(text(w.button1), QStringLiteral("Button1 design"));
    QCOMPARE(w.form.property("windowTitle").toString(), QStringLiteral("Export"));
}

void TestLangServer::activateTwiceSavesOnceAndRestore()
{
    Window w;
    TVRLangServer server(&w.form);
    // Connected before the first activation, so the counts below include it.
    QSignalSpy changes(&server, &TVRLangServer::OnActiveChange);
    server.setCaptions({ QStringLiteral("Button1=Knopf") });
    server.setHints({ QStringLiteral("Button1=Drücken") });
    server.setActive(true);
    const QStringList saved = server.OldCaptions();
    // The title is saved even though no caption line names it. Label1 is missing because its tag 0
    // does not match the default magic 1.
    QCOMPARE(saved,
        QStringList(
            { QStringLiteral("QObject=Export"), QStringLiteral("Button1=Button1 design") }));
    QCOMPARE(server.OldHints(), QStringList { QStringLiteral("Button1=Button1 hint") });
    // A second save at this point would record "Knopf" as the design text, and the original could
    // no longer be restored.
    server.setActive(true);
    QCOMPARE(server.OldCaptions(), saved);
    QCOMPARE(changes.size(), 1);

    // A change made while active is overwritten by the saved text.
    w.button1->setProperty("text", QStringLiteral("changed meanwhile"));
    server.setActive(false);
    QCOMPARE(text(w.button1), QStringLiteral("Button1 design"));
    QCOMPARE(w.button1->property("toolTip").toString(), QStringLiteral("Button1 hint"));
    // The saved lists are emptied by the restore, so the next activation starts from a new save.
    QVERIFY(server.OldCaptions().isEmpty());
    QVERIFY(server.OldHints().isEmpty());
    QCOMPARE(changes.size(), 2);
    // The first at(1) picks the second emission, the one from switching off. The second at(1)
    // picks its second argument, which carries the new state.
    QCOMPARE(changes.at(1).at(1).toBool(), false);
}

// A component with a list of hints is translated entry by entry. The key is the object name, a
// dash and a button name, again without regard to case.
void TestLangServer::navigatorHints()
{
    Window w;
    auto *nav = new QObject(&w.form);
    nav->setObjectName(QStringLiteral("DBNavigator1"));
    nav->setProperty("tag", 1);
    QStringList design;
    for (int k = 0; k < 10; ++k)
        design << QStringLiteral("h%1").arg(k);
    nav->setProperty("hints", design);
    TVRLangServer server(&w.form);
    server.setHints({ QStringLiteral("DBNavigator1-FIRST=Erster"),
        QStringLiteral("dbnavigator1-last=Letzter") });
    server.setActive(true);
    QStringList expected = design;
    expected[0] = QStringLiteral("Erster");
    // LAST belongs to index 3 and FIRST to index 0. The remaining eight entries must keep their
    // design text.
    expected[3] = QStringLiteral("Letzter");
    QCOMPARE(nav->property("hints").toStringList(), expected);
    server.setActive(false);
    QCOMPARE(nav->property("hints").toStringList(), design);
}

// An object that has a displayLabel and no text property gets its caption there, and gets the old
// label back in the same way.
void TestLangServer::dataFieldLabel()
{
    Window w;
    auto *field = new QObject(&w.form);
    field->setObjectName(QStringLiteral("CUSTNO"));
    field->setProperty("tag", 1);
    field->setProperty("displayLabel", QStringLiteral("Customer"));
    TVRLangServer server(&w.form);
    server.setCaptions({ QStringLiteral("CUSTNO=Kunde") });
    server.setActive(true);
    QCOMPARE(field->property("displayLabel").toString(), QStringLiteral("Kunde"));
    server.setActive(false);
    QCOMPARE(field->property("displayLabel").toString(), QStringLiteral("Customer"));
}

void TestLangServer::currentIdCaptionAndHint()
{
    // The current ID works on the server's own lists, so this test needs no window.
    TVRLangServer server(nullptr);
    QCOMPARE(server.CurrentCaption(), QString());
    // Without a current ID, reading gives an empty string while writing throws.
    QVERIFY_THROWS_EXCEPTION(TVRlangServerError, server.setCurrentCaption(QStringLiteral("x")));
    try {
        server.setCurrentHint(QStringLiteral("x"));
        // Reached just when the setter returns without throwing.
        QFAIL("no error");
    } catch (const TVRlangServerError &e) {
        QCOMPARE(e.message(), QStringLiteral("No Current ID defined !"));
    }
    server.setCaptions({ QStringLiteral("Label1=Source"), QStringLiteral("Label2=Target") });
    server.setCurrentID(QStringLiteral("label1"));
    QCOMPARE(server.CurrentCaption(), QStringLiteral("Source"));
    server.setCurrentCaption(QStringLiteral("Origin"));
    server.setCurrentHint(QStringLiteral("Where"));
    // The ID label1 finds the line Label1. The rewritten line stays in its place but takes over
    // the spelling of the ID.
    QCOMPARE(server.Captions(),
        QStringList({ QStringLiteral("label1=Origin"), QStringLiteral("Label2=Target") }));
    QCOMPARE(server.CurrentHint(), QStringLiteral("Where"));
    // An empty caption removes the line.
    server.setCurrentCaption(QString());
    QCOMPARE(server.Captions(), QStringList { QStringLiteral("Label2=Target") });
}

// The owner here has no windowTitle property, unlike the form in Window. Activation is then
// ignored quietly: no exception, no state change and no signal.
void TestLangServer::ownerNotAWindowIgnoresActive()
{
    QObject notAWindow;
    TVRLangServer server(&notAWindow);
    QSignalSpy changes(&server, &TVRLangServer::OnActiveChange);
    QVERIFY(!server.CanBeActivated());
    server.setActive(true);
    QVERIFY(!server.Active());
    QCOMPARE(changes.size(), 0);
}

void TestLangServer::destroyedWhileActiveRestores()
{
    Window w;
    // Created on the heap so that the test can delete it while the window and its button are still
    // there to be checked.
    auto *server = new TVRLangServer(&w.form);
    server->setCaptions({ QStringLiteral("Button1=Knopf") });
    server->setActive(true);
    QCOMPARE(text(w.button1), QStringLiteral("Knopf"));
    delete server;
    QCOMPARE(text(w.button1), QStringLiteral("Button1 design"));
}

QTEST_GUILESS_MAIN(TestLangServer)
#include "tst_langserver.moc"
