select substring(i.STOCK_CODE from 3 for 6) as STOCK_CODE, i.BARCODE,
  cast(null as varchar(20)) as DEPO
from STOCK_ITEMS i
where i.ITEM_GROUP_ID = 1003
  and coalesce(i.AMOUNT_KG, 0) = 0 and coalesce(i.AMOUNT_M, 0) = 0
  and coalesce(i.AMOUNT_PIECE, 0) = 0
union all
select substring(i.STOCK_CODE from 3 for 6), i.BARCODE,
  (select p.TITLE from STOCK_PLACE p where p.ID = 100)
from STOCK_ITEMS i
where i.ITEM_GROUP_ID = 1003
  and not (coalesce(i.AMOUNT_KG, 0) = 0 and coalesce(i.AMOUNT_M, 0) = 0
           and coalesce(i.AMOUNT_PIECE, 0) = 0)
  and coalesce((select sum(r.MIKTAR) from VW_STOCK_REPORT r
                where r.ID = i.ID and r.PLACE_ID = 100), 0) < 1
union all
select substring(i.STOCK_CODE from 3 for 6), i.BARCODE,
  (select p.TITLE from STOCK_PLACE p where p.ID = 101)
from STOCK_ITEMS i
where i.ITEM_GROUP_ID = 1003
  and not (coalesce(i.AMOUNT_KG, 0) = 0 and coalesce(i.AMOUNT_M, 0) = 0
           and coalesce(i.AMOUNT_PIECE, 0) = 0)
  and coalesce((select sum(r.MIKTAR) from VW_STOCK_REPORT r
                where r.ID = i.ID and r.PLACE_ID = 101), 0) < 1
order by 3, 2
