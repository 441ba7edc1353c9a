#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/uikit/grid/gridcolumn.h"

namespace orv::ui {
class ChildRowGrid;
}

// Pieces the price windows share: their editable grids store a row when the
// focus leaves it, through the grid's row check.

// Key (first field) and text (second field) of every row of the statement.
orv::ui::LookupChoices choicesOf(const QString& sql);
// Every column read-only, no rows added or removed.
void makeReadOnly(orv::ui::ChildRowGrid& grid);
// Only the named columns take input.
void allowEditing(orv::ui::ChildRowGrid& grid, const QStringList& fields);
// A cell's value for a statement: an empty text is NULL.
QVariant cellParam(const QVariant& value);
// The text that keeps a row in edit after a failed store.
QString storeError(const std::exception& error);
