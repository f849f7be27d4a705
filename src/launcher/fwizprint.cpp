#include "fwizprint.h"

#include "demoenv.h"
#include "modeler/enginequery.h"
#include "querybinding.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
const QString kNotYet = QStringLiteral("The %1 is not part of this build of the suite yet");
}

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
{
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
    const std::tuple<QPushButton *, bool, QString> wizards[]
        = { { Button1, reportWizardAvailable(), QStringLiteral("report wizard") },
              { Button2, exportWizardAvailable(), QStringLiteral("export wizard") } };
    for (const auto &[button, available, name] : wizards) {
        button->setEnabled(available);
        if (!available)
            button->setToolTip(kNotYet.arg(name));
    }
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
        Query1->Open();
    } catch (const EngineError &e) {
        m_env.prompt().message(e.message(), QString(), TPrompt::Icon::Error);
    }
}

TFWizPrint::~TFWizPrint()
{
    Query1->Close();
}

void TFWizPrint::Button1Click()
{
    m_env.prompt().message(kNotYet.arg(QStringLiteral("report wizard")));
}

void TFWizPrint::Button2Click()
{
    m_env.prompt().message(kNotYet.arg(QStringLiteral("export wizard")));
}
