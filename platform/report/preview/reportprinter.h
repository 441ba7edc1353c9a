#pragma once

#include "platform/report/model/preparedreport.h"

class QPrinter;

namespace orv::report {

// The printer name a design stores for "the system's default printer".
inline const QString kDefaultPrinterName = QStringLiteral("Varsayılan");

// Points the printer at the named printer; "Varsayılan", an empty name or a
// printer that is not installed mean the system's default printer.
void selectPrinter(QPrinter& printer, const QString& name);

// Prints the pages of the printer's range (all when none is set), each on
// its own paper size, from the paper's corner.
bool printReport(const PreparedReport& report, QPrinter& printer);

}  // namespace orv::report
