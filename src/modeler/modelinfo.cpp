/*
 * Shows a block of text in a dialog and lets the caller read it back, edited or not. The
 * constructor builds the widgets once; the setters then fill the memo and the date and decide
 * which parts of the lower bar are seen, so one window can serve several uses. OK closes it
 * through accept(), while the save button only passes the request on.
 */
#include "modelinfo.h"

#include "support/langserver.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFModelInfo::TFModelInfo(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FModelInfo"));
    setWindowTitle(QStringLiteral("Model Info"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Label1 = new QLabel(QStringLiteral("Last update:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    lbDate = new QLabel(Panel1);
    lbDate->setObjectName(QStringLiteral("lbDate"));
    sbSaveSQL = new QPushButton(QStringLiteral("Save SQL"), Panel1);
    sbSaveSQL->setObjectName(QStringLiteral("sbSaveSQL"));
    // Hidden explicitly, so showing the dialog does not bring the button up; setSaveShown(true)
    // does.
    sbSaveSQL->hide();
    BitBtn1 = new QPushButton(QStringLiteral("OK"), Panel1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);

    auto *bar = new QHBoxLayout(Panel1);
    bar->addWidget(Label1);
    bar->addWidget(lbDate);
    bar->addStretch(1);
    bar->addWidget(sbSaveSQL);
    bar->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Memo1, 1);
    layout->addWidget(Panel1);
    resize(420, 300);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    // One signal is wired to another, so the dialog stays open after a save request.
    connect(sbSaveSQL, &QPushButton::clicked, this, &TFModelInfo::saveRequested);

    // Captions and hints are collected last, once the widgets exist with their names and texts;
    // create new widgets above this point.
    auto *server = new TVRLangServer(this);
    server->setObjectName(QStringLiteral("VRLangServer1"));
    server->setCaptions(TVRLangServer::collectCaptions(this));
    server->setHints(TVRLangServer::collectHints(this));
}

void TFModelInfo::setLines(const QStringList &lines)
{
    Memo1->setPlainText(lines.join(u'\n'));
}

QStringList TFModelInfo::lines() const
{
    // An empty memo gives an empty list, where split() alone would give one empty string. A line
    // that itself holds a line break comes back as two.
    const QString text = Memo1->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

void TFModelInfo::setReadOnly(bool readOnly)
{
    Memo1->setReadOnly(readOnly);
}

bool TFModelInfo::isReadOnly() const
{
    return Memo1->isReadOnly();
}

void TFModelInfo::setDate(const QString &date)
{
    lbDate->setText(date);
}

QString TFModelInfo::date() const
{
    return lbDate->text();
}

void TFModelInfo::setDateShown(bool shown)
{
    Label1->setVisible(shown);
    lbDate->setVisible(shown);
}

void TFModelInfo::setSaveShown(bool shown)
{
    sbSaveSQL->setVisible(shown);
}
