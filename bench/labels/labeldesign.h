#pragma once

#include "platform/report/model/reportdesign.h"

namespace orv::bench {

// The knitted label sheet of labellayout.h as an engine design over the
// data set "s" (LabelFixture::labelQuery) and its detail "symbols"
// (LabelFixture::symbolQuery).
orv::report::ReportDesign knittedLabelDesign();

}  // namespace orv::bench
