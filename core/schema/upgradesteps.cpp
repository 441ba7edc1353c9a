#include "core/schema/schemaupgrade.h"

// The steps after InitialDatabaseVersion(). Each step is one statement and
// commits on its own: a table must be committed before a trigger or a
// statement can name it.

namespace {

UpgradeStep script(const QString& version, const QString& sql)
{
    UpgradeStep step;
    step.version = version;
    step.kind = UpgradeStep::Kind::Script;
    step.lines = QStringList{sql};
    return step;
}

// Every tail of a card's stock code, as bytes, so that "the code contains
// the text" becomes "a tail starts with the text", which an index answers
// without reading every card. The parts are written in the transaction that
// writes the card, so a lookup sees exactly the cards it would see scanning
// STOCK_ITEMS.
const QString kCodePartsTable = QStringLiteral(R"(CREATE TABLE STOCK_ITEM_CODE_PARTS (
    ITEM_ID  BIGINT NOT NULL,
    POS      SMALLINT NOT NULL,
    PART     VARCHAR(50) CHARACTER SET OCTETS NOT NULL,
    CONSTRAINT PK_STOCK_ITEM_CODE_PARTS PRIMARY KEY (ITEM_ID, POS)
))");

const QString kCodePartsIndex = QStringLiteral("CREATE INDEX IX_STOCK_ITEM_CODE_PARTS ON STOCK_ITEM_CODE_PARTS (PART)");

const QString kCodePartsProcedure = QStringLiteral(R"(CREATE OR ALTER PROCEDURE SP_STOCK_ITEM_CODE_PARTS (
    ITEM_ID BIGINT,
    CODE VARCHAR(50) CHARACTER SET OCTETS)
AS
DECLARE VARIABLE I SMALLINT = 1;
BEGIN
  DELETE FROM STOCK_ITEM_CODE_PARTS WHERE ITEM_ID = :ITEM_ID;
  WHILE (I <= COALESCE(OCTET_LENGTH(CODE), 0)) DO
  BEGIN
    INSERT INTO STOCK_ITEM_CODE_PARTS (ITEM_ID, POS, PART) VALUES (:ITEM_ID, :I, SUBSTRING(:CODE FROM :I));
    I = I + 1;
  END
END)");

// The tails are kept in capitals as the card's collation (PXW_TURK) makes
// them, "i" becoming "İ" and "ı" becoming "I": the engine's CONTAINING finds
// "k-1" in "K-1" by the same rule, and a lookup that capitalises the typed
// text alike finds what CONTAINING finds. Whether the parts change is told
// from the codes as bytes: the card's collation could take two different
// codes for equal and leave the old parts in place. The amount updates of
// every stock line leave the code alone and cost one comparison.
const QString kCodePartsTrigger = QStringLiteral(R"(CREATE OR ALTER TRIGGER STOCK_ITEMS_CODE_PARTS FOR STOCK_ITEMS
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10
AS
BEGIN
  IF (DELETING) THEN
    DELETE FROM STOCK_ITEM_CODE_PARTS WHERE ITEM_ID = OLD.ID;
  ELSE IF (INSERTING) THEN
    EXECUTE PROCEDURE SP_STOCK_ITEM_CODE_PARTS NEW.ID, CAST(UPPER(NEW.STOCK_CODE) AS VARCHAR(50) CHARACTER SET OCTETS);
  ELSE IF (NEW.ID IS DISTINCT FROM OLD.ID
           OR CAST(NEW.STOCK_CODE AS VARCHAR(50) CHARACTER SET OCTETS)
              IS DISTINCT FROM CAST(OLD.STOCK_CODE AS VARCHAR(50) CHARACTER SET OCTETS)) THEN
  BEGIN
    DELETE FROM STOCK_ITEM_CODE_PARTS WHERE ITEM_ID = OLD.ID;
    EXECUTE PROCEDURE SP_STOCK_ITEM_CODE_PARTS NEW.ID, CAST(UPPER(NEW.STOCK_CODE) AS VARCHAR(50) CHARACTER SET OCTETS);
  END
END)");

// The cards stored before the trigger existed (or before it kept capitals);
// run again it rewrites the same parts.
const QString kCodePartsFill = QStringLiteral(R"(EXECUTE BLOCK AS
DECLARE VARIABLE ID BIGINT;
DECLARE VARIABLE CODE VARCHAR(50) CHARACTER SET OCTETS;
BEGIN
  FOR SELECT s.ID, CAST(UPPER(s.STOCK_CODE) AS VARCHAR(50) CHARACTER SET OCTETS) FROM STOCK_ITEMS s INTO :ID, :CODE DO
    EXECUTE PROCEDURE SP_STOCK_ITEM_CODE_PARTS :ID, :CODE;
END)");

// Databases of 2.10.214 and before took only a missing address for none,
// so the empty WEB_URL of a new installation gave a QR code holding a bare
// path. An address that is missing, empty or blank now gives no URL, and
// the label prints no QR code; the label statement that calls the
// procedure stays as it is.
const QString kKartelaUrlProcedure = QStringLiteral(R"(CREATE OR ALTER PROCEDURE SP_GET_KARTELA_URL (NID INTEGER)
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
END)");

// NextId and MaxId read the highest key, and Firebird answers max() from a
// descending index only: with the ascending primary key alone every key
// drawn for a receipt line or a roll read the whole table. The tables that
// grow with daily work get a descending index on their key. A database
// whose version is set back takes the step again, so an index already
// there is left as it is, and so is a table without that key column.
QString descendingKeyIndex(const QString& index, const QString& table, const QString& column)
{
    return QStringLiteral(R"(EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = '%1')
      AND EXISTS(SELECT 1 FROM RDB$RELATION_FIELDS f JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = f.RDB$RELATION_NAME
                 WHERE f.RDB$RELATION_NAME = '%2' AND f.RDB$FIELD_NAME = '%3' AND r.RDB$VIEW_BLR IS NULL)) THEN
    EXECUTE STATEMENT 'CREATE DESCENDING INDEX %1 ON "%2" ("%3")';
END)")
        .arg(index, table, column);
}

