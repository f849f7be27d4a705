// vrzt-report: a report definition (.VRR) over a table or a query, written to a PDF file.

#include "base/error.h"
#include "base/localzone.h"
#include "base/prompt.h"
#include "base/textlist.h"
#include "engine/local/localconnection.h"
#include "engine/session.h"
#include "report/qrreport.h"
#include "report/reportdefinition.h"
#include "report/reportfile.h"
#include "report/reportfonts.h"
#include "report/reportgenerator.h"
#include "report/reportoutput.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

namespace {

// Turns a saved report definition and one dataset into a PDF from the command line. The arguments
// are parsed and checked first; then an engine session opens the table or query, the definition is
// loaded against that dataset, and the generated report is written out. Failures travel as VrError
// up to main, which prints the message and returns 1. The objects in run refer to one another, so
// their order of declaration is also their order of dependence.
const char kUsage[] = R"(Usage: vrzt-report FILE.VRR (--table ALIAS:TABLE | --sql ALIAS FILE.SQL) -o OUT.pdf
                   [--labels] [--aliases FILE]

Loads a report definition saved by the report wizard over a dataset and writes the report to
a PDF file.
  --table ALIAS:TABLE   the dataset is a table of an alias
  --sql ALIAS FILE.SQL  the dataset is the query in FILE.SQL, run on the alias
  -o OUT.pdf            the PDF file to write (replaced only when the report is complete)
  --labels              a label report (one label a record) instead of the list report
  --aliases FILE        the alias catalogue to use instead of the default one
  --help                this text

Messages go to standard error. The exit status is 0 on success, 1 on any error; a
definition that does not fit the dataset writes no PDF.
)";

// Nobody is there to answer: messages go to standard error, questions take their default,
// input and dialogs are cancelled.
class QuietPrompt : public TPrompt
{
public:
    explicit QuietPrompt(QTextStream &err) : m_err(err) {}
    // The title and icon are dropped; Qt::endl flushes, so a message appears at once even if a
    // later step fails.
    void message(const QString &text, const QString &, Icon) override { m_err << text << Qt::endl; }
    Button ask(const QString &, const QString &, Buttons, Button defaultButton, Icon) override
    {
        return defaultButton;
    }
    std::optional<QString> input(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    QString openFileName(const FileRequest &) override { return QString(); }
    QStringList openFileNames(const FileRequest &) override { return {}; }
    QString saveFileName(const FileRequest &) override { return QString(); }
    std::optional<TColor> chooseColor(TColor, const QString &) override { return std::nullopt; }
    std::optional<FontDesc> chooseFont(const FontDesc &, const QString &) override
    {
        return std::nullopt;
    }

private:
    // Held by reference: the stream must outlive the prompt.
    QTextStream &m_err;
};

// Once parse returns without help set, report and output are filled in and exactly one of table
// and sqlFile is non-empty. With help set, none of this has been checked.
struct Arguments
{
    QString report;
    QString table; // ALIAS:TABLE
    QString sqlAlias;
    QString sqlFile;
    QString output;
    // Empty selects the session's default catalogue.
    QString aliases;
    bool labels = false;
    bool help = false;
};

Arguments parse(const QStringList &args)
{
    Arguments a;
    // Takes the argument after the option and moves the caller's index onto it, so the loop does
    // not read it again as an option. Whatever follows counts as the value, even a text that
    // starts with a dash.
    auto value = [&](qsizetype &i) {
        if (i + 1 >= args.size())
            throw VrError(QStringLiteral("vrzt-report: %1 needs a value").arg(args.at(i)));
        return args.at(++i);
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            a.help = true;
        } else if (arg == QLatin1String("--labels")) {
            a.labels = true;
        } else if (arg == QLatin1String("--table")) {
            a.table = value(i);
        } else if (arg == QLatin1String("--sql")) {
            // Two calls take two arguments in a row: for "--sql DB q.sql" the first yields DB, the
            // second q.sql.
            a.sqlAlias = value(i);
            a.sqlFile = value(i);
        } else if (arg == QLatin1String("-o")) {
            a.output = value(i);
        } else if (arg == QLatin1String("--aliases")) {
            a.aliases = value(i);
        } else if (arg.startsWith(u'-')) {
            // Tested after the known options, so a report file whose name starts with a dash has
            // to be given with a path, such as ./-x.vrr.
            throw VrError(QStringLiteral("vrzt-report: unknown option %1").arg(arg));
        } else if (a.report.isEmpty()) {
            a.report = arg;
        } else {
            throw VrError(QStringLiteral("vrzt-report: unexpected argument %1").arg(arg));
        }
    }
    // Help skips the checks below, so "--help" alone is valid; an unknown option has already
    // thrown in the loop.
    if (a.help)
        return a;
    if (a.report.isEmpty())
        throw VrError(QStringLiteral("vrzt-report: the report file is missing"));
    // Equal emptiness means both or neither was given, and both cases are refused.
    if (a.table.isEmpty() == a.sqlFile.isEmpty())
        throw VrError(QStringLiteral("vrzt-report: give either --table or --sql"));
    // indexOf gives -1 without a colon and 0 when the alias is empty; either is refused.
    if (!a.table.isEmpty() && a.table.indexOf(u':') <= 0)
        throw VrError(QStringLiteral("vrzt-report: --table takes ALIAS:TABLE, not %1").arg(a.table));
    if (a.output.isEmpty())
        throw VrError(QStringLiteral("vrzt-report: -o OUT.pdf is missing"));
    return a;
}

