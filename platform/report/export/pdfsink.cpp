/*
 * Paints a report into one PDF while its pages arrive. The first page creates the writer and
 * begins a painter that stays active across all pages; each later page sets its layout and starts
 * a new sheet. Ending the report closes the painter before the file is finished, and the calls do
 * nothing once the sink is not ready.
 */
#include "platform/report/export/pdfsink.h"

#include "platform/report/render/millimetres.h"
#include "platform/report/render/pagepainter.h"

namespace orv::report {

PdfSink::PdfSink(QString fileName, QString creator)
    : FileSink(std::move(fileName)), m_creator(creator.isEmpty() ? QStringLiteral("Orvela") : std::move(creator))
{}

// A report dropped before endReport() leaves the painter active; it is ended here while the writer
// it paints on still exists.
PdfSink::~PdfSink()
{
    if (m_painter.isActive())
        m_painter.end();
}

// The size is given upright and turned by the orientation: 100.6 x 76.6 becomes 76.6 x 100.6 in
// landscape. A square page counts as portrait.
QPageLayout PdfSink::pageLayout(QSizeF paperMm)
{
    const bool landscape = paperMm.width() > paperMm.height();
    const QSizeF portrait = landscape ? paperMm.transposed() : paperMm;
    // ExactMatch: label pages such as 100.6 x 76.6 must not snap to a
    // neighbouring standard size.
    const QPageSize size(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter);
}

void PdfSink::addPage(PreparedPage page)
{
    if (!ready())
        return;
    const QPageLayout layout = pageLayout(page.paperSize);
    if (!m_writer) {
        m_writer = std::make_unique<QPdfWriter>(&device());
        m_writer->setTitle(m_title);
        m_writer->setCreator(m_creator);
        m_writer->setPageLayout(layout);
        if (!m_painter.begin(m_writer.get())) {
            failWriting();
            return;
        }
    } else {
        // Takes effect from the page that newPage() starts.
        m_writer->setPageLayout(layout);
        m_writer->newPage();
    }
    // The painter lives on across pages, so without save and restore the millimetre scale would
    // multiply from page to page.
    m_painter.save();
    const double dpi = m_writer->resolution();
    scaleToMillimetres(m_painter, dpi, dpi);
    PagePainter(m_painter).paintPage(page);
    m_painter.restore();
    ++m_pages;
}

void PdfSink::endReport()
{
    if (!ready())
        return;
    if (!m_writer) {
        // An empty report still gives a valid (blank) document.
        addPage(PreparedPage{});
        if (failed())
            return;
    }
    if (m_painter.isActive() && !m_painter.end()) {
        failWriting();
        return;
    }
    // The size is checked only after the painter has ended, since ending it completes the
    // document.
    m_writer.reset();
    if (device().size() <= 0) {
        failWriting();
        return;
    }
    finish();
}

}  // namespace orv::report
