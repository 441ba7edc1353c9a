#pragma once

#include <cstdint>

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace orv::db {

// An exact NUMERIC/DECIMAL value as Firebird stores it: a scaled integer.
// Money never passes through binary floating point on its way in or out.
//
// Every conversion that could leave the 64 bits of units says so through
// ok (false: the value is not representable, and the result is 0 at the
// asked scale) rather than wrapping around.
struct Decimal {
    std::int64_t units = 0;  // value × 10^scale
    int scale = 0;           // digits after the decimal point (0..18)

    static constexpr int kMaxScale = 18;

    static Decimal fromString(QStringView text, bool* ok = nullptr);  // "-12.34", "12,34"
    // The same form rounded to scale (half away from zero), with as many
    // digits as it likes.
    static Decimal fromStringAt(QStringView text, int scale, bool* ok = nullptr);
    static bool isNumberText(QStringView text);  // the form fromString reads, of any size
    // Rounded half away from zero; NaN and infinities are not representable.
    static Decimal fromDouble(double value, int scale, bool* ok = nullptr);
    QString toString() const;  // "-12.34"
    double toDouble() const;
    Decimal rescaled(int newScale, bool* ok = nullptr) const;  // rounded half away from zero
    bool operator==(const Decimal& other) const;
    bool operator<(const Decimal& other) const;
};

// The values a scaled integer of `bits` (16, 32 or 64) holds at `scale`.
Decimal storageMinimum(int bits, int scale);
Decimal storageMaximum(int bits, int scale);
// Whether value, rounded to scale, fits a scaled integer of `bits`.
bool fitsStorage(const Decimal& value, int bits, int scale);

void registerDecimalType();

// The one test of "this value is a number": a non-null integer,
// floating-point or Decimal value. Booleans, texts and dates are not, even
// when they convert to one.
bool isNumber(const QVariant& value);  // converters to QString, double and integers for QVariant

}  // namespace orv::db

Q_DECLARE_METATYPE(orv::db::Decimal)
