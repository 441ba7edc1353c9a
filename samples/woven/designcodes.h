#pragma once

#include <QString>
#include <QStringList>

namespace orv::samples {

// The code of a product's n-th design row: "00" .. "09", then the plain
// number ("10", "11", ... "100").
QString designCode(int n);

// The number the next new design row takes: one more than the largest code
// read as a number (so "100" follows "99"), 0 without rows. A code that is
// no number takes no part.
int nextDesignCode(const QStringList& codes);

}  // namespace orv::samples
