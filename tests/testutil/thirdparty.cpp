/*
 * Finds the outside programs and Python modules that tests rely on, and tells whether their
 * absence counts as a failure.
 */
#include "thirdparty.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace ThirdParty {

bool requiredByCi()
{
    return qEnvironmentVariable("CI").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QString program(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

QString python(const QStringList &modules)
{
    const QString interpreter = QStringLiteral("/usr/bin/python3");
    if (!QFile::exists(interpreter))
        return {};
    QStringList imports;
    for (const QString &m : modules)
        imports << QStringLiteral("import ") + m;
    // One run imports all the modules, so a single missing one gives a non-zero exit code and an
    // empty path.
    QProcess p;
    p.start(interpreter, { QStringLiteral("-c"), imports.join(u'\n') });
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return interpreter;
}

} // namespace ThirdParty
