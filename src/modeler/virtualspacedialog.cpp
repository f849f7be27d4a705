/*
 * Asks for two extents and hands them back through value(), which replaces an unusable entry with
 * the extent the dialog was opened with. OK passes through accept(), where a validator may keep
 * the dialog open.
 */
#include "virtualspacedialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

VirtualSpaceDialog::VirtualSpaceDialog(QSize current, QWidget *parent)
    : QDialog(parent)
    , m_current(current)
{
    setObjectName(QStringLiteral("TFVirtualSpace"));
    setWindowTitle(QStringLiteral("Model Virtual Space"));
    auto *form = new QFormLayout(this);
    auto makeEdit = [this](const QString &name, int value) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        // Up to five digits, blanks shown as "_".
        edit->setInputMask(QStringLiteral("00000;_"));
        // The mask allows digits without requiring them, so a shorter number fits; digits past the
        // fifth would be cut off.
        edit->setText(QString::number(value));
        return edit;
    };
    m_width = makeEdit(QStringLiteral("meWidth"), current.width());
    m_height = makeEdit(QStringLiteral("meHeight"), current.height());
    form->addRow(QStringLiteral("Width:"), m_width);
    form->addRow(QStringLiteral("Height:"), m_height);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    // accept() is virtual, so OK reaches the override below although QDialog is named here.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

int VirtualSpaceDialog::readExtent(const QString &text, int fallback)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    // " 800 " gives 800; an empty text, "0" and "-5" give the fallback.
    return ok && v > 0 ? v : fallback;
}

QSize VirtualSpaceDialog::value() const
{
    // Each field falls back alone: from 1000 x 1000, an empty width and a height of 700 give 1000
    // x 700.
    return QSize(readExtent(m_width->text(), m_current.width()),
        readExtent(m_height->text(), m_current.height()));
}

void VirtualSpaceDialog::accept()
{
    // The validator sees the value after the fallbacks; a refusal leaves the dialog open with its
    // entries.
    if (m_validator && !m_validator(value()))
        return;
    QDialog::accept();
}
