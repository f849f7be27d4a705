// vrzt-dbdemos SAMPLE.DB FOLDER: writes the demo's Paradox tables from the SQLite sample.
#include "dbdemos.h"

#include "base/error.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: vrzt-dbdemos SAMPLE.DB FOLDER\n");
        return 2;
    }
    try {
        writeParadoxDemo(args[1], args[2]);
    } catch (const VrError &e) {
        std::fprintf(stderr, "vrzt-dbdemos: %s\n", e.what());
        return 1;
    }
    return 0;
}
