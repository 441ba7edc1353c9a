select c1.SYMBOL as SM1, c2.SYMBOL as SM2, c3.SYMBOL as SM3, c4.SYMBOL as SM4,
  c5.SYMBOL as SM5
from "numune" n
left join DKI_CARE_SYMBOLS c1 on c1.ID = n.DKI_SM1
left join DKI_CARE_SYMBOLS c2 on c2.ID = n.DKI_SM2
left join DKI_CARE_SYMBOLS c3 on c3.ID = n.DKI_SM3
left join DKI_CARE_SYMBOLS c4 on c4.ID = n.DKI_SM4
left join DKI_CARE_SYMBOLS c5 on c5.ID = n.DKI_SM5
where n."NunumeID" = :ID
