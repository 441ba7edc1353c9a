/* Samples and definitions: definition tables, the sample card with its child tables, the
   swatch copy, care-symbol catalogues, and the views and procedures built on them. */

CREATE TABLE "makine_bilgileri" (
    "MakineID"       INTEGER NOT NULL,
    "FirmaID"        INTEGER,
    "MakineNo"       VARCHAR(10) COLLATE PXW_TURK,
    "Marka"          VARCHAR(50) COLLATE PXW_TURK,
    "MakineTipi"     VARCHAR(60) COLLATE PXW_TURK,
    /* The dialog passes the text shown in a whole-number box, grouping separator included,
       so these four stay text. */
    "SistemSayisi"   VARCHAR(15) COLLATE PXW_TURK,
    "IgneSayisi"     INTEGER,
    "MakineTuru"     VARCHAR(15) COLLATE PXW_TURK,
    "Pus"            VARCHAR(15) COLLATE PXW_TURK,
    "Fein"           VARCHAR(15) COLLATE PXW_TURK,
    "NotTxt"         VARCHAR(500) COLLATE PXW_TURK,
    MODEL            VARCHAR(20) COLLATE PXW_TURK,
    SERI_NO          VARCHAR(40) COLLATE PXW_TURK,
    IGNE_KAPAK_NO    VARCHAR(100) COLLATE PXW_TURK,
    IGNE_SILINDIR_NO VARCHAR(50) COLLATE PXW_TURK,
    UST_PLATIN_NO    VARCHAR(50) COLLATE PXW_TURK,
    ALT_PLATIN_NO    VARCHAR(50) COLLATE PXW_TURK,
    IGNE_KONTAGI     VARCHAR(50) COLLATE PXW_TURK,
    ALT_BANT_NO      VARCHAR(50) COLLATE PXW_TURK,
    UST_BANT_NO      VARCHAR(50) COLLATE PXW_TURK,
    LYC_BANT_NO      VARCHAR(50) COLLATE PXW_TURK,
    YEDEK_MALZEME    VARCHAR(150) COLLATE PXW_TURK,
    CONSTRAINT "PK_makine_bilgileri" PRIMARY KEY ("MakineID")
);

CREATE TABLE "iplik_tanimlari" (
    "TanimID"     INTEGER NOT NULL,
    "IplikTanimi" VARCHAR(100) COLLATE PXW_TURK,
    BOYALI        CHAR(1),
    "Karisim"     VARCHAR(500) COLLATE PXW_TURK,
    "RecordDate"  TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
    CONSTRAINT "PK_iplik_tanimlari" PRIMARY KEY ("TanimID")
);

CREATE TABLE "elyaf_tanimlari" (
    "TanimID" INTEGER NOT NULL,
    "Elyaf"   VARCHAR(40) COLLATE PXW_TURK,
    CONSTRAINT "PK_elyaf_tanimlari" PRIMARY KEY ("TanimID")
);

CREATE TABLE "iplik_elyaflari" (
    "IElyafID"     INTEGER NOT NULL,
    "IplikTanimID" INTEGER,
    "ElyafTanimID" INTEGER,
    "Oran"         DOUBLE PRECISION,
    CONSTRAINT "PK_iplik_elyaflari" PRIMARY KEY ("IElyafID")
);

CREATE INDEX "IDX_iplik_elyaflari_Iplik" ON "iplik_elyaflari" ("IplikTanimID");

CREATE TABLE "kumas_cinsleri" (
    "TanimID"    INTEGER NOT NULL,
    "KumasCinsi" VARCHAR(70) COLLATE PXW_TURK,
    CONSTRAINT "PK_kumas_cinsleri" PRIMARY KEY ("TanimID")
);

CREATE TABLE "kumas_tanimlari" (
    "TanimID"          INTEGER NOT NULL,
    "KumasTanimi"      VARCHAR(100) COLLATE PXW_TURK,
    "KumasCinsTanimID" INTEGER,
    CONSTRAINT "PK_kumas_tanimlari" PRIMARY KEY ("TanimID")
);

CREATE TABLE "boyama_islemleri" (
    "TanimID"          INTEGER NOT NULL,
    "Islem"            VARCHAR(25) COLLATE PXW_TURK,
    FIYAT_FIYAT        NUMERIC(18,4),
    FIYAT_FIYAT_BIRIM  SMALLINT,
    FIYAT_TARIH        DATE,
    FIYAT_USERNAME     VARCHAR(60) COLLATE PXW_TURK,
    CONSTRAINT "PK_boyama_islemleri" PRIMARY KEY ("TanimID")
);

CREATE TABLE DKI_CATEGORY (
    ID       INTEGER NOT NULL,
    CATEGORY VARCHAR(35) COLLATE PXW_TURK,
    CONSTRAINT PK_DKI_CATEGORY PRIMARY KEY (ID)
);

CREATE TABLE DKI_INCOTERM (
    ID       INTEGER NOT NULL,
    INCOTERM VARCHAR(20) COLLATE PXW_TURK,
    CONSTRAINT PK_DKI_INCOTERM PRIMARY KEY (ID)
);

CREATE TABLE DKI_ODEME_SEKLI (
    ID          INTEGER NOT NULL,
    ODEME_SEKLI VARCHAR(40) COLLATE PXW_TURK,
    CONSTRAINT PK_DKI_ODEME_SEKLI PRIMARY KEY (ID)
);

