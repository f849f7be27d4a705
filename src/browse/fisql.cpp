/*
 * Runs typed SQL on the chosen database and shows the rows or a log. Both execute commands go
 * through run, which closes the last query, calls the engine and, for a result set, has attachGrid
 * build a view on m_query. That view feeds the grid and the navigator, so closeQuery takes them
 * apart in the opposite order. m_log holds the output text, and append rebuilds Memo2 from it.
 * Engine errors end in the log; other errors caught in run go to the prompt.
 */
#include "fisql.h"

#include "base/dbinterface.h"
#include "base/prompt.h"
#include "browserules.h"
#include "dataview/datasetview.h"
#include "dbgrid.h"
#include "dbnavigator.h"
#include "ui/windowsupport.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TFISQL::TFISQL(TDatabaseEngine *engine, TPrompt &prompt, DatabaseChooser chooseDatabase,
    QWidget *parent)
    : QDialog(parent)
    , m_engine(engine)
    , m_prompt(prompt)
    , m_chooseDatabase(std::move(chooseDatabase))
{
    setObjectName(QStringLiteral("FISQL"));
    setWindowTitle(kCaption);
    buildLayout();
    registerLanguage(this);
}

// The query has to go here, while the child widgets still exist: members are destroyed before the
// QWidget base deletes its children, so the dataset would otherwise go before the view built on
// it.
TFISQL::~TFISQL()
{
    closeQuery();
}

void TFISQL::buildLayout()
{
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);

    // One entry per button: the member to fill, its object name, its text and tooltip, its icon
    // and its command. The member's address is kept because the button is created later, in the
    // loop.
    const struct
    {
        QToolButton **button;
        const char *name;
        const char *hint;
        QStyle::StandardPixmap icon;
        void (TFISQL::*command)();
    } buttons[] = {
        { &SpeedButton1, "SpeedButton1", "Connect to database", QStyle::SP_DriveNetIcon,
            &TFISQL::connectDatabase },
        { &SpeedButton2, "SpeedButton2", "Execute a statement", QStyle::SP_MediaPlay,
            &TFISQL::executeStatement },
        { &SpeedButton3, "SpeedButton3", "Execute a SELECT", QStyle::SP_FileDialogContentsView,
            &TFISQL::executeSelect },
        { &SpeedButton4, "SpeedButton4", "List table names", QStyle::SP_FileDialogListView,
            &TFISQL::listTables },
        { &SpeedButton5, "SpeedButton5", "Clear SQL output window", QStyle::SP_DialogResetButton,
            &TFISQL::clearOutput },
        { &SpeedButton6, "SpeedButton6", "Exit ISQL", QStyle::SP_DialogCloseButton,
            &TFISQL::accept },
    };
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    for (const auto &b : buttons) {
        auto *button = new QToolButton(this);
        button->setObjectName(QLatin1String(b.name));
        button->setToolTip(QLatin1String(b.hint));
        button->setText(QLatin1String(b.hint));
        button->setIcon(style()->standardIcon(b.icon));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(button, &QToolButton::clicked, this, b.command);
        column->addWidget(button);
        *b.button = button;
    }
    column->addStretch(1);

    auto *upper = new QWidget(this);
    auto *upperLayout = new QHBoxLayout(upper);
    upperLayout->setContentsMargins(4, 4, 4, 4);
    upperLayout->addWidget(Memo1, 1);
    upperLayout->addLayout(column);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new TTabSheet;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    DBGrid1 = new TDBGrid(TabSheet1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBNavigator1 = new TDBNavigator(TabSheet1);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    auto *browser = new QVBoxLayout(TabSheet1);
    browser->setContentsMargins(2, 2, 2, 2);
    browser->addWidget(DBGrid1, 1);
    browser->addWidget(DBNavigator1, 0, Qt::AlignLeft);
    TabSheet2 = new TTabSheet;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    Memo2 = new QPlainTextEdit(TabSheet2);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setReadOnly(true);
    Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *output = new QVBoxLayout(TabSheet2);
    output->setContentsMargins(2, 2, 2, 2);
    output->addWidget(Memo2);
    PageControl1->addTab(TabSheet1, QStringLiteral("Data Browser"));
    PageControl1->addTab(TabSheet2, QStringLiteral("SQL Output"));

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->addWidget(upper);
    splitter->addWidget(PageControl1);
    splitter->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    resize(720, 540);
}

