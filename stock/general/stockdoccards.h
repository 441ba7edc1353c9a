#pragma once

#include <QString>

// The active cards a typed or scanned code names: the code is part of the
// stock code, or equals the barcode. CONTAINING takes the text as it is, so
// "%" and "_" in it match only themselves.
namespace StockDocCards {

inline const QString kLookupSql = QStringLiteral(
    "select s.ID, s.STOCK_CODE, s.BARCODE, s.ITEM_NAME, s.STOCK_UNIT_ID, N.DESEN_NO from STOCK_ITEMS s left join "
    "STOCK_ITEM_GROUPS g on g.ID = s.ITEM_GROUP_ID left join \"numune\" N on N.\"NunumeID\" = s.KARTELA_ID where "
    "s.\"ACTIVE\" = 1 and (s.STOCK_CODE containing :CODE or s.BARCODE = :CODE1) order by s.STOCK_CODE");

}  // namespace StockDocCards
