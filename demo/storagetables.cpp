// Writes the two empty Paradox tables of the database storage demo, in which the demo keeps
// model and query files as memos:
//
//   vrzt-storagetables --out DIR    writes DIR/VRZTMODELS.db and DIR/VRZTUserStorage.db
//
// An existing table is left as it is: it holds what the demo stored.
#include "tablefiles/paradox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype out = args.indexOf(QStringLiteral("--out"));
    if (out < 0 || out + 1 >= args.size()) {
        std::fprintf(stderr, "usage: vrzt-storagetables --out DIR\n");
        return 2;
    }
    const QDir dir(args[out + 1]);
    const QList<std::pair<QString, QList<TFieldDef>>> tables {
        { QStringLiteral("VRZTMODELS.db"),
            { { "ModelName", ftString, 40 }, { "ModelText", ftMemo, 0 },
                { "CreatedOn", ftDateTime, 0 }, { "ModifiedOn", ftDateTime, 0 } } },
        { QStringLiteral("VRZTUserStorage.db"),
            { { "QueryName", ftString, 40 }, { "ModelName", ftString, 40 },
                { "Modeltext", ftMemo, 0 }, { "QueryText", ftMemo, 0 } } },
    };
    try {
        if (!dir.mkpath(QStringLiteral(".")))
            throw TableFileError(QStringLiteral("Cannot make the folder %1").arg(dir.path()));
        for (const auto &[name, fields] : tables) {
            const QString path = dir.filePath(name);
            if (QFileInfo::exists(path))
                continue;
            PxWriter writer(path, fields, 7);
            writer.finish();
        }
    } catch (const VrError &e) {
        std::fprintf(stderr, "vrzt-storagetables: %s\n", e.what());
        return 1;
    }
    return 0;
}
