#pragma once

#include <functional>

#include <QByteArray>
#include <QString>

#include "platform/report/model/preparedreport.h"

class QWidget;

namespace orv::db {
class Query;
}
namespace orv::report {
class ReportDataSet;
}

// The roll reports print their own built-in layouts: the design's data set
// "m1" is the window's list, "rpCompany" the own firm (its logo), "rbLabel"
// the title.
namespace RollReportPrint {

using Previewer = std::function<void(orv::report::PreparedReport)>;

// The engine's preview, modal on parent; tests put their own in its place.
Previewer& previewer();

void preview(const QByteArray& designXml, orv::db::Query& rows, const QString& title, QWidget* parent);
// The same over rows the caller holds (a grid's shown rows in its order).
void preview(const QByteArray& designXml, orv::report::ReportDataSet& m1, const QString& title, QWidget* parent);

// A-4 list layouts: a page header with the logo and the title, a column header
// repeated on every page, one line per row, an optional total line, and a
// footer with the date, the time and the page of the page count.
struct Column {
    QString caption;
    QString field;  // of m1
    double width;   // millimetres
    QString format;
    bool right = false;
};
QByteArray listDesign(bool landscape, const QList<Column>& columns, const QString& totalsLine);

}  // namespace RollReportPrint
