#pragma once

#include "base/prompt.h"

#include <QList>
#include <QQueue>
#include <QStringList>

// A prompt for tests: records every call and plays back queued answers. With nothing queued,
// a question takes its default button, an input box and a dialog are cancelled.
class ScriptedPrompt : public TPrompt
{
public:
    struct Call
    {
        QString kind; // "message", "ask", "input", "open", "save", "color", "font"
        QString title;
        QString text;
        Button defaultButton = NoButton;
        QString initial; // an input box's initial text
        QString directory; // the folder a file dialog starts in
    };

    QQueue<Button> buttons;
    QQueue<std::optional<QString>> inputs;
    QQueue<QStringList> files;
    QQueue<std::optional<TColor>> colors;
    QQueue<std::optional<FontDesc>> fonts;

    QList<Call> calls;

    // The texts of every message and question, in order.
    QStringList texts() const;
    QStringList messages() const; // message() calls only
    void reset();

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
};
