/*
 * Answers the program's questions with Qt's modal dialogs and turns Qt's results back into the
 * program's own types. The helpers at the top translate icons and buttons, and prepare() loads a
 * file request into a dialog for the three file methods. Each TQtPrompt method builds its dialog
 * on m_parent, takes the title through caption(), blocks until the user closes it and converts the
 * answer. A cancelled dialog gives an empty name, an empty list or no value, which callers must
 * tell apart from a real answer.
 */
#include "qtprompt.h"

#include "qtlook.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {
QMessageBox::Icon boxIcon(TPrompt::Icon icon)
{
    switch (icon) {
    case TPrompt::Icon::Information:
        return QMessageBox::Information;
    case TPrompt::Icon::Warning:
        return QMessageBox::Warning;
    case TPrompt::Icon::Error:
        return QMessageBox::Critical;
    case TPrompt::Icon::Question:
        return QMessageBox::Question;
    // None leaves the switch and ends at NoIcon, as would a value outside the enum.
    case TPrompt::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonPair
{
    TPrompt::Button ours;
    QMessageBox::StandardButton qt;
};
// Read in both directions by the three functions below. A button without a row here is not shown
// by boxButtons() and cannot be returned by ourButton() except as its fallback.
constexpr ButtonPair kButtons[] = {
    { TPrompt::Ok, QMessageBox::Ok },
    { TPrompt::Cancel, QMessageBox::Cancel },
    { TPrompt::Yes, QMessageBox::Yes },
    { TPrompt::No, QMessageBox::No },
};

QMessageBox::StandardButtons boxButtons(TPrompt::Buttons buttons)
{
    QMessageBox::StandardButtons result;
    for (const ButtonPair &p : kButtons) {
        if (buttons.testFlag(p.ours))
            result |= p.qt;
    }
    // A request with no button from the table still gets Ok, so the box can be closed.
    return result ? result : QMessageBox::StandardButtons(QMessageBox::Ok);
}

// The fallback answers for a result that matches no row of the table.
TPrompt::Button ourButton(int qt, TPrompt::Button fallback)
{
    for (const ButtonPair &p : kButtons) {
        if (p.qt == qt)
            return p.ours;
    }
    return fallback;
}

QMessageBox::StandardButton qtButton(TPrompt::Button ours)
{
    for (const ButtonPair &p : kButtons) {
        if (p.ours == ours)
            return p.qt;
    }
    return QMessageBox::NoButton;
}

void prepare(QFileDialog &dialog, const TPrompt::FileRequest &request)
{
    if (!request.directory.isEmpty())
        dialog.setDirectory(request.directory);
    if (!request.filters.isEmpty())
        dialog.setNameFilters(request.filters);
    // The suffix may come as "dml" or ".dml"; the dialog is given "dml" in both cases.
    if (!request.defaultSuffix.isEmpty()) {
        QString suffix = request.defaultSuffix;
        if (suffix.startsWith(u'.'))
            suffix.remove(0, 1);
        dialog.setDefaultSuffix(suffix);
    }
    // Selected after the folder is set, so that a bare name refers to that folder.
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
}
} // namespace

QString joinFileFilters(const QStringList &filters)
{
    return filters.join(QStringLiteral(";;"));
}

QString withDefaultSuffix(const QString &fileName, const QString &suffix)
{
    // With "dml", "plan" becomes "plan.dml" while "plan.txt" stays. Whatever follows the last dot
    // counts as a suffix, so "v1.2" stays too.
    if (fileName.isEmpty() || suffix.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    if (suffix.startsWith(u'.'))
        return fileName + suffix;
    return fileName + u'.' + suffix;
}

QString TQtPrompt::caption(const QString &title) const
{
    // An untitled request shows the application's display name.
    return title.isEmpty() ? QApplication::applicationDisplayName() : title;
}

void TQtPrompt::message(const QString &text, const QString &title, Icon icon)
{
    QMessageBox box(boxIcon(icon), caption(title), text, QMessageBox::Ok, m_parent);
    box.exec();
}

TPrompt::Button TQtPrompt::ask(
    const QString &text, const QString &title, Buttons buttons, Button defaultButton, Icon icon)
{
    QMessageBox box(boxIcon(icon), caption(title), text, boxButtons(buttons), m_parent);
    // Escape is left to the box, which takes Cancel or No: it must never confirm.
    if (defaultButton != NoButton && buttons.testFlag(defaultButton))
        box.setDefaultButton(qtButton(defaultButton));
    const int pressed = box.exec();
    // The default button also serves as the answer when the box reports something outside the
    // table.
    return ourButton(pressed, defaultButton);
}

std::optional<QString> TQtPrompt::input(
    const QString &caption, const QString &prompt, const QString &initial)
{
    bool ok = false;
    // The parameter hides the method of the same name, hence this->caption().
    const QString text = QInputDialog::getText(
        m_parent, this->caption(caption), prompt, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    // An accepted empty text is returned as an empty string, distinct from the nullopt of a
    // cancelled dialog.
    return text;
}

QString TQtPrompt::openFileName(const FileRequest &request)
{
    QFileDialog dialog(m_parent, caption(request.caption));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    prepare(dialog, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QStringList TQtPrompt::openFileNames(const FileRequest &request)
{
    QFileDialog dialog(m_parent, caption(request.caption));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    prepare(dialog, request);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString TQtPrompt::saveFileName(const FileRequest &request)
{
    QFileDialog dialog(m_parent, caption(request.caption));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The file need not exist yet, unlike in the two open dialogs.
    dialog.setFileMode(QFileDialog::AnyFile);
    prepare(dialog, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    // A native dialog may ignore the default suffix.
    return withDefaultSuffix(dialog.selectedFiles().constFirst(), request.defaultSuffix);
}

std::optional<TColor> TQtPrompt::chooseColor(TColor initial, const QString &title)
{
    // The dialog works on real colours: a system colour is resolved through the palette first, and
    // accepting it returns a plain RGB value instead of the negative one.
    const QColor c = QColorDialog::getColor(toQColor(initial), m_parent, caption(title));
    // Qt reports a cancelled colour dialog as an invalid colour.
    if (!c.isValid())
        return std::nullopt;
    return fromQColor(c);
}

std::optional<FontDesc> TQtPrompt::chooseFont(const FontDesc &initial, const QString &title)
{
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, toQFont(initial), m_parent, caption(title));
    if (!ok)
        return std::nullopt;
    // The font dialog has no colour: the colour stays as it was.
    return fromQFont(f, initial.color);
}
