/*
 * Reads the connection data of a running test server from an INI file, and uses them to write
 * alias catalogues and to drive the psql program. The constructor leaves a text in m_error when
 * the file or a required key is missing, and callers ask available() before they use the rest.
 * Each psql run is a process of its own whose outcome comes back as a string, empty for success,
 * so createDatabase can chain its steps and stop at the first error.
 */
#include "pgfixture.h"
#include "thirdparty.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>

PgFixture::PgFixture()
{
    const QString path = qEnvironmentVariableIsSet("VRZT_PG_CONN")
        ? qEnvironmentVariable("VRZT_PG_CONN")
        : QStringLiteral(VRZT_PG_CONN);
    if (!QFile::exists(path)) {
        m_error = QStringLiteral("no PostgreSQL test server (%1 is missing; run the tests with "
                                 "ctest, which starts it)")
                      .arg(path);
        return;
    }
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("postgres"));
    m_host = ini.value(QStringLiteral("HOST")).toString();
    // A missing or non-numeric PORT becomes 0, which the check below rejects.
    m_port = ini.value(QStringLiteral("PORT")).toInt();
    m_database = ini.value(QStringLiteral("DATABASE")).toString();
    m_user = ini.value(QStringLiteral("USER")).toString();
    m_socketDir = ini.value(QStringLiteral("SOCKETDIR")).toString();
    m_passwordUser = ini.value(QStringLiteral("PWUSER")).toString();
    m_password = ini.value(QStringLiteral("PWPASSWORD")).toString();
    // SOCKETDIR and the password role may be absent: createDatabase then leaves out its GRANT.
    if (m_host.isEmpty() || m_port <= 0 || m_database.isEmpty() || m_user.isEmpty())
        m_error = QStringLiteral("%1 lacks HOST, PORT, DATABASE or USER").arg(path);
}

bool PgFixture::requiredByCi()
{
    return ThirdParty::requiredByCi();
}

QString PgFixture::writeAliasCatalogue(const QString &dir, const QString &alias,
    bool asPasswordUser, const QStringList &extraLines, const QString &database) const
{
    const QString path = QDir(dir).filePath(QStringLiteral("aliases.ini"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    // The empty string at the end puts a blank line before extraLines, which should open with a
    // section header, or their keys fall into this alias.
    QStringList lines { QLatin1Char('[') + alias + QLatin1Char(']'),
        QStringLiteral("TYPE=POSTGRESQL"), QStringLiteral("HOST=") + m_host,
        QStringLiteral("PORT=") + QString::number(m_port),
        QStringLiteral("DATABASE=") + (database.isEmpty() ? m_database : database),
        QStringLiteral("USER=") + (asPasswordUser ? m_passwordUser : m_user), QString() };
    lines += extraLines;
    f.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    return path;
}

namespace {
QString runPsql(QStringList args)
{
    QProcess p;
    p.start(QStringLiteral("psql"), args);
    // Five minutes; a psql that cannot be started ends here too.
    if (!p.waitForFinished(300000))
        return QStringLiteral("psql did not finish");
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString::fromUtf8(p.readAllStandardError()).trimmed();
    return QString();
}
} // namespace

QString PgFixture::psql(const QStringList &statements, const QString &database) const
{
    // -X keeps the user's psqlrc out, and ON_ERROR_STOP makes a failed statement end psql with a
    // non-zero code, which runPsql needs to see it.
    QStringList args { QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
        QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), m_host, QStringLiteral("-p"),
        QString::number(m_port), QStringLiteral("-U"), m_user, QStringLiteral("-d"),
        database.isEmpty() ? m_database : database };
    // One -c per statement keeps them out of a common transaction, in which DROP and CREATE
    // DATABASE would be refused.
    for (const QString &s : statements)
        args << QStringLiteral("-c") << s;
    return runPsql(args);
}

QString PgFixture::createDatabase(const QString &name, const QString &script) const
{
    // As an SQL identifier: a"b becomes "a""b".
    const QString quoted = u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
    // Connected to the postgres database, as a database cannot be dropped from within; FORCE ends
    // sessions still open on it.
    QString error = psql({ QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoted),
                             QStringLiteral("CREATE DATABASE %1").arg(quoted) },
        QStringLiteral("postgres"));
    if (error.isEmpty() && !script.isEmpty()) {
        error = runPsql({ QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
            QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), m_host, QStringLiteral("-p"),
            QString::number(m_port), QStringLiteral("-U"), m_user, QStringLiteral("-d"), name,
            QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-f"), script });
    }
    // After the script, because ON ALL TABLES covers just the tables that exist at that moment.
    if (error.isEmpty() && !m_passwordUser.isEmpty()) {
        error = psql(
            { QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public TO ") + m_passwordUser },
            name);
    }
    return error;
}