const QStringList kDescendingKeyIndexes = {
    descendingKeyIndex(QStringLiteral("IX_STOCK_ACTIONS_ID_DESC"), QStringLiteral("STOCK_ACTIONS"),
                       QStringLiteral("ID")),
    descendingKeyIndex(QStringLiteral("IX_STOCK_ACTION_DETAILS_ID_DESC"), QStringLiteral("STOCK_ACTION_DETAILS"),
                       QStringLiteral("ID")),
    descendingKeyIndex(QStringLiteral("IX_CEKILIST_STOK_ANA_ID_DESC"), QStringLiteral("CEKILIST_STOK_ANA"),
                       QStringLiteral("ID")),
    descendingKeyIndex(QStringLiteral("IX_CEKILIST_STOK_ID_DESC"), QStringLiteral("CEKILIST_STOK"),
                       QStringLiteral("ID")),
    descendingKeyIndex(QStringLiteral("IX_NUMUNE_ID_DESC"), QStringLiteral("numune"), QStringLiteral("NunumeID")),
    descendingKeyIndex(QStringLiteral("IX_FUAR_TALEP_ID_DESC"), QStringLiteral("fuar_talep"),
                       QStringLiteral("TalepID")),
};

// Sample-linked cards, depot 100 against depot 101, one row per balance row
// of the card (the creation script holds the same text).
const QString kDepotComparisonView = QStringLiteral(R"(CREATE OR ALTER VIEW VW_STOCK_DEPO_KARSILASTIRMA (
    KARTELA_ID, BARCODE, DESEN_NO, KUMAS_YERI, UPDATED, UPDATEDBY,
    MIKTAR_DEPO1, BIRIM_DEPO1, MIKTAR_DEPO2, BIRIM_DEPO2)
AS
SELECT i.KARTELA_ID, i.BARCODE, n.DESEN_NO, n.KUMAS_YERI, n.UPDATED, n.UPDATEDBY,
       IIF(v.PLACE_ID = 100, v.MIKTAR, 0), IIF(v.PLACE_ID = 100, v.BIRIM, NULL),
       IIF(v.PLACE_ID = 101, v.MIKTAR, 0), IIF(v.PLACE_ID = 101, v.BIRIM, NULL)
  FROM VW_STOCK_REPORT v
  JOIN STOCK_ITEMS i ON i.ID = v.ID
  LEFT JOIN "numune" n ON n."NunumeID" = i.KARTELA_ID
 WHERE i.ITEM_GROUP_ID = 1003
UNION ALL
SELECT i.KARTELA_ID, i.BARCODE, n.DESEN_NO, n.KUMAS_YERI, n.UPDATED, n.UPDATEDBY,
       NULL, NULL, NULL, NULL
  FROM STOCK_ITEMS i
  LEFT JOIN "numune" n ON n."NunumeID" = i.KARTELA_ID
 WHERE i.ITEM_GROUP_ID = 1003
   AND COALESCE(i.AMOUNT_KG, 0) = 0
   AND COALESCE(i.AMOUNT_M, 0) = 0
   AND COALESCE(i.AMOUNT_PIECE, 0) = 0)");

// The anonymous login's password is the initial one every user knows, so
// its group was always described as view only; the seed gave it the edit
// flags of a new group and the fair import and upload besides. A group that
// still carries that description is made what it says; one whose
// description an administrator changed keeps the rights given to it.
UpgradeStep anonymousViewOnly()
{
    UpgradeStep step;
    step.version = QStringLiteral("2.10.216");
    step.sql = QStringLiteral(
        "update USER_GROUP_RIGHTS set ISEDIT = 0, ISVIEW = iif(RIGHT_CODE = '1002', 0, ISVIEW) where ID_USER_GROUP in "
        "(select ID_USER_GROUP from USER_GROUPS where GRUP_ADI = 'anonim' and ACIKLAMA = :description)");
    step.params = {QStringLiteral("Anonim kullanıcı girişi: yalnızca görüntüleme")};
    return step;
}

}  // namespace

QList<UpgradeStep> UpgradeSteps()
{
    return {script(QStringLiteral("2.10.213.1"), kCodePartsTable),
            script(QStringLiteral("2.10.213.2"), kCodePartsIndex),
            script(QStringLiteral("2.10.213.3"), kCodePartsProcedure),
            script(QStringLiteral("2.10.213.4"), kCodePartsTrigger),
            script(QStringLiteral("2.10.214"), kCodePartsFill),
            script(QStringLiteral("2.10.214.1"), kDescendingKeyIndexes[0]),
            script(QStringLiteral("2.10.214.2"), kDescendingKeyIndexes[1]),
            script(QStringLiteral("2.10.214.3"), kDescendingKeyIndexes[2]),
            script(QStringLiteral("2.10.214.4"), kDescendingKeyIndexes[3]),
            script(QStringLiteral("2.10.214.5"), kDescendingKeyIndexes[4]),
            script(QStringLiteral("2.10.214.6"), kDescendingKeyIndexes[5]),
            script(QStringLiteral("2.10.215"), kKartelaUrlProcedure),
            script(QStringLiteral("2.10.215.1"), kDepotComparisonView),
            script(QStringLiteral("2.10.215.2"), kCodePartsTrigger),
            script(QStringLiteral("2.10.215.3"), kCodePartsFill),
            anonymousViewOnly()};
}
