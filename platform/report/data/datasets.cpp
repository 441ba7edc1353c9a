/*
 * Looks data sets up by user name; of two with the same name, the one added first wins.
 */
#include "platform/report/data/datasets.h"

namespace orv::report {

ReportDataSet* DataSets::find(QStringView userName) const
{
    for (ReportDataSet* set : m_sets) {
        if (sameFieldName(set->userName(), userName))
            return set;
    }
    return nullptr;
}

}  // namespace orv::report
