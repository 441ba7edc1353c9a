select fn.NID as URUNID, fn.SIPARIS_NO, fn."GonderimNot" as GONDERIM_NOT, fn.METRAJ,
  fn."GonderimTarihi" as GONDERIM_TARIHI, fn.LOT_NO, v.KALITE_KODU, v."Pus", v."Fein",
  v."Width", v."Weight", v.KUMAS_TANIMI, v.KUMAS_CINSI, v."Karisim", v."Varyant",
  v.EN_MAMUL_TOLERANS, v.GRAMAJ_MAMUL_TOLERANS, v.IPLIK_NO, v.DKI_ITEM_CODE, v.DKI_DESIGN,
  v.DKI_COLOR, v.DKI_GRAMAJ, v.DKI_EN, v.DKI_YARN_COUNTS, v.DKI_COMPOSITION, v.DKI_FINISH,
  v.TARIH, v.KAYIT_TARIHI, v.ORGUCU, v."MakineNo", v.DKI_GOLD_CODE,
  v.EN_MAMUL_2 as EN_MAMUL_MAKS, v.GRAMAJ_MAMUL_2 as GRAMAJ_MAMUL_MAKS, v.NTYPE,
  v.DESEN_NO, v.KUMAS_YERI
from "fuar_numune" fn
inner join VW_NUMUNE_BARKOD v on v.ID = fn.NID and v.NTYPE = 2
where fn."FuarNumuneID" = :id
