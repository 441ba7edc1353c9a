#include "platform/report/export/htmlsink.h"

#include <cmath>

#include <QBuffer>
#include <QCryptographicHash>

#include "platform/report/render/millimetres.h"
#include "platform/report/render/pageimage.h"

namespace orv::report {

namespace {

QString mm(double value) { return QString::number(value, 'f', 2) + QStringLiteral("mm"); }

QString boxStyle(const QRectF& r)
{
    return QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
        .arg(mm(r.left()), mm(r.top()), mm(r.width()), mm(r.height()));
}

QString fillStyle(const QColor& fill)
{
    return fill.isValid() && fill.alpha() > 0 ? QStringLiteral("background-color:%1;").arg(fill.name()) : QString();
}

QString fontStyle(const FontSpec& f)
{
    return QStringLiteral("font-family:'%1',sans-serif;font-size:%2pt;font-weight:%3;font-style:%4;%5color:%6;")
        .arg(f.family.toHtmlEscaped(), QString::number(f.pointSize),
             f.bold ? QStringLiteral("bold") : QStringLiteral("normal"),
             f.italic ? QStringLiteral("italic") : QStringLiteral("normal"),
             f.underline ? QStringLiteral("text-decoration:underline;") : QString(), f.color.name());
}

QString alignStyle(HAlign h, VAlign v)
{
    static const char* const horizontal[] = {"left", "center", "right", "justify"};
    static const char* const vertical[] = {"flex-start", "center", "flex-end"};
    return QStringLiteral("text-align:%1;justify-content:%2;")
        .arg(QLatin1String(horizontal[int(h)]), QLatin1String(vertical[int(v)]));
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, format == QByteArrayLiteral("jpeg") ? 90 : -1);
    return bytes;
}

QString dataUri(const QByteArray& bytes, const char* mime)
{
    return QStringLiteral("data:%1;base64,").arg(QLatin1String(mime)) + QString::fromLatin1(bytes.toBase64());
}

// CSS pixels are 1/96 inch.
constexpr double kCssPixelsPerMm = 96.0 / 25.4;

const char* const kHead =
    "<!DOCTYPE html>\n<html lang=\"tr\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n<style>\n"
    "body{background:#808080;margin:0;padding:8px 0}\n"
    ".page{position:relative;margin:0 auto 8px auto;background:#fff;overflow:hidden}\n"
    ".i{position:absolute;box-sizing:border-box;overflow:hidden;margin:0}\n"
    ".t{display:flex;flex-direction:column;padding:%2 %3;line-height:1.15}\n"
    "img.i{display:block;border:0;padding:0}\n"
    "@page{margin:0}\n"
    "@media print{body{background:none;padding:0}.page{margin:0;break-after:page}}\n"
    "</style>\n</head>\n<body>\n";

}  // namespace

HtmlSink::HtmlSink(QString fileName, double imageDpi) : FileSink(std::move(fileName)), m_imageDpi(imageDpi) {}

void HtmlSink::started(const QString& name)
{
    m_out.setDevice(&device());
    m_out << QString::fromLatin1(kHead).arg(name.toHtmlEscaped(), mm(kTextPaddingY), mm(kTextPaddingX));
}

void HtmlSink::addPage(PreparedPage page)
{
    if (!ready())
        return;
    m_out << QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2;page:%3\">\n")
                 .arg(mm(page.paperSize.width()), mm(page.paperSize.height()), pageName(page.paperSize));
    for (const PreparedItem& item : page.items)
        writeItem(item);
    m_out << "</div>\n";
}

void HtmlSink::endReport()
{
    if (!ready())
        return;
    m_out << "</body>\n</html>\n";
    m_out.flush();
    if (m_out.status() != QTextStream::Ok) {
        failWriting();
        return;
    }
    finish();
}

void HtmlSink::writeItem(const PreparedItem& item)
{
    const QString box = boxStyle(item.rect);
    switch (item.kind) {
        case PreparedItem::Kind::Text:
            writeText(item, box);
            break;
        case PreparedItem::Kind::Line:
            writeLine(item);
            break;
        case PreparedItem::Kind::Rectangle:
            m_out << QStringLiteral("<div class=\"i\" style=\"%1%2%3\"></div>\n")
                         .arg(item.lineWidth > 0 ? boxStyle(item.rect.adjusted(-item.lineWidth / 2, -item.lineWidth / 2,
                                                                               item.lineWidth / 2, item.lineWidth / 2))
                                                 : box,
                              fillStyle(item.fill),
                              item.lineWidth > 0
                                  ? QStringLiteral("border:%1 solid %2;").arg(mm(item.lineWidth), item.lineColor.name())
                                  : QString());
            break;
        case PreparedItem::Kind::Picture:
            writeBlock(box, fillStyle(item.fill));
            if (!item.picture.isNull()) {
                const QRectF target = item.keepAspect ? fittedRect(item.rect, item.picture.size()) : item.rect;
                writeImage(target, pictureSource(item.picture));
            }
            writeFrame(item);
            break;
        case PreparedItem::Kind::Barcode:
        case PreparedItem::Kind::CheckBox: {
            writeBlock(box, fillStyle(item.fill));
            PreparedItem bare = item;
            bare.frame = FrameSpec();
            bare.fill = QColor();
            writeImage(item.rect, renderedSource(renderItemImage(bare, m_imageDpi)));
            writeFrame(item);
            break;
        }
    }
}

