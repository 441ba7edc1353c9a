/*
 * Renders each page to a JPEG of its own, staged and committed within addPage(), so no work is
 * held over between pages. The running page count picks the file name, and the first failure makes
 * later calls return at once.
 */
#include "platform/report/export/jpegsink.h"

#include <QFileInfo>
#include <QImageWriter>

#include "platform/report/render/pageimage.h"
#include "platform/text/stagedfile.h"

namespace orv::report {

JpegSink::JpegSink(const QString& fileName, double dpi, int quality)
    : m_fileName(fileName), m_dpi(dpi), m_quality(quality)
{}

QString JpegSink::pageFileName(const QString& fileName, int pageNumber)
{
    const QFileInfo info(fileName);
    QString suffix = info.suffix();
    const bool jpegSuffix =
        suffix.compare(u"jpg", Qt::CaseInsensitive) == 0 || suffix.compare(u"jpeg", Qt::CaseInsensitive) == 0;
    // The first page keeps the requested name, gaining ".jpg" only if it lacks a JPEG suffix.
    if (pageNumber <= 1)
        return jpegSuffix ? fileName : fileName + QStringLiteral(".jpg");
    // The extra 1 drops the dot: page 2 of "a.jpeg" is "a_2.jpeg", while "a.v2" keeps its ending
    // and becomes "a.v2_2.jpg".
    QString base = jpegSuffix ? fileName.left(fileName.size() - suffix.size() - 1) : fileName;
    if (!jpegSuffix)
        suffix = QStringLiteral("jpg");
    return QStringLiteral("%1_%2.%3").arg(base).arg(pageNumber).arg(suffix);
}

// Each page's file is staged on its own: a failure leaves that page's
// previous file, and the pages before it are complete.
void JpegSink::addPage(PreparedPage page)
{
    if (failed())
        return;
    const QString file = pageFileName(m_fileName, ++m_pages);
    orv::text::StagedFile staged(file);
    bool written = staged.open();
    if (written) {
        QImageWriter writer(&staged.device(), "jpeg");
        writer.setQuality(m_quality);
        // The commit is reached only after a successful encode, so a partial image never replaces
        // the target.
        written = writer.write(renderPageImage(page, m_dpi)) && staged.commit();
    }
    if (!written) {
        fail(kCannotWriteFile.arg(file));
        return;
    }
    addFile(file);
}

}  // namespace orv::report
