#include "pgconnection.h"

#include "base/datetext.h"
#include "base/numbertext.h"
#include "base/prompt.h"
#include "fieldtypes.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUuid>
#include <QtEndian>
#include <atomic>
#include <bit>
#include <charconv>
#include <cstring>
#include <libpq-fe.h>
#include <optional>
#include <poll.h>
#include <vector>

namespace {

struct ResultDeleter
{
    void operator()(PGresult *r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

constexpr qsizetype kCopyBuffer = 256 * 1024;
constexpr int kSwapLockSeconds = 3;
// How often a background count looks at its stop flag while the server counts.
constexpr int kStopPollMs = 20;

// The cancel handles of the statements running now, where a signal handler can reach them: it
// runs on the thread it interrupts, so a slot is emptied before its handle is freed.
constexpr int kCancelSlots = 32;
std::atomic<PGcancel *> g_running[kCancelSlots];

// Makes the statement on conn cancellable while it lives.
class RunningStatement
{
public:
    explicit RunningStatement(pg_conn *conn)
        : m_cancel(PQgetCancel(conn))
    {
        for (auto &slot : g_running) {
            PGcancel *empty = nullptr;
            if (m_cancel && slot.compare_exchange_strong(empty, m_cancel)) {
                m_slot = &slot;
                break;
            }
        }
    }
    ~RunningStatement()
    {
        if (m_slot)
            m_slot->store(nullptr);
        if (m_cancel)
            PQfreeCancel(m_cancel);
    }
    RunningStatement(const RunningStatement &) = delete;
    RunningStatement &operator=(const RunningStatement &) = delete;

private:
    PGcancel *m_cancel;
    std::atomic<PGcancel *> *m_slot = nullptr;
};

Result run(pg_conn *conn, const QString &sql)
{
    const RunningStatement running(conn);
    Result r(PQexec(conn, sql.toUtf8().constData()));
    const ExecStatusType st = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK && st != PGRES_COPY_IN)
        throw EngineError::fromServer(PgText::errorMessage(conn, r.get()));
    return r;
}

Result runParam(pg_conn *conn, const char *sql, const QString &param)
{
    const QByteArray p = param.toUtf8();
    const char *values[1] = { p.constData() };
    const RunningStatement running(conn);
    Result r(PQexecParams(conn, sql, 1, nullptr, values, nullptr, nullptr, 0));
    if (!r || PQresultStatus(r.get()) != PGRES_TUPLES_OK)
        throw EngineError::fromServer(PgText::errorMessage(conn, r.get()));
    return r;
}

QList<TFieldDef> fieldsOf(const PGresult *r)
{
    QList<TFieldDef> fields;
    const int n = PQnfields(r);
    for (int i = 0; i < n; ++i)
        fields.append(FieldTypes::postgresField(
            QString::fromUtf8(PQfname(r, i)), PQftype(r, i), PQfmod(r, i)));
    return fields;
}

// The server's digits, read without regard to the process's locale (under a decimal comma,
// strtod would stop at the point).
double number(const char *s, int len)
{
    double v = 0;
    std::from_chars(s, s + len, v);
    return v;
}

qlonglong integer(const char *s, int len)
{
    qlonglong v = 0;
    std::from_chars(s, s + len, v);
    return v;
}

// Money as the server writes it in the C monetary locale ("-$1,234.56"): the digits and the
// point, without the currency sign and the group separators.
QString moneyText(const char *s, int len)
{
    QString num;
    num.reserve(len);
    for (int i = 0; i < len; ++i) {
        const char c = s[i];
        if ((c >= '0' && c <= '9') || c == '.')
            num.append(QLatin1Char(c));
        else if (c == '-' || c == '(')
            num.prepend(u'-');
    }
    return num;
}

// One value of the current row as the server writes it in text form; s is null for NULL.
struct Cell
{
    const char *s = nullptr;
    int len = 0;
};

QVariant pgValue(Cell c, int type)
{
    if (!c.s)
        return QVariant();
    const char *s = c.s;
    const int len = c.len;
    switch (type) {
    case ftBoolean:
        return s[0] == 't';
    case ftSmallint:
    case ftInteger:
        return integer(s, len);
    case ftFloat:
        return number(s, len);
    case ftBCD: // every digit and the scale, as the server writes them
        return QString::fromLatin1(s, len);
    case ftCurrency:
        return moneyText(s, len);
    case ftDate:
    case ftTime:
    case ftDateTime:
        return DateText::parse(s, len, type);
    case ftBlob:
        if (len >= 2 && s[0] == '\\' && s[1] == 'x')
            return QByteArray::fromHex(QByteArray::fromRawData(s + 2, len - 2));
        return QByteArray(s, len);
    default:
        return QString::fromUtf8(s, len);
    }
}

// The tabs of a word, as the top bit of each byte that is one (exactly: no borrow runs from
// one byte into the next).
quint64 tabBits(quint64 w)
{
    constexpr quint64 kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    const quint64 x = w ^ 0x0909090909090909ULL;
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// The first tab from s on, or end: eight bytes a step, the last bytes of the line in one
// word that ends with it (a library call, or a loop over the bytes, costs more than the search
// on the short fields of a row).
const char *nextTab(const char *s, const char *end, const char *line)
{
    for (; end - s >= 8; s += 8) {
        if (const quint64 bits = tabBits(qFromLittleEndian<quint64>(s)))
            return s + std::countr_zero(bits) / 8;
    }
    if (s == end)
        return end;
    if (end - line >= 8) {
        const char *from = end - 8; // holds bytes before s: their bits are dropped
        const quint64 bits
            = tabBits(qFromLittleEndian<quint64>(from)) & (~0ULL << (8 * (s - from)));
        return bits ? from + std::countr_zero(bits) / 8 : end;
    }
    while (s < end && *s != '\t')
        ++s;
    return s;
}

// A float's text as the server writes it, where it already is what NumberText::general makes
// of it: no exponent, no more than 15 significant digits, not a negative zero.
bool isGeneralText(const char *s, int len)
{
    int significant = 0;
    bool nonZero = false;
    for (int i = 0; i < len; ++i) {
        const char c = s[i];
        if (c >= '1' && c <= '9')
            nonZero = true;
        else if (c != '0' && c != '.' && !(c == '-' && i == 0))
            return false; // an exponent, NaN, Infinity
        if (nonZero && c != '.')
            ++significant;
    }
    return nonZero && significant <= 15;
}

// A field of a COPY row in text format, its escapes undone in place (they only shrink it).
int unescapeCopyField(char *s, int len)
{
    int out = 0;
    for (int i = 0; i < len; ++i) {
        if (s[i] != '\\' || i + 1 == len) {
            s[out++] = s[i];
            continue;
        }
        const char c = s[++i];
        switch (c) {
        case 'b':
            s[out++] = '\b';
            break;
        case 'f':
            s[out++] = '\f';
            break;
        case 'n':
            s[out++] = '\n';
            break;
        case 'r':
            s[out++] = '\r';
            break;
        case 't':
            s[out++] = '\t';
            break;
        case 'v':
            s[out++] = '\v';
            break;
        default:
            if (c >= '0' && c <= '7') { // up to three octal digits
                int v = c - '0';
                for (int k = 0; k < 2 && i + 1 < len && s[i + 1] >= '0' && s[i + 1] <= '7'; ++k)
                    v = v * 8 + (s[++i] - '0');
                s[out++] = char(v);
            } else {
                s[out++] = c; // the backslash and the delimiter stand for themselves
            }
        }
    }
    return out;
}

// A value as the server reads it in text form (a statement value or a COPY field).
QByteArray valueText(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? "t" : "f";
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QByteArray::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return QByteArray::number(v.toDouble(), 'g', 17);
    case QMetaType::QByteArray:
        return "\\x" + v.toByteArray().toHex();
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        return DateText::valueText(v).toLatin1(); // with its zone and era, which the server reads
    default:
        return v.toString().toUtf8();
    }
}

void appendCopyText(QByteArray &out, const QVariant &v)
{
    if (v.isNull()) {
        out.append("\\N");
        return;
    }
    for (const char c : valueText(v)) {
        switch (c) {
        case '\\':
            out.append("\\\\");
            break;
        case '\t':
            out.append("\\t");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        default:
            out.append(c);
        }
    }
}

// Statement values: texts that live as long as the call, and null pointers for NULL.
class ParamTexts
{
public:
    explicit ParamTexts(const QVariantList &params)
    {
        for (const QVariant &v : params)
            m_texts.push_back(v.isNull() ? QByteArray() : valueText(v));
        for (size_t i = 0; i < m_texts.size(); ++i)
            m_values.push_back(params.at(int(i)).isNull() ? nullptr : m_texts[i].constData());
    }
    int count() const { return int(m_values.size()); }
    const char *const *values() const { return m_values.data(); }

private:
    std::vector<QByteArray> m_texts;
    std::vector<const char *> m_values;
};

// A statement without values streams its rows as COPY (SELECT ...) TO STDOUT: one line a row,
// read by a loop of PQgetCopyData, where libpq's single-row mode builds a whole result a row;
// both keep a plain query's plan (a cursor's plan may use no parallel workers), and the client
// holds one row and its input buffer, never the result. Statements that COPY does not take
// (SHOW, a statement with values) stream in single-row mode.
class PgCursor : public RowCursor
{
public:
    PgCursor(PgConnection &owner, const QString &sql, const QVariantList &params = {})
        : m_owner(owner)
        , m_link(owner.takeLink())
    {
        try {
            start(SqlText::trimStatement(sql), params);
        } catch (const EngineError &) {
            release(); // a failed statement leaves the link as good as before
            throw;
        }
    }

