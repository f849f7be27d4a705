#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TDataModel;
class TuserField;

// "Calculated fields": the model's calculated fields offered in the window's mode, their
// formulas and the tables they are listed under. The rules of what may change are the model's;
// the dialog only disables what cannot be used.
class TF_DefUFlds : public QDialog
{
    Q_OBJECT
public:
    // The formula editor: the current formula in, the new one out (none on Cancel).
    using FormulaEditor = std::function<std::optional<QString>(const QString &formula)>;

    TF_DefUFlds(TDataModel &model, bool locked, FormulaEditor editor, QWidget *parent = nullptr);

    // "No table: can't create calculated fields !" while the model has no table.
    static bool mayOpen(const TDataModel &model);

    // The field of the selected entry; none while nothing is selected.
    TuserField *selectedField() const;
    void selectField(const QString &name);

    // The buttons, the Enter key and the attachment box. Each does nothing without a field
    // selected (or a name typed, for adding).
    void addClicked();
    void nameReturnPressed();
    void deleteClicked();
    void editFormulaClicked();
    void attachmentChosen(int index);

    QListWidget *lbFields; // Defined Fields
    QLineEdit *eName; // New field name
    QPushButton *sbAdd;
    QPushButton *sbDelete;
    QLineEdit *eFormula; // Field definition:, read-only
    QPushButton *sbEditFormula; // "..."
    QComboBox *cbTable; // Attachment table:
    QLabel *lbWarning; // the red warning on model fields in user and display modes
    QPushButton *BitBtn1; // OK

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void showSelected();

    TDataModel &m_model;
    bool m_locked;
    FormulaEditor m_editor;
};
