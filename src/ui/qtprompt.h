#pragma once

#include "base/prompt.h"

#include <QPointer>
#include <QWidget>

// The prompt of the running program: Qt's message boxes and standard dialogs, parented to the
// window that asks.
class TQtPrompt : public TPrompt
{
public:
    explicit TQtPrompt(QWidget *parent = nullptr)
        : m_parent(parent)
    { }
    void setParent(QWidget *parent) { m_parent = parent; }
    QWidget *parent() const { return m_parent; }

    void message(const QString &text, const QString &title, Icon icon) override;
    Button ask(const QString &text, const QString &title, Buttons buttons, Button defaultButton,
        Icon icon) override;
    std::optional<QString> input(
        const QString &caption, const QString &prompt, const QString &initial) override;
    QString openFileName(const FileRequest &request) override;
    QStringList openFileNames(const FileRequest &request) override;
    QString saveFileName(const FileRequest &request) override;
    std::optional<TColor> chooseColor(TColor initial, const QString &title) override;
    std::optional<FontDesc> chooseFont(const FontDesc &initial, const QString &title) override;

private:
    QString caption(const QString &title) const;

    QPointer<QWidget> m_parent;
};

// The ";;"-joined filter text of QFileDialog.
QString joinFileFilters(const QStringList &filters);
// The name with the default suffix added when it has none ("dml" or ".dml" both work).
QString withDefaultSuffix(const QString &fileName, const QString &suffix);
