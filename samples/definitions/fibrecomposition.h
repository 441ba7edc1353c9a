#pragma once

#include <QList>
#include <QString>

namespace orv::samples {

struct FibreShare {
    double share = 0;  // per cent
    QString fibre;
};

// "%60 PAMUK, %40 POLYESTER": each share in the fixed Turkish form with at
// most one decimal, largest first; equal shares keep their order and a fibre
// given twice is listed twice.
QString fibreComposition(QList<FibreShare> shares);

// Reads the fibre rows of a yarn and returns its composition text.
QString yarnComposition(int yarnKey);

}  // namespace orv::samples
