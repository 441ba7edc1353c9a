select u.ID, u.NUMUNE_ID, n."KaliteKodu", kt."KumasTanimi", kc."KumasCinsi",
  n."EnMamul" as "Width", n."GramajMamul" as "Weight", n."Karisim", n."Varyant",
  n."EnMamulTolerans", n."GramajMamulTolerans", n."Pus", n."Fein", n."IplikNo",
  u.BIRIM_FIYAT, bf."Birim" as FIYAT_BIRIMI, bs."Birim" as SATIS_BIRIMI, u.UPDATED,
  u.UPDATEDBY, f."Fuar"
from URUN_FIYAT u
left join "numune" n on n."NunumeID" = u.NUMUNE_ID
left join "kumas_tanimlari" kt on kt."TanimID" = n."KumasTanimID"
left join "kumas_cinsleri" kc on kc."TanimID" = kt."KumasCinsTanimID"
left join "birim_tanimlari" bf on bf."BirimID" = u.FIYAT_BIRIM_ID
left join "birim_tanimlari" bs on bs."BirimID" = u.SATIS_BIRIM_ID
left join "fuar_tanimlari" f on f."FuarID" = u.FUAR_ID
where u.FUAR_ID = :ID
order by n."KaliteKodu"
