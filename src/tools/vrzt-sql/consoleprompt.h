#pragma once

#include "base/prompt.h"

#include <QHash>
#include <QTextStream>

// A message as console lines: a bare carriage return (a line break in a message box) would send
// the cursor back over the text on a terminal, and control characters of a binary file would
// print as raw bytes.
QString consoleText(const QString &text);

// The prompt of the command-line tool: messages go to standard error; a question a window
// would ask a person stops the command (VrError quoting it) unless --yes answers Yes; the
// value of a variable comes from --var NAME=VALUE.
class ConsolePrompt : public TPrompt
{
public:
    ConsolePrompt(QTextStream &err, bool answerYes, QHash<QString, QString> vars);

    void message(const QString &text, const QString &title, Icon icon) override;
    Button ask(const QString &text, const QString &title, Buttons buttons, Button defaultButton,
               Icon icon) override;
    std::optional<QString> input(const QString &caption, const QString &prompt,
                                 const QString &initial) override;
    QString openFileName(const FileRequest &request) override;
    QStringList openFileNames(const FileRequest &request) override;
    QString saveFileName(const FileRequest &request) override;
    std::optional<TColor> chooseColor(TColor initial, const QString &title) override;
    std::optional<FontDesc> chooseFont(const FontDesc &initial, const QString &title) override;

private:
    QTextStream &m_err;
    bool m_answerYes;
    QHash<QString, QString> m_vars;
};