    ~PgCursor() override { release(); }

    const QList<TFieldDef> &fields() const override { return m_fields; }

    bool next() override
    {
        clearRow();
        if (!m_running)
            return false;
        return m_copy ? nextLine() : nextResult();
    }

    QVariant value(int col) const override
    {
        return pgValue(m_cells[size_t(col)], m_fields.at(col).type);
    }

    // Dates and times as the server writes them: microseconds, zone and era, which the Qt types
    // do not all hold.
    QVariant exactValue(int col) const override
    {
        const Cell c = m_cells[size_t(col)];
        const int type = m_fields.at(col).type;
        if ((type != ftDate && type != ftTime && type != ftDateTime) || !c.s)
            return value(col);
        return QString::fromLatin1(c.s, c.len);
    }

    bool fastText(int col, QString &out) const override
    {
        const Cell c = m_cells[size_t(col)];
        if (!c.s)
            return false;
        switch (m_oids[size_t(col)]) {
        case 20: // integers and numerics: the server's digits are the text
        case 21:
        case 23:
        case 26:
        case 1700:
            out = QString::fromLatin1(c.s, c.len);
            return true;
        case 1082:
        case 1083:
        case 1114:
        case 1184:
        case 1266:
            return DateText::isoText(c.s, c.len, m_fields.at(col).type, out);
        default:
            if (m_fields.at(col).type != ftString && m_fields.at(col).type != ftMemo)
                return false;
            out = QString::fromUtf8(c.s, c.len);
            return true;
        }
    }

