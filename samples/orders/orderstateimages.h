#pragma once

#include <QIcon>
#include <QVariant>

namespace orv::samples {

// The image beside an order's open/closed letter: KAPALI 0 (or null) open,
// 1 closed; a null icon for any other value.
QIcon orderStateIcon(const QVariant& kapali);

}  // namespace orv::samples
