/* Seed rows of the initial database (the stock seeds follow in their own script).
   Run over a UTF-8 connection: the texts below are UTF-8 and the engine stores them in
   WIN1254. Report SQL texts are ASCII only, because those columns keep raw bytes. */

/* Settings. WEB_URL is filled by the database creation tool with the configured default
   address of the web service: update "ayar" set "Ayar" = <address> where "AyarStr" = 'WEB_URL'. */
INSERT INTO "ayar" ("AyarStr", "Ayar") VALUES ('DBVERSION', '2.10.213');
INSERT INTO "ayar" ("AyarStr", "Ayar") VALUES ('WEB_URL', '');
INSERT INTO "ayar" ("AyarStr", "Ayar") VALUES ('WEB_UNIQUE_KEY', '');
/* The label-sheet windows read these as whole numbers; 3 x 2 is the layout of the first
   factory label design. */
INSERT INTO "ayar" ("AyarStr", "Ayar") VALUES ('Etiket_Satir_Sayisi', '3');
INSERT INTO "ayar" ("AyarStr", "Ayar") VALUES ('Etiket_Sutun_Sayisi', '2');

INSERT INTO USER_GROUPS (ID_USER_GROUP, GRUP_ADI, ACIKLAMA)
    VALUES (1, 'admin', 'Sistem yöneticileri: bütün yetkiler');
INSERT INTO USER_GROUPS (ID_USER_GROUP, GRUP_ADI, ACIKLAMA)
    VALUES (2, 'anonim', 'Anonim kullanıcı girişi: yalnızca görüntüleme');

/* "PASSWORD" is filled by the database creation tool with the hash of the configured initial
   password: update USERS set "PASSWORD" = <PasswordHash(initial password)>
   where USERNAME in ('admin', 'anonim'). ILKGIRIS 0 makes admin choose a password at the
   first login; the anonymous login keeps the initial password. */
INSERT INTO USERS (USERNAME, "PASSWORD", ADI_SOYADI, ID_USER_GROUP, PASIF, ILKGIRIS)
    VALUES ('admin', NULL, 'Sistem Yöneticisi', 1, 0, 0);
INSERT INTO USERS (USERNAME, "PASSWORD", ADI_SOYADI, ID_USER_GROUP, PASIF, ILKGIRIS)
    VALUES ('anonim', NULL, 'Anonim Kullanıcı', 2, 0, 1);

COMMIT;

/* Rights. The words of the names of codes 1000 to 1029 are separated by no-break spaces
   (U+00A0), those of the later codes by ordinary spaces. Codes 1000-1028 keep their place in
   the default list as SIRA; 1029 and the later codes carry the SIRA their upgrade steps gave.
   The admin group holds every right. The anonymous group is what its description says, view
   only: its login, whose password every user knows, changes nothing (no edit flag) and
   reaches neither the program settings, the users, backup and restore, nor the fair imports
   and the web upload. */
SET TERM ^ ;

