#pragma once

#include <functional>

#include <QHash>
#include <QList>
#include <QSortFilterProxyModel>

#include "platform/uikit/grid/filtercondition.h"

namespace orv::ui {

class QueryModel;

// Keeps the rows of a QueryModel that pass every condition of the filter
// dialog and every text of the filter row (a case-insensitive "contains"
// under Turkish casing). Row order stays the query's.
class GridFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit GridFilterProxy(QObject* parent = nullptr);

    void setQueryModel(QueryModel* model);
    QueryModel* queryModel() const { return m_model; }

    void setConditions(QList<FilterCondition> conditions);
    const QList<FilterCondition>& conditions() const { return m_conditions; }
    void setRowFilter(int column, const QString& text);
    // A preset filter of the window's own that the dialog's operators cannot
    // say (an "or" of two conditions); rows must pass it as well. Cleared
    // with the rest.
    void setRowTest(std::function<bool(int sourceRow)> test);
    QString rowFilter(int column) const { return m_rowFilters.value(column); }
    void clearFilters();
    bool isFiltered() const { return !m_conditions.isEmpty() || !m_rowFilters.isEmpty() || m_rowTest; }

    int sourceRow(int proxyRow) const;
    int proxyRow(int sourceRow) const;  // -1 when filtered out

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    bool matches(int row, const FilterCondition& condition) const;
    int compareCell(int row, int column, const QString& value, bool* comparable) const;

    QueryModel* m_model = nullptr;
    QList<FilterCondition> m_conditions;
    QHash<int, QString> m_rowFilters;  // column -> upper-cased text
    std::function<bool(int)> m_rowTest;
};

}  // namespace orv::ui
