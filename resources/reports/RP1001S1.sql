select * from VW_ST_SIPARIS where ID = :ID