EXECUTE BLOCK
AS
DECLARE VARIABLE NBSP VARCHAR(1) CHARACTER SET UTF8;
DECLARE VARIABLE KOD VARCHAR(4);
DECLARE VARIABLE AD VARCHAR(50);
DECLARE VARIABLE SIRA SMALLINT;
DECLARE VARIABLE ANONIM_GORUR SMALLINT;
BEGIN
    NBSP = _UTF8 x'C2A0';
    FOR SELECT KOD, AD, SIRA, ANONIM_GORUR FROM (
              SELECT '1000' AS KOD, '[AYARLAR] Program Ayarları' AS AD, 0 AS SIRA, 0 AS ANONIM_GORUR FROM RDB$DATABASE
    UNION ALL SELECT '1001', '[AYARLAR] Kullanıcı Tanımları', 1, 0 FROM RDB$DATABASE
    UNION ALL SELECT '1002', '[AYARLAR] Fuar İşlemleri', 2, 0 FROM RDB$DATABASE
    UNION ALL SELECT '1004', '[BAKIM] Yedek Al', 3, 0 FROM RDB$DATABASE
    UNION ALL SELECT '1005', '[BAKIM] Geri Yükle', 4, 0 FROM RDB$DATABASE
    UNION ALL SELECT '1006', '[TANIMLAR] Firma Tanımları', 5, 1 FROM RDB$DATABASE
    UNION ALL SELECT '1007', '[TANIMLAR] Makine Tanımları', 6, 1 FROM RDB$DATABASE
    UNION ALL SELECT '1008', '[TANIMLAR] İplik Tanımları', 7, 1 FROM RDB$DATABASE
    UNION ALL SELECT '1009', '[TANIMLAR] Kumaş Cinsleri', 8, 1 FROM RDB$DATABASE
    UNION ALL SELECT '1010', '[TANIMLAR] Kumaş Tanımları', 9, 1 FROM RDB$DATABASE
    UNION ALL SELECT '1011', '[TANIMLAR] Boya İşlem Tanımları', 10, 1 FROM RDB$DATABASE
    UNION ALL SELECT '1012', '[TANIMLAR] Yer Tanımları', 11, 1 FROM RDB$DATABASE
    UNION ALL SELECT '1013', '[ÜRÜN] Ürün Parametreleri', 12, 1 FROM RDB$DATABASE
    UNION ALL SELECT '1014', '[ÜRÜN İSTEK] Ürün İstek Formu (Fuar)', 13, 1 FROM RDB$DATABASE
    UNION ALL SELECT '1015', '[ÜRÜN İSTEK] Ürün İstek Formu (Showroom)', 14, 1 FROM RDB$DATABASE
    UNION ALL SELECT '1016', '[ÜRÜN İSTEK] Gönderi Takibi', 15, 1 FROM RDB$DATABASE
    UNION ALL SELECT '1017', '[RAPORLAR] Ürün İstek Raporu', 16, 1 FROM RDB$DATABASE
    UNION ALL SELECT '1018', '[RAPORLAR] Ürün İstek Detayları', 17, 1 FROM RDB$DATABASE
    UNION ALL SELECT '1019', '[RAPORLAR] Ürün İstek Analizi', 18, 1 FROM RDB$DATABASE
    UNION ALL SELECT '1020', '[STOK TAKİP] Stok Kartları', 19, 1 FROM RDB$DATABASE
    UNION ALL SELECT '1021', '[STOK TAKİP] Stok Fişi - Giriş', 20, 1 FROM RDB$DATABASE
    UNION ALL SELECT '1022', '[STOK TAKİP] Stok Fişi - Çıkış', 21, 1 FROM RDB$DATABASE
    UNION ALL SELECT '1023', '[STOK TAKİP] Hareket Sorgula', 22, 1 FROM RDB$DATABASE
    UNION ALL SELECT '1024', '[STOK TAKİP] Stok Raporu', 23, 1 FROM RDB$DATABASE
    UNION ALL SELECT '1025', '[FİYAT LİSTESİ] İplik Fiyatları', 24, 1 FROM RDB$DATABASE
    UNION ALL SELECT '1026', '[FİYAT LİSTESİ] Boya İşlem Fiyatları', 25, 1 FROM RDB$DATABASE
    UNION ALL SELECT '1027', '[FİYAT LİSTESİ] Fiyat Parametreleri', 26, 1 FROM RDB$DATABASE
    UNION ALL SELECT '1028', '[FİYAT LİSTESİ] Fiyat Listesi', 27, 1 FROM RDB$DATABASE
    UNION ALL SELECT '1029', '[SİPARİŞ] Siparişler', 30, 1 FROM RDB$DATABASE
    ) X
    ORDER BY SIRA
    INTO :KOD, :AD, :SIRA, :ANONIM_GORUR
    DO
    BEGIN
        AD = REPLACE(TRIM(AD), ' ', NBSP);
        INSERT INTO USER_GROUP_RIGHTS (ID_USER_GROUP, RIGHT_CODE, RIGHT_NAME, ISVIEW, ISEDIT, SIRA)
            VALUES (1, :KOD, :AD, 1, 1, :SIRA);
        INSERT INTO USER_GROUP_RIGHTS (ID_USER_GROUP, RIGHT_CODE, RIGHT_NAME, ISVIEW, ISEDIT, SIRA)
            VALUES (2, :KOD, :AD, :ANONIM_GORUR, 0, :SIRA);
    END
