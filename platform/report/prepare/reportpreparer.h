#pragma once

#include <atomic>
#include <functional>

#include <QDateTime>
#include <QStringList>
#include <QVariantMap>

#include "platform/report/data/datasets.h"
#include "platform/report/model/preparedreport.h"
#include "platform/report/model/reportdesign.h"

namespace orv::report {

struct PrepareOptions {
    QVariantMap variables;                        // bare names in expressions, without regard to case
    QDateTime now;                                // [DATE] and [TIME]; invalid = the clock at the start
    std::function<void(int pagesDone)> progress;  // after each page handed to the sink
    const std::atomic<bool>* cancel = nullptr;    // checked before every band
};

struct PrepareResult {
    int pageCount = 0;
    bool cancelled = false;
    // Expressions that do not parse, unknown data sets, fields and
    // variables, pictures that do not decode: each once.
    QStringList problems;
};

// Lays the design out over the data sets into pages of positioned items and
// hands each page to the sink as soon as it is finished. The data sets are
// only navigated (first/next); their hosts open them. A design that shows
// [TOTALPAGES#] is laid out twice, the first time only to count the pages.
// On cancel the pages finished so far have been delivered and endReport is
// still called.
PrepareResult prepareReport(const ReportDesign& design, const DataSets& dataSets, PageSink& sink,
                            const PrepareOptions& options = {});

}  // namespace orv::report
