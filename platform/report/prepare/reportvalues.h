#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>

// How report values are shown, compared and tested, in the fixed Turkish
// forms of platform/text/formats.h.
namespace orv::report::values {

bool isNumeric(const QVariant& value);
bool isNull(const QVariant& value);
double toNumber(const QVariant& value);  // non-numbers read as "1.234,5" or "1234.5"; else 0
// NULL "", numbers in their shortest Turkish form ("1234,5"), exact
// decimals with their scale ("12,30"), dates dd.MM.yyyy, times HH:mm:ss, a
// timestamp without time of day as its date.
QString toText(const QVariant& value);
// pattern as ReportObject::displayFormat.
QString format(const QVariant& value, QStringView pattern);
// True for true, non-zero numbers and the texts "1", "true", "T", "Y", "E".
bool truthy(const QVariant& value);
// Numbers compare as numbers (also against a text that reads as one),
// dates as dates, everything else as text; NULL is "" or 0.
int compare(const QVariant& a, const QVariant& b);

}  // namespace orv::report::values
