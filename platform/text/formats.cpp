#include "platform/text/formats.h"

#include <charconv>
#include <cmath>
#include <string>

#include <QVarLengthArray>

namespace orv::text {
namespace {

enum class Kind { Zero, Hash, Point, Comma, Literal };

// Only a Literal has text, and it is a view into the pattern, which must outlive the token.
struct Token {
    Kind kind;
    QStringView text;
};

// One parsed section. The places count the placeholders before and after the point, the minimums
// the digits shown even when they are zeros: "#,##0.0#" gives intPlaces 4, minInt 1, fracPlaces 2,
// minFrac 1 and grouping.
struct Picture {
    QVarLengthArray<Token, 24> tokens;
    int intPlaces = 0;
    int minInt = 0;
    int fracPlaces = 0;
    int minFrac = 0;
    bool grouping = false;
    bool hasPoint = false;

    // A point alone counts, since it brings out the integer part. Without placeholders a section
    // is fixed text and shows no digits.
    bool hasPlaceholders() const { return intPlaces > 0 || fracPlaces > 0 || hasPoint; }
};

// Digits of a rounded magnitude: integer part without leading zeros (empty
// for zero), fraction part exactly as long as asked.
struct Digits {
    std::string integer;
    std::string fraction;

    bool isZero() const { return integer.empty() && fraction.find_first_not_of('0') == std::string::npos; }
};

bool isQuote(QChar c) { return c == u'"' || c == u'\''; }

// Index of the closing quote, or the end of text when it is missing.
qsizetype closingQuote(QStringView text, qsizetype open)
{
    const qsizetype close = text.indexOf(text[open], open + 1);
    return close < 0 ? text.size() : close;
}

// Positive, negative and zero section; a fourth and later ones are ignored.
QVarLengthArray<QStringView, 3> splitSections(QStringView pattern)
{
    QVarLengthArray<QStringView, 3> sections;
    qsizetype start = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (isQuote(pattern[i])) {
            // A semicolon within quotes separates nothing. With the closing quote missing, the
            // rest of the pattern belongs to this section.
            i = closingQuote(pattern, i);
        } else if (pattern[i] == u';') {
            if (sections.size() < 3)
                sections.append(pattern.sliced(start, i - start));
            start = i + 1;
        }
    }
    // The last section is added even when empty, so sections[0] exists for every pattern.
    if (sections.size() < 3)
        sections.append(pattern.sliced(start));
    return sections;
}

void addPlaceholder(Picture& picture, bool forced)
{
    if (!picture.hasPoint) {
        // From the first 0 on, each integer place is a required digit, a # too: "0##" gives minInt
        // 3, "##0" gives 1.
        if (forced && picture.minInt == 0)
            picture.minInt = 1;
        else if (picture.minInt > 0)
            ++picture.minInt;
        ++picture.intPlaces;
    } else {
        ++picture.fracPlaces;
        // The last 0 decides, so a # before it is required as well: ".#0" gives 2.
        if (forced)
            picture.minFrac = picture.fracPlaces;
    }
    picture.tokens.append({forced ? Kind::Zero : Kind::Hash, {}});
}

Picture parsePicture(QStringView section)
{
    Picture picture;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'0' || c == u'#') {
            addPlaceholder(picture, c == u'0');
        } else if (c == u'.') {
            // Like the classic picture formats, only the first point counts.
            if (!picture.hasPoint)
                picture.tokens.append({Kind::Point, {}});
            picture.hasPoint = true;
        } else if (c == u',') {
            // A comma sets grouping for the whole integer part wherever it stands before the
            // point; after the point it has no effect.
            picture.grouping = picture.grouping || !picture.hasPoint;
        } else if (isQuote(c)) {
            const qsizetype close = closingQuote(section, i);
            picture.tokens.append({Kind::Literal, section.sliced(i + 1, close - i - 1)});
            i = close;
        } else {
            picture.tokens.append({Kind::Literal, section.sliced(i, 1)});
        }
    }
    return picture;
}

// Adds one to the last digit and carries leftwards. When no digit can take the carry, a 1 goes in
// front and the point moves: "99" with point 1 (9.9) becomes "100" with point 2 (10.0). Empty
// digits become "1".
void increment(std::string& digits, int& point)
{
    qsizetype i = qsizetype(digits.size()) - 1;
    while (i >= 0 && digits[i] == '9')
        digits[i--] = '0';
    if (i < 0) {
        digits.insert(digits.begin(), '1');
        ++point;
    } else {
        ++digits[i];
    }
}

