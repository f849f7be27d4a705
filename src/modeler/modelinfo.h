#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// The text window: a memo over a bar with the last update date, a "Save SQL" button (hidden
// unless shown) and OK.
class TFModelInfo : public QDialog
{
    Q_OBJECT
public:
    explicit TFModelInfo(QWidget *parent = nullptr);

    void setLines(const QStringList &lines);
    QStringList lines() const;
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    void setDate(const QString &date);
    QString date() const;
    void setDateShown(bool shown);
    void setSaveShown(bool shown);

    QPlainTextEdit *memo() const { return Memo1; }

Q_SIGNALS:
    void saveRequested();

private:
    QPlainTextEdit *Memo1;
    QWidget *Panel1;
    QLabel *Label1;
    QLabel *lbDate;
    QPushButton *sbSaveSQL;
    QPushButton *BitBtn1;
};
