#include "progresswalk.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace {
// A walk shorter than this shows no window.
constexpr int kShowAfterMs = 500;
} // namespace

TLongWalk::TLongWalk(const QString &title, QWidget *parent)
    : m_title(title)
    , m_parent(parent)
{
    m_clock.start();
}

TLongWalk::~TLongWalk() = default;

TProgressCallback TLongWalk::callback()
{
    return [this](qint16 percent, const QString &message) { return report(percent, message); };
}

bool TLongWalk::report(qint16 percent, const QString &message)
{
    if (!m_dialog) {
        if (m_clock.elapsed() < kShowAfterMs)
            return true;
        m_dialog = std::make_unique<QProgressDialog>(
            message, QStringLiteral("Cancel"), 0, 100, m_parent.data());
        m_dialog->setWindowTitle(m_title);
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->show();
    }
    m_dialog->setLabelText(message);
    if (percent < 0)
        m_dialog->setRange(0, 0); // the count is not known yet
    else {
        m_dialog->setRange(0, 100);
        m_dialog->setValue(percent);
    }
    // The window repaints and the Cancel button is heard between two reports.
    QCoreApplication::processEvents();
    return !m_dialog->wasCanceled();
}
