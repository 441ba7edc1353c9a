/*
 * Chooses a printer by name and paints prepared pages onto it, one sheet a page, in millimetre
 * units; an empty report or range prints nothing and counts as success.
 */
#include "platform/report/preview/reportprinter.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/report/export/pdfsink.h"
#include "platform/report/render/millimetres.h"
#include "platform/report/render/pagepainter.h"

namespace orv::report {

void selectPrinter(QPrinter& printer, const QString& name)
{
    if (!name.isEmpty() && name != kDefaultPrinterName && QPrinterInfo::availablePrinterNames().contains(name)) {
        printer.setPrinterName(name);
        return;
    }
    printer.setPrinterName(QPrinterInfo::defaultPrinterName());
}

bool printReport(const PreparedReport& report, QPrinter& printer)
{
    if (report.pages.isEmpty())
        return true;
    int first = 1;
    int last = int(report.pages.size());
    // A fromPage of 0 means no range was set. Of 5 pages, a range of 3 to 9 prints 3 to 5.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(1, printer.fromPage());
        last = std::min(last, printer.toPage() > 0 ? printer.toPage() : last);
    }
    if (first > last)
        return true;

    printer.setFullPage(true);
    QPainter painter;
    for (int n = first; n <= last; ++n) {
        const PreparedPage& page = report.pages.at(n - 1);
        // Set before begin or newPage, since a layout takes effect with the next sheet started.
        printer.setPageLayout(PdfSink::pageLayout(page.paperSize));
        if (n == first) {
            if (!painter.begin(&printer))
                return false;
        } else if (!printer.newPage()) {
            return false;
        }
        // Undoes the scaling after each page; otherwise it would multiply from sheet to sheet.
        painter.save();
        scaleToMillimetres(painter, printer.resolution(), printer.resolution());
        PagePainter(painter).paintPage(page);
        painter.restore();
    }
    return painter.end();
}

}  // namespace orv::report
