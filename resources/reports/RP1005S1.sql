select * from VW_NUMUNE where "NunumeID" = :ID
