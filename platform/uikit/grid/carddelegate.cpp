/*
 * Paints a row as a bordered card with an optional picture and one line of text per column.
 * setColumns decides what appears, and both sizeHint and paint read that choice, so their line
 * height, margins and picture size must stay in step. The incoming index belongs to the filtered
 * rows: the picture is fetched through the proxy with it, while texts come from the query model
 * after the row is translated.
 */
#include "platform/uikit/grid/carddelegate.h"

#include <QApplication>
#include <QPainter>

#include "platform/uikit/grid/gridfilterproxy.h"
#include "platform/uikit/grid/querymodel.h"

namespace orv::ui {

namespace {

constexpr int kCardWidth = 300;
constexpr int kPictureSide = 96;
constexpr int kMargin = 6;

}  // namespace

// The proxy is held by reference and must outlive the delegate.
CardDelegate::CardDelegate(const GridFilterProxy& rows, QObject* parent) : QStyledItemDelegate(parent), m_rows(rows) {}

// A negative picture column means no picture, and the text then takes the full width.
void CardDelegate::setColumns(QList<int> columns, int pictureColumn)
{
    m_columns = std::move(columns);
    m_picture = pictureColumn;
}

QSize CardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const int lines = int(m_columns.size()) * option.fontMetrics.height();
    // The taller of text and picture decides: five lines of 16 pixels make 80, so a card with a
    // picture is 96 + 12 = 108 high, and one without is 92.
    return {kCardWidth, std::max(lines, m_picture >= 0 ? kPictureSide : 0) + 2 * kMargin};
}

void CardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QueryModel* model = m_rows.queryModel();
    if (!model)
        return;
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    const QRect card = option.rect.adjusted(2, 2, -2, -2);
    painter->fillRect(card, selected ? option.palette.highlight() : option.palette.base());
    painter->setPen(option.palette.mid().color());
    // A one-pixel outline reaches one pixel past the rectangle's right and bottom, hence the
    // smaller rectangle.
    painter->drawRect(card.adjusted(0, 0, -1, -1));

    QRect text = card.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    if (m_picture >= 0) {
        const QRect frame(text.topLeft(), QSize(kPictureSide, kPictureSide));
        const QPixmap picture = m_rows.index(index.row(), m_picture).data(Qt::DecorationRole).value<QPixmap>();
        if (!picture.isNull()) {
            // The proportions are kept: a 200 by 100 picture becomes 96 by 48, centred with 24
            // pixels free above and below.
            const QPixmap fitted = picture.scaled(frame.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            painter->drawPixmap(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, fitted.size(), frame), fitted);
        }
        // This happens even when the row has no picture, so the captions line up from card to
        // card.
        text.setLeft(frame.right() + kMargin);
    }
    painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
    const int height = option.fontMetrics.height();
    // Sorting or filtering can make the shown row differ from the model's row; using index.row()
    // on the model would print another record's texts beside this picture.
    const int row = m_rows.sourceRow(index.row());
    for (int i = 0; i < m_columns.size(); ++i) {
        const int column = m_columns.at(i);
        const QString value = model->column(column).kind == ColumnKind::Check
                                  ? (model->isChecked(row, column) ? QStringLiteral("✓") : QString())
                                  : model->displayText(row, column);
        const QString line = QStringLiteral("%1: %2").arg(model->column(column).caption, value);
        const QRect lineRect(text.left(), text.top() + i * height, text.width(), height);
        // Long texts are shortened rather than wrapped, because sizeHint allows one line height
        // per column.
        painter->drawText(lineRect, Qt::AlignLeft | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(line, Qt::ElideRight, lineRect.width()));
    }
    painter->restore();
}

}  // namespace orv::ui
