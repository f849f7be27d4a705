// Writes the sample database of the demos and tests: an SQLite file and the same data as a
// PostgreSQL script. Every value comes from a fixed-seed generator of our own, so two runs with
// the same scale give byte-identical files on every platform.

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace fs = std::filesystem;

namespace {

// splitmix64: tiny, fast and the same everywhere (std:: distributions are not portable).
class Rng
{
public:
    // Two generators built from the same seed give the same sequence of numbers, which
    // ordersAndItems() relies on to draw the items of an order twice.
    explicit Rng(uint64_t seed)
        : m_state(seed)
    { }
    uint64_t next()
    {
        // The sum wraps around at 2^64, which is defined for unsigned numbers. The state moves on
        // before it is mixed, so a seed of zero works like any other.
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Takes exactly one number from the sequence and needs lo <= hi: range(1, 6) adds 0 to 5 to 1.
    // With hi = lo - 1 the modulus would be zero.
    int range(int lo, int hi) { return lo + int(next() % uint64_t(hi - lo + 1)); } // inclusive
    // Uses up one number whatever the percentage, so changing 40 to 50 does not shift the draws
    // that follow this one. 0 is never true, 100 always.
    bool chance(int percent) { return range(1, 100) <= percent; }
    // N comes from the array itself, so a longer list is covered at once, but it also changes
    // which entry the same number picks.
    template <typename T, size_t N> const T &pick(const T (&items)[N]) { return items[next() % N]; }

private:
    uint64_t m_state;
};

// ---- values -----------------------------------------------------------------------------------

struct Null
{
};
// A type of its own, so that the sinks can tell an amount from a plain int64_t in a Value: 450
// becomes 4.50 in the script and the number 4.5 in SQLite.
struct Money // exact cents, written with two decimals
{
    int64_t cents;
};
struct Date // days since 1970-01-01
{
    int days;
};
// No time zone comes into it; the text written is the same wherever the program runs.
struct Stamp // seconds since 1970-01-01 00:00:00
{
    int64_t seconds;
};
// Wrapped so that a Value can tell raw bytes from text; the string may hold zero bytes, so its
// size counts and not a terminator.
struct Blob
{
    std::string bytes;
};
using Value = std::variant<Null, int64_t, double, bool, std::string, Money, Date, Stamp, Blob>;

// Howard Hinnant's civil-from-days.
void civil(int z, int &y, unsigned &m, unsigned &d)
{
    // Moves day zero from 1970-01-01 to 0000-03-01. With years that begin in March the leap day is
    // the last day of a year, and no later month has to allow for it.
    z += 719468;
    // An era is 400 years or 146097 days. The correction for negative numbers turns the truncating
    // division into a floor: day -1 gives era -1, not 0.
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // Takes the leap days out before dividing by 365. The last term matters on the final day of an
    // era: (146096 - 100 + 4 - 1) / 365 = 399, where without it the result would be 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = int(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // The month counted from March as 0. (153 * mp + 2) / 5 is the number of days before it: 31
    // for mp = 1, the length of March.
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // January and February closed the year that began in March, so they belong to the next
    // calendar year.
    y += m <= 2;
}

// The inverse of civil(), with the same March-based years. 1970-01-01 becomes year 1969, era 4,
// year 369 of the era and day 306 of that year: 584388 + 135080 - 719468 = 0. Month and day are
// not checked.
int daysFromCivil(int y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int(doe) - 719468;
}

// The ISO form is read by PostgreSQL as a date and, kept as text in SQLite, sorts in date order.
std::string dateText(int days)
{
    int y;
    unsigned m, d;
    civil(days, y, m, d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", y, m, d);
    return buf;
}

// 90061 seconds are day 1 and a rest of 3661, so "1970-01-02 01:01:01"; the blank between the
// parts comes from the format. Expects a count from zero up, since / and % round towards zero.
std::string stampText(int64_t seconds)
{
    const int days = int(seconds / 86400);
    const int rest = int(seconds % 86400);
    char buf[32];
    std::snprintf(buf, sizeof buf, " %02d:%02d:%02d", rest / 3600, rest / 60 % 60, rest % 60);
    return dateText(days) + buf;
}

// Works in whole numbers, so no cent is lost to rounding. The sign is taken off first because -50
// / 100 is 0 and would drop it; the result is "-0.50".
std::string moneyText(int64_t cents)
{
    char buf[32];
    const char *sign = cents < 0 ? "-" : "";
    const int64_t a = cents < 0 ? -cents : cents;
    std::snprintf(
        buf, sizeof buf, "%s%lld.%02lld", sign, (long long)(a / 100), (long long)(a % 100));
    return buf;
}

// Fifteen significant digits give back a short decimal as it was meant: 0.1 is written as 0.1,
// where seventeen digits would show 0.10000000000000001.
std::string realText(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// ---- tables -----------------------------------------------------------------------------------

struct Column
{
    const char *name;
    // Pasted unchanged behind the column name, so it carries NOT NULL as well as the type.
    const char *sqliteType;
    const char *pgType;
};

// The order of the columns is a contract with the functions that write the rows: values are
// matched to columns by position alone, so a column added or moved here must be added or moved
// there too.
struct Table
{
    const char *name;
    std::vector<Column> columns;
    // Either one bare name, which keyList() quotes, or several names that already have their
    // quotes.
    const char *primaryKey; // column list
    // The text placed right after FOREIGN KEY in both outputs, so the column names in it need
    // their own quotes.
    std::vector<std::string> foreignKeys; // "col REFERENCES TABLE(col)"
};

const Table kVendorsTable { "VENDORS",
    { { "VendorNo", "INTEGER NOT NULL", "integer NOT NULL" },
        { "VendorName", "VARCHAR(30)", "varchar(30)" },
        { "Address1", "VARCHAR(30)", "varchar(30)" }, { "City", "VARCHAR(20)", "varchar(20)" },
        { "State", "VARCHAR(20)", "varchar(20)" }, { "Zip", "VARCHAR(10)", "varchar(10)" },
        { "Country", "VARCHAR(20)", "varchar(20)" }, { "Phone", "VARCHAR(15)", "varchar(15)" },
        { "Preferred", "BOOLEAN", "boolean" } },
    "VendorNo", {} };

// VendorNo refers to the numbers that vendors() counts up; parts() computes them again from the
// vendor's position.
const Table kPartsTable { "PARTS",
    { { "PartNo", "INTEGER NOT NULL", "integer NOT NULL" }, { "VendorNo", "INTEGER", "integer" },
        { "Description", "VARCHAR(30)", "varchar(30)" }, { "OnHand", "INTEGER", "integer" },
        { "OnOrder", "INTEGER", "integer" }, { "Cost", "NUMERIC(10,2)", "numeric(10,2)" },
        { "ListPrice", "NUMERIC(10,2)", "numeric(10,2)" } },
    "PartNo", { "(\"VendorNo\") REFERENCES VENDORS(\"VendorNo\")" } };

const Table kEmployeeTable { "EMPLOYEE",
    { { "EmpNo", "INTEGER NOT NULL", "integer NOT NULL" },
        { "LastName", "VARCHAR(20)", "varchar(20)" }, { "FirstName", "VARCHAR(15)", "varchar(15)" },
        { "PhoneExt", "VARCHAR(4)", "varchar(4)" }, { "HireDate", "DATE", "date" },
        { "Salary", "NUMERIC(10,2)", "numeric(10,2)" } },
    "EmpNo", {} };

const Table kCustomerTable { "CUSTOMER",
    { { "CustNo", "INTEGER NOT NULL", "integer NOT NULL" },
        { "Company", "VARCHAR(30)", "varchar(30)" }, { "Addr1", "VARCHAR(30)", "varchar(30)" },
        { "Addr2", "VARCHAR(30)", "varchar(30)" }, { "City", "VARCHAR(20)", "varchar(20)" },
        { "State", "VARCHAR(20)", "varchar(20)" }, { "Zip", "VARCHAR(10)", "varchar(10)" },
        { "Country", "VARCHAR(20)", "varchar(20)" }, { "Phone", "VARCHAR(15)", "varchar(15)" },
        { "FAX", "VARCHAR(15)", "varchar(15)" }, { "TaxRate", "REAL", "double precision" },
        { "Contact", "VARCHAR(20)", "varchar(20)" },
        { "LastInvoiceDate", "TIMESTAMP", "timestamp" } },
    "CustNo", {} };

// Amounts are exact numerics, while the tax rate is a floating-point percentage. The values come
// from ordersAndItems() in this order.
const Table kOrdersTable { "ORDERS",
    { { "OrderNo", "INTEGER NOT NULL", "integer NOT NULL" },
        { "CustNo", "INTEGER NOT NULL", "integer NOT NULL" },
        { "SaleDate", "TIMESTAMP", "timestamp" }, { "ShipDate", "TIMESTAMP", "timestamp" },
        { "EmpNo", "INTEGER", "integer" }, { "ShipToContact", "VARCHAR(20)", "varchar(20)" },
        { "ShipVIA", "VARCHAR(7)", "varchar(7)" }, { "PO", "VARCHAR(15)", "varchar(15)" },
        { "Terms", "VARCHAR(6)", "varchar(6)" }, { "PaymentMethod", "VARCHAR(7)", "varchar(7)" },
        { "ItemsTotal", "NUMERIC(12,2)", "numeric(12,2)" },
        { "TaxRate", "REAL", "double precision" }, { "Freight", "NUMERIC(12,2)", "numeric(12,2)" },
        { "AmountPaid", "NUMERIC(12,2)", "numeric(12,2)" } },
    "OrderNo",
    { "(\"CustNo\") REFERENCES CUSTOMER(\"CustNo\")",
        "(\"EmpNo\") REFERENCES EMPLOYEE(\"EmpNo\")" } };

// The key has two columns because ItemNo starts again at 1 in each order.
const Table kItemsTable { "ITEMS",
    { { "OrderNo", "INTEGER NOT NULL", "integer NOT NULL" },
        { "ItemNo", "INTEGER NOT NULL", "integer NOT NULL" }, { "PartNo", "INTEGER", "integer" },
        { "Qty", "INTEGER", "integer" }, { "Discount", "REAL", "double precision" } },
    "\"OrderNo\", \"ItemNo\"",
    { "(\"OrderNo\") REFERENCES ORDERS(\"OrderNo\")",
        "(\"PartNo\") REFERENCES PARTS(\"PartNo\")" } };

// SQLite takes any word as a column type, here GRAPHIC, and stores a bound blob unchanged under
// it; PostgreSQL needs its real type, bytea.
const Table kPlantsTable { "PLANTS",
    { { "PlantNo", "INTEGER NOT NULL", "integer NOT NULL" },
        { "CommonName", "VARCHAR(30)", "varchar(30)" },
        { "LatinName", "VARCHAR(40)", "varchar(40)" }, { "Category", "VARCHAR(15)", "varchar(15)" },
        { "HeightCm", "INTEGER", "integer" }, { "Notes", "CLOB", "text" },
        { "Picture", "GRAPHIC", "bytea" } },
    "PlantNo", {} };

// Adds the quotes and escapes nothing, so the name itself must not contain a double quote.
std::string quoted(const char *name)
{
    return std::string("\"") + name + "\"";
}

// A quote anywhere means a finished list: PlantNo is given quotes, while the two-column key of
// ITEMS passes through as it is.
std::string keyList(const char *primaryKey)
{
    return std::strchr(primaryKey, '"') ? primaryKey : quoted(primaryKey);
}

// Tables are created with unquoted names (PostgreSQL folds them to lower case, as it folds the
// unquoted names of generated SQL) and quoted mixed-case field names (generated SQL quotes them).
std::string createStatement(const Table &t, bool pg)
{
    // The statement ends without a semicolon; PgSink adds one, and SQLite does not need it.
    std::string s = "CREATE TABLE " + std::string(t.name) + " (\n";
    for (const Column &c : t.columns)
        s += "    " + quoted(c.name) + " " + (pg ? c.pgType : c.sqliteType) + ",\n";
    // Stands after the columns in every table, which is why each column line can end with a comma.
    s += "    PRIMARY KEY (" + keyList(t.primaryKey) + ")";
    // SQLite's ALTER TABLE cannot add a foreign key later, so it has to be declared here. For
    // PostgreSQL, PgSink::finish() adds the keys once the rows are in.
    if (!pg) {
        for (const std::string &fk : t.foreignKeys)
            s += ",\n    FOREIGN KEY " + fk;
    }
    s += "\n)";
    return s;
}

// ---- sinks ------------------------------------------------------------------------------------

class Sink
{
public:
    virtual ~Sink() = default;
    // Calls come as begin, any number of rows, end, one table at a time: both sinks keep the state
    // of a single open table.
    virtual void begin(const Table &t) = 0;
    // Expects one value for each column, in the table's order; neither sink compares the count.
    virtual void row(const std::vector<Value> &values) = 0;
    virtual void end(const Table &t) = 0;
};

// Everything from the constructor to finish() is one transaction, so the file is complete only
// after finish() has returned.
class SqliteSink : public Sink
{
public:
    explicit SqliteSink(const fs::path &file)
    {
        if (sqlite3_open(file.c_str(), &m_db) != SQLITE_OK)
            fail("cannot create");
        // Gives up crash protection for speed. That is acceptable because generate() writes to a
        // .part file and renames it only when it is whole. These settings must come before BEGIN,
        // since the synchronous mode cannot be changed inside a transaction.
        exec("PRAGMA journal_mode=OFF");
        exec("PRAGMA synchronous=OFF");
        // Takes effect only while the database is still empty, so it has to precede the first
        // table.
        exec("PRAGMA page_size=4096");
        // Without a surrounding transaction each INSERT would be committed by itself, which is far
        // slower with many rows.
        exec("BEGIN");
    }
    ~SqliteSink() override
    {
        // After an exception in the middle of a table the statement is still open, and
        // sqlite3_close() refuses a connection with open statements. Finalizing a null pointer
        // does nothing.
        sqlite3_finalize(m_insert);
        sqlite3_close(m_db);
    }

    void begin(const Table &t) override
    {
        exec(createStatement(t, false));
        // Names no columns, so the values go in by position. A table with three columns gives
        // VALUES (?,?,?).
        std::string sql = "INSERT INTO " + std::string(t.name) + " VALUES (";
        for (size_t i = 0; i < t.columns.size(); ++i)
            sql += i ? ",?" : "?";
        sql += ")";
        // Prepared once for the table and run again for each row, which saves parsing the SQL
        // every time.
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &m_insert, nullptr) != SQLITE_OK)
            fail(sql);
    }

    void row(const std::vector<Value> &values) override
    {
        // SQLite numbers its parameters from 1, the vector from 0.
        for (size_t i = 0; i < values.size(); ++i)
            bind(int(i) + 1, values[i]);
        if (sqlite3_step(m_insert) != SQLITE_DONE)
            fail("insert");
        // Makes the statement ready for the next row. A reset keeps the bound values, so a row
        // with too few values would repeat those of the row before.
        sqlite3_reset(m_insert);
    }

    void end(const Table &) override
    {
        sqlite3_finalize(m_insert);
        // Keeps the destructor from finalizing the same statement a second time.
        m_insert = nullptr;
    }

    void finish()
    {
        // Building an index over finished rows costs less than updating it with every insert.
        // ANALYZE comes last because it gathers its figures from the indexes too.
        exec("CREATE INDEX ORDERS_CustNo ON ORDERS(\"CustNo\")");
        exec("CREATE INDEX ITEMS_PartNo ON ITEMS(\"PartNo\")");
        exec("COMMIT");
        // Leaves sqlite_stat1 behind: a real system table for the "with system tables" lists.
        exec("ANALYZE");
    }

private:
    // SQLite has no boolean or date storage: truth values go in as 1 or 0, dates and times as
    // text, and amounts as floating-point numbers, 1290 cents as 12.9.
    void bind(int i, const Value &v)
    {
        if (std::holds_alternative<Null>(v))
            sqlite3_bind_null(m_insert, i);
        else if (auto p = std::get_if<int64_t>(&v))
            sqlite3_bind_int64(m_insert, i, *p);
        else if (auto p = std::get_if<double>(&v))
            sqlite3_bind_double(m_insert, i, *p);
        else if (auto p = std::get_if<bool>(&v))
            sqlite3_bind_int(m_insert, i, *p ? 1 : 0);
        else if (auto p = std::get_if<std::string>(&v))
            sqlite3_bind_text(m_insert, i, p->data(), int(p->size()), SQLITE_TRANSIENT);
        else if (auto p = std::get_if<Money>(&v))
            sqlite3_bind_double(m_insert, i, double(p->cents) / 100.0);
        else if (auto p = std::get_if<Date>(&v))
            bindText(i, dateText(p->days));
        else if (auto p = std::get_if<Stamp>(&v))
            bindText(i, stampText(p->seconds));
        else if (auto p = std::get_if<Blob>(&v))
            sqlite3_bind_blob(m_insert, i, p->bytes.data(), int(p->bytes.size()), SQLITE_TRANSIENT);
    }
    // SQLITE_TRANSIENT makes SQLite copy the text at once. That is needed here, as the strings
    // passed in are temporaries that are gone before the statement runs.
    void bindText(int i, const std::string &s)
    {
        sqlite3_bind_text(m_insert, i, s.data(), int(s.size()), SQLITE_TRANSIENT);
    }
    void exec(const std::string &sql)
    {
        char *msg = nullptr;
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
            // The message belongs to SQLite, so it is copied and then released before the throw
            // leaves the function.
            std::string text = msg ? msg : "?";
            sqlite3_free(msg);
            throw std::runtime_error(sql + ": " + text);
        }
    }
    // Reads the connection's latest error, so it must be called straight after the call that
    // failed, before another one replaces the message.
    [[noreturn]] void fail(const std::string &what)
    {
        throw std::runtime_error(what + ": " + sqlite3_errmsg(m_db));
    }

