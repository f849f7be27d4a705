/*
 * Copies the tables of a SQLite file one after another, record by record, into Paradox files in a
 * folder that is made if needed. An error ends the run, and nothing here removes the files already
 * written.
 */
#include "dbdemos.h"

#include "engine/sqliteconnection.h"
#include "tablefiles/paradox.h"

#include <QDir>

QStringList writeParadoxDemo(const QString &sqliteFile, const QString &folder)
{
    if (!QDir().mkpath(folder))
        throw EngineError(QStringLiteral("Cannot create the folder %1").arg(folder));
    SqliteConnection db(sqliteFile, false);
    QStringList written;
    for (const QString &table : db.tableNames(false)) {
        auto cursor = db.openTable(table);
        QList<TFieldDef> fields = cursor->fields();
        // This list is a copy: the changed types reach the writer only, while the cursor goes on
        // reading by its own.
        for (TFieldDef &f : fields) {
            if (f.type == ftBlob)
                f.type = ftGraphic;
            // SQLite's integers hold 64 bits; the sample's numbers are Paradox long integers.
            if (f.type == ftInteger)
                f.precision = 0;
        }
        const QString file = table.toUpper() + QStringLiteral(".DB");
        PxWriter writer(QDir(folder).filePath(file), fields, 7);
        // One row serves the whole table; each record overwrites all its values, so nothing is
        // carried over.
        QVariantList row(fields.size());
        while (cursor->next()) {
            for (int i = 0; i < fields.size(); ++i)
                row[i] = cursor->value(i);
            writer.append(row);
        }
        writer.finish();
        written.append(file);
    }
    return written;
}
