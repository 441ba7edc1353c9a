#pragma once

#include "platform/report/export/filesink.h"
#include "platform/report/export/zipwriter.h"

namespace orv::report {

// A Word document with one picture per page, each page its own section of
// the page's paper size with no margins. Page pictures go into the archive
// as they arrive.
class DocxSink : public FileSink {
public:
    explicit DocxSink(QString fileName, double dpi = 150);

    void addPage(PreparedPage page) override;
    void endReport() override;

private:
    void started(const QString& name) override;
    void flushParagraph(bool sectionBreak);

    double m_dpi;
    ZipWriter m_zip;
    int m_pages = 0;
    QString m_body;
    QString m_pendingParagraph;  // the last page's picture, waiting to learn whether a page follows
    QString m_pendingSection;
    QString m_relationships;
};

}  // namespace orv::report
