// Opens a statement of an alias in the result window (offscreen), or through the engine alone,
// and stops at a given point, so that hyperfine and /usr/bin/time can compare them.
//
//   vrzt-browsebench ALIASES ALIAS SQLFILE MODE
//
// MODE: engine  the dataset opened (the engine's first record): the peer of "paint"
//       paint   the result window shown, its grid painted with the first rows
//       last    then the navigator's "last": every row read, the grid painted at the last one
// What it did, and after how many milliseconds from the opening of the statement, goes to
// standard error, one line.

#include "base/localzone.h"
#include "browse/dbgrid.h"
#include "browse/dbnavigator.h"
#include "browse/openbrowse.h"
#include "dataview/datasetview.h"
#include "engine/local/opensession.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

// Nobody answers: the bench's aliases need no password; a message is printed.
class PrintingPrompt : public TPrompt
{
public:
    void message(const QString &text, const QString &, Icon) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    Button ask(const QString &, const QString &, Buttons, Button defaultButton, Icon) override
    {
        return defaultButton;
    }
    std::optional<QString> input(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    QString openFileName(const FileRequest &) override { return {}; }
    QStringList openFileNames(const FileRequest &) override { return {}; }
    QString saveFileName(const FileRequest &) override { return {}; }
    std::optional<TColor> chooseColor(TColor, const QString &) override { return std::nullopt; }
    std::optional<FontDesc> chooseFont(const FontDesc &, const QString &) override
    {
        return std::nullopt;
    }
};

// Calls back once, after the next paint of the grid that shows rows.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QAbstractItemView &grid)
        : m_grid(grid)
    {
        grid.viewport()->installEventFilter(this);
    }
    void arm(std::function<void()> painted) { m_painted = std::move(painted); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_painted && m_grid.model()
            && m_grid.model()->rowCount() > 0) {
            // After the paint itself: the filter runs before it.
            QTimer::singleShot(0, m_painted);
            m_painted = nullptr;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractItemView &m_grid;
    std::function<void()> m_painted;
};

} // namespace

int main(int argc, char **argv)
{
    pinLocalTimeZone();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: vrzt-browsebench ALIASES ALIAS SQLFILE engine|paint|last\n");
        return 2;
    }
    const QString mode = args.at(4);
    QFile sqlFile(args.at(3));
    if (!sqlFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args.at(3)));
        return 2;
    }
    const QString sql = QString::fromUtf8(sqlFile.readAll()).trimmed();
    PrintingPrompt prompt;
    std::unique_ptr<TEngineSession> session;
    try {
        session = openEngineSession(args.at(1), prompt);
    } catch (const EngineError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    if (mode == QLatin1String("engine")) {
        try {
            const std::unique_ptr<TDataset> ds = session->openQuery(args.at(2), { sql });
            std::fprintf(stderr, "first record after %lld ms\n", clock.elapsed());
            return 0;
        } catch (const EngineError &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
            return 1;
        }
    }
    if (mode != QLatin1String("paint") && mode != QLatin1String("last")) {
        std::fprintf(stderr, "unknown mode %s\n", qPrintable(mode));
        return 2;
    }

    TBrowseEnvironment env;
    env.engine = session.get();
    env.prompt = &prompt;
    const std::unique_ptr<TFViewtable> window = openQueryWindow(env, { sql }, args.at(2), nullptr);
    if (!window)
        return 1;
    window->resize(1000, 700);
    PaintWatch watch(*window->DBGrid1);
    watch.arm([&] {
        const qint64 painted = clock.elapsed();
        if (mode == QLatin1String("paint")) {
            // At once: what comes after the first paint (the count) is not measured here.
            std::fprintf(stderr, "%d rows painted after %lld ms\n", window->view()->rowCount(),
                painted);
            std::_Exit(0);
        }
        window->DBNavigator1->last();
        watch.arm([&, painted] {
            std::fprintf(stderr,
                "first rows painted after %lld ms; %d rows, the last one painted after %lld ms\n",
                painted, window->view()->rowCount(), clock.elapsed());
            std::_Exit(window->view()->lastError().isEmpty() ? 0 : 1);
        });
        window->DBGrid1->viewport()->update();
    });
    window->show();
    return app.exec();
}