END^

SET TERM ; ^

EXECUTE PROCEDURE SP_USER_ADD_PRIVILAGE_ADMIN ('1101', '[STOK] Ürün Grupları', 31);
EXECUTE PROCEDURE SP_USER_ADD_PRIVILAGE_STANDART ('1101', '[STOK] Ürün Grupları', 31);
EXECUTE PROCEDURE SP_USER_ADD_PRIVILAGE_ADMIN ('1102', '[STOK] Stok Kartları', 32);
EXECUTE PROCEDURE SP_USER_ADD_PRIVILAGE_STANDART ('1102', '[STOK] Stok Kartları', 32);
EXECUTE PROCEDURE SP_USER_ADD_PRIVILAGE_ADMIN ('1103', '[STOK] Stok Hareket İşlemleri', 33);
EXECUTE PROCEDURE SP_USER_ADD_PRIVILAGE_STANDART ('1103', '[STOK] Stok Hareket İşlemleri', 33);
EXECUTE PROCEDURE SP_USER_ADD_PRIVILAGE_ADMIN ('1104', '[STOK] Stok Ekstresi', 34);
EXECUTE PROCEDURE SP_USER_ADD_PRIVILAGE_STANDART ('1104', '[STOK] Stok Ekstresi', 34);
EXECUTE PROCEDURE SP_USER_ADD_PRIVILAGE_ADMIN ('1105', '[STOK] Stok Raporu', 35);
EXECUTE PROCEDURE SP_USER_ADD_PRIVILAGE_STANDART ('1105', '[STOK] Stok Raporu', 35);
EXECUTE PROCEDURE SP_USER_ADD_PRIVILAGE_ADMIN ('1106', '[STOK] Depo Karşılaştırma Raporu', 35);
EXECUTE PROCEDURE SP_USER_ADD_PRIVILAGE_STANDART ('1106', '[STOK] Depo Karşılaştırma Raporu', 35);
EXECUTE PROCEDURE SP_USER_ADD_PRIVILAGE_ADMIN ('1030', '[ÜRÜN] Fuar Ürün Fiyatları', 36);
EXECUTE PROCEDURE SP_USER_ADD_PRIVILAGE_STANDART ('1030', '[ÜRÜN] Fuar Ürün Fiyatları', 36);

COMMIT;

/* Units: money units 'P', woven quantity units 'A', sample and order quantity units 'S'.
   The stock units 'I' (3000-3006) come with the stock seeds. */
INSERT INTO "birim_tanimlari" ("BirimID", "Birim", "BirimType") VALUES (1, 'TL', 'P');
INSERT INTO "birim_tanimlari" ("BirimID", "Birim", "BirimType") VALUES (2, 'USD', 'P');
INSERT INTO "birim_tanimlari" ("BirimID", "Birim", "BirimType") VALUES (3, 'EUR', 'P');
INSERT INTO "birim_tanimlari" ("BirimID", "Birim", "BirimType") VALUES (4, 'GBP', 'P');
INSERT INTO "birim_tanimlari" ("BirimID", "Birim", "BirimType") VALUES (11, 'm', 'A');
INSERT INTO "birim_tanimlari" ("BirimID", "Birim", "BirimType") VALUES (12, 'kg', 'A');
INSERT INTO "birim_tanimlari" ("BirimID", "Birim", "BirimType") VALUES (13, 'adet', 'A');
INSERT INTO "birim_tanimlari" ("BirimID", "Birim", "BirimType") VALUES (2100, 'm', 'S');
INSERT INTO "birim_tanimlari" ("BirimID", "Birim", "BirimType") VALUES (2101, 'kg', 'S');