CREATE TABLE CARE_SYMBOLS (
    ID     SMALLINT NOT NULL,
    SYMBOL BLOB SUB_TYPE 0 SEGMENT SIZE 4096,
    "TYPE" VARCHAR(25) COLLATE PXW_TURK,
    TANIM  BLOB SUB_TYPE 1 SEGMENT SIZE 1,
    CONSTRAINT PK_CARE_SYMBOLS PRIMARY KEY (ID)
);

CREATE TABLE DKI_CARE_SYMBOLS (
    ID     SMALLINT NOT NULL,
    SYMBOL BLOB SUB_TYPE 0 SEGMENT SIZE 80,
    TANIM  VARCHAR(250) COLLATE PXW_TURK,
    "TYPE" VARCHAR(25) COLLATE PXW_TURK,
    CONSTRAINT PK_DKI_CARE_SYMBOLS PRIMARY KEY (ID)
);

CREATE TABLE "numune" (
    "NunumeID"                    INTEGER NOT NULL,
    "KaliteKodu"                  VARCHAR(20) COLLATE PXW_TURK,
    NTYPE                         SMALLINT DEFAULT 1 NOT NULL,
    "Tarih"                       DATE,
    "RecordDate"                  TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
    "NotTxt"                      VARCHAR(500) COLLATE PXW_TURK,
    "OrmeciFirmaID"               INTEGER,
    "MakineNo"                    VARCHAR(10) COLLATE PXW_TURK,
    "Pus"                         VARCHAR(10) COLLATE PXW_TURK,
    "Fein"                        VARCHAR(10) COLLATE PXW_TURK,
    "KumasTanimID"                INTEGER,
    "BoyahaneFirmaID"             INTEGER,
    "RenkNo"                      VARCHAR(45) COLLATE PXW_TURK,
    "BaskiNo"                     VARCHAR(45) COLLATE PXW_TURK,
    "IplikNo"                     VARCHAR(200) COLLATE PXW_TURK,
    "Varyant"                     VARCHAR(200) COLLATE PXW_TURK,
    NUMUNE_TURU                   VARCHAR(60) COLLATE PXW_TURK,
    "EnHam"                       DOUBLE PRECISION,
    "EnMamul"                     DOUBLE PRECISION,
    "GramajHam"                   DOUBLE PRECISION,
    "GramajMamul"                 DOUBLE PRECISION,
    "EnMamulTolerans"             DOUBLE PRECISION,
    "GramajMamulTolerans"         DOUBLE PRECISION,
    EN_MAMUL_2                    DOUBLE PRECISION,
    GRAMAJ_MAMUL_2                DOUBLE PRECISION,
    "Gobek"                       DOUBLE PRECISION,
    "Merkez"                      DOUBLE PRECISION,
    "May"                         VARCHAR(15) COLLATE PXW_TURK,
    "Cubuk"                       VARCHAR(15) COLLATE PXW_TURK,
    "YikamaEnCekmesi"             DOUBLE PRECISION,
    "YikamaBoyCekmesi"            DOUBLE PRECISION,
    "YikamaDonme"                 DOUBLE PRECISION,
    "SurtmeKuru"                  VARCHAR(20) COLLATE PXW_TURK,
    "SurtmeYas"                   VARCHAR(20) COLLATE PXW_TURK,
    "Pilling"                     VARCHAR(20) COLLATE PXW_TURK,
    "Akma"                        VARCHAR(20) COLLATE PXW_TURK,
    "Karisim"                     VARCHAR(500) COLLATE PXW_TURK,
    CARE_SYMBOL_ID_1              SMALLINT,
    CARE_SYMBOL_ID_2              SMALLINT,
    CARE_SYMBOL_ID_3              SMALLINT,
    CARE_SYMBOL_ID_4              SMALLINT,
    CARE_SYMBOL_ID_5              SMALLINT,
    CARE_SYMBOL_ID_6              SMALLINT,
    DKI_ITEM_CODE                 VARCHAR(50) COLLATE PXW_TURK,
    DKI_DESIGN                    VARCHAR(35) COLLATE PXW_TURK,
    DKI_COLOR                     VARCHAR(60) COLLATE PXW_TURK,
    DKI_GOLD_CODE                 VARCHAR(30) COLLATE PXW_TURK,
    DKI_GOLD_ACIKLAMA             VARCHAR(200) COLLATE PXW_TURK,
    DKI_TR_QUOTA                  VARCHAR(50) COLLATE PXW_TURK,
    DKI_EU_QUOTA                  VARCHAR(50) COLLATE PXW_TURK,
    DKI_CUSTOMS_TAX               DOUBLE PRECISION,
    DKI_ORIGIN                    VARCHAR(40) COLLATE PXW_TURK,
    DKI_ANTI_DUMPING              DOUBLE PRECISION,
    DKI_GRAMAJ                    DOUBLE PRECISION,
    DKI_EN                        DOUBLE PRECISION,
    DKI_COMPOSITION               VARCHAR(60) COLLATE PXW_TURK,
    DKI_FINISH                    VARCHAR(60) COLLATE PXW_TURK,
    DKI_YARN_COUNTS               VARCHAR(50) COLLATE PXW_TURK,
    DKI_DENSITY                   VARCHAR(50) COLLATE PXW_TURK,
    DKI_SAMPLE_STATUS             VARCHAR(45) COLLATE PXW_TURK,
    DKI_PRODUCTION_LEAD_TIME      VARCHAR(45) COLLATE PXW_TURK,
    DKI_SAMPLE_PRE_LEAD_TIME      VARCHAR(45) COLLATE PXW_TURK,
    DKI_CATEGORYID                INTEGER,
    DKI_PRODUCER                  INTEGER,
    DKI_PRODUCER_PRICE            NUMERIC(18,4),
    DKI_PRODUCER_PRICE_CUR        INTEGER,
    DKI_PRODUCER_PRICE_INCOTERMID INTEGER,
    DKI_PRODUCER_OSEKLIID         INTEGER,
    DKI_PRODUCER_VADE             SMALLINT,
    DKI_MIKTAR_BIRIM              INTEGER,
    DKI_OFFER_PRICE_1             NUMERIC(18,4),
    DKI_OFFER_PRICE_1_BIRIM       INTEGER,
    DKI_OFFER_PRICE_1_INCOTERMID  INTEGER,
    DKI_OFFER_PRICE_1_OSEKLIID    INTEGER,
    DKI_OFFER_PRICE_2             NUMERIC(18,4),
    DKI_OFFER_PRICE_2_BIRIM       INTEGER,
    DKI_OFFER_PRICE_2_INCOTERMID  INTEGER,
    DKI_OFFER_PRICE_2_OSEKLIID    INTEGER,
    DKI_OFFER_PRICE_3             NUMERIC(18,4),
    DKI_OFFER_PRICE_3_BIRIM       INTEGER,
    DKI_OFFER_PRICE_3_INCOTERMID  INTEGER,
    DKI_OFFER_PRICE_3_OSEKLIID    INTEGER,
    DKI_SM1                       SMALLINT,
    DKI_SM2                       SMALLINT,
    DKI_SM3                       SMALLINT,
    DKI_SM4                       SMALLINT,
    DKI_SM5                       SMALLINT,
    FIYAT_ID_GRUP                 INTEGER,
    FIYAT_ORME_FIRESI             DOUBLE PRECISION,
    FIYAT_BOYAMA_FIRESI           DOUBLE PRECISION,
    FIYAT_FASON_FIYATI            NUMERIC(18,4),
    FIYAT_FASON_FIYAT_BIRIM       SMALLINT,
    FIYAT_TARIH                   DATE,
    FIYAT_USERNAME                VARCHAR(60) COLLATE PXW_TURK,
    UPDATED                       TIMESTAMP DEFAULT CURRENT_TIMESTAMP(0),
    DESEN_NO                      VARCHAR(35) COLLATE PXW_TURK,
    SIPARIS_NO                    VARCHAR(35) COLLATE PXW_TURK,
    PARTI_NO                      VARCHAR(35) COLLATE PXW_TURK,
    KUMAS_YERI                    VARCHAR(40) COLLATE PXW_TURK,
    UPDATEDBY                     VARCHAR(60) COLLATE PXW_TURK,
    CONSTRAINT "PK_numune" PRIMARY KEY ("NunumeID"),
    /* Firebird compares a compound unique key on its non-NULL parts: two knitted samples
       (design NULL) with one quality code collide here too, which gives the knitted card its
       duplicate message. */
    CONSTRAINT "PK_numune1" UNIQUE ("KaliteKodu", DKI_DESIGN)
);

