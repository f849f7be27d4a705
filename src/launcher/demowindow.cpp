/*
 * Gives the demonstration dialogs a common frame: one vertical column that a derived window fills
 * from top to bottom, with helpers for a title and an OK row. The order of the calls is the order
 * on screen, and the dialog centres itself when it is shown.
 */
#include "demowindow.h"

#include "demoenv.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

// The environment is kept by reference, so it must outlive the window. Creating the column with
// the dialog as parent also installs it as the dialog's layout.
TDemoWindow::TDemoWindow(const TDemoEnvironment &environment, const QString &objectName,
    const QString &caption, QWidget *parent)
    : QDialog(parent)
    , m_env(environment)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setFont(QFont(QStringLiteral("Arial"), 9));
}

// The layout now holds the dialog at its size hint, so the user cannot resize it and content that
// changes later resizes it.
void TDemoWindow::fixBorder()
{
    m_column->setSizeConstraint(QLayout::SetFixedSize);
}

QLabel *TDemoWindow::addTitle(const QString &text)
{
    auto *title = new QLabel(text, this);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSize(11);
    title->setFont(f);
    m_column->addWidget(title);
    return title;
}

QPushButton *TDemoWindow::addOkButton(const QString &objectName)
{
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(objectName);
    ok->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    m_column->addLayout(row);
    return ok;
}

// The frame is measured with its title bar, after the base class has handled the event. On an
// available area of 1920 by 1040 at the origin, a 400 by 300 frame lands at (760, 370). This
// happens at each show, so a position the user chose is not kept.
void TDemoWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}
