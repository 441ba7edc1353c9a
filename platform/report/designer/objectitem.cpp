#include "platform/report/designer/objectitem.h"

#include <algorithm>

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPathStroker>

#include "platform/report/designer/canvaspicture.h"
#include "platform/report/designer/designscene.h"
#include "platform/report/render/millimetres.h"
#include "platform/report/render/pagepainter.h"

namespace orv::report {

ObjectItem::ObjectItem(const DesignRef& ref, const ReportObject& object, QGraphicsItem* band)
    : QGraphicsItem(band), m_ref(ref), m_object(object), m_picture(canvasItem(object)), m_size(object.rect.size())
{
    setFlags(ItemIsSelectable | ItemIsMovable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    setPos(object.rect.topLeft());
    setZValue(1);
    setToolTip(object.name + (object.text.isEmpty() ? QString() : QStringLiteral(": ") + object.text));
}

bool ObjectItem::showsBoundData() const
{
    return m_object.kind == ReportObject::Kind::Barcode && m_object.showText && m_object.symbology != Symbology::QrCode
           && m_object.text.contains(u'[');
}

DesignScene* ObjectItem::designScene() const { return static_cast<DesignScene*>(scene()); }

QRectF ObjectItem::boundingRect() const
{
    // Room for the outline that picks the object and for the grip, kept
    // tight: a lasso must contain the whole rectangle to select the object.
    const QRectF r = QRectF(QPointF(0, 0), m_size).normalized();
    const double grip = kGrip / 2 + 0.05;
    return r.adjusted(-0.55, -0.55, grip, grip);
}

QPainterPath ObjectItem::shape() const
{
    // An empty frame or a line is picked by its outline, so what lies inside
    // a label's frame can still be clicked and lassoed.
    QPainterPath outline;
    const QRectF r = QRectF(QPointF(0, 0), m_size).normalized();
    const bool hollow =
        m_object.kind == ReportObject::Kind::Rectangle && (!m_object.fill.isValid() || m_object.fill.alpha() == 0);
    if (isLine()) {
        outline.moveTo(0, 0);
        outline.lineTo(m_size.width(), m_size.height());
    } else if (hollow) {
        outline.addRect(r);
    }
    QPainterPath path;
    if (isLine() || hollow) {
        QPainterPathStroker stroker;
        stroker.setWidth(1.0);
        path = stroker.createStroke(outline);
    } else {
        path.addRect(r.adjusted(-0.5, -0.5, 0.5, 0.5));
    }
    path.setFillRule(Qt::WindingFill);  // the grip overlaps the corner
    if (isSelected())
        path.addRect(gripRect());
    return path;
}

QRectF ObjectItem::gripRect() const
{
    return QRectF(m_size.width() - kGrip / 2, m_size.height() - kGrip / 2, kGrip, kGrip);
}

void ObjectItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    PreparedItem picture = m_picture;
    picture.rect = QRectF(QPointF(0, 0), m_size);
    painter->save();
    PagePainter(*painter).paintItem(picture);
    if (m_object.kind == ReportObject::Kind::Picture && picture.picture.isNull()) {
        // A picture from a field: say which, on a tinted placeholder.
        PreparedItem placeholder;
        placeholder.rect = picture.rect;
        placeholder.text = m_object.dataField.isEmpty() ? QStringLiteral("Resim") : m_object.dataField;
        placeholder.font.pointSize = 7;
        placeholder.font.color = QColor(90, 90, 90);
        placeholder.hAlign = HAlign::Center;
        placeholder.vAlign = VAlign::Center;
        placeholder.wordWrap = true;
        placeholder.fill = QColor(235, 235, 235);
        PagePainter(*painter).paintItem(placeholder);
    }
    if (showsBoundData()) {
        // Sample bars, but the human-readable line says what the bars will hold.
        PreparedItem caption;
        caption.text = m_object.text;
        caption.font = m_object.font;
        caption.hAlign = HAlign::Center;
        caption.vAlign = VAlign::Center;
        caption.fill = Qt::white;
        const double height = std::min(m_size.height(), m_object.font.pointSize * kMmPerPoint * 1.4);
        caption.rect = QRectF(0, m_size.height() - height, m_size.width(), height);
        PagePainter(*painter).paintItem(caption);
    }
    painter->restore();

    const QRectF r = QRectF(QPointF(0, 0), m_size).normalized();
    QPen outline(isSelected() ? QColor(0, 120, 215) : QColor(160, 160, 160), 0,
                 isSelected() ? Qt::SolidLine : Qt::DotLine);
    painter->setPen(outline);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(r);
    if (isSelected()) {
        painter->setBrush(QColor(0, 120, 215));
        painter->drawRect(gripRect());
    }
}

QVariant ObjectItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // Objects placed off the grid stay where they are until dragged.
    if (change == ItemPositionChange && designScene() && designScene()->isDragging())
        return designScene()->snap(value.toPointF());
    if (change == ItemSelectedHasChanged)
        prepareGeometryChange();
    return QGraphicsItem::itemChange(change, value);
}

void ObjectItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isSelected() && gripRect().contains(event->pos())) {
        m_resizing = true;
        event->accept();
        return;
    }
    QGraphicsItem::mousePressEvent(event);
}

void ObjectItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_resizing) {
        QGraphicsItem::mouseMoveEvent(event);
        return;
    }
    const QPointF corner = designScene() ? designScene()->snap(event->pos() + pos()) - pos() : event->pos();
    resizeTo(QSizeF(corner.x(), corner.y()));
}

void ObjectItem::resizeTo(QSizeF size)
{
    // A line may lie flat; other objects keep a size that can be grabbed.
    const double least = isLine() ? 0.0 : 1.0;
    prepareGeometryChange();
    m_size = QSizeF(std::max(least, size.width()), std::max(least, size.height()));
    update();
}

void ObjectItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // The scene turns the new geometry into an edit once the event is done
    // with this item (the edit rebuilds the canvas).
    if (m_resizing) {
        m_resizing = false;
        event->accept();
        return;
    }
    QGraphicsItem::mouseReleaseEvent(event);
}

void ObjectItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    setCursor(isSelected() && gripRect().contains(event->pos()) ? Qt::SizeFDiagCursor : Qt::ArrowCursor);
    QGraphicsItem::hoverMoveEvent(event);
}

}  // namespace orv::report
