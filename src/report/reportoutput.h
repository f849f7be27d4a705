#pragma once

#include <QString>

class TQuickRep;
class QPagedPaintDevice;

// The generated report to its outputs: a PDF file or any paged device (a printer).
namespace ReportOutput {

enum class PdfEngine {
    Auto, // our own writer when every font is a standard face, Qt's otherwise
    Native,
    Qt,
};

struct PdfOptions
{
    PdfEngine engine = PdfEngine::Auto;
    int compressionLevel = 1; // when the report asks for compression: fast, a quarter of the size
};

// Lays the report out and writes every page as it is made; the file is replaced only when
// complete. Returns the page count. Raises VrError (a bad expression) or FileError.
int writePdf(TQuickRep &report, const QString &path, const PdfOptions &options = {});

// Every page on the device, whose page layout is set to the report's page.
int paint(TQuickRep &report, QPagedPaintDevice &device);

} // namespace ReportOutput
