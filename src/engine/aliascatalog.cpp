/*
 * Turns INI text into a list of aliases and answers lookups on it. Loading reads the file under a
 * size limit and hands its text and folder to the parser, which walks the lines once and puts each
 * key into the section opened last. The folder stays with the catalogue, because relative paths
 * are resolved against it later. Names and keys compare without regard to case throughout.
 */
#include "aliascatalog.h"

#include "base/dbinterface.h"
#include "base/fileio.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
// A catalogue of thousands of aliases stays far below this.
constexpr qint64 kMaxCatalogBytes = 4 * 1024 * 1024;
} // namespace

// The first match wins when a key is repeated. An absent key and a key with an empty value both
// give empty text; hasParam tells them apart.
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
    // An unknown type is no error here: parse keeps the alias with its typeText.
    return AliasType::Unknown;
}

TAliasCatalog TAliasCatalog::load(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    QByteArray bytes;
    try {
        bytes = readFileBytes(path, kMaxCatalogBytes);
    } catch (const FileError &e) {
        // Callers of load then meet the same exception type for an unreadable file as for a
        // malformed one.
        throw EngineError(QStringLiteral("Cannot read the alias catalogue: %1").arg(e.message()));
    }
    // The folder is made absolute, so a later change of working directory does not move relative
    // paths.
    return parse(QString::fromUtf8(bytes), QFileInfo(path).absolutePath(), shown);
}

TAliasCatalog TAliasCatalog::parse(const QString &text, const QString &baseDir,
    const QString &source)
{
    TAliasCatalog catalog;
    catalog.m_baseDir = baseDir;
    AliasDef *current = nullptr;
    // CR LF comes first in the pattern so that it counts as one break; otherwise the line numbers
    // in messages would double.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // A line the format does not know would drop an alias or a key without a word.
    auto fail = [&](qsizetype index, const QString &what) {
        return EngineError(QStringLiteral("Alias catalogue %1, line %2: %3")
                               .arg(source.isEmpty() ? QStringLiteral("(text)") : source)
                               .arg(index + 1)
                               .arg(what));
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            if (name.isEmpty())
                throw fail(i, QStringLiteral("a section without an alias name"));
            if (catalog.find(name))
                throw EngineError(
                    QStringLiteral("Alias %1 is defined twice in the alias catalogue").arg(name));
            // The append may move the list's storage, so current is taken again straight after it.
            catalog.m_aliases.append(AliasDef { name, AliasType::Unknown, {}, {}, true });
            current = &catalog.m_aliases.last();
            continue;
        }
        // Only the first "=" splits: "DATABASE=DSN=x" gives the value "DSN=x". Position 0 is an
        // empty key and is refused like a missing "=".
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            throw fail(i, QStringLiteral("not a [section], key=value, comment or blank line"));
        if (!current)
            throw fail(i, QStringLiteral("key=value before the first [alias] section"));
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
        // A TYPE that was written but not recognised stays Unknown, even with a PATH.
        if (a.typeText.isEmpty() && !a.param(QStringLiteral("PATH")).isEmpty())
            a.type = AliasType::Standard;
    }
    return catalog;
}

// The pointer leads into the catalogue's own list, so it must not be kept across add.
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
    // mid(1) keeps the slash: "~/data" becomes the home folder plus "/data".
    if (p.startsWith(QLatin1String("~/")))
        p = QDir::homePath() + p.mid(1);
    // Without a base folder a relative path stays relative and is only tidied.
    if (QFileInfo(p).isAbsolute() || m_baseDir.isEmpty())
        return QDir::cleanPath(p);
    return QDir::cleanPath(QDir(m_baseDir).absoluteFilePath(p));
}
