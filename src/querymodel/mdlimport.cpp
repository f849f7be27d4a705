/*
 * Reads a version-1 INI model and rebuilds it in a TDataModel. Each entry of "Tables" gives an
 * alias, a table and a section; that section holds the logical field names, and the sections named
 * after it with an added "L" hold the joins. ImportV1Model adds the tables first, pairs them with
 * the entries by position to apply the names, and adds the joins last, because a join may point to
 * a table listed later. ImportV1Command puts the confirmation, the clearing and the file choice in
 * front of it.
 */
#include "mdlimport.h"

#include "base/prompt.h"
#include "model.h"

#include <algorithm>

TiniFileManagement::TiniFileManagement(const QString &path)
    : TiniFileManagement(IniFile::load(path))
{ }

TiniFileManagement::TiniFileManagement(IniFile ini)
    : m_ini(std::move(ini))
    , m_sections(m_ini.sectionNames())
{ }

QString TiniFileManagement::joinSection(const QString &section, int j)
{
    return section + u'L' + QString::number(j);
}

QList<int> TiniFileManagement::JoinNumbers(const QString &section, int count) const
{
    // The comparison below is case-sensitive and relies on m_sections holding its names in upper
    // case.
    const QString prefix = (section + u'L').toUpper();
    QList<int> numbers;
    for (const QString &name : m_sections) {
        if (!name.startsWith(prefix))
            continue;
        const QString rest = name.mid(prefix.size());
        bool ok = false;
        const int j = rest.toInt(&ok);
        // With section S and count 3, "SL2" gives 2, "SL7" is over the count, and "SL02" is
        // dropped because 2 does not write back as "02".
        if (ok && j >= 1 && j <= count && rest == QString::number(j))
            numbers.append(j);
    }
    // A QSet has no fixed order; sorting gives the joins the order of their numbers.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

QList<TiniFileManagement::TableEntry> TiniFileManagement::TableEntries() const
{
    QList<TableEntry> result;
    for (const auto &[key, value] : m_ini.entries(QStringLiteral("Tables"))) {
        if (!value.isEmpty())
            result.append({ key, value });
    }
    return result;
}

QStringList TiniFileManagement::TableKeys() const
{
    QStringList keys;
    for (const TableEntry &e : TableEntries())
        keys.append(e.key);
    return keys;
}

QString TiniFileManagement::AliasOf(const TableEntry &entry, TPrompt &prompt)
{
    QString alias = entry.value.section(u',', 0, 0);
    // For ":DB:" mid leaves "DB:" and the chop takes the last colon. A lone ":" leaves nothing to
    // chop and ends as an empty alias.
    if (alias.startsWith(u':'))
        alias = alias.mid(1).chopped(alias.size() > 1 ? 1 : 0);
    if (alias.isEmpty())
        prompt.message(QStringLiteral("Alias Not Found"));
    return alias;
}

QString TiniFileManagement::TableOf(const TableEntry &entry)
{
    return entry.value.section(u',', 1, 1);
}

QString TiniFileManagement::SectionOf(const TableEntry &entry)
{
    // Without an end index the section is all the text after the second comma, further commas
    // included.
    return entry.value.section(u',', 2);
}

QString TiniFileManagement::SectionOfTable(const QString &table) const
{
    for (const TableEntry &e : TableEntries()) {
        if (TableOf(e).compare(table, Qt::CaseInsensitive) == 0)
            return SectionOf(e);
    }
    return QString();
}

void TiniFileManagement::ApplyLogicalNames(TTableMem &table, const QString &section) const
{
    for (int i = 0; i < table.fieldCount(); ++i) {
        // Keys count from 1 while the lists count from 0, so field 0 reads key "1". A field
        // without a key takes its physical name and is hidden.
        const auto name = m_ini.value(section, QString::number(i + 1));
        table.LogicalFieldNames[i] = name ? *name : table.Fields.at(i);
        table.FieldHidden[i] = !name;
    }
}

int TiniFileManagement::JoinCount(const QString &section) const
{
    // A missing N, a text that is no number and a negative count all end as 0, which means no
    // joins.
    bool ok = false;
    const int n = m_ini.value(section + u'L', QStringLiteral("N")).value_or(QString()).toInt(&ok);
    return ok && n > 0 ? n : 0;
}

TiniFileManagement::StoredJoin TiniFileManagement::Join(const QString &section, int j) const
{
    const QString s = joinSection(section, j);
    auto v = [&](const char *key) {
        return m_ini.value(s, QString::fromLatin1(key)).value_or(QString());
    };
    return { v("D"), v("S"), v("T") };
}

namespace {

// The first match wins: when a table is listed twice, joins that name it as the other table go to
// its first copy.
TTableMem *tableNamed(const TDataModel &model, const QString &name)
{
    for (const auto &t : model.Tables) {
        if (t->Table.compare(name, Qt::CaseInsensitive) == 0)
            return t.get();
    }
    return nullptr;
}

} // namespace

// Expects an empty model, since Tables[i] is paired with entries[i]. The file is read before the
// model is touched, so a FileError leaves the model as it was.
bool ImportV1Model(TDataModel &model, const QString &path)
{
    const TiniFileManagement file(path);
    const QList<TiniFileManagement::TableEntry> entries = file.TableEntries();
    bool complete = true;
    for (const auto &entry : entries) {
        const QString alias = TiniFileManagement::AliasOf(entry, model.prompt());
        if (!model.AddTable(alias, TiniFileManagement::TableOf(entry))) {
            complete = false;
            // Stopping keeps the pairing by position; skipping the entry would shift the later
            // tables against their entries.
            break;
        }
    }
    const int added = int(model.Tables.size());
    for (int i = 0; i < added && i < entries.size(); ++i) {
        TTableMem &table = *model.Tables[i];
        table.LocalAlias = QStringLiteral("T") + QString::number(i + 1);
        table.LogicaltableName = entries.at(i).key;
        file.ApplyLogicalNames(table, TiniFileManagement::SectionOf(entries.at(i)));
    }
    // The aliases were just rewritten: with T1 to T3 in place the counter becomes 3, and the next
    // table tries number 4.
    model.RecomputeAliasCounter();

    // Each entry's own section and table: a table listed twice has two sets of joins.
    for (int i = 0; i < added && i < entries.size(); ++i) {
        const QString section = TiniFileManagement::SectionOf(entries.at(i));
        TTableMem *right = model.Tables[i].get();
        const int count = file.JoinCount(section);
        // Only the join sections there are: a damaged count must not make the import run for ever.
        for (const int j : file.JoinNumbers(section, count)) {
            const auto stored = file.Join(section, j);
            TTableMem *left = tableNamed(model, stored.T);
            if (!left)
                continue;
            const int leftField = left->fieldIndexOf(stored.D);
            const int rightField = right->fieldIndexOf(stored.S);
            if (leftField < 0 || rightField < 0) {
                model.prompt().message(QStringLiteral("invalid join"));
                continue;
            }
            // Built directly and not through AddJoin, so the view hears of the joins once, after
            // the loop, and not at each one.
            auto join = std::make_unique<TJoinObject>();
            join->LeftTable = left;
            join->LeftFieldIndex = leftField;
            join->RightTable = right;
            join->RightFieldIndex = rightField;
            model.Joins.push_back(std::move(join));
        }
    }
    if (TModelView *view = model.view())
        view->joinsChanged();
    // AddTable built the shapes before the logical names and hidden marks were read, so they are
    // built again here.
    model.RefreshNames();
    return complete;
}

bool ImportV1Command(TDataModel &model, const QString &directory)
{
    TPrompt &prompt = model.prompt();
    if (!model.isEmpty()
        && !prompt.okCancel(QStringLiteral("Current settings and tables are to be cleared !")
                + u'\r' + QStringLiteral("Continue ?"),
            QStringLiteral("Warning")))
        return false;
    // The old model is gone from here on: cancelling the file dialog below returns false with an
    // empty model.
    model.Clear();
    TPrompt::FileRequest request;
    request.caption = QStringLiteral("Read and Display a 1.xx Model");
    request.directory = directory;
    request.fileName = QStringLiteral("*.mdl");
    request.filters = QStringList { QStringLiteral("*.mdl") };
    const QString path = prompt.openFileName(request);
    if (path.isEmpty())
        return false;
    return ImportV1Model(model, path);
}
