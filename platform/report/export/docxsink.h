#pragma once

#include <QHash>

#include "platform/report/export/filesink.h"
#include "platform/report/export/labelsheet.h"
#include "platform/report/export/wordpage.h"
#include "platform/report/export/zipwriter.h"

namespace orv::report {

// A Word document whose pages are the prepared pages: each a section of its
// paper size and margins, every text a text box at its place with its font,
// size, style, colour and alignment, frames and lines as drawn lines, and
// pictures and barcodes as images, each distinct image stored once. A label
// sheet is a table of its labels, their texts paragraphs in the cells.
// Images go into the archive as they first appear; the document at the end.
class DocxSink : public FileSink {
public:
    // symbolDpi: the resolution barcodes and check boxes are drawn at.
    explicit DocxSink(QString fileName, double symbolDpi = kWordSymbolDpi);

    void addPage(PreparedPage page) override;
    void endReport() override;

private:
    void started(const QString& name) override;
    void flushPage(bool sectionBreak);
    QString shapeXml(const WordShape& shape);
    QString anchor(const QRectF& rect, const QString& graphic);
    QString textBox(const WordShape& shape);
    QString table(const LabelSheet& sheet);
    QString inlinePicture(const SheetBlock& block);
    QString lineShape(const WordShape& shape);
    QString boxShape(const WordShape& shape);
    QString picture(const WordShape& shape);
    // The relationship of an image, adding it to the archive the first time.
    QString imageRelationship(const WordShape& shape);

    double m_symbolDpi;
    ZipWriter m_zip;
    int m_shapes = 0;
    bool m_behindText = false;  // the page's shapes go under its text
    QString m_body;
    LabelSheetLayout m_sheets;
    QString m_pendingTable;  // the last page's table, shapes and section, waiting to learn whether a page follows
    QString m_pendingRuns;
    QString m_pendingSection;
    QString m_relationships;
    QHash<qint64, QString> m_pictureIds;
    QHash<QByteArray, QString> m_drawnIds;
};

}  // namespace orv::report
