#pragma once

#include <QGraphicsItem>

#include "platform/report/designer/designref.h"
#include "platform/report/model/band.h"

namespace orv::report {

// The caption of a band kind as the designer shows it ("Ana Veri").
QString bandKindCaption(BandKind kind);

// A band on the canvas: its area at true size with a caption strip above
// it. Selecting it selects the band; dragging its bottom edge changes its
// height (committed by the scene on release).
class BandItem : public QGraphicsItem {
public:
    static constexpr int kType = UserType + 1;
    static constexpr double kCaptionHeight = 4.5;  // millimetres
    static constexpr double kEdge = 1.0;

    BandItem(const DesignRef& ref, const Band& band, double width);

    int type() const override { return kType; }
    const DesignRef& ref() const { return m_ref; }
    const Band& band() const { return m_band; }
    double width() const { return m_width; }
    double currentHeight() const { return m_height; }
    QString caption() const;

    QRectF boundingRect() const override;
    // Only the caption and the bottom edge take the mouse, so a rubber band
    // can be started inside the band to select its objects.
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    bool onBottomEdge(QPointF pos) const;

    DesignRef m_ref;
    Band m_band;
    double m_width;
    double m_height;
    bool m_resizing = false;
};

}  // namespace orv::report
