#pragma once

#include <QGraphicsItem>

#include "platform/report/designer/designref.h"
#include "platform/report/model/preparedreport.h"
#include "platform/report/model/reportobject.h"

namespace orv::report {

class DesignScene;

// A design object on the canvas, a child of its band's item, in band
// millimetres. Dragging moves it (snapped to the scene's grid); the grip at
// the bottom-right corner of a selected object resizes it. The model is
// changed only when the mouse is released, through the scene.
class ObjectItem : public QGraphicsItem {
public:
    static constexpr int kType = UserType + 2;
    static constexpr double kGrip = 1.6;  // millimetres

    ObjectItem(const DesignRef& ref, const ReportObject& object, QGraphicsItem* band);

    int type() const override { return kType; }
    const DesignRef& ref() const { return m_ref; }
    const ReportObject& object() const { return m_object; }
    QRectF modelRect() const { return m_object.rect; }
    // Where the item now is, in band millimetres (after a drag or resize).
    QRectF currentRect() const { return QRectF(pos(), m_size); }
    void resizeTo(QSizeF size);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    DesignScene* designScene() const;
    QRectF gripRect() const;
    bool showsBoundData() const;
    bool isLine() const { return m_object.kind == ReportObject::Kind::Line; }

    DesignRef m_ref;
    ReportObject m_object;
    PreparedItem m_picture;
    QSizeF m_size;
    bool m_resizing = false;
};

}  // namespace orv::report
