/* Requests, shipments, orders, fair prices, label batches and the cost module. */

CREATE TABLE "fuar_talep" (
    "TalepID"        INTEGER NOT NULL,
    "FuarID"         INTEGER,
    "Tarih"          DATE,
    "Saat"           TIME,
    "RecordDate"     TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
    "VAdiSoyadi"     VARCHAR(45) COLLATE PXW_TURK,
    "VFirma"         VARCHAR(50) COLLATE PXW_TURK,
    "VFaaliyetAlani" VARCHAR(50) COLLATE PXW_TURK,
    "VAdres"         VARCHAR(100) COLLATE PXW_TURK,
    "VTel"           VARCHAR(30) COLLATE PXW_TURK,
    "VFax"           VARCHAR(30) COLLATE PXW_TURK,
    "VGsm"           VARCHAR(30) COLLATE PXW_TURK,
    "VGorevi"        VARCHAR(50) COLLATE PXW_TURK,
    "VURL"           VARCHAR(90) COLLATE PXW_TURK,
    "VEMail"         VARCHAR(90) COLLATE PXW_TURK,
    "RGenelBilgi"    VARCHAR(1),
    "RUrunBilgisi"   VARCHAR(1),
    "RZiyaret"       VARCHAR(1),
    "GorusenYetkili" VARCHAR(45) COLLATE PXW_TURK,
    "NotTxt"         VARCHAR(500) COLLATE PXW_TURK,
    RNUMUNE          VARCHAR(1),
    VULKE            VARCHAR(50) COLLATE PXW_TURK,
    YORUM            VARCHAR(500) COLLATE PXW_TURK,
    FIYAT_TIPI       SMALLINT,
    CONSTRAINT "PK_fuar_talep" PRIMARY KEY ("TalepID")
);

CREATE INDEX "IDX_fuar_talep_FuarID" ON "fuar_talep" ("FuarID");

CREATE TABLE "fuar_numune" (
    "FuarNumuneID"   INTEGER NOT NULL,
    "TalepID"        INTEGER,
    "KaliteKodu"     VARCHAR(20) COLLATE PXW_TURK,
    "Miktar"         DOUBLE PRECISION,
    "MiktarBirimID"  INTEGER,
    "Fiyat"          DOUBLE PRECISION,
    "FiyatBirimID"   INTEGER,
    "Fiyat1"         DOUBLE PRECISION,
    "Fiyat2"         DOUBLE PRECISION,
    "Fiyat3"         DOUBLE PRECISION,
    "RecordDate"     TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
    "Gonderildi"     SMALLINT DEFAULT 0,
    "GonderimTarihi" DATE,
    "GonderimNot"    VARCHAR(500) COLLATE PXW_TURK,
    SIPARIS_NO       VARCHAR(40) COLLATE PXW_TURK,
    LOT_NO           VARCHAR(80) COLLATE PXW_TURK,
    METRAJ           VARCHAR(100) COLLATE PXW_TURK,
    DESIGNNO         VARCHAR(50) COLLATE PXW_TURK,
    NID              INTEGER,
    CONSTRAINT "PK_fuar_numune" PRIMARY KEY ("FuarNumuneID")
);

CREATE INDEX "IDX_fuar_numune_TalepID" ON "fuar_numune" ("TalepID");
CREATE INDEX "IDX_fuar_numune_KaliteKodu" ON "fuar_numune" ("KaliteKodu");
CREATE INDEX "IDX_fuar_numune_NID" ON "fuar_numune" (NID);

/* Unit prices are whole-currency amounts with cents; a single-precision FLOAT loses them. */
CREATE TABLE URUN_FIYAT (
    ID             BIGINT NOT NULL,
    NUMUNE_ID      INTEGER,
    BIRIM_FIYAT    DOUBLE PRECISION,
    FIYAT_BIRIM_ID SMALLINT,
    SATIS_BIRIM_ID SMALLINT,
    UPDATEDBY      VARCHAR(100) COLLATE PXW_TURK,
    FUAR_ID        INTEGER,
    UPDATED        TIMESTAMP DEFAULT CURRENT_TIMESTAMP(0),
    CONSTRAINT PK_URUN_FIYAT PRIMARY KEY (ID),
    CONSTRAINT UQ_URUN_FIYAT_10 UNIQUE (NUMUNE_ID, FUAR_ID)
);

