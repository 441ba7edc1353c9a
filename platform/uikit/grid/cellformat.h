#pragma once

#include "platform/uikit/grid/gridcolumn.h"

#include <QString>
#include <QVariant>

// How grid cells turn field values into text; shared by the bound and the
// child-row grids so that both show a value the same way.
namespace orv::ui::cellformat {

double toNumber(const QVariant& value, bool* ok = nullptr);
QString plainText(const QVariant& value);
QString displayText(const QVariant& value, const GridColumn& column);
bool isChecked(const QVariant& value);

}  // namespace orv::ui::cellformat

namespace orv::ui::cellformat {

// Equality for locate: numbers by value whatever their type, anything else
// by its text.
bool sameValue(const QVariant& a, const QVariant& b);
// The text a lookup shows for a key; empty for a key it does not hold.
QString lookupText(const LookupChoices& choices, const QVariant& key);

}  // namespace orv::ui::cellformat
