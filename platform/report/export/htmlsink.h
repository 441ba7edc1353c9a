#pragma once

#include <QHash>
#include <QTextStream>

#include "platform/report/export/filesink.h"

namespace orv::report {

// One HTML file: each page a block of its paper size, each item a block
// placed absolutely in millimetres. Pictures, barcodes and check boxes are
// embedded as PNG/JPEG data; a picture repeated on many pages is embedded once.
class HtmlSink : public FileSink {
public:
    explicit HtmlSink(QString fileName, double imageDpi = 300);

    void addPage(PreparedPage page) override;
    void endReport() override;

private:
    void started(const QString& name) override;
    void writeItem(const PreparedItem& item);
    void writeText(const PreparedItem& item, const QString& box);
    void writeLine(const PreparedItem& item);
    void writeImageBlock(const PreparedItem& item, const QString& box, const QString& imageClass, bool contain);
    QString imageClass(qint64 key, const QImage& image, bool photo);

    double m_imageDpi;
    QTextStream m_out;
    QHash<qint64, QString> m_pictureClasses;
    QHash<QByteArray, QString> m_renderedClasses;
};

}  // namespace orv::report