ALTER TABLE "numune" ADD CONSTRAINT FK_NUMUNE_DKI_PRODUCER
    FOREIGN KEY (DKI_PRODUCER) REFERENCES "firma_bilgileri" ("FirmaID");

ALTER TABLE "numune" ADD CONSTRAINT FK_NUMUNE_DKI_CATEGORYID
    FOREIGN KEY (DKI_CATEGORYID) REFERENCES DKI_CATEGORY (ID);

CREATE INDEX IDX_NUMUNE_NTYPE ON "numune" (NTYPE);
CREATE INDEX IDX_NUMUNE_DKI_ITEM_CODE ON "numune" (DKI_ITEM_CODE);

CREATE TABLE "numune_iplik" (
    "NumuneIplikID" INTEGER NOT NULL,
    "NumuneID"      INTEGER,
    "IplikTanimID"  INTEGER,
    "IplikMarkasi"  VARCHAR(25) COLLATE PXW_TURK,
    "KarisimOrani"  DOUBLE PRECISION,
    "Metraj"        DOUBLE PRECISION,
    "Kasnak"        DOUBLE PRECISION,
    "MayK"          DOUBLE PRECISION,
    "MayS"          DOUBLE PRECISION,
    "Disli"         VARCHAR(16) COLLATE PXW_TURK,
    CONSTRAINT "PK_numune_iplik" PRIMARY KEY ("NumuneIplikID")
);

CREATE INDEX "IDX_numune_iplik_Numune" ON "numune_iplik" ("NumuneID");
CREATE INDEX "IDX_numune_iplik_Iplik" ON "numune_iplik" ("IplikTanimID");

CREATE TABLE "numune_boyaislem" (
    "BoyaIslemID"       INTEGER NOT NULL,
    "NumuneID"          INTEGER,
    "BoyaIslemTanimID"  INTEGER,
    "BoyaIslemAciklama" VARCHAR(25) COLLATE PXW_TURK,
    CONSTRAINT "PK_numune_boyaislem" PRIMARY KEY ("BoyaIslemID")
);

CREATE INDEX "IDX_numune_boyaislem_Numune" ON "numune_boyaislem" ("NumuneID");

CREATE TABLE "numune_resim" (
    "ResimID"  INTEGER NOT NULL,
    "NunumeID" INTEGER,
    "Resim"    BLOB SUB_TYPE 0 SEGMENT SIZE 80,
    "Title"    VARCHAR(100) COLLATE PXW_TURK,
    CONSTRAINT "PK_numune_resim" PRIMARY KEY ("ResimID")
);

CREATE INDEX "IDX_numune_resim_Numune" ON "numune_resim" ("NunumeID");

