#pragma once

#include "base/dbinterface.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

// The seams between the session and each kind of database. A connection is the table source
// and the statement executor of one alias; a cursor streams the records of one table or query;
// a table sink receives the records of a copy. A local folder of table files is one more
// connection kind on the same seams.

// Records read forward, one at a time; nothing of the result is kept beyond the current record
// (and the current fetch batch where the database sends batches).
class RowCursor
{
public:
    virtual ~RowCursor() = default;
    virtual const QList<TFieldDef> &fields() const = 0;
    // Moves to the next record: the first call to the first one. False at the end.
    virtual bool next() = 0;
    // A value of the current record; a null QVariant for NULL.
    virtual QVariant value(int column) const = 0;
    // The value as a copy writes it: decimals and fractions of a second keep every digit the
    // database holds (as text), where value() gives the nearest double or millisecond.
    virtual QVariant exactValue(int column) const { return value(column); }
    // The dataset's text of a value (as TDataset::asText gives it) straight from the text the
    // database holds, without building a QVariant or a date; false to format value() instead.
    virtual bool fastText(int column, QString &out) const
    {
        Q_UNUSED(column);
        Q_UNUSED(out);
        return false;
    }
    // The fields of the index the records come in (TDataset::indexFieldNames).
    virtual QStringList indexFieldNames() const { return {}; }
    // The same text as UTF-8 bytes (TDataset::utf8Text): a view into the cursor's current row
    // or into scratch; false to take fastText() or value() instead.
    virtual bool utf8Text(int column, QByteArrayView &out, QByteArray &scratch) const
    {
        Q_UNUSED(column);
        Q_UNUSED(out);
        Q_UNUSED(scratch);
        return false;
    }
};

// A new table being filled inside one transaction. Destroying a sink that was not committed
// rolls everything back, the table's creation included.
class TableSink
{
public:
    virtual ~TableSink() = default;
    virtual void append(const QVariantList &row) = 0;
    virtual void commit() = 0;
};

class TPrompt;

// The session's prompt as a connection holds it: a connection outlives its session while a
// dataset keeps it open, and the session empties this when it goes.
struct SessionPrompt
{
    TPrompt *prompt = nullptr;
};

class EngineConnection
{
public:
    virtual ~EngineConnection() = default;

    virtual QStringList tableNames(bool systemTables) = 0;
    virtual std::unique_ptr<RowCursor> openTable(const QString &table) = 0;
    // The table opened for changes; the default edits none.
    virtual std::unique_ptr<TEditableDataset> openTableForEdit(const QString &table);
    // The table's field definitions, raising EngineError when it cannot be opened.
    virtual QList<TFieldDef> tableFields(const QString &table)
    {
        return openTable(table)->fields();
    }
    virtual std::unique_ptr<RowCursor> openQuery(const QString &sql) = 0;
    // Whether createTable(table) would replace a table or view of that name. The default tries
    // to read its structure.
    virtual bool tableExists(const QString &table)
    {
        try {
            tableFields(table);
            return true;
        } catch (const EngineError &) {
            return false;
        }
    }
    virtual qint64 tableCount(const QString &table) = 0;
    // The number of records a query returns, counted by the database.
    virtual qint64 queryCount(const QString &sql) = 0;
    // The same on another thread (TDataset::backgroundCount); empty where the database has no
    // connection of its own to offer for it.
    virtual TDataset::BackgroundCount backgroundQueryCount(const QString &sql)
    {
        Q_UNUSED(sql);
        return {};
    }
    virtual void exec(const QString &sql) = 0;
    // A statement whose "?" marks take these values, bound by the database.
    virtual std::unique_ptr<RowCursor> openQueryParams(
        const QString &sql, const QVariantList &params)
    {
        if (!params.isEmpty())
            throw EngineError(QStringLiteral("This database takes no statement values"));
        return openQuery(sql);
    }
    virtual void execParams(const QString &sql, const QVariantList &params)
    {
        if (!params.isEmpty())
            throw EngineError(QStringLiteral("This database takes no statement values"));
        exec(sql);
    }
    // A new table with these fields, in a transaction that the sink commits. It fills under a
    // name of its own, so a table of the requested name stays readable (by the copy's own
    // source too) until the commit replaces it; a sink left uncommitted leaves it as it was.
    virtual std::unique_ptr<TableSink> createTable(
        const QString &table, const QList<TFieldDef> &fields)
        = 0;
};

namespace SqlText {
// The statement without trailing blanks and semicolons, so it can be nested in a count.
QString trimStatement(const QString &sql);
// "name" with embedded double quotes doubled.
QString quoteIdentifier(const QString &name);
// The "?" marks outside literals, quoted names and comments as $1, $2... (PostgreSQL's form);
// count receives how many there are.
QString numberedMarks(const QString &sql, int *count = nullptr);
} // namespace SqlText
