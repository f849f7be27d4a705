/*
 * Plays the user's part in tests: each override first appends a Call to calls, then takes the next
 * answer from the queue for its kind of question. The three file dialogs share one queue, so their
 * answers must be queued in the order in which the dialogs open. The recorded calls stay until
 * reset(), which also drops answers not yet used.
 */
#include "scriptedprompt.h"

QStringList ScriptedPrompt::texts() const
{
    QStringList out;
    for (const Call &c : calls) {
        // File dialogs and input boxes are left out, although their calls carry a text too.
        if (c.kind == QLatin1String("message") || c.kind == QLatin1String("ask"))
            out << c.text;
    }
    return out;
}

QStringList ScriptedPrompt::messages() const
{
    QStringList out;
    for (const Call &c : calls) {
        if (c.kind == QLatin1String("message"))
            out << c.text;
    }
    return out;
}

void ScriptedPrompt::reset()
{
    calls.clear();
    buttons.clear();
    inputs.clear();
    files.clear();
    colors.clear();
    fonts.clear();
}

void ScriptedPrompt::message(const QString &text, const QString &title, Icon)
{
    calls.append({QStringLiteral("message"), title, text, NoButton, {}, {}});
}

TPrompt::Button ScriptedPrompt::ask(const QString &text, const QString &title, Buttons,
                                    Button defaultButton, Icon)
{
    calls.append({QStringLiteral("ask"), title, text, defaultButton, {}, {}});
    // A queued button is returned as it is, without comparing it with the buttons offered.
    return buttons.isEmpty() ? defaultButton : buttons.dequeue();
}

std::optional<QString> ScriptedPrompt::input(const QString &caption, const QString &prompt,
                                             const QString &initial)
{
    calls.append({QStringLiteral("input"), caption, prompt, NoButton, initial, {}});
    // A queued std::nullopt cancels one box while later answers stay in line.
    return inputs.isEmpty() ? std::nullopt : inputs.dequeue();
}

QString ScriptedPrompt::openFileName(const FileRequest &request)
{
    calls.append({QStringLiteral("open"), request.caption, request.fileName, NoButton, QString(),
        request.directory});
    const QStringList answer = files.isEmpty() ? QStringList() : files.dequeue();
    // value(0) turns an empty list, queued or not, into an empty name, which stands for a
    // cancelled dialog; further names in the entry are dropped.
    return answer.value(0);
}

QStringList ScriptedPrompt::openFileNames(const FileRequest &request)
{
    calls.append({QStringLiteral("open"), request.caption, request.fileName, NoButton, QString(),
        request.directory});
    return files.isEmpty() ? QStringList() : files.dequeue();
}

QString ScriptedPrompt::saveFileName(const FileRequest &request)
{
    calls.append({QStringLiteral("save"), request.caption, request.fileName, NoButton, QString(),
        request.directory});
    const QStringList answer = files.isEmpty() ? QStringList() : files.dequeue();
    return answer.value(0);
}

std::optional<TColor> ScriptedPrompt::chooseColor(TColor, const QString &title)
{
    calls.append({QStringLiteral("color"), title, QString(), NoButton, {}, {}});
    return colors.isEmpty() ? std::nullopt : colors.dequeue();
}

std::optional<FontDesc> ScriptedPrompt::chooseFont(const FontDesc &, const QString &title)
{
    calls.append({QStringLiteral("font"), title, QString(), NoButton, {}, {}});
    return fonts.isEmpty() ? std::nullopt : fonts.dequeue();
}