CREATE TABLE DKI_NUMUNE_DESEN (
    ID        INTEGER NOT NULL,
    NUMUNEID  INTEGER,
    URUN_KODU VARCHAR(10) COLLATE PXW_TURK,
    DESIGN    VARCHAR(35) COLLATE PXW_TURK,
    COLOR     VARCHAR(60) COLLATE PXW_TURK,
    CONSTRAINT PK_DKI_NUMUNE_DESEN PRIMARY KEY (ID)
);

CREATE INDEX IDX_DKI_NUMUNE_DESEN_NUMUNEID ON DKI_NUMUNE_DESEN (NUMUNEID);

/* Column order is part of the swatch exchange file, which inserts by position. No key:
   woven products may share a quality code and the file carries one line per product. */
CREATE TABLE "kartela" (
    "KaliteKodu"          VARCHAR(20) COLLATE PXW_TURK,
    "Width"               DOUBLE PRECISION,
    "Weight"              DOUBLE PRECISION,
    "Karisim"             VARCHAR(500) COLLATE PXW_TURK,
    "KumasTanimi"         VARCHAR(100) COLLATE PXW_TURK,
    "Varyant"             VARCHAR(200) COLLATE PXW_TURK,
    "EnMamulTolerans"     DOUBLE PRECISION,
    "GramajMamulTolerans" DOUBLE PRECISION,
    "Pus"                 VARCHAR(10) COLLATE PXW_TURK,
    "Fein"                VARCHAR(10) COLLATE PXW_TURK,
    "KumasCinsi"          VARCHAR(70) COLLATE PXW_TURK,
    "IplikNo"             VARCHAR(200) COLLATE PXW_TURK
);

CREATE INDEX "IDX_kartela_KaliteKodu" ON "kartela" ("KaliteKodu");

COMMIT;

CREATE GENERATOR "makine_bilgileri_MakineID_GEN";
CREATE GENERATOR "elyaf_tanimlari_TanimID_GEN";
CREATE GENERATOR "iplik_elyaflari_IElyafID_GEN";
CREATE GENERATOR "kumas_cinsleri_TanimID_GEN";
CREATE GENERATOR "kumas_tanimlari_TanimID_GEN";
CREATE GENERATOR "boyama_islemleri_TanimID_GEN";
CREATE GENERATOR "numune_iplik_NumuneIplikID_GEN";
CREATE GENERATOR "numune_boyaislem_BoyaIslem_GEN";
CREATE GENERATOR DKI_NUMUNE_DESEN_ID_GEN;
CREATE GENERATOR DKI_CATEGORY_ID_GEN;

COMMIT;

SET TERM ^ ;

CREATE TRIGGER "AI_makine_bilgileri_MakineID" FOR "makine_bilgileri"
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW."MakineID" IS NULL) THEN
        NEW."MakineID" = GEN_ID("makine_bilgileri_MakineID_GEN", 1);
END^

CREATE TRIGGER "AI_elyaf_tanimlari_TanimID" FOR "elyaf_tanimlari"
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW."TanimID" IS NULL) THEN
        NEW."TanimID" = GEN_ID("elyaf_tanimlari_TanimID_GEN", 1);
END^

CREATE TRIGGER "AI_iplik_elyaflari_IElyafID" FOR "iplik_elyaflari"
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW."IElyafID" IS NULL) THEN
        NEW."IElyafID" = GEN_ID("iplik_elyaflari_IElyafID_GEN", 1);
END^

CREATE TRIGGER "AI_kumas_cinsleri_TanimID" FOR "kumas_cinsleri"
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW."TanimID" IS NULL) THEN
        NEW."TanimID" = GEN_ID("kumas_cinsleri_TanimID_GEN", 1);
END^

CREATE TRIGGER "AI_kumas_tanimlari_TanimID" FOR "kumas_tanimlari"
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW."TanimID" IS NULL) THEN
        NEW."TanimID" = GEN_ID("kumas_tanimlari_TanimID_GEN", 1);
END^

CREATE TRIGGER "AI_boyama_islemleri_TanimID" FOR "boyama_islemleri"
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW."TanimID" IS NULL) THEN
        NEW."TanimID" = GEN_ID("boyama_islemleri_TanimID_GEN", 1);
END^

CREATE TRIGGER "AI_numune_iplik_NumuneIplikID" FOR "numune_iplik"
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW."NumuneIplikID" IS NULL) THEN
        NEW."NumuneIplikID" = GEN_ID("numune_iplik_NumuneIplikID_GEN", 1);
END^

CREATE TRIGGER "AI_numune_boyaislem_BoyaIslemID" FOR "numune_boyaislem"
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW."BoyaIslemID" IS NULL) THEN
        NEW."BoyaIslemID" = GEN_ID("numune_boyaislem_BoyaIslem_GEN", 1);
END^

CREATE TRIGGER AI_DKI_NUMUNE_DESEN_ID FOR DKI_NUMUNE_DESEN
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(DKI_NUMUNE_DESEN_ID_GEN, 1);
END^

CREATE TRIGGER AI_DKI_CATEGORY_ID FOR DKI_CATEGORY
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(DKI_CATEGORY_ID_GEN, 1);
END^

CREATE TRIGGER NUMUNE_BI FOR "numune"
ACTIVE BEFORE UPDATE POSITION 0
AS
BEGIN
    NEW.UPDATED = CURRENT_TIMESTAMP(0);
END^

/* Parameters in the column order of "kartela". Every row of the code is refreshed, so a
   swatch file that brought several rows of one code leaves them all consistent. */
