// The modeler window on a generated model of 500 tables of 20 fields and 1,000 joins, over a
// SQLite database that holds the 500 tables (bench/modeler/run times it):
//   modelerbench write DIR     DIR/bench.db, DIR/aliases.ini and DIR/bench.DML
//   modelerbench empty DIR     the window without a model shows itself and paints once
//   modelerbench load DIR      the window reads DIR/bench.DML in full mode (each table checked
//                              against the database), shows itself and paints once, then exits
//   modelerbench drag DIR N    the same, then N times drags a shape by one pixel and repaints
//                              the whole diagram; prints the median time of one repaint
// A repaint costs (drag N - load) / N seconds when timed from outside.
#include "base/textlist.h"
#include "engine/session.h"
#include "modeler/diagramview.h"
#include "modeler/fdatamodeler.h"
#include "modeler/nxtblsh.h"
#include "modeler/panelcanvas.h"
#include "querymodel/modelfile.h"
#include "scriptedprompt.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSet>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr int kTables = 500;
constexpr int kFields = 20;
constexpr int kJoins = 1000;
constexpr int kColumns = 25; // shapes a row on the canvas
const QString kAlias = QStringLiteral("BENCH");

QString tableName(int t)
{
    return QStringLiteral("TABLE%1").arg(t);
}

TModelerEnvironment environment(ScriptedPrompt &prompt, TEngineSession &engine, const QDir &dir)
{
    TModelerEnvironment env;
    env.prompt = &prompt;
    env.engine = &engine;
    // Settings of the run's own folder: a settings file elsewhere changes nothing.
    env.folders = ProfileFolders { dir.path(), dir.path(), true };
    env.programDir = dir.path();
    return env;
}

int write(const QDir &dir)
{
    TextList({ QStringLiteral("[%1]").arg(kAlias), QStringLiteral("TYPE=SQLITE"),
                 QStringLiteral("DATABASE=bench.db"), QStringLiteral("CREATE=TRUE") })
        .saveToFile(dir.filePath(QStringLiteral("aliases.ini")));
    QFile::remove(dir.filePath(QStringLiteral("bench.db")));
    ScriptedPrompt prompt;
    TEngineSession engine(dir.filePath(QStringLiteral("aliases.ini")), prompt);
    QStringList columns;
    for (int f = 0; f < kFields; ++f)
        columns << QStringLiteral("FIELD%1 %2")
                       .arg(f)
                       .arg(f % 2 ? QStringLiteral("VARCHAR(20)") : QStringLiteral("INTEGER"));
    for (int t = 0; t < kTables; ++t)
        engine.execSql(kAlias,
            { QStringLiteral("CREATE TABLE %1 (%2)").arg(tableName(t), columns.join(u',')) });

    // Tables added through the window take the look of new shapes; the grid places them.
    TFDataModeler window(environment(prompt, engine, dir));
    TDataModel &model = window.model();
    int width = 0;
    int height = 0;
    for (int t = 0; t < kTables; ++t) {
        TTableMem *table = model.AddTable(kAlias, tableName(t));
        if (!table)
            return 1;
        TNXTblSh *shape = window.diagram().shapeOf(table);
        width = qMax(width, shape->width());
        height = qMax(height, shape->height());
    }
    for (int t = 0; t < kTables; ++t) {
        TNXTblSh *shape = window.diagram().shapeOf(model.Tables[t].get());
        shape->setBounds(10 + (t / kColumns) * (height + 30), 10 + (t % kColumns) * (width + 30),
            shape->width(), shape->height());
    }
    for (int j = 0; j < kJoins; ++j) {
        TTableMem *l = model.Tables[j % kTables].get();
        TTableMem *r = model.Tables[(j * 7 + 1) % kTables].get();
        if (l == r)
            r = model.Tables[(j + 1) % kTables].get();
        // Integer fields join integer fields; each round over the tables takes the next one, so
        // that no two joins connect the same pair of lines.
        const int field = ((j + j / kTables) % (kFields / 2)) * 2;
        model.AddJoin(l, field, r, field)->JoinKind = j % 4;
    }
    QSet<QString> lines;
    for (const auto &j : model.Joins)
        lines << QStringLiteral("%1.%2-%3.%4")
                     .arg(j->LeftTable->LocalAlias)
                     .arg(j->LeftFieldIndex)
                     .arg(j->RightTable->LocalAlias)
                     .arg(j->RightFieldIndex);
    if (lines.size() != kJoins) {
        std::fprintf(stderr, "only %lld distinct joins\n", qlonglong(lines.size()));
        return 1;
    }
    model.ShowJoinText = true;
    window.setVirtualSpace(
        kColumns * (width + 30) + 20, (kTables + kColumns - 1) / kColumns * (height + 30) + 20);
    SaveModelToFile(model, dir.filePath(QStringLiteral("bench.DML")));
    std::printf("%zu tables, %zu joins, canvas %d x %d\n", model.Tables.size(), model.Joins.size(),
        model.VirtualWidth, model.VirtualHeight);
    return prompt.calls.isEmpty() ? 0 : 1;
}

