/*
 * Reads a list box's selected text and registers the font substitution for Arial.
 */
#include "dialogsupport.h"

#include <QFont>
#include <QListWidget>

QString selectedText(const QListWidget *list)
{
    const QListWidgetItem *item = list->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void preferMetricCompatibleFonts()
{
    // The static's initialiser runs on the first call only.
    static const bool done = [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    Q_UNUSED(done);
}
