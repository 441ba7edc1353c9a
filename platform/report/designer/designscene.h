#pragma once

#include <QGraphicsScene>

#include "platform/report/designer/designref.h"

namespace orv::report {

class BandItem;
class DesignDocument;
class ObjectItem;
struct PageSetup;

// The canvas of one design page in millimetres: the paper at true size,
// its bands stacked from the top margin in design order, each under a
// caption strip, and their objects. The scene is rebuilt from the model
// after every change; what the mouse and keys do becomes an edit of the
// document when it is finished.
class DesignScene : public QGraphicsScene {
    Q_OBJECT

public:
    static constexpr double kBandGap = 1.5;  // millimetres between a band and the next caption

    explicit DesignScene(DesignDocument& document, QObject* parent = nullptr);
    ~DesignScene() override;

    void setPageIndex(int page);
    int pageIndex() const { return m_page; }

    void setGrid(double millimetres) { m_grid = millimetres; }
    double grid() const { return m_grid; }
    void setSnapToGrid(bool on) { m_snap = on; }
    bool snapToGrid() const { return m_snap; }
    QPointF snap(QPointF pos) const;
    // A mouse button is down on the canvas: only what the mouse moves snaps.
    bool isDragging() const { return m_dragging; }

    DesignRefs selectedRefs() const;
    void select(const DesignRefs& refs);
    BandItem* bandItem(int band) const;
    ObjectItem* objectItem(const DesignRef& ref) const;
    // The band under a scene point, and the point in its millimetres.
    BandItem* bandAt(QPointF scenePos, QPointF* local = nullptr) const;
    QRectF paperRect() const;

    // Arrow keys: moves (or with resize, grows) the selected objects.
    void nudge(double dx, double dy, bool resize);
    // Takes a drag/resize that the items did into the model.
    void commitGeometry();

signals:
    void selectionRefsChanged();

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent* event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent* event) override;
    void dropEvent(QGraphicsSceneDragDropEvent* event) override;

private:
    void rebuild(const DesignRefs& selection);
    void selectionMoved();
    const PageSetup& setup() const;
    double bandWidth(int band) const;

    DesignDocument& m_document;
    int m_page = 0;
    double m_grid = 1.0;
    bool m_snap = true;
    bool m_rebuilding = false;
    bool m_dragging = false;
    double m_contentBottom = 0.0;
};

}  // namespace orv::report
