/*
 * Writes the records of a dataset to a script, a worksheet or a text file through one shared loop.
 * Each export function checks its parameters, settles the records and columns in a FilePlan and
 * asks about replacing the file before anything is written. It then passes a RecordFile to
 * writeFile, which calls begin, record and finish around the frame's record loop. The writers
 * append bytes to the staged file's buffer, and writeFile decides from the way the loop ended
 * whether the file is committed or kept as a partial one.
 */
#include "fileexport.h"

#include "bytecodec.h"
#include "exportchecks.h"
#include "exportfields.h"
#include "exportrules.h"
#include "sqlscript.h"
#include "stagedfile.h"
#include "wk1writer.h"

#include "base/prompt.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The parts of one file destination the common writing loop calls.
class RecordFile
{
public:
    virtual ~RecordFile() = default;
    virtual void begin(QByteArray &out) = 0;
    virtual void record(QByteArray &out, const TDataset &source, qint64 record) = 0;
    // Must cope with being called after a begin that failed, and a second time when the first call
    // or a step after it raised: the error path of writeFile calls it again.
    virtual void finish(QByteArray &out) = 0;
    // Characters the file's code page lacks, written as "?".
    virtual qint64 unmapped() const = 0;
    virtual int codePage() const = 0;
};

QString unmappedNote(qint64 count, int codePage)
{
    return (count == 1 ? QStringLiteral("%1 character that code page %2 lacks was written as \"?\".")
                       : QStringLiteral("%1 characters that code page %2 lacks were written as "
                                        "\"?\"."))
        .arg(count)
        .arg(codePage);
}

// What a file destination writes: the records to export and the columns, at least one of them
// exportable.
struct FilePlan
{
    // A reference, so the dataset must outlive the plan.
    TDataset &source;
    bool shared;
    qint64 n; // -1: to the end, not counted
    QList<ExportColumn> columns;
};

// mustCount: the destination checks the number of records before it writes any.
FilePlan planOf(TDataset &source, const ExportJob &job, bool mustCount = false)
{
    // A filled box needs the count as well, because recordsToExport caps the entry at it. Only an
    // empty box with countFirst off, for a destination without a limit, goes uncounted.
    const bool count = job.countFirst || mustCount || !job.countBox.isEmpty();
    FilePlan plan { source, job.sharedSource,
        count ? ExportRules::recordsToExport(job.countBox, source.recordCount()) : -1,
        exportColumns(source, job.fields) };
    // Checked while the plan is made, so the user is not asked to replace a file for an export
    // that has no column to write.
    requireExportable(plan.columns);
    return plan;
}

// Takes a transfer from the first byte to the end-of-transfer message. A failure is reported as
// Aborted with the failed flag set, and the exception then goes on to the caller.
ExportResult writeFile(ExportFrame &frame, const FilePlan &plan, const QString &path,
    RecordFile &writer)
{
    TDataset &source = plan.source;
    const qint64 n = plan.n;
    // Read before the transfer touches anything, so that partialNote gets the state from before
    // it.
    const bool existed = QFileInfo::exists(path);
    StagedFile file(path);
    ExportResult result;
    result.total = n;
    // Run only after finish, when the writer's count is final, and before frame.end, which takes
    // the result with its notes.
    auto note = [&] {
        if (writer.unmapped() > 0)
            result.notes << unmappedNote(writer.unmapped(), writer.codePage());
    };
    // Kept beside the return value of run, which is lost when the loop ends on an exception.
    qint64 written = 0;
    try {
        writer.begin(file.buffer());
        result.written = frame.run(
            source, n,
            [&](const TDataset &s, qint64 r) {
                writer.record(file.buffer(), s, r);
                file.write();
                // Set last, so a record counts only once it has been handed to the file: an error
                // in record 8 leaves 7 here.
                written = r;
            },
            plan.shared);
        // An aborted export is finished too, so that the partial file also gets the writer's
        // closing bytes.
        writer.finish(file.buffer());
        if (frame.aborted()) {
            result.outcome = ExportResult::Outcome::Aborted;
            result.file = file.keepPartial();
            result.notes << partialNote(result.file, path, existed);
        } else {
            file.commit();
            result.outcome = ExportResult::Outcome::Complete;
            result.file = path;
        }
    } catch (const VrError &) {
        result.outcome = ExportResult::Outcome::Aborted;
        result.written = written;
        // finish may not have run yet, and it can fail for the same reason as the transfer. Its
        // own error must not replace the first one.
        try {
            writer.finish(file.buffer());
        } catch (const VrError &) {
            // The error being reported is the first one.
        }
        // Without a single written record no partial file is kept, and partialNote gets an empty
        // name.
        result.file = written > 0 ? file.keepPartial() : QString();
        result.notes << partialNote(result.file, path, existed);
        note();
        // The message has to come before the rethrow, since the caller shows the error after it.
        frame.end(result, true);
        // Passes on the exception of the transfer; one caught in the inner block is already done
        // with.
        throw;
    }
    note();
    frame.end(result);
    return result;
}

class ScriptFile : public RecordFile
{
public:
    ScriptFile(const QString &table, const QList<ExportColumn> &columns)
        : m_lines(table, columns)
    { }
    void begin(QByteArray &) override { }
    void record(QByteArray &out, const TDataset &source, qint64) override
    {
        m_line.resize(0); // keeps its memory, where clear() frees it
        m_lines.appendRecord(m_line, source);
        ByteCodec::windows1252().append(out, m_line, &m_unmapped);
    }
    void finish(QByteArray &) override { }
    qint64 unmapped() const override { return m_unmapped; }
    int codePage() const override { return 1252; }

private:
    InsertLineWriter m_lines;
    QString m_line;
    qint64 m_unmapped = 0;
};