    sqlite3 *m_db = nullptr;
    // Set between begin() and end(), null otherwise.
    sqlite3_stmt *m_insert = nullptr;
};

// COPY text format: tab-separated, \N for NULL, backslash escapes, bytea as \\x hex.
class PgSink : public Sink
{
public:
    // Binary mode keeps line ends as a single \n on systems that would otherwise translate them,
    // so the script has the same bytes everywhere.
    explicit PgSink(const fs::path &file)
        : m_out(file, std::ios::binary)
    {
        if (!m_out)
            throw std::runtime_error("cannot create " + file.string());
        // Dropping the tables first lets the script be run again on the same database; CASCADE
        // also removes the foreign keys between them. The encoding is stated because the names
        // hold UTF-8 letters.
        m_out << "-- Sample data of the demos, written by vrzt-demogen.\n"
                 "SET client_encoding = 'UTF8';\n"
                 "SET standard_conforming_strings = on;\n"
                 "DROP TABLE IF EXISTS ITEMS, ORDERS, CUSTOMER, EMPLOYEE, PARTS, VENDORS, PLANTS "
                 "CASCADE;\n\n";
    }

    void begin(const Table &t) override
    {
        // COPY lists the columns in the order of the table description, the same order in which
        // row() receives the values.
        m_out << createStatement(t, true) << ";\n\nCOPY " << t.name << " (";
        for (size_t i = 0; i < t.columns.size(); ++i)
            m_out << (i ? ", " : "") << quoted(t.columns[i].name);
        m_out << ") FROM stdin;\n";
    }

