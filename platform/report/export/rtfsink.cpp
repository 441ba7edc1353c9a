/*
 * Builds an RTF document in memory, page by page, and writes it when the report ends. Each page
 * becomes a section: a label sheet turns into a table with the rest placed around it, and any
 * other page into frames and drawn shapes. Text runs refer to fonts and colours by index, and the
 * tables behind those indexes grow as runs are made; since RTF wants these tables ahead of the
 * text, the head is put together last.
 */
#include "platform/report/export/rtfsink.h"

#include <cmath>

#include <QBuffer>
#include <QCryptographicHash>

#include "platform/report/render/millimetres.h"

namespace orv::report {

namespace {

QByteArray twips(double mm) { return QByteArray::number(qlonglong(mmToTwips(mm))); }
QByteArray emuText(double mm) { return QByteArray::number(qlonglong(std::lround(mm * 36000.0))); }

// \sectd clears what the section before had set, so size and margins are stated anew for each
// page. The width is already the larger one on a landscape page; the flag does not swap the two.
QByteArray rtfSection(const QSizeF& paper, const QMarginsF& m)
{
    QByteArray s = "\\sectd\\pgwsxn" + twips(paper.width()) + "\\pghsxn" + twips(paper.height()) + "\\marglsxn"
                   + twips(m.left()) + "\\margrsxn" + twips(m.right()) + "\\margtsxn" + twips(m.top()) + "\\margbsxn"
                   + twips(m.bottom());
    if (paper.width() > paper.height())
        s += "\\lndscpsxn";
    return s + "\n";
}

// Breaks the hex digits into lines of 128, that is 64 bytes each; RTF readers skip the line ends.
// For 200 bytes there are 400 digits in 4 lines, 404 characters, just what is reserved.
QByteArray hexLines(const QByteArray& data)
{
    const QByteArray hex = data.toHex();
    QByteArray out;
    out.reserve(hex.size() + hex.size() / 128 + 1);
    for (qsizetype i = 0; i < hex.size(); i += 128)
        out += hex.mid(i, 128) + '\n';
    return out;
}

QByteArray alignment(HAlign h)
{
    switch (h) {
        case HAlign::Left:
            return "\\ql";
        case HAlign::Center:
            return "\\qc";
        case HAlign::Right:
            return "\\qr";
        case HAlign::Justify:
            return "\\qj";
    }
    return "\\ql";
}

// A frame placed on the page, of exactly its box's size.
QByteArray framePosition(const QRectF& r)
{
    // The minus after \absh makes the height exact rather than a minimum. The 0.1 mm floor matters
    // for a box smaller than its padding, whose inner rectangle has a negative size: zero would
    // mean an automatic size, and a negative number would spoil the control word.
    return "\\pard\\plain\\phpg\\posx" + twips(r.left()) + "\\pvpg\\posy" + twips(r.top()) + "\\absw"
           + twips(std::max(0.1, r.width())) + "\\absh-" + twips(std::max(0.1, r.height())) + "\\dxfrtext0\\dfrmtxtx0\\dfrmtxty0";
}

// The value goes in unescaped, so pass only plain numbers, as drawnShape() does.
QByteArray property(const char* name, const QByteArray& value)
{
    return QByteArray("{\\sp{\\sn ") + name + "}{\\sv " + value + "}}";
}

// Red is the lowest byte here: (255, 128, 0) gives 255 + 128 * 256 = 33023.
QByteArray bgr(const QColor& c) { return QByteArray::number(c.red() + c.green() * 256 + c.blue() * 65536); }

// Qt's own PNG writer steps in when greyPng() returns nothing.
QByteArray encodedPng(const QImage& image)
{
    QByteArray bytes = greyPng(image);
    if (!bytes.isEmpty())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

}  // namespace

// The sheet layout gets the same resolution and text-offset flag as addPage() gives wordShapes(),
// so that shapes from either path can go through the same frame code.
RtfSink::RtfSink(QString fileName, double symbolDpi)
    : FileSink(std::move(fileName)), m_symbolDpi(symbolDpi), m_sheets(symbolDpi, true)
{}

QByteArray RtfSink::escaped(const QString& text)
{
    QByteArray out;
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}')
            out += '\\' + QByteArray(1, char(u));
        else if (u == '\n')
            out += "\\line ";
        else if (u == '\t')
            out += "\\tab ";
        else if (u >= 0x20 && u < 0x80)
            out += char(u);
        else if (u >= 0x20)
            out += "\\u" + QByteArray::number(static_cast<short>(u)) + '?';
    }
    return out;
}

