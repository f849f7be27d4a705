/*
 * Drives one layout pass to its output, either a PDF file or a paged device. Both PDF routes pull
 * pages from a TReportLayout one by one: the native route hands each page to TPdfWriter, the other
 * lets ReportPainter draw on a QPdfWriter. The file takes its final form only in the last step, so
 * an exception thrown earlier skips that step.
 */
#include "reportoutput.h"

#include "base/error.h"
#include "pdfwriter.h"
#include "qrreport.h"
#include "reportfonts.h"
#include "reportlayout.h"
#include "reportpainter.h"

#include <QPdfWriter>
#include <QSaveFile>

namespace ReportOutput {

namespace {

int writeWithQt(TReportLayout &layout, const QString &path, bool compress, const Progress &progress)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("Cannot write file %1: %2").arg(path, file.errorString()));
    int pages = 0;
    {
        // The inner scope ends the writer's life before commit, as it holds a pointer to the file.
        // If paintAll throws, commit is never reached and QSaveFile drops its temporary file.
        QPdfWriter writer(&file);
        writer.setResolution(1200);
        writer.setCreator(QStringLiteral("VRZT report engine"));
        Q_UNUSED(compress); // Qt's writer always compresses
        pages = ReportPainter::paintAll(layout, writer, progress);
    }
    if (!file.commit())
        throw FileError(QStringLiteral("Cannot write file %1: %2").arg(path, file.errorString()));
    return pages;
}

} // namespace

QString abortedMessage()
{
    return QStringLiteral("The report was cancelled");
}

int writePdf(TQuickRep &report, const QString &path, const PdfOptions &options,
    const Progress &progress)
{
    TReportLayout layout(report);
    // The layout must exist first, since Auto decides by the fonts it has collected.
    const bool native = options.engine == PdfEngine::Native
        || (options.engine == PdfEngine::Auto && TPdfWriter::canWrite(layout.fonts()));
    if (!native)
        return writeWithQt(layout, path, layout.compression(), progress);
    TPdfWriter writer(path, layout.fonts(), layout.compression() ? options.compressionLevel : -1);
    TReportPage page;
    while (layout.nextPage(page)) {
        writer.addPage(page);
        if (progress && !progress(page.number))
            throw VrError(abortedMessage()); // the writer's file is dropped unwritten
    }
    writer.finish();
    return writer.pageCount();
}

int paint(TQuickRep &report, QPagedPaintDevice &device, const Progress &progress)
{
    TReportLayout layout(report);
    return ReportPainter::paintAll(layout, device, progress);
}

} // namespace ReportOutput
