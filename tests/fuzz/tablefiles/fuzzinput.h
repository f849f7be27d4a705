#pragma once

#include "tablefiles/tablefile.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <unistd.h>

// Writes a fuzz input as a table file and its companion file, then reads every value of at
// most a few thousand records. Only TableFileError may come out of the reader.
inline void readFuzzTable(
    const uint8_t *data, size_t size, const char *tableName, const char *companionName)
{
    static const QString dir = [] {
        const QString d = QDir::tempPath() + QStringLiteral("/vrzt-fuzz-%1").arg(getpid());
        QDir().mkpath(d);
        return d;
    }();
    if (size < 2)
        return;
    const size_t split = qMin<size_t>(size - 2, data[0] | data[1] << 8);
    const QString table = dir + u'/' + QLatin1String(tableName);
    const QString companion = dir + u'/' + QLatin1String(companionName);
    QFile t(table);
    t.open(QIODevice::WriteOnly | QIODevice::Truncate);
    t.write(reinterpret_cast<const char *>(data + 2), qint64(split));
    t.close();
    QFile c(companion);
    c.open(QIODevice::WriteOnly | QIODevice::Truncate);
    c.write(reinterpret_cast<const char *>(data + 2 + split), qint64(size - 2 - split));
    c.close();
    try {
        auto reader = openTableFile(table);
        for (int record = 0; record < 5000 && reader->next(); ++record)
            for (int i = 0; i < reader->fields().size(); ++i) {
                reader->value(i);
                reader->sqlValue(i);
            }
    } catch (const TableFileError &) { }
}
