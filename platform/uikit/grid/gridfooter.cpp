/*
 * Paints one line of summary texts below a scrolling grid and works out what those texts say.
 * Texts are stored by logical column and positions are read from the header at each paint, so a
 * resize, a move or a scroll needs just a repaint. The values take a separate path: SummaryTotal
 * gathers the numbers of one column, summaryTextOf turns the total into text, and summaryText runs
 * both for a caller that can read its values by row.
 */
#include "platform/uikit/grid/gridfooter.h"

#include <QAbstractScrollArea>
#include <QHeaderView>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>

#include "platform/text/formats.h"
#include "platform/uikit/grid/cellformat.h"
#include "platform/uikit/grid/sectionplacement.h"

namespace orv::ui {

GridFooter::GridFooter(QAbstractScrollArea* view, QHeaderView* header, QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    attach(view, header);
}

// The old connections go first, or the previous header would keep repainting this footer. Both
// pointers are kept bare and read in paintEvent, so view and header must stay alive until another
// attach replaces them.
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
    // The viewport's left edge in this widget's own coordinates; section offsets count from there,
    // not from the footer's edge.
    const int origin = mapFromGlobal(m_view->viewport()->mapToGlobal(QPoint(0, 0))).x();
    const int band = sectionplacement::bandWidth(header, m_fixed);
    const QRect area(origin, 0, m_view->viewport()->width(), height());
    painter.setPen(palette().windowText().color());
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        if (header->isSectionHidden(it.key()))
            continue;
        const bool fixed = sectionplacement::isFixed(header, it.key(), m_fixed);
        // Columns that scroll are clipped at the end of the fixed band, so they slide under it:
        // with origin 0 and a band of 120, a moving cell at x = 100 shows from 120 on.
        painter.setClipRect(fixed ? area : area.adjusted(band, 0, 0, 0));
        const int x = origin + sectionplacement::left(header, it.key(), m_fixed);
        const QRect cell(x, 1, header->sectionSize(it.key()), height() - 1);
        painter.drawText(cell.adjusted(4, 0, -4, 0), int(it.value().alignment | Qt::AlignVCenter), it.value().text);
    }
}

namespace {

// The words that lead a pattern ("Toplam miktar: #,##0.00") stay in front:
// a negative sum reads "Toplam miktar: -0,50", not "-Toplam miktar: 0,50".
QString formatted(double number, const QString& pattern)
{
    const qsizetype digits = pattern.indexOf(QRegularExpression(QStringLiteral("[#0]")));
    const QString lead = digits > 0 ? pattern.left(digits) : QString();
    // A pattern with quotes or sections is passed on whole, as cutting it at the first digit could
    // split a literal or leave the lead with one section. Otherwise "Toplam miktar: #,##0.00" is
    // cut at index 15 and only "#,##0.00" formats the negative number.
    if (number >= 0 || lead.isEmpty() || lead.contains(u'"') || lead.contains(u'\'') || pattern.contains(u';'))
        return text::formatFloat(number, pattern);
    return lead + text::formatFloat(number, pattern.mid(digits));
}

}  // namespace

// A value that is no number changes neither field, so it does not pull an average down: 10, a text
// and 20 give 30 over 2, hence 15.
void SummaryTotal::add(const QVariant& value)
{
    bool ok = false;
    const double number = cellformat::toNumber(value, &ok);
    if (ok) {
        total += number;
        ++counted;
    }
}

QString summaryTextOf(const GridSummary& summary, int rows, const SummaryTotal& total)
{
    QString pattern = summary.format;
    if (summary.kind == SummaryKind::Count) {
        const qsizetype last = pattern.lastIndexOf(u'#');
        // A pattern that already has a 0 is left alone; "#,###" becomes "#,##0".
        if (last >= 0 && !pattern.contains(u'0'))
            pattern[last] = u'0';
        return text::formatFloat(double(rows), pattern);
    }
    // With no numbers counted the average is 0, which avoids a division by zero.
    if (summary.kind == SummaryKind::Average)
        return formatted(total.counted > 0 ? total.total / total.counted : 0, pattern);
    return formatted(total.total, pattern);
}

QString summaryText(const GridSummary& summary, int rows, const std::function<QVariant(int row)>& value)
{
    SummaryTotal total;
    // A count reads no values at all, and an empty function leaves the total at zero.
    for (int r = 0; summary.kind != SummaryKind::Count && value && r < rows; ++r)
        total.add(value(r));
    return summaryTextOf(summary, rows, total);
}

}  // namespace orv::ui
