#pragma once

#include "base/prompt.h"
#include "dialogsupport.h"

#include <QDialog>
#include <QObject>
#include <QStringList>

class QCheckBox;
class QListWidget;
class QPushButton;
class QSplitter;
class TDatabaseEngine;

// The table chooser window: the engine's aliases on the left, the tables of the selected one
// on the right, a table file found on disk as the other way out.
class TFDirTab : public QDialog
{
    Q_OBJECT
public:
    TFDirTab(TDatabaseEngine *engine, TPrompt &prompt, QWidget *parent = nullptr);

    // English or French texts.
    void SetLang(bool french);
    bool isFrench() const { return m_french; }

    // The tables of the selected alias, with system tables when the box is checked. An
    // alias the engine cannot list is reported and leaves the list empty.
    void fillTables();
    // "OK" or a double click in the table list: the incomplete-selection message while a list
    // has no selection, otherwise the window closes with OK.
    void okClicked();
    // "Find on disk": the open dialog; a file chosen closes the window with OK.
    void findOnDisk();

    QString resultAlias() const { return m_alias; }
    QString resultTable() const { return m_table; }
    // Every selected table, in list order.
    QStringList selectedTables() const;

    // Where the open dialog starts: the folder and name of the file last picked.
    void setDiskFile(const QString &path) { m_diskFile = path; }
    QString diskFile() const { return m_diskFile; }

    QListWidget *ListBox1;
    QSplitter *Splitter1;
    QListWidget *lb2;
    QPushButton *BitBtn3; // Find on disk
    QCheckBox *cbsys;
    QPushButton *BitBtn1; // Cancel
    QPushButton *BitBtn2; // OK

private:
    TDatabaseEngine *m_engine;
    TPrompt &m_prompt;
    bool m_french = false;
    QString m_alias;
    QString m_table;
    QString m_diskFile;
};

// The table chooser component: the configuration of a run, the run, and what it remembers
// between runs (the file last picked on disk, the system-tables box).
class TNXChooseTable : public QObject
{
    Q_OBJECT
public:
    TNXChooseTable(TDatabaseEngine *engine, TPrompt &prompt, const TDialogRunner &runner,
        QObject *parent = nullptr);

    QString DataBaseName;
    QString TableName;
    bool DeleteLocalDB = false;
    bool French = false;
    bool AllowFindOnDisk = false;

    // One table: DataBaseName and TableName (a full path, DataBaseName empty, for a file found
    // on disk). False when cancelled.
    bool ChooseTable();
    // Several tables of one alias, in list order.
    bool ChooseTables(QStringList &result);

    QString diskFile() const { return m_diskFile; }
    bool viewSysTables() const { return m_viewSys; }
    void setWidgetParent(QWidget *parent) { m_widgetParent = parent; }

private:
    bool run(bool multiple, QStringList *result);

    TDatabaseEngine *m_engine;
    TPrompt &m_prompt;
    const TDialogRunner &m_run;
    QWidget *m_widgetParent = nullptr;
    QString m_diskFile;
    bool m_viewSys = false;
};