    bool utf8Text(int col, QByteArrayView &out, QByteArray &scratch) const override
    {
        const Cell c = m_cells[size_t(col)];
        if (!c.s) {
            out = QByteArrayView();
            return true;
        }
        switch (m_oids[size_t(col)]) {
        case 16:
            out = c.s[0] == 't' ? QByteArrayView("True") : QByteArrayView("False");
            return true;
        case 20:
        case 21:
        case 23:
        case 26:
        case 1700:
            out = QByteArrayView(c.s, c.len);
            return true;
        case 700:
        case 701:
            if (isGeneralText(c.s, c.len)) {
                out = QByteArrayView(c.s, c.len);
                return true;
            }
            scratch.resize(32);
            out = QByteArrayView(
                scratch.constData(), NumberText::general(number(c.s, c.len), scratch.data()));
            return true;
        case 1082:
        case 1083:
        case 1114:
        case 1184:
        case 1266:
            return DateText::isoText(c.s, c.len, m_fields.at(col).type, out, scratch);
        default:
            if (m_fields.at(col).type != ftString && m_fields.at(col).type != ftMemo)
                return false;
            out = QByteArrayView(c.s, c.len);
            return true;
        }
    }

private:
    // Described before it runs: a statement without records is refused unrun, and the fields
    // are known even when no row comes.
    void start(const QString &statement, const QVariantList &params)
    {
        pg_conn *conn = m_link->ensure();
        const QByteArray text
            = (params.isEmpty() ? statement : SqlText::numberedMarks(statement)).toUtf8();
        Result prepared(PQprepare(conn, "", text.constData(), 0, nullptr));
        if (!prepared || PQresultStatus(prepared.get()) != PGRES_COMMAND_OK)
            throw EngineError::fromServer(PgText::errorMessage(conn, prepared.get()));
        Result described(PQdescribePrepared(conn, ""));
        if (!described || PQresultStatus(described.get()) != PGRES_COMMAND_OK)
            throw EngineError::fromServer(PgText::errorMessage(conn, described.get()));
        if (PQnfields(described.get()) == 0)
            throw EngineError(QStringLiteral("The statement returns no records"));
        m_fields = fieldsOf(described.get());
        for (int i = 0; i < m_fields.size(); ++i)
            m_oids.push_back(PQftype(described.get(), i));
        m_cells.resize(m_fields.size());
        m_cancellable.emplace(conn);
        if (params.isEmpty() && startCopy(conn, text))
            return;
        const ParamTexts values(params);
        if (!PQsendQueryParams(conn, text.constData(), values.count(), nullptr, values.values(),
                nullptr, nullptr, 0))
            throw EngineError::fromServer(PgText::errorMessage(conn, nullptr));
        m_running = true;
        PQsetSingleRowMode(conn);
    }

