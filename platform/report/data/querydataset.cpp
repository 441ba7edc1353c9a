/*
 * Passes the source functions of ReportDataSet on to a query, whose own row is the only position
 * kept. A closed query counts as having no rows, so first() on it ends at once.
 */
#include "platform/report/data/querydataset.h"

#include "platform/db/query.h"

namespace orv::report {

QueryDataSet::QueryDataSet(QString userName, db::Query& query) : ReportDataSet(std::move(userName)), m_query(query) {}

QStringList QueryDataSet::sourceFieldNames() const { return m_query.fieldNames(); }

int QueryDataSet::sourceRecordCount() const { return m_query.isOpen() ? m_query.recordCount() : 0; }

int QueryDataSet::sourceRow() const { return m_query.row(); }

bool QueryDataSet::sourceSetRow(int row)
{
    if (!m_query.isOpen() || row < 0 || row >= m_query.recordCount())
        return false;
    return m_query.setRow(row);
}

QVariant QueryDataSet::sourceValue(int column) const
{
    // A negative column is already stopped by ReportDataSet::value().
    if (!m_query.isOpen() || column >= m_query.fieldCount() || m_query.row() < 0
        || m_query.row() >= m_query.recordCount())
        return {};
    return m_query.value(column);
}

}  // namespace orv::report
