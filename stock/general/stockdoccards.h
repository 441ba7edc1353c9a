#pragma once

#include <QString>

// The active cards a typed or scanned code names: the code is part of the
// stock code, letter for letter, or equals the barcode. CONTAINING takes the
// text as it is, so "%" and "_" in it match only themselves. Compared as
// bytes: with the code a parameter, the engine would otherwise set up the
// collation's matcher again for each of the cards it scans, which doubles the
// time of every scan.
namespace StockDocCards {

// The longest code a card holds (its barcode); the code boxes take no more.
constexpr int kCodeLength = 80;

inline const QString kLookupSql = QStringLiteral(
    "select s.ID, s.STOCK_CODE, s.BARCODE, s.ITEM_NAME, s.STOCK_UNIT_ID, N.DESEN_NO from STOCK_ITEMS s left join "
    "STOCK_ITEM_GROUPS g on g.ID = s.ITEM_GROUP_ID left join \"numune\" N on N.\"NunumeID\" = s.KARTELA_ID where "
    "s.\"ACTIVE\" = 1 and (cast(s.STOCK_CODE as varchar(50) character set octets) containing "
    "cast(:CODE as varchar(80) character set octets) or s.BARCODE = :CODE1)");

}  // namespace StockDocCards
