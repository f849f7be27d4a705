#pragma once

#include "engine/local/opensession.h"
#include "launcher/demoenv.h"
#include "launcher/demofolders.h"
#include "modeler/finputvar.h"
#include "modeler/vrztcomp.h"
#include "scriptedprompt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

// The demonstration's environment on the sample data of the build: the engine on its alias
// catalogue, the sample files in the current folder (the build's demo folder, as the program
// runs), settings and the storage demo's tables in a temporary folder.
struct DemoFixture
{
    static inline const QString kDemo = QStringLiteral(VRZT_DEMO_DIR);

    QTemporaryDir dir;
    ScriptedPrompt prompt;
    std::unique_ptr<TEngineSession> engine;
    TDemoEnvironment env;
    QString previousDir = QDir::currentPath();

    explicit DemoFixture(const QString &current = kDemo)
        : engine(openEngineSession(kDemo + QStringLiteral("/aliases.ini"), prompt))
    {
        env.modeler.prompt = &prompt;
        env.modeler.engine = engine.get();
        env.modeler.folders = ProfileFolders { dir.path(), dir.path(), true };
        env.modeler.programDir = kDemo;
        env.programDir = kDemo;
        env.storageDir = dir.path();
        // The storage demo's tables as the build wrote them, written here only.
        const QDir demo(kDemo);
        for (const QString &table : DemoFolders::storageTables()) {
            for (const QString &file :
                demo.entryList({ table + QStringLiteral(".*") }, QDir::Files))
                QFile::copy(demo.filePath(file), dir.filePath(file));
        }
        QDir::setCurrent(current);
    }
    ~DemoFixture() { QDir::setCurrent(previousDir); }

    QString path(const QString &name) const { return dir.filePath(name); }
};

// Acts on the window of the component's next modal run once it is shown, then closes it unless
// the action did (a hand-back closes it).
inline void duringNextRun(TVRZT &c, std::function<void(TFDataModeler &)> action)
{
    QTimer::singleShot(0, [&c, action = std::move(action)] {
        TFDataModeler *w = c.window();
        QVERIFY(w);
        action(*w);
        if (!w->isClosed()) {
            w->setConfirmOnExit(false);
            w->close();
        }
    });
}

// "Run query" answering every $variable with the value.
inline void runQueryWith(TFDataModeler &w, const QString &value)
{
    w.setDialogRunner([value](QDialog &d) {
        dynamic_cast<TFinputVar &>(d).setValue(value);
        return int(QDialog::Accepted);
    });
    w.runQuery();
}
