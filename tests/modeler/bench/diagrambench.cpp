// The diagram of a generated model: 500 tables of 20 fields and 1,000 joins.
//   diagrambench load          build the model into the diagram, show it, paint once, exit
//   diagrambench repaint N     the same, then N times move a shape and repaint the diagram
// Timed from outside (hyperfine); a repaint costs (repaint N - load) / N.
#include "modeler/diagramview.h"
#include "modeler/nxtblsh.h"
#include "modeler/panelcanvas.h"
#include "ui/qtprompt.h"

#include <QApplication>
#include <QPainter>
#include <QScrollArea>
#include <cstdio>

namespace {
void buildModel(TDataModel &model, int tables, int fields, int joins)
{
    QList<TFieldDef> defs;
    for (int f = 0; f < fields; ++f)
        defs.append({ QStringLiteral("FIELD%1").arg(f), f % 2 ? ftString : ftInteger, 20 });
    for (int t = 0; t < tables; ++t)
        model.AddTableFromDefs(QStringLiteral("BENCH"), QStringLiteral("TABLE%1").arg(t), defs);
    for (int j = 0; j < joins; ++j) {
        TTableMem *l = model.Tables[j % tables].get();
        TTableMem *r = model.Tables[(j * 7 + 1) % tables].get();
        if (l == r)
            r = model.Tables[(j + 1) % tables].get();
        const int field = (j % (fields / 2)) * 2; // integer fields join integer fields
        model.AddJoin(l, field, r, field)->JoinKind = j % 4;
    }
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("load");
    const int repaints = argc > 2 ? std::atoi(argv[2]) : 100;
    TQtPrompt prompt;
    TDataModel model(prompt);
    model.ShowJoinText = true;
    QWidget window;
    window.resize(1200, 800);
    DiagramView view(model, &window);
    view.scrollBox()->setGeometry(0, 0, 1200, 800);
    view.setVirtualSpace(16000, 16000);
    buildModel(model, 500, 20, 1000);
    window.show();
    QCoreApplication::processEvents(); // exposed: repaints reach the screen
    int paints = 0;
    QObject::connect(view.panel(), &TPanelCanvas::OnPaint, [&] { ++paints; });
    view.panel()->repaint();
    if (mode == QStringLiteral("repaint")) {
        TNXTblSh *dragged = view.shapeOf(model.Tables.front().get());
        for (int i = 0; i < repaints; ++i) {
            dragged->setBounds(
                dragged->y() + 1, dragged->x() + 1, dragged->width(), dragged->height());
            view.panel()->repaint();
        }
    }
    std::printf("%zu tables, %zu joins, painted %d times\n", model.Tables.size(),
        model.Joins.size(), paints);
    return 0;
}