// The writer is tied to the output buffer in begin, and record and finish ignore their own
// argument. The same buffer must therefore serve the whole transfer. Wk1Sheet is rebuilt for each
// call, so what carries over between records lives in m_writer.
class LotusFile : public RecordFile
{
public:
    explicit LotusFile(const QList<ExportColumn> &columns)
        : m_columns(columns)
    { }
    void begin(QByteArray &out) override
    {
        m_writer.emplace(out);
        m_writer->open();
        Wk1Sheet(*m_writer, m_columns).writeHeader();
    }
    void record(QByteArray &, const TDataset &source, qint64 record) override
    {
        // The cast to int loses nothing, because exportLotus refuses more records than the sheet
        // has rows for.
        Wk1Sheet(*m_writer, m_columns).writeRecord(source, int(record));
    }
    void finish(QByteArray &) override
    {
        // Still empty when begin failed before creating the writer.
        if (m_writer)
            m_writer->close();
    }
    qint64 unmapped() const override { return m_writer ? m_writer->unmappedCharacters() : 0; }
    int codePage() const override { return 437; }

private:
    QList<ExportColumn> m_columns;
    std::optional<Wk1Writer> m_writer;
};

class AsciiFile : public RecordFile
{
public:
    AsciiFile(const AsciiOptions &options, const QList<ExportColumn> &columns)
        : m_lines(options, columns)
        , m_codec(options.oem ? ByteCodec::cp850() : ByteCodec::windows1252())
        , m_header(options.header)
    { }
    void begin(QByteArray &out) override
    {
        // The header goes through put like a record, so characters it loses are counted in the
        // note as well.
        if (m_header)
            put(out, m_lines.headerLine());
    }
    void record(QByteArray &out, const TDataset &source, qint64) override
    {
        m_line.resize(0);
        m_lines.appendRecord(m_line, source);
        put(out, m_line);
    }
    void finish(QByteArray &) override { }
    qint64 unmapped() const override { return m_unmapped; }
    int codePage() const override { return m_codec.codePage(); }

private:
    void put(QByteArray &out, const QString &line)
    {
        m_codec.append(out, line, &m_unmapped);
        // The line end is added as bytes after the encoding, so it is the same in both code pages.
        out += "\r\n";
    }

    AsciiLineWriter m_lines;
    const ByteCodec &m_codec;
    bool m_header;
    QString m_line;
    qint64 m_unmapped = 0;
};

} // namespace

ExportResult exportSqlScript(ExportFrame &frame, const ExportJob &job, const SqlScriptParams &params)
{
    TDataset &source = sourceOf(job);
    QString table;
    // A name given by the caller skips the question even when it is empty; the check below then
    // refuses it.
    if (params.tableName) {
        table = *params.tableName;
    } else {
        const std::optional<QString> answer = frame.prompt().input(QStringLiteral("SQL TABLE"),
            QStringLiteral("Enter SQL table name"),
            ExportRules::defaultScriptTable(source.tableName()));
        // A default ExportResult has the outcome Refused, so a cancelled question ends the export
        // without a message.
        if (!answer)
            return {};
        table = *answer;
    }
    // Statements without a table name would all fail where the script runs.
    if (table.trimmed().isEmpty())
        throw ExportError(QStringLiteral("SQL table name is undefined !"));
    if (params.fileName.isEmpty())
        throw ExportError(QStringLiteral("Script file name is undefined !"));
    const FilePlan plan = planOf(source, job);
    if (!confirmReplace(frame.prompt(), params.fileName, QStringLiteral("script")))
        return {};
    ScriptFile file(table, plan.columns);
    return writeFile(frame, plan, params.fileName, file);
}

ExportResult exportLotus(ExportFrame &frame, const ExportJob &job, const QString &fileName)
{
    TDataset &source = sourceOf(job);
    if (fileName.isEmpty())
        throw ExportError(QStringLiteral("Spreadsheet file name is undefined !"));
    // The count is forced here, since an uncounted plan holds -1 and would pass the row check.
    const FilePlan plan = planOf(source, job, true);
    // Rows and columns past these are dropped by the readers without a word: refuse them.
    if (plan.n > Wk1Writer::kLastRow)
        throw ExportError(QStringLiteral("A WK1 sheet holds at most %1 records below its field "
                                         "names, not %2 !")
                              .arg(Wk1Writer::kLastRow)
                              .arg(plan.n));
    for (const ExportColumn &c : plan.columns) {
        // position counts from 0, hence the + 1 in both figures of the message. Columns that are
        // not exportable are not checked.
        if (c.exportable && c.position > Wk1Writer::kLastColumn)
            throw ExportError(QStringLiteral("A WK1 sheet holds at most %1 columns, not %2 !")
                                  .arg(Wk1Writer::kLastColumn + 1)
                                  .arg(c.position + 1));
    }
    // The name the writer creates is the one to ask about.
    const QString path = ExportRules::lotusFileName(fileName);
    if (!confirmReplace(frame.prompt(), path, QStringLiteral("sheet")))
        return {};
    LotusFile file(plan.columns);
    return writeFile(frame, plan, path, file);
}

ExportResult exportAscii(ExportFrame &frame, const ExportJob &job, const AsciiOptions &options)
{
    TDataset &source = sourceOf(job);
    if (options.fileName.isEmpty())
        throw ExportError(QStringLiteral("ASCII file name is undefined !"));
    const FilePlan plan = planOf(source, job);
    if (!confirmReplace(frame.prompt(), options.fileName, QStringLiteral("file")))
        return {};
    AsciiFile file(options, plan.columns);
    return writeFile(frame, plan, options.fileName, file);
}
