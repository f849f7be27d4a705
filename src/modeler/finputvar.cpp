/*
 * Asks for one text value under a caption and prompt set by the caller. The caller fills in the
 * texts and, if wanted, a picker before running the dialog, then reads value() once it is
 * accepted. The line edit is the only store of the value, whether typed, preset or picked.
 */
#include "finputvar.h"

#include "dialogsupport.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFinputVar::TFinputVar(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FinputVar"));
    setWindowTitle(QStringLiteral("Variable value Input"));
    auto *layout = new QGridLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(240);
    SpeedButton1 = new QPushButton(QStringLiteral("..."), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setToolTip(QStringLiteral("Pick a value of the field"));
    // Keeps Enter from opening the picker, so it goes to the default OK button.
    SpeedButton1->setAutoDefault(false);
    SpeedButton1->setFixedWidth(28);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    layout->addWidget(Label1, 0, 0, 1, 4);
    layout->addWidget(Edit1, 1, 0, 1, 3);
    layout->addWidget(SpeedButton1, 1, 3);
    layout->addWidget(BitBtn1, 2, 1);
    layout->addWidget(BitBtn2, 2, 2, 1, 2);
    layout->setColumnStretch(0, 1);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFinputVar::lookUp);
    registerLanguage(this);
}

void TFinputVar::setPrompt(const QString &caption, const QString &prompt)
{
    setWindowTitle(caption);
    Label1->setText(prompt);
}

QString TFinputVar::prompt() const
{
    return Label1->text();
}

QString TFinputVar::value() const
{
    return Edit1->text();
}

void TFinputVar::setValue(const QString &value)
{
    Edit1->setText(value);
}

void TFinputVar::lookUp()
{
    // Without a picker the button does nothing.
    if (!m_pick)
        return;
    // A picker that returns no value leaves the typed text alone; a picked value replaces it
    // entirely.
    if (const std::optional<QString> value = m_pick())
        Edit1->setText(*value);
}
