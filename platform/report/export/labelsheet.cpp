#include "platform/report/export/labelsheet.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "platform/report/render/millimetres.h"

namespace orv::report {

namespace {

constexpr double kEpsilon = 0.01;  // mm: what the layout's own rounding leaves

// The distinct values, sorted; values closer than kEpsilon are one.
QVector<double> distinct(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    QVector<double> out;
    for (double v : values)
        if (out.isEmpty() || v - out.last() > kEpsilon)
            out << v;
    return out;
}

qsizetype indexOf(const QVector<double>& values, double v)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        if (std::abs(values[i] - v) <= kEpsilon)
            return i;
    return -1;
}

// Labels of one size at these starts do not overlap.
bool apart(const QVector<double>& starts, double size)
{
    for (qsizetype i = 1; i < starts.size(); ++i)
        if (starts[i] - starts[i - 1] < size - kEpsilon)
            return false;
    return true;
}

// Where spans can be cut apart: between each run of overlapping spans and
// the next (spans that only touch are apart).
QVector<double> cutsOf(QVector<std::pair<double, double>> spans)
{
    std::sort(spans.begin(), spans.end());
    QVector<double> out;
    for (qsizetype i = 0; i < spans.size(); ++i) {
        double end = spans[i].second;
        while (i + 1 < spans.size() && spans[i + 1].first < end - kEpsilon)
            end = std::max(end, spans[++i].second);
        if (i + 1 < spans.size())
            out << std::max(end, (end + spans[i + 1].first) / 2);
    }
    return out;
}

bool inside(const QRectF& inner, const QRectF& outer)
{
    return inner.left() >= outer.left() - kEpsilon && inner.top() >= outer.top() - kEpsilon
           && inner.right() <= outer.right() + kEpsilon && inner.bottom() <= outer.bottom() + kEpsilon;
}

bool isPicture(const WordShape& s) { return s.kind == WordShape::Kind::Image && s.key >= 0; }

bool flowable(const WordShape& s) { return s.kind == WordShape::Kind::Text || s.kind == WordShape::Kind::Image; }

}  // namespace

QMarginsF LabelSheet::margins(const QSizeF& paper) const
{
    double width = 0;
    double height = 0;
    for (double w : columns)
        width += w;
    for (const SheetRow& row : rows)
        height += row.height;
    return QMarginsF(origin.x(), origin.y(), std::max(0.0, paper.width() - origin.x() - width),
                     std::max(0.0, paper.height() - origin.y() - height - kSheetTrailingRoom));
}

QVector<long> LabelSheet::edgeTwips(const QVector<double>& tracks)
{
    QVector<long> edges;
    double at = 0;
    for (double t : tracks)
        edges << mmToTwips(at += t);
    return edges;
}

struct LabelSheetLayout::Label {
    QPointF origin;             // on the paper
    QVector<WordShape> shapes;  // in painting order
    QVector<bool> flowed;
};

// The cuts every label of a page shares: rows of the label where no text
// or picture of any label crosses from one to the next, and in each row
// the columns where none crosses.
struct LabelSheetLayout::Cuts {
    QVector<double> rowEdges;             // from 0 to the label's height
    QVector<QVector<double>> columnCuts;  // each row's, inside the label
    QVector<double> columnEdges;          // all rows' cuts, from 0 to the label's width
};

LabelSheetLayout::Cuts LabelSheetLayout::cuts(const QVector<Label>& labels, const QSizeF& size)
{
    const QRectF whole(QPointF(), size);
    const auto spans = [&](double top, double bottom, bool across) {
        QVector<std::pair<double, double>> out;
        for (const Label& label : labels)
            for (const WordShape& s : label.shapes) {
                const QRectF r = s.rect.translated(-label.origin);
                if (flowable(s) && inside(r, whole) && r.top() >= top - kEpsilon && r.bottom() <= bottom + kEpsilon)
                    out << (across ? std::pair{r.left(), r.right()} : std::pair{r.top(), r.bottom()});
            }
        return out;
    };
    const QVector<double> rows =
        QVector<double>{0} + cutsOf(spans(0, size.height(), false)) + QVector<double>{size.height()};
    Cuts c;
    c.rowEdges << 0;
    for (qsizetype b = 0; b + 1 < rows.size(); ++b) {
        const QVector<double> across = cutsOf(spans(rows[b], rows[b + 1], true));
        // Rows of one cell each are one row: a cell stacks its paragraphs anyway.
        if (across.isEmpty() && !c.columnCuts.isEmpty() && c.columnCuts.last().isEmpty()) {
            c.rowEdges.last() = rows[b + 1];
        } else {
            c.columnCuts << across;
            c.rowEdges << rows[b + 1];
        }
    }
    c.columnEdges << 0;
    for (const QVector<double>& row : std::as_const(c.columnCuts))
        c.columnEdges += row;
    c.columnEdges = distinct(c.columnEdges << size.width());
    return c;
}

