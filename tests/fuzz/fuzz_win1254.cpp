/*
 * Turns arbitrary input into Windows-1254 conversions in both directions and checks that decoding,
 * encoding and the fits test agree. The same input is read twice, first as single bytes and then
 * as UTF-16 code units. The two checks share no state, so their order does not matter.
 */
#include <cstdint>
#include <cstring>

#include <QString>

#include "platform/text/win1254.h"
#include "tests/fuzz/fuzz_check.h"

using namespace orv::text;

namespace {

constexpr QChar kUndefined(0xFFFD);

// Bytes -> text -> bytes: only the undefined bytes change, to '?', and a
// second round changes nothing.
void checkBytes(const char* data, qsizetype size)
{
    const QString decoded = fromWin1254(data, size);
    FUZZ_CHECK(decoded.size() == size);
    // U+FFFD is the decoder's mark for an undefined byte, and the fits test must refuse a text
    // that holds it.
    FUZZ_CHECK(fitsWin1254(decoded) == !decoded.contains(kUndefined));

    const QByteArray encoded = toWin1254(decoded);
    FUZZ_CHECK(encoded.size() == size);
    for (qsizetype i = 0; i < size; ++i)
        FUZZ_CHECK(encoded[i] == (decoded[i] == kUndefined ? '?' : data[i]));

    const QString again = fromWin1254(encoded);
    FUZZ_CHECK(again == QString(decoded).replace(kUndefined, u'?'));
    FUZZ_CHECK(fitsWin1254(again));
    FUZZ_CHECK(toWin1254(again) == encoded);
}

// Arbitrary UTF-16 (lone surrogates included) -> bytes -> text.
void checkText(const uint8_t* data, size_t size)
{
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    // An odd last byte is left out: 5 bytes give 2 code units, and 4 bytes are copied.
    std::memcpy(text.data(), data, size / 2 * 2);

    const QByteArray encoded = toWin1254(text);
    FUZZ_CHECK(encoded.size() <= text.size());
    const QString back = fromWin1254(encoded);
    FUZZ_CHECK(!back.contains(kUndefined));
    if (fitsWin1254(text)) {
        FUZZ_CHECK(back == text);
    } else {
        // A text that does not fit must come back changed, with at least one '?' in its bytes.
        FUZZ_CHECK(back != text);
        FUZZ_CHECK(encoded.contains('?'));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    checkBytes(reinterpret_cast<const char*>(data), qsizetype(size));
    checkText(data, size);
    return 0;
}
