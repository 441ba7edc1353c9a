#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>

#include "platform/report/model/preparedreport.h"

namespace orv::report {

// One prepared page on grey, at a zoom in screen pixels per millimetre,
// with an optional highlighted rectangle (a find hit).
class PageView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMargin = 12;
    static inline const QColor kBackground{128, 128, 128};

    explicit PageView(QWidget* parent = nullptr);

    void setPage(const PreparedPage& page);
    void setZoom(double pixelsPerMm);
    double zoom() const { return m_zoom; }
    void setHighlight(const QRectF& mm);
    QRectF highlight() const { return m_highlight; }
    // Where a page rectangle in millimetres lies on the widget.
    QRect toWidget(const QRectF& mm) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PreparedPage m_page;
    double m_zoom = 3.0;
    QRectF m_highlight;
};

}  // namespace orv::report