// Rounds on the shortest decimal text of the value rather than on its binary
// value, so 2.675 rounds to 2.68 as the user reads it.
Digits roundedDigits(double magnitude, int fracPlaces)
{
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific).ptr;
    const std::string_view text(buf, end - buf);
    const auto e = text.find('e');
    // The significant digits without their point, whose place is kept in point below: 2.675 gives
    // "2675" and 1, 0.05 gives "5" and -1.
    std::string digits(1, text[0]);
    if (e > 1)
        digits.append(text.substr(2, e - 2));
    int exponent = 0;
    // from_chars accepts a minus sign but no plus, so the plus is skipped.
    const auto expText = text.substr(e + (text[e + 1] == '+' ? 2 : 1));
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

    int point = exponent + 1;
    // The number of digits that survive. 2.675 to 2 places keeps 3, and the 5 after them turns
    // "267" into "268". For 0.001 to 1 place it is -1: no digits are left and nothing is rounded
    // up.
    const long keep = long(point) + fracPlaces;
    if (keep < long(digits.size())) {
        const bool up = keep >= 0 && digits[size_t(keep)] >= '5';
        digits.resize(size_t(std::max(keep, 0L)));
        if (up)
            increment(digits, point);
    }

    Digits result;
    if (point > 0) {
        result.integer = digits.substr(0, size_t(point));
        result.integer.resize(size_t(point), '0');
        // Zero comes in as the digit "0" and leaves an empty integer part; min turns the npos of
        // an all-zero text into its length.
        result.integer.erase(0, std::min(result.integer.find_first_not_of('0'), result.integer.size()));
    }
    result.fraction.resize(size_t(fracPlaces), '0');
    for (int j = 0; j < fracPlaces; ++j) {
        // Places outside the digits keep their filler 0: 0.05 to 3 places starts at index -1 and
        // gives "050".
        const long index = long(point) + j;
        if (index >= 0 && index < long(digits.size()))
            result.fraction[size_t(j)] = digits[size_t(index)];
    }
    return result;
}

// Walks the tokens from left to right and fills in the digits. The constructor pads the integer
// part to minInt and trims zeros from the fraction down to minFrac; m_next is the next integer
// digit to print. The picture is held by reference and must outlive the renderer. render may run
// once per object, as m_next and m_out are not reset.
class Renderer {
public:
    Renderer(const Picture& picture, const Digits& digits)
        : m_picture(picture), m_integer(digits.integer), m_fraction(digits.fraction)
    {
        if (m_integer.size() < size_t(picture.minInt))
            m_integer.insert(0, size_t(picture.minInt) - m_integer.size(), '0');
        while (m_fraction.size() > size_t(picture.minFrac) && m_fraction.back() == '0')
            m_fraction.pop_back();
    }

    QString render(bool minus)
    {
        if (minus)
            m_out += u'-';
        if (!m_picture.hasPlaceholders()) {
            for (const Token& token : m_picture.tokens)
                m_out += token.text;
            return m_out;
        }
        int intPlacesLeft = m_picture.intPlaces;
        size_t fracIndex = 0;
        for (const Token& token : m_picture.tokens) {
            switch (token.kind) {
                case Kind::Literal:
                    m_out += token.text;
                    break;
                case Kind::Point:
                    // Prints integer digits that no placeholder took, as for ".00", where 12.5
                    // still shows its 12. The separator is left out when trimming emptied the
                    // fraction.
                    emitInteger(m_integer.size());
                    if (!m_fraction.empty())
                        m_out += kDecimalSeparator;
                    break;
                case Kind::Zero:
                case Kind::Hash:
                    if (intPlacesLeft > 0) {
                        // The first placeholder takes every digit beyond the picture's width.
                        const size_t left = m_integer.size() - m_next;
                        // For 12345 in "#0" the first placeholder prints 1234 and the second 5.
                        // For 5 in "###" the first two print nothing.
                        emitInteger(left > size_t(intPlacesLeft - 1) ? left - size_t(intPlacesLeft - 1) : 0);
                        --intPlacesLeft;
                    } else if (fracIndex < m_fraction.size()) {
                        m_out += QChar(m_fraction[fracIndex++]);
                    }
                    break;
                case Kind::Comma:
                    break;
            }
        }
        emitInteger(m_integer.size());
        return m_out;
    }

private:
    void emitInteger(size_t count)
    {
        for (; count > 0 && m_next < m_integer.size(); --count) {
            m_out += QChar(m_integer[m_next++]);
            // Groups are counted from the right, padding zeros included: after the 1 of 1234 three
            // digits remain, so a separator follows.
            const size_t right = m_integer.size() - m_next;
            if (m_picture.grouping && right > 0 && right % 3 == 0)
                m_out += kThousandsSeparator;
        }
    }

    const Picture& m_picture;
    std::string m_integer;
    std::string m_fraction;
    size_t m_next = 0;
    QString m_out;
};

QString shortestText(double value, QChar point)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // Catches negative zero too, which to_chars would write as "-0".
    if (value == 0)
        return QStringLiteral("0");
    char buf[400];
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed).ptr;
    QString text = QString::fromLatin1(buf, end - buf);
    text.replace(u'.', point);
    return text;
}