// A picture item's fill (drawn under its image) or frame (over it).
void HtmlSink::writeBlock(const QString& box, const QString& style)
{
    if (!style.isEmpty())
        m_out << QStringLiteral("<div class=\"i\" style=\"%1%2\"></div>\n").arg(box, style);
}

// An item's frame, over what the item shows: each side a box of its own,
// centred on the item's edge and reaching half the line past both ends, as
// the painter's square-capped line. A border drawn inside the item's box
// doubled the line between two boxes that touch; and since a browser draws
// a border at least one of its pixels wide, only sides drawn by the same
// box at the same place come out as one line.
void HtmlSink::writeFrame(const PreparedItem& item)
{
    const FrameSpec& f = item.frame;
    if (!f.any() || f.width <= 0)
        return;
    const QRectF& r = item.rect;
    const double w = f.width;
    const double h = w / 2;
    const QString border = QStringLiteral("%1 solid %2;").arg(mm(w), f.color.name());
    const auto side = [&](bool drawn, const QRectF& box, const char* which) {
        if (drawn)
            writeBlock(boxStyle(box), QStringLiteral("border-%1:").arg(QLatin1String(which)) + border);
    };
    side(f.left, QRectF(r.left() - h, r.top() - h, w, r.height() + w), "left");
    side(f.top, QRectF(r.left() - h, r.top() - h, r.width() + w, w), "top");
    side(f.right, QRectF(r.right() - h, r.top() - h, w, r.height() + w), "right");
    side(f.bottom, QRectF(r.left() - h, r.bottom() - h, r.width() + w, w), "bottom");
}

// Pictures are image elements, not backgrounds: browsers leave backgrounds
// out of a print by default and office programs drop them on import. The
// width and height attributes are for importers that ignore the style.
void HtmlSink::writeImage(const QRectF& rect, const QString& source)
{
    m_out << QStringLiteral("<img class=\"i\" alt=\"\" style=\"%1\" width=\"%2\" height=\"%3\" src=\"")
                 .arg(boxStyle(rect))
                 .arg(std::max(1L, std::lround(rect.width() * kCssPixelsPerMm)))
                 .arg(std::max(1L, std::lround(rect.height() * kCssPixelsPerMm)))
          << source << "\">\n";
}

// A paper size of its own for every size of page, so that a browser prints
// each page on its own paper without margins.
QString HtmlSink::pageName(QSizeF paper)
{
    const QString key = mm(paper.width()) + u'x' + mm(paper.height());
    if (auto it = m_pageNames.constFind(key); it != m_pageNames.constEnd())
        return it.value();
    const QString name = QStringLiteral("p%1").arg(m_pageNames.size() + 1);
    m_pageNames.insert(key, name);
    m_out << QStringLiteral("<style>@page %1{size:%2 %3;margin:0}</style>\n")
                 .arg(name, mm(paper.width()), mm(paper.height()));
    return name;
}

void HtmlSink::writeText(const PreparedItem& item, const QString& box)
{
    m_out << QStringLiteral("<div class=\"i t\" style=\"%1%2%3%4white-space:%5\">")
                 .arg(box, fontStyle(item.font), alignStyle(item.hAlign, item.vAlign), fillStyle(item.fill),
                      item.wordWrap ? QStringLiteral("pre-wrap") : QStringLiteral("pre"))
          << item.text.toHtmlEscaped() << "</div>\n";
    writeFrame(item);
}

void HtmlSink::writeLine(const PreparedItem& item)
{
    const QRectF r = item.rect.normalized();
    const double w = std::max(r.width(), 0.01);
    const double h = std::max(r.height(), 0.01);
    const QPointF a = item.rect.topLeft() - r.topLeft();
    const QPointF b = item.rect.bottomRight() - r.topLeft();
    m_out << QStringLiteral(
                 "<svg class=\"i\" style=\"%1overflow:visible\" viewBox=\"0 0 %2 %3\">"
                 "<line x1=\"%4\" y1=\"%5\" x2=\"%6\" y2=\"%7\" stroke=\"%8\" stroke-width=\"%9\"/></svg>\n")
                 .arg(boxStyle(QRectF(r.topLeft(), QSizeF(w, h))), QString::number(w), QString::number(h),
                      QString::number(a.x()), QString::number(a.y()), QString::number(b.x()), QString::number(b.y()),
                      item.lineColor.name(), QString::number(item.lineWidth));
}

// A picture repeated over the pages (a logo, the care symbols of every
// label) is encoded once; the file stays one file that can be mailed or
// moved, so each image element carries its data.
QString HtmlSink::pictureSource(const QImage& image)
{
    if (auto it = m_pictureSources.constFind(image.cacheKey()); it != m_pictureSources.constEnd())
        return it.value();
    const bool jpeg = !image.hasAlphaChannel();
    const QString source = dataUri(encoded(image, jpeg ? "jpeg" : "png"), jpeg ? "image/jpeg" : "image/png");
    m_pictureSources.insert(image.cacheKey(), source);
    return source;
}

QString HtmlSink::renderedSource(const QImage& image)
{
    const QByteArray bytes = encoded(image, "png");
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    if (auto it = m_renderedSources.constFind(digest); it != m_renderedSources.constEnd())
        return it.value();
    const QString source = dataUri(bytes, "image/png");
    m_renderedSources.insert(digest, source);
    return source;
}

}  // namespace orv::report
