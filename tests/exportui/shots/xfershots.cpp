// Photographs each step of the export wizard on the demo's CUSTOMER table, and the last step
// during a transfer with its wait window, for the README. scripts/screenshot-exportwizard runs
// it under Xvfb:
//
//   xfershots OUTPUT_FOLDER
#include "browsefixture.h"

#include "exportui/f_vrxfer1.h"
#include "exportui/fxfwait.h"
#include "windowpicture.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>
#include <cstdio>

namespace {

// The wizard and the wait window above it, as the screen shows them.
bool saveScreen(QWidget &w, const QString &path)
{
    QTest::qWait(300);
    const QRect wait = TFXFwait::current() ? TFXFwait::current()->frameGeometry() : QRect();
    const QRect area = w.frameGeometry().united(wait).adjusted(-8, -8, 8, 8);
    const QPixmap shot = w.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    if (!shot.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: xfershots OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir out(args.at(1));
    DemoSession demo;
    TFXFwait::clipFolders = { QStringLiteral(VRZT_DEMO_DIR "/clips") };
    std::unique_ptr<TDataset> customer
        = demo.engine->openTable(QStringLiteral("SQLDEMO"), QStringLiteral("CUSTOMER"));
    TF_VRXFER1 w(demo.prompt, demo.engine.get());
    w.initialise(customer.get(), false);
    w.show();
    bool ok = true;
    for (int row : { 0, 0, 4 }) {
        w.lbSource->setCurrentRow(row);
        w.SpeedButton3Click();
    }
    w.lbSource->setCurrentRow(0);
    ok = ok && saveWindowPicture(w, out.filePath(QStringLiteral("xfer-step1.png")));
    w.sbNextClick();
    w.rgType->setItemIndex(int(ExportRules::Destination::Ascii));
    ok = ok && saveWindowPicture(w, out.filePath(QStringLiteral("xfer-step2.png")));
    w.sbNextClick();
    w.Edit13->setText(QDir(demo.dir.path()).filePath(QStringLiteral("CUSTOMER.TXT")));
    ok = ok && saveWindowPicture(w, out.filePath(QStringLiteral("xfer-step3.png")));
    w.sbNextClick();
    ok = ok && saveWindowPicture(w, out.filePath(QStringLiteral("xfer-step4.png")));

    // During the transfer: the end-of-transfer message is where the statistics stand still;
    // the picture is taken just before it, with the wait window still shown, by a slow record.
    w.move(w.x(), w.y() + 120);
    bool taken = false;
    QObject::connect(w.ProgressBar1, &QProgressBar::valueChanged, &w, [&](int v) {
        if (!taken && v >= 50) {
            taken = true;
            ok = saveScreen(w, out.filePath(QStringLiteral("xfer-exporting.png"))) && ok;
        }
    });
    w.BitBtn4Click();
    return ok && taken ? 0 : 1;
}
