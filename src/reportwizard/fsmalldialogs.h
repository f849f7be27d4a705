#pragma once

#include "report/reportrecords.h"
#include "wizardcontext.h"

#include <QDialog>
#include <QListWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTreeWidget;

// The group condition window of a field group; an expression group goes to the expression
// builder instead (groupCondition decides).
class TF_InputGroup : public QDialog
{
    Q_OBJECT
public:
    TF_InputGroup(const TWizardContext &context, QWidget *parent = nullptr);

    // The condition after OK, the old one after Cancel.
    static QString groupCondition(const TWizardContext &context, const QString &groupName,
        const QString &condition, bool isFieldGroup, const QStringList &candidates, bool detected,
        QWidget *parent);

    void setup(const QString &groupName, const QString &condition, const QStringList &candidates,
        bool detected);

    QLineEdit *eGroup;
    QTabWidget *PageControl1;
    QLabel *lDetected;
    QListWidget *lbAvailable;
    QLineEdit *eGroupField;
    QLineEdit *eExpression;
    QPushButton *bExprBuilder;
    QPushButton *bOK;
    QPushButton *bCancel;

private:
    TWizardContext m_context;
};

// The mask reference sheet and its ten samples.
class TFhelpMask : public QDialog
{
    Q_OBJECT
public:
    explicit TFhelpMask(QWidget *parent = nullptr);
    static const QStringList &samples();
    // The sample chosen with OK; nullopt for any other close.
    static std::optional<QString> chooseSample(const TWizardContext &context, QWidget *parent);
    std::optional<QString> chosenSample() const;

    QTreeWidget *tvSheet;
    QListWidget *lbSamples;
    QPushButton *bOK;
    QPushButton *bCancel;
};

// "Align on ...": a field of the position list whose place an object takes.
class TFWizPos : public QDialog
{
    Q_OBJECT
public:
    TFWizPos(const TVRReportFPList &positions, QWidget *parent = nullptr);
    static std::optional<TVRReportFieldPos> choose(
        const TWizardContext &context, const TVRReportFPList &positions, QWidget *parent);
    std::optional<TVRReportFieldPos> chosen() const;

    QListWidget *lbFields;
    QPushButton *bOK;
    QPushButton *bCancel;

private:
    TVRReportFPList m_positions;
};

// The chosen list of the label wizard: entries move by dragging within it only.
class TLabelFieldList : public QListWidget
{
    Q_OBJECT
public:
    using QListWidget::QListWidget;
    // Moves the entry at from to the place of the entry at to.
    void moveEntry(int from, int to);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

// "Choose label fields": offered names on the left, chosen ones on the right, in order.
class TFWizLab : public QDialog
{
    Q_OBJECT
public:
    TFWizLab(const QStringList &names, QWidget *parent = nullptr);
    static std::optional<QStringList> choose(
        const TWizardContext &context, const QStringList &names, QWidget *parent);
    QStringList chosen() const;
    void moveRight(int row);
    void moveLeft(int row);

    QListWidget *lbOffered;
    TLabelFieldList *lbChosen;
    QSplitter *Splitter1;
    QPushButton *bOK;
    QPushButton *bCancel;
};
