#pragma once

#include "error.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <functional>
#include <memory>

// What the system asks of its database engine: aliases, table structures, datasets, statements
// and table copies. The adapter in src/engine implements it over SQLite, PostgreSQL and local
// table files; code above the engine sees only these classes.

// The engine's field types; the ordinals are stored in model files.
enum TFieldType : int {
    ftUnknown = 0,
    ftString = 1,
    ftSmallint = 2,
    ftInteger = 3,
    ftWord = 4,
    ftBoolean = 5,
    ftFloat = 6,
    ftCurrency = 7,
    ftBCD = 8,
    ftDate = 9,
    ftTime = 10,
    ftDateTime = 11,
    ftBytes = 12,
    ftVarBytes = 13,
    ftAutoInc = 14,
    ftBlob = 15,
    ftMemo = 16,
    ftGraphic = 17,
    ftFmtMemo = 18,
    ftParadoxOle = 19,
    ftDBaseOle = 20,
    ftTypedBinary = 21,
    ftCursor = 22,
};
constexpr int kFieldTypeCount = 23;

// A type whose value is one datum that text can show (no memo, blob, picture or cursor): what a
// report prints and an export writes.
bool isScalarFieldType(int type);

// The type as messages name it: "string", "memo", "blob", "date-time"...; "type N" for an
// ordinal outside the list.
QString fieldTypeWord(int type);

// A database error. message() is the text the user sees (the engine's, or the server's own
// text); the SQL window's log also shows what the database said and the statement it said it
// of, when they are known.
class EngineError : public VrError
{
public:
    explicit EngineError(QString message, QString serverMessage = {}, QString statement = {})
        : VrError(std::move(message))
        , m_serverMessage(std::move(serverMessage))
        , m_statement(std::move(statement))
    { }
    // The database's own text as a message and as the server message.
    static EngineError fromServer(const QString &text) { return EngineError(text, text); }

    const QString &serverMessage() const { return m_serverMessage; } // empty: the engine's own
    const QString &statement() const { return m_statement; }       // empty: none
    // The session names the statement an error came from, where the connection did not.
    void setStatement(const QString &sql) { m_statement = sql; }

private:
    QString m_serverMessage;
    QString m_statement;
};

// A copy stopped because the progress callback answered abort; nothing of it was kept.
class EngineAborted : public EngineError
{
public:
    using EngineError::EngineError;
};

struct TFieldDef
{
    QString name;
    int type = ftUnknown; // TFieldType ordinal
    int size = 0; // meaningful for strings, bytes and BCD (its decimals)
    // What the database declares beyond the ordinal, so that a copy creates the same column:
    // BCD: the digits in all (0: not declared); integer: kWideInteger for a 64-bit column.
    int precision = 0;
    bool timeZone = false; // date-time and time: with a time zone (timestamptz, timetz)

    static constexpr int kWideInteger = 19;
    bool isWideInteger() const { return precision >= kWideInteger; }

    // A field as the engine's interface names it: name, ordinal and size. The database's finer
    // detail above is not part of it (a Paradox long and a 64-bit integer are both ftInteger).
    bool operator==(const TFieldDef &o) const
    {
        return name == o.name && type == o.type && size == o.size;
    }
};

// A field of an open dataset: its definition plus how data-aware views show it.
struct TDatasetField
{
    TFieldDef def;
    bool visible = true;
    QString displayLabel; // the name unless set
    int displayWidth = 0; // characters
    Qt::Alignment alignment = Qt::AlignLeft;
    QString displayFormat; // empty: the engine's default text
    QString displayValues; // Booleans: the true and the false text, ";" between; empty: True;False
};

// An open table or query. Records are read forward; the record count is known before the
// first record is read. Values are null QVariants for NULL. Exact decimals (BCD, currency) are
// their text ("1234567890123456.78") where the database holds them exactly, so that no digit
// goes through a double; a date or time text that is not one is the text as stored.
class TDataset
{
public:
    virtual ~TDataset() = default;

    virtual bool isActive() const = 0;
    virtual void close() = 0;

    virtual int fieldCount() const = 0;
    virtual TDatasetField &field(int i) = 0;
    virtual const TDatasetField &field(int i) const = 0;
    int fieldIndex(const QString &name) const; // without regard to case; -1 when absent

    virtual qint64 recordCount() = 0;
    virtual void first() = 0; // back to the first record (re-runs a query)
    virtual void next() = 0;
    virtual bool eof() const = 0;
    virtual QVariant value(int field) const = 0;

    // The table's name when the dataset is an opened table; empty for a query.
    virtual QString tableName() const { return QString(); }
    // The statement of a query as it was given (lines joined by line feeds); empty for a table.
    virtual QString sqlText() const { return QString(); }
    // The fields of the index the records come in, in index order; empty when they come in no
    // index's order (a query, or a table read as it is stored without a key).
    virtual QStringList indexFieldNames() const { return {}; }

    // A fresh cursor over the same statement or table, at its first record, with this
    // dataset's fields as they stand (order, labels, formats, visibility): an export or a
    // report pass reads it to the end without moving this dataset, nor a grid showing it.
    // Raises EngineError when the statement cannot run again or the dataset cannot reopen.
    virtual std::unique_ptr<TDataset> reopen() const;

