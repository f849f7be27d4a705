#pragma once

#include "democatalog.h"
#include "demoenv.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

class QDialog;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TAnimation;
class TTimeStamp;
class TVRZT;

// The launcher: the tree of demonstrations with their explanations, four query builders preset
// for one mode each, the order form and "&Close". The demonstration windows are made beside it
// and handed to it; it shows them modally.
class TFMain : public QWidget
{
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("VRZT \"Panorama\"");
    static constexpr QSize kClientSize { 626, 410 };
    static inline const QString kOrderForm = QStringLiteral("ORDERFRM.DOC");
    static inline const QString kOrderFormFailed
        = QStringLiteral("Can't load ORDERFRM.DOC or can't find associated application\n"
                         "Please contact VRH to get last price list.");

    explicit TFMain(const TDemoEnvironment &environment, QWidget *parent = nullptr);
    ~TFMain() override;

    // The window a node's action shows.
    void setDemoWindow(TDemoAction action, QDialog *window);
    QDialog *demoWindow(TDemoAction action) const;
    // The preset component a node's action executes; none for the others.
    TVRZT *presetComponent(TDemoAction action) const;

    // Performs the action of a node of the tree; an index without one does nothing. The
    // launcher is disabled while the demonstration runs.
    void runDemo(int index);
    // The absolute index of the selected node, -1 when none is.
    int selectedIndex() const;
    void selectIndex(int index);

    // Handlers.
    void FormCreate();
    void TV1Change();
    void TV1DblClick();
    void BitBtn1Click();
    void BitBtn2Click();

    QTreeWidget *TV1 = nullptr;
    QLabel *LExplic = nullptr;
    QPushButton *BitBtn1 = nullptr; // "&Close"
    QPushButton *BitBtn2 = nullptr; // "Order Form"
    QStringList SH1;
    TAnimation *Animate1 = nullptr;
    TTimeStamp *TimeStamp1 = nullptr;

    TVRZT *VRZTDisplayMode = nullptr;
    TVRZT *VRZTFullMode = nullptr;
    TVRZT *VRZTUserNormal = nullptr;
    TVRZT *VRZTUserAllPreload = nullptr;

private:
    void buildTopPanel(QWidget *panel);
    void buildMiddlePanel(QWidget *panel);
    void buildBottomPanel(QWidget *panel);
    void buildTree();
    void createComponents();

    TDemoEnvironment m_env;
    QMap<TDemoAction, QPointer<QDialog>> m_windows;
    QList<QTreeWidgetItem *> m_nodes; // by absolute index
};
