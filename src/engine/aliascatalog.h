#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The kinds of database an alias can name. Local folders of table files plug in beside the SQL
// databases on the same seam.
enum class AliasType { Standard, Sqlite, Postgresql, Odbc, Unknown };

struct AliasParam
{
    QString name; // as written in the catalogue
    QString value;
};

struct AliasDef
{
    QString name;
    AliasType type = AliasType::Unknown;
    QString typeText; // the TYPE value as written
    QList<AliasParam> params; // every key but TYPE, in file order
    bool persistent = true; // false for an alias added for this session only

    QString param(const QString &key) const; // without regard to case; empty when absent
    bool hasParam(const QString &key) const;
};

// The alias catalogue: an INI file with one section per alias name, holding TYPE (STANDARD,
// SQLITE, POSTGRESQL, ODBC) and the alias's parameters:
//
//   [DBDEMOS]
//   TYPE=SQLITE
//   DATABASE=demo/dbdemos.db
//
//   [SALES]
//   TYPE=POSTGRESQL
//   HOST=127.0.0.1
//   PORT=5432
//   DATABASE=sales
//   USER=clerk
//   SSLMODE=prefer
//
// A folder alias (TYPE=STANDARD, PATH=folder) may add CODEPAGE=850 (UTF-8, 1252, ISO-8859-2...)
// for its dBase tables that name no code page and have no .CPG file.
//
// A SQLite alias may add CREATE=TRUE to have a missing database file made (else a missing file
// is an error); POSTGRESQL aliases pass every other key on to libpq as a connection keyword
// (HOST, PORT, USER, SSLMODE, PASSFILE, SERVICE, CONNECT_TIMEOUT...; DATABASE is its dbname);
// an ODBC alias's DATABASE is a data source name or an ODBC connection string. No alias holds
// a password: libpq finds it in its own sources (~/.pgpass, PGPASSFILE, the service file,
// PGPASSWORD) or the session asks once. Lines starting with ";" or "#" are comments. A relative
// PATH (and a relative SQLite DATABASE) is taken relative to the catalogue's folder. The file is
// UTF-8, as Linux configuration is.
class TAliasCatalog
{
public:
    TAliasCatalog() = default;

    // Raises EngineError for a file that cannot be read, an alias defined twice or a line that
    // is neither a section, key=value, a comment nor blank (the message names the line).
    static TAliasCatalog load(const QString &path);
    // source: the file as messages name it.
    static TAliasCatalog parse(
        const QString &text, const QString &baseDir, const QString &source = QString());

    const QList<AliasDef> &aliases() const { return m_aliases; }
    const AliasDef *find(const QString &name) const; // without regard to case
    // Adds or replaces an alias (a session alias when persistent is false).
    void add(AliasDef alias);

    // PATH and an SQLite DATABASE as absolute paths.
    QString resolvePath(const QString &path) const;
    const QString &baseDir() const { return m_baseDir; }

    static AliasType typeFromText(const QString &text);

private:
    QList<AliasDef> m_aliases;
    QString m_baseDir;
};
