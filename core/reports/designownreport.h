#pragma once

#include <functional>

#include "platform/report/model/preparedreport.h"

namespace orv::report {
class DataSets;
class ReportDesigner;
struct ReportDesign;
}  // namespace orv::report

class QWidget;

// Opens the designer on a design a window keeps itself, over that window's
// data sets; the designer's save goes to save, which stores the design and
// says whether it did. Returns when the designer has closed. A window's
// test hands a runner that drives the designer instead of showing it.
using DesignerRunner = std::function<void(orv::report::ReportDesigner&)>;
void DesignOwnReport(QWidget* parent, const orv::report::ReportDesign& design, const orv::report::DataSets& sets,
                     const std::function<bool(const orv::report::ReportDesign&)>& save,
                     const DesignerRunner& runner = {});

// Prepares a design a window keeps itself over that window's data sets and
// hands the prepared report to show (the window's preview, or a test's).
void PreviewOwnReport(const orv::report::ReportDesign& design, const orv::report::DataSets& sets,
                      const std::function<void(orv::report::PreparedReport)>& show);
