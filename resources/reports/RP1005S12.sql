select * from VW_NUMUNE_BOYA where "NumuneID" = :ID order by "BoyaIslemID"