std::optional<LabelSheet> LabelSheetLayout::layout(const PreparedPage& page)
{
    if (page.cells.isEmpty())
        return std::nullopt;
    const QSizeF size = page.cells.first().rect.size();
    QVector<double> lefts, tops;
    for (const PreparedCell& c : page.cells) {
        if (std::abs(c.rect.width() - size.width()) > kEpsilon || std::abs(c.rect.height() - size.height()) > kEpsilon
            || c.first < 0 || c.count < 0 || c.first + c.count > page.items.size())
            return std::nullopt;
        lefts << c.rect.left();
        tops << c.rect.top();
    }
    lefts = distinct(lefts);
    tops = distinct(tops);
    if (size.isEmpty() || !apart(lefts, size.width()) || !apart(tops, size.height()) || lefts.first() < 0
        || tops.first() < 0 || lefts.last() + size.width() > page.paperSize.width() + kEpsilon)
        return std::nullopt;

    QVector<Label> labels;
    QHash<qsizetype, qsizetype> labelAt;  // by row * columns + column
    QVector<bool> inLabel(page.items.size(), false);
    for (const PreparedCell& c : page.cells) {
        Label label{c.rect.topLeft(), {}, {}};
        const qsizetype at = indexOf(tops, c.rect.top()) * lefts.size() + indexOf(lefts, c.rect.left());
        if (labelAt.contains(at))
            return std::nullopt;  // two records at one place
        labelAt.insert(at, labels.size());
        label.shapes = wordShapes(page.items, c.first, c.count, m_dpi, m_textOffsets);
        joinPictures(label.shapes);
        label.flowed.fill(false, label.shapes.size());
        labels << label;
        std::fill(inLabel.begin() + c.first, inLabel.begin() + c.first + c.count, true);
    }

    LabelSheet sheet;
    sheet.origin = QPointF(lefts.first(), tops.first());
    // The last row gives up what the paragraph after the table needs.
    const double shortBy = tops.last() + size.height() + kSheetTrailingRoom - page.paperSize.height();
    if (!addTracks(sheet, labels, labelAt, cuts(labels, size), lefts, tops, size, std::max(0.0, shortBy)))
        return std::nullopt;

    // What lies outside the labels (a heading, a footer) first, in its
    // order; then what of each label did not flow.
    for (qsizetype i = 0; i < page.items.size(); ++i)
        if (!inLabel[i])
            sheet.positioned += wordShapes(page.items, i, 1, m_dpi, m_textOffsets);
    for (const Label& label : std::as_const(labels))
        for (qsizetype i = 0; i < label.shapes.size(); ++i)
            if (!label.flowed[i])
                sheet.positioned << label.shapes[i];
    makeSymbolsOpaque(sheet);
    return sheet;
}

// A code's bars on white wherever nothing of the page lies under them, to
// be stored as a grey picture of one bit a pixel: a word processor keeps
// such a picture as it is, where one with a transparent background costs
// it a colour picture and a mask to write, for each of the thousands of
// codes of a sheet. What a code lies over keeps showing through its
// background.
void LabelSheetLayout::makeSymbolsOpaque(LabelSheet& sheet)
{
    for (SheetRow& row : sheet.rows)
        for (SheetCell& cell : row.cells)
            for (SheetBlock& block : cell.blocks) {
                QImage& image = block.shape.image;
                if (block.shape.kind != WordShape::Kind::Image || block.shape.key >= 0
                    || image.format() != QImage::Format_Mono)
                    continue;
                const bool covers = std::any_of(sheet.positioned.begin(), sheet.positioned.end(), [&](const WordShape& s) {
                    return s.rect.normalized().adjusted(-0.01, -0.01, 0.01, 0.01).intersects(block.shape.rect);
                });
                if (!covers)
                    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
            }
}

