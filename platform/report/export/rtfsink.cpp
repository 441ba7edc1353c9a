#include "platform/report/export/rtfsink.h"

#include <cmath>

#include <QBuffer>

#include "platform/report/render/millimetres.h"
#include "platform/report/render/pageimage.h"

namespace orv::report {

namespace {

constexpr double kPictureInsetMm = 1.0;  // keeps the paragraph mark on the page (see DocxSink)

QByteArray rtfSection(QSizeF paper)
{
    QByteArray s = "\\sectd\\pgwsxn" + QByteArray::number(qlonglong(mmToTwips(paper.width()))) + "\\pghsxn"
                   + QByteArray::number(qlonglong(mmToTwips(paper.height())))
                   + "\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0";
    if (paper.width() > paper.height())
        s += "\\lndscpsxn";
    return s + "\n";
}

QByteArray hexLines(const QByteArray& data)
{
    const QByteArray hex = data.toHex();
    QByteArray out;
    out.reserve(hex.size() + hex.size() / 128 + 1);
    for (qsizetype i = 0; i < hex.size(); i += 128)
        out += hex.mid(i, 128) + '\n';
    return out;
}

}  // namespace

RtfSink::RtfSink(QString fileName, double dpi) : FileSink(std::move(fileName)), m_dpi(dpi) {}

QByteArray RtfSink::escaped(const QString& text)
{
    QByteArray out;
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}')
            out += '\\' + QByteArray(1, char(u));
        else if (u >= 0x20 && u < 0x80)
            out += char(u);
        else
            out += "\\u" + QByteArray::number(static_cast<short>(u)) + '?';
    }
    return out;
}

void RtfSink::writeHeader(QSizeF paper)
{
    // The document's paper is the first page's; every page repeats its own
    // in its section.
    write("{\\rtf1\\ansi\\ansicpg1254\\uc1\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n{\\info{\\title " + escaped(m_title)
          + "}{\\author Orvela}}\n\\paperw" + QByteArray::number(qlonglong(mmToTwips(paper.width()))) + "\\paperh"
          + QByteArray::number(qlonglong(mmToTwips(paper.height()))) + "\\margl0\\margr0\\margt0\\margb0\n");
}

void RtfSink::addPage(PreparedPage page)
{
    if (!ready())
        return;
    const QImage image = renderPageImage(page, m_dpi);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");

    if (m_pages == 0)
        writeHeader(page.paperSize);
    QByteArray out = m_pages++ > 0 ? "\\sect" : "";
    out += rtfSection(page.paperSize);
    out += "\\pard\\plain{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich"
           + QByteArray::number(image.height()) + "\\picwgoal"
           + QByteArray::number(qlonglong(mmToTwips(page.paperSize.width() - kPictureInsetMm))) + "\\pichgoal"
           + QByteArray::number(qlonglong(mmToTwips(page.paperSize.height() - kPictureInsetMm))) + "\n"
           + hexLines(bytes) + "}\\par\n";
    write(out);
}

void RtfSink::endReport()
{
    if (!ready())
        return;
    if (m_pages == 0)
        writeHeader(QSizeF(210, 297));
    if (write("}\n"))
        finish();
}

}  // namespace orv::report
