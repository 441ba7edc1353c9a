#include "platform/report/export/docxsink.h"

#include <cmath>

#include <QBuffer>

#include "platform/report/render/millimetres.h"
#include "platform/report/render/pageimage.h"

namespace orv::report {

namespace {

// A picture as tall as the page would push Word's paragraph mark onto an
// empty page of its own; a millimetre less keeps each page one page.
constexpr double kPictureInsetMm = 1.0;

long emu(double mm) { return std::lround(mm * 36000.0); }

const char* const kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Default Extension=\"png\" ContentType=\"image/png\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/docProps/core.xml\" "
    "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
    "</Types>";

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

const char* const kDocumentHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>";

const char* const kPictureParagraph =
    "<w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/>%SECTION%</w:pPr>"
    "<w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">"
    "<wp:extent cx=\"%1\" cy=\"%2\"/><wp:docPr id=\"%3\" name=\"Sayfa %3\"/>"
    "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
    "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"%3\" name=\"page%3.png\"/><pic:cNvPicPr/></pic:nvPicPr>"
    "<pic:blipFill><a:blip r:embed=\"rIdPage%3\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
    "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"%1\" cy=\"%2\"/></a:xfrm>"
    "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
    "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>";

QString docxSection(QSizeF paper)
{
    const bool landscape = paper.width() > paper.height();
    return QStringLiteral(
               "<w:sectPr><w:pgSz w:w=\"%1\" w:h=\"%2\"%3/>"
               "<w:pgMar w:top=\"0\" w:right=\"0\" w:bottom=\"0\" w:left=\"0\" w:header=\"0\" "
               "w:footer=\"0\" w:gutter=\"0\"/></w:sectPr>")
        .arg(mmToTwips(paper.width()))
        .arg(mmToTwips(paper.height()))
        .arg(landscape ? QStringLiteral(" w:orient=\"landscape\"") : QString());
}

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

}  // namespace

DocxSink::DocxSink(QString fileName, double dpi) : FileSink(std::move(fileName)), m_dpi(dpi) {}

void DocxSink::started(const QString& name)
{
    if (!m_zip.open(&device()) || !m_zip.add(QStringLiteral("[Content_Types].xml"), kContentTypes)
        || !m_zip.add(QStringLiteral("_rels/.rels"), kPackageRelationships)
        || !m_zip.add(QStringLiteral("docProps/core.xml"),
                      QString::fromLatin1(kCoreProperties).arg(name.toHtmlEscaped()).toUtf8()))
        failWriting();
}

void DocxSink::flushParagraph(bool sectionBreak)
{
    if (m_pendingParagraph.isEmpty())
        return;
    QString paragraph = m_pendingParagraph;
    paragraph.replace(QStringLiteral("%SECTION%"), sectionBreak ? m_pendingSection : QString());
    m_body += paragraph;
    m_pendingParagraph.clear();
}

void DocxSink::addPage(PreparedPage page)
{
    if (!ready())
        return;
    const int n = ++m_pages;
    if (!m_zip.add(QStringLiteral("word/media/page%1.png").arg(n), png(renderPageImage(page, m_dpi)))) {
        failWriting();
        return;
    }
    m_relationships += QStringLiteral(
                           "<Relationship Id=\"rIdPage%1\" "
                           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                           "Target=\"media/page%1.png\"/>")
                           .arg(n);
    flushParagraph(true);
    m_pendingParagraph = QString::fromLatin1(kPictureParagraph)
                             .arg(emu(page.paperSize.width() - kPictureInsetMm))
                             .arg(emu(page.paperSize.height() - kPictureInsetMm))
                             .arg(n);
    m_pendingSection = docxSection(page.paperSize);
}

void DocxSink::endReport()
{
    if (!ready())
        return;
    const QString lastSection = m_pendingSection.isEmpty() ? docxSection(QSizeF(210, 297)) : m_pendingSection;
    flushParagraph(false);
    const QString document =
        QString::fromLatin1(kDocumentHead) + m_body + lastSection + QStringLiteral("</w:body></w:document>");
    const QString relationships =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">")
        + m_relationships + QStringLiteral("</Relationships>");
    if (!m_zip.add(QStringLiteral("word/document.xml"), document.toUtf8())
        || !m_zip.add(QStringLiteral("word/_rels/document.xml.rels"), relationships.toUtf8()) || !m_zip.close()) {
        failWriting();
        return;
    }
    finish();
}

}  // namespace orv::report
