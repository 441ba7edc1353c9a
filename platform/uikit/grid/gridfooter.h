#pragma once

#include <QHash>
#include <QWidget>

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

}  // namespace orv::ui
