select d.*, coalesce(b."Birim", bs."Birim") as "Birim"
from ST_SIPARIS_DETAY d
left join ST_SIPARIS s on s.ID = d.SIPARIS_ID
left join "birim_tanimlari" b on b."BirimID" = d.MIKTAR_BIRIM_ID
left join "birim_tanimlari" bs on bs."BirimID" = s.MIKTAR_BIRIM_ID
where d.SIPARIS_ID = :ID
order by d.ID
