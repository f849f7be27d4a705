#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Runs the built vrzt-sql and the sqlite3 shell for the command tests, and reads their CSV.
namespace CommandRunner {

struct Result
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

QString vrztSqlPath();

// vrzt-sql with these arguments, without libpq's password sources of the person running the
// tests (PGPASSWORD, ~/.pgpass) unless env names them.
Result vrztSql(const QStringList &args, const QStringList &env = {});
// The same with standard output written to a file (such as /dev/full) instead of read.
Result vrztSqlTo(const QString &stdoutFile, const QStringList &args, const QStringList &env = {});

// vrzt-sql in a mount namespace of its own in which dir (an empty folder) is a fresh tmpfs of
// 1 MB, so that what it writes there meets a full disk; its standard output goes to
// dir/stdoutName when that is given. left: the files in dir after it ended. exitCode is
// kNoFullDisk when no such mount can be made here.
struct DiskResult : Result
{
    QStringList left;
};
constexpr int kNoFullDisk = 97;
DiskResult vrztSqlOnFullDisk(
    const QString &dir, const QStringList &args, const QString &stdoutName = QString());

// sqlite3 -csv -header DB SQL
Result sqliteShell(const QString &database, const QString &sql);

using Rows = QList<QStringList>;
// RFC 4180: quoted fields may hold commas, quotes and line breaks.
Rows parseCsv(const QByteArray &csv);

// Rows of the two tools as equal: a field is the same text, the same number ("0.0" and "0",
// "1.10" and "1.1") or the same date-time ("2024-01-02T10:00:00" and "2024-01-02 10:00:00").
// Empty when equal, else a description of the first difference.
QString compareRows(const Rows &ours, const Rows &theirs);

} // namespace CommandRunner
