/*
 * Serves rows held in memory through the source functions of ReportDataSet; m_row is the one
 * position they share.
 */
#include "platform/report/data/memorydataset.h"

namespace orv::report {

MemoryDataSet::MemoryDataSet(QString userName, QStringList fields, QVector<Row> rows)
    : ReportDataSet(std::move(userName)), m_fields(std::move(fields)), m_rows(std::move(rows))
{}

void MemoryDataSet::setRows(QVector<Row> rows)
{
    m_rows = std::move(rows);
    m_row = 0;
}

bool MemoryDataSet::sourceSetRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    m_row = row;
    return true;
}

QVariant MemoryDataSet::sourceValue(int column) const
{
    // Needed because setCurrentRow() takes any number and an empty set still has m_row at 0.
    if (m_row < 0 || m_row >= m_rows.size())
        return {};
    return m_rows[m_row].value(column);
}

}  // namespace orv::report