CREATE PROCEDURE "sp_iu_kartela" (
    "KaliteKodu"          VARCHAR(20),
    "Width"               DOUBLE PRECISION,
    "Weight"              DOUBLE PRECISION,
    "Karisim"             VARCHAR(500),
    "KumasTanimi"         VARCHAR(100),
    "Varyant"             VARCHAR(200),
    "EnMamulTolerans"     DOUBLE PRECISION,
    "GramajMamulTolerans" DOUBLE PRECISION,
    "Pus"                 VARCHAR(10),
    "Fein"                VARCHAR(10),
    "KumasCinsi"          VARCHAR(70),
    "IplikNo"             VARCHAR(200))
AS
BEGIN
    UPDATE "kartela" K
       SET K."Width"               = :"Width",
           K."Weight"              = :"Weight",
           K."Karisim"             = :"Karisim",
           K."KumasTanimi"         = :"KumasTanimi",
           K."Varyant"             = :"Varyant",
           K."EnMamulTolerans"     = :"EnMamulTolerans",
           K."GramajMamulTolerans" = :"GramajMamulTolerans",
           K."Pus"                 = :"Pus",
           K."Fein"                = :"Fein",
           K."KumasCinsi"          = :"KumasCinsi",
           K."IplikNo"             = :"IplikNo"
     WHERE K."KaliteKodu" = :"KaliteKodu";
    IF (ROW_COUNT = 0) THEN
        INSERT INTO "kartela" ("KaliteKodu", "Width", "Weight", "Karisim", "KumasTanimi",
                               "Varyant", "EnMamulTolerans", "GramajMamulTolerans", "Pus",
                               "Fein", "KumasCinsi", "IplikNo")
        VALUES (:"KaliteKodu", :"Width", :"Weight", :"Karisim", :"KumasTanimi",
                :"Varyant", :"EnMamulTolerans", :"GramajMamulTolerans", :"Pus",
                :"Fein", :"KumasCinsi", :"IplikNo");
END^

/* The fabric is found by the sample's own fabric key; the quality code names the sample,
   not its fabric. */
CREATE TRIGGER "numune_AIU" FOR "numune"
ACTIVE AFTER INSERT OR UPDATE POSITION 0
AS
DECLARE VARIABLE KUMAS_TANIMI VARCHAR(100);
DECLARE VARIABLE KUMAS_CINSI VARCHAR(70);
BEGIN
    IF (NEW.NTYPE IS DISTINCT FROM 2) THEN
    BEGIN
        KUMAS_TANIMI = NULL;
        KUMAS_CINSI = NULL;
        SELECT KT."KumasTanimi", KC."KumasCinsi"
          FROM "kumas_tanimlari" KT
          LEFT JOIN "kumas_cinsleri" KC ON KC."TanimID" = KT."KumasCinsTanimID"
         WHERE KT."TanimID" = NEW."KumasTanimID"
          INTO :KUMAS_TANIMI, :KUMAS_CINSI;
        EXECUTE PROCEDURE "sp_iu_kartela" (NEW."KaliteKodu", NEW."EnMamul", NEW."GramajMamul",
            NEW."Karisim", :KUMAS_TANIMI, NEW."Varyant", NEW."EnMamulTolerans",
            NEW."GramajMamulTolerans", NEW."Pus", NEW."Fein", :KUMAS_CINSI, NEW."IplikNo");
    END
END^

/* The page of a sample that its label's QR code opens. An address that is missing, empty
   or blank gives no URL at all: without a host the text is only a path, which no telephone
   opens, and an empty text prints no QR code. */
CREATE PROCEDURE SP_GET_KARTELA_URL (NID INTEGER)
RETURNS (URL VARCHAR(200))
AS
DECLARE VARIABLE WEB_URL VARCHAR(1000);
DECLARE VARIABLE WEB_KEY VARCHAR(1000);
BEGIN
    WEB_URL = NULL;
    WEB_KEY = NULL;
    SELECT FIRST 1 "Ayar" FROM "ayar" WHERE "AyarStr" = 'WEB_URL' INTO :WEB_URL;
    SELECT FIRST 1 "Ayar" FROM "ayar" WHERE "AyarStr" = 'WEB_UNIQUE_KEY' INTO :WEB_KEY;
    IF (COALESCE(TRIM(WEB_URL), '') = '' OR WEB_KEY IS NULL) THEN
        URL = '';
    ELSE
        URL = LEFT(WEB_URL || '/k.php?k=' || WEB_KEY || '&n=' || COALESCE(CAST(NID AS VARCHAR(11)), ''), 200);
    SUSPEND;
END^

CREATE PROCEDURE SP_DKI_GET_RENK_NO (NID INTEGER)
RETURNS (COLOR VARCHAR(4001))
AS
DECLARE VARIABLE RENK VARCHAR(60);
BEGIN
    COLOR = NULL;
    FOR SELECT D.COLOR
          FROM DKI_NUMUNE_DESEN D
         WHERE D.NUMUNEID = :NID
           AND D.COLOR IS NOT NULL
         ORDER BY D.URUN_KODU, D.ID
          INTO :RENK
    DO
    BEGIN
        IF (COLOR IS NULL) THEN
            COLOR = RENK;
        ELSE IF (CHAR_LENGTH(COLOR) + 2 + CHAR_LENGTH(RENK) <= 4001) THEN
            COLOR = COLOR || ', ' || RENK;
    END
    SUSPEND;
END^

/* The price fields (price, its unit, payment type, incoterm, quantity unit) belong to
   offer prices 1 to 3; any other price type leaves them NULL. */
