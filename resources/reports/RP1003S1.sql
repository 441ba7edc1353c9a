select * from VW_STOCK_REPORT
where STOCK_CODE is not null
order by ITEM_GROUP, ITEM_NAME
