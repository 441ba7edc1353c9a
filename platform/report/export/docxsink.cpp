/*
 * Writes prepared pages as a Word document: a zip of XML parts in which texts, lines, boxes and
 * pictures keep their measured places. The fixed parts go into the zip at the start and pictures
 * as soon as they are first met, while the body and the picture relationships grow in memory and
 * are written at the end, when they are complete. A page that the sheet layout accepts becomes a
 * table with its remaining shapes anchored behind the text; another page becomes anchored shapes
 * alone. The newest page is held back as pending, because Word keeps the last page's section
 * properties in a different place from those of the pages before it. A failed write is recorded on
 * the sink, and the page and table loops check for it and stop.
 */
#include "platform/report/export/docxsink.h"

#include <cmath>

#include <QBuffer>
#include <QCryptographicHash>

#include "platform/report/render/millimetres.h"

namespace orv::report {

namespace {

// Millimetres to EMU, the length unit of DrawingML, 36000 to the millimetre: 25.4 mm gives 914400,
// one inch. Section, table and paragraph measures are in twips instead and go through mmToTwips.
long emu(double mm) { return std::lround(mm * 36000.0); }

// Word needs a content type for every part of the package. The png and jpeg entries match the two
// file extensions imageRelationship writes, so a further picture format needs its own entry here.
const char* const kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Default Extension=\"png\" ContentType=\"image/png\"/>"
    "<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/docProps/core.xml\" "
    "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
    "</Types>";

// The targets must equal the names under which the parts are added: docProps/core.xml in started,
// word/document.xml in endReport.
const char* const kPackageRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" "
    "Target=\"docProps/core.xml\"/>"
    "</Relationships>";

const char* const kCoreProperties =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
    "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>%1</dc:title><dc:creator>Orvela</dc:creator>"
    "</cp:coreProperties>";

// Leaves w:document and w:body open; endReport closes them. The XML fragments built below use
// these prefixes without declaring them, so a fragment with a new prefix needs its namespace here.
const char* const kDocumentHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\" "
    "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"><w:body>";

// The paragraph that holds a page's shapes: as small as a paragraph gets,
// so that it never pushes a page of its own.
const char* const kPageParagraph =
    "<w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" w:line=\"20\" w:lineRule=\"exact\"/>"
    "<w:rPr><w:sz w:val=\"2\"/></w:rPr>%1</w:pPr>%2</w:p>";

// The opening of an anchored shape up to its graphic, in pieces: a report
// has tens of thousands of them, and one pass of concatenation costs far
// less than a chain of arg() calls over the whole text.
QString anchorXml(int id, const QRectF& r, const QString& graphic, bool behindText)
{
    // The number serves twice: as relativeHeight, so that a later shape lies over an earlier one,
    // and as the drawing's id, which has to differ from shape to shape. Offsets count from the
    // corner of the page, not from its margins. Extents are at least 1 EMU, so a level line, whose
    // box has no height, still gets a box.
    const QString n = QString::number(id);
    return QStringLiteral(
               "<w:r><w:drawing><wp:anchor distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\" "
               "simplePos=\"0\" relativeHeight=\"")
           + n + (behindText ? QStringLiteral("\" behindDoc=\"1\"") : QStringLiteral("\" behindDoc=\"0\""))
           + QStringLiteral(
               " locked=\"0\" layoutInCell=\"1\" allowOverlap=\"1\">"
               "<wp:simplePos x=\"0\" y=\"0\"/><wp:positionH relativeFrom=\"page\"><wp:posOffset>")
           + QString::number(emu(r.left()))
           + QStringLiteral("</wp:posOffset></wp:positionH><wp:positionV relativeFrom=\"page\"><wp:posOffset>")
           + QString::number(emu(r.top())) + QStringLiteral("</wp:posOffset></wp:positionV><wp:extent cx=\"")
           + QString::number(std::max(1L, emu(r.width()))) + QStringLiteral("\" cy=\"")
           + QString::number(std::max(1L, emu(r.height())))
           + QStringLiteral("\"/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/><wp:wrapNone/><wp:docPr id=\"") + n
           + QStringLiteral("\" name=\"Nesne ") + n + QStringLiteral("\"/><wp:cNvGraphicFramePr/><a:graphic>") + graphic
           + QStringLiteral("</a:graphic></wp:anchor></w:drawing></w:r>");
}

// Control characters other than the tab are not allowed in XML at all: one
// of them (a vertical tab pasted from a spreadsheet) would make Word refuse
// the whole document.
QString xmlText(const QString& text)
{
    // Line feeds and carriage returns fall under the same filter, so a text must be split into
    // lines before it comes here, or its lines run together. Escaping comes last and turns &, <, >
    // and the double quote into entities, which makes the result fit for attributes such as the
    // font name too.
    QString clean;
    clean.reserve(text.size());
    for (QChar c : text)
        if (c.unicode() >= 0x20 || c == u'\t')
            clean += c;
    return clean.toHtmlEscaped();
}

// QColor::name gives "#1e90ff"; without the hash and in capitals that is "1E90FF". Alpha is not
// part of it.
QString colorHex(const QColor& color) { return color.name().mid(1).toUpper(); }

// Alpha decides only whether there is a fill: an invalid or fully transparent colour gives none,
// and a half-transparent one is written as the solid colour.
QString solidFill(const QColor& color)
{
    return color.isValid() && color.alpha() > 0
               ? QStringLiteral("<a:solidFill><a:srgbClr val=\"%1\"/></a:solidFill>").arg(colorHex(color))
               : QStringLiteral("<a:noFill/>");
}

// The width is in millimetres: 0.25 gives 9000 EMU. A width of zero or less writes an explicit "no
// line".
QString outline(double width, const QColor& color)
{
    return width > 0 ? QStringLiteral("<a:ln w=\"%1\">%2</a:ln>").arg(emu(width)).arg(solidFill(color))
                     : QStringLiteral("<a:ln><a:noFill/></a:ln>");
}

QString justification(HAlign h)
{
    switch (h) {
        case HAlign::Left:
            return QStringLiteral("left");
        case HAlign::Center:
            return QStringLiteral("center");
        case HAlign::Right:
            return QStringLiteral("right");
        // WordprocessingML calls justified text "both".
        case HAlign::Justify:
            return QStringLiteral("both");
    }
    return QStringLiteral("left");
}

// Used for text boxes only. A text in a sheet cell gets its height in the cell from the space
// before its paragraph.
QString verticalAnchor(VAlign v)
{
    switch (v) {
        case VAlign::Top:
            return QStringLiteral("t");
        case VAlign::Center:
            return QStringLiteral("ctr");
        case VAlign::Bottom:
            return QStringLiteral("b");
    }
    return QStringLiteral("t");
}

// The same properties go into the run and into the paragraph mark. Word counts font sizes in half
// points, so 10.5 pt becomes 21 and finer steps are rounded; the floor of 2 is one point. The
// family name stands in all four font slots, so that no script falls back to another font.
QString runProperties(const FontSpec& f)
{
    const QString family = xmlText(f.family);
    return QStringLiteral("<w:rPr><w:rFonts w:ascii=\"%1\" w:hAnsi=\"%1\" w:cs=\"%1\" w:eastAsia=\"%1\"/>%2%3%4"
                          "<w:color w:val=\"%5\"/><w:sz w:val=\"%6\"/><w:szCs w:val=\"%6\"/></w:rPr>")
        .arg(family, f.bold ? QStringLiteral("<w:b/><w:bCs/>") : QString(),
             f.italic ? QStringLiteral("<w:i/><w:iCs/>") : QString(),
             f.underline ? QStringLiteral("<w:u w:val=\"single\"/>") : QString(), colorHex(f.color),
             QString::number(std::max(2L, std::lround(f.pointSize * 2))));
}

// Width and height are written as the page lies, and the orientation is only a label beside them:
// A4 at 297 by 210 mm keeps the larger number as its width and is marked landscape. Square paper
// counts as portrait, the default.
QString docxSection(const QSizeF& paper, const QMarginsF& m)
{
    return QStringLiteral(
               "<w:sectPr><w:pgSz w:w=\"%1\" w:h=\"%2\"%3/>"
               "<w:pgMar w:top=\"%4\" w:right=\"%5\" w:bottom=\"%6\" w:left=\"%7\" w:header=\"0\" "
               "w:footer=\"0\" w:gutter=\"0\"/></w:sectPr>")
        .arg(mmToTwips(paper.width()))
        .arg(mmToTwips(paper.height()))
        .arg(paper.width() > paper.height() ? QStringLiteral(" w:orient=\"landscape\"") : QString())
        .arg(mmToTwips(m.top()))
        .arg(mmToTwips(m.right()))
        .arg(mmToTwips(m.bottom()))
        .arg(mmToTwips(m.left()));
}

QByteArray docxImageBytes(const QImage& image, const char* format)
{
    // For PNG the grey encoding is tried first; an empty result means it gave none, and the
    // ordinary encoder below takes over. JPEG goes straight to that encoder.
    QByteArray bytes = qstrcmp(format, "png") == 0 ? greyPng(image) : QByteArray();
    if (!bytes.isEmpty())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Quality 90 applies to JPEG; -1 leaves the choice to Qt's writer.
    image.save(&buffer, format, qstrcmp(format, "jpeg") == 0 ? 90 : -1);
    return bytes;
}

// A label's text as a paragraph of its cell: exact line spacing, so that
// its lines fall where our pages set them, whatever the word processor
// makes of the font's own spacing.
QString sheetText(const SheetBlock& b)
{
    const QString rPr = runProperties(b.shape.font);
    QString run;
    // The lines stay in one paragraph, joined by breaks: "A\nB" becomes A, a break, B. That way
    // the space before, which sets the text's height in the cell, counts once and not per line. An
    // empty line still writes its break and so keeps its room.
    const QStringList lines = QString(b.shape.text).remove(u'\r').split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i)
        run += (i ? QStringLiteral("<w:br/>") : QString()) + QStringLiteral("<w:t xml:space=\"preserve\">")
               + xmlText(lines[i]) + QStringLiteral("</w:t>");
    return QStringLiteral("<w:p><w:pPr><w:spacing w:before=\"") + QString::number(mmToTwips(b.spaceBefore))
           + QStringLiteral("\" w:after=\"0\" w:line=\"") + QString::number(std::max(1L, mmToTwips(b.lineHeight)))
           + QStringLiteral("\" w:lineRule=\"exact\"/><w:ind w:left=\"") + QString::number(mmToTwips(b.leftIndent))
           + QStringLiteral("\" w:right=\"") + QString::number(mmToTwips(b.rightIndent))
           + QStringLiteral("\"/><w:jc w:val=\"") + justification(b.shape.hAlign) + QStringLiteral("\"/>") + rPr
           + QStringLiteral("</w:pPr><w:r>") + rPr + run + QStringLiteral("</w:r></w:p>");
}

// A cell holds at least one paragraph; an empty one takes no room.
const char* const kEmptyCellParagraph =
    "<w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" w:line=\"20\" w:lineRule=\"exact\"/>"
    "<w:rPr><w:sz w:val=\"2\"/></w:rPr></w:pPr></w:p>";

}  // namespace

