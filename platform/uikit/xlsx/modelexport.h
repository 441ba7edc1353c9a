#pragma once

#include <stdexcept>

#include <QList>
#include <QString>
#include <QStringView>

class QAbstractItemModel;

namespace orv::xlsx {

// A workbook that could not be made or written.
class XlsxError : public std::runtime_error {
public:
    explicit XlsxError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Roles a model answers so that a cell goes into the sheet typed as the grid
// shows it. CellValueRole: a number, a date, a date and time, a time, a
// boolean or a text; a model without it has its display role written (a
// number or date there stays one, any text stays text). NumberPictureRole:
// the picture (orv::text::formatFloat) a number is shown with.
inline constexpr int CellValueRole = Qt::UserRole + 0x40;
inline constexpr int NumberPictureRole = CellValueRole + 1;

// Writes the model as the one sheet of an .xlsx workbook: a bold caption
// row from the horizontal header, then every row, the columns in the given
// order. A tree is written depth first, so grouped rows come out expanded.
// Numbers are written as numbers and dates as dates, each with a cell format
// that shows it as the grid does. The workbook replaces fileName only once it
// is complete, so a failure leaves the previous file. Throws XlsxError.
void exportModel(const QAbstractItemModel& model, const QList<int>& columns, const QString& fileName);

// The spreadsheet's number format for a number picture: grouping, forced
// and optional digits, decimals, sections and literal text as the picture
// shows them; an empty picture gives the general format.
QString excelNumberFormat(QStringView picture);

}  // namespace orv::xlsx
