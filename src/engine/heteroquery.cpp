/*
 * Rewrites a statement over several aliases until SQLite alone can run it. The text is split into
 * tokens, and each table reference is replaced by a name that the scratch database knows; asking
 * for that name is what attaches the file or copies the table. All of this happens before the
 * dataset is made, which then runs the rejoined text on the scratch connection and keeps that
 * connection alive.
 */
#include "heteroquery.h"

#include "enginedataset.h"
#include "session.h"
#include "sqliteconnection.h"
#include "tablecopy.h"

#include "base/sqllexer.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

// Needed only while the statement is rewritten: the scratch database outlives it through the
// shared pointer.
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
        // Different spellings of an alias share a key, but the table name is kept as written: a
        // copied table named once as Orders and once as ORDERS is copied twice.
        const QString key = alias.name.toUpper() + u':' + table;
        if (const auto it = m_tables.constFind(key); it != m_tables.constEnd())
            return *it;
        QString name;
        if (alias.type == AliasType::Sqlite) {
            // The lookup inserts an empty entry before size() is read below, so the first schema
            // is a1 and the second a2. Later tables of the same alias find the name filled in and
            // do not attach again.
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
            // Attached tables count in m_tables too, so numbers may be skipped: after one attached
            // table the first copy is t2. createTable() takes the plain name; the quoted form is
            // for the statement.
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
    Stage stage(session);
    QList<SqlToken> tokens = SqlLexer::tokenize(sql, SqlDialect::sqlite());
    bool any = false;
    for (SqlToken &t : tokens) {
        if (t.kind == SqlToken::TableRef) {
            // Only the raw text of the reference changes, so join() puts the other tokens back as
            // they were.
            t.raw = stage.localName(t.alias, t.text);
            any = true;
        }
    }
    if (!any)
        throw EngineError(
            QStringLiteral("A query without an alias names its tables as \":ALIAS:TABLE\""));
    const QString statement = SqlLexer::join(tokens);
    std::shared_ptr<SqliteConnection> scratch = stage.scratch();
    // The lambdas can hold a plain pointer because the dataset owns the connection, and reopen()
    // hands the same shared pointer to its copy.
    SqliteConnection *c = scratch.get();
    return std::make_unique<TEngineDataset>(
        scratch, QString(), QString(), [c, statement] { return c->openQuery(statement); },
        [c, statement] { return c->queryCount(statement); }, sql);
}