CREATE TABLE ST_SIPARIS (
    ID                 INTEGER NOT NULL,
    SIPARIS_NO         VARCHAR(40) COLLATE PXW_TURK,
    MUSTERI_FIRMA_ID   SMALLINT,
    KUMAS_CINSI        VARCHAR(100) COLLATE PXW_TURK,
    SIPARIS_MIKTARI    DECIMAL(12,2),
    MIKTAR_BIRIM_ID    SMALLINT,
    BIRIM_FIYAT        DECIMAL(12,4),
    FIYAT_BIRIM_ID     SMALLINT,
    CREATEDDATE        DMN_CREATEDDATE,
    CREATEDBY          VARCHAR(100) COLLATE PXW_TURK,
    ACIKLAMA           BLOB SUB_TYPE 1 SEGMENT SIZE 1,
    SIPARIS_TARIHI     DATE,
    TERMIN             DATE,
    KAPALI             DMN_BOOLEAN,
    IPTAL              DMN_BOOLEAN,
    ACIKLAMA_ORGU      BLOB SUB_TYPE 1 SEGMENT SIZE 1,
    ACIKLAMA_BOYAMA    BLOB SUB_TYPE 1 SEGMENT SIZE 1,
    KALITE_KODU        VARCHAR(20) COLLATE PXW_TURK,
    GARNI_KALITE_KODU  VARCHAR(20) COLLATE PXW_TURK,
    GARNI_FIYATI       DECIMAL(12,4),
    YAKA_FIYATI        DECIMAL(12,4),
    RIBANA_FIYATI      DECIMAL(12,4),
    AKSESUAR1_ETIKET   VARCHAR(45),
    AKSESUAR2_ETIKET   VARCHAR(45),
    AKSESUAR3_ETIKET   VARCHAR(45),
    AKSESUAR1_BIRIM_ID SMALLINT,
    AKSESUAR2_BIRIM_ID SMALLINT,
    AKSESUAR3_BIRIM_ID SMALLINT,
    KUMAS_MIKTARI      DECIMAL(12,2),
    GARNI_MIKTARI      DECIMAL(12,2),
    YAKA_MIKTARI       DECIMAL(12,2),
    RIBANA_MIKTARI     DECIMAL(12,2),
    CONSTRAINT PK_ST_SIPARIS PRIMARY KEY (ID)
);

CREATE TABLE ST_SIPARIS_DETAY (
    ID              INTEGER NOT NULL,
    SIPARIS_ID      INTEGER,
    CREATEDDATE     DMN_CREATEDDATE,
    CREATED_BY      VARCHAR(100) COLLATE PXW_TURK,
    RENK            VARCHAR(100) COLLATE PXW_TURK,
    RENK_KODU       VARCHAR(60) COLLATE PXW_TURK,
    MIKTAR          DECIMAL(12,2),
    MIKTAR_BIRIM_ID INTEGER,
    MAMUL_EN        VARCHAR(15) COLLATE PXW_TURK,
    MAMUL_GR        VARCHAR(15) COLLATE PXW_TURK,
    HAM_EN          VARCHAR(15) COLLATE PXW_TURK,
    HAM_GR          VARCHAR(15) COLLATE PXW_TURK,
    AKSESUAR        VARCHAR(100) COLLATE PXW_TURK,
    GARNI_MIKTARI   DECIMAL(12,2),
    YAKA_MIKTARI    DECIMAL(12,2),
    RIBANA_MIKTARI  DECIMAL(12,2),
    ACIKLAMA        VARCHAR(100) COLLATE PXW_TURK,
    AKSESUAR1_RENK  VARCHAR(50) COLLATE PXW_TURK,
    AKSESUAR2_RENK  VARCHAR(50) COLLATE PXW_TURK,
    AKSESUAR3_RENK  VARCHAR(50) COLLATE PXW_TURK,
    CONSTRAINT PK_ST_SIPARIS_DETAY PRIMARY KEY (ID)
);

CREATE INDEX IDX_ST_SIPARIS_DETAY_SIPARIS ON ST_SIPARIS_DETAY (SIPARIS_ID);

CREATE TABLE ST_SIPARIS_IMAGES (
    ID         INTEGER NOT NULL,
    SIPARIS_ID INTEGER,
    TITLE      VARCHAR(80) COLLATE PXW_TURK,
    CREATED    DMN_CREATEDDATE,
    IMAGE      BLOB SUB_TYPE 0 SEGMENT SIZE 1,
    CONSTRAINT PK_ST_SIPARIS_IMAGES PRIMARY KEY (ID)
);

CREATE INDEX IDX_ST_SIPARIS_IMAGES_SIPARIS ON ST_SIPARIS_IMAGES (SIPARIS_ID);

/* Two columns in this order: one writer inserts without a column list. No key. */
CREATE TABLE ETIKET_BARKOD_LISTESI (
    TIME_STAMP VARCHAR(30) COLLATE PXW_TURK,
    ID         INTEGER
);

CREATE INDEX IDX_ETIKET_BARKOD_LISTESI_TS ON ETIKET_BARKOD_LISTESI (TIME_STAMP);

CREATE TABLE FIYAT_IPLIK (
    ID_FIYAT_IPLIK INTEGER NOT NULL,
    ID_TANIM       INTEGER,
    FIYAT          NUMERIC(18,4),
    ID_BIRIM       SMALLINT,
    TARIH          DATE DEFAULT CURRENT_DATE,
    USERNAME       VARCHAR(60) COLLATE PXW_TURK,
    CONSTRAINT PK_FIYAT_IPLIK PRIMARY KEY (ID_FIYAT_IPLIK)
);

