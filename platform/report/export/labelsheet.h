#pragma once

#include <optional>

#include <QHash>
#include <QMarginsF>

#include "platform/report/export/wordpage.h"
#include "platform/report/prepare/textmeasurer.h"

// A label sheet as a word processor lays labels out: a page whose records
// were printed side by side as cells of one size on a regular grid becomes
// one table, and a label's texts and pictures become paragraphs in its
// cells, each at its place below the one before. A label is cut into rows
// where nothing crosses from one to the next, and a row into cells where
// nothing crosses (a text column beside a QR code), the same cuts for
// every label of the page; the gaps between labels are empty columns and
// rows. What does not flow so (a text beside or over another within a
// cell, lines and boxes) keeps its place on the page. A word processor
// loads and lays out such a table many times faster than the same texts
// and pictures each in a frame of its own. Shared by the DOCX and RTF
// exports.
namespace orv::report {

// A paragraph of a cell: a text, or a picture alone on its line.
struct SheetBlock {
    WordShape shape;         // Text or Image
    double spaceBefore = 0;  // mm from the block before (or the cell's top)
    double lineHeight = 0;   // texts: mm from one line to the next, exactly
    double leftIndent = 0;   // mm from the cell's left side
    double rightIndent = 0;  // texts: mm from the cell's right side
};

struct SheetCell {
    int span = 1;  // columns of the table it covers
    QVector<SheetBlock> blocks;
};

struct SheetRow {
    double height = 0;         // mm, exactly
    QVector<SheetCell> cells;  // left to right, their spans adding up to all columns
};

struct LabelSheet {
    QPointF origin;           // the table's top-left corner, mm from the paper's
    QVector<double> columns;  // widths in mm
    QVector<SheetRow> rows;
    QVector<WordShape> positioned;  // everything else on the page, in painting order

    // The page margins that put the table at its place on the paper.
    QMarginsF margins(const QSizeF& paper) const;
    // The far edges of tracks from the first one's start, in twips,
    // without rounding errors that add up across the page.
    static QVector<long> edgeTwips(const QVector<double>& tracks);
};

// Room left under the table for the paragraph that follows it (a word
// processor puts one after every table): without it, that paragraph would
// begin a page of its own.
inline constexpr double kSheetTrailingRoom = 0.6;

class LabelSheetLayout {
public:
    // symbolDpi and textOffsets: as wordShapes() takes them, for what keeps its place.
    LabelSheetLayout(double symbolDpi, bool textOffsets) : m_dpi(symbolDpi), m_textOffsets(textOffsets) {}

    // Nothing when the page is no such sheet.
    std::optional<LabelSheet> layout(const PreparedPage& page);

private:
    struct Label;
    struct Cuts;
    static Cuts cuts(const QVector<Label>& labels, const QSizeF& size);
    bool addTracks(LabelSheet& sheet, QVector<Label>& labels, const QHash<qsizetype, qsizetype>& labelAt,
                   const Cuts& cuts, const QVector<double>& lefts, const QVector<double>& tops, const QSizeF& size,
                   double shortBy);
    QVector<SheetBlock> flowCell(Label& label, const QRectF& area) const;
    std::optional<SheetBlock> flow(const WordShape& shape, const QRectF& cell, double& cursor,
                                   double& lastBottom) const;
    static void makeSymbolsOpaque(LabelSheet& sheet);
    void joinPictures(QVector<WordShape>& shapes);
    QImage strip(const QVector<const WordShape*>& parts, const QRectF& span);

    double m_dpi;
    bool m_textOffsets;
    TextMeasurer m_measurer;
    QHash<QByteArray, QImage> m_strips;  // by their pictures and places: one image for every use
};

}  // namespace orv::report