    // A count of the records on a thread of its own, over a connection of its own, so that a
    // window goes on showing and scrolling the dataset while a large result is counted. Empty
    // where the dataset has none. The function is called once, on any thread; it gives -1 soon
    // after stop is set or when it could not count (the count stays unknown), and raises
    // EngineError where the caller should count otherwise (a statement that runs only on this
    // dataset's connection, for example).
    using BackgroundCount = std::function<qint64(const std::atomic_bool &stop)>;
    virtual BackgroundCount backgroundCount() const { return {}; }

    // A field's Index is its position in the field list. Moving a field renumbers the ones
    // between its old and new place; value() and asText() follow the fields. An index beyond
    // the ends goes to the nearest end. Raises EngineError where the dataset cannot move them.
    virtual void setFieldIndex(int field, int index);

    bool isNull(int field) const { return value(field).isNull(); }
    // Dates, times and date-times in ISO form ("2024-03-07T13:45:10.25+05:30", "4713-01-01 BC"),
    // with the fraction, zone and era the database holds; Booleans "True"/"False"; doubles with
    // at most 15 significant digits; exact decimals with every digit the database gives.
    virtual QString asText(int field) const;
    // A value as asText writes it: the plain text of a value, not its display form.
    static QString valueText(const QVariant &value);
    // The same text as UTF-8 where the dataset has it without a QString (the database's own
    // bytes, or a few made in scratch): a view valid until the dataset moves. False: take
    // asText(). Writers of large results use it.
    virtual bool utf8Text(int field, QByteArrayView &out, QByteArray &scratch) const
    {
        Q_UNUSED(field);
        Q_UNUSED(out);
        Q_UNUSED(scratch);
        return false;
    }
    qint64 asInteger(int field) const;
    double asFloat(int field) const;
    QDateTime asDateTime(int field) const;

    // Attached views stop following the dataset while a loop runs (nesting counts).
    void disableControls() { ++m_disabled; }
    void enableControls() { m_disabled = m_disabled > 0 ? m_disabled - 1 : 0; }
    bool controlsDisabled() const { return m_disabled > 0; }

private:
    int m_disabled = 0;
};

// A batch copy of a dataset into a new table.
struct TCopyRequest
{
    enum class Kind { Default, DBase, Paradox };
    QString database;      // alias name, or a folder for dBase and Paradox files
    QString tableName;
    Kind kind = Kind::Default;
    int level = 0;         // Paradox table level (3, 4, 5, 7), dBase level (3, 4, 5, 25); 0 = default
    QStringList mapping;   // DEST=SRC lines; empty = every field under its own name
    qint64 recordLimit = 0; // 0 = all records
};

// The table a copy request would write, and whether one is there already (the copy would
// replace it).
struct TCopyTarget
{
    enum class Kind { DBase, Paradox, SqlTable };
    Kind kind = Kind::SqlTable;
    QString name; // the table file's full name, or ALIAS:TABLE
    bool exists = false;

    // "dBase table /data/CUSTOMER.DBF", "SQL table SALES:customer", as messages name it.
    QString description() const;
};

// Progress of a long operation: a percentage (signed 16 bits, as the engine reports it) and a
// message of at most 128 characters. Returns false to abort.
using TProgressCallback = std::function<bool(qint16 percent, const QString &message)>;

class TEditableDataset;

// The engine session: aliases, tables and everything opened on them. Failures raise
// EngineError.
class TDatabaseEngine
{
public:
    virtual ~TDatabaseEngine() = default;

    virtual QStringList aliasNames(bool persistentOnly = false) const = 0;
    // The parameters of one alias as name=value lines; a non-empty PATH marks a local alias.
    virtual QStringList aliasParams(const QString &alias) const = 0;
    bool isLocalAlias(const QString &alias) const;

    // Local tables carry their file extension.
    virtual QStringList tableNames(const QString &alias, bool systemTables = false) = 0;
    // Raises EngineError when the table cannot be opened; never an empty list for that.
    virtual QList<TFieldDef> fieldDefs(const QString &alias, const QString &table) = 0;

    virtual std::unique_ptr<TDataset> openTable(const QString &alias, const QString &table) = 0;
    // A table opened for changes (editabledataset.h); an empty alias takes a table file by its
    // full path. The default edits no table.
    virtual std::unique_ptr<TEditableDataset> openTableForEdit(
        const QString &alias, const QString &table);
    // An empty alias runs a statement over several aliases (table references ":ALIAS:TABLE").
    virtual std::unique_ptr<TDataset> openQuery(const QString &alias, const QStringList &sql) = 0;
    // A statement that returns no records.
    virtual void execSql(const QString &alias, const QStringList &sql) = 0;
    // The same with values for the statement's "?" marks, bound by the database and never
    // spliced into the SQL text: the safe way to store what a user typed. The default takes no
    // values.
    virtual std::unique_ptr<TDataset> openQueryParams(
        const QString &alias, const QStringList &sql, const QVariantList &params);
    virtual void execSqlParams(
        const QString &alias, const QStringList &sql, const QVariantList &params);

    // What a copy request would write, probed without changing anything, so that a caller can
    // ask before it replaces a table. Raises EngineError for a request the copy would refuse.
    // The default looks the table up among the alias's tables (a file name: on disk).
    virtual TCopyTarget copyTarget(const TCopyRequest &request);
    bool tableExists(const TCopyRequest &request) { return copyTarget(request).exists; }

    // Copies the records of source (from its current state, read to the end or to the limit)
    // into a new table, replacing one of that name. Returns the number of records copied.
    virtual qint64 copyTable(TDataset &source, const TCopyRequest &request,
                             const TProgressCallback &progress = {}) = 0;
};
