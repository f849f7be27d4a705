#pragma once

#include "conditionrules.h"

#include <QDialog>
#include <QLineEdit>
#include <functional>
#include <optional>

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class TDataModel;

// A line edit whose selection and caret survive the focus leaving for a button or a list and
// coming back, so the next insertion replaces the placeholder the last one selected (and never
// the whole statement, as a line edit selects all when it gets the focus).
class TKeepSelectionEdit : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void keepSelectionThrough(const std::function<void()> &focusChange);
};

// The condition editor: a statement assembled from operator buttons, field references,
// function templates, constants and variables. Every insertion follows ConditionRules::insert.
class TF_Where : public QDialog
{
    Q_OBJECT
public:
    // A value chosen in the value explorer on the default table and field; none on Cancel.
    using ValuePicker = std::function<std::optional<QString>()>;

    explicit TF_Where(const TDataModel &model, QWidget *parent = nullptr);

    // 0 calculated field, 1 WHERE, 2 HAVING: the caption.
    void setMode(int mode);
    static QString caption(int mode);
    void setStatement(const QString &text);
    QString statement() const;
    void setValuePicker(ValuePicker picker) { m_pick = std::move(picker); }

    ConditionRules::EditState editState() const;
    void setEditState(const ConditionRules::EditState &state);
    void insertItem(const QString &item,
        ConditionRules::Source source = ConditionRules::Source::Text);

    // The buttons' actions; each does nothing while its edit or combo box is empty.
    void insertVariable();
    void insertConstant();
    void insertFieldReference();
    void insertFunction();
    // The look-up of the constant group (into Edit3) and of the expert page (inserted).
    void lookUpConstant();
    void lookUpAndInsert();

    TKeepSelectionEdit *Edit1;
    QTabWidget *PageControl1;
    QLineEdit *Edit2;
    QLineEdit *Edit3;
    QComboBox *cbFlds;
    QComboBox *cbFuncs;
    QListWidget *lbFunc;
    QListWidget *lbop;
    QListWidget *lbFlds;
    QPushButton *BitBtn1; // Cancel
    QPushButton *BitBtn2; // OK

private:
    QWidget *buildUserPage();
    QWidget *buildExpertPage();
    QPushButton *button(QWidget *parent, const char *name, const QString &caption);
    void fillLists();

    const TDataModel &m_model;
    ValuePicker m_pick;
};
