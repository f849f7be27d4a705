#pragma once

#include "joinbrowser.h"
#include "querymodel/modelrules.h"
#include "querymodel/settings.h"

#include <QDialog>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class TPrompt;
class TRadioGroup;

// "View Join": the tables, fields, kind and test of one join, browsed through the model's joins.
// Changes reach the join and the canvas at once.
class TFViewJoin : public QDialog
{
    Q_OBJECT
public:
    // The four join colours come from the settings; in user and display modes the join can
    // only be looked at.
    TFViewJoin(TDataModel &model, const TModelerSettings &colors, TVRZTMainMode mode,
        QWidget *parent = nullptr);

    // Whether the dialog may open: "No join to inspect !" when the model has none.
    static bool mayOpen(const TDataModel &model, TPrompt &prompt);

    // Shows join i, as the dialog's rule for hidden joins says.
    void showJoin(int index);
    const TJoinBrowser &browser() const { return m_browser; }

    void prevClicked();
    void nextClicked();
    // Closes the dialog when the join deleted was the last one.
    void deleteClicked();

    QGroupBox *GroupBox1; // From
    QGroupBox *GroupBox2; // To
    TRadioGroup *rgJoinType;
    TRadioGroup *rgJoinTest;
    QFrame *Panel1; // "This join is actually not visible"
    QPushButton *sbPrev;
    QPushButton *sbNext;
    QPushButton *sbDelete;
    QPushButton *BitBtn1; // OK

private:
    struct TableBox
    {
        QLabel *localAlias;
        QLabel *logicalTable;
        QLabel *field;
        QLabel *alias;
        QLabel *table;
    };
    QGroupBox *tableBox(const QString &title, const QString &name, TableBox &labels);
    QWidget *colorSamples(const TModelerSettings &colors);
    void refresh();

    TDataModel &m_model;
    TJoinBrowser m_browser;
    TableBox m_from {};
    TableBox m_to {};
};
