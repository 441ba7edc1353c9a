#pragma once

#include <QString>

#include "core/data/reportstore.h"

namespace orv::report {
struct ReportDesign;
}

// Writes the design as the engine's XML into the row of the report ID and
// commits (retaining): the designer's save of the manager and of the
// windows that keep their own report.
void SaveReportToDb(const orv::report::ReportDesign& design, const QString& reportId);
