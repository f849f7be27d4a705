/*
 * Turns field types and values into text, and gives datasets and engines the behaviour they have
 * until they override it. The typed reads and asText() all go through the virtual value(), so a
 * dataset that supplies value() has them too. On the engine side, copyTarget() and the two calls
 * with parameters rest on the virtual tableNames(), openQuery() and execSql(), while reopening,
 * moving fields and editing tables raise EngineError.
 */
#include "dbinterface.h"

#include "datetext.h"
#include "editabledataset.h"
#include "numbertext.h"
#include "textlist.h"

#include <QFileInfo>

bool isScalarFieldType(int type)
{
    switch (type) {
    case ftString:
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftBoolean:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftAutoInc:
        return true;
    default:
        return false;
    }
}

QString fieldTypeWord(int type)
{
    // Indexed by the TFieldType ordinal, so the words must stay in enum order: 9 gives "date", 14
    // "auto-increment".
    static const char *const kWords[kFieldTypeCount] = { "unknown", "string", "smallint",
        "integer", "word", "Boolean", "float", "currency", "BCD", "date", "time", "date-time",
        "bytes", "variable bytes", "auto-increment", "blob", "memo", "graphic", "formatted memo",
        "Paradox OLE", "dBase OLE", "typed binary", "cursor" };
    if (type < 0 || type >= kFieldTypeCount)
        return QStringLiteral("type %1").arg(type);
    return QLatin1String(kWords[type]);
}

int TDataset::fieldIndex(const QString &name) const
{
    for (int i = 0; i < fieldCount(); ++i) {
        if (field(i).def.name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TDataset::asText(int f) const
{
    return valueText(value(f));
}

QString TDataset::valueText(const QVariant &v)
{
    // Tested first, since a null variant of type bool would otherwise come out as "False".
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        return DateText::valueText(v);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return NumberText::general(v.toDouble());
    default:
        // Exact decimals arrive as strings and pass through here digit for digit.
        return v.toString();
    }
}

std::unique_ptr<TDataset> TDataset::reopen() const
{
    throw EngineError(QStringLiteral("This dataset cannot be opened again"));
}

void TDataset::setFieldIndex(int, int)
{
    throw EngineError(QStringLiteral("The fields of this dataset cannot be moved"));
}

qint64 TDataset::asInteger(int f) const
{
    return value(f).toLongLong();
}

double TDataset::asFloat(int f) const
{
    return value(f).toDouble();
}

QDateTime TDataset::asDateTime(int f) const
{
    const QVariant v = value(f);
    // A date alone becomes the first moment of its day in local time, which is not 00:00 where a
    // clock change skips midnight.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    // A time needs some day to become a QDateTime: 13:45 gives 1899-12-30 13:45 local time.
    if (v.typeId() == QMetaType::QTime)
        return QDateTime(QDate(1899, 12, 30), v.toTime());
    return v.toDateTime();
}

bool TDatabaseEngine::isLocalAlias(const QString &alias) const
{
    return !TextList(aliasParams(alias)).value(QStringLiteral("PATH")).isEmpty();
}

QString TCopyTarget::description() const
{
    switch (kind) {
    case Kind::DBase:
        return QStringLiteral("dBase table ") + name;
    case Kind::Paradox:
        return QStringLiteral("Paradox table ") + name;
    case Kind::SqlTable:
        break;
    }
    return QStringLiteral("SQL table ") + name;
}

TCopyTarget TDatabaseEngine::copyTarget(const TCopyRequest &request)
{
    TCopyTarget target;
    // Without a database the table name is a file path looked up on disk, and every kind but
    // DBase, Default included, counts as Paradox.
    if (request.database.isEmpty()) {
        target.kind = request.kind == TCopyRequest::Kind::DBase ? TCopyTarget::Kind::DBase
                                                                : TCopyTarget::Kind::Paradox;
        target.name = request.tableName;
        target.exists = QFileInfo::exists(request.tableName);
        return target;
    }
    // With a database, Default means an SQL table instead.
    target.kind = request.kind == TCopyRequest::Kind::DBase ? TCopyTarget::Kind::DBase
        : request.kind == TCopyRequest::Kind::Paradox       ? TCopyTarget::Kind::Paradox
                                                            : TCopyTarget::Kind::SqlTable;
    target.name = request.database + u':' + request.tableName;
    // Case is ignored, so a request for "customer" finds an existing "CUSTOMER".
    target.exists = tableNames(request.database).contains(request.tableName, Qt::CaseInsensitive);
    return target;
}

std::unique_ptr<TDataset> TDatabaseEngine::openQueryParams(
    const QString &alias, const QStringList &sql, const QVariantList &params)
{
    // Values are refused rather than dropped, as the statement would otherwise run with its "?"
    // marks unbound.
    if (!params.isEmpty())
        throw EngineError(QStringLiteral("This database engine takes no statement values"));
    return openQuery(alias, sql);
}

void TDatabaseEngine::execSqlParams(
    const QString &alias, const QStringList &sql, const QVariantList &params)
{
    if (!params.isEmpty())
        throw EngineError(QStringLiteral("This database engine takes no statement values"));
    execSql(alias, sql);
}

std::unique_ptr<TEditableDataset> TDatabaseEngine::openTableForEdit(
    const QString &alias, const QString &table)
{
    Q_UNUSED(alias);
    throw EngineError(QStringLiteral("Table %1 cannot be edited").arg(table));
}
