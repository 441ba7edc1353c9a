#pragma once

#include <memory>

#include "platform/report/export/exportsink.h"

namespace orv::report {

enum class ExportFormat { Pdf, Html, Rtf, Jpeg, Docx };

struct ExportOptions {
    double imageDpi = 150;  // JPEG pages
    int jpegQuality = 90;
    QString creator;  // PDF; the report's own creator when empty
};

// "PDF Dosyası (*.pdf)" and the like, for the file question.
QString exportFilter(ExportFormat format);
QString exportSuffix(ExportFormat format);

std::unique_ptr<ExportSink> makeExportSink(ExportFormat format, const QString& fileName,
                                           const ExportOptions& options = {});

// Feeds a whole prepared report through one sink.
ExportResult writeReport(const PreparedReport& report, ExportSink& sink);
ExportResult exportReport(const PreparedReport& report, ExportFormat format, const QString& fileName,
                          const ExportOptions& options = {});

}  // namespace orv::report
