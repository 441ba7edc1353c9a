#pragma once

#include <QString>

#include "core/data/reportstore.h"
#include "platform/report/model/reportdesign.h"

// The design stored under the report ID; an empty one where none is stored
// or what is stored cannot be read.
orv::report::ReportDesign StoredReportDesign(const QString& reportId);

// Writes the design as the engine's XML into the row of the report ID and
// commits (retaining): the designer's save of the manager and of the
// windows that keep their own report.
void SaveReportToDb(const orv::report::ReportDesign& design, const QString& reportId);

// The designer's save of a window that keeps its own report: false, after
// showing notFound (or the error), when the report ID has no row, since an
// update that finds no row would store nothing and still succeed.
bool SaveOwnReportDesign(const orv::report::ReportDesign& design, const QString& reportId, const QString& notFound);
