/* Sample objects that read or keep the general stock: the knitted sample view with the
   amounts of its stock card, and the triggers that keep one stock card per knitted sample.
   Runs after the stock scripts. */

CREATE VIEW VW_NUMUNE ("NunumeID", "KaliteKodu", "Tarih", "Orgucu", "OrulduguYer",
    "MakineNo", "Pus", "Fein", "PusFein", "EnHam", "EnMamul", "GramajHam", "GramajMamul",
    "May", "Cubuk", "KumasTanimi", "KumasCinsi", "Karisim", "Gobek", "Merkez", "Boyahane",
    "RenkNo", "BaskiNo", "YikamaEnCekmesi", "YikamaBoyCekmesi", "YikamaDonme", "SurtmeKuru",
    "SurtmeYas", "Pilling", "Akma", "NotTxt", "Varyant", "EnMamulTolerans",
    "GramajMamulTolerans", "ResimVar", "IplikNo", EN_MAMUL_2, GRAMAJ_MAMUL_2, NUMUNE_TURU,
    AMOUNT_KG, AMOUNT_M, AMOUNT_PIECE, SIPARIS_NO, PARTI_NO, DESEN_NO, KUMAS_YERI,
    UPDATEDBY) AS
SELECT N."NunumeID", N."KaliteKodu", N."Tarih", FO."FirmaKodu",
       FO."FirmaKodu" || CAST(' (M.No:' AS VARCHAR(7) CHARACTER SET WIN1254) || N."MakineNo"
           || CAST(')' AS VARCHAR(1) CHARACTER SET WIN1254),
       N."MakineNo", N."Pus", N."Fein",
       N."Pus" || CAST(' - ' AS VARCHAR(3) CHARACTER SET WIN1254) || N."Fein",
       N."EnHam", N."EnMamul", N."GramajHam", N."GramajMamul", N."May", N."Cubuk",
       KT."KumasTanimi", KC."KumasCinsi", N."Karisim", N."Gobek", N."Merkez",
       FB."FirmaKodu", N."RenkNo", N."BaskiNo", N."YikamaEnCekmesi", N."YikamaBoyCekmesi",
       N."YikamaDonme", N."SurtmeKuru", N."SurtmeYas", N."Pilling", N."Akma", N."NotTxt",
       N."Varyant", N."EnMamulTolerans", N."GramajMamulTolerans",
       CASE WHEN EXISTS (SELECT 1 FROM "numune_resim" R WHERE R."NunumeID" = N."NunumeID")
            THEN 1 ELSE 0 END,
       N."IplikNo", N.EN_MAMUL_2, N.GRAMAJ_MAMUL_2, N.NUMUNE_TURU,
       SI.AMOUNT_KG, SI.AMOUNT_M, SI.AMOUNT_PIECE,
       N.SIPARIS_NO, N.PARTI_NO, N.DESEN_NO, N.KUMAS_YERI, N.UPDATEDBY
  FROM "numune" N
  LEFT JOIN "firma_bilgileri" FO ON FO."FirmaID" = N."OrmeciFirmaID"
  LEFT JOIN "firma_bilgileri" FB ON FB."FirmaID" = N."BoyahaneFirmaID"
  LEFT JOIN "kumas_tanimlari" KT ON KT."TanimID" = N."KumasTanimID"
  LEFT JOIN "kumas_cinsleri" KC ON KC."TanimID" = KT."KumasCinsTanimID"
  LEFT JOIN STOCK_ITEMS SI ON SI.KARTELA_ID = N."NunumeID"
 WHERE N.NTYPE = 1;

COMMIT;

GRANT SELECT, INSERT, DELETE, REFERENCES, UPDATE ON VW_NUMUNE TO SYSDBA WITH GRANT OPTION;

COMMIT;

SET TERM ^ ;

/* Woven samples (NTYPE 2) keep no stock card. */
CREATE TRIGGER UPT_STOCK_ITEM_AI FOR "numune"
ACTIVE AFTER INSERT POSITION 10
AS
DECLARE VARIABLE KUMAS_TANIMI VARCHAR(100);
BEGIN
    IF (NEW.NTYPE IS DISTINCT FROM 2) THEN
    BEGIN
        KUMAS_TANIMI = NULL;
        SELECT KT."KumasTanimi" FROM "kumas_tanimlari" KT
         WHERE KT."TanimID" = NEW."KumasTanimID"
          INTO :KUMAS_TANIMI;
        INSERT INTO STOCK_ITEMS (ID, INSERTED, INSERTED_BY, ITEM_GROUP_ID, ITEM_NAME, BARCODE,
                                 STOCK_CODE, PRIVATE_CODE1, PRIVATE_CODE2, "ACTIVE", NOTE1,
                                 NOTE2, STOCK_PROPERTIES, STOCK_UNIT_ID, PRODUCER, AMOUNT_KG,
                                 AMOUNT_PIECE, AMOUNT_M, KARTELA_ID)
        VALUES (200000 + NEW."NunumeID", CURRENT_DATE, 'Orvela', 1003, :KUMAS_TANIMI,
                NEW."KaliteKodu", 'NM' || NEW."NunumeID", NULL, NULL, 1, NULL,
                NULL, NULL, 3006, NULL, NULL,
                NULL, NULL, NEW."NunumeID");
    END
END^

/* Writes only a changed name or barcode, so an unrelated edit of the sample does not
   contend for the card row with the stock documents that update its amounts. */
CREATE TRIGGER UPT_STOCK_ITEM_AU FOR "numune"
ACTIVE AFTER UPDATE POSITION 10
AS
DECLARE VARIABLE KUMAS_TANIMI VARCHAR(100);
BEGIN
    IF (NEW.NTYPE IS DISTINCT FROM 2) THEN
    BEGIN
        KUMAS_TANIMI = NULL;
        SELECT KT."KumasTanimi" FROM "kumas_tanimlari" KT
         WHERE KT."TanimID" = NEW."KumasTanimID"
          INTO :KUMAS_TANIMI;
        UPDATE STOCK_ITEMS SI
           SET SI.ITEM_NAME = :KUMAS_TANIMI,
               SI.BARCODE = NEW."KaliteKodu"
         WHERE SI.KARTELA_ID = NEW."NunumeID"
           AND (SI.ITEM_NAME IS DISTINCT FROM :KUMAS_TANIMI
                OR SI.BARCODE IS DISTINCT FROM NEW."KaliteKodu");
    END
END^

/* A card with movement lines is stock history: the sample delete is refused instead of
   erasing it. */
CREATE TRIGGER UPT_STOCK_ITEM_AD FOR "numune"
ACTIVE AFTER DELETE POSITION 10
AS
DECLARE VARIABLE KART_ID BIGINT;
BEGIN
    IF (OLD.NTYPE IS DISTINCT FROM 2) THEN
    BEGIN
        KART_ID = NULL;
        SELECT SI.ID FROM STOCK_ITEMS SI WHERE SI.KARTELA_ID = OLD."NunumeID" INTO :KART_ID;
        IF (KART_ID IS NOT NULL) THEN
        BEGIN
            IF (EXISTS (SELECT 1 FROM STOCK_ACTION_DETAILS D WHERE D.STOCK_ITEM_ID = :KART_ID)) THEN
                EXCEPTION EXC_NUMUNE_STOK_HAREKETI
                    'Ürün silinemez! "' || COALESCE(OLD."KaliteKodu", '') ||
                    '" kalite kodlu ürünün stok kartında stok hareketleri var.';
            DELETE FROM STOCK_ITEMS SI WHERE SI.ID = :KART_ID;
        END
    END
END^

SET TERM ; ^

COMMIT;
