// Photographs the options dialog and "View Join" for the README. scripts/screenshot-propdialogs
// runs it under Xvfb:
//
//   propshots OUTPUT_FOLDER
#include "modeler/diagramview.h"
#include "modeler/fdatamodeler.h"
#include "modeler/fuseroptions.h"
#include "modeler/fviewjoin.h"
#include "modeler/radiogroup.h"
#include "scriptedprompt.h"
#include "windowpicture.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: propshots OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir out(args.at(1));
    ScriptedPrompt prompt;
    TModelerEnvironment env;
    env.prompt = &prompt;
    // Settings belong to the temporary folder and not to a profile of the user who runs this,
    // which would change the pictures.
    env.folders = ProfileFolders { QDir::tempPath(), QDir::tempPath(), true };
    TFDataModeler window(env);
    TDataModel &m = window.model();
    // The tables come from field definitions and the environment has no engine, so no database is
    // needed.
    TTableMem *customer = m.AddTableFromDefs(QStringLiteral("DBDEMOS"), QStringLiteral("CUSTOMER.DB"),
        { { QStringLiteral("CustNo"), ftFloat, 0 }, { QStringLiteral("Company"), ftString, 30 },
            { QStringLiteral("Country"), ftString, 20 } });
    TTableMem *orders = m.AddTableFromDefs(QStringLiteral("DBDEMOS"), QStringLiteral("ORDERS.DB"),
        { { QStringLiteral("OrderNo"), ftFloat, 0 }, { QStringLiteral("CustNo"), ftFloat, 0 },
            { QStringLiteral("SaleDate"), ftDateTime, 0 } });
    m.SetLogicalTableName(customer, QStringLiteral("Customers"));
    m.SetLogicalTableName(orders, QStringLiteral("Orders"));
    m.SetLogicalFieldName(customer, 0, QStringLiteral("Customer number"));
    // Indexes count from 0: field 1 of ORDERS is CustNo, the field the join below uses. Both ends
    // of the join therefore carry a logical name that differs from the stored one.
    m.SetLogicalFieldName(orders, 1, QStringLiteral("Ordered by"));
    m.AddJoin(customer, 0, orders, 1)->JoinKind = 1;

    TSettingsFile profiles(env.folders);
    TProfileDialogMemory memory;
    TModelerSettings current = window.settings();
    // The window's settings are combined with the options the model holds, so the dialog shows the
    // model's own.
    current.Options = m.Options;
    TF_UserOptions options(current, profiles, memory, prompt);
    bool ok = saveWindowPicture(options, out.filePath(QStringLiteral("useroptions.png")));
    // The same dialog is photographed again on its second page.
    options.PageControl1->setCurrentIndex(1);
    ok = saveWindowPicture(options, out.filePath(QStringLiteral("useroptions-sql.png"))) && ok;

    TFViewJoin join(m, window.settings(), ztmm_full);
    // Index 0 is the join added above, the only one in the model.
    join.showJoin(0);
    // Saving comes first in the expression, so an earlier failure does not skip this picture.
    ok = saveWindowPicture(join, out.filePath(QStringLiteral("viewjoin.png"))) && ok;
    return ok ? 0 : 1;
}
