/*
 * Reads label models from a marked text file, finds them by name and cuts a model's value into
 * dimension texts, which are not converted to numbers here.
 */
#include "labelmodels.h"

#include "base/error.h"
#include "base/textlist.h"

#include <QFileInfo>

void TVRLabelModels::load(const QString &path)
{
    if (path == m_path || !QFileInfo(path).isFile())
        return;
    // Taken before the marker is checked, so a second call with a rejected path returns at once.
    m_path = path;
    m_models.clear();
    const TextList lines = TextList::loadFromFile(path);
    if (lines.isEmpty() || lines.at(0) != marker())
        throw VrError(QStringLiteral("FILE %1 IS NOT A VALID LABEL FILE").arg(path));
    for (qsizetype i = 1; i < lines.count(); ++i) {
        const QString &line = lines.at(i);
        const qsizetype eq = line.indexOf(u'=');
        // The first "=" splits the line, so a value may contain more of them; a line without one
        // is skipped.
        if (eq >= 0)
            m_models.append({ line.left(eq), line.mid(eq + 1) });
    }
}

QStringList TVRLabelModels::names() const
{
    QStringList list;
    for (const Model &m : m_models)
        list << m.name;
    return list;
}

const TVRLabelModels::Model *TVRLabelModels::find(const QString &name) const
{
    for (const Model &m : m_models) {
        if (m.name.compare(name, Qt::CaseInsensitive) == 0)
            return &m;
    }
    return nullptr;
}

TVRLabelSize TVRLabelSize::parse(const QString &value)
{
    TVRLabelSize s;
    std::optional<QString> *parts[] = { &s.width, &s.height, &s.top, &s.bottom, &s.left };
    QString rest = value;
    // With "70;37;5" the width is 70 and the height 37; the 5 has no semicolon after it, so top
    // stays unset.
    for (std::optional<QString> *part : parts) {
        const qsizetype semi = rest.indexOf(u';');
        if (semi < 0)
            return s;
        *part = rest.left(semi);
        rest = rest.mid(semi + 1);
    }
    s.right = rest;
    return s;
}
