#pragma once

#include "demowindow.h"

class QPushButton;
class TDBQueryGrid;
class TEngineQuery;
class TQueryBinding;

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

    // The wizards' entry points. Until the report and export wizards are part of the suite
    // their buttons stay disabled and say so; these are where they are executed on Query1.
    static bool reportWizardAvailable() { return false; }
    static bool exportWizardAvailable() { return false; }
    void Button1Click(); // "Report Wizard"
    void Button2Click(); // "Export Wizard"

    TEngineQuery *Query1;
    TQueryBinding *DataSource1;
    TDBQueryGrid *DBGrid1;
    QPushButton *Button1;
    QPushButton *Button2;
    QPushButton *BitBtn1;
};
