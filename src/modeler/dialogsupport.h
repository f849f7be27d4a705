#pragma once

#include <QString>
#include <functional>

class QDialog;
class QListWidget;
class QWidget;
class TVRLangServer;

// Runs a modal dialog and returns its result; tests replace it to drive the dialog.
using TDialogRunner = std::function<int(QDialog &)>;

// Gives the dialog a language server holding its default captions and hints, every named
// control with a text taking part.
TVRLangServer *registerLanguage(QWidget *dialog);

// The text of the list's current item when it is also selected; empty otherwise.
QString selectedText(const QListWidget *list);

// Models and windows name "Arial", which Linux rarely has: Liberation Sans has its measures, so
// shapes and dialogs keep the sizes they were laid out with. Once for the program.
void preferMetricCompatibleFonts();
