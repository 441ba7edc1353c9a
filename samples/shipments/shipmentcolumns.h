#pragma once

#include <QList>

#include "platform/uikit/grid/gridcolumn.h"

// The columns of the shipment lists, knitted or woven.
QList<orv::ui::GridColumn> shipmentColumns(bool woven);