void send(QWidget *to, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, to->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(to, &event);
}

// Drags the shape by its caption band one pixel a frame, there and back, and repaints the whole
// diagram after each step; the time of each frame.
std::vector<qint64> drag(TNXTblSh *shape, TPanelCanvas *panel, int frames)
{
    std::vector<qint64> times;
    const QPoint start = shape->pos();
    const QPoint grab(shape->width() / 2, 3);
    send(shape, QEvent::MouseButtonPress, grab, Qt::LeftButton);
    QElapsedTimer frame;
    for (int i = 0; i < frames; ++i) {
        const int step = i < frames / 2 ? 1 : -1;
        frame.start();
        send(shape, QEvent::MouseMove, grab + QPoint(step, step), Qt::LeftButton);
        panel->repaint();
        times.push_back(frame.nsecsElapsed());
        if (i == frames / 2 - 1 && shape->pos() != start + QPoint(frames / 2, frames / 2))
            std::printf("the shape did not follow the drag\n");
    }
    send(shape, QEvent::MouseButtonRelease, grab, Qt::NoButton);
    return times;
}

int show(const QDir &dir, bool withModel, int frames)
{
    ScriptedPrompt prompt;
    TEngineSession engine(dir.filePath(QStringLiteral("aliases.ini")), prompt);
    TModelerEnvironment env = environment(prompt, engine, dir);
    if (withModel)
        env.arguments = QStringList { dir.filePath(QStringLiteral("bench.DML")) };
    TFDataModeler window(env);
    window.resize(1280, 960);
    TPanelCanvas *panel = window.diagram().panel();
    int paints = 0;
    QObject::connect(panel, &TPanelCanvas::OnPaint, [&] { ++paints; });
    window.show();
    QElapsedTimer shown;
    shown.start();
    while (paints == 0 && shown.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    std::vector<qint64> times;
    if (frames > 0 && !window.model().Tables.empty())
        times = drag(window.diagram().shapeOf(window.model().Tables.front().get()), panel, frames);

    std::printf("%zu tables, %zu joins, painted %d times, %lld messages",
        window.model().Tables.size(), window.model().Joins.size(), paints,
        qlonglong(prompt.calls.size()));
    if (!times.empty()) {
        std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
        std::printf(", median repaint %.2f ms", times[times.size() / 2] / 1e6);
    }
    std::printf("\n");
    for (const ScriptedPrompt::Call &call : prompt.calls)
        std::printf("  %s\n", qPrintable(call.text));
    return paints > 0 && prompt.calls.isEmpty() ? 0 : 1;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: modelerbench write|empty|load|drag DIR [FRAMES]\n");
        return 2;
    }
    const QDir dir(args.at(1));
    const QString mode = args.at(0);
    if (mode == QLatin1String("write"))
        return write(dir);
    const int frames
        = mode == QLatin1String("drag") ? args.value(2, QStringLiteral("100")).toInt() : 0;
    return show(dir, mode != QLatin1String("empty"), frames);
}
