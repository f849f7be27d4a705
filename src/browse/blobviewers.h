#pragma once

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QTextEdit;
class TDBImage;
class TDBNavigator;
class TDatasetView;

// The viewers a double click in a result grid opens beside it: one field of the current record
// with a navigator over the same rows. They are windows of their result window and close with
// it; once the view is gone they show nothing and do nothing.
class TFieldViewer : public QWidget
{
    Q_OBJECT
public:
    // Shows this field of the view's rows; the caption is the field's name.
    void setField(TDatasetView *view, int field);
    int field() const { return m_field; }
    TDatasetView *view() const;

    TDBNavigator *DBNavigator1;

protected:
    explicit TFieldViewer(QWidget *parent);
    // The value of the field in the current record, NULL when there is none.
    QVariant currentValue() const;
    virtual void showRecord() = 0;

private:
    QPointer<TDatasetView> m_view;
    int m_field = -1;
    QMetaObject::Connection m_follow;
};

// A memo field as text.
class TFMemoViewer : public TFieldViewer
{
    Q_OBJECT
public:
    explicit TFMemoViewer(QWidget *parent);
    QString text() const;

    QTextEdit *DBRichEdit1;

protected:
    void showRecord() override;
};

// A graphic field as a picture, with its Stretch, QuickDraw and Center switches.
class TFPictureViewer : public TFieldViewer
{
    Q_OBJECT
public:
    explicit TFPictureViewer(QWidget *parent);

    TDBImage *DBImage1;
    QCheckBox *CheckBox1; // Stretch
    QCheckBox *CheckBox2; // QuickDraw
    QCheckBox *CheckBox3; // Center

protected:
    void showRecord() override;
};
