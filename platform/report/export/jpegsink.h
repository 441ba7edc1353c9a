#pragma once

#include "platform/report/export/exportsink.h"

namespace orv::report {

// One JPEG per page, each of the page's size at the chosen resolution: the
// first page under the name the user gave ("name.jpg"), so that a one-page
// report is the file asked for, and the further pages beside it as
// name_2.jpg, name_3.jpg, ... The pages arrive one by one, so the first
// one cannot wait to learn whether more follow.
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
