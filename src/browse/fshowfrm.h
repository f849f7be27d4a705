#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QScrollArea;
class TDBNavigator;
class TDatasetView;

// The form view of a result window: every field of the current record, one under the other,
// in a scrolling panel, with a navigator over the same rows. It is a window of its result
// window and closes with it; once the view is gone it shows nothing and does nothing.
class TFShowFrm : public QWidget
{
    Q_OBJECT
public:
    TFShowFrm(TDatasetView *view, QWidget *parent);

    TDatasetView *view() const;
    // The label and the editor (QLineEdit, QTextEdit or TDBImage) of each field, in order.
    QList<QLabel *> labels() const { return m_labels; }
    QList<QWidget *> editors() const { return m_editors; }

    QScrollArea *ScrollBox1;
    TDBNavigator *DBNavigator1;

private:
    void build();
    void showRecord();
    void updateCaption();

    QPointer<TDatasetView> m_view;
    QList<QLabel *> m_labels;
    QList<QWidget *> m_editors;
};
