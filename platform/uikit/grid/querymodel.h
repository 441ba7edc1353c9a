#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QAbstractTableModel>
#include <QCache>
#include <QList>
#include <QPixmap>

#include "platform/uikit/grid/cellstyle.h"
#include "platform/uikit/grid/gridcolumn.h"

namespace orv::db {
class Query;
}

namespace orv::ui {

// A table model over a data-layer query that already holds all its rows.
// Nothing is copied: each cell is decoded when the view asks for it.
class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The raw field value, for sorting, filtering and summaries.
    static constexpr int RawRole = Qt::UserRole + 1;

    using StyleCallback = std::function<std::optional<CellStyle>(int row, int column)>;

    explicit QueryModel(db::Query& query, QObject* parent = nullptr);

    db::Query& query() const { return m_query; }

    // Without columns every field of the query becomes one, by its type.
    void setColumns(QList<GridColumn> columns);
    const QList<GridColumn>& columns() const { return m_columns; }
    const GridColumn& column(int index) const { return m_columns.at(index); }
    int columnOf(QStringView field) const;  // -1 when no column shows it

    void setStyleCallback(StyleCallback callback);

    // Runs the query again inside a model reset; see db::Query::reopen.
    int reopen(bool keepPosition, QStringView keyField = {});
    // After the query was opened or reopened by someone else.
    void refresh();

    QVariant rawValue(int row, int column) const;
    QString displayText(int row, int column) const;
    bool isChecked(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void bindFields();
    void defaultColumns();
    QVariant styleData(int row, int column, int role) const;
    QVariant pictureData(int row, int column) const;
    Qt::Alignment alignmentOf(const GridColumn& column) const;

    db::Query& m_query;
    std::weak_ptr<const void> m_queryAlive;
    QList<GridColumn> m_columns;
    bool m_ownColumns = false;
    std::vector<int> m_fieldOf;  // query field index per column, -1 when missing
    StyleCallback m_style;
    mutable QCache<quint64, QPixmap> m_pictures{256};
};

}  // namespace orv::ui
