#include "core/data/exchangebulletin.h"

#include <cmath>

#include <QXmlStreamReader>

namespace {

int currencyOf(QStringView code)
{
    if (code == u"USD")
        return CurrencyUsd;
    if (code == u"EUR")
        return CurrencyEur;
    if (code == u"GBP")
        return CurrencyGbp;
    return 0;
}

// The text of the "ForexSelling" child of the current "Currency" element.
QString forexSelling(QXmlStreamReader& xml)
{
    QString text;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"ForexSelling")
            text = xml.readElementText(QXmlStreamReader::SkipChildElements);
        else
            xml.skipCurrentElement();
    }
    return text.trimmed();
}

bool isRateText(QStringView text)
{
    bool point = false;
    bool digitBefore = false;
    bool digitAfter = false;
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            (point ? digitAfter : digitBefore) = true;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digitBefore && (!point || digitAfter);
}

// A rate of 0 would make every cost in that currency 0, and one that is no
// finite number would make them meaningless; both leave the stored rates
// as they are.
std::optional<double> rateOf(const QString& text)
{
    if (!isRateText(text))
        return std::nullopt;
    // QString::toDouble reads the C locale: "1.2345" is 1.2345 on every
    // workstation, never 12345.
    bool ok = false;
    const double rate = text.toDouble(&ok);
    if (!ok || !std::isfinite(rate) || !(rate > 0))
        return std::nullopt;
    return rate;
}

}  // namespace

std::optional<ExchangeBulletin> parseExchangeFeed(const QByteArray& feed)
{
    QXmlStreamReader xml(feed);
    if (!xml.readNextStartElement())
        return std::nullopt;
    ExchangeBulletin bulletin;
    bulletin.number = xml.attributes().value(QStringLiteral("Bulten_No")).toString();
    while (xml.readNextStartElement()) {
        if (xml.name() != u"Currency") {
            xml.skipCurrentElement();
            continue;
        }
        const int currency = currencyOf(xml.attributes().value(QStringLiteral("CurrencyCode")));
        const QString text = forexSelling(xml);
        if (currency == 0)
            continue;
        const std::optional<double> rate = rateOf(text);
        if (!rate)
            return std::nullopt;
        // A currency given twice takes its last rate, as one row.
        auto same = [currency](const std::pair<int, double>& r) { return r.first == currency; };
        bulletin.rates.removeIf(same);
        bulletin.rates.append({currency, *rate});
    }
    if (xml.hasError())
        return std::nullopt;
    return bulletin;
}
