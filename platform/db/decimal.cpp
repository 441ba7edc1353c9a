#include "platform/db/decimal.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

#include <QMetaType>

namespace orv::db {

namespace {

// Wide enough for any int64 units times 10^18, so rescaling and comparing
// never overflow on the way to the range check.
using Wide = __int128;

constexpr Wide kMaxMagnitude = Wide(INT64_MAX) + 1;  // of a negative value

Wide pow10(int n)
{
    Wide p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

bool toUnits(Wide value, std::int64_t& units)
{
    if (value > INT64_MAX || value < INT64_MIN)
        return false;
    units = std::int64_t(value);
    return true;
}

// A number as typed: an optional sign, ASCII digits and at most one decimal
// point ('.' or ','), digits on at least one side of it.
struct DecimalText {
    bool negative = false;
    QStringView integer;
    QStringView fraction;
};

std::optional<DecimalText> splitDecimal(QStringView text)
{
    QStringView t = text.trimmed();
    DecimalText d;
    if (!t.isEmpty() && (t[0] == u'-' || t[0] == u'+')) {
        d.negative = t[0] == u'-';
        t = t.mid(1);
    }
    qsizetype point = -1;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9')
            continue;
        if ((c == u'.' || c == u',') && point < 0) {
            point = i;
            continue;
        }
        return std::nullopt;
    }
    d.integer = point < 0 ? t : t.left(point);
    d.fraction = point < 0 ? QStringView() : t.mid(point + 1);
    if (d.integer.isEmpty() && d.fraction.isEmpty())
        return std::nullopt;
    return d;
}

// The text's value at `scale`, rounded half away from zero: only the first
// dropped digit decides. False past the 64 bits of units.
bool unitsOf(const DecimalText& d, int scale, std::int64_t& units)
{
    Wide m = 0;
    auto push = [&m](QChar c) {
        m = m * 10 + (c.unicode() - u'0');
        return m <= kMaxMagnitude;  // once past it, more digits only grow it
    };
    for (QChar c : d.integer)
        if (!push(c))
            return false;
    for (qsizetype i = 0; i < scale; ++i)
        if (!push(i < d.fraction.size() ? d.fraction[i] : QChar(u'0')))
            return false;
    if (d.fraction.size() > scale && d.fraction[scale] >= u'5')
        ++m;
    return toUnits(d.negative ? -m : m, units);
}

// Both values at the larger scale, where they compare exactly.
std::pair<Wide, Wide> aligned(const Decimal& a, const Decimal& b)
{
    const int s = qMax(a.scale, b.scale);
    return {Wide(a.units) * pow10(s - a.scale), Wide(b.units) * pow10(s - b.scale)};
}

Wide storageLimit(int bits) { return Wide(1) << (qBound(1, bits, 64) - 1); }

}  // namespace

Decimal Decimal::fromString(QStringView text, bool* ok)
{
    Decimal d;
    bool good = false;
    if (std::optional<DecimalText> t = splitDecimal(text)) {
        // Zeros at the end say nothing about the value: "1.5000…0" keeps
        // to the 18 digits a column can hold.
        while (t->fraction.size() > kMaxScale && t->fraction.endsWith(u'0'))
            t->fraction.chop(1);
        if (t->fraction.size() <= kMaxScale) {
            d.scale = int(t->fraction.size());
            good = unitsOf(*t, d.scale, d.units);
        }
    }
    if (!good)
        d = Decimal();
    if (ok)
        *ok = good;
    return d;
}

Decimal Decimal::fromStringAt(QStringView text, int scale, bool* ok)
{
    Decimal d;
    d.scale = scale;
    const std::optional<DecimalText> t = splitDecimal(text);
    const bool good = t && unitsOf(*t, scale, d.units);
    if (!good)
        d.units = 0;
    if (ok)
        *ok = good;
    return d;
}

bool Decimal::isNumberText(QStringView text) { return splitDecimal(text).has_value(); }

Decimal Decimal::fromDouble(double value, int scale, bool* ok)
{
    // Round the shortest decimal text of the double, not its binary value:
    // 2.675 (stored as 2.67499999…) still becomes 2.68.
    Decimal d;
    d.scale = scale;
    bool good = false;
    if (std::isfinite(value)) {
        char buf[400];  // the longest fixed form of a double is 327 characters
        const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
        const QString text = QString::fromLatin1(buf, res.ptr - buf);
        const std::optional<DecimalText> t = res.ec == std::errc() ? splitDecimal(text) : std::nullopt;
        good = t && unitsOf(*t, scale, d.units);
    }
    if (!good)
        d.units = 0;
    if (ok)
        *ok = good;
    return d;
}

Decimal Decimal::rescaled(int newScale, bool* ok) const
{
    Decimal d;
    d.scale = newScale;
    Wide q;
    if (newScale >= scale) {
        q = Wide(units) * pow10(newScale - scale);
    } else {
        const Wide div = pow10(scale - newScale);
        q = Wide(units) / div;
        const Wide r = Wide(units) % div;
        if (2 * (r < 0 ? -r : r) >= div)
            q += units < 0 ? -1 : 1;
    }
    const bool good = toUnits(q, d.units);
    if (!good)
        d.units = 0;
    if (ok)
        *ok = good;
    return d;
}

QString Decimal::toString() const
{
    // The digits of the units themselves: negating INT64_MIN has no value.
    QString digits = QString::number(units);
    const bool negative = digits.startsWith(u'-');
    if (negative)
        digits.remove(0, 1);
    if (scale > 0) {
        while (digits.size() <= scale)
            digits.prepend(u'0');
        digits.insert(digits.size() - scale, u'.');
    }
    return negative ? QStringLiteral("-") + digits : digits;
}

double Decimal::toDouble() const
{
    // Below 2^53 both operands are exact doubles, so one division rounds
    // correctly; beyond that the decimal text is the exact source.
    constexpr std::int64_t exactLimit = std::int64_t(1) << 53;
    if (units > -exactLimit && units < exactLimit && scale <= kMaxScale)
        return double(units) / double(std::int64_t(pow10(scale)));
    return toString().toDouble();
}

bool Decimal::operator==(const Decimal& other) const
{
    const auto [a, b] = aligned(*this, other);
    return a == b;
}

bool Decimal::operator<(const Decimal& other) const
{
    const auto [a, b] = aligned(*this, other);
    return a < b;
}

Decimal storageMinimum(int bits, int scale) { return Decimal{std::int64_t(-storageLimit(bits)), scale}; }

Decimal storageMaximum(int bits, int scale) { return Decimal{std::int64_t(storageLimit(bits) - 1), scale}; }

bool fitsStorage(const Decimal& value, int bits, int scale)
{
    bool ok = false;
    const Decimal r = value.rescaled(scale, &ok);
    return ok && !(r < storageMinimum(bits, scale)) && !(storageMaximum(bits, scale) < r);
}

void registerDecimalType()
{
    static const bool done = [] {
        QMetaType::registerConverter<Decimal, QString>(&Decimal::toString);
        QMetaType::registerConverter<Decimal, double>(&Decimal::toDouble);
        QMetaType::registerConverter<Decimal, qlonglong>(
            [](const Decimal& d) { return qlonglong(d.rescaled(0).units); });
        QMetaType::registerConverter<Decimal, int>([](const Decimal& d) { return int(d.rescaled(0).units); });
        return true;
    }();
    Q_UNUSED(done);
}

bool isNumber(const QVariant& value)
{
    if (value.isNull())
        return false;
    switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return value.metaType() == QMetaType::fromType<Decimal>();
    }
}

}  // namespace orv::db
