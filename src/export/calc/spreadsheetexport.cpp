#include "spreadsheetexport.h"

#include "excel.h"

#include "export/exportchecks.h"
#include "export/exportfields.h"
#include "export/exportrules.h"
#include "export/stagedfile.h"

#include "base/prompt.h"

#include <QFileInfo>

namespace {

const QString kWorkbook = QStringLiteral("VRXFER");

// The conversation is closed when the export ends, however it ends.
class Disconnection
{
public:
    explicit Disconnection(TExcel &excel)
        : m_excel(excel)
    { }
    ~Disconnection() { m_excel.Disconnect(); }
    Disconnection(const Disconnection &) = delete;
    Disconnection &operator=(const Disconnection &) = delete;

private:
    TExcel &m_excel;
};

void connectAsking(TExcel &excel, TPrompt &prompt)
{
    try {
        excel.Connect();
    } catch (const ExcelAborted &) {
        throw;
    } catch (const ExcelError &) {
        const std::optional<QString> path = prompt.input(
            QStringLiteral("Excel not found"), QStringLiteral("Specify Excel path"), QString());
        if (!path)
            throw;
        excel.setExeName(*path);
        excel.Connect();
    }
}

void writeRecord(TExcel &excel, const QList<ExportColumn> &columns, const TDataset &source, int row)
{
    for (const ExportColumn &c : columns) {
        // A null leaves its cell empty, as the grid shows it.
        if (!c.exportable || source.isNull(c.source))
            continue;
        const int column = c.position + 1;
        switch (c.type) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftAutoInc:
            excel.PutInt(row, column, source.asInteger(c.source));
            break;
        case ftFloat:
        case ftCurrency:
        case ftBCD:
            excel.PutExt(row, column, source.asFloat(c.source));
            break;
        case ftDate:
        case ftTime:
        case ftDateTime:
            excel.PutStr(row, column, source.asText(c.source).replace(u'T', u' '));
            break;
        default:
            excel.PutStr(row, column, fieldText(source, c.source));
            break;
        }
    }
}

} // namespace

QString spreadsheetSheetName(const QString &sourceTableName, const QDate &today)
{
    if (!sourceTableName.isEmpty())
        return ExportRules::CleanIdentifier(sourceTableName);
    return QStringLiteral("Transfer_") + today.toString(QStringLiteral("yyyyMMdd"));
}

ExportResult exportSpreadsheet(
    ExportFrame &frame, const ExportJob &job, TExcel &excel, const SpreadsheetParams &params)
{
    TDataset &source = sourceOf(job);
    const bool count = job.countFirst || !job.countBox.isEmpty();
    const qint64 n = count ? ExportRules::recordsToExport(job.countBox, source.recordCount()) : -1;
    const QList<ExportColumn> columns = exportColumns(source, job.fields);
    requireExportable(columns);
    const bool existed = !params.saveAs.isEmpty() && QFileInfo::exists(params.saveAs);
    if (!params.saveAs.isEmpty()
        && !confirmReplace(frame.prompt(), params.saveAs, QStringLiteral("sheet")))
        return {};

    // Starting the program can take long: "Abort" is offered meanwhile, and ends the
    // transfer as an abort before any record.
    frame.preparing(true, n);
    excel.abortCheck = [&frame] { return frame.abortChecked(); };
    try {
        connectAsking(excel, frame.prompt());
    } catch (const ExcelAborted &) {
        excel.abortCheck = nullptr;
        ExportResult aborted;
        aborted.outcome = ExportResult::Outcome::Aborted;
        aborted.total = n;
        frame.end(aborted);
        return aborted;
    } catch (...) {
        excel.abortCheck = nullptr;
        frame.preparing(false);
        throw;
    }
    excel.abortCheck = nullptr;
    Disconnection disconnection(excel);
    excel.Decimals = 4;
    excel.DecimalSeparator = u'.';
    const QString sheet = spreadsheetSheetName(source.tableName(), QDate::currentDate());
    excel.NewWindow(2, QString());
    excel.InsertSheet(2, QString());
    excel.SelectSheet(kWorkbook, sheet);

    ExportResult result;
    result.total = n;
    qint64 written = 0;
    try {
        for (const ExportColumn &c : columns) {
            if (c.exportable)
                excel.PutStr(1, c.position + 1, c.displayName);
        }
        result.written = frame.run(
            source, n,
            [&](const TDataset &s, qint64 r) {
                writeRecord(excel, columns, s, int(r) + 1);
                written = r;
            },
            job.sharedSource);
        // "Complete" only once the program has carried out every command. "Abort" stops the
        // wait; the program carries on with what it was sent, but nothing is saved then.
        bool carriedOut = true;
        excel.abortCheck = [&frame] { return frame.abortChecked(); };
        try {
            excel.WaitUntilReady();
        } catch (const ExcelAborted &) {
            carriedOut = false;
        }
        excel.abortCheck = nullptr;
        result.outcome = frame.aborted() || !carriedOut ? ExportResult::Outcome::Aborted
                                                        : ExportResult::Outcome::Complete;
        if (!params.saveAs.isEmpty() && !carriedOut) {
            // The document is dropped once the program gets to it: no file of it appears.
            if (excel.link().isOpen())
                excel.link().execute(QStringLiteral("[FILE.CLOSE(FALSE)]"), false);
            result.notes << partialNote(QString(), params.saveAs, existed);
        } else if (!params.saveAs.isEmpty()) {
            // The save is not abortable: LibreOffice cannot be stopped in a store, and one given
            // up on would still put a whole file under the name after the export said it had
            // not. The bridge writes beside the file and renames, so no partial file appears.
            if (frame.monitor())
                frame.monitor()->abortEnabled(false);
            result.file
                = result.complete() ? params.saveAs : StagedFile::partialName(params.saveAs);
            excel.SaveAs(result.file);
            excel.CloseWorkbook();
            if (!result.complete())
                result.notes << partialNote(result.file, params.saveAs, existed);
        } else if (!result.complete()) {
            result.notes
                << QStringLiteral("The records written so far are in the sheet %1.").arg(sheet);
        }
    } catch (const VrError &) {
        result.outcome = ExportResult::Outcome::Aborted;
        result.written = written;
        if (!params.saveAs.isEmpty())
            result.notes << partialNote(QString(), params.saveAs, existed);
        frame.end(result, true);
        throw;
    }
    frame.end(result);
    return result;
}
