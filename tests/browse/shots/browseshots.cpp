// Photographs the data windows for the README: the result window on a join of the Paradox
// sample DBDEMOS after a "Find next", and the form view on PLANTS with a record's picture.
// scripts/screenshot-browse runs it under Xvfb:
//
//   browseshots OUTPUT_FOLDER ALIAS_CATALOGUE
#include "browse/dbnavigator.h"
#include "browse/fshowfrm.h"
#include "browse/openbrowse.h"
#include "engine/local/opensession.h"
#include "scriptedprompt.h"
#include "windowpicture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: browseshots OUTPUT_FOLDER ALIAS_CATALOGUE\n");
        return 2;
    }
    const QDir out(args.at(1));
    ScriptedPrompt prompt;
    const std::unique_ptr<TEngineSession> engine = openEngineSession(args.at(2), prompt);
    TBrowseEnvironment env;
    env.engine = engine.get();
    env.prompt = &prompt;
    // The window as vrzt-modeler shows it, with its wizards' buttons (none is run here).
    env.wizards.exportData = [](TDataset &, QWidget *) { };
    env.wizards.reportData = [](TDataset &, const QStringList &, QWidget *) { };

    // The join as the query builder writes it for CUSTOMER and ORDERS of DBDEMOS.
    const auto result = openQueryWindow(env,
        { QStringLiteral("SELECT T1.\"Company\", T1.\"City\", T1.\"Country\", T2.\"OrderNo\", "
                         "T2.\"SaleDate\", T2.\"AmountPaid\" "),
            QStringLiteral("FROM CUSTOMER T1 INNER JOIN ORDERS T2 ON (T1.\"CustNo\" = T2.\"CustNo\") "),
            QStringLiteral("ORDER BY T1.\"Company\", T2.\"OrderNo\"") },
        QStringLiteral("DBDEMOS"), nullptr);
    if (!result) {
        std::fprintf(stderr, "%s\n", qPrintable(prompt.messages().join(u'\n')));
        return 1;
    }
    result->resize(820, 460);
    result->show();
    result->ComboBox1->setCurrentIndex(1);
    result->Edit1->setText(QStringLiteral("Nassau"));
    result->findNext();
    bool ok = saveWindowPicture(*result, out.filePath(QStringLiteral("resultwindow.png")));

    const auto plants = openTableWindow(env, QStringLiteral("DBDEMOS"), QStringLiteral("PLANTS.DB"), nullptr);
    if (!plants) {
        std::fprintf(stderr, "%s\n", qPrintable(prompt.messages().join(u'\n')));
        return 1;
    }
    plants->formView();
    TFShowFrm *form = plants->formWindow();
    form->DBNavigator1->next();
    ok = saveWindowPicture(*form, out.filePath(QStringLiteral("formview.png"))) && ok;
    return ok ? 0 : 1;
}
