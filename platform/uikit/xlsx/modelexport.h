#pragma once

#include <QList>
#include <QString>

#include <stdexcept>

class QAbstractItemModel;

namespace orv::xlsx {

// A workbook that could not be made or written.
class XlsxError : public std::runtime_error {
public:
    explicit XlsxError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Writes the model as the one sheet of an .xlsx workbook: a bold caption
// row from the horizontal header, then every row, the columns in the given
// order. A tree is written depth first, so grouped rows come out expanded.
// Cells take the display role as the grid shows it: text stays text, plain
// numbers become numbers, dates become dates. Throws XlsxError.
void exportModel(const QAbstractItemModel& model, const QList<int>& columns, const QString& fileName);

}  // namespace orv::xlsx
