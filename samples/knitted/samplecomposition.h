#pragma once

#include <QList>
#include <QString>

#include "samples/definitions/fibrecomposition.h"

namespace orv::samples {

// The fibre shares of a knitted sample: for each fibre (by name) the sum over
// the sample's yarns of yarn share x fibre share / 100, in double precision,
// in the order the fibres first occur. Yarns without fibre rows and rows
// without a value add nothing.
QList<FibreShare> sampleFibreShares(int sampleKey);

// The sample's composition text, in the yarn's text rule.
QString sampleComposition(int sampleKey);

}  // namespace orv::samples
