#pragma once

#include "base/dbinterface.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

// The progress window of a long walk through records (a search, reading to the last record):
// it appears only when the walk lasts, shows what callback() is told and offers Cancel. One
// walk, one object.
class TLongWalk
{
public:
    TLongWalk(const QString &title, QWidget *parent);
    ~TLongWalk();
    TLongWalk(const TLongWalk &) = delete;
    TLongWalk &operator=(const TLongWalk &) = delete;

    // What the walk calls; false once the user cancelled.
    TProgressCallback callback();

private:
    bool report(qint16 percent, const QString &message);

    QString m_title;
    QPointer<QWidget> m_parent;
    QElapsedTimer m_clock;
    std::unique_ptr<QProgressDialog> m_dialog;
};
