#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

class EngineError;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class TDBGrid;
class TDBNavigator;
class TDataset;
class TDatabaseEngine;
class TDatasetView;
class TPrompt;

// The integrated interactive SQL window: a statement typed in Memo1 runs on the connected
// database, with or without a result set; rows are browsed on the page "Data Browser", and
// the page "SQL Output" keeps the log of what ran, the database's errors and the time each
// statement took. A database error goes into the log and the window stays usable.
class TFISQL : public QDialog
{
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("Integrated Interactive SQL");
    // The "Database Selection" window: the alias chosen, empty when cancelled.
    using DatabaseChooser = std::function<QString()>;

    TFISQL(TDatabaseEngine *engine, TPrompt &prompt, DatabaseChooser chooseDatabase,
        QWidget *parent = nullptr);
    ~TFISQL() override;

    // The buttons' commands.
    void connectDatabase();
    void executeStatement();
    void executeSelect();
    void listTables();
    void clearOutput();

    QString databaseName() const { return m_database; }
    QStringList log() const { return m_log; }
    // The open SELECT; none after a statement or an error.
    TDataset *query() const { return m_query.get(); }
    TDatasetView *view() const { return m_view; }

    QPlainTextEdit *Memo1;
    QToolButton *SpeedButton1; // Connect to database
    QToolButton *SpeedButton2; // Execute a statement
    QToolButton *SpeedButton3; // Execute a SELECT
    QToolButton *SpeedButton4; // List table names
    QToolButton *SpeedButton5; // Clear SQL output window
    QToolButton *SpeedButton6; // Exit ISQL
    QTabWidget *PageControl1;
    QWidget *TabSheet1; // Data Browser
    TDBGrid *DBGrid1;
    TDBNavigator *DBNavigator1;
    QWidget *TabSheet2; // SQL Output
    QPlainTextEdit *Memo2;

private:
    void buildLayout();
    void run(bool select);
    void closeQuery();
    void attachGrid();
    void logError(const EngineError &e);
    void append(const QStringList &lines);

    TDatabaseEngine *m_engine;
    TPrompt &m_prompt;
    DatabaseChooser m_chooseDatabase;
    QString m_database;
    QStringList m_log;
    std::unique_ptr<TDataset> m_query;
    TDatasetView *m_view = nullptr;
};
