#include "heteroquery.h"

#include "enginedataset.h"
#include "session.h"
#include "sqliteconnection.h"
#include "tablecopy.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace {

class Stage
{
public:
    Stage(TEngineSession &session)
        : m_session(session)
        , m_scratch(SqliteConnection::temporary())
    { }

    std::shared_ptr<SqliteConnection> scratch() const { return m_scratch; }

    // The name the scratch database knows the table by.
    QString localName(const QString &aliasName, const QString &table)
    {
        const AliasDef &alias = m_session.alias(aliasName);
        const QString key = alias.name.toUpper() + u':' + table;
        if (const auto it = m_tables.constFind(key); it != m_tables.constEnd())
            return *it;
        QString name;
        if (alias.type == AliasType::Sqlite) {
            QString &schema = m_schemas[alias.name.toUpper()];
            if (schema.isEmpty()) {
                schema = QStringLiteral("a%1").arg(m_schemas.size());
                const QString file
                    = m_session.catalog().resolvePath(alias.param(QStringLiteral("DATABASE")));
                // ATTACH would make a missing file, empty.
                if (!QFileInfo::exists(file))
                    throw EngineError(QStringLiteral("SQLite database not found: %1")
                                          .arg(QDir::toNativeSeparators(file)));
                m_scratch->attach(file, schema);
            }
            name = SqlText::quoteIdentifier(schema) + u'.' + SqlText::quoteIdentifier(table);
        } else {
            name = QStringLiteral("t%1").arg(m_tables.size() + 1);
            std::unique_ptr<TDataset> source = m_session.openTable(alias.name, table);
            const auto map = TableCopy::resolveMapping(*source, {});
            auto sink = m_scratch->createTable(name, TableCopy::destinationFields(*source, map));
            TableCopy::run(*source, *sink, map, 0, {});
            name = SqlText::quoteIdentifier(name);
        }
        m_tables.insert(key, name);
        return name;
    }

private:
    TEngineSession &m_session;
    std::shared_ptr<SqliteConnection> m_scratch;
    QHash<QString, QString> m_schemas; // upper-case alias -> attached schema
    QHash<QString, QString> m_tables; // upper-case alias ":" table -> name in the statement
};

} // namespace

std::unique_ptr<TDataset> openQueryOverAliases(TEngineSession &session, const QString &sql)
{
    static const QRegularExpression reference(QStringLiteral("\":([^:\"]+):((?:[^\"]|\"\")+)\""));
    Stage stage(session);
    QString statement;
    qsizetype done = 0;
    for (auto it = reference.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString table = m.captured(2);
        table.replace(QLatin1String("\"\""), QLatin1String("\""));
        statement
            += sql.mid(done, m.capturedStart() - done) + stage.localName(m.captured(1), table);
        done = m.capturedEnd();
    }
    if (done == 0)
        throw EngineError(
            QStringLiteral("A query without an alias names its tables as \":ALIAS:TABLE\""));
    statement += sql.mid(done);
    std::shared_ptr<SqliteConnection> scratch = stage.scratch();
    SqliteConnection *c = scratch.get();
    return std::make_unique<TEngineDataset>(
        scratch, QString(), QString(), [c, statement] { return c->openQuery(statement); },
        [c, statement] { return c->queryCount(statement); }, sql);
}