    void row(const std::vector<Value> &values) override
    {
        // Clearing keeps the memory already allocated, so after the first few rows the line seldom
        // has to grow.
        m_line.clear();
        for (size_t i = 0; i < values.size(); ++i) {
            // Tabs stand between fields and not after the last one, where PostgreSQL would see one
            // more, empty field.
            if (i)
                m_line += '\t';
            append(values[i]);
        }
        m_line += '\n';
        m_out << m_line;
    }

    // A line holding just \. ends the data of a COPY; what follows is read as SQL again.
    void end(const Table &) override { m_out << "\\.\n\n"; }

    // The foreign keys come after all the rows, so ORDERS can be loaded before the customers it
    // refers to, and each key is checked in one pass.
    void finish(const std::vector<const Table *> &tables)
    {
        for (const Table *t : tables) {
            for (const std::string &fk : t->foreignKeys)
                m_out << "ALTER TABLE " << t->name << " ADD FOREIGN KEY " << fk << ";\n";
        }
        m_out << "CREATE INDEX orders_custno ON ORDERS(\"CustNo\");\n"
                 "CREATE INDEX items_partno ON ITEMS(\"PartNo\");\n"
                 "ANALYZE;\n";
        // Closing flushes what is still buffered. The test comes after it so that a full disk
        // noticed at the last moment, or a write that failed earlier, is reported.
        m_out.close();
        if (!m_out)
            throw std::runtime_error("cannot write the PostgreSQL script");
    }

private:
    // NULL is written as \N and an empty string as nothing between the tabs, so the two stay
    // distinct when loaded.
    void append(const Value &v)
    {
        if (std::holds_alternative<Null>(v))
            m_line += "\\N";
        else if (auto p = std::get_if<int64_t>(&v))
            m_line += std::to_string(*p);
        else if (auto p = std::get_if<double>(&v))
            m_line += realText(*p);
        else if (auto p = std::get_if<bool>(&v))
            m_line += *p ? "t" : "f";
        else if (auto p = std::get_if<std::string>(&v))
            appendEscaped(*p);
        else if (auto p = std::get_if<Money>(&v))
            m_line += moneyText(p->cents);
        else if (auto p = std::get_if<Date>(&v))
            m_line += dateText(p->days);
        else if (auto p = std::get_if<Stamp>(&v))
            m_line += stampText(p->seconds);
        else if (auto p = std::get_if<Blob>(&v))
            appendHex(p->bytes);
    }
    // A raw tab or line end in a text would split the field or the row. Doubling the backslash
    // keeps a text that happens to read \N from being taken for NULL. UTF-8 bytes pass through
    // unchanged.
    void appendEscaped(const std::string &s)
    {
        for (char c : s) {
            switch (c) {
            case '\\':
                m_line += "\\\\";
                break;
            case '\t':
                m_line += "\\t";
                break;
            case '\n':
                m_line += "\\n";
                break;
            case '\r':
                m_line += "\\r";
                break;
            default:
                m_line += c;
            }
        }
    }
    void appendHex(const std::string &bytes)
    {
        static const char digits[] = "0123456789abcdef";
        // Two backslashes reach the file: COPY turns them into one, and bytea then sees its \x
        // prefix. The bytes "BM" are written as \\x424d.
        m_line += "\\\\x";
        // Unsigned, because a negative char shifted right would give an index before the start of
        // the digits.
        for (unsigned char b : bytes) {
            m_line += digits[b >> 4];
            m_line += digits[b & 15];
        }
    }

