#pragma once

#include "base/error.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class TVRlangServerError : public VrError
{
public:
    using VrError::VrError;
};

// Swaps the captions and hints of the window that owns it, keyed by objectName, and puts the
// saved texts back when switched off. It reads and writes plain Qt properties, so it needs no
// widgets:
// - the window (owner) has "windowTitle"; its key is its class name;
// - a menu item (QAction, QMenu) has "text" or "title" and "statusTip", and always takes part;
// - a control has "text" (or "title") and "toolTip"; a data field has "displayLabel";
//   a navigator has "hints", a list of ten button hints;
// - controls, fields and navigators take part only when their "tag" property (0 when absent)
//   is at least TagmagicValue.
class TVRLangServer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList Captions READ Captions WRITE setCaptions)
    Q_PROPERTY(QStringList Hints READ Hints WRITE setHints)
    Q_PROPERTY(QString CurrentID READ CurrentID WRITE setCurrentID)
    Q_PROPERTY(QString CurrentCaption READ CurrentCaption WRITE setCurrentCaption)
    Q_PROPERTY(QString CurrentHint READ CurrentHint WRITE setCurrentHint)
    Q_PROPERTY(qint32 TagmagicValue READ TagmagicValue WRITE setTagmagicValue)
    Q_PROPERTY(bool Active READ Active WRITE setActive NOTIFY OnActiveChange)

public:
    static const QStringList &navigatorSuffixes();

    // The owner is the window whose texts are swapped; the server is its child.
    explicit TVRLangServer(QObject *owner);
    ~TVRLangServer() override;

    QStringList Captions() const { return m_captions; }
    void setCaptions(const QStringList &lines) { m_captions = lines; }
    QStringList Hints() const { return m_hints; }
    void setHints(const QStringList &lines) { m_hints = lines; }
    QString CurrentID() const { return m_currentId; }
    void setCurrentID(const QString &id);
    QString CurrentCaption() const;
    void setCurrentCaption(const QString &caption);
    QString CurrentHint() const;
    void setCurrentHint(const QString &hint);
    qint32 TagmagicValue() const { return m_tagMagic; }
    void setTagmagicValue(qint32 value) { m_tagMagic = value; }
    QStringList OldCaptions() const { return m_oldCaptions; }
    QStringList OldHints() const { return m_oldHints; }
    bool CanBeActivated() const;
    bool Active() const { return m_active; }
    void setActive(bool active);

    // A window's defaults: "name=caption" and "name=hint" lines for every named control and
    // menu item it holds (what a window hands its server on creation).
    static QStringList collectCaptions(const QObject *window);
    static QStringList collectHints(const QObject *window);

Q_SIGNALS:
    void OnActiveChange(TVRLangServer *sender, bool active);

private:
    enum class Kind { None, MenuItem, Control, Field, Navigator };
    struct Texts
    {
        const char *caption = nullptr;
        const char *hint = nullptr;
    };

    static Kind kindOf(const QObject *o);
    static Texts textsOf(const QObject *o, Kind kind);
    bool qualifies(const QObject *o, Kind kind) const;
    QList<QObject *> components() const;
    void save();
    void apply();
    void restore();
    void put(const QStringList &captions, const QStringList &hints);

    QPointer<QObject> m_owner;
    bool m_ownerDying = false;
    QStringList m_captions;
    QStringList m_hints;
    QStringList m_oldCaptions;
    QStringList m_oldHints;
    QString m_currentId;
    qint32 m_tagMagic = 1;
    bool m_active = false;
};