CREATE INDEX IDX_FIYAT_IPLIK_TANIM ON FIYAT_IPLIK (ID_TANIM);

CREATE TABLE FIYAT_FASON_MALIYET_GRUP (
    ID_GRUP    INTEGER NOT NULL,
    GRUP       VARCHAR(50) COLLATE PXW_TURK,
    RECORDDATE TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
    CONSTRAINT PK_FIYAT_FASON_MALIYET_GRUP PRIMARY KEY (ID_GRUP)
);

COMMIT;

CREATE GENERATOR "fuar_numune_FuarNumuneID_GEN";
CREATE GENERATOR FIYAT_IPLIK_ID_FIYAT_IPLIK_GEN;
CREATE GENERATOR FIYAT_FASON_MALIYET_GRUP_ID_GEN;

COMMIT;

SET TERM ^ ;

CREATE TRIGGER "AI_fuar_numune_FuarNumuneID" FOR "fuar_numune"
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW."FuarNumuneID" IS NULL) THEN
        NEW."FuarNumuneID" = GEN_ID("fuar_numune_FuarNumuneID_GEN", 1);
END^

CREATE TRIGGER AI_FIYAT_IPLIK_ID_FIYAT_IPLIK FOR FIYAT_IPLIK
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID_FIYAT_IPLIK IS NULL) THEN
        NEW.ID_FIYAT_IPLIK = GEN_ID(FIYAT_IPLIK_ID_FIYAT_IPLIK_GEN, 1);
END^

CREATE TRIGGER AI_FIYAT_FASON_MALIYET_GRUP_ID FOR FIYAT_FASON_MALIYET_GRUP
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID_GRUP IS NULL) THEN
        NEW.ID_GRUP = GEN_ID(FIYAT_FASON_MALIYET_GRUP_ID_GEN, 1);
END^

/* A line moved to another order changes the totals of both orders. */
CREATE TRIGGER ST_SIPARIS_DETAY_AIUD FOR ST_SIPARIS_DETAY
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 0
AS
    DECLARE PROCEDURE TOPLAMLARI_YENILE (SID INTEGER)
    AS
    BEGIN
        UPDATE ST_SIPARIS S
           SET S.KUMAS_MIKTARI  = (SELECT SUM(D.MIKTAR) FROM ST_SIPARIS_DETAY D
                                    WHERE D.SIPARIS_ID = :SID),
               S.GARNI_MIKTARI  = (SELECT SUM(D.GARNI_MIKTARI) FROM ST_SIPARIS_DETAY D
                                    WHERE D.SIPARIS_ID = :SID),
               S.YAKA_MIKTARI   = (SELECT SUM(D.YAKA_MIKTARI) FROM ST_SIPARIS_DETAY D
                                    WHERE D.SIPARIS_ID = :SID),
               S.RIBANA_MIKTARI = (SELECT SUM(D.RIBANA_MIKTARI) FROM ST_SIPARIS_DETAY D
                                    WHERE D.SIPARIS_ID = :SID)
         WHERE S.ID = :SID;
    END
BEGIN
    IF (DELETING) THEN
        EXECUTE PROCEDURE TOPLAMLARI_YENILE (OLD.SIPARIS_ID);
    ELSE
    BEGIN
        EXECUTE PROCEDURE TOPLAMLARI_YENILE (NEW.SIPARIS_ID);
        IF (UPDATING AND OLD.SIPARIS_ID IS DISTINCT FROM NEW.SIPARIS_ID) THEN
            EXECUTE PROCEDURE TOPLAMLARI_YENILE (OLD.SIPARIS_ID);
    END
END^

CREATE PROCEDURE SP_ST_SIPARIS_SUMMARY
AS
BEGIN
    UPDATE ST_SIPARIS S
       SET S.KUMAS_MIKTARI  = (SELECT SUM(D.MIKTAR) FROM ST_SIPARIS_DETAY D
                                WHERE D.SIPARIS_ID = S.ID),
           S.GARNI_MIKTARI  = (SELECT SUM(D.GARNI_MIKTARI) FROM ST_SIPARIS_DETAY D
                                WHERE D.SIPARIS_ID = S.ID),
           S.YAKA_MIKTARI   = (SELECT SUM(D.YAKA_MIKTARI) FROM ST_SIPARIS_DETAY D
                                WHERE D.SIPARIS_ID = S.ID),
           S.RIBANA_MIKTARI = (SELECT SUM(D.RIBANA_MIKTARI) FROM ST_SIPARIS_DETAY D
                                WHERE D.SIPARIS_ID = S.ID)
     WHERE EXISTS (SELECT 1 FROM ST_SIPARIS_DETAY D WHERE D.SIPARIS_ID = S.ID);
END^

/* One row per line of the request; a line whose product no longer exists still yields a
   row, with empty product fields. */