void RtfSink::addPage(PreparedPage page)
{
    if (!ready())
        return;
    // \sect closes the section before, so it is written ahead of every page but the first; one
    // after the last page would add an empty section.
    if (m_pages++ == 0)
        m_firstPaper = page.paperSize;
    else
        m_body += "\\sect";
    const std::optional<LabelSheet> sheet = m_sheets.layout(page);
    // A label sheet's texts are the text layer: its lines and boxes (a
    // label's background) go under it.
    m_behindText = sheet.has_value();
    m_body += rtfSection(page.paperSize, sheet ? sheet->margins(page.paperSize) : page.margins);
    if (sheet)
        m_body += table(*sheet);
    QByteArray frames;
    QByteArray shapes;
    for (const WordShape& shape : sheet ? sheet->positioned : wordShapes(page, m_symbolDpi, true)) {
        switch (shape.kind) {
            case WordShape::Kind::Text:
                frames += textFrame(shape);
                break;
            case WordShape::Kind::Image:
                frames += pictureFrame(shape);
                break;
            case WordShape::Kind::Line:
            case WordShape::Kind::Box:
                shapes += drawnShape(shape);
                break;
        }
    }
    // The page's lines and boxes hang on one small paragraph after its
    // frames, which also closes the page. Its line is exactly a point high:
    // under a full label sheet, even a line of "at least" that height
    // would begin a page of its own.
    m_body += frames + "\\pard\\plain\\sl-20\\slmult0\\sb0\\sa0\\fs2 " + shapes + "\\par\n";
}

void RtfSink::endReport()
{
    if (!ready())
        return;
    if (m_pages == 0)
        m_body += rtfSection(PreparedPage{}.paperSize, QMarginsF());
    QByteArray head = "{\\rtf1\\ansi\\ansicpg1254\\uc1\\deff0{\\fonttbl";
    // \deff0 in the head names font 0, so the table needs an entry even when no text was written.
    if (m_fonts.isEmpty())
        m_fonts << QStringLiteral("Arial");
    for (int i = 0; i < m_fonts.size(); ++i)
        head += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset162 " + escaped(m_fonts[i]) + ";}";
    // The empty entry before the first semicolon is colour 0, the automatic one; colorIndex()
    // counts from 1 for that reason.
    head += "}\n{\\colortbl;";
    for (QRgb c : std::as_const(m_colors))
        head += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) + "\\blue"
                + QByteArray::number(qBlue(c)) + ';';
    head += "}\n{\\info{\\title " + escaped(m_title) + "}{\\author Orvela}}\n\\paperw" + twips(m_firstPaper.width())
            + "\\paperh" + twips(m_firstPaper.height()) + "\\margl0\\margr0\\margt0\\margb0\n";
    if (write(head) && write(m_body) && write("}\n"))
        finish();
}