    // False, with nothing run, where COPY does not take the statement: an error COPY gives
    // before its first row comes from parsing and planning it.
    bool startCopy(pg_conn *conn, const QByteArray &statement)
    {
        const QByteArray copy = "COPY (" + statement + "\n) TO STDOUT";
        if (!PQsendQuery(conn, copy.constData()))
            throw EngineError::fromServer(PgText::errorMessage(conn, nullptr));
        Result r(PQgetResult(conn));
        if (r && PQresultStatus(r.get()) == PGRES_COPY_OUT) {
            m_copy = m_running = true;
            return true;
        }
        drain(conn);
        return false;
    }

    bool nextResult()
    {
        pg_conn *conn = m_link->handle();
        Result r(PQgetResult(conn));
        const ExecStatusType st = r ? PQresultStatus(r.get()) : PGRES_TUPLES_OK;
        if (st == PGRES_SINGLE_TUPLE) {
            m_row = std::move(r);
            for (int i = 0; i < int(m_cells.size()); ++i) {
                m_cells[size_t(i)] = PQgetisnull(m_row.get(), 0, i)
                    ? Cell {}
                    : Cell { PQgetvalue(m_row.get(), 0, i), PQgetlength(m_row.get(), 0, i) };
            }
            return true;
        }
        m_running = false;
        drain(conn);
        if (st != PGRES_TUPLES_OK)
            throw EngineError::fromServer(PgText::errorMessage(conn, r.get()));
        return false;
    }

    bool nextLine()
    {
        pg_conn *conn = m_link->handle();
        const int n = PQgetCopyData(conn, &m_line, 0);
        if (n > 0) {
            splitLine(n);
            return true;
        }
        m_running = false;
        if (n == -2)
            throw EngineError::fromServer(PgText::errorMessage(conn, nullptr));
        Result r(PQgetResult(conn)); // the end of the COPY, or the error that ended it
        const ExecStatusType st = r ? PQresultStatus(r.get()) : PGRES_COMMAND_OK;
        drain(conn);
        if (st != PGRES_COMMAND_OK)
            throw EngineError::fromServer(PgText::errorMessage(conn, r.get()));
        return false;
    }

    // A COPY line: fields separated by tabs, \N for NULL, a line feed at the end.
    void splitLine(int n)
    {
        char *s = m_line;
        const int end = n > 0 && s[n - 1] == '\n' ? n - 1 : n;
        // Most lines hold no backslash at all: no NULL, no escape to look for field by field.
        const bool escapes = std::memchr(s, '\\', size_t(end)) != nullptr;
        int from = 0;
        for (size_t col = 0; col < m_cells.size(); ++col) {
            const int to = from < end ? int(nextTab(s + from, s + end, s) - s) : end;
            const int len = to - from;
            if (!escapes)
                m_cells[col] = Cell { s + from, len };
            else if (len == 2 && s[from] == '\\' && s[from + 1] == 'N')
                m_cells[col] = Cell {};
            else if (std::memchr(s + from, '\\', size_t(len)))
                m_cells[col] = Cell { s + from, unescapeCopyField(s + from, len) };
            else
                m_cells[col] = Cell { s + from, len };
            from = to + 1;
        }
    }

    // The cells point into the row that goes; the next row fills every one of them.
    void clearRow()
    {
        m_row.reset();
        if (m_line) {
            PQfreemem(m_line);
            m_line = nullptr;
        }
    }

    static void drain(pg_conn *conn)
    {
        while (PGresult *r = PQgetResult(conn)) {
            const ExecStatusType st = PQresultStatus(r);
            PQclear(r);
            if (st == PGRES_COPY_OUT) { // the rest of a COPY nobody reads
                char *line = nullptr;
                while (PQgetCopyData(conn, &line, 0) > 0)
                    PQfreemem(line);
            }
        }
    }