CREATE PROCEDURE SP_DKI_GET_KARTELA (NID INTEGER, FIYAT_TIPI INTEGER)
RETURNS (
    NUMUNEID     INTEGER,
    BARCODE      VARCHAR(20),
    ITEM_CODE    VARCHAR(50),
    ORIGIN       VARCHAR(40),
    DESIGN       VARCHAR(35),
    GRAMAJ       DOUBLE PRECISION,
    COMPOSITION  VARCHAR(60),
    YARN_COUNTS  VARCHAR(50),
    COLOR        VARCHAR(4001),
    OFFER_PRICE  NUMERIC(18,4),
    PRICE_BIRIM  VARCHAR(20),
    ODEME_SEKLI  VARCHAR(40),
    INCOTERM     VARCHAR(20),
    MIKTAR_BIRIM VARCHAR(20))
AS
DECLARE VARIABLE PRICE_BIRIM_ID INTEGER;
DECLARE VARIABLE OSEKLI_ID INTEGER;
DECLARE VARIABLE INCOTERM_ID INTEGER;
DECLARE VARIABLE MIKTAR_BIRIM_ID INTEGER;
BEGIN
    FOR SELECT N."NunumeID", N."KaliteKodu", N.DKI_ITEM_CODE, N.DKI_ORIGIN, N.DKI_DESIGN,
               N.DKI_GRAMAJ, N.DKI_COMPOSITION, N.DKI_YARN_COUNTS, N.DKI_MIKTAR_BIRIM,
               CASE :FIYAT_TIPI WHEN 1 THEN N.DKI_OFFER_PRICE_1
                                WHEN 2 THEN N.DKI_OFFER_PRICE_2
                                WHEN 3 THEN N.DKI_OFFER_PRICE_3 END,
               CASE :FIYAT_TIPI WHEN 1 THEN N.DKI_OFFER_PRICE_1_BIRIM
                                WHEN 2 THEN N.DKI_OFFER_PRICE_2_BIRIM
                                WHEN 3 THEN N.DKI_OFFER_PRICE_3_BIRIM END,
               CASE :FIYAT_TIPI WHEN 1 THEN N.DKI_OFFER_PRICE_1_OSEKLIID
                                WHEN 2 THEN N.DKI_OFFER_PRICE_2_OSEKLIID
                                WHEN 3 THEN N.DKI_OFFER_PRICE_3_OSEKLIID END,
               CASE :FIYAT_TIPI WHEN 1 THEN N.DKI_OFFER_PRICE_1_INCOTERMID
                                WHEN 2 THEN N.DKI_OFFER_PRICE_2_INCOTERMID
                                WHEN 3 THEN N.DKI_OFFER_PRICE_3_INCOTERMID END
          FROM "numune" N
         WHERE N."NunumeID" = :NID
           AND N.NTYPE = 2
          INTO :NUMUNEID, :BARCODE, :ITEM_CODE, :ORIGIN, :DESIGN, :GRAMAJ, :COMPOSITION,
               :YARN_COUNTS, :MIKTAR_BIRIM_ID, :OFFER_PRICE, :PRICE_BIRIM_ID, :OSEKLI_ID,
               :INCOTERM_ID
    DO
    BEGIN
        COLOR = NULL;
        SELECT R.COLOR FROM SP_DKI_GET_RENK_NO(:NUMUNEID) R INTO :COLOR;
        PRICE_BIRIM = NULL;
        ODEME_SEKLI = NULL;
        INCOTERM = NULL;
        MIKTAR_BIRIM = NULL;
        IF (FIYAT_TIPI IN (1, 2, 3)) THEN
        BEGIN
            SELECT B."Birim" FROM "birim_tanimlari" B WHERE B."BirimID" = :PRICE_BIRIM_ID
              INTO :PRICE_BIRIM;
            SELECT O.ODEME_SEKLI FROM DKI_ODEME_SEKLI O WHERE O.ID = :OSEKLI_ID
              INTO :ODEME_SEKLI;
            SELECT I.INCOTERM FROM DKI_INCOTERM I WHERE I.ID = :INCOTERM_ID
              INTO :INCOTERM;
            SELECT B."Birim" FROM "birim_tanimlari" B WHERE B."BirimID" = :MIKTAR_BIRIM_ID
              INTO :MIKTAR_BIRIM;
        END
        SUSPEND;
    END
END^

SET TERM ; ^

COMMIT;

CREATE VIEW "vw_numune_resim_sayisi" ("NunumeID", "ResimAdedi") AS
SELECT R."NunumeID", COUNT(*)
  FROM "numune_resim" R
 GROUP BY R."NunumeID";

CREATE VIEW VW_NUMUNE_IPLIK ("NumuneIplikID", "NumuneID", "IplikTanimi", "IplikMarkasi",
    "KarisimOrani", "MayS", "MayK", "Disli", "Kasnak", "Metraj", "IplikTanimID") AS
SELECT NI."NumuneIplikID", NI."NumuneID", IT."IplikTanimi", NI."IplikMarkasi",
       NI."KarisimOrani", NI."MayS", NI."MayK", NI."Disli", NI."Kasnak", NI."Metraj",
       NI."IplikTanimID"
  FROM "numune_iplik" NI
  LEFT JOIN "iplik_tanimlari" IT ON IT."TanimID" = NI."IplikTanimID";

CREATE VIEW VW_NUMUNE_BOYA ("BoyaIslemID", "NumuneID", "BoyaIslemTanimID", "Islem",
    "BoyaIslemAciklama") AS
SELECT NB."BoyaIslemID", NB."NumuneID", NB."BoyaIslemTanimID", BI."Islem",
       NB."BoyaIslemAciklama"
  FROM "numune_boyaislem" NB
  LEFT JOIN "boyama_islemleri" BI ON BI."TanimID" = NB."BoyaIslemTanimID";

