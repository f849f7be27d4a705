#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QTableView;
class TDataModel;
class TTableMem;

// One row of "Edit logical field names": a field's physical and logical name and whether it is
// shown. `edited` marks the names the user typed: only those are checked again.
struct TFieldNameRow
{
    QString physical;
    QString logical;
    bool visible = true;
    bool edited = false;
};

// The three columns "Physical name", "Logicial name" and "Vbl" over the dialog's rows. The
// physical name is shown only; a logical name is edited in place.
class TFieldNamesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TFieldNamesModel(QObject *parent = nullptr);

    void setRows(const QList<TFieldNameRow> &rows);
    const QList<TFieldNameRow> &rows() const { return m_rows; }
    void setLogicalName(int row, const QString &name);
    void toggleVisible(int row);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<TFieldNameRow> m_rows;
};

// "Edit logical field names" on one table. The model changes only when the dialog is confirmed
// and store() is called.
class TFViewFldNames : public QDialog
{
    Q_OBJECT
public:
    TFViewFldNames(TDataModel &model, TTableMem &table, QWidget *parent = nullptr);

    // "No field to edit !" for a table without fields.
    static bool mayOpen(const TTableMem &table, TDataModel &model);

    // OK: the names typed are checked and written back into the grid; the dialog stays open
    // while one of them is "#BADNAME#", so that it can be corrected.
    void okClicked();
    // "Vbl" toggles between "yes" and "no"; a logical name opens its editor.
    void cellDoubleClicked(int row, int column);
    // Every row's logical name and hidden mark into the table.
    void store();

    TFieldNamesModel &names() { return m_names; }

    QLabel *lbLocalAlias; // Table:
    QLabel *lbAlias; // Alias:
    QLabel *lbLogicalName; // Log.Name:
    QLabel *lbTable; // Name:
    QTableView *sgFields;
    QPushButton *BitBtn1; // OK
    QPushButton *BitBtn2; // Cancel

private:
    TDataModel &m_model;
    TTableMem &m_table;
    TFieldNamesModel m_names;
};
