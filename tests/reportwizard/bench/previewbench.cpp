// The preview benchmark's helper (bench/reportwizard/run): opens the preview window on a saved
// report over a query and shows a page, as the wizard's "Preview" does, then quits.
//
//   previewbench ALIASES QUERY.SQL REPORT.VRR first|last|middle
//
// Prints the milliseconds from the start of the pass (dataset opened, report generated,
// preview made) to the page painted, and the preview's page count so far.

#include "base/textlist.h"
#include "engine/session.h"
#include "report/qrreport.h"
#include "report/reportdefinition.h"
#include "report/reportfile.h"
#include "report/reportfonts.h"
#include "report/reportgenerator.h"
#include "reportwizard/fvrrpreview.h"
#include "scriptedprompt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fputs("usage: previewbench ALIASES QUERY.SQL REPORT.VRR first|last|middle\n", stderr);
        return 2;
    }
    QElapsedTimer clock;
    clock.start();
    ScriptedPrompt prompt;
    TEngineSession session(args.at(1), prompt);
    std::unique_ptr<TDataset> ds
        = session.openQuery(QStringLiteral("BENCH"), TextList::loadFromFile(args.at(2)).lines());
    TQtFontMeasure measure;
    TVRReportDefinition def(measure);
    def.attachDataset(ds.get());
    VrrFile::load(args.at(3), def);
    TQuickRep report;
    ReportGenerator::Generated generated(def, report, ReportGenerator::Layout::List);
    TF_VRRPreview preview(report, prompt);
    if (args.at(4) == QLatin1String("last"))
        preview.lastPage();
    else if (args.at(4) == QLatin1String("middle"))
        preview.showPage(1000);
    // The page as the screen would get it.
    QImage image(preview.PageView->size(), QImage::Format_RGB32);
    preview.PageView->render(&image);
    std::printf("%lld ms to page %d; %d pages known%s\n", clock.elapsed(), preview.currentPage(),
        preview.knownPages(), preview.complete() ? " (all)" : "");
    return 0;
}
