/*
 * Serves the records of a query as a table whose cells are read from the query on demand.
 * m_columns says what is shown, and m_fieldOf links each column to a field of the query;
 * bindFields renews that link inside a model reset whenever the columns or the query change. Raw
 * values pass through cellformat for display, ticks and export, while thumbnails are cached and
 * styles come from a callback. The query is held by reference and may go first, so m_queryAlive is
 * checked before it is used for rows or values.
 */
#include "platform/uikit/grid/querymodel.h"

#include <QFont>
#include <QImage>

#include "platform/db/query.h"
#include "platform/uikit/grid/cellformat.h"
#include "platform/uikit/xlsx/modelexport.h"

namespace orv::ui {

namespace {

// Pictures in the grid are thumbnails; the full picture has its own viewer.
constexpr int kThumbnailHeight = 48;

// Every blob is taken for a picture; bytes that are no image simply get no thumbnail from
// pictureData.
ColumnKind kindOf(db::FieldType type)
{
    using db::FieldType;
    switch (type) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::BigInt:
        case FieldType::Float:
        case FieldType::Double:
        case FieldType::Numeric:
            return ColumnKind::Number;
        case FieldType::Date:
            return ColumnKind::Date;
        case FieldType::Blob:
            return ColumnKind::Picture;
        default:
            return ColumnKind::Text;
    }
}

}  // namespace

QueryModel::QueryModel(db::Query& query, QObject* parent)
    : QAbstractTableModel(parent), m_query(query), m_queryAlive(query.lifetime())
{
    refresh();
}

// An empty list hands the choice back to the query: bindFields then makes one column per field. A
// list that is not empty is kept through later reopens.
void QueryModel::setColumns(QList<GridColumn> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    m_ownColumns = m_columns.isEmpty();
    bindFields();
    endResetModel();
}

int QueryModel::columnOf(QStringView field) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Only the three style roles are announced, so views keep their selection and scroll position,
// which a reset would lose.
void QueryModel::setStyleCallback(StyleCallback callback)
{
    m_style = std::move(callback);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::BackgroundRole, Qt::ForegroundRole, Qt::FontRole});
}

int QueryModel::reopen(bool keepPosition, QStringView keyField)
{
    beginResetModel();
    int count = 0;
    try {
        count = m_query.reopen(keepPosition, keyField);
    } catch (...) {
        // A failed reopen may leave the query closed or changed, so the fields are bound again.
        // The reset has to end before the exception goes on, or attached views would wait for its
        // end.
        bindFields();
        endResetModel();
        throw;
    }
    bindFields();
    endResetModel();
    return count;
}

// For a query that was opened, closed or reloaded without going through reopen.
void QueryModel::refresh()
{
    beginResetModel();
    bindFields();
    endResetModel();
}

void QueryModel::bindFields()
{
    // Thumbnails are keyed by row number, and the same row may now be another record.
    m_pictures.clear();
    // Columns made from the query are made anew each time, as its fields may differ. While it is
    // closed the list stays empty and is filled at the first binding after it opens.
    if (m_ownColumns || m_columns.isEmpty())
        defaultColumns();
    // Sized even for a closed query, so each column has an entry; -1 marks one without a field,
    // and rawValue gives an empty value for it.
    m_fieldOf.assign(size_t(m_columns.size()), -1);
    if (!m_query.isOpen())
        return;
    for (int i = 0; i < m_columns.size(); ++i)
        m_fieldOf[size_t(i)] = m_query.fieldIndex(m_columns.at(i).field);
}

void QueryModel::defaultColumns()
{
    m_ownColumns = true;
    m_columns.clear();
    if (!m_query.isOpen())
        return;
    for (int i = 0; i < m_query.fieldCount(); ++i) {
        const db::FieldInfo& info = m_query.field(i);
        m_columns << GridColumn::make(info.name, info.name, kindOf(info.type));
    }
}

// Column, field and the query's life are checked here, but the row goes to the query as it is;
// data checks it beforehand.
QVariant QueryModel::rawValue(int row, int column) const
{
    if (column < 0 || column >= int(m_fieldOf.size()) || m_fieldOf[size_t(column)] < 0 || m_queryAlive.expired())
        return {};
    return m_query.value(row, m_fieldOf[size_t(column)]);
}

