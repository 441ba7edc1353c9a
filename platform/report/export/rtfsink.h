#pragma once

#include "platform/report/export/filesink.h"

namespace orv::report {

// An RTF document with one picture per page, each page a section of the
// page's paper size with no margins; written as pages arrive.
class RtfSink : public FileSink {
public:
    explicit RtfSink(QString fileName, double dpi = 150);

    void addPage(PreparedPage page) override;
    void endReport() override;

    static QByteArray escaped(const QString& text);

private:
    void started(const QString& name) override { m_title = name; }
    void writeHeader(QSizeF paper);

    double m_dpi;
    QString m_title;
    int m_pages = 0;
};

}  // namespace orv::report