CREATE PROCEDURE SP_DKI_FUAR_NUMUNE (TALEP_ID INTEGER)
RETURNS (
    TALEPID       INTEGER,
    BARCODE       VARCHAR(20),
    ITEM_CODE     VARCHAR(50),
    ORIGIN        VARCHAR(40),
    DESIGN        VARCHAR(35),
    GRAMAJ        DOUBLE PRECISION,
    COMPOSITION   VARCHAR(60),
    YARN_COUNTS   VARCHAR(50),
    MIKTAR_BIRIM  VARCHAR(20),
    OFFER_PRICE   NUMERIC(18,4),
    PRICE_BIRIM   VARCHAR(20),
    ODEME_SEKLI   VARCHAR(40),
    INCOTERM      VARCHAR(20),
    COLOR         VARCHAR(4001),
    MIKTAR        DOUBLE PRECISION,
    NUMUNE_BIRIMI VARCHAR(20))
AS
DECLARE VARIABLE LINE_NID INTEGER;
DECLARE VARIABLE TIP INTEGER;
BEGIN
    FOR SELECT FT."TalepID", FN.NID, FT.FIYAT_TIPI, FN."Miktar", B."Birim"
          FROM "fuar_numune" FN
         INNER JOIN "fuar_talep" FT ON FT."TalepID" = FN."TalepID"
          LEFT JOIN "birim_tanimlari" B ON B."BirimID" = FN."MiktarBirimID"
         WHERE FN."TalepID" = :TALEP_ID
         ORDER BY FN."FuarNumuneID"
          INTO :TALEPID, :LINE_NID, :TIP, :MIKTAR, :NUMUNE_BIRIMI
    DO
    BEGIN
        BARCODE = NULL;
        ITEM_CODE = NULL;
        ORIGIN = NULL;
        DESIGN = NULL;
        GRAMAJ = NULL;
        COMPOSITION = NULL;
        YARN_COUNTS = NULL;
        MIKTAR_BIRIM = NULL;
        OFFER_PRICE = NULL;
        PRICE_BIRIM = NULL;
        ODEME_SEKLI = NULL;
        INCOTERM = NULL;
        COLOR = NULL;
        SELECT K.BARCODE, K.ITEM_CODE, K.ORIGIN, K.DESIGN, K.GRAMAJ, K.COMPOSITION,
               K.YARN_COUNTS, K.MIKTAR_BIRIM, K.OFFER_PRICE, K.PRICE_BIRIM, K.ODEME_SEKLI,
               K.INCOTERM, K.COLOR
          FROM SP_DKI_GET_KARTELA(:LINE_NID, :TIP) K
          INTO :BARCODE, :ITEM_CODE, :ORIGIN, :DESIGN, :GRAMAJ, :COMPOSITION,
               :YARN_COUNTS, :MIKTAR_BIRIM, :OFFER_PRICE, :PRICE_BIRIM, :ODEME_SEKLI,
               :INCOTERM, :COLOR;
        SUSPEND;
    END
END^

/* One row per place that has requests; the favourite product is the woven product (by the
   line's product key) with the most request lines at that place. */
CREATE PROCEDURE SP_DKI_ANALIZ
RETURNS (
    FUARID       INTEGER,
    FUAR         VARCHAR(60),
    CFIRMA       INTEGER,
    C_ISTEK      INTEGER,
    C_GONDERILEN INTEGER,
    CULKE        INTEGER,
    M_ITEM_CODE  VARCHAR(50),
    M_DESIGN     VARCHAR(35))
AS
BEGIN
    FOR SELECT FT."FuarID", MAX(FZ."Fuar"), COUNT(DISTINCT FT."VFirma"), COUNT(*),
               COUNT(DISTINCT FT.VULKE)
          FROM "fuar_talep" FT
          LEFT JOIN "fuar_tanimlari" FZ ON FZ."FuarID" = FT."FuarID"
         GROUP BY FT."FuarID"
          INTO :FUARID, :FUAR, :CFIRMA, :C_ISTEK, :CULKE
    DO
    BEGIN
        C_GONDERILEN = 0;
        SELECT COUNT(*)
          FROM "fuar_numune" FN
         INNER JOIN "fuar_talep" FT ON FT."TalepID" = FN."TalepID"
         WHERE FT."FuarID" IS NOT DISTINCT FROM :FUARID
           AND FN."Gonderildi" = 1
          INTO :C_GONDERILEN;
        M_ITEM_CODE = NULL;
        M_DESIGN = NULL;
        SELECT FIRST 1 N.DKI_ITEM_CODE, N.DKI_DESIGN
          FROM "fuar_numune" FN
         INNER JOIN "fuar_talep" FT ON FT."TalepID" = FN."TalepID"
         INNER JOIN "numune" N ON N."NunumeID" = FN.NID
         WHERE FT."FuarID" IS NOT DISTINCT FROM :FUARID
         GROUP BY N.DKI_ITEM_CODE, N.DKI_DESIGN
         ORDER BY COUNT(*) DESC, N.DKI_ITEM_CODE, N.DKI_DESIGN
          INTO :M_ITEM_CODE, :M_DESIGN;
        SUSPEND;
    END
