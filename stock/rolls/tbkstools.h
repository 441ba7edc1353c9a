#pragma once

#include <optional>

#include <QString>

// Roll identity: stock codes, roll numbers, the 12-character barcode and the
// 4-character quantity code inside it.
namespace TBKSTools {

inline const QString kUnitKg = QStringLiteral("1");
inline const QString kUnitMetre = QStringLiteral("2");
inline const QString kStyleSetting = QStringLiteral("TBKSGenBarStyl");
inline const QString kPrefixKey = QStringLiteral("TBKS_SKODU_ILK");
constexpr int kBarcodeLength = 12;
constexpr int kStockCodeLength = 7;
constexpr double kMaxQuantity = 99;
// Decimals a roll quantity carries (its column is NUMERIC(15,2)).
constexpr int kQuantityDecimals = 2;

// "Kg" for unit "1", "Metre" otherwise (the roll windows know two units).
QString unitText(const QString& birim);

// The quantity as its column (two decimals) stores it: to the nearest
// hundredth, half away from zero, as the data layer rounds a bound double.
double storedQuantity(double miktar);
// The stored quantity's whole part in two digits ("??" from 100 up) and its
// two decimals: 5.5 gives "0550", 1.999 (stored 2.00) "0200", so the code
// always reads back as the quantity the roll holds.
QString MiktarToBarkod(double miktar);
// The quantity of a 4-digit code ("0550" gives 5.5); nullopt for anything
// that is not four digits ("??00" included), so no caller can store a
// made-up quantity.
std::optional<double> BarkodToMiktar(const QString& code);

// Style 1: stock code, quantity code, unit.
QString styleOneBarcode(const QString& stokCode, double miktar, const QString& birim);

// The next automatic roll number of a card after its highest one: 10001 for
// a card without rolls, numbers below 10000 continue above it.
qint64 nextRollNumber(const QVariant& highest);
// The same read from the card's rolls in the database.
QString SonrakiTopNo(const QString& stokCode);

// A new stock code: the workstation's prefix character and the number the
// database draws. A prefix "0" (the default) becomes "1" and is written back.
QString StokKoduUret();

}  // namespace TBKSTools
