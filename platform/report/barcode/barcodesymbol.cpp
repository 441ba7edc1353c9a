/*
 * Joins neighbouring dark modules of a row into bars: 1101 gives {0, 2} and {3, 1}.
 */
#include "platform/report/barcode/barcodesymbol.h"

namespace orv::report {

QVector<BarcodeSymbol::Bar> BarcodeSymbol::bars(int row) const
{
    QVector<Bar> result;
    int column = 0;
    while (column < columns) {
        if (!dark(row, column)) {
            ++column;
            continue;
        }
        const int start = column;
        // Without the bound, a dark last column would run on into the next row.
        while (column < columns && dark(row, column))
            ++column;
        result.push_back(Bar{start, column - start});
    }
    return result;
}

}  // namespace orv::report