// The column must exist here, unlike in rawValue, because its definition is needed for the format.
QString QueryModel::displayText(int row, int column) const
{
    return cellformat::displayText(rawValue(row, column), m_columns.at(column));
}

bool QueryModel::isChecked(int row, int column) const { return cellformat::isChecked(rawValue(row, column)); }

int QueryModel::rowCount(const QModelIndex& parent) const
{
    // A window's grid can be torn down after the window's query is gone.
    if (parent.isValid() || m_queryAlive.expired() || !m_query.isOpen())
        return 0;
    return m_query.recordCount();
}

int QueryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant QueryModel::data(const QModelIndex& index, int role) const
{
    // rowCount is 0 once the query is closed or gone, so stale indexes end here.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const int row = index.row();
    const int column = index.column();
    const GridColumn& def = m_columns.at(column);
    switch (role) {
        case Qt::DisplayRole:
            return displayText(row, column);
        case RawRole:
            return rawValue(row, column);
        // Export takes a typed value instead of the shown text, and the format of number columns
        // along with it.
        case xlsx::CellValueRole:
            return cellformat::typedValue(rawValue(row, column), def);
        case xlsx::NumberPictureRole:
            return def.kind == ColumnKind::Number ? QVariant(def.format) : QVariant();
        case Qt::CheckStateRole:
            // An invalid value means no box at all, as opposed to an empty one; GridItemDelegate
            // chooses its way of painting by this.
            if (def.kind != ColumnKind::Check)
                return {};
            return isChecked(row, column) ? Qt::Checked : Qt::Unchecked;
        case Qt::DecorationRole:
            return def.kind == ColumnKind::Picture ? pictureData(row, column) : QVariant();
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(alignmentOf(def));
        case Qt::BackgroundRole:
        case Qt::ForegroundRole:
        case Qt::FontRole:
            return styleData(row, column, role);
        default:
            return {};
    }
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns.at(section).caption;
    return {};
}

// The callback runs once for each style role asked of a cell, so it should be quick. Its row is
// the query's row, whatever a filter in front of this model shows.
QVariant QueryModel::styleData(int row, int column, int role) const
{
    if (!m_style)
        return {};
    const std::optional<CellStyle> style = m_style(row, column);
    if (!style)
        return {};
    if (role == Qt::BackgroundRole)
        return style->background.isValid() ? QVariant(style->background) : QVariant();
    if (role == Qt::ForegroundRole)
        return style->foreground.isValid() ? QVariant(style->foreground) : QVariant();
    // A style that sets colours alone returns no font, so the view keeps its own.
    if (!style->bold && style->family.isEmpty())
        return {};
    QFont font;
    font.setBold(style->bold);
    if (!style->family.isEmpty())
        font.setFamily(style->family);
    return font;
}

QVariant QueryModel::pictureData(int row, int column) const
{
    // The row sits above the low 16 bits and the column in them, so row 3, column 2 gives 196610.
    // Keys stay unique below 65536 columns.
    const quint64 key = (quint64(row) << 16) | quint64(column);
    if (const QPixmap* cached = m_pictures.object(key))
        return *cached;
    const QByteArray bytes = rawValue(row, column).toByteArray();
    QImage image;
    if (bytes.isEmpty() || !image.loadFromData(bytes))
        return {};
    auto* thumbnail = new QPixmap(QPixmap::fromImage(image.scaledToHeight(kThumbnailHeight, Qt::SmoothTransformation)));
    // Copied before the insert, because the cache then owns the thumbnail and may delete it; a
    // pixmap copy shares its data and costs little.
    const QPixmap result = *thumbnail;
    m_pictures.insert(key, thumbnail);
    return result;
}

// An alignment set on the column wins; zero means none was set, and the kind decides.
Qt::Alignment QueryModel::alignmentOf(const GridColumn& column) const
{
    if (column.alignment)
        return column.alignment;
    switch (column.kind) {
        case ColumnKind::Number:
            return Qt::AlignRight | Qt::AlignVCenter;
        case ColumnKind::Check:
        case ColumnKind::Picture:
            return Qt::AlignCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

}  // namespace orv::ui