    // Closed before the end: the server stops sending instead of streaming the rest.
    void release()
    {
        m_cancellable.reset();
        clearRow();
        if (m_running && m_link && !m_link->isBroken()) {
            m_running = false;
            pg_conn *conn = m_link->handle();
            if (PGcancel *cancel = PQgetCancel(conn)) {
                char error[256];
                PQcancel(cancel, error, sizeof error);
                PQfreeCancel(cancel);
            }
            if (m_copy) {
                char *line = nullptr;
                while (PQgetCopyData(conn, &line, 0) > 0)
                    PQfreemem(line);
            }
            drain(conn);
        }
        if (m_link)
            m_owner.giveBack(std::move(m_link));
    }

    PgConnection &m_owner;
    std::unique_ptr<PgLink> m_link;
    Result m_row; // single-row mode's current row
    char *m_line = nullptr; // COPY's current line
    std::vector<Cell> m_cells;
    QList<TFieldDef> m_fields;
    std::vector<unsigned int> m_oids;
    bool m_running = false;
    bool m_copy = false;
    std::optional<RunningStatement> m_cancellable; // while the server streams the rows
};

// A new table filled with COPY inside one transaction on the alias's main connection. It fills
// under a temporary name and takes the place of the old table only at the commit: a DROP at
// the start would wait for every reader of the old table, the copy's own source among them,
// and that source waits for the copy to read it.
class PgSink : public TableSink
{
public:
    PgSink(PgConnection &owner, const QString &table, const QList<TFieldDef> &fields)
        : m_conn(owner.main().ensure())
    {
        const PgText::TableName target = PgText::splitCreateName(table);
        m_target = target.schema + target.name;
        m_bareName = target.name;
        m_building = target.schema
            + SqlText::quoteIdentifier(
                QStringLiteral("vrzt_new_") + QUuid::createUuid().toString(QUuid::Id128));
        QStringList columns;
        for (const TFieldDef &f : fields)
            columns.append(
                SqlText::quoteIdentifier(f.name) + u' ' + FieldTypes::postgresColumnType(f));
        try {
            run(m_conn, QStringLiteral("BEGIN"));
            m_open = true;
            run(m_conn,
                QStringLiteral("CREATE TABLE ") + m_building + QStringLiteral(" (")
                    + columns.join(QStringLiteral(", ")) + u')');
            run(m_conn, QStringLiteral("COPY ") + m_building + QStringLiteral(" FROM STDIN"));
            m_copying = true;
            m_buffer.reserve(kCopyBuffer + 4096);
        } catch (const EngineError &) {
            abandon(); // a table that cannot be made leaves no open transaction behind
            throw;
        }
    }

    ~PgSink() override { abandon(); }

    void append(const QVariantList &row) override
    {
        for (int i = 0; i < row.size(); ++i) {
            if (i)
                m_buffer.append('\t');
            appendCopyText(m_buffer, row.at(i));
        }
        m_buffer.append('\n');
        if (m_buffer.size() >= kCopyBuffer)
            flush();
    }

    void commit() override
    {
        flush();
        m_copying = false;
        if (PQputCopyEnd(m_conn, nullptr) != 1)
            throw EngineError::fromServer(PgText::errorMessage(m_conn, nullptr));
        Result r(PQgetResult(m_conn));
        while (PGresult *more = PQgetResult(m_conn))
            PQclear(more);
        if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK)
            throw EngineError::fromServer(PgText::errorMessage(m_conn, r.get()));
        // The swap waits for the readers of the old table; one that holds on (a dataset left
        // open elsewhere) gives the server's message in a few seconds instead of a hang.
        run(m_conn, QStringLiteral("SET LOCAL lock_timeout = '%1s'").arg(kSwapLockSeconds));
        run(m_conn, QStringLiteral("DROP TABLE IF EXISTS ") + m_target);
        run(m_conn,
            QStringLiteral("ALTER TABLE ") + m_building + QStringLiteral(" RENAME TO ")
                + m_bareName);
        run(m_conn, QStringLiteral("COMMIT"));
        m_open = false;
    }

private:
    void abandon()
    {
        if (!m_open || PQstatus(m_conn) != CONNECTION_OK)
            return;
        m_open = false;
        if (m_copying) {
            m_copying = false;
            PQputCopyEnd(m_conn, "copy abandoned");
            while (PGresult *r = PQgetResult(m_conn))
                PQclear(r);
        }
        PQclear(PQexec(m_conn, "ROLLBACK"));
    }

