/*
 * Runs a fixed join of customers and orders as the window is built and lends the open dataset to a
 * report wizard and an export wizard. The query announces its dataset through the binding, which
 * the grid listens to, so the wiring is done before the query opens. Each click hands the current
 * dataset to its wizard component first and then starts the wizard. The destructor takes both
 * datasets back before it closes the query.
 */
#include "fwizprint.h"

#include "demoenv.h"
#include "exportui/vrxfer.h"
#include "modeler/enginequery.h"
#include "querybinding.h"
#include "report/vrreport.h"
#include "reportwizard/reportwizard.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// The inner join leaves out customers without orders, and a customer with three orders gives three
// rows.
QStringList TFWizPrint::sql()
{
    return { QStringLiteral("SELECT T1.'Zip', T1.'Company', T1.'Contact', T1.'LastInvoiceDate', "
                            "T2.'SaleDate', T2.'ItemsTotal' "),
        QStringLiteral("FROM 'CUSTOMER.DB' T1 INNER JOIN 'ORDERS.DB' T2 ON (T1.'CustNo' = "
                       "T2.'CustNo') "),
        QStringLiteral("WHERE ( (T1.'Zip'  IS NOT NULL) ) "),
        QStringLiteral("ORDER BY T1.'Zip'  ASC, T1.'Company'  ASC") };
}

TFWizPrint::TFWizPrint(const TDemoEnvironment &environment, QWidget *parent)
    : TDemoWindow(
        environment, QStringLiteral("FWizPrint"), QStringLiteral("Printer Wizard"), parent)
    , Query1(new TEngineQuery(environment.engine(), this))
    , DataSource1(new TQueryBinding(*Query1, environment.prompt(), this))
    , VRReport1(std::make_unique<TVRReport>())
    , VRXfer1(new TVRXfer(environment.prompt(), environment.engine(), this))
{
    VRXfer1->setObjectName(QStringLiteral("VRXfer1"));
    VRXfer1->runDialog = m_env.showModal;
    Query1->setObjectName(QStringLiteral("Query1"));
    Query1->DatabaseName = kAlias;
    Query1->SQL = sql();

    DBGrid1 = new TDBQueryGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setFixedSize(600, 300);
    DBGrid1->setBinding(DataSource1);
    column()->addWidget(DBGrid1);

    auto *buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Report Wizard"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Export Wizard"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    BitBtn1 = new QPushButton(QStringLiteral("&Close"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    column()->addLayout(buttons);
    fixBorder();

    try {
        // Opening comes last because the grid must already be connected to receive the dataset. An
        // engine error is shown and the constructor still completes, so the window can appear
        // without data.
        Query1->Open();
    } catch (const EngineError &e) {
        m_env.prompt().message(e.message(), QString(), TPrompt::Icon::Error);
    }
}

TFWizPrint::~TFWizPrint()
{
    // The report is a member and the exporter a child object, so both are destroyed after this
    // body has run. Their dataset pointers are cleared before Close so that neither refers to the
    // dataset of a closed query.
    VRReport1->Dataset = nullptr;
    VRXfer1->setSourceDataSet(nullptr);
    Query1->Close();
}

void TFWizPrint::Button1Click()
{
    VRReport1->Dataset = Query1->dataset();
    TWizardContext context;
    context.prompt = &m_env.prompt();
    context.run = m_env.showModal;
    runReportWizard(*VRReport1, context, this);
}

void TFWizPrint::Button2Click()
{
    VRXfer1->setSourceDataSet(Query1->dataset());
    try {
        VRXfer1->Execute(this);
    } catch (const VrError &e) {
        m_env.prompt().message(e.message(), QString(), TPrompt::Icon::Error);
    }
}