DocxSink::DocxSink(QString fileName, double symbolDpi)
    : FileSink(std::move(fileName)), m_symbolDpi(symbolDpi), m_sheets(symbolDpi, false)
{}

void DocxSink::started(const QString& name)
{
    // The chain stops at the first failure, so nothing is added to a zip that did not open. The
    // zip stays open until endReport, as pictures are added while the pages come in.
    if (!m_zip.open(&device()) || !m_zip.add(QStringLiteral("[Content_Types].xml"), kContentTypes)
        || !m_zip.add(QStringLiteral("_rels/.rels"), kPackageRelationships)
        || !m_zip.add(QStringLiteral("docProps/core.xml"),
                      QString::fromLatin1(kCoreProperties).arg(name.toHtmlEscaped()).toUtf8()))
        failWriting();
}

// Moves the pending page into the body. In Word the section properties in a paragraph end the
// section there, which also starts the next page. With three pages, the paragraphs of pages 1 and
// 2 carry their own sections, while that of page 3 stands at the end of the body; a break after
// page 3 as well would add an empty page.
void DocxSink::flushPage(bool sectionBreak)
{
    // A page that was taken in has a section text, so an empty one means that no page is waiting,
    // as before the first page.
    if (m_pendingSection.isEmpty())
        return;
    // The table comes first, since its paragraph has to follow it to close the section. Both
    // values go into one arg call, which fills the places in a single pass: a "%2" in the report's
    // own text stays as it is.
    m_body += m_pendingTable
              + QString::fromLatin1(kPageParagraph).arg(sectionBreak ? m_pendingSection : QString(), m_pendingRuns);
    m_pendingTable.clear();
    m_pendingRuns.clear();
}

