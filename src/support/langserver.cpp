/*
 * Swaps the texts of a window and its components for those held in its lists, and back. The lists
 * hold name=text lines, keyed by object name, or by class name for the window itself. Activating
 * first records the texts now shown and then puts the wanted ones in; deactivating puts the
 * recorded ones back. Components are handled through Qt properties: kindOf() sorts them by class
 * and by the properties they have, textsOf() picks the properties for caption and hint, and
 * qualifies() decides which components take part.
 */
#include "langserver.h"

#include "base/textlist.h"

#include <QVariant>

namespace {
QString valueOf(const QStringList &lines, const QString &name)
{
    return TextList(lines).value(name);
}

void assign(QStringList &lines, const QString &name, const QString &value)
{
    TextList list(lines);
    list.setValue(name, value);
    lines = list.lines();
}

bool hasProperty(const QObject *o, const char *name)
{
    return o->property(name).isValid();
}

QString textProperty(const QObject *o, const char *name)
{
    return name ? o->property(name).toString() : QString();
}
} // namespace

// The order is the link to a Navigator's "hints" list: suffix k names the hint at position k, so
// entry 0 of an object called nav has the key nav-FIRST.
const QStringList &TVRLangServer::navigatorSuffixes()
{
    static const QStringList suffixes { QStringLiteral("-FIRST"), QStringLiteral("-PRIOR"),
        QStringLiteral("-NEXT"), QStringLiteral("-LAST"), QStringLiteral("-ADD"),
        QStringLiteral("-DELETE"), QStringLiteral("-EDIT"), QStringLiteral("-POST"),
        QStringLiteral("-CANCEL"), QStringLiteral("-REFRESH") };
    return suffixes;
}

TVRLangServer::TVRLangServer(QObject *owner)
    : QObject(owner)
    , m_owner(owner)
{
    // Once the window is going, its controls may already be gone: nothing is put back then.
    if (owner)
        connect(owner, &QObject::destroyed, this, [this] { m_ownerDying = true; });
}

TVRLangServer::~TVRLangServer()
{
    // When the owner deletes this object as its child, destroyed has already been emitted and
    // m_ownerDying is set, so nothing is touched. Deleted before its owner while active, the
    // server first gives the window its recorded texts back.
    if (m_active && !m_ownerDying && m_owner)
        setActive(false);
}

void TVRLangServer::setCurrentID(const QString &id)
{
    if (id != m_currentId)
        m_currentId = id;
}

QString TVRLangServer::CurrentCaption() const
{
    return m_currentId.isEmpty() ? QString() : valueOf(m_captions, m_currentId);
}

void TVRLangServer::setCurrentCaption(const QString &caption)
{
    // Reading without a current ID gives an empty text, but writing raises an error, as there is
    // no name to file the text under.
    if (m_currentId.isEmpty())
        throw TVRlangServerError(QStringLiteral("No Current ID defined !"));
    assign(m_captions, m_currentId, caption);
}

QString TVRLangServer::CurrentHint() const
{
    return m_currentId.isEmpty() ? QString() : valueOf(m_hints, m_currentId);
}

void TVRLangServer::setCurrentHint(const QString &hint)
{
    if (m_currentId.isEmpty())
        throw TVRlangServerError(QStringLiteral("No Current ID defined !"));
    assign(m_hints, m_currentId, hint);
}

bool TVRLangServer::CanBeActivated() const
{
    return m_owner && !m_ownerDying && hasProperty(m_owner, "windowTitle");
}

void TVRLangServer::setActive(bool active)
{
    if (!CanBeActivated() || active == m_active)
        return;
    m_active = active;
    if (active) {
        // save() must come first: after apply() it would record the new texts as the old ones.
        save();
        apply();
    } else {
        restore();
    }
    // The signal goes out once the texts are in place, and not at all when the call changed
    // nothing.
    Q_EMIT OnActiveChange(this, active);
}

TVRLangServer::Kind TVRLangServer::kindOf(const QObject *o)
{
    // Tested first because a menu also has a title and an action a text, which would otherwise
    // make them controls and subject to the tag test in qualifies().
    if (o->inherits("QAction") || o->inherits("QMenu"))
        return Kind::MenuItem;
    if (o->property("hints").userType() == QMetaType::QStringList)
        return Kind::Navigator;
    if (hasProperty(o, "displayLabel"))
        return Kind::Field;
    if (hasProperty(o, "text") || hasProperty(o, "title") || hasProperty(o, "toolTip"))
        return Kind::Control;
    return Kind::None;
}

TVRLangServer::Texts TVRLangServer::textsOf(const QObject *o, Kind kind)
{
    Texts t;
    if (kind == Kind::Field) {
        t.caption = "displayLabel";
        return t;
    }
    if (hasProperty(o, "text"))
        t.caption = "text";
    else if (hasProperty(o, "title"))
        t.caption = "title";
    // A menu item's hint is its statusTip, even where it has a toolTip. A missing property leaves
    // the hint null, which textProperty() and put() pass over.
    if (kind == Kind::MenuItem)
        t.hint = hasProperty(o, "statusTip") ? "statusTip" : nullptr;
    else
        t.hint = hasProperty(o, "toolTip") ? "toolTip" : nullptr;
    return t;
}

