/*
 * Keeps at most one animation window alive through s_current: showAbove creates it or hands back
 * the existing one, and closeWindow stops the animation and deletes it. The wizard is the parent
 * and s_current is a QPointer, so destroying the wizard also resets s_current.
 */
#include "fxfwait.h"

#include "supportui/tanimation.h"

#include <QApplication>
#include <QScreen>
#include <QVBoxLayout>

QPointer<TFXFwait> TFXFwait::s_current;

TFXFwait::TFXFwait(TPrompt &prompt, QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint
            | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FXFwait"));
    setWindowTitle(kCaption);
    Animate1 = new TAnimation(prompt, this);
    Animate1->setObjectName(QStringLiteral("Animate1"));
    Animate1->beginLoading();
    if (!clipFolders.isEmpty())
        Animate1->setClipFolders(clipFolders);
    Animate1->setAVIStandard(asCopyFiles);
    Animate1->setCenter(true);
    Animate1->setTransparent(true);
    Animate1->endLoading();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Animate1);
    setFixedSize(281, 65);
}

TFXFwait *TFXFwait::current()
{
    return s_current;
}

TFXFwait *TFXFwait::showAbove(QWidget *wizard, TPrompt &prompt)
{
    if (s_current)
        return s_current;
    s_current = new TFXFwait(prompt, wizard);
    TFXFwait *w = s_current;
    w->show();
    // The window frame has its real size only once the window is on screen, and the placement
    // below depends on it.
    QApplication::processEvents();
    w->Animate1->setPlaying(true);
    const QRect screen
        = (wizard && wizard->screen() ? wizard->screen() : QApplication::primaryScreen())
              ->availableGeometry();
    // A wizard frame at 300 and a frame height of 95 give a top of 205.
    const int top
        = wizard ? wizard->frameGeometry().top() - w->frameGeometry().height() : screen.top();
    w->move(screen.left() + (screen.width() - w->frameGeometry().width()) / 2, top);
    return w;
}

void TFXFwait::closeWindow()
{
    if (!s_current)
        return;
    TFXFwait *w = s_current;
    // Cleared before closing, so current() already answers null while close events run.
    s_current = nullptr;
    w->Animate1->setPlaying(false);
    w->close();
    delete w;
}
