#pragma once

#include <QGroupBox>
#include <QList>
#include <QString>

class QButtonGroup;
class QRadioButton;

// A titled group of radio items, one of which is chosen. Each item's object name is its
// language key, so the dialog's language server fills the item from its captions by key.
class TRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    struct Item
    {
        const char *key;
        QString caption; // the form's own text, when the language server gives none
    };

    TRadioGroup(const QString &title, const QList<Item> &items, int columns, QWidget *parent);

    int itemIndex() const;
    // -1 chooses none; the signal is not sent.
    void setItemIndex(int index);
    int count() const { return int(m_buttons.size()); }
    QRadioButton *item(int index) const { return m_buttons.value(index); }

Q_SIGNALS:
    // The user (or a test, through item(i)->click()) chose item index.
    void itemChosen(int index);

private:
    QButtonGroup *m_group;
    QList<QRadioButton *> m_buttons;
};
