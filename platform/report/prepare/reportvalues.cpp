/*
 * Reads QVariant values as numbers, text or truth values and puts two of them in order. The
 * conversions deal with NULL first and then test the metatype, so the order of those tests decides
 * the result. toText is the common fallback: format, truthy and compare end there when no more
 * specific reading applies. No state is kept between calls.
 */
#include "platform/report/prepare/reportvalues.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "platform/db/decimal.h"
#include "platform/text/formats.h"

namespace orv::report::values {

namespace {

bool isDecimal(const QVariant& value) { return value.metaType() == QMetaType::fromType<db::Decimal>(); }

bool isDateLike(const QVariant& value)
{
    const int id = value.metaType().id();
    return id == QMetaType::QDate || id == QMetaType::QDateTime || id == QMetaType::QTime;
}

// Leaves *out alone when it returns false. Numbers go from here to toNumber and strings come from
// there to here, so isNumeric must not accept strings, or the two would call each other without
// end.
bool readsAsNumber(const QVariant& value, double* out)
{
    if (isNumeric(value)) {
        *out = toNumber(value);
        return true;
    }
    if (value.metaType().id() != QMetaType::QString)
        return false;
    const QString text = value.toString().trimmed();
    bool ok = false;
    double d = text.toDouble(&ok);
    if (!ok)
        d = text::parseNumber(text, &ok);
    if (ok)
        *out = d;
    return ok;
}

int sign(double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

}  // namespace

bool isNull(const QVariant& value) { return !value.isValid() || value.isNull(); }

bool isNumeric(const QVariant& value) { return db::isNumber(value); }

double toNumber(const QVariant& value)
{
    if (isNull(value))
        return 0.0;
    if (isDecimal(value))
        return value.value<db::Decimal>().toDouble();
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? 1.0 : 0.0;
    if (value.metaType().id() == QMetaType::QString) {
        double d = 0;
        return readsAsNumber(value, &d) ? d : 0.0;
    }
    return value.toDouble();
}

QString toText(const QVariant& value)
{
    if (isNull(value))
        return {};
    // Decimal is not a built-in metatype, so no case of the switch below would catch it.
    if (isDecimal(value))
        return value.value<db::Decimal>().toString().replace(u'.', text::kDecimalSeparator);
    switch (value.metaType().id()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return text::formatFloat(value.toDouble(), u"");
        case QMetaType::QDate:
            return text::formatDate(value.toDate());
        case QMetaType::QTime:
            return text::formatTime(value.toTime());
        case QMetaType::QDateTime: {
            const QDateTime dt = value.toDateTime();
            // A real midnight cannot be told from a missing time, so it too is shown as the date
            // alone.
            return dt.time() == QTime(0, 0) ? text::formatDate(dt.date()) : text::formatDateTime(dt);
        }
        case QMetaType::QByteArray:
            return QString::fromUtf8(value.toByteArray());
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        default:
            return value.toString();
    }
}

QString format(const QVariant& value, QStringView pattern)
{
    if (pattern.isEmpty() || isNull(value))
        return toText(value);
    if (isNumeric(value))
        return text::formatFloat(toNumber(value), pattern);
    switch (value.metaType().id()) {
        case QMetaType::QDate:
            return value.toDate().toString(pattern);
        case QMetaType::QTime:
            return value.toTime().toString(pattern);
        case QMetaType::QDateTime:
            return value.toDateTime().toString(pattern);
        default:
            return toText(value);
    }
}

bool truthy(const QVariant& value)
{
    if (isNull(value))
        return false;
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool();
    if (isNumeric(value))
        return toNumber(value) != 0.0;
    // The whole text has to match: "t" and " TRUE " pass, "yes" does not.
    const QString text = toText(value).trimmed();
    for (const char* yes : {"1", "true", "T", "Y", "E"}) {
        if (text.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

int compare(const QVariant& a, const QVariant& b)
{
    if (isNull(a) && isNull(b))
        return 0;
    // One number is enough to try a numeric comparison. NULL leaves its side at 0, so NULL equals
    // 0. If the other side does not read as a number, both are compared as text: 5 against "abc"
    // becomes "5" against "abc", which gives -1.
    if (isNumeric(a) || isNumeric(b)) {
        double x = 0;
        double y = 0;
        const bool nx = isNull(a) || readsAsNumber(a, &x);
        const bool ny = isNull(b) || readsAsNumber(b, &y);
        if (nx && ny)
            return sign(x - y);
    }
    if (isDateLike(a) && isDateLike(b)) {
        const QDateTime x = a.toDateTime().isValid() ? a.toDateTime() : QDateTime(a.toDate(), QTime(0, 0));
        const QDateTime y = b.toDateTime().isValid() ? b.toDateTime() : QDateTime(b.toDate(), QTime(0, 0));
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    // Two texts always end here, even if both look like numbers: "10" sorts before "9". The
    // comparison is case-sensitive and ignores the locale.
    const int c = toText(a).compare(toText(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace orv::report::values
