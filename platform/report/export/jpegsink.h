#pragma once

#include "platform/report/export/exportsink.h"

namespace orv::report {

// One JPEG per page: "name.jpg" becomes name_1.jpg, name_2.jpg, ..., each
// of the page's size at the chosen resolution.
class JpegSink : public ExportSink {
public:
    explicit JpegSink(const QString& fileName, double dpi = 150, int quality = 90);

    void addPage(PreparedPage page) override;

    static QString pageFileName(const QString& fileName, int pageNumber);

private:
    QString m_fileName;
    double m_dpi;
    int m_quality;
    int m_pages = 0;
};

}  // namespace orv::report