    void flush()
    {
        if (m_buffer.isEmpty())
            return;
        if (PQputCopyData(m_conn, m_buffer.constData(), int(m_buffer.size())) != 1) {
            // The server refused a row: its message comes with the result of the copy.
            m_copying = false;
            PQputCopyEnd(m_conn, "copy failed");
            Result r(PQgetResult(m_conn));
            throw EngineError::fromServer(PgText::errorMessage(m_conn, r.get()));
        }
        m_buffer.clear();
    }

    pg_conn *m_conn;
    QString m_target; // the name asked for, as CREATE TABLE takes it
    QString m_bareName; // the same without its schema, as RENAME TO takes it
    QString m_building; // the temporary name, in the target's schema
    QByteArray m_buffer;
    bool m_open = false;
    bool m_copying = false;
};

// The libpq keyword of a catalogue key.
QByteArray keyword(const QString &key)
{
    const QString k = key.toLower();
    if (k == QLatin1String("database"))
        return "dbname";
    return k.toUtf8();
}

} // namespace

namespace PgInterrupt {

int cancelRunningStatements() noexcept
{
    int sent = 0;
    for (auto &slot : g_running) {
        if (PGcancel *cancel = slot.load()) {
            char error[256]; // on the stack, as PQcancel allows in a signal handler
            if (PQcancel(cancel, error, sizeof error))
                ++sent;
        }
    }
    return sent;
}

} // namespace PgInterrupt

namespace PgText {

QString errorMessage(pg_conn *conn, const PGresult *result)
{
    const char *text = result ? PQresultErrorMessage(result) : nullptr;
    if (!text || !*text)
        text = PQerrorMessage(conn);
    QString msg = QString::fromUtf8(text).trimmed();
    if (msg.isEmpty())
        msg = QStringLiteral("The PostgreSQL server did not answer");
    return msg;
}

TableName splitCreateName(const QString &table)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    const QStringList parts = table.split(u'.');
    if (parts.size() == 2 && plain.match(parts[0]).hasMatch() && plain.match(parts[1]).hasMatch())
        return { SqlText::quoteIdentifier(parts[0].toLower()) + u'.',
            SqlText::quoteIdentifier(parts[1].toLower()) };
    if (plain.match(table).hasMatch())
        return { QString(), SqlText::quoteIdentifier(table.toLower()) };
    return { QString(), SqlText::quoteIdentifier(table) };
}

QString createName(const QString &table)
{
    const TableName parts = splitCreateName(table);
    return parts.schema + parts.name;
}

} // namespace PgText

PgLink::~PgLink()
{
    if (m_conn)
        PQfinish(m_conn);
}

bool PgLink::isBroken() const
{
    return !m_conn || PQstatus(m_conn) != CONNECTION_OK;
}

pg_conn *PgLink::ensure(bool mayAsk)
{
    if (m_conn && PQstatus(m_conn) != CONNECTION_OK) {
        PQfinish(m_conn);
        m_conn = nullptr;
    }
    if (!m_conn)
        m_conn = m_owner.connect(mayAsk);
    return m_conn;
}

PgConnection::PgConnection(const AliasDef &alias, std::shared_ptr<SessionPrompt> prompt)
    : m_alias(alias)
    , m_prompt(std::move(prompt))
{
    m_main.ensure();
}

PgConnection::~PgConnection()
{
    qDeleteAll(m_idle);
}

