/*
 * Starts command line programs with a controlled environment, collects their exit code and output,
 * and compares the CSV they print. The public runners all go through run(), which waits for the
 * end of the process; the full disk variant wraps the command in a shell script and takes its file
 * listing off standard error again. parseCsv turns the output into rows, header included, and
 * compareRows reports the first field where two such results differ in meaning.
 */
#include "commandrunner.h"

#include <QDateTime>
#include <QProcess>
#include <QProcessEnvironment>

#include <unistd.h>

namespace CommandRunner {

namespace {
    Result run(const QString &program, const QStringList &args, const QStringList &env,
        const QString &stdoutFile = QString())
    {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        for (const char *name : { "PGPASSWORD", "PGPASSFILE", "PGSERVICE", "PGSERVICEFILE" })
            e.remove(QLatin1String(name));
        // libpq would fall back to ~/.pgpass if PGPASSFILE were merely unset. The caller's entries
        // come after this, so they can replace it.
        e.insert(QStringLiteral("PGPASSFILE"), QStringLiteral("/dev/null"));
        // Split at the first equals sign, so A=b=c sets A to b=c.
        for (const QString &kv : env)
            e.insert(kv.section(u'=', 0, 0), kv.section(u'=', 1));
        p.setProcessEnvironment(e);
        // A program that reads standard input meets its end at once instead of waiting for the
        // time limit.
        p.setStandardInputFile(QProcess::nullDevice());
        if (!stdoutFile.isEmpty())
            p.setStandardOutputFile(stdoutFile);
        p.start(program, args);
        Result r;
        if (!p.waitForFinished(300000)) {
            p.kill();
            p.waitForFinished();
            r.err = "timed out";
            return r;
        }
        // -1 marks a crash, which no normal exit code can be mistaken for.
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError();
        return r;
    }

    bool sameNumber(const QString &a, const QString &b)
    {
        bool okA = false, okB = false;
        const double x = a.toDouble(&okA), y = b.toDouble(&okB);
        // The tolerance is relative: 1000000 and 1000000.0005 differ by 0.0005, within 0.001, and
        // count as equal. The plain comparison before it serves infinities, whose difference is
        // not a number.
        return okA && okB && (x == y || qAbs(x - y) <= 1e-9 * qMax(qAbs(x), qAbs(y)));
    }

    bool sameDateTime(const QString &a, const QString &b)
    {
        // 19 is the length of yyyy-MM-dd HH:mm:ss, and index 10 is the place of the T or the
        // space, which is levelled before comparing.
        if (a.size() != b.size() || a.size() < 19)
            return false;
        QString x = a, y = b;
        x[10] = u' ';
        y[10] = u' ';
        return x == y && QDateTime::fromString(x, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid();
    }
} // namespace

QString vrztSqlPath()
{
    return QStringLiteral(VRZT_SQL_EXE);
}

Result vrztSql(const QStringList &args, const QStringList &env)
{
    return run(vrztSqlPath(), args, env);
}

Result vrztSqlTo(const QString &stdoutFile, const QStringList &args, const QStringList &env)
{
    return run(vrztSqlPath(), args, env, stdoutFile);
}

DiskResult vrztSqlOnFullDisk(const QString &dir, const QStringList &args, const QString &stdoutName)
{
    // The mount goes with the namespace when the command ends; the listing comes last on
    // standard error.
    const QString script = QStringLiteral(
        "dir=$1; out=$2; shift 2\n"
        "mount -t tmpfs -o size=1m vrzt-full \"$dir\" 2>/dev/null || exit %1\n"
        "if [ -n \"$out\" ]; then \"$@\" > \"$dir/$out\"; else \"$@\"; fi\n"
        "rc=$?\n"
        "printf '\\nleft:' >&2; ls -A \"$dir\" | tr '\\n' '/' >&2\n"
        "exit $rc\n")
                               .arg(kNoFullDisk);
    QStringList unshare;
    // Mounting needs root rights; another user gets them inside a user namespace.
    if (geteuid() != 0)
        unshare << QStringLiteral("--map-root-user");
    // The second sh becomes $0 of the script, dir $1 and stdoutName $2, which may be empty but
    // must be passed; after shift 2 the command itself is left in "$@".
    unshare << QStringLiteral("--mount") << QStringLiteral("sh") << QStringLiteral("-c") << script
            << QStringLiteral("sh") << dir << stdoutName << vrztSqlPath() << args;
    DiskResult r;
    static_cast<Result &>(r) = run(QStringLiteral("unshare"), unshare, {});
    // The last match, since the command may print the same words itself. The marker is 6 bytes
    // long, and a slash can separate the names because no file name holds one.
    const qsizetype at = r.err.lastIndexOf("\nleft:");
    if (at >= 0) {
        r.left = QString::fromUtf8(r.err.mid(at + 6)).split(u'/', Qt::SkipEmptyParts);
        r.err.truncate(at);
    } else if (r.exitCode != 0) {
        r.exitCode = kNoFullDisk; // unshare itself failed
    }
    return r;
}

Result sqliteShell(const QString &database, const QString &sql)
{
    return run(QStringLiteral("sqlite3"),
        { QStringLiteral("-csv"), QStringLiteral("-header"), database, sql }, {});
}

Rows parseCsv(const QByteArray &csv)
{
    const QString text = QString::fromUtf8(csv);
    Rows rows;
    QStringList row;
    QString field;
    bool quoted = false, fieldStarted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // A doubled quote inside a quoted field is one quote: "a""b" gives a"b.
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            // Set for an empty quoted field too, so that text ending in "" without a line break
            // still yields its row.
            quoted = fieldStarted = true;
        } else if (c == u',') {
            row << field;
            field.clear();
        } else if (c == u'\r' || c == u'\n') {
            // CR LF is one line end, not two.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            row << field;
            rows << row;
            row.clear();
            field.clear();
            fieldStarted = false;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    // The last row may lack its line break: after "a," the row holds a and an empty field is still
    // due.
    if (fieldStarted || !row.isEmpty()) {
        row << field;
        rows << row;
    }
    return rows;
}

QString compareRows(const Rows &ours, const Rows &theirs)
{
    if (ours.size() != theirs.size())
        return QStringLiteral("%1 rows against %2").arg(ours.size()).arg(theirs.size());
    // Rows from parseCsv start with the header, so row 0 in a message is the header line.
    for (qsizetype r = 0; r < ours.size(); ++r) {
        const QStringList &a = ours.at(r), &b = theirs.at(r);
        if (a.size() != b.size())
            return QStringLiteral("row %1: %2 fields against %3")
                .arg(r)
                .arg(a.size())
                .arg(b.size());
        for (qsizetype f = 0; f < a.size(); ++f) {
            if (a.at(f) != b.at(f) && !sameNumber(a.at(f), b.at(f))
                && !sameDateTime(a.at(f), b.at(f))) {
                return QStringLiteral("row %1 field %2: '%3' against '%4'")
                    .arg(r)
                    .arg(f)
                    .arg(a.at(f), b.at(f));
            }
        }
    }
    return QString();
}

} // namespace CommandRunner
