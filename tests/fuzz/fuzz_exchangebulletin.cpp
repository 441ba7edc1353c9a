#include <charconv>
#include <cmath>
#include <cstdint>

#include <QByteArray>
#include <QSet>

#include "core/data/exchangebulletin.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// The rates of a bulletin written back in the feed's own form.
QByteArray feedOf(const ExchangeBulletin& bulletin)
{
    QByteArray xml = "<Tarih_Date>";
    for (const auto& [currency, rate] : bulletin.rates) {
        const char* code = currency == CurrencyUsd ? "USD" : currency == CurrencyEur ? "EUR" : "GBP";
        char buf[400];
        const auto res = std::to_chars(buf, buf + sizeof buf, rate, std::chars_format::fixed);
        xml += QByteArray("<Currency CurrencyCode=\"") + code + "\"><ForexSelling>" + QByteArray(buf, res.ptr - buf)
               + "</ForexSelling></Currency>";
    }
    return xml + "</Tarih_Date>";
}

}  // namespace

// Any bytes as the exchange-rate feed (which may come over plain HTTP from
// anyone on the way): reading never fails, every rate it hands over is one
// of our currencies, once, finite and above 0, and the rates written back
// in the feed's form read back the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray feed(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<ExchangeBulletin> bulletin = parseExchangeFeed(feed);
    if (!bulletin)
        return 0;
    QSet<int> seen;
    for (const auto& [currency, rate] : bulletin->rates) {
        FUZZ_CHECK(currency == CurrencyUsd || currency == CurrencyEur || currency == CurrencyGbp);
        FUZZ_CHECK(!seen.contains(currency));
        seen.insert(currency);
        FUZZ_CHECK(std::isfinite(rate) && rate > 0);
    }
    const std::optional<ExchangeBulletin> again = parseExchangeFeed(feedOf(*bulletin));
    FUZZ_CHECK(again && again->rates == bulletin->rates);
    return 0;
}