pg_conn *PgConnection::connect(bool mayAsk)
{
    for (;;) {
        std::vector<QByteArray> keys, values;
        for (const AliasParam &p : m_alias.params) {
            if (p.value.isEmpty()
                || p.name.compare(QLatin1String("PATH"), Qt::CaseInsensitive) == 0)
                continue;
            keys.push_back(keyword(p.name));
            values.push_back(p.value.toUtf8());
        }
        keys.push_back("client_encoding");
        values.push_back("UTF8");
        keys.push_back("fallback_application_name");
        values.push_back("vrzt");
        {
            const std::lock_guard lock(m_lock);
            if (!m_password.isEmpty()) {
                keys.push_back("password");
                values.push_back(m_password);
            }
        }
        std::vector<const char *> k, v;
        for (size_t i = 0; i < keys.size(); ++i) {
            k.push_back(keys[i].constData());
            v.push_back(values[i].constData());
        }
        k.push_back(nullptr);
        v.push_back(nullptr);
        pg_conn *conn = PQconnectdbParams(k.data(), v.data(), 0);
        if (conn && PQstatus(conn) == CONNECTION_OK) {
            // Server notices ("table does not exist, skipping") are not the user's business.
            PQsetNoticeProcessor(
                conn, [](void *, const char *) {}, nullptr);
            // Values in the one form the dataset reads, whatever the server's settings: ISO
            // dates, money without a locale, bytes in hex, floats with every digit they need.
            PQclear(PQexec(conn,
                "SET DateStyle TO ISO, YMD; SET IntervalStyle TO iso_8601; "
                "SET lc_monetary TO 'C'; SET bytea_output TO hex; SET extra_float_digits TO 1"));
            return conn;
        }
        const QString message = PgText::errorMessage(conn, nullptr);
        const bool needsPassword = conn && PQconnectionNeedsPassword(conn);
        const QString user = QString::fromUtf8(conn ? PQuser(conn) : "");
        PQfinish(conn);
        if (!mayAsk)
            throw EngineError::fromServer(message);
        TPrompt *prompt = m_prompt ? m_prompt->prompt : nullptr;
        {
            const std::lock_guard lock(m_lock);
            if (!needsPassword || m_asked || !prompt) {
                m_password.clear();
                throw EngineError::fromServer(message);
            }
            m_asked = true;
        }
        const std::optional<QString> answer = prompt->input(QStringLiteral("PostgreSQL password"),
            QStringLiteral("Password of %1 for alias %2:").arg(user, m_alias.name));
        if (!answer || answer->isEmpty())
            throw EngineError(message);
        const std::lock_guard lock(m_lock);
        m_password = answer->toUtf8();
    }
}

std::unique_ptr<PgLink> PgConnection::takeLink()
{
    const std::lock_guard lock(m_lock);
    while (!m_idle.isEmpty()) {
        std::unique_ptr<PgLink> link(m_idle.takeLast());
        if (!link->isBroken())
            return link;
    }
    return std::make_unique<PgLink>(*this);
}

void PgConnection::giveBack(std::unique_ptr<PgLink> link)
{
    if (!link)
        return;
    const std::lock_guard lock(m_lock);
    if (!link->isBroken()) {
        m_idle.append(link.release());
        return;
    }
    // One lost connection says the server went away: the idle ones are as dead, and the
    // next dataset should not meet the same message again.
    qDeleteAll(m_idle);
    m_idle.clear();
}

QStringList PgConnection::tableNames(bool systemTables)
{
    const QString filter = systemTables
        ? QString()
        : QStringLiteral(" AND n.nspname NOT IN ('pg_catalog', 'information_schema')"
                         " AND n.nspname NOT LIKE 'pg\\_toast%'"
                         " AND n.nspname NOT LIKE 'pg\\_temp\\_%'");
    Result r = run(m_main.ensure(),
        // Outside public (and the system catalogue) a table carries its schema, so that a model
        // names it wherever the search path of the next session leads.
        QStringLiteral("SELECT CASE WHEN n.nspname IN ('public', 'pg_catalog')"
                       " AND pg_table_is_visible(c.oid)"
                       " THEN c.relname ELSE n.nspname || '.' || c.relname END AS name"
                       " FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
                       " WHERE c.relkind IN ('r', 'v', 'm', 'p', 'f')")
            + filter + QStringLiteral(" ORDER BY 1"));
    QStringList names;
    for (int i = 0; i < PQntuples(r.get()); ++i)
        names.append(QString::fromUtf8(PQgetvalue(r.get(), i, 0)));
    return names;
}

QString PgConnection::resolveTable(const QString &table)
{
    Result r = runParam(m_main.ensure(),
        "SELECT coalesce(to_regclass(quote_ident($1)), to_regclass($1))::text", table);
    if (PQntuples(r.get()) == 1 && !PQgetisnull(r.get(), 0, 0))
        return QString::fromUtf8(PQgetvalue(r.get(), 0, 0));
    return SqlText::quoteIdentifier(table);
}

bool PgConnection::tableExists(const QString &table)
{
    // The very name the copy creates and drops, looked up through the search path as they are.
    Result r = runParam(m_main.ensure(), "SELECT to_regclass($1) IS NOT NULL",
        PgText::createName(table));
    return PQntuples(r.get()) == 1 && PQgetvalue(r.get(), 0, 0)[0] == 't';
}

