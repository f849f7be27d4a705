// Photographs the demonstration for the README: the launcher with a node selected, the first
// data-mining window's grid and chart after a run, and the decision cube after a run of the
// second. scripts/screenshot-launcher runs it under Xvfb:
//
//   launchershots OUTPUT_FOLDER DEMO_FOLDER
#include "engine/local/opensession.h"
#include "launcher/decisionwidgets.h"
#include "launcher/fmain.h"
#include "launcher/miningdemos.h"
#include "modeler/fdatamodeler.h"
#include "modeler/finputvar.h"
#include "modeler/vrztcomp.h"
#include "scriptedprompt.h"
#include "windowpicture.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {

// The user's run of the builder: the preloaded query is run, which hands its SQL back to the
// window's query, and the builder closes.
void runOnce(TVRZT &component, QPushButton &go)
{
    QTimer::singleShot(0, [&component] {
        TFDataModeler *w = component.window();
        if (!w)
            return;
        w->setDialogRunner([](QDialog &d) {
            dynamic_cast<TFinputVar &>(d).setValue(QString());
            return int(QDialog::Accepted);
        });
        w->runQuery();
        if (!w->isClosed()) {
            w->setConfirmOnExit(false);
            w->close();
        }
    });
    go.click();
}
} // namespace

// The chart draws its series in by animation.
constexpr int kSettleMs = 2000;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: launchershots OUTPUT_FOLDER DEMO_FOLDER\n");
        return 2;
    }
    const QDir out(args.at(1));
    const QString demo = QDir(args.at(2)).absolutePath();
    QTemporaryDir settings;
    ScriptedPrompt prompt;
    const std::unique_ptr<TEngineSession> engine
        = openEngineSession(QDir(demo).filePath(QStringLiteral("aliases.ini")), prompt);
    // The demonstrations name their sample files without a folder, as the program runs them.
    QDir::setCurrent(demo);
    TDemoEnvironment env;
    env.modeler.prompt = &prompt;
    env.modeler.engine = engine.get();
    env.modeler.folders = ProfileFolders { settings.path(), settings.path(), true };
    env.modeler.programDir = demo;
    env.programDir = demo;
    env.storageDir = settings.path();

    TFMain launcher(env);
    launcher.selectIndex(13);
    bool ok = saveWindowPicture(launcher, out.filePath(QStringLiteral("launcher.png")), kSettleMs);

    TFAutoSQL2 chart(env);
    runOnce(*chart.VRZT1, *chart.Button1);
    ok = saveWindowPicture(chart, out.filePath(QStringLiteral("mining-chart.png")), kSettleMs)
        && ok;

    TFmining cube(env);
    cube.resize(980, 600);
    runOnce(*cube.VRZT1, *cube.Button1);
    ok = saveWindowPicture(cube, out.filePath(QStringLiteral("decision-cube.png")), kSettleMs)
        && ok;

    if (!prompt.texts().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(prompt.texts().join(u'\n')));
        ok = false;
    }
    return ok ? 0 : 1;
}
