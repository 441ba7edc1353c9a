/*
 * Draws a band on the designer canvas and lets its bottom edge be dragged. The item's origin is
 * the top left of the band area, so the caption strip lies at negative y. A press on the edge
 * starts a resize, moves change only m_height, and the release ends it; m_band keeps the height it
 * was built with, so the two can be compared afterwards. Other mouse events go to QGraphicsItem.
 */
#include "platform/report/designer/banditem.h"

#include <algorithm>
#include <cmath>

#include <QCursor>
#include <QFont>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace orv::report {

QString bandKindCaption(BandKind kind)
{
    switch (kind) {
        case BandKind::ReportTitle:
            return QStringLiteral("Rapor Başlığı");
        case BandKind::PageHeader:
            return QStringLiteral("Sayfa Başlığı");
        case BandKind::ColumnHeader:
            return QStringLiteral("Sütun Başlığı");
        case BandKind::MasterData:
            return QStringLiteral("Ana Veri");
        case BandKind::DetailData:
            return QStringLiteral("Detay Veri");
        case BandKind::GroupHeader:
            return QStringLiteral("Grup Başlığı");
        case BandKind::GroupFooter:
            return QStringLiteral("Grup Altlığı");
        case BandKind::PageFooter:
            return QStringLiteral("Sayfa Altlığı");
        case BandKind::Summary:
            return QStringLiteral("Özet");
    }
    return {};
}

BandItem::BandItem(const DesignRef& ref, const Band& band, double width)
    : m_ref(ref), m_band(band), m_width(width), m_height(band.height)
{
    // Not movable: a drag can change the height, never the position.
    setFlags(ItemIsSelectable);
    setAcceptHoverEvents(true);
}

QString BandItem::caption() const
{
    QString text = bandKindCaption(m_band.kind);
    if (!m_band.name.isEmpty())
        text += QStringLiteral(": ") + m_band.name;
    if (m_band.isData() && !m_band.dataSet.isEmpty())
        text += QStringLiteral(" (") + m_band.dataSet + u')';
    if (m_band.kind == BandKind::GroupHeader && !m_band.condition.isEmpty())
        text += QStringLiteral(" [") + m_band.condition + u']';
    return text;
}

QRectF BandItem::boundingRect() const
{
    // Reaches half the edge strip below the band: a height of 20 gives -4.5 to 20.5.
    return QRectF(0, -kCaptionHeight, m_width, m_height + kCaptionHeight + kEdge / 2);
}

QPainterPath BandItem::shape() const
{
    QPainterPath path;
    // In a band lower than 0.5 the two strips overlap; the default odd-even rule would make the
    // overlap a hole that takes no mouse.
    path.setFillRule(Qt::WindingFill);
    path.addRect(QRectF(0, -kCaptionHeight, m_width, kCaptionHeight));
    path.addRect(QRectF(0, m_height - kEdge / 2, m_width, kEdge));
    return path;
}

void BandItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF caption(0, -kCaptionHeight, m_width, kCaptionHeight - 0.3);
    painter->setPen(Qt::NoPen);
    painter->setBrush(isSelected() ? QColor(170, 200, 240) : QColor(222, 228, 238));
    painter->drawRect(caption);

    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(10);  // scaled to 2.8 mm: the caption text follows the zoom
    constexpr double scale = 0.28;
    painter->save();
    painter->translate(caption.left() + 1.0, caption.top());
    painter->scale(scale, scale);
    painter->setFont(font);
    painter->setPen(QColor(40, 50, 70));
    // The painter is scaled, so the box is divided by the scale to keep its size on the canvas.
    painter->drawText(QRectF(0, 0, (caption.width() - 2) / scale, caption.height() / scale),
                      Qt::AlignLeft | Qt::AlignVCenter, this->caption());
    painter->restore();

    painter->setBrush(Qt::NoBrush);
    // Width 0 is a cosmetic pen: one pixel wide at every zoom.
    painter->setPen(QPen(isSelected() ? QColor(0, 120, 215) : QColor(150, 160, 180), 0, Qt::DashLine));
    painter->drawRect(QRectF(0, 0, m_width, m_height));
}

bool BandItem::onBottomEdge(QPointF pos) const
{
    return std::abs(pos.y() - m_height) <= kEdge / 2 && pos.x() >= 0 && pos.x() <= m_width;
}

void BandItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && onBottomEdge(event->pos())) {
        m_resizing = true;
        // Accepting makes this item the mouse grabber, so the moves and the release come here. The
        // base class is not called, so a press on the edge does not select the band.
        event->accept();
        return;
    }
    QGraphicsItem::mousePressEvent(event);
}

void BandItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_resizing) {
        QGraphicsItem::mouseMoveEvent(event);
        return;
    }
    // Must come before m_height changes, because boundingRect() depends on it and the scene would
    // otherwise keep an outdated area.
    prepareGeometryChange();
    // Snaps to half millimetres and stops at 0: 12.3 becomes 24.6, 25, then 12.5.
    m_height = std::max(0.0, std::round(event->pos().y() * 2) / 2);
    update();
}

void BandItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_resizing) {
        m_resizing = false;
        event->accept();
        return;
    }
    QGraphicsItem::mouseReleaseEvent(event);
}

void BandItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    // Hover events follow shape(), so the arrow is set over the caption and the resize cursor at
    // the edge.
    setCursor(onBottomEdge(event->pos()) ? Qt::SizeVerCursor : Qt::ArrowCursor);
    QGraphicsItem::hoverMoveEvent(event);
}

}  // namespace orv::report