CREATE VIEW VW_KUMAS_TANIMLARI ("TanimID", "KumasTanimi", "KumasCinsi", "KumasCinsTanimID") AS
SELECT KT."TanimID", KT."KumasTanimi", COALESCE(KC."KumasCinsi", ''), KT."KumasCinsTanimID"
  FROM "kumas_tanimlari" KT
  LEFT JOIN "kumas_cinsleri" KC ON KC."TanimID" = KT."KumasCinsTanimID";

CREATE VIEW VW_MAKINE_BILGILERI ("MakineID", "MakineNo", "Marka", "MakineTipi",
    "SistemSayisi", "IgneSayisi", "MakineTuru", "NotTxt", "Pus", "Fein", MODEL, SERI_NO,
    IGNE_KAPAK_NO, IGNE_SILINDIR_NO, UST_PLATIN_NO, ALT_PLATIN_NO, IGNE_KONTAGI, ALT_BANT_NO,
    UST_BANT_NO, LYC_BANT_NO, YEDEK_MALZEME, "FirmaID", "FirmaKodu") AS
SELECT M."MakineID", M."MakineNo", M."Marka", M."MakineTipi", M."SistemSayisi",
       M."IgneSayisi", M."MakineTuru", M."NotTxt", M."Pus", M."Fein", M.MODEL, M.SERI_NO,
       M.IGNE_KAPAK_NO, M.IGNE_SILINDIR_NO, M.UST_PLATIN_NO, M.ALT_PLATIN_NO,
       M.IGNE_KONTAGI, M.ALT_BANT_NO, M.UST_BANT_NO, M.LYC_BANT_NO, M.YEDEK_MALZEME,
       M."FirmaID", F."FirmaKodu"
  FROM "makine_bilgileri" M
  LEFT JOIN "firma_bilgileri" F ON F."FirmaID" = M."FirmaID";

CREATE VIEW VW_NUMUNE_BARKOD (ID, KALITE_KODU, "Pus", "Fein", "Width", "Weight",
    KUMAS_TANIMI, KUMAS_CINSI, "Karisim", "Varyant", EN_MAMUL_TOLERANS,
    GRAMAJ_MAMUL_TOLERANS, IPLIK_NO, DKI_ITEM_CODE, DKI_DESIGN, DKI_COLOR, DKI_GRAMAJ,
    DKI_EN, DKI_YARN_COUNTS, DKI_COMPOSITION, DKI_FINISH, TARIH, KAYIT_TARIHI, ORGUCU,
    "MakineNo", DKI_GOLD_CODE, EN_MAMUL_2, GRAMAJ_MAMUL_2, NTYPE, DESEN_NO, KUMAS_YERI) AS
SELECT N."NunumeID", N."KaliteKodu", N."Pus", N."Fein", N."EnMamul", N."GramajMamul",
       KT."KumasTanimi", KC."KumasCinsi", N."Karisim", N."Varyant", N."EnMamulTolerans",
       N."GramajMamulTolerans", N."IplikNo", N.DKI_ITEM_CODE, N.DKI_DESIGN, N.DKI_COLOR,
       N.DKI_GRAMAJ, N.DKI_EN, N.DKI_YARN_COUNTS, N.DKI_COMPOSITION, N.DKI_FINISH,
       N."Tarih", N."RecordDate", F."FirmaKodu", N."MakineNo", N.DKI_GOLD_CODE,
       N.EN_MAMUL_2, N.GRAMAJ_MAMUL_2, N.NTYPE, N.DESEN_NO, N.KUMAS_YERI
  FROM "numune" N
  LEFT JOIN "kumas_tanimlari" KT ON KT."TanimID" = N."KumasTanimID"
  LEFT JOIN "kumas_cinsleri" KC ON KC."TanimID" = KT."KumasCinsTanimID"
  LEFT JOIN "firma_bilgileri" F ON F."FirmaID" = N."OrmeciFirmaID";

CREATE VIEW VW_DKI_NUMUNE_BARKOD (ID, "KaliteKodu", DKI_ITEM_CODE, DKI_DESIGN, DKI_COLOR,
    DKI_GRAMAJ, DKI_EN, DKI_YARN_COUNTS, DKI_COMPOSITION, DKI_FINISH, KAYIT_TARIHI,
    DKI_GOLD_CODE, DKI_DENSITY, DKI_ORIGIN) AS
SELECT N."NunumeID", N."KaliteKodu", N.DKI_ITEM_CODE, N.DKI_DESIGN, N.DKI_COLOR,
       N.DKI_GRAMAJ, N.DKI_EN, N.DKI_YARN_COUNTS, N.DKI_COMPOSITION, N.DKI_FINISH,
       N."RecordDate", N.DKI_GOLD_CODE, N.DKI_DENSITY, N.DKI_ORIGIN
  FROM "numune" N
 WHERE N.NTYPE = 2;

CREATE VIEW VW_DKI_NUMUNE_RENK_SAYISI (KALITE_KODU, RENK_SAYISI) AS
SELECT N."KaliteKodu", COUNT(*)
  FROM "numune" N
 INNER JOIN DKI_NUMUNE_DESEN D ON D.NUMUNEID = N."NunumeID"
 WHERE N.NTYPE = 2
 GROUP BY N."KaliteKodu";

