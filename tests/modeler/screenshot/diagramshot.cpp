// Shows a diagram of three tables with an inner and a left outer join and their join texts,
// and saves what the screen shows as a PNG: diagramshot OUT.png
#include "modeler/diagramview.h"
#include "modeler/nxtblsh.h"
#include "ui/qtprompt.h"

#include <QApplication>
#include <QScrollArea>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("diagram.png");
    TQtPrompt prompt;
    TDataModel model(prompt);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Data modeler"));
    window.resize(760, 420);
    // Declared after the model and the window, so it is destroyed before both.
    DiagramView view(model, &window);
    view.scrollBox()->setGeometry(0, 0, 760, 420);
    model.ShowJoinText = true;

    TTableMem *customer
        = model.AddTableFromDefs(QStringLiteral("DBDEMOS"), QStringLiteral("CUSTOMER"),
            { { QStringLiteral("CUSTNO"), ftFloat }, { QStringLiteral("COMPANY"), ftString, 30 },
                { QStringLiteral("CITY"), ftString, 15 },
                { QStringLiteral("COUNTRY"), ftString, 20 } });
    TTableMem *orders = model.AddTableFromDefs(QStringLiteral("DBDEMOS"), QStringLiteral("ORDERS"),
        { { QStringLiteral("ORDERNO"), ftFloat }, { QStringLiteral("CUSTNO"), ftFloat },
            { QStringLiteral("SALEDATE"), ftDate }, { QStringLiteral("AMOUNTPAID"), ftCurrency } });
    TTableMem *items = model.AddTableFromDefs(QStringLiteral("DBDEMOS"), QStringLiteral("ITEMS"),
        { { QStringLiteral("ORDERNO"), ftFloat }, { QStringLiteral("ITEMNO"), ftFloat },
            { QStringLiteral("PARTNO"), ftFloat }, { QStringLiteral("QTY"), ftInteger } });
    // The first argument is the top and the second the left edge: lefts of 20, 290 and 560 set the
    // three shapes side by side within the window's 760 pixels.
    view.shapeOf(customer)->setBounds(30, 20, 0, 0);
    view.shapeOf(orders)->setBounds(150, 290, 0, 0);
    view.shapeOf(items)->setBounds(40, 560, 0, 0);
    model.RefreshNames(); // fits every shape to its lines
    model.AddJoin(customer, 0, orders, 1);
    TJoinObject *outer = model.AddJoin(orders, 0, items, 0);
    // Kind 1 is the left outer join; the join added before it keeps its default kind and shows as
    // the inner one.
    outer->JoinKind = 1;

    window.show();
    // Stays 1 until the picture is written, so closing the window early or a failed save both end
    // in a failing exit code.
    int status = 1;
    // The delay lets the event loop show and paint the window before it is grabbed. The lambda
    // refers to locals of main, which live on because exec() returns before main does.
    QTimer::singleShot(300, [&] {
        status = window.grab().save(out) ? 0 : 1;
        app.quit();
    });
    app.exec();
    return status;
}