    std::ofstream m_out;
    std::string m_line;
};

// Gives both outputs the same rows in the same order. It only refers to the sinks, so they must
// outlive it; an exception from the SQLite side keeps the row from the script.
class BothSinks
{
public:
    BothSinks(SqliteSink &a, PgSink &b)
        : m_a(a)
        , m_b(b)
    { }
    void begin(const Table &t)
    {
        m_a.begin(t);
        m_b.begin(t);
    }
    void row(const std::vector<Value> &v)
    {
        m_a.row(v);
        m_b.row(v);
    }
    void end(const Table &t)
    {
        m_a.end(t);
        m_b.end(t);
    }

private:
    SqliteSink &m_a;
    PgSink &m_b;
};

// ---- invented content ---------------------------------------------------------------------------

struct Place
{
    const char *city;
    const char *state; // nullptr: none
    const char *country;
    // An empty pattern means that the place has no postal codes.
    const char *zipPattern; // '9' is a digit, 'A' a letter
    const char *phonePrefix;
};

// The length of this list takes part in every draw from it, so adding or removing a place changes
// most of the generated addresses.
const Place kPlaces[] = {
    { "Santa Rosa", "CA", "US", "99999", "707" }, { "Galveston", "TX", "US", "99999", "409" },
    { "Bellingham", "WA", "US", "99999", "360" }, { "Annapolis", "MD", "US", "99999", "410" },
    { "Asheville", "NC", "US", "99999", "828" }, { "Burlington", "VT", "US", "99999", "802" },
    { "Bremen", nullptr, "Germany", "99999", "0421" },
    { "Málaga", nullptr, "Spain", "99999", "952" },
    { "Göteborg", nullptr, "Sweden", "999 99", "031" },
    { "Brest", nullptr, "France", "99999", "02" },
    { "Cork", nullptr, "Ireland", "A99 AA99", "021" },
    { "Cairns", "QLD", "Australia", "9999", "07" },
    { "Victoria", "BC", "Canada", "A9A 9A9", "250" }, { "Ghent", nullptr, "Belgium", "9999", "09" },
    { "Århus", nullptr, "Denmark", "9999", "86" },
    { "Nassau", nullptr, "Bahamas", "", "242" }, // no postal codes there: Zip stays NULL
};

// A head, a blank and a tail have to fit the 30 characters of Company, which PostgreSQL enforces.
// The longest pair has 12 + 1 + 13 = 26.
const char *const kCompanyHeads[] = { "Amber Meadow", "Blue Heron", "Copper Beech", "Driftwood",
    "Elm Hollow", "Foxglove", "Granite Hill", "Hazel Grove", "Ivy Lane", "Juniper", "Kestrel",
    "Larkspur", "Moss Bank", "Nettlebed", "Oak Terrace", "Primrose", "Quince Tree", "Rowan",
    "Sage & Thyme", "Thistle", "Upper Field", "Violet Row", "Willow Bend", "Yarrow" };
const char *const kCompanyTails[] = { "Garden Centre", "Nursery", "Landscaping", "Growers",
    "Outdoor", "Seed Shop", "Plant Hall", "Greenhouses" };
// A few names with Windows-1252 letters and quotes, placed among the first customers.
const char *const kSpecialCompanies[] = { "Café Müller", "O'Hara Gardens", "Peña Viveros S.L.",
    "Åsa Trädgård AB", "Jardin Français", "Ørsted Planteskole" };

// First and last name together must fit the 20 characters of Contact and ShipToContact; the
// longest pair has 6 + 1 + 9 = 16.
const char *const kFirstNames[] = { "Ana", "Ben", "Clara", "Dmitri", "Elena", "Farid", "Greta",
    "Hugo", "Inès", "Jonas", "Kaia", "Luis", "Mona", "Nils", "Olga", "Pavel", "Rosa", "Sven",
    "Tara", "Umar", "Vera", "Walt", "Yuki", "Zoë" };
const char *const kLastNames[] = { "Abbott", "Brandt", "Castillo", "Dunmore", "Eriksen", "Fuentes",
    "Gallagher", "Holm", "Ivers", "Jäger", "Kowal", "Lindqvist", "Moreau", "Nakamura", "Okafor",
    "Pryce", "Quint", "Ruiz", "Stroud", "Tanaka", "Ulrich", "Varga", "Whitlock", "Young" };
const char *const kStreets[] = { "Mill Lane", "Station Road", "Orchard Way", "Harbour Street",
    "Chapel Row", "Meadow Drive", "Bridge Street", "Quarry Road" };

const char *const kVendorNames[]
    = { "Greenleaf Tools", "Terra Werk GmbH", "Hortus Supply", "Sunfield Imports",
          "Brookside Metals", "Östergren Redskap", "Fernhill Pottery", "Meadowlark Seeds",
          "Ironwood Works", "Lumière Jardin", "Cedar & Stone", "Pacific Drip Systems" };

struct PartSpec
{
    const char *description;
    int costCents;
};
// The position in this list is the part's identity: entry i becomes PartNo 1000 + i, in PARTS and
// in ITEMS alike.
const PartSpec kParts[] = { { "Hand trowel", 450 }, { "Pruning shears", 1290 },
    { "Watering can 10L", 890 }, { "Garden hose 25m", 2150 }, { "Leaf rake", 1120 },
    { "Border spade", 2480 }, { "Wheelbarrow", 6400 }, { "Seed tray, 10 pack", 560 },
    { "Compost bin 300L", 3900 }, { "Plant food 1kg", 610 }, { "Gloves, pair", 380 },
    { "Hedge trimmer", 8900 }, { "Oscillating sprinkler", 1750 }, { "Terracotta pot 30cm", 720 },
    { "Kneeling pad", 340 }, { "Bird feeder", 990 }, { "Potting soil 40L", 520 },
    { "Bulb planter", 640 }, { "Jute twine roll", 180 }, { "Greenhouse film 5m", 2790 },
    { "Cold frame", 11900 }, { "Rain barrel 200L", 4500 }, { "Soil thermometer", 430 },
    { "Bamboo canes, 20", 650 }, { "Garden fork", 2290 }, { "Loppers", 2650 },
    { "Mower blade", 1480 }, { "Drip irrigation kit", 3350 }, { "Slug trap", 290 },
    { "Tool belt", 1190 }, { "Weeding knife", 560 }, { "Raised bed kit", 8200 },
    { "Plant labels, 50", 240 }, { "Mulch 50L", 610 }, { "Insect hotel", 1690 },
    { "Shade netting 4m", 1370 }, { "Fruit picker", 1590 }, { "Secateur holster", 420 },
    { "Trellis panel", 1850 }, { "Solar path light", 1090 } };

struct PlantSpec
{
    const char *common;
    const char *latin;
    const char *category;
    int height;
    unsigned petal; // 0xRRGGBB
    const char *notes;
};
// Some notes contain a line end, so multi-line text and its escaping in the script are covered by
// the sample data.
const PlantSpec kPlants[] = {
    { "Sunset Marigold", "Tagetes aurora", "Annual", 35, 0xF08020,
        "Bright orange heads from June to frost.\nDeadhead weekly to keep the flowers coming." },
    { "Blue Bell Creeper", "Campanula serpens", "Perennial", 15, 0x4060D0,
        "Spreads along walls and paving cracks.\nLikes part shade and a dry summer." },
    { "Ruby Yarrow", "Achillea rubra", "Perennial", 60, 0xC02040,
        "Flat red umbels loved by hoverflies.\nCut back after the first flush." },
    { "Snow Cushion", "Arabis nivea", "Alpine", 10, 0xF4F4F4,
        "White mats in early spring; needs sharp drainage." },
    { "Lemon Drop Tulip", "Tulipa citrina", "Bulb", 40, 0xF0E040,
        "Plant bulbs in November, 15 cm deep.\nLifts well for storage in a dry shed." },
    { "Violet Sage", "Salvia violacea", "Perennial", 70, 0x8040B0,
        "Aromatic leaves; flowers again if cut in July." },
    { "Coral Bells", "Heuchera corallina", "Perennial", 45, 0xF06070,
        "Evergreen leaves in bronze tones; tiny coral flowers on wiry stems." },
    { "Midnight Pansy", "Viola nocturna", "Biennial", 20, 0x302060,
        "Near-black faces with a gold eye. Sow in late summer for spring colour." },
    { "Peach Foxglove", "Digitalis persica", "Biennial", 120, 0xF0B090,
        "Tall spires for the back of a border. Every part is poisonous." },
    { "Green Wave Fern", "Dryopteris undulata", "Fern", 80, 0x40A040,
        "For deep shade under trees. Keep the crown above the soil." },
    { "Rose Campion", "Lychnis rosea", "Perennial", 55, 0xE040A0,
        "Silver felted leaves; self-seeds freely in gravel." },
    { "Saffron Crocus", "Crocus aureus", "Bulb", 12, 0xE0A020,
        "One of the first flowers of the year.\nNaturalises in short grass." }
};

// A 32 x 32 24-bit BMP of a flower: petals on a pale ground, a darker heart. Drawn by hand so
// the pictures are our own and the bytes are the same on every run.
std::string flowerBitmap(unsigned petal, int petals)
{
    // BMP rows are padded to a multiple of four bytes. At this width no padding is needed; another
    // width may need it.
    const int w = 32, h = 32, rowBytes = w * 3; // 96, already a multiple of four
    // 54 is the file header of 14 bytes plus the info header of 40. With 3072 bytes of pixels the
    // file has 3126.
    const uint32_t pixels = rowBytes * h, fileSize = 54 + pixels;
    std::string b(fileSize, '\0');
    // Writes the low byte first, as BMP requires, whatever the byte order of the machine.
    auto put16 = [&](int at, uint32_t v) {
        b[at] = char(v & 255);
        b[at + 1] = char(v >> 8 & 255);
    };
    auto put32 = [&](int at, uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, fileSize);
    // From here on the info header, beginning with its own size. Fields not written stay zero from
    // the string's fill, among them the compression, where zero means none.
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    put16(26, 1);
    put16(28, 24);
    put32(34, pixels);
    put32(38, 2835); // 72 dpi
    put32(42, 2835);
    // A positive height in the header means that rows are stored from the bottom up, so y = 0 is
    // the lowest line of the picture.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int dx = x - 16, dy = y - 16;
            const int r2 = dx * dx + dy * dy;
            unsigned c = 0xE8F0D8; // pale green ground
            // Squared distances avoid a root: 16 is a radius of 4 for the heart, 196 a radius of
            // 14 for the petals.
            if (r2 < 16) {
                c = 0x604010; // heart
            } else if (r2 < 196) {
                // Petal k covers the angles near 2*pi*k/petals: test against the petal axes.
                for (int k = 0; k < petals; ++k) {
                    static const double kPi = 3.14159265358979323846;
                    const double a = 2 * kPi * k / petals;
                    const double ax = __builtin_cos(a), ay = __builtin_sin(a);
                    // The pixel in the petal's own axes: how far out it lies along the petal and
                    // how far to the side.
                    const double along = dx * ax + dy * ay, across = -dx * ay + dy * ax;
                    // An ellipse from the centre out to 14, widest at 7, where the right side is
                    // 49. A pixel 3 to the side (45) belongs to the petal, one 4 to the side (80)
                    // does not.
                    if (along > 0 && across * across * 5 < along * (14 - along)) {
                        c = petal;
                        break;
                    }
                }
            }
            const int at = 54 + y * rowBytes + x * 3;
            // BMP stores blue first, then green, then red.
            b[at] = char(c & 255);
            b[at + 1] = char(c >> 8 & 255);
            b[at + 2] = char(c >> 16 & 255);
        }
    }
    return b;
}