END^

SET TERM ; ^

COMMIT;

CREATE VIEW VW_FUAR_TALEP ("TalepID", "FuarID", "Tarih", "Saat", "VAdiSoyadi", "NotTxt",
    "VFirma", "VFaaliyetAlani", "VAdres", "VTel", "VFax", "VGsm", "VGorevi", "VURL",
    "VEMail", "RGenelBilgi", "RUrunBilgisi", "RZiyaret", "GorusenYetkili", "Fuar", "Sene",
    "IstekAdedi") AS
SELECT FT."TalepID", FT."FuarID", FT."Tarih", FT."Saat", FT."VAdiSoyadi", FT."NotTxt",
       FT."VFirma", FT."VFaaliyetAlani", FT."VAdres", FT."VTel", FT."VFax", FT."VGsm",
       FT."VGorevi", FT."VURL", FT."VEMail", FT."RGenelBilgi", FT."RUrunBilgisi",
       FT."RZiyaret", FT."GorusenYetkili", FZ."Fuar", EXTRACT(YEAR FROM FT."Tarih"),
       (SELECT COUNT(*) FROM "fuar_numune" FN WHERE FN."TalepID" = FT."TalepID")
  FROM "fuar_talep" FT
  LEFT JOIN "fuar_tanimlari" FZ ON FZ."FuarID" = FT."FuarID";

CREATE VIEW VW_DKI_FUAR_TALEP ("TalepID", "FuarID", "Tarih", "Saat", "VAdiSoyadi",
    "NotTxt", "VFirma", "VFaaliyetAlani", "VAdres", "VTel", "VFax", "VGsm", "VGorevi",
    "VURL", "VEMail", "RGenelBilgi", "RUrunBilgisi", "RZiyaret", "GorusenYetkili", "Fuar",
    "Sene", "IstekAdedi", RNUMUNE, VULKE, YORUM, FIYAT_TIPI) AS
SELECT FT."TalepID", FT."FuarID", FT."Tarih", FT."Saat", FT."VAdiSoyadi", FT."NotTxt",
       FT."VFirma", FT."VFaaliyetAlani", FT."VAdres", FT."VTel", FT."VFax", FT."VGsm",
       FT."VGorevi", FT."VURL", FT."VEMail", FT."RGenelBilgi", FT."RUrunBilgisi",
       FT."RZiyaret", FT."GorusenYetkili", FZ."Fuar", EXTRACT(YEAR FROM FT."Tarih"),
       (SELECT COUNT(*) FROM "fuar_numune" FN WHERE FN."TalepID" = FT."TalepID"),
       FT.RNUMUNE, FT.VULKE, FT.YORUM, FT.FIYAT_TIPI
  FROM "fuar_talep" FT
  LEFT JOIN "fuar_tanimlari" FZ ON FZ."FuarID" = FT."FuarID";

/* Knitted lines carry no product key (woven lines always do). The sample is the knitted
   sample of the line's quality code, taken once, so every line gives exactly one row. */
CREATE VIEW VW_FUAR_TALEP_TUMU ("Tarih", "Fuar", "FuarID", "Musteri", "Sene", "KaliteKodu",
    "Miktar", "MiktarBirim", "FiyatBirim", "Fiyat", "Gonderildi", "GonderimTarihi",
    "GonderimNot", "KumasTanimi", "KumasCinsi", "RenkNo", "BaskiNo", "Varyant", "TalepID",
    "FuarNumuneID") AS
SELECT FT."Tarih", FZ."Fuar", FT."FuarID", FT."VFirma", EXTRACT(YEAR FROM FT."Tarih"),
       FN."KaliteKodu", FN."Miktar", BM."Birim", BF."Birim", FN."Fiyat", FN."Gonderildi",
       FN."GonderimTarihi", FN."GonderimNot", KT."KumasTanimi", KC."KumasCinsi",
       N."RenkNo", N."BaskiNo", N."Varyant", FN."TalepID", FN."FuarNumuneID"
  FROM "fuar_numune" FN
  LEFT JOIN "fuar_talep" FT ON FT."TalepID" = FN."TalepID"
  LEFT JOIN "fuar_tanimlari" FZ ON FZ."FuarID" = FT."FuarID"
  LEFT JOIN "birim_tanimlari" BM ON BM."BirimID" = FN."MiktarBirimID"
  LEFT JOIN "birim_tanimlari" BF ON BF."BirimID" = FN."FiyatBirimID"
  LEFT JOIN "numune" N ON N."NunumeID" = (SELECT MIN(N2."NunumeID") FROM "numune" N2
                                           WHERE N2."KaliteKodu" = FN."KaliteKodu"
                                             AND N2.NTYPE = 1)
  LEFT JOIN "kumas_tanimlari" KT ON KT."TanimID" = N."KumasTanimID"
  LEFT JOIN "kumas_cinsleri" KC ON KC."TanimID" = KT."KumasCinsTanimID"
 WHERE FN.NID IS NULL;

