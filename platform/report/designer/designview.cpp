/*
 * Scales the millimetre scene to the screen and draws the rulers over it. The zoom percentage sets
 * both the view transform and the tick spacing through pixelsPerMillimetre(), so rulers and canvas
 * agree. Arrow keys become nudge() calls on the scene; the wheel zooms with Ctrl held and scrolls
 * otherwise.
 */
#include "platform/report/designer/designview.h"

#include <algorithm>
#include <cmath>

#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

#include "platform/report/designer/designscene.h"
#include "platform/report/render/millimetres.h"

namespace orv::report {

DesignView::DesignView(DesignScene* scene, QWidget* parent) : QGraphicsView(scene, parent), m_scene(scene)
{
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    setDragMode(RubberBandDrag);
    // A lasso takes just the items whose shape lies wholly inside it.
    setRubberBandSelectionMode(Qt::ContainsItemShape);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setAcceptDrops(true);
    setViewportUpdateMode(FullViewportUpdate);  // the rulers follow the scroll position
    setZoomPercent(100);
}

// At 96 dpi and 100 % this is 96 / 25.4, about 3.78 pixels.
double DesignView::pixelsPerMillimetre() const { return logicalDpiX() / kMmPerInch * m_zoom / 100.0; }

void DesignView::setZoomPercent(int percent)
{
    m_zoom = std::clamp(percent, 25, 400);
    const double scale = pixelsPerMillimetre();
    // Replaces the old transform instead of multiplying into it, so repeated zooming adds up no
    // rounding error.
    setTransform(QTransform::fromScale(scale, scale));
    emit zoomChanged(m_zoom);
}

void DesignView::showPageTop()
{
    const QRectF scene = sceneRect();
    const QRectF visible = mapToScene(viewport()->rect()).boundingRect();
    // Centring half a visible height below the scene's top brings that top to the upper edge of
    // the view.
    centerOn(scene.center().x(), scene.top() + visible.height() / 2);
}

void DesignView::keyPressEvent(QKeyEvent* event)
{
    // The lower bound keeps the arrows working when the grid is 0.
    double step = event->modifiers().testFlag(Qt::ControlModifier) ? 0.1 : std::max(0.1, m_scene->grid());
    double dx = 0;
    double dy = 0;
    switch (event->key()) {
        case Qt::Key_Left:
            dx = -step;
            break;
        case Qt::Key_Right:
            dx = step;
            break;
        case Qt::Key_Up:
            dy = -step;
            break;
        case Qt::Key_Down:
            dy = step;
            break;
        default:
            QGraphicsView::keyPressEvent(event);
            return;
    }
    // Arrow keys end here and don't scroll the view, even with nothing selected.
    m_scene->nudge(dx, dy, event->modifiers().testFlag(Qt::ShiftModifier));
    event->accept();
}

void DesignView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
        // Ten points per wheel event, whatever its delta; setZoomPercent() keeps the result within
        // 25 to 400.
        setZoomPercent(m_zoom + (event->angleDelta().y() > 0 ? 10 : -10));
        event->accept();
        return;
    }
    QGraphicsView::wheelEvent(event);
}

void DesignView::drawForeground(QPainter* painter, const QRectF&)
{
    // The rulers lie over the viewport's top and left edges, in pixels.
    painter->save();
    painter->resetTransform();
    drawRuler(*painter, true);
    drawRuler(*painter, false);
    painter->restore();
}

void DesignView::drawRuler(QPainter& painter, bool horizontal)
{
    const int thickness = kRulerSize;
    const QRect area =
        horizontal ? QRect(0, 0, viewport()->width(), thickness) : QRect(0, 0, thickness, viewport()->height());
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(area, QColor(245, 245, 240));
    painter.setPen(QColor(120, 120, 120));
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    // Where the paper's corner sits in the viewport; negative once it is scrolled out of sight.
    const QPointF origin = mapFromScene(QPointF(0, 0));
    const double ppm = pixelsPerMillimetre();
    const int length = horizontal ? area.width() : area.height();
    const double start = horizontal ? origin.x() : origin.y();
    // Rounded outwards so ticks reach both ends. With the corner at pixel 100 and 3.78 pixels per
    // millimetre, the first is floor(-26.46) = -27.
    const int firstMm = int(std::floor(-start / ppm));
    const int lastMm = int(std::ceil((length - start) / ppm));
    // Thins the ticks as the zoom drops: at 96 dpi, 100 % draws each fifth millimetre, 25 % each
    // tenth and 110 % all of them.
    const int every = ppm < 2 ? 10 : (ppm < 4 ? 5 : 1);
    for (int mm = firstMm; mm <= lastMm; ++mm) {
        if (mm % every != 0)
            continue;
        const int at = int(std::lround(start + mm * ppm));
        // With a thickness of 18 the ticks are 18, 9 or 4 pixels long.
        const int tick = mm % 10 == 0 ? thickness : (mm % 5 == 0 ? thickness / 2 : thickness / 4);
        if (horizontal)
            painter.drawLine(at, thickness - tick, at, thickness);
        else
            painter.drawLine(thickness - tick, at, thickness, at);
        // Labels count centimetres, so 50 mm reads 5, and the stretch before the paper's corner
        // has ticks but no numbers.
        if (mm % 10 == 0 && mm >= 0) {
            const QString label = QString::number(mm / 10);
            if (horizontal)
                painter.drawText(at + 2, 9, label);
            else
                painter.drawText(1, at + 10, label);
        }
    }
}

}  // namespace orv::report
