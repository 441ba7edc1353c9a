#pragma once

#include <QFile>

#include "platform/report/export/exportsink.h"

namespace orv::report {

// An RTF document with one picture per page, each page a section of the
// page's paper size with no margins; written as pages arrive.
class RtfSink : public ExportSink {
public:
    explicit RtfSink(QString fileName, double dpi = 150);

    void beginReport(const QString& name) override;
    void addPage(PreparedPage page) override;
    void endReport() override;

    static QByteArray escaped(const QString& text);

private:
    bool write(const QByteArray& bytes);
    void writeHeader(QSizeF paper);

    QString m_fileName;
    double m_dpi;
    QFile m_file;
    QString m_title;
    bool m_begun = false;
    int m_pages = 0;
};

}  // namespace orv::report
