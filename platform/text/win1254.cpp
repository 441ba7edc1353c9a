/*
 * Converts between WIN1254 bytes and UTF-16 text with two tables built at compile time. Decoding
 * looks each byte up in kDecode; encoding uses the same table for characters below 0x100 and
 * searches kReverse, derived from it, for the rest. Encoding puts '?' for what the code page
 * lacks, so a caller that must not lose text can ask firstOutsideWin1254() beforehand and get the
 * character itself from characterAt().
 */
#include "platform/text/win1254.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace orv::text {
namespace {

// Stands for a byte without a character. needsReverse() leaves such bytes out, so U+FFFD in a text
// does not encode back to one of them.
constexpr char16_t kUndefined = 0xFFFD;
constexpr char kReplacement = '?';

// 0x80..0x9F; everything from 0xA0 on is Latin-1 except the six Turkish letters.
constexpr char16_t kHigh[32] = {
    0x20AC, kUndefined, 0x201A,     0x0192,     0x201E,     0x2026,     0x2020, 0x2021,     0x02C6,     0x2030, 0x0160,
    0x2039, 0x0152,     kUndefined, kUndefined, kUndefined, kUndefined, 0x2018, 0x2019,     0x201C,     0x201D, 0x2022,
    0x2013, 0x2014,     0x02DC,     0x2122,     0x0161,     0x203A,     0x0153, kUndefined, kUndefined, 0x0178,
};

constexpr std::array<char16_t, 256> makeDecodeTable()
{
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = char16_t(b);
    for (int b = 0x80; b < 0xA0; ++b)
        table[b] = kHigh[b - 0x80];
    table[0xD0] = 0x011E;  // Ğ
    table[0xDD] = 0x0130;  // İ
    table[0xDE] = 0x015E;  // Ş
    table[0xF0] = 0x011F;  // ğ
    table[0xFD] = 0x0131;  // ı
    table[0xFE] = 0x015F;  // ş
    return table;
}

constexpr auto kDecode = makeDecodeTable();

struct Reverse {
    char16_t code;
    unsigned char byte;
};

constexpr bool needsReverse(int b) { return kDecode[b] != char16_t(b) && kDecode[b] != kUndefined; }

// The array size must be known before the table is filled. Both loops use needsReverse(), so the
// table is exactly full: 25 defined entries of kHigh and 6 Turkish letters make 31.
constexpr int countReverse()
{
    int n = 0;
    for (int b = 0x80; b < 256; ++b)
        n += needsReverse(b) ? 1 : 0;
    return n;
}

// Every character whose byte differs from its Latin-1 value, sorted by character.
constexpr int kReverseSize = countReverse();

constexpr std::array<Reverse, kReverseSize> makeReverseTable()
{
    std::array<Reverse, kReverseSize> table{};
    int n = 0;
    for (int b = 0x80; b < 256; ++b) {
        if (needsReverse(b))
            table[n++] = {kDecode[b], static_cast<unsigned char>(b)};
    }
    // Byte order is not character order (0x80 is U+20AC, 0x83 is U+0192), and the binary search in
    // encodeChar() needs the latter.
    std::sort(table.begin(), table.end(), [](Reverse a, Reverse b) { return a.code < b.code; });
    return table;
}

constexpr auto kReverse = makeReverseTable();

// Returns -1 for a character outside the code page.
int encodeChar(char16_t c)
{
    // A character here fits only if its own byte still decodes to it: U+00E9 does, but U+00D0 does
    // not, as byte 0xD0 now means U+011E.
    if (c < 0x100)
        return kDecode[c] == c ? int(c) : -1;
    const auto it =
        std::lower_bound(kReverse.begin(), kReverse.end(), c, [](Reverse r, char16_t v) { return r.code < v; });
    return it != kReverse.end() && it->code == c ? int(it->byte) : -1;
}

// Most column texts are plain ASCII: whole words are tested at once, and an
// all-ASCII text goes to Qt's vectorised Latin-1 conversion.
qsizetype asciiPrefix(const unsigned char* bytes, qsizetype size)
{
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, bytes + i, 8);
        // The mask tests the top bit of eight bytes together. With the first high byte at index 10
        // of 20, the loop stops at 8 and the byte loop below goes on to 10.
        if (word & 0x8080808080808080ULL)
            break;
    }
    while (i < size && bytes[i] < 0x80)
        ++i;
    return i;
}

bool isSurrogatePair(QStringView text, qsizetype i)
{
    return QChar::isHighSurrogate(text[i].unicode()) && i + 1 < text.size()
           && QChar::isLowSurrogate(text[i + 1].unicode());
}

}  // namespace

QString fromWin1254(const char* data, qsizetype size)
{
    Q_ASSERT(size >= 0);
    size = std::max<qsizetype>(size, 0);
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    const qsizetype ascii = asciiPrefix(bytes, size);
    if (ascii == size)
        return QString::fromLatin1(data, size);

    QString result(size, Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(result.data());
    for (qsizetype i = 0; i < ascii; ++i)
        out[i] = bytes[i];
    for (qsizetype i = ascii; i < size; ++i)
        out[i] = kDecode[bytes[i]];
    return result;
}

QByteArray toWin1254(QStringView text)
{
    // Each UTF-16 unit gives at most one byte, so this size is enough; surrogate pairs leave a
    // rest that truncate() cuts off.
    QByteArray result(text.size(), Qt::Uninitialized);
    char* out = result.data();
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            out[n++] = char(c);
            continue;
        }
        const int byte = encodeChar(c);
        out[n++] = byte < 0 ? kReplacement : char(byte);
        // A character beyond the BMP is one character, so it becomes one '?'.
        if (isSurrogatePair(text, i))
            ++i;
    }
    result.truncate(n);
    return result;
}

// The index counts UTF-16 units and, for a surrogate pair, points at its first half, as
// characterAt() expects.
qsizetype firstOutsideWin1254(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80 && encodeChar(c) < 0)
            return i;
    }
    return -1;
}

bool fitsWin1254(QStringView text) { return firstOutsideWin1254(text) < 0; }

QString characterAt(QStringView text, qsizetype index)
{
    // The -1 of firstOutsideWin1254() may be passed in and gives an empty text.
    if (index < 0 || index >= text.size())
        return {};
    return isSurrogatePair(text, index) ? text.mid(index, 2).toString() : text.mid(index, 1).toString();
}

}  // namespace orv::text
