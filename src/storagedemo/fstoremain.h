#pragma once

#include "storagewindows.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QTabWidget;
class QToolButton;

// The storage demo's window: a developer's view of the stored models and queries below, and
// the user-mode run above, whose model and query choices come from the tables through the
// component's events. The data module must exist before the window: its grids show the
// module's tables.
class TFStoreMain : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kShortHeight = 99;
    static constexpr int kTallHeight = 396;

    TFStoreMain(const TStorageEnvironment &environment, TFstoreDM3 &dm, TFStore2 &store2,
        TFStore4 &store4, TFStore5 &store5, TFStore6 &store6, QWidget *parent = nullptr);

    TVRZT *VRZT1;
    QLabel *Label1;
    QToolButton *SpeedButton1;
    QLabel *Label2;
    QToolButton *SpeedButton2;
    QLabel *Label3;
    QPushButton *Button1;
    QPushButton *BitBtn1;
    QLabel *Label4;
    QTabWidget *PageControl1;
    QGroupBox *GroupBox1;
    TStoreGrid *DBGrid1;
    TStoreNavigator *DBNavigator1;
    QPushButton *Button2;
    QPushButton *Button3;
    QPushButton *Button4;
    QGroupBox *GroupBox2;
    TStoreGrid *DBGrid2;
    TStoreNavigator *DBNavigator2;
    QPushButton *Button5;
    QPushButton *Button6;

    void FormCreate();
    void FormResize();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void DBGrid1DblClick();
    void DBGrid2DblClick();
    void VRZT1LoadModel(TVRZT *sender, QStringList &model, QString &modelName);
    void VRZT1LoadQuery(TVRZT *sender, QStringList &query, QString &queryName, bool &checkModel,
        QStringList &model, QString &modelName);
    void VRZT1SaveQuery(TVRZT *sender, const QStringList &model, const QString &modelName,
        const QStringList &query, const QString &queryName);

    // Closing posts a change left pending in a grid; one that fails is shown and dropped.
    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setHeight(int height);
    void deleteCurrent(TEditableDataset &table, const QString &question, const QString &title);

    const TStorageEnvironment &m_env;
    TFstoreDM3 &m_dm;
    TFStore2 &m_store2;
    TFStore4 &m_store4;
    TFStore5 &m_store5;
    TFStore6 &m_store6;
};
