#pragma once

#include <QString>
#include <QStringList>
#include <QtTest>

// The PostgreSQL server that scripts/pg-test-server starts for the tests (ctest fixture
// "postgres": register a test with vrzt_requires_postgres(name)). It holds the sample database
// "vrzt_sample", role USER without a password and role passwordUser with a password.
//
//   PgFixture pg;
//   VRZT_REQUIRE_POSTGRES(pg);   // skips the test, or fails it when CI=true
//   const QString aliases = pg.writeAliasCatalogue(tempDir.path());
class PgFixture
{
public:
    // Reads conn.ini of the build's test server (VRZT_PG_CONN in the environment overrides
    // its path).
    PgFixture();

    bool available() const { return m_error.isEmpty(); }
    QString error() const { return m_error; } // why the server is not there
    static bool requiredByCi(); // CI=true: a missing server fails the test

    QString host() const { return m_host; }
    int port() const { return m_port; }
    QString database() const { return m_database; }
    QString user() const { return m_user; }
    QString socketDir() const { return m_socketDir; }
    QString passwordUser() const { return m_passwordUser; }
    QString password() const { return m_password; } // of passwordUser

    // Writes DIR/aliases.ini with a POSTGRESQL alias for the server (as passwordUser when
    // asked; the password is never written) on the sample database or another, and the extra
    // lines given (other sections); returns its path.
    QString writeAliasCatalogue(const QString &dir, const QString &alias = QStringLiteral("PGDEMO"),
        bool asPasswordUser = false, const QStringList &extraLines = {},
        const QString &database = QString()) const;

    // Runs statements through psql as USER on the sample database (or another); raises nothing,
    // returns psql's error text, empty on success.
    QString psql(const QStringList &statements, const QString &database = QString()) const;

    // A database of the test's own, replacing one of that name, filled by a psql script (such
    // as the demo's sample-pg.sql) when one is given and readable by passwordUser; returns
    // psql's error text, empty on success.
    QString createDatabase(const QString &name, const QString &script = QString()) const;

private:
    QString m_host;
    int m_port = 0;
    QString m_database;
    QString m_user;
    QString m_socketDir;
    QString m_passwordUser;
    QString m_password;
    QString m_error;
};

#define VRZT_REQUIRE_POSTGRES(fixture)                                                             \
    do {                                                                                           \
        if (!(fixture).available()) {                                                              \
            if (PgFixture::requiredByCi())                                                         \
                QFAIL(qPrintable((fixture).error()));                                              \
            QSKIP(qPrintable((fixture).error()));                                                  \
        }                                                                                          \
    } while (false)
