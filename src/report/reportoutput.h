#pragma once

#include <QString>
#include <functional>

class TQuickRep;
class QPagedPaintDevice;

// The generated report to its outputs: a PDF file or any paged device (a printer).
namespace ReportOutput {

enum class PdfEngine {
    Auto, // our own writer when every font is a standard face, Qt's otherwise
    Native,
    Qt,
};

// Told of every page done (its number); answering false stops the output: a PDF is then not
// written at all, a printer's job ends there.
using Progress = std::function<bool(int page)>;

struct PdfOptions
{
    PdfEngine engine = PdfEngine::Auto;
    int compressionLevel = 1; // when the report asks for compression: fast, a quarter of the size
};

// Lays the report out and writes every page as it is made; the file is replaced only when
// complete. Returns the page count. Raises VrError (a bad expression) or FileError.
int writePdf(TQuickRep &report, const QString &path, const PdfOptions &options = {},
    const Progress &progress = {});

// Every page on the device, whose page layout is set to the report's page.
int paint(TQuickRep &report, QPagedPaintDevice &device, const Progress &progress = {});

// Raised when the progress callback stops an output.
QString abortedMessage(); // "The report was cancelled"

} // namespace ReportOutput