// Fixed widths and exact heights, no cell padding and no borders: the grid
// of the sheet to the twip. A cell's last paragraph ends the cell.
QByteArray RtfSink::table(const LabelSheet& sheet)
{
    const QVector<long> across = LabelSheet::edgeTwips(sheet.columns);
    QVector<double> heights;
    for (const SheetRow& row : sheet.rows)
        heights << row.height;
    const QVector<long> down = LabelSheet::edgeTwips(heights);
    QByteArray out;
    for (qsizetype r = 0; r < sheet.rows.size(); ++r) {
        // The minus makes the row height exact. It is the difference of two rounded edges, so
        // rounding does not add up down the page: edges at 567 and 1133 give rows of 567 and 566.
        out +=
            "\\trowd\\trgaph0\\trleft0\\trpaddl0\\trpaddr0\\trpaddt0\\trpaddb0\\trpaddfl3\\trpaddfr3\\trpaddft3"
            "\\trpaddfb3\\trrh-"
            + QByteArray::number(qlonglong(down[r] - (r ? down[r - 1] : 0)));
        qsizetype column = 0;
        for (const SheetCell& cell : sheet.rows[r].cells) {
            // \cellx takes a cell's right edge, which is that of the last column it spans: spans
            // of 2 and 1 end at across[1] and across[2]. A row's edges must all stand before its
            // contents, hence two passes over the cells.
            column += cell.span;
            out += "\\cellx" + QByteArray::number(qlonglong(across[column - 1]));
        }
        out += '\n';
        for (const SheetCell& cell : sheet.rows[r].cells) {
            // \cell ends a paragraph even in an empty cell; this one is set a point high so that
            // the default font size does not count.
            if (cell.blocks.isEmpty())
                out += "\\pard\\plain\\intbl\\sl-20\\slmult0\\sb0\\sa0\\fs2";
            for (qsizetype i = 0; i < cell.blocks.size(); ++i) {
                out += cellParagraph(cell.blocks[i]);
                if (i + 1 < cell.blocks.size())
                    out += "\\par\n";
            }
            out += "\\cell\n";
        }
        out += "\\row\n";
    }
    return out;
}

// A text with exact line spacing, so that its lines fall where our pages
// set them; a picture alone on its line, in a point-sized font that adds
// next to nothing under it.
QByteArray RtfSink::cellParagraph(const SheetBlock& b)
{
    const WordShape& s = b.shape;
    QByteArray out = "\\pard\\plain\\intbl\\li" + twips(b.leftIndent) + "\\sb" + twips(b.spaceBefore) + "\\sa0";
    // The line spacing stays automatic, as an exact one would cut the picture off. \picw and \pich
    // are pixels, the goal sizes the printed size in twips.
    if (s.kind == WordShape::Kind::Image)
        return out + "\\sl0\\slmult0\\fs2{\\pict\\pngblip\\picw" + QByteArray::number(s.image.width()) + "\\pich"
               + QByteArray::number(s.image.height()) + "\\picwgoal" + twips(s.rect.width()) + "\\pichgoal"
               + twips(s.rect.height()) + "\n" + pictureData(s) + "}";
    // At least 1, because \sl0 would mean automatic spacing. The space after the run's start keeps
    // a text such as "12" from being read as part of the colour number before it; the braces end
    // bold and the like with the text.
    return out + "\\ri" + twips(b.rightIndent) + "\\sl-"
           + QByteArray::number(qlonglong(std::max(1L, mmToTwips(b.lineHeight)))) + "\\slmult0" + alignment(s.hAlign)
           + '{' + runStart(s.font) + ' ' + escaped(QString(s.text).remove(u'\r')) + '}';
}

// Also enters the font and colour into the tables, so all runs must be made before endReport()
// writes the head. Sizes are in half points: 7.5 pt gives \fs15, and nothing goes below 1 pt.
QByteArray RtfSink::runStart(const FontSpec& f)
{
    QByteArray run = "\\f" + QByteArray::number(fontIndex(f.family)) + "\\fs"
                     + QByteArray::number(std::max(2L, std::lround(f.pointSize * 2))) + "\\cf"
                     + QByteArray::number(colorIndex(f.color));
    if (f.bold)
        run += "\\b";
    if (f.italic)
        run += "\\i";
    if (f.underline)
        run += "\\ul";
    return run;
}

QByteArray RtfSink::textFrame(const WordShape& s)
{
    // The box's padding is the frame's inset; an aligned text starts lower
    // by the room it leaves.
    const QRectF inner = s.rect.adjusted(kTextPaddingX, kTextPaddingY, -kTextPaddingX, -kTextPaddingY);
    return framePosition(inner) + alignment(s.hAlign) + "\\sb" + twips(s.topOffset) + "\\sa0{" + runStart(s.font) + ' '
           + escaped(QString(s.text).remove(u'\r')) + "}\\par\n";
}

