// Opens a statement of an alias through the engine alone, or through the dataset view, and
// stops at a given point, so that hyperfine and /usr/bin/time can compare the two.
//
//   vrzt-viewbench ALIASES ALIAS SQLFILE MODE
//
// MODE: engine  the dataset opened (the engine's first record)
//       view    the view holding its first 50 rows
//       grid    an offscreen grid on the view, painted with its first rows (the program
//               ends right there)
//       count   the grid shown until the view's record count comes in; prints the count and
//               the longest pause of the event loop meanwhile
//       all     the view holding every row
// What it did, and after how many milliseconds from the opening of the statement, goes to
// standard error, one line.

#include "dataview/datasetview.h"
#include "engine/local/opensession.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

// Nobody answers: the bench's aliases need no password.
class NoPrompt : public TPrompt
{
public:
    void message(const QString &, const QString &, Icon) override { }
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

constexpr int kFirstRows = 50;

// Reports that the grid painted rows, once.
class PaintWatch : public QObject
{
public:
    PaintWatch(QTableView &grid, std::function<void()> painted)
        : m_grid(grid)
        , m_painted(std::move(painted))
    {
        grid.viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_grid.model()->rowCount() > 0 && m_painted) {
            // After the paint itself: the filter runs before it.
            QTimer::singleShot(0, m_painted);
            m_painted = nullptr;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTableView &m_grid;
    std::function<void()> m_painted;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr,
            "usage: vrzt-viewbench ALIASES ALIAS SQLFILE "
            "engine|view|grid|count|all\n");
        return 2;
    }
    const QString mode = args.at(4);
    QFile sqlFile(args.at(3));
    if (!sqlFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args.at(3)));
        return 2;
    }
    const QString sql = QString::fromUtf8(sqlFile.readAll()).trimmed();
    try {
        NoPrompt prompt;
        auto session = openEngineSession(args.at(1), prompt);
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<TDataset> ds = session->openQuery(args.at(2), { sql });
        if (mode == QLatin1String("engine")) {
            std::fprintf(stderr, "first record after %lld ms\n", clock.elapsed());
            return 0;
        }
        TDatasetView view(*ds);
        if (mode == QLatin1String("view")) {
            while (view.rowCount() < kFirstRows && view.canFetchMore())
                view.fetchMore();
            std::fprintf(stderr, "%d rows after %lld ms\n", view.rowCount(), clock.elapsed());
            return 0;
        }
        if (mode == QLatin1String("all")) {
            view.last();
            std::fprintf(stderr, "%d rows after %lld ms\n", view.rowCount(), clock.elapsed());
            return view.lastError().isEmpty() ? 0 : 1;
        }
        if (mode != QLatin1String("grid") && mode != QLatin1String("count")) {
            std::fprintf(stderr, "unknown mode %s\n", qPrintable(mode));
            return 2;
        }

        QTableView grid;
        grid.resize(1000, 700);
        grid.verticalHeader()->setDefaultSectionSize(20);
        grid.setModel(&view);
        // The longest wait of a 10 ms timer after the first paint: how long the window could
        // not repaint while the view counted.
        qint64 paintedAt = -1;
        qint64 longestPause = 0;
        QElapsedTimer sinceTick;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout,
            [&] { longestPause = qMax(longestPause, sinceTick.restart()); });
        PaintWatch watch(grid, [&] {
            paintedAt = clock.elapsed();
            if (mode == QLatin1String("grid")) {
                // At once: the count that the paint starts belongs to the count mode.
                std::fprintf(stderr, "%d rows painted after %lld ms\n", view.rowCount(), paintedAt);
                std::_Exit(0);
            }
            sinceTick.start();
            ticker.start(10);
        });
        QObject::connect(&view, &TDatasetView::recordCountChanged, [&](qint64) { app.quit(); });
        QObject::connect(&view, &TDatasetView::fetchFailed, [&](const QString &message) {
            std::fprintf(stderr, "%s\n", qPrintable(message));
            app.exit(1);
        });
        grid.show();
        const int rc = app.exec();
        std::fprintf(stderr,
            "%d rows painted after %lld ms; %lld records counted after %lld ms; longest pause "
            "%lld ms\n",
            view.rowCount(), paintedAt, view.recordCount(), clock.elapsed(), longestPause);
        return rc;
    } catch (const EngineError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
}