/* Currencies of the cost module: 1 is the local currency, used without conversion. */
INSERT INTO FIYAT_PARA_BIRIMLERI (ID_BIRIM, BIRIM) VALUES (1, 'TL');
INSERT INTO FIYAT_PARA_BIRIMLERI (ID_BIRIM, BIRIM) VALUES (2, 'USD');
INSERT INTO FIYAT_PARA_BIRIMLERI (ID_BIRIM, BIRIM) VALUES (3, 'EUR');
INSERT INTO FIYAT_PARA_BIRIMLERI (ID_BIRIM, BIRIM) VALUES (4, 'GBP');

INSERT INTO DKI_INCOTERM (ID, INCOTERM) VALUES (1, 'EXW');
INSERT INTO DKI_INCOTERM (ID, INCOTERM) VALUES (2, 'FCA');
INSERT INTO DKI_INCOTERM (ID, INCOTERM) VALUES (3, 'FOB');
INSERT INTO DKI_INCOTERM (ID, INCOTERM) VALUES (4, 'CIF');
INSERT INTO DKI_INCOTERM (ID, INCOTERM) VALUES (5, 'CFR');
INSERT INTO DKI_INCOTERM (ID, INCOTERM) VALUES (6, 'DAP');
INSERT INTO DKI_INCOTERM (ID, INCOTERM) VALUES (7, 'DDP');

INSERT INTO DKI_ODEME_SEKLI (ID, ODEME_SEKLI) VALUES (1, 'Peşin');
INSERT INTO DKI_ODEME_SEKLI (ID, ODEME_SEKLI) VALUES (2, 'Havale');
INSERT INTO DKI_ODEME_SEKLI (ID, ODEME_SEKLI) VALUES (3, 'Çek');
INSERT INTO DKI_ODEME_SEKLI (ID, ODEME_SEKLI) VALUES (4, 'Akreditif');

/* The own firm. Its key lies just below the first key of the firm windows (maximum plus one,
   from 1000), so the first firm the user adds still gets 1000. */
INSERT INTO "firma_bilgileri" ("FirmaID", "FirmaKodu", "TicariAd", "SelfCompany",
    "TypeMusteri", "TypeBoyahane", "TypeIplik", "TypeKumas", "TypeFason", "TypeDiger")
    VALUES (999, 'FİRMA', 'Firma Ticari Adı', 1, 0, 0, 0, 0, 0, 0);

COMMIT;

/* Report table: one row per known report ID. Designs stay empty until restored or designed. */
INSERT INTO "reports" ("ReportID", NAME, "TYPE", DESCRIPTION)
    VALUES ('RK0001', 'Etiket Tasarımı 1', 1, 'Örme ürün etiketi (birinci tasarım)');
INSERT INTO "reports" ("ReportID", NAME, "TYPE", DESCRIPTION)
    VALUES ('RK0005', 'Etiket Tasarımı 2', 1, 'Örme ürün etiketi (ikinci tasarım)');
INSERT INTO "reports" ("ReportID", NAME, "TYPE", DESCRIPTION)
    VALUES ('RK0002', 'Top Etiketi', 2, 'Barkodlu stok takibi top etiketi');
INSERT INTO "reports" ("ReportID", NAME, "TYPE", DESCRIPTION)
    VALUES ('RK0003', 'Dokuma Ürün Etiketi', 3, 'Dokuma ürün etiketi');
INSERT INTO "reports" ("ReportID", NAME, "TYPE", DESCRIPTION)
    VALUES ('RK0004', 'Dokuma Renk Etiketi', 3, 'Dokuma ürünün her rengi için küçük etiket');
INSERT INTO "reports" ("ReportID", NAME, "TYPE", DESCRIPTION)
    VALUES ('RN0002', 'Dokuma Ürün Raporu', 3, 'Dokuma ürün parametreleri raporu');
