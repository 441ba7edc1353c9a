select c1.SYMBOL as SM1, c2.SYMBOL as SM2, c3.SYMBOL as SM3, c4.SYMBOL as SM4,
  c5.SYMBOL as SM5, c6.SYMBOL as SM6
from "numune" n
left join CARE_SYMBOLS c1 on c1.ID = n.CARE_SYMBOL_ID_1
left join CARE_SYMBOLS c2 on c2.ID = n.CARE_SYMBOL_ID_2
left join CARE_SYMBOLS c3 on c3.ID = n.CARE_SYMBOL_ID_3
left join CARE_SYMBOLS c4 on c4.ID = n.CARE_SYMBOL_ID_4
left join CARE_SYMBOLS c5 on c5.ID = n.CARE_SYMBOL_ID_5
left join CARE_SYMBOLS c6 on c6.ID = n.CARE_SYMBOL_ID_6
where n."NunumeID" = :ID
