#pragma once

#include <QString>
#include <QVector>

namespace orv::report {

// One encoded symbol: a matrix of modules (a single row for linear codes),
// or the reason the data could not be encoded.
struct BarcodeSymbol {
    struct Bar {
        int start = 0;  // in modules from the left
        int width = 0;
    };

    bool ok = false;
    QString error;
    bool matrix = false;  // two-dimensional (QR): square modules
    int rows = 0;
    int columns = 0;
    QVector<bool> modules;  // rows x columns, row by row; true = dark
    QString humanText;      // the text printed under the code (none under a QR code of its own)

    bool dark(int row, int column) const { return modules.at(row * columns + column); }
    // The dark runs of one row, left to right.
    QVector<Bar> bars(int row = 0) const;
};

}  // namespace orv::report
