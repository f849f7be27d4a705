#include "aliascatalog.h"

#include "base/dbinterface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

QString AliasDef::param(const QString &key) const
{
    for (const AliasParam &p : params) {
        if (p.name.compare(key, Qt::CaseInsensitive) == 0)
            return p.value;
    }
    return QString();
}

bool AliasDef::hasParam(const QString &key) const
{
    for (const AliasParam &p : params) {
        if (p.name.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

AliasType TAliasCatalog::typeFromText(const QString &text)
{
    const QString t = text.trimmed().toUpper();
    if (t == QLatin1String("STANDARD"))
        return AliasType::Standard;
    if (t == QLatin1String("SQLITE"))
        return AliasType::Sqlite;
    if (t == QLatin1String("POSTGRESQL"))
        return AliasType::Postgresql;
    if (t == QLatin1String("ODBC"))
        return AliasType::Odbc;
    return AliasType::Unknown;
}

TAliasCatalog TAliasCatalog::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EngineError(QStringLiteral("Cannot read the alias catalogue %1: %2")
                              .arg(QDir::toNativeSeparators(path), file.errorString()));
    return parse(QString::fromUtf8(file.readAll()), QFileInfo(path).absolutePath());
}

TAliasCatalog TAliasCatalog::parse(const QString &text, const QString &baseDir)
{
    TAliasCatalog catalog;
    catalog.m_baseDir = baseDir;
    AliasDef *current = nullptr;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            if (catalog.find(name))
                throw EngineError(
                    QStringLiteral("Alias %1 is defined twice in the alias catalogue").arg(name));
            catalog.m_aliases.append(AliasDef { name, AliasType::Unknown, {}, {}, true });
            current = &catalog.m_aliases.last();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!current || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key.compare(QLatin1String("TYPE"), Qt::CaseInsensitive) == 0) {
            current->typeText = value;
            current->type = typeFromText(value);
        } else {
            current->params.append({ key, value });
        }
    }
    // A folder alias written without TYPE is still a folder alias.
    for (AliasDef &a : catalog.m_aliases) {
        if (a.typeText.isEmpty() && !a.param(QStringLiteral("PATH")).isEmpty())
            a.type = AliasType::Standard;
    }
    return catalog;
}

const AliasDef *TAliasCatalog::find(const QString &name) const
{
    for (const AliasDef &a : m_aliases) {
        if (a.name.compare(name, Qt::CaseInsensitive) == 0)
            return &a;
    }
    return nullptr;
}

void TAliasCatalog::add(AliasDef alias)
{
    for (AliasDef &a : m_aliases) {
        if (a.name.compare(alias.name, Qt::CaseInsensitive) == 0) {
            a = std::move(alias);
            return;
        }
    }
    m_aliases.append(std::move(alias));
}

QString TAliasCatalog::resolvePath(const QString &path) const
{
    if (path.isEmpty())
        return path;
    QString p = path;
    if (p.startsWith(QLatin1String("~/")))
        p = QDir::homePath() + p.mid(1);
    if (QFileInfo(p).isAbsolute() || m_baseDir.isEmpty())
        return QDir::cleanPath(p);
    return QDir::cleanPath(QDir(m_baseDir).absoluteFilePath(p));
}
