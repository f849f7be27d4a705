/*
 * Stands in for the windows' prompts on a console. Text is cleaned by consoleText and goes to the
 * error stream, while what needs a person gets a preset answer or throws VrError, which stops the
 * command. Questions are answered from the yes flag and variable requests from the table of
 * values, both fixed at construction. File choices always throw, but color and font choices return
 * nothing and let the caller go on.
 */
#include "consoleprompt.h"

#include "base/error.h"

namespace {
// input() knows a variable request by this exact beginning and takes all that follows as the name.
// If the wording of the prompt changes, even variables with a value given end in its general
// error.
const QString kVariablePrompt = QStringLiteral("Enter value for variable: ");

QString oneLine(const QString &text)
{
    return consoleText(text).replace(u'\n', u' ');
}
} // namespace

QString consoleText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // The CR of a CR LF pair adds nothing because the LF follows in the next pass; a lone CR
        // becomes a blank. So "a\r\nb\rc" gives "a", a line break and "b c".
        if (c == u'\r')
            out += i + 1 < text.size() && text.at(i + 1) == u'\n' ? QString() : QStringLiteral(" ");
        else if (c == u'\n' || c == u'\t')
            out += QChar(c);
        else if (c < 0x20 || (c >= 0x7f && c < 0xa0))
            out += u'?';
        else
            out += QChar(c);
    }
    return out;
}

ConsolePrompt::ConsolePrompt(QTextStream &err, bool answerYes, QHash<QString, QString> vars)
    : m_err(err)
    , m_answerYes(answerYes)
    , m_vars(std::move(vars))
{ }

void ConsolePrompt::message(const QString &text, const QString &, Icon)
{
    m_err << consoleText(text) << Qt::endl;
}

TPrompt::Button ConsolePrompt::ask(
    const QString &text, const QString &, Buttons buttons, Button defaultButton, Icon)
{
    // The default button counts only when neither Yes nor Ok is offered.
    const Button yes = buttons.testFlag(Yes) ? Yes : buttons.testFlag(Ok) ? Ok : defaultButton;
    if (m_answerYes) {
        m_err << oneLine(text) << QStringLiteral(" -> Yes (--yes)") << Qt::endl;
        return yes;
    }
    throw VrError(QStringLiteral("The command needs an answer to \"%1\"; run it with --yes to "
                                 "answer Yes")
                      .arg(oneLine(text)));
}

std::optional<QString> ConsolePrompt::input(
    const QString &caption, const QString &prompt, const QString &)
{
    if (prompt.startsWith(kVariablePrompt)) {
        const QString name = prompt.mid(kVariablePrompt.size());
        const auto it = m_vars.constFind(name);
        // Only a missing name is an error: a variable given as NAME= is found and yields an empty
        // value.
        if (it == m_vars.constEnd())
            throw VrError(
                QStringLiteral("No value for variable $%1: give --var %1=VALUE").arg(name));
        return it.value();
    }
    throw VrError(QStringLiteral("The command needs an answer to \"%1: %2\"").arg(caption, prompt));
}

QString ConsolePrompt::openFileName(const FileRequest &request)
{
    throw VrError(QStringLiteral("The command cannot choose a file (%1)").arg(request.caption));
}

QStringList ConsolePrompt::openFileNames(const FileRequest &request)
{
    return { openFileName(request) };
}

QString ConsolePrompt::saveFileName(const FileRequest &request)
{
    return openFileName(request);
}

std::optional<TColor> ConsolePrompt::chooseColor(TColor, const QString &)
{
    return std::nullopt;
}

std::optional<FontDesc> ConsolePrompt::chooseFont(const FontDesc &, const QString &)
{
    return std::nullopt;
}
