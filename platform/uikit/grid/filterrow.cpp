#include "platform/uikit/grid/filterrow.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

#include "platform/uikit/grid/sectionplacement.h"

namespace orv::ui {

FilterRow::FilterRow(QTableView* view, QWidget* parent) : QWidget(parent), m_view(view)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // One sheet for all the boxes: a sheet of each box's own costs a style
    // per box, paid for every column of every grid that opens.
    setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    QHeaderView* header = view->horizontalHeader();
    auto replace = [this] { place(); };
    connect(header, &QHeaderView::sectionResized, this, replace);
    connect(header, &QHeaderView::sectionMoved, this, replace);
    connect(header, &QHeaderView::geometriesChanged, this, replace);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, replace);
}

void FilterRow::setHint(const QString& hint)
{
    m_hint = hint;
    update();
}

void FilterRow::rebuild(int columnCount)
{
    qDeleteAll(m_editors);
    m_editors.clear();
    for (int column = 0; column < columnCount; ++column) {
        auto* editor = new QLineEdit(this);
        editor->setFrame(false);
        editor->setAttribute(Qt::WA_MacShowFocusRect, false);
        connect(editor, &QLineEdit::textChanged, this, [this, column](const QString& text) {
            update();
            emit textChanged(column, text);
        });
        m_editors << editor;
    }
    place();
}

void FilterRow::clearTexts()
{
    for (QLineEdit* editor : std::as_const(m_editors))
        editor->clear();
}

void FilterRow::setFixedColumns(int count)
{
    m_fixed = count;
    place();
}

QSize FilterRow::sizeHint() const { return {100, fontMetrics().height() + 10}; }

void FilterRow::resizeEvent(QResizeEvent*) { place(); }

void FilterRow::showEvent(QShowEvent*) { place(); }

// While the row is hidden its boxes wait for it to be shown: a grid sizes
// its columns one by one as it opens, and each would place every box again.
void FilterRow::place()
{
    if (!isVisible())
        return;
    const QHeaderView* header = m_view->horizontalHeader();
    const int origin = mapFromGlobal(m_view->viewport()->mapToGlobal(QPoint(0, 0))).x();
    const int band = origin + sectionplacement::bandWidth(header, m_fixed);
    for (int column = 0; column < m_editors.size(); ++column) {
        QLineEdit* editor = m_editors.at(column);
        const bool fixed = column < header->count() && sectionplacement::isFixed(header, column, m_fixed);
        QRect cell;
        if (column < header->count() && !header->isSectionHidden(column))
            cell = QRect(origin + sectionplacement::left(header, column, m_fixed) + 1, 1,
                         header->sectionSize(column) - 2, height() - 2);
        // A scrolling column's box is cut where the fixed band ends.
        if (!fixed && cell.isValid() && cell.left() < band)
            cell.setLeft(band);
        editor->setVisible(cell.isValid() && cell.width() > 4);
        editor->setGeometry(cell);
    }
    update();
}

bool FilterRow::allEmpty() const
{
    return std::all_of(m_editors.cbegin(), m_editors.cend(), [](const QLineEdit* e) { return e->text().isEmpty(); });
}

void FilterRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().mid().color());
    painter.drawLine(0, height() - 1, width(), height() - 1);
    if (m_hint.isEmpty() || !allEmpty())
        return;
    painter.setPen(palette().placeholderText().color());
    painter.drawText(rect().adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, m_hint);
}

}  // namespace orv::ui
