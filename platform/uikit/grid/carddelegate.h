#pragma once

#include <QList>
#include <QStyledItemDelegate>

namespace orv::ui {

class QueryModel;
class GridFilterProxy;

// Draws one row as a card: its picture on the left and "caption: text"
// lines of the shown columns beside it.
class CardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    CardDelegate(const GridFilterProxy& rows, QObject* parent = nullptr);

    void setColumns(QList<int> columns, int pictureColumn);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const GridFilterProxy& m_rows;
    QList<int> m_columns;
    int m_picture = -1;
};

}  // namespace orv::ui
