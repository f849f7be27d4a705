#pragma once

#include <QDialog>
#include <functional>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class TDataModel;
class TDatabaseEngine;
class TTableMem;

// User-mode "Add a Table": the hidden tables; a double click shows one (the callback brings
// its join path and centres it) and the list shrinks. It stays open for more.
class TF_UserAddTbl : public QDialog
{
    Q_OBJECT
public:
    using Callback = std::function<void(const QString &localAlias)>;
    TF_UserAddTbl(TDataModel &model, Callback callback, QWidget *parent = nullptr);

    void rebuild();
    // A double click on the entry of this row; nothing for a row that does not exist.
    void chooseRow(int row);

    QListWidget *ListBox1;
    QPushButton *BitBtn1; // Close

private:
    TDataModel &m_model;
    Callback m_callback;
};

// "Table visibility": every table, checked when visible. Unchecking hides the table and drops
// its query columns for good.
class TF_Tblvisibility : public QDialog
{
    Q_OBJECT
public:
    TF_Tblvisibility(TDataModel &model, std::function<void()> changed, QWidget *parent = nullptr);

    void setVisibleAt(int row, bool visible);

    QListWidget *CheckListBox1;
    QPushButton *BitBtn1; // OK

private:
    void itemChanged(QListWidgetItem *item);

    TDataModel &m_model;
    std::function<void()> m_changed;
};

// "Choose a table to focus": the visible tables; a double click returns one's local alias.
class TF_SelTbl : public QDialog
{
    Q_OBJECT
public:
    explicit TF_SelTbl(const TDataModel &model, QWidget *parent = nullptr);

    void chooseRow(int row);
    QString localAlias() const { return m_alias; }

    QListWidget *ListBox1;
    QPushButton *BitBtn1; // Close

private:
    QString m_alias;
};

// "Database Selection": the aliases of the persistent configuration.
class TFChooseDB : public QDialog
{
    Q_OBJECT
public:
    explicit TFChooseDB(TDatabaseEngine *engine, QWidget *parent = nullptr);

    // OK: the selected alias, or empty when none is selected.
    QString alias() const;

    QListWidget *ListBox1;
    QPushButton *BitBtn1; // OK
    QPushButton *BitBtn2; // Cancel
};

// "Join to...": the field lines of the other visible tables, to join the shape's line to one of
// them from the keyboard.
class TFJoinTo : public QDialog
{
    Q_OBJECT
public:
    TFJoinTo(const TDataModel &model, const TTableMem &from, QWidget *parent = nullptr);

    // The table and line chosen; none while nothing is selected.
    TTableMem *table() const;
    int line() const;

    QListWidget *ListBox1;
    QPushButton *BitBtn1; // OK
    QPushButton *BitBtn2; // Cancel
};

// The local alias behind an entry "Name [T1]" of the user add and focus lists.
QString localAliasOfEntry(const QString &entry);