CREATE VIEW VW_DKI_FUAR_TALEP_TUMU (FUAR, FUARID, MUSTERI, SENE, TARIH, BARKOD,
    DKI_ITEM_CODE, DKI_DESIGN, DKI_COMPOSITION, DKI_DENSITY, DKI_YARN_COUNTS, DKI_EN,
    DKI_GRAMAJ, DKI_FINISH, DKI_ORIGIN, NOT_TXT, YORUM, GONDERILDI, GONDERIM_NOT,
    GONDERIM_TARIHI, URETICI, NID) AS
SELECT FZ."Fuar", FT."FuarID", FT."VFirma", EXTRACT(YEAR FROM FT."Tarih"), FT."Tarih",
       FN."KaliteKodu", N.DKI_ITEM_CODE, N.DKI_DESIGN, N.DKI_COMPOSITION, N.DKI_DENSITY,
       N.DKI_YARN_COUNTS, N.DKI_EN, N.DKI_GRAMAJ, N.DKI_FINISH, N.DKI_ORIGIN, FT."NotTxt",
       FT.YORUM, FN."Gonderildi", FN."GonderimNot", FN."GonderimTarihi", F."FirmaKodu",
       FN.NID
  FROM "fuar_numune" FN
 INNER JOIN "fuar_talep" FT ON FT."TalepID" = FN."TalepID"
  LEFT JOIN "fuar_tanimlari" FZ ON FZ."FuarID" = FT."FuarID"
  LEFT JOIN "numune" N ON N."NunumeID" = FN.NID
  LEFT JOIN "firma_bilgileri" F ON F."FirmaID" = N.DKI_PRODUCER
 WHERE FN.NID IS NOT NULL;

/* One row per line: of several samples sharing the quality code the first is taken. */
CREATE VIEW VW_GONDERIM ("FuarNumuneID", "FuarID", "TalepID", "VFirma", "VAdiSoyadi",
    "KaliteKodu", "GonderimTarihi", "Gonderildi", "GonderimNot", SIPARIS_NO, LOT_NO, METRAJ,
    "Sene", "IstekTarihi", "Fuar", DKI_ITEM_CODE, DKI_DESIGN) AS
SELECT FN."FuarNumuneID", FT."FuarID", FN."TalepID", FT."VFirma", FT."VAdiSoyadi",
       FN."KaliteKodu", FN."GonderimTarihi", FN."Gonderildi", FN."GonderimNot",
       FN.SIPARIS_NO, FN.LOT_NO, FN.METRAJ, EXTRACT(YEAR FROM FT."Tarih"), FT."Tarih",
       FZ."Fuar", N.DKI_ITEM_CODE, N.DKI_DESIGN
  FROM "fuar_numune" FN
  LEFT JOIN "fuar_talep" FT ON FT."TalepID" = FN."TalepID"
  LEFT JOIN "fuar_tanimlari" FZ ON FZ."FuarID" = FT."FuarID"
  LEFT JOIN "numune" N ON N."NunumeID" = (SELECT MIN(N2."NunumeID") FROM "numune" N2
                                           WHERE N2."KaliteKodu" = FN."KaliteKodu");

CREATE VIEW VW_DKI_GONDERIM ("FuarNumuneID", "FuarID", "TalepID", "VFirma", "VAdiSoyadi",
    "KaliteKodu", "GonderimTarihi", "Gonderildi", "GonderimNot", SIPARIS_NO, LOT_NO, METRAJ,
    "Sene", "IstekTarihi", "Fuar", DKI_ITEM_CODE, DKI_DESIGN) AS
SELECT FN."FuarNumuneID", FT."FuarID", FN."TalepID", FT."VFirma", FT."VAdiSoyadi",
       FN."KaliteKodu", FN."GonderimTarihi", FN."Gonderildi", FN."GonderimNot",
       FN.SIPARIS_NO, FN.LOT_NO, FN.METRAJ, EXTRACT(YEAR FROM FT."Tarih"), FT."Tarih",
       FZ."Fuar", N.DKI_ITEM_CODE, N.DKI_DESIGN
  FROM "fuar_numune" FN
  LEFT JOIN "fuar_talep" FT ON FT."TalepID" = FN."TalepID"
  LEFT JOIN "fuar_tanimlari" FZ ON FZ."FuarID" = FT."FuarID"
  LEFT JOIN "numune" N ON N."KaliteKodu" = FN."KaliteKodu" AND N.DKI_DESIGN = FN.DESIGNNO;

/* KAPALI and IPTAL read NULL as 0, so the open-orders filter (KAPALI = 0) finds every open
   order. */
