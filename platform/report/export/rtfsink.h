#pragma once

#include <QHash>

#include "platform/report/export/filesink.h"
#include "platform/report/export/labelsheet.h"
#include "platform/report/export/wordpage.h"

namespace orv::report {

// An RTF document whose pages are the prepared pages: each a section of its
// paper size and margins, every text a frame at its place with its font,
// size, style, colour and alignment, frames and lines as drawn shapes, and
// pictures and barcodes as pictures in frames. A label sheet is a table of
// its labels, their texts paragraphs in the cells. RTF has no way to share a
// picture, so a repeated one is written at every use (encoded once). The
// font and colour tables come first in the file and are known only at the
// end, so the body is kept until then.
class RtfSink : public FileSink {
public:
    // symbolDpi: the resolution barcodes and check boxes are drawn at.
    explicit RtfSink(QString fileName, double symbolDpi = kWordSymbolDpi);

    void addPage(PreparedPage page) override;
    void endReport() override;

    static QByteArray escaped(const QString& text);

private:
    void started(const QString& name) override { m_title = name; }
    QByteArray table(const LabelSheet& sheet);
    QByteArray cellParagraph(const SheetBlock& block);
    QByteArray runStart(const FontSpec& font);
    QByteArray textFrame(const WordShape& shape);
    QByteArray pictureFrame(const WordShape& shape);
    QByteArray drawnShape(const WordShape& shape);
    const QByteArray& pictureData(const WordShape& shape);
    int fontIndex(const QString& family);
    int colorIndex(const QColor& color);

    double m_symbolDpi;
    LabelSheetLayout m_sheets;
    QString m_title;
    int m_pages = 0;
    int m_shapes = 0;
    bool m_behindText = false;  // the page's drawn shapes go under its text
    QSizeF m_firstPaper{210, 297};
    QByteArray m_body;
    QStringList m_fonts;
    QList<QRgb> m_colors;
    QHash<qint64, QByteArray> m_pictures;
    QHash<QByteArray, QByteArray> m_drawn;
};

}  // namespace orv::report
