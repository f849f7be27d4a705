#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QToolButton;
class TDatasetView;

// The record navigator of every data window: first, prior, next and last over a dataset view.
// "last" reads the rest of the result with a progress window that can cancel it. A navigator
// whose view is gone (the dataset closed) does nothing.
class TDBNavigator : public QWidget
{
    Q_OBJECT
    // The ten button hints the language server swaps (first, prior, next, last, then the
    // editing buttons this read-only navigator does not show).
    Q_PROPERTY(QStringList hints READ hints WRITE setHints)
public:
    explicit TDBNavigator(QWidget *parent = nullptr);

    void setView(TDatasetView *view);
    TDatasetView *view() const;

    QStringList hints() const { return m_hints; }
    void setHints(const QStringList &hints);

    void first();
    void prior();
    void next();
    void last();

    QToolButton *button(int i) const { return m_buttons[i]; } // 0 first ... 3 last

private:
    void updateButtons();

    QPointer<TDatasetView> m_view;
    QStringList m_hints;
    QToolButton *m_buttons[4] {};
    QList<QMetaObject::Connection> m_connections;
};
