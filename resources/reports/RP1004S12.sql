select first 1 r."Title", r."Resim"
from ST_SIPARIS s
inner join "numune" n on n."KaliteKodu" = s.KALITE_KODU
inner join "numune_resim" r on r."NunumeID" = n."NunumeID"
where s.ID = :ID
order by n."NunumeID", r."ResimID"