// ---- generation -------------------------------------------------------------------------------

struct Scale
{
    // These defaults hold for whatever --scale leaves unnamed.
    int customers = 55;
    int orders = 200;
};

// Takes one number for each 9 or A and copies other characters, so "A99 AA99" can become "K42
// PX07". A literal A cannot be written in a pattern.
std::string fill(Rng &rng, const char *pattern)
{
    std::string s;
    for (const char *p = pattern; *p; ++p) {
        if (*p == '9')
            s += char('0' + rng.range(0, 9));
        else if (*p == 'A')
            s += char('A' + rng.range(0, 25));
        else
            s += *p;
    }
    return s;
}

std::string phone(Rng &rng, const Place &p)
{
    return std::string(p.phonePrefix) + "-" + fill(rng, "999-9999");
}

void vendors(BothSinks &out, Rng &rng)
{
    out.begin(kVendorsTable);
    // Raised by 10 before its first use, so the vendors are 2010, 2020 and so on; parts() depends
    // on this start and step.
    int no = 2000;
    for (const char *name : kVendorNames) {
        const Place &p = rng.pick(kPlaces);
        // The elements of a braced list are evaluated from left to right, so swapping two of them,
        // or adding a draw, changes the values that come after.
        out.row({ int64_t(no += 10), std::string(name),
            std::to_string(rng.range(1, 240)) + " " + rng.pick(kStreets), std::string(p.city),
            p.state ? Value(std::string(p.state)) : Value(Null {}),
            *p.zipPattern ? Value(fill(rng, p.zipPattern)) : Value(Null {}), std::string(p.country),
            phone(rng, p), rng.chance(40) });
    }
    out.end(kVendorsTable);
}

