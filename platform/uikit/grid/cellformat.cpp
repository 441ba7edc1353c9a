/*
 * Converts field values to numbers, display text and check states, and compares them across types.
 * displayText chooses by column kind and falls back on plainText, which chooses by the value's own
 * type. Lookups find their text through sameValue, which compares as numbers when neither side is
 * a string and both convert, and otherwise compares the plainText forms. Decimals are converted by
 * one helper throughout, so shown and compared numbers agree.
 */
#include "platform/uikit/grid/cellformat.h"

#include "platform/db/decimal.h"
#include "platform/text/formats.h"

namespace orv::ui::cellformat {

namespace {

// Below 2^53 both the units and the power of ten are exact doubles, so one
// division gives the correctly rounded value, the same as reading the
// decimal text, without making the text (footers add up whole columns).
double decimalToDouble(const db::Decimal& d)
{
    constexpr std::int64_t kExact = std::int64_t(1) << 53;
    // The scale test also keeps the index inside the table of 19 powers. Units 12345 with scale 2
    // give 12345 / 100 = 123.45.
    if (d.scale < 0 || d.scale > 18 || d.units >= kExact || d.units <= -kExact)
        return d.toDouble();
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9,
                                         1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    return double(d.units) / kPowers[d.scale];
}

}  // namespace

double toNumber(const QVariant& value, bool* ok)
{
    // The decimal branch relies on this preset and the later branches overwrite it. A caller that
    // passes no ok cannot tell a failed conversion from a real zero.
    if (ok)
        *ok = true;
    if (value.metaType() == QMetaType::fromType<db::Decimal>())
        return decimalToDouble(*static_cast<const db::Decimal*>(value.constData()));
    if (value.metaType().id() == QMetaType::QString)
        return text::parseNumber(value.toString(), ok);
    bool converted = false;
    const double number = value.toDouble(&converted);
    // A typed null may still convert to 0, so it is reported as no number; otherwise an empty
    // field would pass for zero.
    if (ok)
        *ok = converted && !value.isNull();
    return converted ? number : 0.0;
}

QString plainText(const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return text::formatDate(value.toDate());
    case QMetaType::QTime:
        return text::formatTime(value.toTime());
    case QMetaType::QDateTime:
        return text::formatDateTime(value.toDateTime());
    case QMetaType::Double:
    case QMetaType::Float:
        return text::formatFloat(value.toDouble(), {});
    default:
        break;
    }
    // Decimal's type id is assigned at run time, so it cannot be a case label in the switch above.
    if (value.metaType() == QMetaType::fromType<db::Decimal>())
        return text::formatFloat(decimalToDouble(*static_cast<const db::Decimal*>(value.constData())), {});
    return value.toString();
}

QString displayText(const QVariant& value, const GridColumn& column)
{
    if (value.isNull())
        return {};
    switch (column.kind) {
    case ColumnKind::Number: {
        bool ok = false;
        const double number = toNumber(value, &ok);
        // A value that is not a number is shown as it stands instead of leaving the cell blank.
        return ok ? text::formatFloat(number, column.format) : plainText(value);
    }
    case ColumnKind::Date: {
        const QDate date = value.metaType().id() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
        return text::formatDate(date);
    }
    case ColumnKind::Lookup:
        return lookupText(column.choices, value);
    // These kinds have no text form here; CardDelegate, for one, draws its own tick for a Check
    // column.
    case ColumnKind::Check:
    case ColumnKind::Picture:
        return {};
    case ColumnKind::Text:
        break;
    }
    return plainText(value);
}

bool isChecked(const QVariant& value)
{
    if (value.isNull())
        return false;
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool();
    // Apart from a real bool, only the text "1" counts: an integer 1 or " 1 " is checked, while 2
    // and "true" are not.
    return plainText(value).trimmed() == u"1";
}

}  // namespace orv::ui::cellformat

namespace orv::ui::cellformat {

QString lookupText(const LookupChoices& choices, const QVariant& key)
{
    // The first match wins when a key occurs twice, and a null key finds a choice whose key is
    // null.
    for (const auto& [choice, shown] : choices) {
        if (sameValue(choice, key))
            return shown;
    }
    return {};
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    const bool aText = a.metaType().id() == QMetaType::QString;
    const bool bText = b.metaType().id() == QMetaType::QString;
    // An integer 5 equals a decimal of 50 units with scale 1, as both become 5.0. With a string on
    // either side the texts decide: "1" equals 1, but "01" does not. Dates do not convert to
    // numbers and also fall through to text.
    if (!aText && !bText) {
        bool aOk = false;
        bool bOk = false;
        const double x = toNumber(a, &aOk);
        const double y = toNumber(b, &bOk);
        if (aOk && bOk)
            return x == y;
    }
    return plainText(a) == plainText(b);
}

}  // namespace orv::ui::cellformat
