select * from VW_STOCK_EXTRA
where ACTION_CODE is not null
order by ACTION_DATE desc, INSERTED desc