CREATE VIEW VW_ST_SIPARIS (ID, SIPARIS_NO, MUSTERI, SIPARIS_TARIHI, ACIKLAMA, ACIKLAMA_ORGU,
    ACIKLAMA_BOYAMA, BIRIM_FIYAT, FIYAT_BIRIMI, CREATEDBY, CREATEDDATE, KUMAS_CINSI,
    MIKTAR_BIRIMI, TERMIN, KAPALI, IPTAL, KALITE_KODU, GARNI_KALITE_KODU, GARNI_FIYATI,
    YAKA_FIYATI, RIBANA_FIYATI, KUMAS_MIKTARI, GARNI_MIKTARI, YAKA_MIKTARI, RIBANA_MIKTARI,
    AKSESUAR1_ETIKET, AKSESUAR2_ETIKET, AKSESUAR3_ETIKET, AKSESUAR1_BIRIMI, AKSESUAR2_BIRIMI,
    AKSESUAR3_BIRIMI) AS
SELECT S.ID, S.SIPARIS_NO, F."FirmaKodu", S.SIPARIS_TARIHI, S.ACIKLAMA, S.ACIKLAMA_ORGU,
       S.ACIKLAMA_BOYAMA, S.BIRIM_FIYAT, BF."Birim", S.CREATEDBY, S.CREATEDDATE,
       S.KUMAS_CINSI, BM."Birim", S.TERMIN, COALESCE(S.KAPALI, 0), COALESCE(S.IPTAL, 0),
       S.KALITE_KODU, S.GARNI_KALITE_KODU, S.GARNI_FIYATI, S.YAKA_FIYATI, S.RIBANA_FIYATI,
       S.KUMAS_MIKTARI, S.GARNI_MIKTARI, S.YAKA_MIKTARI, S.RIBANA_MIKTARI,
       S.AKSESUAR1_ETIKET, S.AKSESUAR2_ETIKET, S.AKSESUAR3_ETIKET, B1."Birim", B2."Birim",
       B3."Birim"
  FROM ST_SIPARIS S
  LEFT JOIN "firma_bilgileri" F ON F."FirmaID" = S.MUSTERI_FIRMA_ID
  LEFT JOIN "birim_tanimlari" BF ON BF."BirimID" = S.FIYAT_BIRIM_ID
  LEFT JOIN "birim_tanimlari" BM ON BM."BirimID" = S.MIKTAR_BIRIM_ID
  LEFT JOIN "birim_tanimlari" B1 ON B1."BirimID" = S.AKSESUAR1_BIRIM_ID
  LEFT JOIN "birim_tanimlari" B2 ON B2."BirimID" = S.AKSESUAR2_BIRIM_ID
  LEFT JOIN "birim_tanimlari" B3 ON B3."BirimID" = S.AKSESUAR3_BIRIM_ID;

CREATE VIEW VW_ST_SIPARIS_DETAY_GROUP (SIPARIS_ID, KUMAS_MIKTARI, GARNI_MIKTARI,
    YAKA_MIKTARI, RIBANA_MIKTARI) AS
SELECT D.SIPARIS_ID, SUM(D.MIKTAR), SUM(D.GARNI_MIKTARI), SUM(D.YAKA_MIKTARI),
       SUM(D.RIBANA_MIKTARI)
  FROM ST_SIPARIS_DETAY D
 GROUP BY D.SIPARIS_ID;

/* Normally one active rate per currency; if two workstations stored the same bulletin at
   once, the later row counts. */
CREATE VIEW VW_FIYAT_DOVIZ_SON (ID_BIRIM, KUR, TARIH) AS
SELECT K.ID_BIRIM, K.KUR, K.TARIH
  FROM FIYAT_DOVIZ_KURLARI K
 WHERE K.AKTIF = 1
   AND K.ID_KUR = (SELECT MAX(K2.ID_KUR) FROM FIYAT_DOVIZ_KURLARI K2
                    WHERE K2.ID_BIRIM = K.ID_BIRIM AND K2.AKTIF = 1);

CREATE VIEW VW_FIYAT_IPLIK_SON (ID_TANIM, FIYAT, ID_BIRIM, TARIH, USERNAME, FIYAT_TL) AS
SELECT F.ID_TANIM, F.FIYAT, F.ID_BIRIM, F.TARIH, F.USERNAME,
       CASE WHEN F.ID_BIRIM = 1 THEN F.FIYAT ELSE F.FIYAT * D.KUR END
  FROM FIYAT_IPLIK F
  LEFT JOIN VW_FIYAT_DOVIZ_SON D ON D.ID_BIRIM = F.ID_BIRIM
 WHERE F.ID_FIYAT_IPLIK = (SELECT MAX(F2.ID_FIYAT_IPLIK) FROM FIYAT_IPLIK F2
                            WHERE F2.ID_TANIM = F.ID_TANIM);

