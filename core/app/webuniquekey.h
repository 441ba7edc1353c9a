#pragma once

#include <QChar>
#include <QDateTime>
#include <QString>

// The installation's key for the web service (setting WEB_UNIQUE_KEY): the
// date-time number's first 11 digits, written in base 35, lower case.
QString NewWebUniqueKey(const QDateTime& now = QDateTime::currentDateTime());

// Converts a whole number between bases 2 to 36; throws std::runtime_error
// with the Turkish message for a base out of range, a foreign digit or a
// value beyond 64 bits. Locale-independent: only ASCII digits and letters.
QString ConvertBase(const QString& number, int fromBase, int toBase);

int DigitValue(QChar digit);  // "0"-"9" 0-9, "A"-"Z" 10-35, -1 for anything else
QChar DigitChar(int value);   // 0-35 to "0"-"9", "A"-"Z"; a null QChar for anything else