QByteArray RtfSink::pictureFrame(const WordShape& s)
{
    // The reference points into a hash and holds only until the next picture is inserted.
    const QByteArray& data = pictureData(s);
    return framePosition(s.rect) + "\\sb0\\sa0\\sl0{\\pict\\pngblip\\picw" + QByteArray::number(s.image.width())
           + "\\pich" + QByteArray::number(s.image.height()) + "\\picwgoal" + twips(s.rect.width()) + "\\pichgoal"
           + twips(s.rect.height()) + "\n" + data + "}\\par\n";
}

const QByteArray& RtfSink::pictureData(const WordShape& s)
{
    // A key stands for the image alone; the printed size is written by the callers, so one entry
    // serves a picture at several sizes. What is saved is encoding time: the document still
    // carries the data at every use.
    if (s.key >= 0) {
        auto it = m_pictures.find(s.key);
        if (it == m_pictures.end())
            it = m_pictures.insert(s.key, hexLines(encodedPng(s.image)));
        return it.value();
    }
    // Without a key the image must be encoded first to be recognised; equal PNG bytes then share
    // one hex text.
    const QByteArray bytes = encodedPng(s.image);
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    auto it = m_drawn.find(digest);
    if (it == m_drawn.end())
        it = m_drawn.insert(digest, hexLines(bytes));
    return it.value();
}

QByteArray RtfSink::drawnShape(const WordShape& s)
{
    // The bounds must run left to right and top to bottom, so a line's direction moves into the
    // flip properties: x = 20 with width -5 becomes 15 to 20 with fFlipH set.
    const QRectF r = s.rect.normalized();
    const bool line = s.kind == WordShape::Kind::Line;
    QByteArray out = "{\\shp{\\*\\shpinst\\shpleft" + twips(r.left()) + "\\shptop" + twips(r.top()) + "\\shpright"
                     + twips(r.right()) + "\\shpbottom" + twips(r.bottom())
                     + "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpwrk0\\shpfblwtxt"
                     + (m_behindText ? "1" : "0") + "\\shpz" + QByteArray::number(m_shapes) + "\\shplid"
                     + QByteArray::number(1025 + m_shapes);
    // Counts on through the whole document, which keeps shape ids unique and stacks later shapes
    // above earlier ones.
    ++m_shapes;
    out += property("shapeType", line ? "20" : "1");
    if (line) {
        out += property("fFlipH", s.rect.width() < 0 ? "1" : "0");
        out += property("fFlipV", s.rect.height() < 0 ? "1" : "0");
    }
    // A fill with any opacity is written as fully opaque, since bgr() drops the alpha. Fill and
    // line are stated even when off, because a reader takes both as on by default.
    const bool filled = !line && s.fill.isValid() && s.fill.alpha() > 0;
    out += property("fFilled", filled ? "1" : "0");
    if (filled)
        out += property("fillColor", bgr(s.fill));
    out += property("fLine", s.lineWidth > 0 ? "1" : "0");
    if (s.lineWidth > 0)
        out += property("lineColor", bgr(s.lineColor)) + property("lineWidth", emuText(s.lineWidth));
    return out + "}}";
}

int RtfSink::fontIndex(const QString& family)
{
    qsizetype i = m_fonts.indexOf(family);
    // New families go at the end: the body already holds the earlier indexes, so entries must not
    // be moved or removed.
    if (i < 0) {
        m_fonts << family;
        i = m_fonts.size() - 1;
    }
    return int(i);
}

int RtfSink::colorIndex(const QColor& color)
{
    // rgb() leaves out the alpha, so colours that differ only in transparency share an entry.
    const QRgb rgb = color.rgb();
    qsizetype i = m_colors.indexOf(rgb);
    if (i < 0) {
        m_colors << rgb;
        i = m_colors.size() - 1;
    }
    return int(i) + 1;
}

}  // namespace orv::report
