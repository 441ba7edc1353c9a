/*
 * Shows one prepared page on a grey desk at a zoom in pixels per millimetre. The setters store
 * their value and ask for a repaint; page and zoom also resize the widget, since sizeHint depends
 * on both. paintEvent draws shadow, paper, page content and highlight in that order.
 */
#include "platform/report/preview/pageview.h"

#include <cmath>

#include <QPainter>

#include "platform/report/render/pagepainter.h"

namespace orv::report {

PageView::PageView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent, false); }

void PageView::setPage(const PreparedPage& page)
{
    m_page = page;
    updateGeometry();
    adjustSize();
    update();
}

void PageView::setZoom(double pixelsPerMm)
{
    // The lower limit also keeps a zero or negative zoom from collapsing the page.
    m_zoom = std::max(0.2, pixelsPerMm);
    updateGeometry();
    adjustSize();
    update();
}

void PageView::setHighlight(const QRectF& mm)
{
    m_highlight = mm;
    update();
}

QRect PageView::toWidget(const QRectF& mm) const
{
    // Rounds outwards, so the pixel rectangle covers the whole millimetre area.
    return QRectF(kMargin + mm.left() * m_zoom, kMargin + mm.top() * m_zoom, mm.width() * m_zoom, mm.height() * m_zoom)
        .toAlignedRect();
}

QSize PageView::sizeHint() const
{
    return QSize(int(std::ceil(m_page.paperSize.width() * m_zoom)) + 2 * kMargin,
                 int(std::ceil(m_page.paperSize.height() * m_zoom)) + 2 * kMargin);
}

void PageView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), kBackground);
    const QRect paper = toWidget(QRectF(QPointF(), m_page.paperSize));
    p.fillRect(paper.translated(3, 3), QColor(70, 70, 70));
    p.fillRect(paper, Qt::white);

    p.save();
    p.setClipRect(paper);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // From here on the painter works in millimetres from the paper's corner; restore brings back
    // pixels for the highlight, which toWidget has already converted.
    p.translate(kMargin, kMargin);
    p.scale(m_zoom, m_zoom);
    PagePainter(p).paintPage(m_page);
    p.restore();

    if (!m_highlight.isNull()) {
        const QRect hit = toWidget(m_highlight).adjusted(-2, -2, 2, 2);
        p.fillRect(hit, QColor(255, 230, 0, 90));
        p.setPen(QPen(QColor(230, 120, 0), 2));
        p.drawRect(hit);
    }
}

}  // namespace orv::report
