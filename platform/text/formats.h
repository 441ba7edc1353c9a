#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>

// The fixed Turkish forms in which numbers, dates and times are shown, and the
// plain form in which numbers are stored. None of them depends on the
// machine's locale.
namespace orv::text {

inline constexpr QChar kThousandsSeparator = u'.';
inline constexpr QChar kDecimalSeparator = u',';
inline constexpr QStringView kMoneyPattern = u",0.00 ₺;-,0.00 ₺";

// Picture formats: '0' a forced digit, '#' an optional digit, ',' in the
// integer part turns on grouping, the first '.' is the decimal point, text in
// "..." or '...' and any other character is literal. Up to three sections
// separated by ';': positive, negative (written without an automatic minus),
// zero. Rounds half away from zero on the value's shortest decimal text.
// An empty pattern gives the shortest text that reads back exactly.
QString formatFloat(double value, QStringView pattern);
inline QString formatMoney(double value) { return formatFloat(value, kMoneyPattern); }

QString formatDate(QDate date);                  // dd.MM.yyyy
QString formatTime(QTime time);                  // HH:mm:ss
QString formatDateTime(const QDateTime& value);  // dd.MM.yyyy HH:mm:ss

// "1.234,5" or "1234,5"; dots must group by three. Returns 0 when text is
// not a number.
double parseNumber(QStringView text, bool* ok = nullptr);
// What a user types into a number editor or a number cell: the form of
// parseNumber, and besides it a single point that cannot be grouping
// ("150.5", "2.5", "1.5000") read as the decimal point. A point followed by
// exactly three digits ("1.500") stays grouping, as the editors show 1500
// that way and must read their own text back.
double parseTypedNumber(QStringView text, bool* ok = nullptr);

// Stored form: "." as decimal point, no grouping, no exponent, the shortest
// text that reads back exactly ("0.5", "20", "-3.25").
QString formatIniNumber(double value);
// Also takes a lone ',' as the decimal point, as older workstations wrote
// numbers in the Turkish form. Returns 0 when text is not a finite number.
double parseIniNumber(QStringView text, bool* ok = nullptr);

}  // namespace orv::text
