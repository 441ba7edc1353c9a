#pragma once

#include <memory>

#include <QPainter>
#include <QPdfWriter>

#include "platform/report/export/filesink.h"

namespace orv::report {

// Writes each page to the PDF as it arrives, at that page's own paper size,
// so a long run is never held in memory. Pictures that arrive as the same
// QImage are stored once.
class PdfSink : public FileSink {
public:
    // An empty creator names the program itself.
    explicit PdfSink(QString fileName, QString creator = {});
    ~PdfSink() override;

    void addPage(PreparedPage page) override;
    void endReport() override;

    static QPageLayout pageLayout(QSizeF paperMm);

private:
    void started(const QString& name) override { m_title = name; }

    QString m_title;
    QString m_creator;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    int m_pages = 0;
};

}  // namespace orv::report
