/*
 * Sets up a read-only table and reserves room between its header and its rows, either for a strip
 * widget or blank. The room is a larger top viewport margin, recomputed in updateGeometries, which
 * the setters call and which signals when the layout is done.
 */
#include "platform/uikit/grid/gridview.h"

#include <QHeaderView>

#include "platform/uikit/grid/griditemdelegate.h"

namespace orv::ui {

namespace {

constexpr int kDefaultColumnWidth = 100;

}  // namespace

GridView::GridView(QWidget* parent) : QTableView(parent)
{
    setItemDelegate(new GridItemDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows are chosen, not cells: Tab goes on to the next control.
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->hide();
    // Fixed rows keep the view from measuring every one of a large result.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setDefaultSectionSize(kDefaultColumnWidth);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void GridView::setTopStrip(QWidget* strip)
{
    m_strip = strip;
    strip->setParent(this);
    updateGeometries();
}

void GridView::setBlankStrip(int height)
{
    m_blankHeight = height;
    updateGeometries();
}

int GridView::stripHeight() const
{
    // A strip that is set but hidden takes no room, and the blank height counts only without a
    // strip. Asking isVisibleTo gives the right answer even before the view itself is shown.
    if (m_strip)
        return m_strip->isVisibleTo(this) ? m_strip->sizeHint().height() : 0;
    return m_blankHeight;
}

void GridView::updateGeometries()
{
    // Changing the margins resizes the viewport, which can lead back here; the flag stops that
    // loop.
    if (m_placing)
        return;
    m_placing = true;
    QTableView::updateGeometries();
    const int header = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
    const int left = verticalHeader()->isHidden() ? 0 : verticalHeader()->width();
    // Replaces the margins the base class has just set for the headers alone: a header of 24 and a
    // strip of 22 give a top margin of 46, and the strip then fills the 22 above the viewport.
    setViewportMargins(left, header + stripHeight(), 0, 0);
    if (m_strip && m_strip->isVisibleTo(this)) {
        const QRect area = viewport()->geometry();
        m_strip->setGeometry(area.left(), area.top() - stripHeight(), area.width(), stripHeight());
        m_strip->raise();
    }
    m_placing = false;
    emit geometriesUpdated();
}

}  // namespace orv::ui
