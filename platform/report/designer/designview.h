#pragma once

#include <QGraphicsView>

namespace orv::report {

class DesignScene;

// The canvas view: true size at 100 % zoom (the screen's millimetres),
// rulers in millimetres along the top and left edges, arrow keys to move
// the selection (Shift: resize, Ctrl: by a tenth of a millimetre).
class DesignView : public QGraphicsView {
    Q_OBJECT

public:
    static constexpr int kRulerSize = 18;  // pixels

    explicit DesignView(DesignScene* scene, QWidget* parent = nullptr);

    void setZoomPercent(int percent);
    int zoomPercent() const { return m_zoom; }
    double pixelsPerMillimetre() const;
    // Scrolls to the top of the paper, centred across.
    void showPageTop();

signals:
    void zoomChanged(int percent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void drawRuler(QPainter& painter, bool horizontal);

    DesignScene* m_scene;
    int m_zoom = 100;
};

}  // namespace orv::report
