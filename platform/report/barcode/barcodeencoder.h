#pragma once

#include <memory>

#include <QString>

#include "platform/report/barcode/barcodesymbol.h"
#include "platform/report/model/style.h"

// Encoders over libzint. Data a symbology cannot carry is refused with a
// reason; nothing is dropped or changed on the way (libzint itself would
// upper-case Code 39 and pick subsets freely in Code 128). The one
// exception: a Code 128 of letters beyond ISO 8859-1 (a Turkish "Ş") comes
// back as a QR code of the same text, with the text to print under it.
namespace orv::report::barcode {

inline const QString kEmptyData = QStringLiteral("Barkod verisi boş");
inline const QString kCode128CDigits = QStringLiteral("Code 128C yalnızca çift sayıda rakam kodlar");
inline const QString kCode39Characters =
    QStringLiteral("Code 39 yalnızca büyük harf (A-Z), rakam ve - . $ / + % boşluk kodlar");

BarcodeSymbol encode(Symbology symbology, const QString& data);

// The same, remembered: labels print the same symbols over and over (one
// QR code per label, the same care-symbol codes), so repeated data is
// encoded once. Safe to call from any thread.
std::shared_ptr<const BarcodeSymbol> encodeCached(Symbology symbology, const QString& data);

}  // namespace orv::report::barcode