void DocxSink::addPage(PreparedPage page)
{
    if (!ready())
        return;
    // Only now is it known that the page before was not the last, so it gets its section break.
    // This must happen before the pending fields are overwritten below.
    flushPage(true);
    const std::optional<LabelSheet> sheet = m_sheets.layout(page);
    // Set before any shape is built, because anchor reads it for each of them.
    m_behindText = sheet.has_value();
    QString runs;
    // A sheet's positioned shapes are those left out of the table. Without a sheet, the whole page
    // is turned into shapes. The order is kept, as the shape numbers decide what lies on top.
    for (const WordShape& shape : sheet ? sheet->positioned : wordShapes(page, m_symbolDpi, false)) {
        runs += shapeXml(shape);
        if (failed())
            return;
    }
    m_pendingTable = sheet ? table(*sheet) : QString();
    if (failed())
        return;
    m_pendingRuns = runs;
    // The table starts at the margins, so a sheet brings margins that put its grid in place. The
    // anchored shapes measure from the page and do not depend on them.
    m_pendingSection = docxSection(page.paperSize, sheet ? sheet->margins(page.paperSize) : page.margins);
}

// Fixed widths and exact heights, no cell margins and no borders: the
// grid of the sheet to the twip.
QString DocxSink::table(const LabelSheet& sheet)
{
    // Holds the right edge of each column, counted from the left of the table. Widths are
    // differences of neighbouring edges, so they add up to the table's width exactly: edges 3969,
    // 7937 and 11906 give 3969, 3968 and 3969. The sheet must have at least one column, as the
    // last edge is read without a check.
    const QVector<long> across = LabelSheet::edgeTwips(sheet.columns);
    QString xml = QStringLiteral(
                      "<w:tbl><w:tblPr><w:tblW w:w=\"%1\" w:type=\"dxa\"/><w:tblInd w:w=\"0\" w:type=\"dxa\"/>"
                      "<w:tblLayout w:type=\"fixed\"/><w:tblCellMar><w:top w:w=\"0\" w:type=\"dxa\"/>"
                      "<w:left w:w=\"0\" w:type=\"dxa\"/><w:bottom w:w=\"0\" w:type=\"dxa\"/>"
                      "<w:right w:w=\"0\" w:type=\"dxa\"/></w:tblCellMar><w:tblLook w:val=\"0000\"/></w:tblPr>"
                      "<w:tblGrid>")
                      .arg(across.last());
    for (qsizetype c = 0; c < across.size(); ++c)
        xml += QStringLiteral("<w:gridCol w:w=\"") + QString::number(across[c] - (c ? across[c - 1] : 0))
               + QStringLiteral("\"/>");
    xml += QStringLiteral("</w:tblGrid>");
    QVector<double> heights;
    for (const SheetRow& row : sheet.rows)
        heights << row.height;
    // Row heights follow the same rule as the columns: bottom edges first, then differences, so
    // that rounding does not push the lower rows out of place.
    const QVector<long> down = LabelSheet::edgeTwips(heights);
    for (qsizetype r = 0; r < sheet.rows.size(); ++r) {
        xml += QStringLiteral("<w:tr><w:trPr><w:cantSplit/><w:trHeight w:val=\"")
               + QString::number(down[r] - (r ? down[r - 1] : 0)) + QStringLiteral("\" w:hRule=\"exact\"/></w:trPr>");
        // The grid column where the next cell starts; it moves on by the span, not by one.
        qsizetype column = 0;
        for (const SheetCell& cell : sheet.rows[r].cells) {
            // From the left edge of the cell's first column to the right edge of its last. With
            // the edges 3969, 7937 and 11906, a cell that starts at column 1 and spans 2 is 11906
            // - 3969 = 7937 wide. Spans must be at least 1 and together stay within the columns,
            // or the index leaves the list.
            const long width = across[column + cell.span - 1] - (column ? across[column - 1] : 0);
            column += cell.span;
            xml += QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"") + QString::number(width)
                   + QStringLiteral("\" w:type=\"dxa\"/>");
            if (cell.span > 1)
                xml += QStringLiteral("<w:gridSpan w:val=\"") + QString::number(cell.span) + QStringLiteral("\"/>");
            xml += QStringLiteral("</w:tcPr>");
            for (const SheetBlock& b : cell.blocks) {
                // A block that is not a text is taken as a picture, whatever its kind.
                xml += b.shape.kind == WordShape::Kind::Text ? sheetText(b) : inlinePicture(b);
                if (failed())
                    return {};
            }
            if (cell.blocks.isEmpty())
                xml += QLatin1String(kEmptyCellParagraph);
            xml += QStringLiteral("</w:tc>");
        }
        xml += QStringLiteral("</w:tr>");
    }
    return xml + QStringLiteral("</w:tbl>");
}