const int kVendorCount = int(std::size(kVendorNames));
const int kPartCount = int(std::size(kParts));
const int kEmployeeCount = 15;

int64_t listPriceOf(int part)
{
    // Takes the part's position in the list, not its PartNo. Multiplying before dividing keeps the
    // result whole: 450 * 17 / 10 = 765.
    return int64_t(kParts[part].costCents) * 17 / 10; // a fixed mark-up keeps prices computable
}

void parts(BothSinks &out, Rng &rng)
{
    out.begin(kPartsTable);
    for (int i = 0; i < kPartCount; ++i) {
        // A position from 0 to 11, which the next line turns into a VendorNo from 2010 to 2120, so
        // each part refers to an existing vendor.
        const int vendor = rng.range(0, kVendorCount - 1);
        out.row({ int64_t(1000 + i), int64_t(2010 + 10 * vendor),
            std::string(kParts[i].description), int64_t(rng.range(0, 400)),
            rng.chance(80) ? Value(int64_t(rng.range(0, 100))) : Value(Null {}),
            Money { kParts[i].costCents }, Money { listPriceOf(i) } });
    }
    out.end(kPartsTable);
}

void employees(BothSinks &out, Rng &rng)
{
    out.begin(kEmployeeTable);
    // 3000 days after this date is May 2018, so every employee is hired before the first possible
    // sale in January 2019.
    const int firstHire = daysFromCivil(2010, 3, 1);
    for (int i = 0; i < kEmployeeCount; ++i) {
        // EmpNo runs in steps of 5 from 100 to 170; ordersAndItems() uses the same formula to
        // choose an employee.
        out.row({ int64_t(100 + 5 * i), std::string(rng.pick(kLastNames)),
            std::string(rng.pick(kFirstNames)), fill(rng, "999"),
            Date { firstHire + rng.range(0, 3000) },
            Money { int64_t(rng.range(2800, 9500)) * 1000 } });
    }
    out.end(kEmployeeTable);
}

