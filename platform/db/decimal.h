#pragma once

#include <cstdint>

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace orv::db {

// An exact NUMERIC/DECIMAL value as Firebird stores it: a scaled integer.
// Money never passes through binary floating point on its way in or out.
struct Decimal {
    std::int64_t units = 0;  // value × 10^scale
    int scale = 0;           // digits after the decimal point (0..18)

    static Decimal fromString(QStringView text, bool* ok = nullptr);  // "-12.34", "12,34"
    static Decimal fromDouble(double value, int scale);               // rounded half away from zero
    QString toString() const;                                         // "-12.34"
    double toDouble() const;
    Decimal rescaled(int newScale) const;  // rounded half away from zero
    bool operator==(const Decimal& other) const;
};

void registerDecimalType();

// The one test of "this value is a number": a non-null integer,
// floating-point or Decimal value. Booleans, texts and dates are not, even
// when they convert to one.
bool isNumber(const QVariant& value);  // converters to QString, double and integers for QVariant

}  // namespace orv::db

Q_DECLARE_METATYPE(orv::db::Decimal)
