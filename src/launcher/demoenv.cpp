#include "demoenv.h"

#include "modeler/vrztcomp.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QUrl>

int TDemoEnvironment::runModal(QDialog &dialog) const
{
    return showModal ? showModal(dialog) : dialog.exec();
}

void TDemoEnvironment::run(TVRZT &component) const
{
    if (execute)
        execute(component);
    else
        component.Execute();
}

bool TDemoEnvironment::open(const QString &file, const QString &workingDir) const
{
    if (openDocument)
        return openDocument(file, workingDir);
    // The desktop's opener takes no working directory; the document's own folder is the one
    // it would be given anyway.
    return QFileInfo::exists(file) && QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

void presetDemoComponent(TVRZT &component)
{
    component.MainMode = ztmm_user;
    component.WindowState = Qt::WindowMaximized;
    component.ConfirmOnExit = false;
    component.ZTIniFileName = QStringLiteral("DATAMODELER.INI");
}