// The table's columns and rows: each label's cut up, the gaps between
// labels empty columns and rows; the labels' contents flowed into their
// cells. Fails where the last row has no room left.
bool LabelSheetLayout::addTracks(LabelSheet& sheet, QVector<Label>& labels, const QHash<qsizetype, qsizetype>& labelAt,
                                 const Cuts& cuts, const QVector<double>& lefts, const QVector<double>& tops,
                                 const QSizeF& size, double shortBy)
{
    QVector<bool> gapAfter;
    for (qsizetype i = 0; i < lefts.size(); ++i) {
        for (qsizetype k = 0; k + 1 < cuts.columnEdges.size(); ++k)
            sheet.columns << cuts.columnEdges[k + 1] - cuts.columnEdges[k];
        const double gap = i + 1 < lefts.size() ? lefts[i + 1] - lefts[i] - size.width() : 0;
        gapAfter << (gap > kEpsilon);
        if (gap > kEpsilon)
            sheet.columns << gap;
    }
    for (qsizetype j = 0; j < tops.size(); ++j) {
        for (qsizetype b = 0; b < cuts.columnCuts.size(); ++b) {
            SheetRow row;
            row.height = cuts.rowEdges[b + 1] - cuts.rowEdges[b];
            if (j + 1 == tops.size() && b + 1 == cuts.columnCuts.size())
                row.height -= shortBy;
            if (row.height <= 0)
                return false;
            const QVector<double> edges = QVector<double>{0} + cuts.columnCuts[b] + QVector<double>{size.width()};
            for (qsizetype i = 0; i < lefts.size(); ++i) {
                const auto found = labelAt.constFind(j * lefts.size() + i);
                for (qsizetype k = 0; k + 1 < edges.size(); ++k) {
                    SheetCell cell;
                    cell.span = int(indexOf(cuts.columnEdges, edges[k + 1]) - indexOf(cuts.columnEdges, edges[k]));
                    if (found != labelAt.constEnd())
                        cell.blocks = flowCell(labels[found.value()],
                                               QRectF(edges[k], cuts.rowEdges[b], edges[k + 1] - edges[k], row.height));
                    row.cells << cell;
                }
                if (gapAfter[i])
                    row.cells << SheetCell{};
            }
            sheet.rows << row;
        }
        const double gap = j + 1 < tops.size() ? tops[j + 1] - tops[j] - size.height() : 0;
        if (gap > kEpsilon)
            sheet.rows << SheetRow{gap, {SheetCell{int(sheet.columns.size()), {}}}};
    }
    return true;
}

// The paragraphs of a label's cell (area: in the label), top to bottom.
QVector<SheetBlock> LabelSheetLayout::flowCell(Label& label, const QRectF& area) const
{
    QVector<qsizetype> order;
    for (qsizetype i = 0; i < label.shapes.size(); ++i)
        if (!label.flowed[i] && flowable(label.shapes[i])
            && inside(label.shapes[i].rect.translated(-label.origin), area))
            order << i;
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return label.shapes[a].rect.top() < label.shapes[b].rect.top(); });
    const QRectF cell = area.translated(label.origin);
    QVector<SheetBlock> blocks;
    double cursor = 0;
    double lastBottom = 0;
    for (qsizetype i : std::as_const(order)) {
        if (const auto block = flow(label.shapes[i], cell, cursor, lastBottom)) {
            blocks << *block;
            label.flowed[i] = true;
        }
    }
    return blocks;
}

// The paragraph of a text or picture that starts below what comes before
// it and ends inside the cell, as our own pages set it: a text's lines at
// its box's top (or where its vertical alignment puts them), its sides the
// box's less the padding. Nothing when it would not land where it prints.
std::optional<SheetBlock> LabelSheetLayout::flow(const WordShape& shape, const QRectF& cell, double& cursor,
                                                 double& lastBottom) const
{
    const QRectF r = shape.rect.translated(-cell.topLeft());
    if (!inside(r, QRectF(QPointF(), cell.size())) || r.top() < lastBottom - kEpsilon)
        return std::nullopt;
    SheetBlock block;
    block.shape = shape;
    if (shape.kind == WordShape::Kind::Image) {
        if (r.top() < cursor - kEpsilon)
            return std::nullopt;
        block.spaceBefore = std::max(0.0, r.top() - cursor);
        block.leftIndent = r.left();
        cursor = lastBottom = r.bottom();
        return block;
    }
    const double padded = m_measurer.height(shape.text, shape.font, r.width(), shape.wordWrap);
    // A text that runs wider than its box without wrapping would wrap in
    // the word processor.
    if (!shape.wordWrap && m_measurer.height(shape.text, shape.font, r.width(), true) > padded + kEpsilon)
        return std::nullopt;
    // A text taller than its box is cut off on our pages; its lines may
    // reach into the box's padding (the digits under a code have a box
    // just their height), no farther.
    const double used = padded - 2 * kTextPaddingY;
    const double room = r.height() - 2 * kTextPaddingY;
    const double line = m_measurer.lineHeight(shape.font);
    if (used <= 0 || line <= 0 || used > r.height() + kEpsilon)
        return std::nullopt;
    const int lines = std::max(1, int(std::lround(used / line)));
    double top = r.top() + kTextPaddingY;
    if (shape.vAlign == VAlign::Center)
        top += std::max(0.0, room - used) / 2;
    else if (shape.vAlign == VAlign::Bottom)
        top += std::max(0.0, room - used);
    if (top < cursor - kEpsilon || top + used > cell.height() + kEpsilon)
        return std::nullopt;
    block.shape.topOffset = 0;
    block.spaceBefore = std::max(0.0, top - cursor);
    block.lineHeight = used / lines;
    block.leftIndent = r.left() + kTextPaddingX;
    block.rightIndent = cell.width() - r.right() + kTextPaddingX;
    cursor = std::max(cursor, top) + used;
    lastBottom = r.bottom();
    return block;
}