std::string companyName(Rng &rng, int index)
{
    // Customers 1, 10, 19, 28, 37 and 46 get the special names. Customer 55 would be the seventh,
    // so the second test sends it on to a random name. A special name uses up no random number.
    if (index % 9 == 1 && index / 9 < int(std::size(kSpecialCompanies)))
        return kSpecialCompanies[index / 9];
    return std::string(rng.pick(kCompanyHeads)) + " " + rng.pick(kCompanyTails);
}

// Every eleventh customer places no order, so outer joins have something to show.
bool buys(int customer)
{
    return customer % 11 != 7;
}

int64_t custNoOf(int customer)
{
    // Leaves gaps between the numbers: customer 3 is 1021. ORDERS and CUSTOMER both go through
    // here, so their keys agree.
    return 1000 + int64_t(customer) * 7;
}

struct OrderFacts
{
    // Indexed by the customer's position, not by CustNo, and in seconds since 1970. A zero ends up
    // as NULL in LastInvoiceDate.
    std::vector<int64_t> lastInvoice; // per customer, 0 = none
};

struct ItemDraw
{
    int part;
    int qty;
    int discount; // percent
};

// The items of one order. Orders need their totals and the ITEMS table needs the rows, so the
// same seed is replayed for the second table instead of holding millions of rows in memory.
std::vector<ItemDraw> drawItems(Rng &rng)
{
    // One to five items. The same part may come up twice in an order, which is allowed because
    // ITEMS is keyed by ItemNo.
    std::vector<ItemDraw> items(size_t(rng.range(1, 5)));
    for (ItemDraw &i : items) {
        i.part = rng.range(0, kPartCount - 1);
        i.qty = rng.range(1, 12);
        // One item in four has a discount of 5, 10, 15 or 20 percent. The second draw happens only
        // then, so the count of numbers used varies and a replay has to go through this same
        // function.
        i.discount = rng.chance(25) ? rng.range(1, 4) * 5 : 0;
    }
    return items;
}

// Writes ORDERS in full and then ITEMS, since a sink has one table open at a time. What is kept in
// memory grows with the customers and not with the orders.
OrderFacts ordersAndItems(
    BothSinks &out, Rng &rng, const Scale &scale, const std::vector<std::string> &contacts)
{
    OrderFacts facts;
    facts.lastInvoice.assign(size_t(scale.customers), 0);
    std::vector<int> buyers;
    for (int c = 0; c < scale.customers; ++c) {
        if (buys(c))
            buyers.push_back(c);
    }
    // Customer 0 always buys, so this is reached only with no customers at all; the choice of a
    // buyer below would then divide by zero.
    if (buyers.empty() && scale.orders > 0)
        throw std::runtime_error("orders need at least one customer that buys");

    const char *const shipVia[] = { "UPS", "FedEx", "DHL", "Post", "Courier", "Freight" };
    const char *const terms[] = { "Net 30", "Net 60", "COD", "Prepay", "FOB" };
    const char *const payment[] = { "Credit", "Check", "Cash", "Invoice", "Wire" };
    const int64_t firstSale = int64_t(daysFromCivil(2019, 1, 2)) * 86400;
    const int64_t saleSpan = int64_t(6 * 365) * 86400;
    // The items get a generator of their own. If they shared rng with the other order columns,
    // those draws would lie between the items and the replay could not repeat them.
    const uint64_t itemSeed = rng.next();

    out.begin(kOrdersTable);
    Rng itemRng(itemSeed);
    for (int o = 0; o < scale.orders; ++o) {
        const int customer = buyers[size_t(rng.next() % buyers.size())];
        int64_t total = 0;
        for (const ItemDraw &i : drawItems(itemRng))
            total += listPriceOf(i.part) * i.qty * (100 - i.discount) / 100;
        // Both the start, a midnight, and the offset are whole minutes, so the seconds of a sale
        // are zero.
        const int64_t sale = firstSale + int64_t(rng.next() % uint64_t(saleSpan)) / 60 * 60;
        const bool shipped = rng.chance(93);
        // Drawn even when the order has not shipped, so the numbers used after it do not depend on
        // that outcome.
        const int64_t ship = sale + int64_t(rng.range(1, 21)) * 86400 + rng.range(0, 8) * 3600;
        const double taxRate = rng.chance(30) ? 0.0 : double(rng.range(10, 90)) / 10.0;
        const int64_t freight = rng.range(0, 6000);
        // Adding 0.5 rounds the tax to the nearest cent: 2065 cents at 4.5 percent is 92.925, so
        // 93. Freight is added after the tax and is not taxed.
        const int64_t due = total + int64_t(double(total) * taxRate / 100.0 + 0.5) + freight;
        // Seven orders in ten are paid in full, the others to between zero and nine tenths.
        const int64_t paid = rng.chance(70) ? due : due * rng.range(0, 9) / 10;
        int64_t &last = facts.lastInvoice[size_t(customer)];
        // Sales are not drawn in date order, so the latest has to be searched for; the last order
        // written need not be it.
        last = std::max(last, sale);
        const std::string &contact = contacts[size_t(customer)];
        out.row({ int64_t(1001 + o), custNoOf(customer), Stamp { sale },
            shipped ? Value(Stamp { ship }) : Null {},
            rng.chance(95) ? Value(int64_t(100 + 5 * rng.range(0, kEmployeeCount - 1))) : Null {},
            contact.empty() ? Value(Null {}) : Value(contact), std::string(rng.pick(shipVia)),
            rng.chance(60) ? Value(fill(rng, "PO-99999")) : Null {}, std::string(rng.pick(terms)),
            std::string(rng.pick(payment)), Money { total }, taxRate, Money { freight },
            Money { paid } });
    }
    out.end(kOrdersTable);

    out.begin(kItemsTable);
    // Starts again from the seed used for the totals and runs over the same number of orders, so
    // each order finds the very items its ItemsTotal was added up from.
    Rng replay(itemSeed);
    for (int o = 0; o < scale.orders; ++o) {
        int64_t itemNo = 0;
        for (const ItemDraw &i : drawItems(replay)) {
            out.row({ int64_t(1001 + o), ++itemNo, int64_t(1000 + i.part), int64_t(i.qty),
                double(i.discount) });
        }
    }
    out.end(kItemsTable);
    return facts;
}

