#pragma once

#include "aliascatalog.h"
#include "connection.h"

#include <QByteArray>
#include <QList>
#include <memory>
#include <mutex>

struct pg_conn;
struct pg_result;

// One libpq connection. A lost connection raises the server's message once and is opened again
// on the next use.
class PgLink
{
public:
    explicit PgLink(class PgConnection &owner)
        : m_owner(owner)
    { }
    ~PgLink();
    PgLink(const PgLink &) = delete;
    PgLink &operator=(const PgLink &) = delete;

    // Connected, or EngineError; mayAsk false: never asks for a password (off the window's
    // thread).
    pg_conn *ensure(bool mayAsk = true);
    pg_conn *handle() const { return m_conn; }
    bool isBroken() const;

private:
    PgConnection &m_owner;
    pg_conn *m_conn = nullptr;
};

// A PostgreSQL database through libpq. Statements, counts, table lists and copies run on the
// alias's main connection; each open dataset streams its rows on a connection of its own,
// taken from a pool of idle ones and given back when it closes, so that a dataset being read
// never blocks a statement or a copy. The pool and the password may be used from another
// thread (a background count); everything else belongs to the thread that made the connection.
class PgConnection : public EngineConnection
{
public:
    // Connects at once: a wrong host or database is reported when the alias is first used.
    // The prompt asks a password libpq finds nowhere; an empty one means no one can be asked.
    PgConnection(const AliasDef &alias, std::shared_ptr<SessionPrompt> prompt);
    ~PgConnection() override;

    QStringList tableNames(bool systemTables) override;
    std::unique_ptr<RowCursor> openTable(const QString &table) override;
    bool tableExists(const QString &table) override;
    QList<TFieldDef> tableFields(const QString &table) override;
    std::unique_ptr<RowCursor> openQuery(const QString &sql) override;
    qint64 tableCount(const QString &table) override;
    qint64 queryCount(const QString &sql) override;
    // Counted by the server on a pooled connection of its own, cancelled when stop is set; a
    // count that fails gives -1 (unknown).
    TDataset::BackgroundCount backgroundQueryCount(const QString &sql) override;
    void exec(const QString &sql) override;
    std::unique_ptr<RowCursor> openQueryParams(
        const QString &sql, const QVariantList &params) override;
    void execParams(const QString &sql, const QVariantList &params) override;
    std::unique_ptr<TableSink> createTable(
        const QString &table, const QList<TFieldDef> &fields) override;

    // A new libpq connection with the alias's parameters; the password, when libpq asks for
    // one that none of its own sources holds, is asked once and kept for the session (mayAsk
    // false: not asked, the connection fails).
    pg_conn *connect(bool mayAsk = true);
    PgLink &main() { return m_main; }
    std::unique_ptr<PgLink> takeLink();
    void giveBack(std::unique_ptr<PgLink> link);

    // The table as the server names it (regclass text), resolving an unquoted name as the
    // server would; the quoted name itself when the server knows no such table.
    QString resolveTable(const QString &table);

private:
    AliasDef m_alias;
    std::shared_ptr<SessionPrompt> m_prompt;
    std::mutex m_lock; // guards the password and the pool
    QByteArray m_password; // only when asked for; never written anywhere
    bool m_asked = false;
    PgLink m_main { *this };
    QList<PgLink *> m_idle;
};

namespace PgInterrupt {
// Sends the server a cancel request for every statement of the process that is running or
// streaming its rows; the statement then fails with the server's message. Safe to call from a
// signal handler. Returns how many requests went out (0: no statement was running).
int cancelRunningStatements() noexcept;
} // namespace PgInterrupt

namespace PgText {
// A result or connection error, as libpq words it.
QString errorMessage(pg_conn *conn, const pg_result *result);
// The name a copy creates: an unquoted plain identifier folds to lower case, as in SQL.
QString createName(const QString &table);
struct TableName
{
    QString schema; // quoted, with its dot; empty for the creation schema of the search path
    QString name; // quoted
};
// The same name in its two parts.
TableName splitCreateName(const QString &table);
} // namespace PgText
