#pragma once

#include <QString>
#include <QVariant>

#include "platform/uikit/grid/gridcolumn.h"

// How grid cells turn field values into text; shared by the bound and the
// child-row grids so that both show a value the same way.
namespace orv::ui::cellformat {

double toNumber(const QVariant& value, bool* ok = nullptr);
QString plainText(const QVariant& value);
QString displayText(const QVariant& value, const GridColumn& column);
// The value as the column shows it, typed for a spreadsheet: a number for a
// number column, a date for a date column, a boolean for a tick, dates and
// times of a text column as themselves, everything else the shown text.
QVariant typedValue(const QVariant& value, const GridColumn& column);
bool isChecked(const QVariant& value);

}  // namespace orv::ui::cellformat

namespace orv::ui::cellformat {

// Equality for locate: numbers by value whatever their type, anything else
// by its text.
bool sameValue(const QVariant& a, const QVariant& b);
// The text a lookup shows for a key; empty for a key it does not hold.
QString lookupText(const LookupChoices& choices, const QVariant& key);

}  // namespace orv::ui::cellformat
