#pragma once

#include "demowindow.h"

#include <memory>

class QPushButton;
class TDBQueryGrid;
class TEngineQuery;
class TQueryBinding;
class TVRReport;
class TVRXfer;

// The stand-alone wizards on a query of the application: the report wizard and the export
// wizard each take the open dataset.
class TFWizPrint : public TDemoWindow
{
    Q_OBJECT
public:
    static inline const QString kAlias = QStringLiteral("DBDEMOS");
    static QStringList sql();

    explicit TFWizPrint(const TDemoEnvironment &environment, QWidget *parent = nullptr);
    ~TFWizPrint() override;

    // Each wizard runs on Query1's dataset as it is at the click; a fault is shown.
    void Button1Click(); // "Report Wizard"
    void Button2Click(); // "Export Wizard"

    TEngineQuery *Query1;
    TQueryBinding *DataSource1;
    TDBQueryGrid *DBGrid1;
    std::unique_ptr<TVRReport> VRReport1;
    TVRXfer *VRXfer1;
    QPushButton *Button1;
    QPushButton *Button2;
    QPushButton *BitBtn1;
};
