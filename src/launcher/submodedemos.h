#pragma once

#include "demowindow.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDBQueryGrid;
class TEngineQuery;
class TQueryBinding;
class TVRZT;

// The return-SQL sub-mode: the builder hands the SQL it would run back to the window.
class TFRetSQL : public TDemoWindow
{
    Q_OBJECT
public:
    explicit TFRetSQL(const TDemoEnvironment &environment, QWidget *parent = nullptr);

    void Button1Click(); // "Go !"
    void VRZT1SQLReady();

    TVRZT *VRZT1;
    QPushButton *Button1;
    QPlainTextEdit *Memo1;
    QLineEdit *Edit1;
};

// The auto-SQL sub-mode: the builder fills the window's query and opens it.
class TFAutoSQL : public TDemoWindow
{
    Q_OBJECT
public:
    explicit TFAutoSQL(const TDemoEnvironment &environment, QWidget *parent = nullptr);

    void Button1Click(); // "Go !"

    TVRZT *VRZT1;
    TEngineQuery *Query1;
    TQueryBinding *DataSource1;
    QPushButton *Button1;
    TDBQueryGrid *DBGrid1;
};

// The user's last model and query carried from one call of the builder to the next.
class TFAutoRecall : public TDemoWindow
{
    Q_OBJECT
public:
    static inline const QString kFirstModel = QStringLiteral("BigOne1Tbl.DML");

    explicit TFAutoRecall(const TDemoEnvironment &environment, QWidget *parent = nullptr);

    void Button1Click(); // "Call and Recall VRZT !"
    bool firstCall() const { return m_firstCall; }

    TVRZT *VRZT1;
    TEngineQuery *Query1;
    TQueryBinding *DataSource1;
    QPushButton *Button1;
    TDBQueryGrid *DBGrid1;

private:
    bool m_firstCall = true;
};
