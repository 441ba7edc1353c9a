#pragma once

#include <QList>
#include <QString>

class QAbstractItemModel;
class QAbstractItemView;

namespace orv::ui {
class ChildRowGrid;
}

struct ExportGridTexts {
    // The file is a real .xlsx workbook, so it carries that extension:
    // Excel refuses to open .xlsx contents under the old .xls name silently.
    static inline const QString kFilter = QStringLiteral("Excel Dosyası (*.xlsx)");
    static inline const QString kDefaultSuffix = QStringLiteral("xlsx");
    static inline const QString kCannotWrite = QStringLiteral("Excel dosyası yazılamadı: %1");
};

// "Aktar": asks for a file name (fileQuestions()), writes the grid's rows
// with its visible columns in shown order, their captions and the values as
// the grid shows them, then opens the file with the desktop
// (QDesktopServices). Returns the file written, empty when cancelled.
// A file that cannot be written raises std::runtime_error. The table of a
// child-row grid is written as that grid shows it (see below).
QString ExportGridToXls(const QAbstractItemView& grid);
// A child-row grid's table holds the values it edits (a lookup's key, a
// bare number): the sheet gets the rows left by its filter, without the
// new-row line, each cell as the grid shows it and typed as a list's.
QString ExportGridToXls(const orv::ui::ChildRowGrid& grid);
// For grids whose columns are spread over several views: the model and
// its columns to write, in order.
QString ExportGridToXls(const QAbstractItemModel& model, const QList<int>& columns);
