/*
 * Hands a dialog to run when set, else to its exec().
 */
#include "wizardcontext.h"

#include <QDialog>

int TWizardContext::exec(QDialog &dialog) const
{
    return run ? run(dialog) : dialog.exec();
}
