#pragma once

#include <QStringList>
#include <QVariant>
#include <QVector>

#include "platform/report/data/reportdataset.h"

namespace orv::report {

// Rows held by the host: a window's own data, the TITLE/SUBTITLE label set.
class MemoryDataSet : public ReportDataSet {
public:
    using Row = QVector<QVariant>;

    MemoryDataSet(QString userName, QStringList fields, QVector<Row> rows = {});

    void setRows(QVector<Row> rows);
    void appendRow(Row row) { m_rows.push_back(std::move(row)); }
    const QVector<Row>& rows() const { return m_rows; }
    // The host's current row (for the current-row-only scope).
    void setCurrentRow(int row) { m_row = row; }

protected:
    QStringList sourceFieldNames() const override { return m_fields; }
    int sourceRecordCount() const override { return int(m_rows.size()); }
    int sourceRow() const override { return m_row; }
    bool sourceSetRow(int row) override;
    QVariant sourceValue(int column) const override;

private:
    QStringList m_fields;
    QVector<Row> m_rows;
    int m_row = 0;
};

}  // namespace orv::report