// Turns an ASCII number text into a double; the whole text must be used.
double toDouble(const std::string& text, bool* ok)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end is compared; 1e999 fails
    // by its error code.
    const bool good = !text.empty() && error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
    if (ok)
        *ok = good;
    return good ? value : 0;
}

double fail(bool* ok)
{
    if (ok)
        *ok = false;
    return 0;
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

QString formatFloat(double value, QStringView pattern)
{
    if (!std::isfinite(value) || pattern.isEmpty())
        return shortestText(value, kDecimalSeparator);

    const auto sections = splitSections(pattern);
    const bool negative = value < 0;
    // A negative section of its own replaces the minus: -5 in "0;(0)" gives "(5)". If that section
    // is empty, the first one is used with a minus.
    const bool ownNegative = negative && sections.size() > 1 && !sections[1].isEmpty();
    Picture picture = parsePicture(sections[ownNegative ? 1 : 0]);
    Digits digits = roundedDigits(std::fabs(value), picture.fracPlaces);
    if (digits.isZero()) {
        // A value that rounds to zero is shown as zero: no minus, zero section.
        picture = parsePicture(sections.size() > 2 && !sections[2].isEmpty() ? sections[2] : sections[0]);
        // The section may have changed, and with it the number of places, so the digits are made
        // again.
        digits = roundedDigits(0.0, picture.fracPlaces);
        return Renderer(picture, digits).render(false);
    }
    return Renderer(picture, digits).render(negative && !ownNegative);
}

QString formatDate(QDate date) { return date.toString(u"dd.MM.yyyy"); }

QString formatTime(QTime time) { return time.toString(u"HH:mm:ss"); }

QString formatDateTime(const QDateTime& value) { return value.toString(u"dd.MM.yyyy HH:mm:ss"); }

double parseNumber(QStringView text, bool* ok)
{
    text = text.trimmed();
    std::string ascii;
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ascii += char(text[i++].unicode());

    // Integer part: digits, optionally grouped by three with dots.
    qsizetype groupLength = 0;
    bool grouped = false;
    bool anyDigit = false;
    for (; i < text.size() && text[i] != kDecimalSeparator; ++i) {
        const QChar c = text[i];
        if (isDigit(c)) {
            ascii += char(c.unicode());
            ++groupLength;
            anyDigit = true;
        } else if (c == kThousandsSeparator && groupLength > 0 && (grouped ? groupLength == 3 : groupLength <= 3)) {
            // The first group has one to three digits, later ones exactly three: 1.234.567 passes,
            // 1234.567 and 1.23.456 fail. No separator follows the last group, so its length is
            // checked after the loop.
            grouped = true;
            groupLength = 0;
        } else {
            return fail(ok);
        }
    }
    if (grouped && groupLength != 3)
        return fail(ok);
    if (i < text.size()) {
        ascii += '.';
        for (++i; i < text.size(); ++i) {
            if (!isDigit(text[i]))
                return fail(ok);
            ascii += char(text[i].unicode());
            anyDigit = true;
        }
    }
    // Digits may be missing on one side of the decimal separator, but not on both.
    if (!anyDigit)
        return fail(ok);
    if (ascii[0] == '+')
        ascii.erase(0, 1);
    return toDouble(ascii, ok);
}

double parseTypedNumber(QStringView text, bool* ok)
{
    bool read = false;
    const double number = parseNumber(text, &read);
    if (read || text.count(kThousandsSeparator) != 1 || text.contains(kDecimalSeparator)) {
        if (ok)
            *ok = read;
        return number;
    }
    // A single thousands separator that does not form a valid group is read as the decimal one:
    // 12.5 is twelve and a half, while 1.234 was already read above as 1234.
    QString decimal = text.toString();
    decimal.replace(kThousandsSeparator, kDecimalSeparator);
    return parseNumber(decimal, ok);
}

QString formatIniNumber(double value) { return shortestText(value, u'.'); }

double parseIniNumber(QStringView text, bool* ok)
{
    text = text.trimmed();
    if (text.startsWith(u'+'))
        text = text.sliced(1);
    // A lone comma serves as the decimal point if the text has no point: 1,5 reads as 1.5, while
    // 1,234.5 and 1,2,3 fail.
    const bool commaPoint = !text.contains(u'.') && text.count(u',') == 1;
    std::string ascii;
    ascii.reserve(size_t(text.size()));
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!(isDigit(c) || u == u'-' || u == u'.' || u == u'e' || u == u'E' || (commaPoint && u == u',')))
            return fail(ok);
        ascii += u == u',' ? '.' : char(u);
    }
    return toDouble(ascii, ok);
}

}  // namespace orv::text