// Pictures side by side in one row (a label's care symbols) are one
// picture: a word processor spends about as long on every picture it
// places as on a page of text.
void LabelSheetLayout::joinPictures(QVector<WordShape>& shapes)
{
    QVector<bool> used(shapes.size(), false);
    QVector<WordShape> out;
    for (qsizetype i = 0; i < shapes.size(); ++i) {
        if (used[i])
            continue;
        const WordShape& first = shapes[i];
        QVector<const WordShape*> row{&first};
        if (isPicture(first)) {
            for (qsizetype j = i + 1; j < shapes.size(); ++j) {
                const WordShape& s = shapes[j];
                if (!used[j] && isPicture(s) && std::abs(s.rect.top() - first.rect.top()) <= kEpsilon
                    && std::abs(s.rect.height() - first.rect.height()) <= kEpsilon) {
                    row << &s;
                    used[j] = true;
                }
            }
        }
        if (row.size() == 1) {
            out << first;
            continue;
        }
        std::sort(row.begin(), row.end(),
                  [](const WordShape* a, const WordShape* b) { return a->rect.left() < b->rect.left(); });
        bool apart = true;
        QRectF span;
        for (qsizetype k = 0; k < row.size(); ++k) {
            apart = apart && (k == 0 || row[k]->rect.left() >= row[k - 1]->rect.right() - kEpsilon);
            span = span.united(row[k]->rect);
        }
        if (!apart) {  // overlapping pictures keep their own order
            for (const WordShape* s : std::as_const(row))
                out << *s;
            continue;
        }
        WordShape joined = first;
        joined.rect = span;
        joined.image = strip(row, span);
        joined.key = joined.image.cacheKey();
        out << joined;
    }
    shapes = std::move(out);
}

QImage LabelSheetLayout::strip(const QVector<const WordShape*>& parts, const QRectF& span)
{
    QByteArray signature;
    for (const WordShape* p : parts) {
        const QRectF r = p->rect.translated(-span.topLeft());
        for (qint64 v : {p->key, qint64(std::lround(r.left() * 100)), qint64(std::lround(r.width() * 100)),
                         qint64(std::lround(r.height() * 100))})
            signature.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    if (auto it = m_strips.constFind(signature); it != m_strips.constEnd())
        return it.value();
    // The finest of the pictures' resolutions, up to that of the drawn symbols.
    double perMm = 1;
    for (const WordShape* p : parts)
        perMm = std::max({perMm, p->image.width() / p->rect.width(), p->image.height() / p->rect.height()});
    perMm = std::min(perMm, m_dpi / kMmPerInch);
    // Transparent white between the pictures: a viewer that smooths the
    // image as it scales it mixes the colour of transparent pixels into
    // the pictures' edges, and black ones would draw a grey seam there.
    QImage image(std::max(1, int(std::ceil(span.width() * perMm))), std::max(1, int(std::ceil(span.height() * perMm))),
                 QImage::Format_ARGB32);
    image.fill(qRgba(255, 255, 255, 0));
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (const WordShape* p : parts) {
            const QRectF r = p->rect.translated(-span.topLeft());
            painter.drawImage(QRectF(r.left() * perMm, r.top() * perMm, r.width() * perMm, r.height() * perMm),
                              p->image);
        }
    }
    // Sheets repeat a few combinations of symbols; a report of many distinct
    // ones stores the later ones at every use rather than keep them all.
    if (m_strips.size() < 512)
        m_strips.insert(signature, image);
    return image;
}

}  // namespace orv::report
