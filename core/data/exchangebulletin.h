#pragma once

#include <optional>
#include <utility>

#include <QByteArray>
#include <QList>
#include <QString>

// The central bank's daily exchange-rate file, read without the database
// (so it can be tried on any bytes alone).

// Currencies whose rates are stored, as FIYAT_PARA_BIRIMLERI numbers them.
enum ExchangeCurrency { CurrencyUsd = 2, CurrencyEur = 3, CurrencyGbp = 4 };

struct ExchangeBulletin {
    QString number;  // the root's "Bulten_No"; empty when it has none
    // The forex selling rate of each currency the feed carries, by ID_BIRIM;
    // each currency once, every rate finite and above 0.
    QList<std::pair<int, double>> rates;
};

// Reads the feed. A currency the feed does not carry is left out. Rates are
// written as digits with at most one point ("34.1234"), whatever the
// workstation's locale; std::nullopt for a text that is no XML document, or
// for a feed with any rate of ours in another form (a sign, an exponent, a
// comma, "inf", "nan", an empty text) or not above 0: such a feed changes
// nothing.
std::optional<ExchangeBulletin> parseExchangeFeed(const QByteArray& feed);