void customers(BothSinks &out, Rng &rng, const Scale &scale,
    const std::vector<std::string> &contacts, const OrderFacts &facts)
{
    out.begin(kCustomerTable);
    for (int c = 0; c < scale.customers; ++c) {
        const Place &p = kPlaces[rng.next() % std::size(kPlaces)];
        const int64_t last = facts.lastInvoice[size_t(c)];
        // Some draws depend on others: a place without postal codes skips both the 95 percent test
        // and the digits, so a change to one place can shift the rest of the table.
        out.row({ custNoOf(c), companyName(rng, c),
            std::to_string(rng.range(1, 999)) + " " + rng.pick(kStreets),
            rng.chance(15) ? Value("Unit " + std::to_string(rng.range(1, 40))) : Null {},
            std::string(p.city), p.state ? Value(std::string(p.state)) : Null {},
            *p.zipPattern && rng.chance(95) ? Value(fill(rng, p.zipPattern)) : Null {},
            std::string(p.country), rng.chance(97) ? Value(phone(rng, p)) : Null {},
            rng.chance(50) ? Value(phone(rng, p)) : Null {},
            rng.chance(40) ? 0.0 : double(rng.range(10, 90)) / 10.0,
            contacts[size_t(c)].empty() ? Value(Null {}) : Value(contacts[size_t(c)]),
            last ? Value(Stamp { last }) : Null {} });
    }
    out.end(kCustomerTable);
}

// Takes no generator: these rows are the same at every scale.
void plants(BothSinks &out)
{
    out.begin(kPlantsTable);
    int i = 0;
    for (const PlantSpec &p : kPlants) {
        // i is raised first, so the petal counts run 6, 7, 5 and then repeat.
        out.row({ int64_t(++i), std::string(p.common), std::string(p.latin),
            std::string(p.category), int64_t(p.height), std::string(p.notes),
            Blob { flowerBitmap(p.petal, 5 + i % 3) } });
    }
    out.end(kPlantsTable);
}

void generate(const fs::path &dir, const Scale &scale)
{
    fs::create_directories(dir);
    const fs::path db = dir / "sample.db", script = dir / "sample-pg.sql";
    // Written beside and renamed, so an interrupted run never leaves a half database behind.
    const fs::path dbPart = dir / "sample.db.part", scriptPart = dir / "sample-pg.sql.part";
    // SQLite would open a leftover from an interrupted run and then fail to create tables that are
    // already there. The script needs no such step, as opening it for writing empties it.
    fs::remove(dbPart);
    {
        // The sinks live in this block so that both files are closed before they are renamed.
        SqliteSink sqlite(dbPart);
        PgSink pg(scriptPart);
        BothSinks both(sqlite, pg);
        // The one fixed seed behind all the data; the order of the calls below decides which table
        // gets which numbers.
        Rng rng(20261230);
        vendors(both, rng);
        parts(both, rng);
        employees(both, rng);
        // Drawn ahead because two tables need them: the contact of a customer is also the
        // ShipToContact of its orders. Customers 5, 18, 31 and so on have none and get NULL.
        std::vector<std::string> contacts;
        for (int c = 0; c < scale.customers; ++c) {
            contacts.push_back(c % 13 == 5
                    ? std::string()
                    : std::string(rng.pick(kFirstNames)) + " " + rng.pick(kLastNames));
        }
        // Orders come before customers: LastInvoiceDate is each customer's last sale. Neither
        // output checks foreign keys while loading (PostgreSQL gets them after the data).
        Rng orderRng(rng.next());
        // The orders draw from a generator seeded with a single number of rng, so a different
        // count of orders leaves the customers as they were, apart from their last invoice.
        const OrderFacts facts = ordersAndItems(both, orderRng, scale, contacts);
        customers(both, rng, scale, contacts, facts);
        plants(both);
        sqlite.finish();
        // Lists the tables that have foreign keys; a new table with some must be added here or
        // PostgreSQL will not get them.
        pg.finish({ &kPartsTable, &kOrdersTable, &kItemsTable });
    }
    // Renaming replaces an existing file, so a second run overwrites the first one's output.
    fs::rename(dbPart, db);
    fs::rename(scriptPart, script);
}

// Reads a list such as customers=500,orders=2000. A key given twice takes its last value, and an
// empty text changes nothing. Entries before a bad one have already been stored when it returns
// false.
bool parseScale(const std::string &text, Scale &scale)
{
    size_t at = 0;
    while (at < text.size()) {
        const size_t comma = text.find(',', at);
        const std::string item = text.substr(at, comma == std::string::npos ? comma : comma - at);
        const size_t eq = item.find('=');
        if (eq == std::string::npos)
            return false;
        const std::string key = item.substr(0, eq);
        const char *digits = item.c_str() + eq + 1;
        char *end = nullptr;
        const long v = std::strtol(digits, &end, 10);
        // Refuses a missing number, trailing characters, a negative value and anything above a
        // hundred million, which still fits an int. strtol() limits an overflowing number to the
        // largest or smallest long, so that is refused as well.
        if (end == digits || *end || v < 0 || v > 100000000)
            return false;
        if (key == "customers")
            scale.customers = int(v);
        else if (key == "orders")
            scale.orders = int(v);
        else
            return false;
        if (comma == std::string::npos)
            break;
        at = comma + 1;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    fs::path out = ".";
    Scale scale;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "--scale" && i + 1 < argc && parseScale(argv[i + 1], scale)) {
            // parseScale() has already stored the values in the condition above; this only steps
            // over its argument.
            ++i;
        } else {
            std::cerr << "usage: vrzt-demogen [--out DIR] [--scale customers=N,orders=N]\n"
                         "Writes DIR/sample.db and DIR/sample-pg.sql (about three items an "
                         "order).\n";
            // Reached by an unknown option, a missing value or a bad scale, before anything is
            // written.
            return 2;
        }
    }
    // Catches the sinks' errors as well as those of std::filesystem, both derived from
    // std::exception. The finished names are not touched unless both files were completed.
    try {
        generate(out, scale);
    } catch (const std::exception &e) {
        std::cerr << "vrzt-demogen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
