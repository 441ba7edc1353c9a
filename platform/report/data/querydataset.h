#pragma once

#include "platform/report/data/reportdataset.h"

namespace orv::db {
class Query;
}

namespace orv::report {

// A data-layer query seen by the engine. The host owns the query and opens,
// closes and reopens it (the report manager reopens detail queries after
// each master row move); this data set only moves between its rows.
class QueryDataSet : public ReportDataSet {
public:
    QueryDataSet(QString userName, db::Query& query);

    db::Query& query() { return m_query; }

protected:
    QStringList sourceFieldNames() const override;
    int sourceRecordCount() const override;
    int sourceRow() const override;
    bool sourceSetRow(int row) override;
    QVariant sourceValue(int column) const override;

private:
    db::Query& m_query;
};

}  // namespace orv::report
