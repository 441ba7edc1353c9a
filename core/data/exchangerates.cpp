#include "core/data/exchangerates.h"

#include "core/data/dbroutines.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

RateStore storeExchangeBulletin(orv::db::Connection& connection, const ExchangeBulletin& bulletin,
                                const std::function<void()>& beforeCommit)
{
    if (bulletin.rates.isEmpty())
        return RateStore::AlreadyStored;
    orv::db::UnitOfWork unit(connection);
    try {
        // The transaction does not wait: a second writer meets the first
        // one's lock at once and leaves the bulletin to it.
        orv::db::Query lock(connection,
                            QStringLiteral("select ID_BIRIM from FIYAT_PARA_BIRIMLERI where ID_BIRIM = 1 with lock"));
        lock.execute();
    } catch (const orv::db::DbError& e) {
        if (e.isLockConflict())
            return RateStore::Busy;
        throw;
    }
    // The bulletin of the newest active row, not the largest number: bulletin
    // numbers compare as texts ("2026/99" sorts after "2026/100"), and while a
    // feed without the pound keeps an older bulletin's pound row active, the
    // largest text would name that older bulletin and store the new one again
    // at every fetch.
    orv::db::Query stored(connection,
                          QStringLiteral("select first 1 BULTEN_NO from FIYAT_DOVIZ_KURLARI where AKTIF = 1 "
                                         "order by ID_KUR desc"));
    stored.execute();
    const QString storedNumber = stored.isEmpty() ? QString() : stored.value(0, 0).toString();
    // Texts compare as they are: a feed without a number matches an empty store.
    if (storedNumber == bulletin.number)
        return RateStore::AlreadyStored;
    orv::db::Query insert(connection,
                          QStringLiteral("insert into FIYAT_DOVIZ_KURLARI (ID_BIRIM, KUR, TARIH, BULTEN_NO) "
                                         "values (?, ?, CURRENT_DATE, ?)"));
    for (const auto& [currency, rate] : bulletin.rates) {
        insert.setParams({currency, rate, bulletin.number});
        insert.execute();
    }
    if (beforeCommit)
        beforeCommit();
    unit.commit();
    return RateStore::Stored;
}

bool UpdateExchangeRates(orv::db::Connection& connection, const QByteArray& feed)
{
    try {
        const std::optional<ExchangeBulletin> bulletin = parseExchangeFeed(feed);
        return bulletin && storeExchangeBulletin(connection, *bulletin) == RateStore::Stored;
    } catch (const std::exception& e) {
        LogDbError(ErrorText(e), QStringLiteral("UpdateExchangeRates"));
        return false;
    }
}

QList<ActiveRate> activeRates(orv::db::Connection& connection)
{
    orv::db::Query q(connection,
                     QStringLiteral("select ID_BIRIM, KUR, TARIH from VW_FIYAT_DOVIZ_SON order by ID_BIRIM"));
    q.execute();
    QList<ActiveRate> rates;
    for (int r = 0; r < q.recordCount(); ++r)
        rates.append({q.value(r, 0).toInt(), q.value(r, 1).toDouble(), q.value(r, 2).toDate()});
    return rates;
}
