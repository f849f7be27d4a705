/*
 * Gives the modeler tests a window environment rooted in a throwaway folder, together with the
 * model and query files they open there. A window gets its prompt and folders from the fixture, so
 * a test can read the messages afterwards in the same object. The writers build their models in
 * memory with a prompt of their own, which keeps messages raised during preparation out of the one
 * the test inspects. A query is written from an existing model file, so the model has to be
 * written first.
 */
#pragma once

#include "modeler/fdatamodeler.h"
#include "querymodel/model.h"
#include "querymodel/modelfile.h"
#include "querymodel/queryfile.h"
#include "scriptedprompt.h"

#include <QTemporaryDir>

// A window environment inside a temporary folder: program folder, settings and files there.
struct ModelerFixture
{
    // The folder and its contents are deleted with the fixture, so whatever uses its files has to
    // be gone by then.
    QTemporaryDir dir;
    ScriptedPrompt prompt;

    TModelerEnvironment environment(const QStringList &arguments = {})
    {
        TModelerEnvironment env;
        // Only a pointer is handed over: the fixture must outlive the window.
        env.prompt = &prompt;
        env.folders = ProfileFolders { dir.path(), dir.path(), true };
        env.programDir = dir.path();
        env.arguments = arguments;
        return env;
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    // Two joined tables, CUSTOMER and ORDERS, with the given extent and logical-name switch.
    static void fillSample(TDataModel &m, int width = 1000, int height = 1000)
    {
        TTableMem *c = m.AddTableFromDefs(QStringLiteral("DEMO"), QStringLiteral("CUSTOMER"),
            { { QStringLiteral("ID"), ftInteger, 0 }, { QStringLiteral("NAME"), ftString, 30 } });
        TTableMem *o = m.AddTableFromDefs(QStringLiteral("DEMO"), QStringLiteral("ORDERS"),
            { { QStringLiteral("NO"), ftInteger, 0 }, { QStringLiteral("CUST"), ftInteger, 0 } });
        // Field indexes count from 0, so this joins CUSTOMER.ID to ORDERS.CUST.
        m.AddJoin(c, 0, o, 1);
        m.VirtualWidth = width;
        m.VirtualHeight = height;
    }

    QString writeModel(
        const QString &name, int width = 1000, int height = 1000, bool showLogicalTN = false)
    {
        ScriptedPrompt quiet;
        TDataModel m(quiet);
        fillSample(m, width, height);
        m.ShowLogicalTN = showLogicalTN;
        const QString file = path(name);
        SaveModelToFile(m, file);
        return file;
    }

    QStringList modelLines()
    {
        ScriptedPrompt quiet;
        TDataModel m(quiet);
        fillSample(m);
        return WriteModel(m);
    }

    // A query on the model file, with one column.
    QString writeQuery(const QString &name, const QString &modelFile)
    {
        ScriptedPrompt quiet;
        TDataModel m(quiet);
        LoadModelFromFile(m, modelFile);
        // Field 1 of the first table, NAME in the sample model; the file must hold at least one
        // table.
        m.Query.AddFieldColumn(m.Tables.front().get(), 1);
        const QString file = path(name);
        SaveQueryFile(m, file);
        return file;
    }
};
