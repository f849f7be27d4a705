#pragma once

#include <QWidget>
#include <functional>

class QDialog;
class QTabWidget;
class TVRLangServer;

// Runs a modal dialog and returns its result; tests replace it to drive the dialog.
using TDialogRunner = std::function<int(QDialog &)>;

// Gives a window a language server holding its default captions and hints, every named
// control with a text taking part.
TVRLangServer *registerLanguage(QWidget *window);

// A notebook page whose tab title is its "text", so that the language server translates the
// title as it does a control's caption. The title lives in the notebook; outside one the page
// has none.
class TTabSheet : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    using QWidget::QWidget;
    QString text() const;
    void setText(const QString &text);

private:
    // The notebook holding the page and the page's index there; null when none does.
    QTabWidget *notebook(int &index) const;
};
