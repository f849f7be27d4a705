#pragma once

#include "ui/windowsupport.h"

#include <QString>

class QListWidget;

// The text of the list's current item when it is also selected; empty otherwise.
QString selectedText(const QListWidget *list);

// Models and windows name "Arial", which Linux rarely has: Liberation Sans has its measures, so
// shapes and dialogs keep the sizes they were laid out with. Once for the program.
void preferMetricCompatibleFonts();
