#include "platform/uikit/grid/gridfooter.h"

#include <QAbstractScrollArea>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

#include "platform/uikit/grid/sectionplacement.h"

namespace orv::ui {

GridFooter::GridFooter(QAbstractScrollArea* view, QHeaderView* header, QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    attach(view, header);
}

void GridFooter::attach(QAbstractScrollArea* view, QHeaderView* header)
{
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_view = view;
    m_header = header;
    auto repaint = [this] { update(); };
    m_connections = {
        connect(header, &QHeaderView::sectionResized, this, repaint),
        connect(header, &QHeaderView::sectionMoved, this, repaint),
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint),
    };
    update();
}

void GridFooter::setText(int column, const QString& text, Qt::Alignment alignment)
{
    m_cells.insert(column, {text, alignment});
    update();
}

void GridFooter::clearTexts()
{
    m_cells.clear();
    update();
}

void GridFooter::setFixedColumns(int count)
{
    m_fixed = count;
    update();
}

QSize GridFooter::sizeHint() const { return {100, fontMetrics().height() + 8}; }

void GridFooter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().mid().color());
    painter.drawLine(0, 0, width(), 0);
    const QHeaderView* header = m_header;
    const int origin = mapFromGlobal(m_view->viewport()->mapToGlobal(QPoint(0, 0))).x();
    const int band = sectionplacement::bandWidth(header, m_fixed);
    const QRect area(origin, 0, m_view->viewport()->width(), height());
    painter.setPen(palette().windowText().color());
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        if (header->isSectionHidden(it.key()))
            continue;
        const bool fixed = sectionplacement::isFixed(header, it.key(), m_fixed);
        painter.setClipRect(fixed ? area : area.adjusted(band, 0, 0, 0));
        const int x = origin + sectionplacement::left(header, it.key(), m_fixed);
        const QRect cell(x, 1, header->sectionSize(it.key()), height() - 1);
        painter.drawText(cell.adjusted(4, 0, -4, 0), int(it.value().alignment | Qt::AlignVCenter), it.value().text);
    }
}

}  // namespace orv::ui