// A picture alone on its line, as large as the line: a paragraph of a
// point-sized font adds next to nothing under it.
QString DocxSink::inlinePicture(const SheetBlock& b)
{
    // An empty id means that the picture could not be written; the failure is already recorded,
    // and table gives up after this block.
    const QString id = imageRelationship(b.shape);
    if (id.isEmpty())
        return {};
    // The counter is shared with the anchored shapes, so drawing ids do not repeat between tables
    // and shapes.
    const QString n = QString::number(++m_shapes);
    const QString cx = QString::number(std::max(1L, emu(b.shape.rect.width())));
    const QString cy = QString::number(std::max(1L, emu(b.shape.rect.height())));
    // Automatic line spacing, unlike that of the texts: the line grows to the height of the
    // picture, where an exact one would cut it off.
    return QStringLiteral("<w:p><w:pPr><w:spacing w:before=\"") + QString::number(mmToTwips(b.spaceBefore))
           + QStringLiteral("\" w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/><w:ind w:left=\"")
           + QString::number(mmToTwips(b.leftIndent))
           + QStringLiteral(
               "\"/><w:rPr><w:sz w:val=\"2\"/></w:rPr></w:pPr><w:r><w:rPr><w:sz w:val=\"2\"/></w:rPr>"
               "<w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent cx=\"")
           + cx + QStringLiteral("\" cy=\"") + cy
           + QStringLiteral("\"/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/><wp:docPr id=\"") + n
           + QStringLiteral("\" name=\"Nesne ") + n
           + QStringLiteral(
               "\"/><wp:cNvGraphicFramePr/><a:graphic>"
               "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
               "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"")
           + n + QStringLiteral("\" name=\"") + id
           + QStringLiteral("\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"") + id
           + QStringLiteral(
               "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm>"
               "<a:off x=\"0\" y=\"0\"/><a:ext cx=\"")
           + cx + QStringLiteral("\" cy=\"") + cy
           + QStringLiteral(
               "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
               "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>");
}

void DocxSink::endReport()
{
    if (!ready())
        return;
    // A report without pages still needs a section, so it gets the default paper size with no
    // margins.
    const QString lastSection =
        m_pendingSection.isEmpty() ? docxSection(PreparedPage{}.paperSize, QMarginsF()) : m_pendingSection;
    // Without a break, as the last page's section follows the body directly.
    flushPage(false);
    const QString document =
        QString::fromLatin1(kDocumentHead) + m_body + lastSection + QStringLiteral("</w:body></w:document>");
    const QString relationships =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">")
        + m_relationships + QStringLiteral("</Relationships>");
    // The relationships can be written only now, since each new picture added to them. Closing the
    // zip is part of the same chain: finish is reached only when the parts and the end of the
    // archive were written.
    if (!m_zip.addCompressed(QStringLiteral("word/document.xml"), document.toUtf8())
        || !m_zip.add(QStringLiteral("word/_rels/document.xml.rels"), relationships.toUtf8()) || !m_zip.close()) {
        failWriting();
        return;
    }
    finish();
}

QString DocxSink::shapeXml(const WordShape& shape)
{
    switch (shape.kind) {
        case WordShape::Kind::Text:
            return textBox(shape);
        case WordShape::Kind::Line:
            return lineShape(shape);
        case WordShape::Kind::Box:
            return boxShape(shape);
        case WordShape::Kind::Image:
            return picture(shape);
    }
    return {};
}

// Shapes lie over the text layer in the order they come (the page's paint
// order), each at its place on the page; on a label sheet, whose texts are
// the text layer, under it (a label's background under its texts).
QString DocxSink::anchor(const QRectF& rect, const QString& graphic)
{
    // The number is taken here, after the graphic was built; picture counts on that. Normalizing
    // gives a box with a negative width or height its true top-left corner and a positive size.
    return anchorXml(++m_shapes, rect.normalized(), graphic, m_behindText);
}

QString DocxSink::textBox(const WordShape& s)
{
    QString paragraphs;
    const QString rPr = runProperties(s.font);
    // The font stands in the paragraph's properties too, so that an empty line, which has no run,
    // is as high as a line of text.
    const QString pPr =
        QStringLiteral("<w:pPr><w:spacing w:before=\"0\" w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/>"
                       "<w:jc w:val=\"")
        + justification(s.hAlign) + QStringLiteral("\"/>") + rPr + QStringLiteral("</w:pPr>");
    // Each line is a paragraph of its own here, so justified text is not stretched at the end of a
    // line the user broke.
    for (const QString& line : s.text.split(u'\n')) {
        QString paragraph = QStringLiteral("<w:p>") + pPr;
        if (!line.isEmpty())
            paragraph += QStringLiteral("<w:r>") + rPr + QStringLiteral("<w:t xml:space=\"preserve\">")
                         + xmlText(QString(line).remove(u'\r')) + QStringLiteral("</w:t></w:r>");
        paragraphs += paragraph + QStringLiteral("</w:p>");
    }
    // One arg call with all six values, since the paragraphs hold the report's own text: with
    // chained calls, a "%5" in it would be taken for a place to fill. The insets are the text
    // padding, and noAutofit keeps the box at its given size.
    const QString graphic =
        QStringLiteral(
            "<a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\">"
            "<wps:wsp><wps:cNvSpPr txBox=\"1\"/><wps:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
            "<a:ext cx=\"%1\" cy=\"%2\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom><a:noFill/>"
            "<a:ln><a:noFill/></a:ln></wps:spPr><wps:txbx><w:txbxContent>%6</w:txbxContent></wps:txbx>"
            "<wps:bodyPr rot=\"0\" vert=\"horz\" wrap=\"square\" lIns=\"%3\" tIns=\"%4\" rIns=\"%3\" bIns=\"%4\" "
            "anchor=\"%5\" anchorCtr=\"0\"><a:noAutofit/></wps:bodyPr></wps:wsp></a:graphicData>")
            .arg(QString::number(std::max(1L, emu(s.rect.width()))),
                 QString::number(std::max(1L, emu(s.rect.height()))), QString::number(emu(kTextPaddingX)),
                 QString::number(emu(kTextPaddingY)), verticalAnchor(s.vAlign), paragraphs);
    return anchor(s.rect, graphic);
}

QString DocxSink::lineShape(const WordShape& s)
{
    // The signs of width and height carry the line's direction, and normalizing loses them, so the
    // flips are read from the original rectangle. A line from (50, 20) with width -30 and height
    // 10 gets a box at (20, 20), 30 by 10, flipped horizontally.
    const QRectF r = s.rect.normalized();
    // A line goes from the top-left to the bottom-right of its box; flips
    // turn it for the other directions.
    const bool flipH = s.rect.width() < 0;
    const bool flipV = s.rect.height() < 0;
    const QString graphic =
        QStringLiteral(
            "<a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\">"
            "<wps:wsp><wps:cNvCnPr/><wps:spPr><a:xfrm%1%2><a:off x=\"0\" y=\"0\"/><a:ext cx=\"%3\" cy=\"%4\"/>"
            "</a:xfrm><a:prstGeom prst=\"line\"><a:avLst/></a:prstGeom>%5</wps:spPr><wps:bodyPr/></wps:wsp>"
            "</a:graphicData>")
            .arg(flipH ? QStringLiteral(" flipH=\"1\"") : QString(), flipV ? QStringLiteral(" flipV=\"1\"") : QString())
            .arg(emu(r.width()))
            .arg(emu(r.height()))
            .arg(outline(s.lineWidth, s.lineColor));
    return anchor(r, graphic);
}

QString DocxSink::boxShape(const WordShape& s)
{
    // Chained arg calls do no harm here, as the values are numbers and colour XML, without any
    // text of the report.
    const QString graphic =
        QStringLiteral(
            "<a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\">"
            "<wps:wsp><wps:cNvSpPr/><wps:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"%1\" cy=\"%2\"/></a:xfrm>"
            "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>%3%4</wps:spPr><wps:bodyPr/></wps:wsp>"
            "</a:graphicData>")
            .arg(std::max(1L, emu(s.rect.width())))
            .arg(std::max(1L, emu(s.rect.height())))
            .arg(solidFill(s.fill), outline(s.lineWidth, s.lineColor));
    return anchor(s.rect, graphic);
}

QString DocxSink::picture(const WordShape& s)
{
    const QString id = imageRelationship(s);
    if (id.isEmpty())
        return {};
    // The number after the current one is what anchor will give this shape, so both ids agree as
    // long as nothing takes a number in between.
    const QString graphic =
        QStringLiteral(
            "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
            "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"%1\" name=\"%2\"/><pic:cNvPicPr/></pic:nvPicPr>"
            "<pic:blipFill><a:blip r:embed=\"%2\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
            "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"%3\" cy=\"%4\"/></a:xfrm>"
            "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData>")
            .arg(QString::number(m_shapes + 1), id, QString::number(std::max(1L, emu(s.rect.width()))),
                 QString::number(std::max(1L, emu(s.rect.height()))));
    return anchor(s.rect, graphic);
}

// Stores a picture once and returns its relationship id, or an empty string when writing failed. A
// picture with a key of 0 or more is known by that key, so a repeat is found without encoding it
// again; two pictures under one key would both show the first. One with a negative key is known by
// its content.
QString DocxSink::imageRelationship(const WordShape& s)
{
    QByteArray bytes;
    QByteArray digest;
    if (s.key >= 0) {
        if (auto it = m_pictureIds.constFind(s.key); it != m_pictureIds.constEnd())
            return it.value();
    } else {
        // Must be encoded before the lookup, as the digest is taken over the PNG bytes. Equal
        // drawings then share one file in the zip.
        bytes = docxImageBytes(s.image, "png");
        digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
        if (auto it = m_drawnIds.constFind(digest); it != m_drawnIds.constEnd())
            return it.value();
    }
    // Photographs as JPEG, as the PDF export stores them; drawings and
    // pictures with transparency as PNG.
    const bool jpeg = s.key >= 0 && !s.image.hasAlphaChannel();
    if (s.key >= 0)
        bytes = docxImageBytes(s.image, jpeg ? "jpeg" : "png");
    // Both maps only grow, by one entry for each stored picture, so the sum gives a fresh number:
    // two keyed pictures and one drawn make the next rIdImg4.
    const QString id = QStringLiteral("rIdImg%1").arg(m_pictureIds.size() + m_drawnIds.size() + 1);
    const QString target = QStringLiteral("media/%1.%2").arg(id, jpeg ? QStringLiteral("jpeg") : QStringLiteral("png"));
    // The picture is recorded only after it is in the zip, so no relationship points to a part
    // that failed to be written.
    if (!m_zip.add(QStringLiteral("word/") + target, bytes)) {
        failWriting();
        return {};
    }
    // The target is relative to the folder of document.xml, hence without the "word/" used for the
    // zip entry.
    m_relationships += QStringLiteral(
                           "<Relationship Id=\"%1\" "
                           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                           "Target=\"%2\"/>")
                           .arg(id, target);
    if (s.key >= 0)
        m_pictureIds.insert(s.key, id);
    else
        m_drawnIds.insert(digest, id);
    return id;
}

}  // namespace orv::report
