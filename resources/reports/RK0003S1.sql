select e.ID, v.KALITE_KODU, v."Pus", v."Fein", v."Width", v."Weight", v.KUMAS_TANIMI,
  v.KUMAS_CINSI, v."Karisim", v."Varyant", v.EN_MAMUL_TOLERANS, v.GRAMAJ_MAMUL_TOLERANS,
  v.IPLIK_NO, v.DKI_ITEM_CODE, v.DKI_DESIGN, v.DKI_COLOR, v.DKI_GRAMAJ, v.DKI_EN,
  v.DKI_YARN_COUNTS, v.DKI_COMPOSITION, v.DKI_FINISH, v.TARIH, v.KAYIT_TARIHI, v.ORGUCU,
  v."MakineNo", v.DKI_GOLD_CODE, v.EN_MAMUL_2, v.GRAMAJ_MAMUL_2,
  cast(e.ID as varchar(20)) as id2, v.NTYPE, v.DESEN_NO, v.KUMAS_YERI
from ETIKET_BARKOD_LISTESI e
left join VW_NUMUNE_BARKOD v on v.ID = e.ID
where e.TIME_STAMP = :TS