/* Greige cost: yarn parts raised by the knitting loss, plus the contract-knitting price.
   The yarn parts read each yarn's latest price by its key rather than through
   VW_FIYAT_IPLIK_SON: the engine does not push the yarn into that view from a
   correlated subquery and would read every price of every yarn per sample.
   Dyed cost: greige cost raised by the dyeing loss, plus the dye-process prices. All in local
   currency; a cost stays empty while none of its inputs is known. */
CREATE VIEW VW_FIYAT_LISTESI (ID_NUMUNE, KALITE_KODU, KUMAS_TANIMI, IPLIK_FIYATI,
    FIYAT_ORME_FIRESI, FIYAT_FASON_FIYATI_TL, HAM_MALIYET, FIYAT_BOYAMA_FIRESI,
    BOYA_ISLEM_FIYAT_TL, BOYALI_MALIYET) AS
SELECT H.ID_NUMUNE, H.KALITE_KODU, H.KUMAS_TANIMI, H.IPLIK_FIYATI, H.FIYAT_ORME_FIRESI,
       H.FIYAT_FASON_FIYATI_TL, H.HAM_MALIYET, H.FIYAT_BOYAMA_FIRESI, H.BOYA_ISLEM_FIYAT_TL,
       CASE WHEN H.HAM_MALIYET IS NULL AND H.BOYA_ISLEM_FIYAT_TL IS NULL THEN NULL
            ELSE COALESCE(H.HAM_MALIYET, 0) * (1 + COALESCE(H.FIYAT_BOYAMA_FIRESI, 0) / 100)
                 + COALESCE(H.BOYA_ISLEM_FIYAT_TL, 0) END
  FROM (
    SELECT P.ID_NUMUNE, P.KALITE_KODU, P.KUMAS_TANIMI, P.IPLIK_FIYATI, P.FIYAT_ORME_FIRESI,
           P.FIYAT_FASON_FIYATI_TL, P.FIYAT_BOYAMA_FIRESI, P.BOYA_ISLEM_FIYAT_TL,
           CASE WHEN P.IPLIK_FIYATI IS NULL AND P.FIYAT_FASON_FIYATI_TL IS NULL THEN NULL
                ELSE COALESCE(P.IPLIK_FIYATI, 0) * (1 + COALESCE(P.FIYAT_ORME_FIRESI, 0) / 100)
                     + COALESCE(P.FIYAT_FASON_FIYATI_TL, 0) END AS HAM_MALIYET
      FROM (
        SELECT N."NunumeID" AS ID_NUMUNE, N."KaliteKodu" AS KALITE_KODU,
               KT."KumasTanimi" AS KUMAS_TANIMI,
               (SELECT SUM(CASE WHEN F.ID_BIRIM = 1 THEN F.FIYAT
                                ELSE F.FIYAT * (SELECT D.KUR FROM VW_FIYAT_DOVIZ_SON D
                                                 WHERE D.ID_BIRIM = F.ID_BIRIM) END
                           * NI."KarisimOrani" / 100)
                  FROM "numune_iplik" NI
                 INNER JOIN FIYAT_IPLIK F ON F.ID_TANIM = NI."IplikTanimID"
                   AND F.ID_FIYAT_IPLIK = (SELECT MAX(F2.ID_FIYAT_IPLIK) FROM FIYAT_IPLIK F2
                                            WHERE F2.ID_TANIM = NI."IplikTanimID")
                 WHERE NI."NumuneID" = N."NunumeID") AS IPLIK_FIYATI,
               N.FIYAT_ORME_FIRESI,
               CASE WHEN N.FIYAT_FASON_FIYAT_BIRIM = 1 THEN N.FIYAT_FASON_FIYATI
                    ELSE N.FIYAT_FASON_FIYATI * (SELECT D.KUR FROM VW_FIYAT_DOVIZ_SON D
                                                  WHERE D.ID_BIRIM = N.FIYAT_FASON_FIYAT_BIRIM)
               END AS FIYAT_FASON_FIYATI_TL,
               N.FIYAT_BOYAMA_FIRESI,
               (SELECT SUM(CASE WHEN B.FIYAT_FIYAT_BIRIM = 1 THEN B.FIYAT_FIYAT
                                ELSE B.FIYAT_FIYAT * D.KUR END)
                  FROM "numune_boyaislem" NB
                 INNER JOIN "boyama_islemleri" B ON B."TanimID" = NB."BoyaIslemTanimID"
                  LEFT JOIN VW_FIYAT_DOVIZ_SON D ON D.ID_BIRIM = B.FIYAT_FIYAT_BIRIM
                 WHERE NB."NumuneID" = N."NunumeID") AS BOYA_ISLEM_FIYAT_TL
          FROM "numune" N
          LEFT JOIN "kumas_tanimlari" KT ON KT."TanimID" = N."KumasTanimID"
         WHERE N.NTYPE = 1
    ) P
  ) H;

COMMIT;

GRANT SELECT, INSERT, DELETE, REFERENCES, UPDATE ON VW_ST_SIPARIS TO SYSDBA WITH GRANT OPTION;

COMMIT;