CREATE VIEW VW_DKI_NUMUNE (DKI_ITEM_CODE, DKI_DESIGN, DKI_COLOR, DKI_GOLD_CODE,
    DKI_GOLD_ACIKLAMA, DKI_TR_QUOTA, DKI_EU_QUOTA, DKI_CUSTOMS_TAX, DKI_ORIGIN,
    DKI_ANTI_DUMPING, DKI_GRAMAJ, DKI_EN, DKI_COMPOSITION, DKI_FINISH, DKI_YARN_COUNTS,
    DKI_DENSITY, DKI_SAMPLE_STATUS, DKI_PRODUCTION_LEAD_TIME, DKI_SAMPLE_PRE_LEAD_TIME,
    DKI_PRODUCER_PRICE, DKI_OFFER_PRICE_1, DKI_OFFER_PRICE_2, DKI_OFFER_PRICE_3,
    NUMUNEID, KALITE_KODU, RECORD_DATE, NOTTXT, URETICI, CATEGORY, RESIMVAR,
    PRODUCER_PRICE_IT, OFFER_PRICE_1_IT, OFFER_PRICE_2_IT, OFFER_PRICE_3_IT,
    MIKTAR_BIRIM, PRODUCER_PRICE_BIRIM, OFFER_PRICE_1_BIRIM, OFFER_PRICE_2_BIRIM,
    OFFER_PRICE_3_BIRIM, PRODUCER_ODEME_SEKLI, OFFER_PRICE_1_ODEME_SEKLI,
    OFFER_PRICE_2_ODEME_SEKLI, OFFER_PRICE_3_ODEME_SEKLI, PRODUCER_VADE) AS
SELECT N.DKI_ITEM_CODE, N.DKI_DESIGN, N.DKI_COLOR, N.DKI_GOLD_CODE, N.DKI_GOLD_ACIKLAMA,
       N.DKI_TR_QUOTA, N.DKI_EU_QUOTA, N.DKI_CUSTOMS_TAX, N.DKI_ORIGIN, N.DKI_ANTI_DUMPING,
       N.DKI_GRAMAJ, N.DKI_EN, N.DKI_COMPOSITION, N.DKI_FINISH, N.DKI_YARN_COUNTS,
       N.DKI_DENSITY, N.DKI_SAMPLE_STATUS, N.DKI_PRODUCTION_LEAD_TIME,
       N.DKI_SAMPLE_PRE_LEAD_TIME, N.DKI_PRODUCER_PRICE, N.DKI_OFFER_PRICE_1,
       N.DKI_OFFER_PRICE_2, N.DKI_OFFER_PRICE_3,
       N."NunumeID", N."KaliteKodu", N."RecordDate", N."NotTxt", F."FirmaKodu", C.CATEGORY,
       CASE WHEN EXISTS (SELECT 1 FROM "numune_resim" R WHERE R."NunumeID" = N."NunumeID")
            THEN 1 ELSE 0 END,
       ITP.INCOTERM, IT1.INCOTERM, IT2.INCOTERM, IT3.INCOTERM,
       BM."Birim", BP."Birim", B1."Birim", B2."Birim", B3."Birim",
       OSP.ODEME_SEKLI, OS1.ODEME_SEKLI, OS2.ODEME_SEKLI, OS3.ODEME_SEKLI,
       CAST(CASE N.DKI_PRODUCER_VADE WHEN 1 THEN 'A/S' WHEN 2 THEN '90d' WHEN 3 THEN '180d' END
            AS VARCHAR(4) CHARACTER SET WIN1254)
  FROM "numune" N
  LEFT OUTER JOIN "firma_bilgileri" F ON F."FirmaID" = N.DKI_PRODUCER
  LEFT OUTER JOIN DKI_CATEGORY C ON C.ID = N.DKI_CATEGORYID
  LEFT OUTER JOIN DKI_INCOTERM ITP ON ITP.ID = N.DKI_PRODUCER_PRICE_INCOTERMID
  LEFT OUTER JOIN DKI_INCOTERM IT1 ON IT1.ID = N.DKI_OFFER_PRICE_1_INCOTERMID
  LEFT OUTER JOIN DKI_INCOTERM IT2 ON IT2.ID = N.DKI_OFFER_PRICE_2_INCOTERMID
  LEFT OUTER JOIN DKI_INCOTERM IT3 ON IT3.ID = N.DKI_OFFER_PRICE_3_INCOTERMID
  LEFT OUTER JOIN "birim_tanimlari" BM ON BM."BirimID" = N.DKI_MIKTAR_BIRIM
  LEFT OUTER JOIN "birim_tanimlari" BP ON BP."BirimID" = N.DKI_PRODUCER_PRICE_CUR
  LEFT OUTER JOIN "birim_tanimlari" B1 ON B1."BirimID" = N.DKI_OFFER_PRICE_1_BIRIM
  LEFT OUTER JOIN "birim_tanimlari" B2 ON B2."BirimID" = N.DKI_OFFER_PRICE_2_BIRIM
  LEFT OUTER JOIN "birim_tanimlari" B3 ON B3."BirimID" = N.DKI_OFFER_PRICE_3_BIRIM
  LEFT OUTER JOIN DKI_ODEME_SEKLI OSP ON OSP.ID = N.DKI_PRODUCER_OSEKLIID
  LEFT OUTER JOIN DKI_ODEME_SEKLI OS1 ON OS1.ID = N.DKI_OFFER_PRICE_1_OSEKLIID
  LEFT OUTER JOIN DKI_ODEME_SEKLI OS2 ON OS2.ID = N.DKI_OFFER_PRICE_2_OSEKLIID
  LEFT OUTER JOIN DKI_ODEME_SEKLI OS3 ON OS3.ID = N.DKI_OFFER_PRICE_3_OSEKLIID
 WHERE N.NTYPE = 2;

COMMIT;
