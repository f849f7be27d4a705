#include "tablecopy.h"

#include "enginedataset.h"

namespace TableCopy {

namespace {

    constexpr qint64 kProgressEvery = 100;
    constexpr int kMessageLength = 128;

    const QLatin1String kCountPrefix("Records copied: ");

    void send(const TProgressCallback &progress, qint16 percent, const QString &message)
    {
        if (progress && !progress(percent, message.left(kMessageLength)))
            throw EngineAborted(QStringLiteral("The copy was aborted"));
    }

    // The engine's report: "Records copied: N", the record number after the colon where the
    // export wizard's statistics read it, with the percentage of the expected records (-1 when
    // that count is unknown).
    void report(const TProgressCallback &progress, qint64 copied, qint64 expected)
    {
        if (!progress)
            return;
        const qint16 percent
            = expected > 0 ? qint16(qMin<qint64>(100, copied * 100 / expected)) : qint16(-1);
        send(progress, percent, kCountPrefix + QString::number(copied));
    }

} // namespace

qint64 expectedRecords(TDataset &source, qint64 limit)
{
    auto *engine = dynamic_cast<TEngineDataset *>(&source);
    if (engine && engine->tableName().isEmpty())
        return -1;
    const qint64 count = source.recordCount();
    return limit > 0 ? qMin(limit, count) : count;
}

void note(const TProgressCallback &progress, const QString &message)
{
    send(progress, -1, message);
}

bool isNote(const QString &message)
{
    return !message.startsWith(kCountPrefix);
}

void noteRenamedFields(const TProgressCallback &progress, const QList<TFieldDef> &asked,
    const QList<TFieldDef> &written, const QString &destination)
{
    // Without a colon: the export wizard reads the text after one as a record number.
    for (int i = 0; i < asked.size() && i < written.size(); ++i) {
        if (asked[i].name != written[i].name)
            note(progress,
                QStringLiteral("Field %1 is named %2 in the %3")
                    .arg(asked[i].name, written[i].name, destination));
    }
}

QList<ColumnMap> resolveMapping(const TDataset &source, const QStringList &mapping)
{
    QList<ColumnMap> map;
    if (mapping.isEmpty()) {
        for (int i = 0; i < source.fieldCount(); ++i)
            map.append({ source.field(i).def.name, i });
        return map;
    }
    for (const QString &line : mapping) {
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype eq = line.indexOf(u'=');
        const QString dest = (eq < 0 ? line : line.left(eq)).trimmed();
        const QString src = (eq < 0 ? line : line.mid(eq + 1)).trimmed();
        const int index = source.fieldIndex(src);
        if (index < 0)
            throw EngineError(QStringLiteral("Field not found in the source: %1").arg(src));
        if (dest.isEmpty())
            throw EngineError(
                QStringLiteral("The mapping line %1 names no destination field").arg(line));
        map.append({ dest, index });
    }
    if (map.isEmpty())
        throw EngineError(QStringLiteral("The mapping names no field"));
    return map;
}

QList<TFieldDef> destinationFields(const TDataset &source, const QList<ColumnMap> &map)
{
    QList<TFieldDef> fields;
    for (const ColumnMap &c : map) {
        TFieldDef def = source.field(c.source).def;
        def.name = c.dest;
        fields.append(def);
    }
    return fields;
}

qint64 run(TDataset &source, TableSink &sink, const QList<ColumnMap> &map, qint64 limit,
    const TProgressCallback &progress, qint64 expected)
{
    qint64 copied = 0;
    QVariantList row;
    row.reserve(map.size());
    // The engine's own datasets give decimals with every digit; a double would round them.
    auto *exact = dynamic_cast<TEngineDataset *>(&source);
    report(progress, 0, expected);
    while (!source.eof() && (limit <= 0 || copied < limit)) {
        row.clear();
        for (const ColumnMap &c : map)
            row.append(exact ? exact->exactValue(c.source) : source.value(c.source));
        sink.append(row);
        ++copied;
        if (copied % kProgressEvery == 0)
            report(progress, copied, expected);
        source.next();
    }
    if (copied % kProgressEvery != 0)
        report(progress, copied, expected);
    // The source may read the very table the sink replaces: its result must be over, and its
    // locks gone, before the old table is dropped.
    if (exact)
        exact->finish();
    sink.commit();
    return copied;
}

} // namespace TableCopy
