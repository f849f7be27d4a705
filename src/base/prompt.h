#pragma once

#include "look.h"

#include <QFlags>
#include <QString>
#include <QStringList>
#include <optional>

// Every message box, question, input box and file, colour or font dialog of the system goes
// through this interface, so that every window and operation can run without a person.
// The program uses the Qt implementation; tests script the answers; the command-line tool
// answers on the console.
class TPrompt
{
public:
    enum class Icon { None, Information, Warning, Error, Question };
    enum Button { NoButton = 0, Ok = 1, Cancel = 2, Yes = 4, No = 8 };
    Q_DECLARE_FLAGS(Buttons, Button)

    struct FileRequest
    {
        QString caption;
        QString directory;
        QString fileName; // proposed name (save) or preselected file (open)
        QStringList filters; // "Model files (*.dml)"
        QString defaultSuffix; // added on save when the name has none
    };

    virtual ~TPrompt() = default;

    // A message with an OK button.
    virtual void message(const QString &text, const QString &title = QString(),
                         Icon icon = Icon::Information) = 0;
    // A question; returns the button pressed (defaultButton when the box is dismissed).
    virtual Button ask(const QString &text, const QString &title, Buttons buttons,
                       Button defaultButton, Icon icon = Icon::Question) = 0;
    // An input box; nullopt when cancelled.
    virtual std::optional<QString> input(const QString &caption, const QString &prompt,
                                         const QString &initial = QString()) = 0;
    // Empty when cancelled.
    virtual QString openFileName(const FileRequest &request) = 0;
    virtual QStringList openFileNames(const FileRequest &request) = 0;
    virtual QString saveFileName(const FileRequest &request) = 0;
    virtual std::optional<TColor> chooseColor(TColor initial, const QString &title = QString()) = 0;
    virtual std::optional<FontDesc> chooseFont(const FontDesc &initial,
                                               const QString &title = QString()) = 0;

    // The common Yes/No question; true for Yes.
    bool yesNo(const QString &text, const QString &title = QString(), Button defaultButton = No)
    {
        return ask(text, title, Buttons(Yes) | No, defaultButton) == Yes;
    }
    bool okCancel(const QString &text, const QString &title = QString(), Button defaultButton = Ok)
    {
        return ask(text, title, Buttons(Ok) | Cancel, defaultButton) == Ok;
    }
};
Q_DECLARE_OPERATORS_FOR_FLAGS(TPrompt::Buttons)
