#include "platform/db/decimal.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include <QMetaType>

namespace orv::db {

namespace {

std::int64_t pow10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

}  // namespace

Decimal Decimal::fromString(QStringView text, bool* ok)
{
    Decimal d;
    bool good = false;
    QStringView t = text.trimmed();
    bool negative = false;
    if (!t.isEmpty() && (t[0] == u'-' || t[0] == u'+')) {
        negative = t[0] == u'-';
        t = t.mid(1);
    }
    bool afterPoint = false;
    bool digits = false;
    for (QChar c : t) {
        if (c.isDigit()) {
            if (d.units > (INT64_MAX - 9) / 10) {
                good = false;
                digits = false;
                break;
            }
            d.units = d.units * 10 + c.digitValue();
            digits = true;
            if (afterPoint)
                ++d.scale;
        } else if ((c == u'.' || c == u',') && !afterPoint) {
            afterPoint = true;
        } else {
            digits = false;
            break;
        }
    }
    good = digits && d.scale <= 18;
    if (!good)
        d = Decimal();
    if (negative)
        d.units = -d.units;
    if (ok)
        *ok = good;
    return d;
}

Decimal Decimal::fromDouble(double value, int scale)
{
    // Round the shortest decimal text of the double, not its binary value:
    // 2.675 (stored as 2.67499999…) still becomes 2.68.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    bool ok = false;
    Decimal exact = res.ec == std::errc() ? fromString(QString::fromLatin1(buf, res.ptr - buf), &ok) : Decimal();
    if (!ok) {
        // Too many digits for 64 bits: round the binary value instead.
        Decimal d;
        d.scale = scale;
        d.units = std::llround(value * double(pow10(scale)));
        return d;
    }
    return exact.rescaled(scale);
}

Decimal Decimal::rescaled(int newScale) const
{
    Decimal d;
    d.scale = newScale;
    if (newScale >= scale) {
        d.units = units * pow10(newScale - scale);
        return d;
    }
    const std::int64_t div = pow10(scale - newScale);
    std::int64_t q = units / div;
    const std::int64_t r = units % div;
    if (2 * (r < 0 ? -r : r) >= div)
        q += units < 0 ? -1 : 1;
    d.units = q;
    return d;
}

QString Decimal::toString() const
{
    const bool negative = units < 0;
    QString digits = QString::number(negative ? -(units + 0) : units);
    if (digits.startsWith(u'-'))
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
    if (units > -exactLimit && units < exactLimit && scale <= 18)
        return double(units) / double(pow10(scale));
    return toString().toDouble();
}

bool Decimal::operator==(const Decimal& other) const
{
    const int s = qMax(scale, other.scale);
    return rescaled(s).units == other.rescaled(s).units;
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