// Sets the whole text again from m_log, then moves the cursor to the end so that the newest lines
// are in view. An empty string passed in front makes a blank line between entries.
void TFISQL::append(const QStringList &lines)
{
    m_log += lines;
    Memo2->setPlainText(m_log.join(u'\n'));
    Memo2->moveCursor(QTextCursor::End);
}

// Just the name is kept; the engine gets it with the next command. A missing chooser counts as a
// cancelled one, and a query already open stays open.
void TFISQL::connectDatabase()
{
    const QString name = m_chooseDatabase ? m_chooseDatabase() : QString();
    if (name.isEmpty())
        return;
    m_database = name;
    append({ QString(), QStringLiteral("CONNECT TO DATABASE: ") + name });
}

void TFISQL::executeStatement()
{
    run(false);
}

void TFISQL::executeSelect()
{
    run(true);
}

// Turns to the output page even when a SELECT had chosen the browser page. The server's message is
// left out when it is empty or repeats the engine's own.
void TFISQL::logError(const EngineError &e)
{
    QStringList lines { QString(), QStringLiteral("SQL ERROR :"), e.message() };
    // The database's own words and the statement they were said of, where the engine has them
    // beside its message.
    if (!e.serverMessage().isEmpty() && e.serverMessage() != e.message())
        lines << e.serverMessage();
    if (!e.statement().isEmpty())
        lines << QStringLiteral("Statement: ") + e.statement();
    append(lines);
    PageControl1->setCurrentWidget(TabSheet2);
}

void TFISQL::run(bool select)
{
    const QString statement = Memo1->toPlainText();
    if (select) {
        PageControl1->setCurrentWidget(TabSheet1);
        append({ QString(), QStringLiteral("VIEW SQL DATA:") });
    } else {
        PageControl1->setCurrentWidget(TabSheet2);
        append({ QString(), QStringLiteral("EXECUTE SQL STATEMENT:") });
    }
    append({ QStringLiteral("<< ") + statement + QStringLiteral(" >>") });
    // From here m_query is empty, so after execSql the test below finds no result and skips the
    // grid.
    closeQuery();
    const QStringList lines = statement.split(u'\n');
    try {
        if (!m_engine)
            throw EngineError(QStringLiteral("No database engine to run the statement on"));
        QElapsedTimer clock;
        clock.start();
        if (select)
            m_query = m_engine->openQuery(m_database, lines);
        else
            m_engine->execSql(m_database, lines);
        // Taken before the grid is attached, so the time covers the engine call and not the first
        // fetch.
        const qint64 elapsed = clock.nsecsElapsed();
        QStringList after { BrowseRules::timeStatistic(elapsed) };
        if (m_query) {
            attachGrid();
            after << QStringLiteral("Records: ") + QString::number(m_query->recordCount());
        }
        append(after);
    } catch (const EngineError &e) {
        // The error may have come after m_query was set, while attaching or counting, so the
        // half-open result is closed before the error is shown.
        closeQuery();
        logError(e);
    } catch (const VrError &e) {
        closeQuery();
        m_prompt.message(e.message(), QString(), TPrompt::Icon::Error);
    }
}

void TFISQL::listTables()
{
    PageControl1->setCurrentWidget(TabSheet2);
    append({ QString(), QStringLiteral("Database: ") + m_database });
    try {
        if (!m_engine)
            throw EngineError(QStringLiteral("No database engine to list the tables of"));
        QStringList names = m_engine->tableNames(m_database, false);
        names.sort(Qt::CaseInsensitive);
        append(names);
    } catch (const EngineError &e) {
        logError(e);
    }
}

// m_log has to be emptied too, or the next append would bring the old text back.
void TFISQL::clearOutput()
{
    m_log.clear();
    Memo2->clear();
}

void TFISQL::attachGrid()
{
    m_view = new TDatasetView(*m_query, this);
    DBGrid1->setView(m_view);
    DBNavigator1->setView(m_view);
    // Connected before the first fetch, so that a failure in it is shown. The grid and the
    // navigator are attached by then too and learn of the first rows through the view's signals.
    connect(m_view, &TDatasetView::fetchFailed, this, [this](const QString &message) {
        m_prompt.message(message, QString(), TPrompt::Icon::Error);
    });
    if (m_view->canFetchMore())
        m_view->fetchMore();
}

// Detaches the widgets, deletes the view and then closes the dataset, so that the users go before
// what they use. With nothing open there is nothing to undo, and run can call it without a test.
void TFISQL::closeQuery()
{
    DBNavigator1->setView(nullptr);
    DBGrid1->setView(nullptr);
    delete m_view;
    m_view = nullptr;
    if (m_query) {
        m_query->close();
        m_query.reset();
    }
}
