#pragma once

#include "base/prompt.h"

#include <QApplication>

// The application object of the window programs: an exception no window caught ends only the
// event it came from, with its message shown, instead of the program without a word.
class TGuiApplication : public QApplication
{
public:
    TGuiApplication(int &argc, char **argv, TPrompt &prompt);
    bool notify(QObject *receiver, QEvent *event) override;

private:
    TPrompt &m_prompt;
};
