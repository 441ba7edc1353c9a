#pragma once

#include <QIcon>

#include "platform/uikit/grid/gridcolumn.h"

namespace orv::ui {
class DataGrid;
}

// A card's PASIF flag as the roll reports show it: the word with its image.
namespace RollState {
inline const QString kActive = QStringLiteral("Aktif");
inline const QString kPassive = QStringLiteral("Pasif");

orv::ui::GridColumn column(const QString& caption);
// The image of a PASIF value (0 active, 1 passive); null for any other value.
QIcon icon(const QVariant& pasif);
// Draws the column of field with its images, in the table and when grouped.
void showIcons(orv::ui::DataGrid* grid, QStringView field);
}  // namespace RollState
