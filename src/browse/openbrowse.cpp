/*
 * Opens a statement or a table on the engine and wraps the dataset in a result window. Both public
 * functions go through openWindow, which differs for them only in caption, wait text and the
 * opening call. The window is built after the dataset has opened, so a failed opening leaves none
 * behind.
 */
#include "openbrowse.h"

#include "base/prompt.h"

#include <QApplication>
#include <QCursor>

namespace {
// The wait cursor while a dataset opens.
struct BusyCursor
{
    BusyCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    // Override cursors form a stack, and a copy would restore once more than was set.
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

// Opens the dataset, under the wait window when a text is given; an error is shown and gives
// nullptr.
template <typename Open>
std::unique_ptr<TFViewtable> openWindow(const TBrowseEnvironment &env, const QString &caption,
    const QString &waitText, QWidget *parent, Open open)
{
    // Declared outside the try so that the cursor and the wait window end with it. On an error
    // they are gone before the handler shows its message.
    std::unique_ptr<TDataset> dataset;
    try {
        const BusyCursor cursor;
        const std::unique_ptr<TFWait> wait
            = waitText.isEmpty() ? nullptr : std::make_unique<TFWait>(waitText, parent);
        if (!env.engine)
            throw EngineError(QStringLiteral("No database engine to open the data on"));
        dataset = open(*env.engine);
    } catch (const VrError &e) {
        env.prompt->message(e.message(), QString(), TPrompt::Icon::Error);
        return nullptr;
    }
    // The window keeps a reference to the prompt, so env.prompt must be set and outlive it.
    auto window = std::make_unique<TFViewtable>(std::move(dataset), caption, *env.prompt, parent);
    window->setWizards(env.wizards);
    window->setLabelModels(env.labelModels);
    return window;
}
} // namespace

TFWait::TFWait(const QString &text, QWidget *parent)
    : QLabel(text, parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FWait"));
    setAlignment(Qt::AlignCenter);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setMargin(16);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    adjustSize();
    if (parent) {
        // Centring needs the final size, so this follows adjustSize.
        const QRect outer = parent->window()->frameGeometry();
        move(outer.center() - rect().center());
    }
    show();
    // Painted before the statement holds the thread.
    repaint();
    // Clicks and keys stay queued here, so the user cannot start another action from inside this
    // constructor.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

TFWait::~TFWait() = default;

std::unique_ptr<TFViewtable> openQueryWindow(const TBrowseEnvironment &env,
    const QStringList &sql, const QString &alias, QWidget *parent)
{
    return openWindow(env, TFViewtable::kSqlCaption, QStringLiteral("Open Query..."), parent,
        [&](TDatabaseEngine &engine) { return engine.openQuery(alias, sql); });
}

std::unique_ptr<TFViewtable> openTableWindow(const TBrowseEnvironment &env, const QString &alias,
    const QString &table, QWidget *parent)
{
    // The empty wait text means no TFWait here, only the busy cursor.
    return openWindow(env, TFViewtable::tableCaption(alias, table), QString(), parent,
        [&](TDatabaseEngine &engine) { return engine.openTable(alias, table); });
}
