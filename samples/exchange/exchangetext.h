#pragma once

#include <optional>

#include <QString>
#include <QStringView>
#include <QVariant>

// The text forms in which the exchange files and the web upload carry a
// database value. They are the forms a Turkish workstation writes (decimal
// comma, dd.MM.yyyy, HH:mm:ss), fixed whatever the machine's locale, so a
// file written on one installation reads back the same on any other.
namespace orv::samples {

enum class ValueKind { Integer, Number, Date, Time, Timestamp, Text };

// NULL: empty text; integers: plain digits; other numbers: the shortest text
// that reads back exactly, decimal comma, no grouping; a date: dd.MM.yyyy;
// a timestamp: the date, and " HH:mm:ss" unless it is exactly midnight; a
// time: HH:mm:ss; a text as it stands.
QString valueText(const QVariant& value);

// Reads back exactly the forms valueText writes for the kind; an empty text
// is NULL for every kind but Text. No value when the text has another form.
std::optional<QVariant> readValue(QStringView text, ValueKind kind);

}  // namespace orv::samples