std::unique_ptr<RowCursor> PgConnection::openTable(const QString &table)
{
    return openQuery(QStringLiteral("SELECT * FROM ") + resolveTable(table));
}

QList<TFieldDef> PgConnection::tableFields(const QString &table)
{
    Result r = run(m_main.ensure(),
        QStringLiteral("SELECT * FROM ") + resolveTable(table) + QStringLiteral(" LIMIT 0"));
    return fieldsOf(r.get());
}

std::unique_ptr<RowCursor> PgConnection::openQuery(const QString &sql)
{
    return std::make_unique<PgCursor>(*this, sql);
}

qint64 PgConnection::tableCount(const QString &table)
{
    Result r = run(m_main.ensure(), QStringLiteral("SELECT count(*) FROM ") + resolveTable(table));
    return integer(PQgetvalue(r.get(), 0, 0), PQgetlength(r.get(), 0, 0));
}

qint64 PgConnection::queryCount(const QString &sql)
{
    Result r = run(m_main.ensure(),
        QStringLiteral("SELECT count(*) FROM (") + SqlText::trimStatement(sql)
            + QStringLiteral("\n) AS vrzt_count"));
    return integer(PQgetvalue(r.get(), 0, 0), PQgetlength(r.get(), 0, 0));
}

TDataset::BackgroundCount PgConnection::backgroundQueryCount(const QString &sql)
{
    const QByteArray statement = (QStringLiteral("SELECT count(*) FROM (")
        + SqlText::trimStatement(sql) + QStringLiteral("\n) AS vrzt_count"))
                                     .toUtf8();
    // The dataset holds this connection while anyone can call its count.
    return [this, statement](const std::atomic_bool &stop) -> qint64 {
        std::unique_ptr<PgLink> link = takeLink();
        pg_conn *conn = nullptr;
        try {
            // The password the session already has, if any: a count never asks for one.
            conn = link->ensure(false);
        } catch (const EngineError &) {
            return -1;
        }
        std::optional<RunningStatement> running(std::in_place, conn);
        // The link goes back to the pool with no cancel handle left on it.
        const auto giveLinkBack = [&] {
            running.reset();
            giveBack(std::move(link));
        };
        if (!PQsendQuery(conn, statement.constData())) {
            giveLinkBack();
            return -1;
        }
        while (PQisBusy(conn)) {
            if (stop) {
                if (PGcancel *cancel = PQgetCancel(conn)) {
                    char error[256];
                    PQcancel(cancel, error, sizeof error);
                    PQfreeCancel(cancel);
                }
                // Closed, not pooled: a cancel that comes late would end the next statement.
                running.reset();
                return -1;
            }
            pollfd wait { PQsocket(conn), POLLIN, 0 };
            poll(&wait, 1, kStopPollMs);
            if (!PQconsumeInput(conn)) {
                giveLinkBack(); // lost: the pool forgets its idle ones too
                return -1;
            }
        }
        Result r(PQgetResult(conn));
        while (PGresult *more = PQgetResult(conn))
            PQclear(more);
        qint64 n = -1;
        if (r && PQresultStatus(r.get()) == PGRES_TUPLES_OK && PQntuples(r.get()) == 1)
            n = integer(PQgetvalue(r.get(), 0, 0), PQgetlength(r.get(), 0, 0));
        giveLinkBack();
        return n;
    };
}

void PgConnection::exec(const QString &sql)
{
    run(m_main.ensure(), sql);
}

std::unique_ptr<RowCursor> PgConnection::openQueryParams(
    const QString &sql, const QVariantList &params)
{
    return std::make_unique<PgCursor>(*this, sql, params);
}

void PgConnection::execParams(const QString &sql, const QVariantList &params)
{
    pg_conn *conn = m_main.ensure();
    const QByteArray text = SqlText::numberedMarks(SqlText::trimStatement(sql)).toUtf8();
    const ParamTexts values(params);
    const RunningStatement running(conn);
    Result r(PQexecParams(
        conn, text.constData(), values.count(), nullptr, values.values(), nullptr, nullptr, 0));
    const ExecStatusType st = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
        throw EngineError::fromServer(PgText::errorMessage(conn, r.get()));
}

std::unique_ptr<TableSink> PgConnection::createTable(
    const QString &table, const QList<TFieldDef> &fields)
{
    return std::make_unique<PgSink>(*this, table, fields);
}
