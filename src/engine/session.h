#pragma once

#include "aliascatalog.h"
#include "base/dbinterface.h"
#include "base/prompt.h"
#include "connection.h"

#include <QHash>
#include <functional>
#include <map>
#include <memory>

// The engine session: the alias catalogue, one connection per alias opened on first use and
// kept for the session, and the datasets, statements and copies on them.
class TEngineSession : public TDatabaseEngine
{
public:
    // Opens the connection of an alias of one type.
    using ConnectionFactory
        = std::function<std::shared_ptr<EngineConnection>(const AliasDef &, TEngineSession &)>;
    // Runs a statement over several aliases (openQuery with an empty alias).
    using HeterogeneousQuery
        = std::function<std::unique_ptr<TDataset>(TEngineSession &, const QStringList &)>;
    // Writes the copies that go to local table files (dBase, Paradox, or a folder alias).
    using LocalTableWriter
        = std::function<qint64(TDataset &, const TCopyRequest &, const TProgressCallback &)>;
    // Tells what such a copy would write.
    using LocalTableProbe = std::function<TCopyTarget(const TCopyRequest &)>;

    // catalogPath: the alias catalogue; empty or a missing default catalogue gives an empty
    // one, any other missing file raises EngineError. The prompt asks a PostgreSQL password
    // when libpq finds none.
    TEngineSession(const QString &catalogPath, TPrompt &prompt);
    ~TEngineSession() override;

    // ~/.config/vrzt/aliases.ini (under XDG_CONFIG_HOME when that is set).
    static QString defaultCatalogPath();

    // The database profile (.DBM) shipped for the type of an alias, for a caller given none:
    // SQLITE.DBM and POSTGRESQL.DBM, whose AlphaQuote makes $variable values text constants
    // where the built-in default (a double quote) makes them column names. Empty for other
    // types and unknown aliases; raises EngineError when the shipped file is missing.
    QString shippedProfile(const QString &alias) const;
    // Where shipped profiles are looked for: the profiles folder of each demonstration folder.
    static QStringList profileFolders();
    // The folders the suite's demonstration data may lie in beside a program's folder (the
    // running program's when empty): ../demo as the build lays it out, ../share/vrzt/demo once
    // installed.
    static QStringList demoFolders(const QString &programDir = QString());
    // The first of them that holds an alias catalogue; empty when none does.
    static QString demoFolder(const QString &programDir = QString());

    const TAliasCatalog &catalog() const { return m_catalog; }
    const QString &catalogPath() const { return m_catalogPath; }
    // An alias for this session only, listed among all aliases but not the persistent ones.
    void addSessionAlias(AliasDef alias);
    void setConnectionFactory(AliasType type, ConnectionFactory factory);
    void setLocalTableWriter(LocalTableWriter writer) { m_localWriter = std::move(writer); }
    void setLocalTableProbe(LocalTableProbe probe) { m_localProbe = std::move(probe); }
    // Replaces the default, which runs such statements on a temporary SQLite database.
    void setHeterogeneousQuery(HeterogeneousQuery query) { m_heterogeneous = std::move(query); }
    // Opens the folder of a table file that openTable and fieldDefs name by its full path with
    // an empty alias (a file found on disk); the connection gets the file's name.
    using FolderConnection
        = std::function<std::shared_ptr<EngineConnection>(const QString &folder)>;
    void setFolderConnection(FolderConnection open) { m_folderConnection = std::move(open); }
    TPrompt &prompt() { return m_prompt; }
    // The prompt for connections: empty once the session is destroyed.
    std::shared_ptr<SessionPrompt> sharedPrompt() const { return m_sharedPrompt; }

    // Raises EngineError for an unknown alias.
    const AliasDef &alias(const QString &name) const;
    std::shared_ptr<EngineConnection> connection(const QString &alias);

    QStringList aliasNames(bool persistentOnly = false) const override;
    QStringList aliasParams(const QString &alias) const override;
    QStringList tableNames(const QString &alias, bool systemTables = false) override;
    QList<TFieldDef> fieldDefs(const QString &alias, const QString &table) override;
    std::unique_ptr<TDataset> openTable(const QString &alias, const QString &table) override;
    std::unique_ptr<TEditableDataset> openTableForEdit(
        const QString &alias, const QString &table) override;
    std::unique_ptr<TDataset> openQuery(const QString &alias, const QStringList &sql) override;
    void execSql(const QString &alias, const QStringList &sql) override;
    std::unique_ptr<TDataset> openQueryParams(
        const QString &alias, const QStringList &sql, const QVariantList &params) override;
    void execSqlParams(
        const QString &alias, const QStringList &sql, const QVariantList &params) override;
    TCopyTarget copyTarget(const TCopyRequest &request) override;
    qint64 copyTable(TDataset &source, const TCopyRequest &request,
        const TProgressCallback &progress = {}) override;

private:
    // The connection a copy writes to: a SQLite database not made yet is made.
    std::shared_ptr<EngineConnection> destination(const QString &alias);
    std::shared_ptr<EngineConnection> openConnection(const AliasDef &def);
    // The connection of a table file's folder, and the file's name in it.
    std::pair<std::shared_ptr<EngineConnection>, QString> tableFile(const QString &path);
    // dBase, Paradox, or a table of a folder alias.
    bool writesTableFiles(const TCopyRequest &request) const;
    // After a failed copy: a SQLite database file the copy's connection made, left without a
    // table, goes again with its journal, unless a dataset still reads it.
    void discardCreatedDatabase(const QString &alias);

    QString m_catalogPath;
    TAliasCatalog m_catalog;
    TPrompt &m_prompt;
    std::shared_ptr<SessionPrompt> m_sharedPrompt;
    std::map<AliasType, ConnectionFactory> m_factories;
    QHash<QString, std::shared_ptr<EngineConnection>> m_connections; // by upper-case alias
    LocalTableWriter m_localWriter;
    LocalTableProbe m_localProbe;
    HeterogeneousQuery m_heterogeneous;
    FolderConnection m_folderConnection;
};
