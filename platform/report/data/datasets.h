#pragma once

#include <QString>
#include <QStringView>
#include <QVector>

#include "platform/report/data/reportdataset.h"

namespace orv::report {

// The data sets a report can use, found by user name (without regard to
// case). Not owning: the host keeps them alive for the run.
class DataSets {
public:
    DataSets() = default;
    DataSets(std::initializer_list<ReportDataSet*> sets) : m_sets(sets) {}

    void add(ReportDataSet& set) { m_sets.push_back(&set); }
    ReportDataSet* find(QStringView userName) const;
    const QVector<ReportDataSet*>& all() const { return m_sets; }

private:
    QVector<ReportDataSet*> m_sets;
};

}  // namespace orv::report