INSERT INTO "reports" ("ReportID", NAME, "TYPE", DESCRIPTION)
    VALUES ('RZ0001', 'Ziyaretçi Bilgi Formu (Fuar)', 1, 'Fuar ziyaretçisi için bilgi formu');
INSERT INTO "reports" ("ReportID", NAME, "TYPE", DESCRIPTION)
    VALUES ('RZ0002', 'Ziyaretçi Bilgi Formu (Showroom)', 1, 'Showroom ziyaretçisi için bilgi formu');
INSERT INTO "reports" ("ReportID", NAME, "TYPE", DESCRIPTION)
    VALUES ('RZ0003', 'Dokuma Ziyaretçi Bilgi Formu (Fuar)', 3, 'Dokuma fuar ziyaretçisi için bilgi formu');
INSERT INTO "reports" ("ReportID", NAME, "TYPE", DESCRIPTION)
    VALUES ('RZ0004', 'Dokuma Ziyaretçi Bilgi Formu (Showroom)', 3, 'Dokuma showroom ziyaretçisi için bilgi formu');
INSERT INTO "reports" ("ReportID", NAME, "TYPE", DESCRIPTION)
    VALUES ('RF0001', 'Fuar Takip Raporu', 1, 'Ziyaretçi istekleri ve istenen kumaşlar');
INSERT INTO "reports" ("ReportID", NAME, "TYPE", DESCRIPTION)
    VALUES ('RF0002', 'Numune İstek Detay Raporu', 1, 'Kalite kodu bazında numune istekleri');
INSERT INTO "reports" ("ReportID", NAME, "TYPE", DESCRIPTION)
    VALUES ('DKI_U_ISTEK', 'Dokuma Ürün İstek Raporu', 3, 'Dokuma ürün istekleri');
INSERT INTO "reports" ("ReportID", NAME, "TYPE", DESCRIPTION)
    VALUES ('DKI_U_ISTEK_D', 'Dokuma Ürün İstek Detay Raporu', 3, 'Ürün bazında dokuma ürün istekleri');
INSERT INTO "reports" ("ReportID", NAME, "TYPE", DESCRIPTION)
    VALUES ('RP1001', 'Kumaş Sipariş Sözleşmesi', 1, 'Sipariş satış sözleşmesi');
INSERT INTO "reports" ("ReportID", NAME, "TYPE", DESCRIPTION)
    VALUES ('RP1002', 'Stok Hareket Ekstresi', 1, 'Stok hareketlerinin listesi');
INSERT INTO "reports" ("ReportID", NAME, "TYPE", DESCRIPTION)
    VALUES ('RP1003', 'Stok Raporu', 1, 'Depo bazında stok miktarları');
INSERT INTO "reports" ("ReportID", NAME, "TYPE", DESCRIPTION)
    VALUES ('RP1004', 'Kumaş Sipariş Sözleşmesi - Resimli', 1, 'Sipariş satış sözleşmesi ve ürün resimleri');
INSERT INTO "reports" ("ReportID", NAME, "TYPE", DESCRIPTION)
    VALUES ('RP1005', 'Ürün Parametreleri', 1, 'Örme ürünün bütün parametreleri');
INSERT INTO "reports" ("ReportID", NAME, "TYPE", DESCRIPTION)
    VALUES ('RP1006', 'Eksik Ürün Raporu', 1, 'Depo bazında eksik ürünlerin listelenmesini sağlar ');
INSERT INTO "reports" ("ReportID", NAME, "TYPE", DESCRIPTION)
    VALUES ('RP1007', 'Etiket Tasarımı (Gönderi)', 3, 'Gönderilen ürünler için etiket tasarımı ');
INSERT INTO "reports" ("ReportID", NAME, "TYPE", DESCRIPTION)
    VALUES ('RP1008', 'Fuar Ürün Fiyat Listesi', 1, 'Fuar için belirlenen fiyatların listelendiği rapor');

COMMIT;

/* The reports' statements, alias lists and designs are written after these scripts by the
   creation tool from the built-in report texts (resources/reports), the same texts that
   restore a single report later. */
