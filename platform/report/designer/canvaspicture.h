#pragma once

#include "platform/report/model/preparedreport.h"
#include "platform/report/model/reportobject.h"

namespace orv::report {

// What the canvas draws for a design object: the object as the renderer
// would print it, with its template text as it stands and sample data for
// barcodes whose data comes from an expression.
PreparedItem canvasItem(const ReportObject& object);

}  // namespace orv::report
