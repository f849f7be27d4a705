#pragma once

// Pictures of windows for the README, taken under a display server by the screenshot scripts.

#include <QString>
#include <QTest>
#include <QWidget>
#include <cstdio>

// Shows the window, lets it settle for settleMs (late layouts, animations) and writes what it
// painted to path; names the file on standard output, or says why not on standard error.
inline bool saveWindowPicture(QWidget &w, const QString &path, int settleMs = 300)
{
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return false;
    QTest::qWait(settleMs);
    if (!w.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}