bool TVRLangServer::qualifies(const QObject *o, Kind kind) const
{
    if (kind == Kind::None || o->objectName().isEmpty())
        return false;
    if (kind == Kind::MenuItem)
        return true;
    // An object without a tag property counts as tag 0. With m_tagMagic at 100, a tag of 100 takes
    // part and 99 does not.
    return o->property("tag").toLongLong() >= m_tagMagic;
}

QList<QObject *> TVRLangServer::components() const
{
    // findChildren() goes through all levels below the window; the server, being a child of the
    // window, is among them and is left out.
    QList<QObject *> result;
    for (QObject *o : m_owner->findChildren<QObject *>()) {
        if (o != this)
            result.append(o);
    }
    return result;
}

void TVRLangServer::save()
{
    m_oldCaptions.clear();
    m_oldHints.clear();
    const QString windowKey = QString::fromLatin1(m_owner->metaObject()->className());
    m_oldCaptions.append(windowKey + u'=' + textProperty(m_owner, "windowTitle"));
    for (const QObject *o : components()) {
        const Kind kind = kindOf(o);
        if (!qualifies(o, kind))
            continue;
        const Texts t = textsOf(o, kind);
        const QString caption = textProperty(o, t.caption);
        if (!caption.isEmpty())
            m_oldCaptions.append(o->objectName() + u'=' + caption);
        const QString hint = textProperty(o, t.hint);
        if (!hint.isEmpty())
            m_oldHints.append(o->objectName() + u'=' + hint);
        if (kind == Kind::Navigator) {
            const QStringList hints = o->property("hints").toStringList();
            // Bounded by both lists: with four hints only -FIRST to -LAST are recorded.
            for (int k = 0; k < navigatorSuffixes().size() && k < hints.size(); ++k)
                m_oldHints.append(o->objectName() + navigatorSuffixes().at(k) + u'=' + hints.at(k));
        }
    }
}

void TVRLangServer::apply()
{
    put(m_captions, m_hints);
}

void TVRLangServer::restore()
{
    // The lists are cleared only afterwards, since put() reads them by reference.
    put(m_oldCaptions, m_oldHints);
    m_oldCaptions.clear();
    m_oldHints.clear();
}

// Gives the window and every qualifying component the non-empty texts the lists hold for it.
void TVRLangServer::put(const QStringList &captions, const QStringList &hintLines)
{
    const QString windowKey = QString::fromLatin1(m_owner->metaObject()->className());
    const QString title = valueOf(captions, windowKey);
    if (!title.isEmpty())
        m_owner->setProperty("windowTitle", title);
    for (QObject *o : components()) {
        const Kind kind = kindOf(o);
        if (!qualifies(o, kind))
            continue;
        const Texts t = textsOf(o, kind);
        const QString caption = valueOf(captions, o->objectName());
        if (t.caption && !caption.isEmpty())
            o->setProperty(t.caption, caption);
        const QString hint = valueOf(hintLines, o->objectName());
        if (t.hint && !hint.isEmpty())
            o->setProperty(t.hint, hint);
        if (kind != Kind::Navigator)
            continue;
        // property() returns a copy, so the changed list has to be set back as a whole; a list
        // that got no new text is not set at all.
        QStringList hints = o->property("hints").toStringList();
        bool changed = false;
        for (int k = 0; k < navigatorSuffixes().size() && k < hints.size(); ++k) {
            const QString h = valueOf(hintLines, o->objectName() + navigatorSuffixes().at(k));
            if (!h.isEmpty()) {
                hints[k] = h;
                changed = true;
            }
        }
        if (changed)
            o->setProperty("hints", hints);
    }
}

QStringList TVRLangServer::collectCaptions(const QObject *window)
{
    QStringList lines;
    lines.append(QString::fromLatin1(window->metaObject()->className()) + u'='
        + textProperty(window, "windowTitle"));
    for (const QObject *o : window->findChildren<QObject *>()) {
        const Kind kind = kindOf(o);
        // Unlike save(), this takes named components whatever their tag, so the result also covers
        // those that put() would skip.
        if (kind == Kind::None || o->objectName().isEmpty())
            continue;
        const QString caption = textProperty(o, textsOf(o, kind).caption);
        if (!caption.isEmpty())
            lines.append(o->objectName() + u'=' + caption);
    }
    return lines;
}

QStringList TVRLangServer::collectHints(const QObject *window)
{
    QStringList lines;
    for (const QObject *o : window->findChildren<QObject *>()) {
        const Kind kind = kindOf(o);
        if (kind == Kind::None || o->objectName().isEmpty())
            continue;
        // A Field has no hint property, so it adds no line here.
        const QString hint = textProperty(o, textsOf(o, kind).hint);
        if (!hint.isEmpty())
            lines.append(o->objectName() + u'=' + hint);
    }
    return lines;
}
