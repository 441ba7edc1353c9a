#pragma once

#include <functional>

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include "core/data/exchangebulletin.h"

namespace orv::db {
class Connection;
}

// The rates stored from the central bank's daily exchange-rate file
// (FIYAT_DOVIZ_KURLARI). No widgets: the main window fetches the feed and
// shows the rates; everything between is here.

enum class RateStore {
    Stored,         // the bulletin's rows were inserted
    AlreadyStored,  // the active rates already come from this bulletin
    Busy,           // another workstation is storing rates right now
};

// Stores the bulletin's rows in one unit of work unless the active rates
// already carry its number. Writers queue on a lock taken first, and the
// number is compared under that lock, so two workstations storing the same
// bulletin at once store it once. beforeCommit runs inside the unit (tests
// use it to race a second writer). Database errors other than a held lock
// reach the caller.
RateStore storeExchangeBulletin(orv::db::Connection& connection, const ExchangeBulletin& bulletin,
                                const std::function<void()>& beforeCommit = {});

// Parses and stores a fetched feed; false when nothing was stored (not a
// feed, already stored, another writer, a database error). Never raises.
bool UpdateExchangeRates(orv::db::Connection& connection, const QByteArray& feed);

struct ActiveRate {
    int currency = 0;
    double rate = 0;
    QDate date;
};
// The current rate of each currency (VW_FIYAT_DOVIZ_SON), by ID_BIRIM.
QList<ActiveRate> activeRates(orv::db::Connection& connection);
