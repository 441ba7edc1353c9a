select TITLE, IMAGE from ST_SIPARIS_IMAGES where SIPARIS_ID = :ID order by ID
