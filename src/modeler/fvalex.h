#pragma once

#include "conditionrules.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QPushButton;
class QTableView;
class TDataModel;
class TDatasetView;
class TEngineQuery;

// The value explorer: the distinct values of one field of a model table, from the database, so
// the user can pick one. The table and field combo boxes choose what is listed.
class TFValEx : public QDialog
{
    Q_OBJECT
public:
    explicit TFValEx(const TDataModel &model, QWidget *parent = nullptr);
    ~TFValEx() override;

    // Selects the table and the field of these logical names (when present) and lists the
    // field's values.
    void select(const QString &logicalTable, const QString &logicalField);
    // The statement on the selected field; empty while none is selected.
    QStringList statement() const { return m_statement; }
    bool isOpen() const;
    // The values read so far (the grid reads more as it scrolls).
    int valueCount() const;
    // Makes row `row` of the grid the current one.
    void setCurrentRow(int row);
    int currentRow() const;
    // The navigator's buttons: 0 first, 1 prior, 2 next, 3 last.
    void navigate(int move);
    // The current row's value as plain text (not its display form), for a condition.
    bool hasValue() const;
    QString value() const;

    QComboBox *cbTables;
    QComboBox *cbFields;
    QTableView *DBGrid1;
    QWidget *DBNavigator1;
    QPushButton *BitBtn1; // Cancel
    QPushButton *BitBtn2; // OK

private:
    void fillTables();
    void fillFields();
    void openValues();
    ConditionRules::FieldRef selectedField() const;

    const TDataModel &m_model;
    TEngineQuery *Query1;
    TDatasetView *m_view = nullptr;
    QStringList m_statement;
};
