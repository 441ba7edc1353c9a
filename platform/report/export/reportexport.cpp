/*
 * Turns a chosen format into a dialog filter, a file suffix or a sink, and drives a prepared
 * report through that sink. exportReport() settles the creator, makes the sink and hands both to
 * writeReport(), which begins the report, adds the pages in order, ends it and then reads the
 * result. The sinks differ only in how they are built; from there on they are used through
 * ExportSink.
 */
#include "platform/report/export/reportexport.h"

#include "platform/report/export/docxsink.h"
#include "platform/report/export/htmlsink.h"
#include "platform/report/export/jpegsink.h"
#include "platform/report/export/pdfsink.h"
#include "platform/report/export/rtfsink.h"

namespace orv::report {

QString exportFilter(ExportFormat format)
{
    switch (format) {
        case ExportFormat::Pdf:
            return QStringLiteral("PDF Dosyası (*.pdf)");
        case ExportFormat::Html:
            return QStringLiteral("HTML Dosyası (*.html *.htm)");
        case ExportFormat::Rtf:
            return QStringLiteral("RTF Dosyası (*.rtf)");
        case ExportFormat::Jpeg:
            return QStringLiteral("JPEG Dosyası (*.jpg *.jpeg)");
        case ExportFormat::Docx:
            return QStringLiteral("Word Dosyası (*.docx)");
    }
    return {};
}

// Without the dot, and the same as the first pattern of exportFilter(): "jpg" for JPEG, though the
// filter also accepts *.jpeg. A new format needs a case in all three switches of this file.
QString exportSuffix(ExportFormat format)
{
    switch (format) {
        case ExportFormat::Pdf:
            return QStringLiteral("pdf");
        case ExportFormat::Html:
            return QStringLiteral("html");
        case ExportFormat::Rtf:
            return QStringLiteral("rtf");
        case ExportFormat::Jpeg:
            return QStringLiteral("jpg");
        case ExportFormat::Docx:
            return QStringLiteral("docx");
    }
    return {};
}

std::unique_ptr<ExportSink> makeExportSink(ExportFormat format, const QString& fileName, const ExportOptions& options)
{
    switch (format) {
        case ExportFormat::Pdf:
            return std::make_unique<PdfSink>(fileName, options.creator);
        case ExportFormat::Html:
            return std::make_unique<HtmlSink>(fileName);
        case ExportFormat::Rtf:
            return std::make_unique<RtfSink>(fileName);
        case ExportFormat::Jpeg:
            return std::make_unique<JpegSink>(fileName, options.imageDpi, options.jpegQuality);
        case ExportFormat::Docx:
            return std::make_unique<DocxSink>(fileName);
    }
    return {};
}

// A failed sink gets no further pages, but endReport() is still called, so a sink must cope with
// being ended after a failure. The result is read last, because a sink may still fail while it
// ends.
ExportResult writeReport(const PreparedReport& report, ExportSink& sink)
{
    sink.beginReport(report.name);
    for (const PreparedPage& page : report.pages) {
        if (sink.failed())
            break;
        sink.addPage(page);
    }
    sink.endReport();
    return sink.result();
}

ExportResult exportReport(const PreparedReport& report, ExportFormat format, const QString& fileName,
                          const ExportOptions& options)
{
    // The creator is the caller's, else the report's; if both are empty, PdfSink puts in its own
    // name.
    ExportOptions withCreator = options;
    if (withCreator.creator.isEmpty())
        withCreator.creator = report.creator;
    const std::unique_ptr<ExportSink> sink = makeExportSink(format, fileName, withCreator);
    return writeReport(report, *sink);
}

}  // namespace orv::report
