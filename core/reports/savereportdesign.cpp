#include "core/reports/savereportdesign.h"

#include "platform/report/io/designwriter.h"

void SaveReportToDb(const orv::report::ReportDesign& design, const QString& reportId)
{
    SaveReportToDb(orv::report::saveDesign(design), reportId);
}
