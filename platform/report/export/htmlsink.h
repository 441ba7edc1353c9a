#pragma once

#include <QHash>
#include <QTextStream>

#include "platform/report/export/filesink.h"

namespace orv::report {

// One HTML file: each page a block of its paper size (and, in print, a
// paper of that size), each item placed absolutely in millimetres.
// Pictures, barcodes and check boxes are image elements with their PNG/JPEG
// data in the file; a picture repeated on many pages is encoded once.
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
    void writeBlock(const QString& box, const QString& style);
    void writeFrame(const PreparedItem& item);
    void writeImage(const QRectF& rect, const QString& source);
    QString pageName(QSizeF paper);
    QString pictureSource(const QImage& image);
    QString renderedSource(const QImage& image);

    double m_imageDpi;
    QTextStream m_out;
    QHash<qint64, QString> m_pictureSources;
    QHash<QByteArray, QString> m_renderedSources;
    QHash<QString, QString> m_pageNames;
};

}  // namespace orv::report
