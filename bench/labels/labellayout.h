#pragma once

#include <QRectF>

// The knitted label sheet both sides of the benchmark print: A4, two
// columns of 99.1 x 67.7 labels, four down, filled down then across.
// Object rectangles are millimetres from the label's top-left corner.
namespace orv::bench::label {

inline constexpr double kPaperWidth = 210.0;
inline constexpr double kPaperHeight = 297.0;
inline constexpr double kWidth = 99.1;
inline constexpr double kHeight = 67.7;
inline constexpr double kColumnGap = 2.5;
inline constexpr int kColumns = 2;
inline constexpr int kRows = 4;
inline constexpr int kPerPage = kColumns * kRows;
inline constexpr double kMarginLeft = (kPaperWidth - kColumns * kWidth - kColumnGap) / 2;
inline constexpr double kMarginTop = (kPaperHeight - kRows * kHeight) / 2;

inline constexpr QRectF kQualityCode{3, 2, 62, 7};
inline constexpr QRectF kFabric{3, 9, 62, 5};
inline constexpr QRectF kComposition{3, 14, 62, 9};
inline constexpr QRectF kWeight{3, 23, 62, 5};
inline constexpr QRectF kWidthText{3, 28, 62, 5};
inline constexpr QRectF kIdBarcode{3, 34, 56, 16};
inline constexpr QRectF kQrCode{69, 3, 27, 27};
inline constexpr double kSymbolTop = 53;
inline constexpr double kSymbolSide = 12;
inline constexpr double kSymbolStep = 15;
inline constexpr int kSymbols = 6;

inline constexpr double kCodePoints = 12;
inline constexpr double kTextPoints = 8;
inline constexpr double kBarcodeTextPoints = 7;

inline QRectF symbolRect(int index) { return {3 + index * kSymbolStep, kSymbolTop, kSymbolSide, kSymbolSide}; }

}  // namespace orv::bench::label