std::unique_ptr<TDataset> openDataset(TEngineSession &session, const Arguments &a)
{
    if (!a.table.isEmpty()) {
        // The first colon separates, so "DB:a:b" opens table "a:b" of alias DB.
        const qsizetype colon = a.table.indexOf(u':');
        return session.openTable(a.table.left(colon), a.table.mid(colon + 1));
    }
    return session.openQuery(a.sqlAlias, TextList::loadFromFile(a.sqlFile).lines());
}

int run(const Arguments &a, QTextStream &out, QTextStream &err)
{
    // Declared before the session that receives it, so it is destroyed after it.
    QuietPrompt prompt(err);
    const QString catalog = a.aliases.isEmpty() ? TEngineSession::defaultCatalogPath() : a.aliases;
    auto session = std::make_unique<TEngineSession>(catalog, prompt);
    installLocalTables(*session);
    // Declared after the session and before the definition: destruction runs backwards, so the
    // definition goes before the dataset it was attached to, and the dataset before its session.
    std::unique_ptr<TDataset> dataset = openDataset(*session, a);

    TQtFontMeasure measure;
    TVRReportDefinition def(measure);
    // The definition gets a plain pointer while the unique_ptr above keeps ownership. Attaching
    // comes before loading, so the file is read with the dataset's fields at hand.
    def.attachDataset(dataset.get());
    VrrFile::load(a.report, def);

    TQuickRep report;
    const ReportGenerator::Generated generated(def, report,
        a.labels ? ReportGenerator::Layout::Labels : ReportGenerator::Layout::List);
    // Last of the steps that can throw on a bad definition or dataset: an error in loading or
    // generating leaves run before the output path is used.
    const int pages = ReportOutput::writePdf(report, a.output);
    out << a.output << ": " << pages << (pages == 1 ? " page" : " pages") << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    pinLocalTimeZone();
    // A tool without a window: fonts need a platform, never a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin while this object is built, so the variable has to be set
    // before it. A value already in the environment is kept.
    QGuiApplication app(argc, argv);
    QFile outFile;
    QFile errFile;
    outFile.open(stdout, QIODevice::WriteOnly);
    errFile.open(stderr, QIODevice::WriteOnly);
    // Declared after the files, so the streams are destroyed first and flush into files that still
    // exist; the help text relies on this, as it is written without a flush.
    QTextStream out(&outFile);
    QTextStream err(&errFile);
    try {
        const Arguments a = parse(app.arguments().mid(1));
        if (a.help) {
            out << kUsage;
            return 0;
        }
        return run(a, out, err);
    } catch (const VrError &e) {
        // A message box breaks its lines at carriage returns; a terminal needs line feeds.
        err << QString(e.message()).replace(u'\r', u'\n') << Qt::endl;
        return 1;
    }
}
