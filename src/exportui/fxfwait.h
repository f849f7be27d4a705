#pragma once

#include <QDialog>
#include <QPointer>

class TAnimation;
class TPrompt;

// The small window above the wizard while an export runs: the file-copy animation. At most
// one exists; showing it again while it is shown changes nothing.
class TFXFwait : public QDialog
{
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("Exporting...");

    // Shows the window with its bottom edge at the wizard's top edge, centred on the screen.
    static TFXFwait *showAbove(QWidget *wizard, TPrompt &prompt);
    // Stops the animation and releases the window.
    static void closeWindow();
    static TFXFwait *current();

    TAnimation *Animate1;
    // Where the clip is looked for; empty: the animation's standard folders.
    static inline QStringList clipFolders;

private:
    TFXFwait(TPrompt &prompt, QWidget *parent);
    static QPointer<TFXFwait> s_current;
};
