#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QString>

namespace orv::db {
class Query;
}

namespace orv::bench {

// The labels drawn directly: one QPainter on a QPdfWriter, libzint symbols
// painted as rectangles, every care-symbol picture decoded once.
class ReferenceLabels {
public:
    // Draws every row of the open label query, running the symbol query
    // for each; returns the page count.
    int write(db::Query& labels, db::Query& symbols, const QString& fileName);

private:
    void drawLabel(const db::Query& labels, const db::Query& symbols, QPointF origin);
    void drawText(const QRectF& rectMm, const QString& text, double points, bool bold);
    void drawSymbol(const QRectF& rectMm, const QString& data, bool qr);
    QRectF device(const QRectF& rectMm) const;
    const QImage& picture(const QByteArray& bytes);

    QPainter m_painter;
    double m_pxPerMm = 0;
    QHash<QByteArray, QImage> m_pictures;
};

}  // namespace orv::bench
