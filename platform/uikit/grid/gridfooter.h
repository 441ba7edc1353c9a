#pragma once

#include <functional>

#include <QHash>
#include <QVariant>
#include <QWidget>

#include "platform/uikit/grid/gridsummary.h"

class QAbstractScrollArea;
class QHeaderView;

namespace orv::ui {

// The summary line under a grid: each text is drawn under its column and
// follows the column's width, order and the horizontal scroll.
class GridFooter : public QWidget {
    Q_OBJECT
public:
    GridFooter(QAbstractScrollArea* view, QHeaderView* header, QWidget* parent = nullptr);

    // Follows another view's columns (the grouped view's, for one).
    void attach(QAbstractScrollArea* view, QHeaderView* header);

    void setText(int column, const QString& text, Qt::Alignment alignment);
    void clearTexts();
    QString text(int column) const { return m_cells.value(column).text; }
    void setFixedColumns(int count);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Cell {
        QString text;
        Qt::Alignment alignment;
    };

    QAbstractScrollArea* m_view = nullptr;
    QHeaderView* m_header = nullptr;
    QList<QMetaObject::Connection> m_connections;
    QHash<int, Cell> m_cells;
    int m_fixed = 0;
};

// The text of one summary over rows values: their count, or the sum or the
// average of those that are numbers, in the summary's pattern. A count
// pattern such as "(#) kayıt" forces its last digit, so that no rows read
// "(0) kayıt" and not "() kayıt".
QString summaryText(const GridSummary& summary, int rows, const std::function<QVariant(int row)>& value);

// The numbers of one column added up as the rows go by, so that a grid
// walks its rows once for all its summaries instead of once for each.
struct SummaryTotal {
    double total = 0;
    int counted = 0;

    void add(const QVariant& value);
};

// The text of one summary from the total of its column (unused for a count).
QString summaryTextOf(const GridSummary& summary, int rows, const SummaryTotal& total);

}  // namespace orv::ui
