#include "platform/report/export/htmlsink.h"

#include <QBuffer>
#include <QCryptographicHash>

#include "platform/report/render/pageimage.h"

namespace orv::report {

namespace {

QString mm(double value) { return QString::number(value, 'f', 2) + QStringLiteral("mm"); }

QString boxStyle(const QRectF& r)
{
    return QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
        .arg(mm(r.left()), mm(r.top()), mm(r.width()), mm(r.height()));
}

QString frameStyle(const FrameSpec& f)
{
    if (!f.any() || f.width <= 0)
        return {};
    const QString border = QStringLiteral("%1 solid %2;").arg(mm(f.width), f.color.name());
    QString s;
    if (f.left)
        s += QStringLiteral("border-left:") + border;
    if (f.top)
        s += QStringLiteral("border-top:") + border;
    if (f.right)
        s += QStringLiteral("border-right:") + border;
    if (f.bottom)
        s += QStringLiteral("border-bottom:") + border;
    return s;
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

const char* const kHead =
    "<!DOCTYPE html>\n<html lang=\"tr\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n<style>\n"
    "body{background:#808080;margin:0;padding:8px 0}\n"
    ".page{position:relative;margin:0 auto 8px auto;background:#fff;overflow:hidden}\n"
    ".i{position:absolute;box-sizing:border-box;overflow:hidden;margin:0}\n"
    ".t{display:flex;flex-direction:column;padding:%2 %3;line-height:1.15}\n"
    ".img{background-repeat:no-repeat;background-position:center}\n"
    "@media print{body{background:none;padding:0}.page{margin:0;page-break-after:always}}\n"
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
    m_out << QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n")
                 .arg(mm(page.paperSize.width()), mm(page.paperSize.height()));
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
                         .arg(box, fillStyle(item.fill),
                              item.lineWidth > 0
                                  ? QStringLiteral("border:%1 solid %2;").arg(mm(item.lineWidth), item.lineColor.name())
                                  : QString());
            break;
        case PreparedItem::Kind::Picture:
            if (item.picture.isNull())
                m_out << QStringLiteral("<div class=\"i\" style=\"%1%2%3\"></div>\n")
                             .arg(box, fillStyle(item.fill), frameStyle(item.frame));
            else
                writeImageBlock(item, box, imageClass(item.picture.cacheKey(), item.picture, true), item.keepAspect);
            break;
        case PreparedItem::Kind::Barcode:
        case PreparedItem::Kind::CheckBox: {
            PreparedItem bare = item;
            bare.frame = FrameSpec();
            bare.fill = QColor();
            const QImage image = renderItemImage(bare, m_imageDpi);
            writeImageBlock(item, box, imageClass(-1, image, false), false);
            break;
        }
    }
}

void HtmlSink::writeText(const PreparedItem& item, const QString& box)
{
    m_out << QStringLiteral("<div class=\"i t\" style=\"%1%2%3%4%5white-space:%6\">")
                 .arg(box, fontStyle(item.font), alignStyle(item.hAlign, item.vAlign), fillStyle(item.fill),
                      frameStyle(item.frame), item.wordWrap ? QStringLiteral("pre-wrap") : QStringLiteral("pre"))
          << item.text.toHtmlEscaped() << "</div>\n";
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

void HtmlSink::writeImageBlock(const PreparedItem& item, const QString& box, const QString& cls, bool contain)
{
    m_out << QStringLiteral("<div class=\"i img %1\" style=\"%2%3%4background-size:%5\"></div>\n")
                 .arg(cls, box, fillStyle(item.fill), frameStyle(item.frame),
                      contain ? QStringLiteral("contain") : QStringLiteral("100% 100%"));
}

QString HtmlSink::imageClass(qint64 key, const QImage& image, bool photo)
{
    QByteArray bytes;
    const char* mime = "image/png";
    QString cls;
    if (key >= 0) {
        if (auto it = m_pictureClasses.constFind(key); it != m_pictureClasses.constEnd())
            return it.value();
        const bool jpeg = photo && !image.hasAlphaChannel();
        bytes = encoded(image, jpeg ? "jpeg" : "png");
        mime = jpeg ? "image/jpeg" : "image/png";
    } else {
        bytes = encoded(image, "png");
        const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
        if (auto it = m_renderedClasses.constFind(digest); it != m_renderedClasses.constEnd())
            return it.value();
        cls = QStringLiteral("m%1").arg(m_pictureClasses.size() + m_renderedClasses.size() + 1);
        m_renderedClasses.insert(digest, cls);
    }
    if (cls.isEmpty()) {
        cls = QStringLiteral("m%1").arg(m_pictureClasses.size() + m_renderedClasses.size() + 1);
        m_pictureClasses.insert(key, cls);
    }
    // A <style> in the body is honoured by every browser and lets the file
    // be written in one pass.
    m_out << QStringLiteral("<style>.%1{background-image:url(data:%2;base64,").arg(cls, QLatin1String(mime))
          << QString::fromLatin1(bytes.toBase64()) << ")}</style>\n";
    return cls;
}

}  // namespace orv::report
