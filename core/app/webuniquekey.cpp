/*
 * Turns a date-time into a short text key. NewWebUniqueKey writes the moment as a decimal day
 * number, drops the separator, cuts the digits to a fixed length and hands them to ConvertBase.
 * That reads the text into a 64-bit value through DigitValue and writes it out again through
 * DigitChar.
 */
#include "core/app/webuniquekey.h"

#include <stdexcept>

#include "platform/text/formats.h"

namespace {

constexpr int kMinBase = 2;
constexpr int kMaxBase = 36;
constexpr int kKeyDigits = 11;
constexpr int kKeyBase = 35;

// Only "a"-"z": Unicode upper-casing would turn "ı" or "ſ" into digits.
QString asciiUpper(QString text)
{
    for (QChar& c : text)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    return text;
}

[[noreturn]] void raise(const QString& message) { throw std::runtime_error(message.toStdString()); }

// The date-time as the day count since 30 December 1899 with the time as its
// fraction, in the general form of 15 significant digits.
QString dateTimeNumber(const QDateTime& now)
{
    const qint64 days = QDate(1899, 12, 30).daysTo(now.date());
    // Noon on 1 January 2024 gives 45292.5. With a five-digit day count, the later cut to 11
    // digits leaves six for the time, so moments less than about 86 ms apart can share a key.
    const double value = double(days) + now.time().msecsSinceStartOfDay() / 86400000.0;
    return QString::number(value, 'g', 15).replace(u'.', orv::text::kDecimalSeparator);
}

}  // namespace

int DigitValue(QChar digit)
{
    const char16_t c = digit.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'Z')
        return c - u'A' + 10;
    return -1;
}

QChar DigitChar(int value)
{
    if (value < 0 || value >= kMaxBase)
        return {};
    return value < 10 ? QChar(u'0' + value) : QChar(u'A' + value - 10);
}

QString ConvertBase(const QString& number, int fromBase, int toBase)
{
    if (fromBase < kMinBase || fromBase > kMaxBase || toBase < kMinBase || toBase > kMaxBase)
        raise(QStringLiteral(
                  "%1 tabanındaki sayı %2 tabanına çevrilmek isteniyor fakat desteklenen taban aralığı %3-%4'dir.")
                  .arg(fromBase)
                  .arg(toBase)
                  .arg(1)
                  .arg(kMaxBase));
    const QString text = asciiUpper(number.trimmed());
    quint64 value = 0;
    for (QChar c : text) {
        const int digit = DigitValue(c);
        if (digit < 0 || digit >= fromBase)
            raise(QStringLiteral("%1 sayısı %2 tabanlı bir sayı değildir.").arg(text, QString::number(fromBase)));
        // A number beyond 64 bits would wrap to a wrong but plausible key.
        if (__builtin_mul_overflow(value, quint64(fromBase), &value)
            || __builtin_add_overflow(value, quint64(digit), &value))
            raise(QStringLiteral("%1 sayısı 64 bitlik bir sayıya sığmıyor.").arg(text));
    }
    // The loop below writes nothing for 0. Empty or blank text also ends here, as no digit was
    // read.
    if (value == 0)
        return QStringLiteral("0");
    QString result;
    // Remainders come lowest digit first, hence the prepend: 452925 in base 35 yields 25, 25, 19,
    // 10, which reads "AJPP".
    for (; value > 0; value /= quint64(toBase))
        result.prepend(DigitChar(int(value % quint64(toBase))));
    return result;
}

QString NewWebUniqueKey(const QDateTime& now)
{
    QString digits = dateTimeNumber(now);
    // Exactly at midnight there is no fraction and so no separator.
    const qsizetype separator = digits.indexOf(orv::text::kDecimalSeparator);
    if (separator >= 0)
        digits.remove(separator, 1);
    // Before 30 December 1899 the number starts with a minus sign, on which ConvertBase throws.
    return ConvertBase(digits.left(kKeyDigits), 10, kKeyBase).toLower();
}
