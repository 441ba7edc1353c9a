#pragma once

#include <QString>

// The active cards a typed or scanned code names: the code is part of the
// stock code as the engine's CONTAINING takes it, capitals and small letters
// alike by the card's collation ("k-1" finds "K-1", "şe-i" finds "ŞE-İ"), or
// it equals the barcode. "Part of the code" is looked up among the tails of
// every code (STOCK_ITEM_CODE_PARTS, kept in capitals by a trigger): a tail
// starting with the text in capitals, compared as bytes, so "%" and "_"
// match only themselves and no card is read that does not match. The cards
// come in the order of their keys.
namespace StockDocCards {

inline const QString kLookupSql = QStringLiteral(
    "select s.ID, s.STOCK_CODE, s.BARCODE, s.ITEM_NAME, s.STOCK_UNIT_ID, N.DESEN_NO from (select p.ITEM_ID from "
    "STOCK_ITEM_CODE_PARTS p where p.PART starting with cast(upper(cast(:CODE as varchar(80) character set win1254) "
    "collate pxw_turk) as varchar(80) character set octets) union select "
    "b.ID from STOCK_ITEMS b where b.BARCODE = :CODE1) m join STOCK_ITEMS s on s.ID = m.ITEM_ID left join "
    "STOCK_ITEM_GROUPS g on g.ID = s.ITEM_GROUP_ID left join \"numune\" N on N.\"NunumeID\" = s.KARTELA_ID where "
    "s.\"ACTIVE\" = 1 order by s.ID");

}  // namespace StockDocCards
