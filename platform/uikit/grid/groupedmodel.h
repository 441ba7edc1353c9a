#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QStringList>

#include "platform/uikit/grid/gridsummary.h"

namespace orv::ui {

class GridFilterProxy;

// The rows of a filtered grid under one group line per shown value of a
// column, in the order the values first appear; group lines carry the
// group's summaries under their columns.
class GroupedModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit GroupedModel(GridFilterProxy& rows, QObject* parent = nullptr);

    void setGroupColumn(int column, QList<GridSummary> summaries = {});
    int groupColumn() const { return m_column; }

    int groupCount() const { return int(m_groups.size()); }
    QString groupText(int group) const;
    QString groupSummary(int group, int summary) const;
    QString groupLine(int group) const;            // text and summaries, as the group line shows them
    int queryRow(const QModelIndex& index) const;  // -1 for a group line
    QModelIndex indexOfQueryRow(int queryRow, int column = 0) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Group {
        QString value;
        QList<int> rows;  // rows of the filter proxy
        QStringList summaries;
    };

    void rebuild();
    QStringList summarise(const QList<int>& rows) const;

    GridFilterProxy& m_rows;
    int m_column = -1;
    QList<GridSummary> m_summaries;
    QList<int> m_summaryColumns;
    QList<Group> m_groups;
};

}  // namespace orv::ui
