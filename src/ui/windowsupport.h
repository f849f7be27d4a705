#pragma once

#include <functional>

class QDialog;
class QWidget;
class TVRLangServer;

// Runs a modal dialog and returns its result; tests replace it to drive the dialog.
using TDialogRunner = std::function<int(QDialog &)>;

// Gives a window a language server holding its default captions and hints, every named
// control with a text taking part.
TVRLangServer *registerLanguage(QWidget *window);
