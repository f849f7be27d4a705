#pragma once

#include "base/prompt.h"
#include "modeler/fdatamodeler.h"
#include "ui/windowsupport.h"

#include <QDialog>
#include <QTableView>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TEditableTableModel;
class TFstoreDM3;
class TVRZT;

// What the storage demo's windows are given: the query builder's environment, the folder of
// the two tables, and the runners tests replace.
struct TStorageEnvironment
{
    TModelerEnvironment modeler;
    QString folder; // the tables' folder: the program's
    TDialogRunner showModal; // empty: QDialog::exec
    std::function<void(TVRZT &)> execute; // empty: TVRZT::Execute

    TPrompt &prompt() const { return *modeler.prompt; }
    int runModal(QDialog &dialog) const;
    void run(TVRZT &component) const;
};

// A grid of some fields of a table of the data module. Its selected row is the table's current
// record, both ways; a move that fails to post a pending change shows the engine's message.
class TStoreGrid : public QTableView
{
    Q_OBJECT
public:
    struct Column
    {
        QString field;
        int width = 0; // pixels; 0: the field's display width
    };

    TStoreGrid(TEditableTableModel &model, const QList<Column> &columns, TPrompt &prompt,
        QWidget *parent = nullptr);

    // Selects the table's current record.
    void showCurrent();

private:
    void followSelection();

    TEditableTableModel &m_model;
    TPrompt &m_prompt;
    bool m_following = false;
};

// The navigator of the demo's pages: first, prior, next, last, edit, post, cancel and refresh
// of a table. A failed post shows the engine's message and leaves the change pending.
class TStoreNavigator : public QWidget
{
    Q_OBJECT
public:
    enum Button { nbFirst, nbPrior, nbNext, nbLast, nbEdit, nbPost, nbCancel, nbRefresh, nbCount };

    TStoreNavigator(TEditableTableModel &model, TPrompt &prompt, QWidget *parent = nullptr);
    QToolButton *button(Button b) const { return m_buttons[b]; }
    void click(Button b);

private:
    // Each button is enabled when it would do something: moves away from the ends, edit in
    // browsing, post and cancel while a change is pending.
    void updateButtons();

    TEditableTableModel &m_model;
    TPrompt &m_prompt;
    QToolButton *m_buttons[nbCount] {};
};

// "Model info": the model's name, comment and tables.
class TFStore2 : public QDialog
{
    Q_OBJECT
public:
    explicit TFStore2(QWidget *parent = nullptr);
    QLineEdit *Edit1;
    QPlainTextEdit *Memo1;
    QPlainTextEdit *Memo2;
    QPushButton *BitBtn1;
};

// "Query Info": the query's name and comment.
class TFStore6 : public QDialog
{
    Q_OBJECT
public:
    explicit TFStore6(QWidget *parent = nullptr);
    QLineEdit *Edit1;
    QPlainTextEdit *Memo1;
    QPushButton *BitBtn1;
};

// A choice of a stored record by name: "Load a Model" and "Load a Query". The grid shows the
// table's current record; OK (or a double click) keeps the record chosen.
class TStoreChooser : public QDialog
{
    Q_OBJECT
public:
    TStoreGrid *DBGrid1;
    QPushButton *BitBtn1; // OK
    QPushButton *BitBtn2; // Cancel

    void DBGrid1DblClick();

protected:
    TStoreChooser(const QString &objectName, const QString &caption, TEditableTableModel &model,
        const QString &field, const QColor &colour, bool bold, TPrompt &prompt, QWidget *parent);
    void showEvent(QShowEvent *event) override;
};

class TFStore4 : public TStoreChooser
{
    Q_OBJECT
public:
    TFStore4(TFstoreDM3 &dm, TPrompt &prompt, QWidget *parent = nullptr);
};

class TFStore5 : public TStoreChooser
{
    Q_OBJECT
public:
    TFStore5(TFstoreDM3 &dm, TPrompt &prompt, QWidget *parent = nullptr);
};
