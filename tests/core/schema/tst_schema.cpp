/*
 * Compares the schema of a Firebird database with lists of what it must contain, by reading
 * Firebird's own system tables over the connection from SharedDatabase(). Each data function fills
 * rows for the test of the same name, and in most of them the row's tag is also the name of the
 * database object to look up. For columns and parameters, the system table rows become Field
 * values, which are then written in the same notation as the expected entries, so that a single
 * list comparison shows what differs. The connection is made once in initTestCase, and the other
 * tests depend on it. They only read, so none of them changes what a later one sees.
 */
#include <QtTest>

#include "core/data/dbroutines.h"
#include "core/data/settings.h"
#include "core/schema/schemaupgrade.h"
#include "platform/db/query.h"
#include "tests/support/schemafixture.h"

using orv::db::Query;
using orv::test::SchemaFixture;

namespace {

// One column or procedure parameter as the system tables describe it.
struct Field {
    // Spelled exactly as stored: names created in quotes keep their case, the others are upper
    // case. The later comparisons are case-sensitive.
    QString name;
    QString type;       // "VARCHAR(20)", "DECIMAL(12,2) NOT NULL", a domain name, ...
    QString collation;  // empty for non-text fields
};

// Trims because Firebird pads the names in its system tables with blanks to a fixed width.
// Untrimmed, a name would not equal the plain names in the expected lists. A null comes out as an
// empty string, which typeText and Field::collation rely on.
QString text(const Query& q, int row, int column) { return q.value(row, column).toString().trimmed(); }

// Renders the declared type the way the DDL spells it. The database character
// set (WIN1254) is left out; any other is shown, as are defaults and NOT NULL.
QString typeText(const Query& q, int r)
{
    // Name of the domain behind the field. Firebird makes one for each column declared with a
    // plain type and gives it a name beginning with RDB$.
    const QString source = text(q, r, 1);
    const int type = q.value(r, 2).toInt();
    const int subType = q.value(r, 3).toInt();
    const int precision = q.value(r, 4).toInt();
    // Firebird stores the scale as a negative power of ten, so a column with two decimals has -2
    // here and the sign is turned round for display.
    const int scale = -q.value(r, 5).toInt();
    const QString charset = text(q, r, 8);
    QString t;
    // A domain whose name lacks the RDB$ prefix was created by name in the DDL, and the column is
    // then shown as that name, for example DMN_RECORDDATE. Its underlying type, character set and
    // default are not shown, so a change inside the domain passes unnoticed here.
    if (!source.startsWith(u"RDB$")) {
        t = source;
    } else {
        switch (type) {
            case 7:
            case 8:
            case 16:
                // Exact decimals are stored as scaled integers, and only the sub-type tells them
                // from plain ones: 1 is NUMERIC, 2 is DECIMAL. A column with type 16, sub-type 2,
                // precision 12 and scale -2 gives DECIMAL(12,2), while type 16 with sub-type 0
                // gives BIGINT.
                if (subType == 1 || subType == 2)
                    t = QStringLiteral("%1(%2,%3)").arg(subType == 1 ? "NUMERIC" : "DECIMAL").arg(precision).arg(scale);
                else
                    t = type == 7 ? "SMALLINT" : type == 8 ? "INTEGER" : "BIGINT";
                break;
            case 10:
                t = "FLOAT";
                break;
            case 27:
                t = "DOUBLE PRECISION";
                break;
            case 12:
                t = "DATE";
                break;
            case 13:
                t = "TIME";
                break;
            case 35:
                t = "TIMESTAMP";
                break;
            case 14:
                t = QStringLiteral("CHAR(%1)").arg(q.value(r, 6).toInt());
                break;
            case 37:
                t = QStringLiteral("VARCHAR(%1)").arg(q.value(r, 6).toInt());
                break;
            case 261:
                // The segment size is part of the text, so two blobs of the same sub-type with
                // sizes 1 and 100 count as different types.
                t = QStringLiteral("BLOB SUB_TYPE %1 SEGMENT SIZE %2").arg(subType).arg(q.value(r, 7).toInt());
                break;
            default:
                // A type code without a case above is shown by its number, so a typed entry fails
                // with that number in the message instead of an empty type.
                t = QStringLiteral("type %1").arg(type);
        }
        // Only character types carry a character set worth showing. A blob counts as text when its
        // sub-type is 1; sub-type 0 is binary.
        const bool isText = type == 14 || type == 37 || (type == 261 && subType == 1);
        if (isText && !charset.isEmpty() && charset != u"WIN1254")
            t += " CHARACTER SET " + charset;
        // The default is kept as the source text from the DDL, with the word DEFAULT included, so
        // it is compared as text: "default 1" would not match an expected "DEFAULT 1".
        // simplified() evens out line breaks and repeated blanks.
        const QString def = q.value(r, 10).toString().simplified();
        if (!def.isEmpty())
            t += ' ' + def;
    }
    // Stands outside the branch above, so it also applies to fields based on a named domain. It
    // comes last, which fixes the order of the parts: type, character set, default, NOT NULL, as
    // in "SMALLINT DEFAULT 1 NOT NULL".
    if (q.value(r, 9).toInt() == 1)
        t += " NOT NULL";
    return t;
}

// The query selects, in order: name, field source, type, sub-type, precision,
// scale, character length, segment length, character set, null flag, default
// source, collation.
QList<Field> fields(const Query& q)
{
    // The positions are a contract between three places: kFieldColumns fills 1 to 8, and columnsOf
    // and parametersOf supply 0 and 9 to 11 themselves. Moving a column in one place shifts what
    // typeText reads.
    QList<Field> out;
    // Runs over the rows already fetched, so the query must have been executed before. No rows
    // gives an empty list, not an error.
    for (int r = 0; r < q.recordCount(); ++r)
        out.append({text(q, r, 0), typeText(q, r), text(q, r, 11)});
    return out;
}

// The part of the select list that columnsOf and parametersOf share, put in at %1. It needs the
// aliases f for rdb$fields and cs for rdb$character_sets in the surrounding query.
const char* kFieldColumns =
    "f.rdb$field_name, f.rdb$field_type, f.rdb$field_sub_type, f.rdb$field_precision,"
    " f.rdb$field_scale, f.rdb$character_length, f.rdb$segment_length, cs.rdb$character_set_name";

// Reads the columns of a table or a view in their declared order; both kinds are listed in
// rdb$relation_fields. An unknown relation yields an empty list, so callers see missing columns
// and not a database error.
QList<Field> columnsOf(const QString& relation)
{
    // The column's own null flag and collation win over those of its domain, hence the order
    // inside each coalesce. Collation 0 is the default of a character set and has the same name,
    // which is why a column without an explicit collation reports WIN1254. The character set and
    // collation joins are left joins, because an inner join would drop numeric and date columns,
    // which have neither.
    Query q(SharedDatabase(),
            QStringLiteral("select rf.rdb$field_name, %1, coalesce(rf.rdb$null_flag, f.rdb$null_flag, 0),"
                           " rf.rdb$default_source, co.rdb$collation_name"
                           " from rdb$relation_fields rf"
                           " join rdb$fields f on f.rdb$field_name = rf.rdb$field_source"
                           " left join rdb$character_sets cs on cs.rdb$character_set_id = f.rdb$character_set_id"
                           " left join rdb$collations co on co.rdb$character_set_id = f.rdb$character_set_id"
                           "  and co.rdb$collation_id = coalesce(rf.rdb$collation_id, f.rdb$collation_id, 0)"
                           " where rf.rdb$relation_name = :r order by rf.rdb$field_position")
                .arg(kFieldColumns));
    // The name is matched as stored, so "numune" and "NUMUNE" would be two different relations.
    q.setParams({relation});
    q.execute();
    return fields(q);
}

// Direction 0 selects the input parameters and 1 the output parameters, as Firebird codes them.
// The result has the same form as that of columnsOf, so both can go through rendered().
QList<Field> parametersOf(const QString& procedure, int direction)
{
    // The null in the last position stands in for the collation, because fields() reads twelve
    // columns. Parameters therefore always have an empty collation, and it can't be tested through
    // this function.
    Query q(
        SharedDatabase(),
        QStringLiteral("select p.rdb$parameter_name, %1, coalesce(p.rdb$null_flag, f.rdb$null_flag, 0),"
                       " p.rdb$default_source, cast(null as char(1))"
                       " from rdb$procedure_parameters p"
                       " join rdb$fields f on f.rdb$field_name = p.rdb$field_source"
                       " left join rdb$character_sets cs on cs.rdb$character_set_id = f.rdb$character_set_id"
                       " where p.rdb$procedure_name = :p and p.rdb$parameter_type = :d order by p.rdb$parameter_number")
            .arg(kFieldColumns));
    q.setParams({procedure, direction});
    q.execute();
    return fields(q);
}

// An expected entry is "NAME" or "NAME TYPE"; an actual field is rendered in
// the same form as the entry of its name, so one comparison shows a missing
// column, a wrong type or (ordered) a column out of place.
QString render(const Field& f, const QStringList& expected)
{
    // The first word of an entry is the name and the rest is the type. For a field TYPE of type
    // SMALLINT, the entry "TYPE SMALLINT" gives "TYPE SMALLINT", whereas the entry "TYPE" gives
    // only "TYPE", so an entry without a type checks nothing but the name.
    for (const QString& e : expected)
        if (e.section(' ', 0, 0) == f.name)
            return e.contains(' ') ? f.name + ' ' + f.type : f.name;
    // A field that has no entry is shown by its bare name, so in an ordered comparison it stands
    // out as an extra element.
    return f.name;
}

// Builds the list that is compared with the expected one. Ordered mode walks the actual fields, so
// an extra, missing or moved field changes the result. Unordered mode walks the expected entries,
// so the order does not matter and fields that nobody listed are ignored.
QStringList rendered(const QList<Field>& actual, const QStringList& expected, bool ordered)
{
    QStringList out;
    if (ordered) {
        for (const Field& f : actual)
            out << render(f, expected);
        return out;
    }
    for (const QString& e : expected) {
        const QString name = e.section(' ', 0, 0);
        // Exact, case-sensitive match on the name; the type is left to render(), so a wrong type
        // shows as a difference and not as a missing column.
        auto it = std::find_if(actual.begin(), actual.end(), [&](const Field& f) { return f.name == name; });
        // The marker can't equal the expected entry, so a missing column always fails and is named
        // in the message: "KUR" becomes "KUR <missing>".
        out << (it == actual.end() ? name + " <missing>" : render(*it, expected));
    }
    return out;
}

// Splits at blanks, so it suits bare names only: "TARIH DATE" would become two columns. Skipping
// empty parts allows the continued string pieces to begin with a blank.
QStringList names(const char* list) { return QString::fromUtf8(list).split(' ', Qt::SkipEmptyParts); }

// "PREFIX1SUFFIX" .. "PREFIXnSUFFIX" plus a type.
QStringList numbered(const QString& prefix, const QString& suffix, int count, const QString& type = {})
{
    // With "AKSESUAR", "_BIRIM_ID", 3 and "SMALLINT" this gives "AKSESUAR1_BIRIM_ID SMALLINT" up
    // to "AKSESUAR3_BIRIM_ID SMALLINT". Without a type no trailing blank is added, as it would
    // make the entry differ from the rendered name.
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << prefix + QString::number(i) + suffix + (type.isEmpty() ? QString() : ' ' + type);
    return out;
}

// Gives 0 for an ordinary table, 1 for a view and -1 if the lookup returns null, which the tests
// take as "does not exist". Firebird uses no negative relation type, so -1 can't be confused with
// a real one.
int relationType(const QString& name)
{
    const QVariant v = SelectValue("select rdb$relation_type from rdb$relations where rdb$relation_name = :n", {name});
    return v.isNull() ? -1 : v.toInt();
}

// Turns the numeric trigger type into the wording used in the expected rows. It is meant for
// triggers on tables and views; database and DDL triggers use other codes that this scheme does
// not cover.
QString triggerEvent(int type)
{
    // Firebird packs up to three events of one phase into RDB$TRIGGER_TYPE.
    static const char* kEvents[] = {"", "INSERT", "UPDATE", "DELETE"};
    // Example: type 18 plus 1 is 19, binary 10011. The lowest bit is 1, so AFTER; the next two
    // bits are 01, INSERT; the two after that are 10, UPDATE; the third slot is 0. The result is
    // "AFTER INSERT OR UPDATE".
    QStringList events;
    for (int slot = 1; slot <= 3; ++slot) {
        // The 1 is added first because Firebird's codes are one lower than the bit pattern. Slots
        // 1, 2 and 3 then begin at bits 1, 3 and 5, two bits each, and 0 means that the slot is
        // unused.
        const int e = ((type + 1) >> (slot * 2 - 1)) & 3;
        if (e)
            events << kEvents[e];
    }
    // After adding 1, an odd number means AFTER: type 1 becomes 2 and is BEFORE INSERT, type 2
    // becomes 3 and is AFTER INSERT.
    return QString((type + 1) & 1 ? "AFTER " : "BEFORE ") + events.join(" OR ");
}

}  // namespace

// Qt Test finds the private slots by name: initTestCase runs first, and a slot ending in _data
// supplies the rows for the slot without that ending. Renaming one of such a pair without the
// other breaks the link. A test with a data function runs once for each row, and a failed row does
// not stop the next.
class TstSchema : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void databaseWide();
    void tables_data();
    void tables();
    void views_data();
    void views();
    void columns_data();
    void columns();
    void collations_data();
    void collations();
    void constraints_data();
    void constraints();
    void procedures_data();
    void procedures();
    void triggers_data();
    void triggers();
    void rollCardGenerator();
    void reports_data();
    void reports();

private:
    // A member and not a local of initTestCase, so that the fixture still exists while the later
    // tests run their queries.
    SchemaFixture m_fx{QStringLiteral("schema")};
};

// If this function fails or skips, Qt Test runs none of the other tests, so they need no check of
// their own for a working connection.
void TstSchema::initTestCase()
{
    ORV_REQUIRE_DB(m_fx);
    // The only step here that connects. The tests after it go through SharedDatabase() or the
    // helper functions and do not use m_fx again.
    QVERIFY(m_fx.connect());
}

void TstSchema::databaseWide()
{
    // typeText leaves WIN1254 out of the types because it is the database default. With another
    // default, the expected lists would no longer describe the columns as declared.
    QCOMPARE(SelectValue("select trim(rdb$character_set_name) from rdb$database").toString(),
             QStringLiteral("WIN1254"));
    // Compared with the version the upgrade code itself names as final, so a new upgrade step
    // needs no new number here.
    QCOMPARE(GetSetting("DBVERSION"), FinalDatabaseVersion());
    // The report catalogue has 22 IDs; RN0001 and RP1000 were deleted by the upgrade.
    QCOMPARE(SelectValue("select count(*) from \"reports\"").toInt(), 22);
}

void TstSchema::tables_data()
{
    // False marks a relation that must be gone, so the same test covers both creation and removal.
    QTest::addColumn<bool>("exists");
    // The tag of each row is the table name itself, spelled as stored. It is both the label in the
    // test output and the value tables() looks up.
    for (const QString& t :
         names("ayar USERS USER_GROUPS USER_GROUP_RIGHTS birim_tanimlari FIYAT_PARA_BIRIMLERI FIYAT_DOVIZ_KURLARI"
               " firma_bilgileri fuar_tanimlari reports numune numune_iplik numune_boyaislem numune_resim"
               " DKI_NUMUNE_DESEN kartela makine_bilgileri iplik_tanimlari elyaf_tanimlari iplik_elyaflari"
               " kumas_cinsleri kumas_tanimlari boyama_islemleri DKI_CATEGORY DKI_INCOTERM DKI_ODEME_SEKLI"
               " CARE_SYMBOLS DKI_CARE_SYMBOLS fuar_talep fuar_numune URUN_FIYAT ST_SIPARIS ST_SIPARIS_DETAY"
               " ST_SIPARIS_IMAGES ETIKET_BARKOD_LISTESI FIYAT_IPLIK FIYAT_FASON_MALIYET_GRUP STOCK_ITEM_GROUPS"
               " STOCK_ITEMS STOCK_ACTION_TYPES STOCK_ACTIONS STOCK_ACTION_DETAILS STOCK_PLACE"
               " CEKILIST_STOK_TANIMLARI CEKILIST_HAREKET_TIPI CEKILIST_STOK_ANA CEKILIST_STOK"))
        QTest::newRow(qPrintable(t)) << true;
    // The words after the first blank are for the reader of the test output; tables() cuts them
    // off.
    QTest::newRow("NUMUNE_STOK (dropped by the upgrade)") << false;
}

void TstSchema::tables()
{
    QFETCH(bool, exists);
    // "NUMUNE_STOK (dropped by the upgrade)" gives "NUMUNE_STOK". This works as long as the
    // relation name itself contains no blank.
    const QString name = QString::fromUtf8(QTest::currentDataTag()).section(' ', 0, 0);
    // Asks for the kind as well as the existence: a view under a table's name returns 1 and fails,
    // whether the row expects the table to exist or not.
    QCOMPARE(relationType(name), exists ? 0 : -1);
}

void TstSchema::views_data()
{
    QTest::addColumn<bool>("exists");
    // As with the tables, the tag is the stored name, so the lower-case vw_numune_resim_sayisi
    // must stay in lower case.
    for (const QString& v :
         names("VW_NUMUNE VW_DKI_NUMUNE VW_NUMUNE_BARKOD VW_MAKINE_BILGILERI vw_numune_resim_sayisi VW_NUMUNE_IPLIK"
               " VW_NUMUNE_BOYA VW_KUMAS_TANIMLARI VW_DKI_NUMUNE_BARKOD VW_DKI_NUMUNE_RENK_SAYISI VW_GONDERIM"
               " VW_DKI_GONDERIM VW_DKI_FUAR_TALEP_TUMU VW_ST_SIPARIS VW_ST_SIPARIS_DETAY_GROUP VW_FUAR_TALEP"
               " VW_DKI_FUAR_TALEP VW_FUAR_TALEP_TUMU VW_FIYAT_DOVIZ_SON VW_FIYAT_IPLIK_SON VW_FIYAT_LISTESI"
               " VW_STOCK_ITEM_GROUPS VW_STOCK_ITEMS VW_STOCK_ACTIONS VW_STOCK_EXTRA VW_STOCK_REPORT"
               " VW_STOCK_DEPO_KARSILASTIRMA VW_TBKS_STOK_RAPORU VW_TBKS_STOK_HAREKET_RAPORU"))
        QTest::newRow(qPrintable(v)) << true;
    QTest::newRow("VW_NUMUNE_STOK_MIKTAR (dropped by the upgrade)") << false;
}

void TstSchema::views()
{
    QFETCH(bool, exists);
    const QString name = QString::fromUtf8(QTest::currentDataTag()).section(' ', 0, 0);
    // Here 1 is wanted, so a table that took the place of a view fails although its name exists.
    QCOMPARE(relationType(name), exists ? 1 : -1);
}

void TstSchema::columns_data()
{
    // The relation has its own column in this data table, because the tags may carry remarks and
    // are used only as labels.
    QTest::addColumn<QString>("relation");
    QTest::addColumn<bool>("ordered");  // the full column list, in this order
    QTest::addColumn<QStringList>("expected");
    // No character set is given, which means WIN1254: typeText would add any other to the text.
    const QString textBlob = "BLOB SUB_TYPE 1 SEGMENT SIZE 1";
    // Differs from textBlob in both segment size and character set, and since the set is not the
    // default one, it has to be spelled out.
    const QString aliasBlob = "BLOB SUB_TYPE 1 SEGMENT SIZE 100 CHARACTER SET UTF8";
    // Firebird 3 refuses the sub-type 2 the SQL columns once had; sub-type 0
    // keeps them binary in the same way (the bytes come back as written).
    const QString sqlBlob = "BLOB SUB_TYPE 0 SEGMENT SIZE 1";
    // Shortens the rows below to one call each. The order of the values must follow the order of
    // the addColumn calls above.
    auto add = [](const char* tag, const QString& relation, bool ordered, const QStringList& expected) {
        QTest::newRow(tag) << relation << ordered << expected;
    };

    // Here the type travels in the suffix, after a blank: "SQL" with the suffix " BLOB SUB_TYPE 0
    // SEGMENT SIZE 1" gives "SQL1 BLOB SUB_TYPE 0 SEGMENT SIZE 1", and with "_FA " in front of the
    // type it gives "SQL1_FA BLOB ...". The row is ordered, so all 27 columns must be there and no
    // others.
    add("reports", "reports", true,
        QStringList{"ReportID", "Report", "NAME", "TYPE SMALLINT", "DESCRIPTION"} + numbered("SQL", " " + sqlBlob, 5)
            + numbered("SQL1_S", " " + sqlBlob, 3) + numbered("SQL2_S", " " + sqlBlob, 3)
            + numbered("SQL", "_FA " + aliasBlob, 5) + numbered("SQL1_S", "_FA " + aliasBlob, 3)
            + numbered("SQL2_S", "_FA " + aliasBlob, 3));
    // An insert without a column list fills columns by position, so a moved or added column would
    // put values in the wrong place or make the insert fail. The same twelve names in the same
    // order are the inputs of sp_iu_kartela in procedures_data; keep the two lists in step.
    add("kartela (swatch file inserts by position)", "kartela", true,
        names("KaliteKodu Width Weight Karisim KumasTanimi Varyant EnMamulTolerans GramajMamulTolerans Pus Fein"
              " KumasCinsi IplikNo"));
    // Ordered, so a new column in this table has to be entered here at its exact position, type
    // included.
    add("STOCK_ITEMS (sample trigger inserts by position)", "STOCK_ITEMS", true,
        {"ID BIGINT NOT NULL", "INSERTED DMN_RECORDDATE", "INSERTED_BY VARCHAR(60)", "ITEM_GROUP_ID INTEGER",
         "ITEM_NAME VARCHAR(100)", "BARCODE VARCHAR(80)", "STOCK_CODE VARCHAR(50)", "PRIVATE_CODE1 VARCHAR(80)",
         "PRIVATE_CODE2 VARCHAR(80)", "ACTIVE SMALLINT DEFAULT 1", "NOTE1 VARCHAR(100)", "NOTE2 VARCHAR(100)",
         "STOCK_PROPERTIES " + textBlob, "STOCK_UNIT_ID SMALLINT", "PRODUCER VARCHAR(60)", "AMOUNT_KG FLOAT",
         "AMOUNT_PIECE FLOAT", "AMOUNT_M FLOAT", "KARTELA_ID INTEGER"});
    add("ETIKET_BARKOD_LISTESI (inserted by position)", "ETIKET_BARKOD_LISTESI", true,
        {"TIME_STAMP VARCHAR(30)", "ID INTEGER"});

    // Rows with false check only that the listed columns exist, wherever they stand. An added
    // column does not fail them, but a renamed or dropped one does.
    add("ayar", "ayar", false, names("AyarStr Ayar"));
    // Only PASSWORD carries a type, so only its length is checked; for the other columns the name
    // is enough.
    add("USERS", "USERS", false,
        {"ID_USER", "USERNAME", "PASSWORD VARCHAR(32)", "ADI_SOYADI", "ID_USER_GROUP", "PASIF", "ILKGIRIS"});
    add("USER_GROUPS", "USER_GROUPS", false, names("ID_USER_GROUP GRUP_ADI ACIKLAMA"));
    add("USER_GROUP_RIGHTS", "USER_GROUP_RIGHTS", false,
        {"ID_USER_GROUP_RIGHT", "ID_USER_GROUP", "RIGHT_CODE VARCHAR(4)", "RIGHT_NAME VARCHAR(50)", "ISVIEW", "ISEDIT",
         "SIRA"});
    add("birim_tanimlari", "birim_tanimlari", false, {"BirimID", "Birim", "BirimType CHAR(1)"});
    add("FIYAT_PARA_BIRIMLERI", "FIYAT_PARA_BIRIMLERI", false, names("ID_BIRIM BIRIM"));
    add("FIYAT_DOVIZ_KURLARI", "FIYAT_DOVIZ_KURLARI", false,
        {"ID_BIRIM", "KUR", "TARIH DATE", "AKTIF", "BULTEN_NO VARCHAR(20)"});
    // A default is part of the rendered type, so SelfCompany fails if its default is lost, even if
    // the column is still a SMALLINT.
    add("firma_bilgileri", "firma_bilgileri", false,
        QStringList{"FirmaID", "FirmaKodu VARCHAR(15)", "TicariAd VARCHAR(50)", "Adres VARCHAR(100)",
                    "Telefon VARCHAR(15)", "Faks VARCHAR(15)", "EPosta VARCHAR(60)", "URL VARCHAR(60)",
                    "NotTxt VARCHAR(100)", "Logo", "SelfCompany SMALLINT DEFAULT 0"}
            + names("TypeMusteri TypeFason TypeKumas TypeBoyahane TypeIplik TypeDiger"));
    add("fuar_tanimlari", "fuar_tanimlari", false,
        {"FuarID", "Fuar VARCHAR(60) NOT NULL", "BaslamaTarihi DATE", "BitisTarihi DATE", "NotTxt VARCHAR(100)",
         "Aktif"});

    // Built up in pieces, because names() can't hold entries with a type: typed columns are
    // written as separate strings, and bare names go through the splitter. The order of the pieces
    // has no effect, as the row is added with ordered set to false.
    QStringList numune{"NunumeID",
                       "KaliteKodu VARCHAR(20)",
                       "NTYPE SMALLINT DEFAULT 1 NOT NULL",
                       "Tarih DATE",
                       "RecordDate",
                       "NotTxt VARCHAR(500)",
                       "OrmeciFirmaID",
                       "MakineNo",
                       "Pus VARCHAR(10)",
                       "Fein VARCHAR(10)",
                       "KumasTanimID",
                       "BoyahaneFirmaID",
                       "RenkNo VARCHAR(45)",
                       "BaskiNo VARCHAR(45)",
                       "May VARCHAR(15)",
                       "Cubuk VARCHAR(15)"};
    numune << names(
        "IplikNo Varyant NUMUNE_TURU EnHam EnMamul GramajHam GramajMamul EnMamulTolerans"
        " GramajMamulTolerans EN_MAMUL_2 GRAMAJ_MAMUL_2 Gobek Merkez YikamaEnCekmesi YikamaBoyCekmesi"
        " YikamaDonme SurtmeKuru SurtmeYas Pilling Akma Karisim");
    // Gives CARE_SYMBOL_ID_1 to CARE_SYMBOL_ID_6, each with the type SMALLINT.
    numune << numbered("CARE_SYMBOL_ID_", "", 6, "SMALLINT");
    numune << "DKI_DESIGN VARCHAR(35)"
           << "DKI_ORIGIN VARCHAR(40)"
           << "DKI_COMPOSITION VARCHAR(60)"
           << "DKI_YARN_COUNTS VARCHAR(50)"
           << "DKI_SAMPLE_STATUS VARCHAR(45)"
           << "DKI_PRODUCTION_LEAD_TIME VARCHAR(45)"
           << "DKI_SAMPLE_PRE_LEAD_TIME VARCHAR(45)";
    numune << names(
        "DKI_ITEM_CODE DKI_COLOR DKI_GOLD_CODE DKI_GOLD_ACIKLAMA DKI_TR_QUOTA DKI_EU_QUOTA"
        " DKI_CUSTOMS_TAX DKI_ANTI_DUMPING DKI_GRAMAJ DKI_EN DKI_FINISH DKI_DENSITY DKI_CATEGORYID"
        " DKI_PRODUCER DKI_PRODUCER_PRICE DKI_PRODUCER_PRICE_CUR DKI_PRODUCER_PRICE_INCOTERMID"
        " DKI_PRODUCER_OSEKLIID DKI_PRODUCER_VADE DKI_MIKTAR_BIRIM");
    // An empty suffix gives DKI_OFFER_PRICE_1 to 3, and the others put the number in the middle,
    // as in DKI_OFFER_PRICE_1_BIRIM. No type is passed, so only the names are checked.
    numune << numbered("DKI_OFFER_PRICE_", "", 3) << numbered("DKI_OFFER_PRICE_", "_BIRIM", 3)
           << numbered("DKI_OFFER_PRICE_", "_INCOTERMID", 3) << numbered("DKI_OFFER_PRICE_", "_OSEKLIID", 3)
           << numbered("DKI_SM", "", 5);
    numune << names(
        "FIYAT_ID_GRUP FIYAT_ORME_FIRESI FIYAT_BOYAMA_FIRESI FIYAT_FASON_FIYATI FIYAT_FASON_FIYAT_BIRIM"
        " FIYAT_TARIH FIYAT_USERNAME");
    // The default is compared as text, so the (0), which drops the fractions of a second, must be
    // in the column's DDL as well.
    numune << "UPDATED TIMESTAMP DEFAULT CURRENT_TIMESTAMP(0)"
           << "DESEN_NO VARCHAR(35)"
           << "SIPARIS_NO VARCHAR(35)"
           << "PARTI_NO VARCHAR(35)"
           << "KUMAS_YERI VARCHAR(40)"
           << "UPDATEDBY VARCHAR(60)";
    add("numune", "numune", false, numune);
    add("numune_iplik", "numune_iplik", false,
        {"NumuneIplikID", "NumuneID", "IplikTanimID", "IplikMarkasi VARCHAR(25)", "KarisimOrani", "Metraj", "Kasnak",
         "MayK", "MayS", "Disli VARCHAR(16)"});
    add("numune_boyaislem", "numune_boyaislem", false,
        {"BoyaIslemID", "NumuneID", "BoyaIslemTanimID", "BoyaIslemAciklama VARCHAR(25)"});
    add("numune_resim", "numune_resim", false, names("ResimID NunumeID Resim Title"));
    add("DKI_NUMUNE_DESEN", "DKI_NUMUNE_DESEN", false, names("ID NUMUNEID URUN_KODU DESIGN COLOR"));
    add("makine_bilgileri", "makine_bilgileri", false,
        {"MakineID",
         "FirmaID",
         "MakineNo",
         "Marka",
         "MakineTipi VARCHAR(60)",
         "SistemSayisi",
         "IgneSayisi",
         "MakineTuru",
         "Pus",
         "Fein",
         "NotTxt",
         "MODEL VARCHAR(20)",
         "SERI_NO VARCHAR(40)",
         "IGNE_KAPAK_NO VARCHAR(100)",
         "IGNE_SILINDIR_NO VARCHAR(50)",
         "UST_PLATIN_NO VARCHAR(50)",
         "ALT_PLATIN_NO VARCHAR(50)",
         "IGNE_KONTAGI VARCHAR(50)",
         "ALT_BANT_NO VARCHAR(50)",
         "UST_BANT_NO VARCHAR(50)",
         "LYC_BANT_NO VARCHAR(50)",
         "YEDEK_MALZEME VARCHAR(150)"});
    add("iplik_tanimlari", "iplik_tanimlari", false,
        {"TanimID", "IplikTanimi VARCHAR(100)", "BOYALI", "Karisim", "RecordDate"});
    add("elyaf_tanimlari", "elyaf_tanimlari", false, {"TanimID", "Elyaf VARCHAR(40)"});
    add("iplik_elyaflari", "iplik_elyaflari", false, names("IElyafID IplikTanimID ElyafTanimID Oran"));
    add("kumas_cinsleri", "kumas_cinsleri", false, {"TanimID", "KumasCinsi VARCHAR(70)"});
    add("kumas_tanimlari", "kumas_tanimlari", false, {"TanimID", "KumasTanimi VARCHAR(100)", "KumasCinsTanimID"});
    add("boyama_islemleri", "boyama_islemleri", false,
        {"TanimID", "Islem VARCHAR(25)", "FIYAT_FIYAT", "FIYAT_FIYAT_BIRIM", "FIYAT_TARIH", "FIYAT_USERNAME"});
    add("DKI_CATEGORY", "DKI_CATEGORY", false, {"ID", "CATEGORY VARCHAR(35)"});
    add("DKI_INCOTERM", "DKI_INCOTERM", false, names("ID INCOTERM"));
    add("DKI_ODEME_SEKLI", "DKI_ODEME_SEKLI", false, names("ID ODEME_SEKLI"));
    add("CARE_SYMBOLS", "CARE_SYMBOLS", false,
        {"ID SMALLINT NOT NULL", "SYMBOL BLOB SUB_TYPE 0 SEGMENT SIZE 4096", "TYPE VARCHAR(25)", "TANIM " + textBlob});
    add("DKI_CARE_SYMBOLS", "DKI_CARE_SYMBOLS", false, {"ID", "SYMBOL", "TANIM VARCHAR(250)", "TYPE VARCHAR(25)"});

    // The typed entry is appended after the split; inside the names() string, SMALLINT would be
    // taken for another column.
    add("fuar_talep", "fuar_talep", false,
        names("TalepID FuarID Tarih Saat RecordDate VAdiSoyadi VFirma VFaaliyetAlani VAdres VTel VFax VGsm VGorevi"
              " VURL VEMail RGenelBilgi RUrunBilgisi RZiyaret GorusenYetkili NotTxt RNUMUNE VULKE YORUM")
            << "FIYAT_TIPI SMALLINT");
    add("fuar_numune", "fuar_numune", false,
        QStringList{"FuarNumuneID", "TalepID", "KaliteKodu VARCHAR(20)"}
            + names("Miktar MiktarBirimID Fiyat FiyatBirimID Fiyat1 Fiyat2 Fiyat3 RecordDate Gonderildi"
                    " GonderimTarihi GonderimNot")
            + QStringList{"SIPARIS_NO VARCHAR(40)", "LOT_NO VARCHAR(80)", "METRAJ VARCHAR(100)", "DESIGNNO VARCHAR(50)",
                          "NID INTEGER"});
    // BIRIM_FIYAT is DOUBLE PRECISION rather than FLOAT: a single float loses cents.
    add("URUN_FIYAT", "URUN_FIYAT", false,
        {"ID BIGINT NOT NULL", "NUMUNE_ID INTEGER", "BIRIM_FIYAT DOUBLE PRECISION", "FIYAT_BIRIM_ID SMALLINT",
         "SATIS_BIRIM_ID SMALLINT", "UPDATEDBY VARCHAR(100)", "FUAR_ID INTEGER",
         "UPDATED TIMESTAMP DEFAULT CURRENT_TIMESTAMP(0)"});
    // Columns based on a named domain, such as KAPALI DMN_BOOLEAN, are checked by the name of the
    // domain. Replacing the domain with the plain type behind it would fail the row, even if the
    // stored values stayed the same.
    add("ST_SIPARIS", "ST_SIPARIS", false,
        QStringList{"ID INTEGER NOT NULL",
                    "SIPARIS_NO VARCHAR(40)",
                    "MUSTERI_FIRMA_ID SMALLINT",
                    "KUMAS_CINSI VARCHAR(100)",
                    "SIPARIS_MIKTARI DECIMAL(12,2)",
                    "MIKTAR_BIRIM_ID SMALLINT",
                    "BIRIM_FIYAT DECIMAL(12,4)",
                    "FIYAT_BIRIM_ID SMALLINT",
                    "CREATEDDATE DMN_CREATEDDATE",
                    "CREATEDBY VARCHAR(100)",
                    "ACIKLAMA " + textBlob,
                    "SIPARIS_TARIHI DATE",
                    "TERMIN DATE",
                    "KAPALI DMN_BOOLEAN",
                    "IPTAL DMN_BOOLEAN",
                    "ACIKLAMA_ORGU " + textBlob,
                    "ACIKLAMA_BOYAMA " + textBlob,
                    "KALITE_KODU VARCHAR(20)",
                    "GARNI_KALITE_KODU VARCHAR(20)",
                    "GARNI_FIYATI DECIMAL(12,4)",
                    "YAKA_FIYATI DECIMAL(12,4)",
                    "RIBANA_FIYATI DECIMAL(12,4)"}
            + numbered("AKSESUAR", "_ETIKET", 3, "VARCHAR(45)") + numbered("AKSESUAR", "_BIRIM_ID", 3, "SMALLINT")
            + QStringList{"KUMAS_MIKTARI DECIMAL(12,2)", "GARNI_MIKTARI DECIMAL(12,2)", "YAKA_MIKTARI DECIMAL(12,2)",
                          "RIBANA_MIKTARI DECIMAL(12,2)"});
    add("ST_SIPARIS_DETAY", "ST_SIPARIS_DETAY", false,
        QStringList{"ID INTEGER NOT NULL", "SIPARIS_ID INTEGER", "CREATEDDATE DMN_CREATEDDATE",
                    "CREATED_BY VARCHAR(100)", "RENK VARCHAR(100)", "RENK_KODU VARCHAR(60)", "MIKTAR DECIMAL(12,2)",
                    "MIKTAR_BIRIM_ID INTEGER", "MAMUL_EN VARCHAR(15)", "MAMUL_GR VARCHAR(15)", "HAM_EN VARCHAR(15)",
                    "HAM_GR VARCHAR(15)", "AKSESUAR VARCHAR(100)", "GARNI_MIKTARI DECIMAL(12,2)",
                    "YAKA_MIKTARI DECIMAL(12,2)", "RIBANA_MIKTARI DECIMAL(12,2)", "ACIKLAMA VARCHAR(100)"}
            + numbered("AKSESUAR", "_RENK", 3, "VARCHAR(50)"));
    add("ST_SIPARIS_IMAGES", "ST_SIPARIS_IMAGES", false,
        {"ID INTEGER NOT NULL", "SIPARIS_ID INTEGER", "TITLE VARCHAR(80)", "CREATED DMN_CREATEDDATE",
         "IMAGE BLOB SUB_TYPE 0 SEGMENT SIZE 1"});
    add("FIYAT_IPLIK", "FIYAT_IPLIK", false, names("ID_FIYAT_IPLIK ID_TANIM FIYAT ID_BIRIM TARIH USERNAME"));
    add("FIYAT_FASON_MALIYET_GRUP", "FIYAT_FASON_MALIYET_GRUP", false, {"ID_GRUP", "GRUP VARCHAR(50)", "RECORDDATE"});

    add("STOCK_ITEM_GROUPS", "STOCK_ITEM_GROUPS", false,
        {"ID INTEGER NOT NULL", "INSERTED DMN_RECORDDATE", "INSERTED_BY VARCHAR(60)", "ITEM_GROUP VARCHAR(80)",
         "PARENT INTEGER", "FLG_BARCODE_GEN SMALLINT DEFAULT 0", "PARENT_LEVEL SMALLINT"});
    add("STOCK_ACTION_TYPES", "STOCK_ACTION_TYPES", false,
        {"ID SMALLINT NOT NULL", "ACTION_WAY CHAR(1)", "ACTION_TYPE VARCHAR(50)", "LABEL_COMPANY VARCHAR(50)",
         "LABEL_ACTION_NO VARCHAR(50)", "LABEL_DATE VARCHAR(50)"});
    add("STOCK_ACTIONS", "STOCK_ACTIONS", false,
        {"ID BIGINT NOT NULL", "ACTION_TYPE_ID SMALLINT", "ACTION_CODE VARCHAR(60)", "INSERTED DMN_CREATEDDATE",
         "INSERTED_BY VARCHAR(60)", "ACTION_DATE DATE", "FIRMA_ID SMALLINT", "ACTION_NOTE " + textBlob});
    add("STOCK_ACTION_DETAILS", "STOCK_ACTION_DETAILS", false,
        {"ID BIGINT NOT NULL", "STOCK_ACTION_ID BIGINT", "STOCK_ITEM_ID BIGINT", "STOCK_UNIT_ID SMALLINT",
         "MIKTAR DECIMAL(8,2)", "FIYAT DECIMAL(5,2)", "ACTION_DETAIL_NOTE " + textBlob, "INSERTED_BY VARCHAR(60)",
         "INSERTED DMN_CREATEDDATE", "PLACE_ID SMALLINT", "FIRST_PLACE_ID SMALLINT"});
    add("STOCK_PLACE", "STOCK_PLACE", false, {"ID SMALLINT NOT NULL", "TITLE VARCHAR(20)", "NOTE VARCHAR(80)"});
    // One column is really called NOT. render() takes the first word as the name, so "NOT
    // VARCHAR(150)" is the column NOT and has nothing to do with the NOT NULL at the end of other
    // entries.
    add("CEKILIST_STOK_TANIMLARI", "CEKILIST_STOK_TANIMLARI", false,
        {"ID", "STOKCODE", "FIRMA VARCHAR(50) NOT NULL", "KUMAS VARCHAR(90) NOT NULL", "DESEN_NO VARCHAR(15) NOT NULL",
         "VARYANT VARCHAR(15) NOT NULL", "OZEL_ALAN1 VARCHAR(50)", "OZEL_ALAN2 VARCHAR(50)", "NOT VARCHAR(150)",
         "PASIF", "RECORD_DATE"});
    add("CEKILIST_HAREKET_TIPI", "CEKILIST_HAREKET_TIPI", false, names("ID HAREKET HAREKET_YONU"));
    add("CEKILIST_STOK_ANA", "CEKILIST_STOK_ANA", false,
        {"ID", "IRSALIYE_NO", "IRSALIYE_TARIHI DATE", "FIRMA", "SEVK_TARIHI DATE", "NOT", "HAREKETID"});
    add("CEKILIST_STOK", "CEKILIST_STOK", false,
        {"ID", "BARCODE", "STOKCODE", "MIKTAR", "BIRIM CHAR(1)", "STOKANAID", "TOP_NO INTEGER", "SEVK_MIKTARI",
         "CIKISID"});

    // The one view checked in order, so a column added to its select list must be entered here at
    // the same place.
    add("VW_NUMUNE (columns in order)", "VW_NUMUNE", true,
        names("NunumeID KaliteKodu Tarih Orgucu OrulduguYer MakineNo Pus Fein PusFein EnHam EnMamul GramajHam"
              " GramajMamul May Cubuk KumasTanimi KumasCinsi Karisim Gobek Merkez Boyahane RenkNo BaskiNo"
              " YikamaEnCekmesi YikamaBoyCekmesi YikamaDonme SurtmeKuru SurtmeYas Pilling Akma NotTxt Varyant"
              " EnMamulTolerans GramajMamulTolerans ResimVar IplikNo EN_MAMUL_2 GRAMAJ_MAMUL_2 NUMUNE_TURU AMOUNT_KG"
              " AMOUNT_M AMOUNT_PIECE SIPARIS_NO PARTI_NO DESEN_NO KUMAS_YERI UPDATEDBY"));
    // The columns of a view are listed in the system tables like those of a table, so the same
    // query serves both. Only names are given here, because their types follow from the view's
    // select list.
    add("VW_DKI_NUMUNE", "VW_DKI_NUMUNE", false,
        names("DKI_ITEM_CODE DKI_DESIGN DKI_COLOR DKI_ORIGIN DKI_DENSITY DKI_PRODUCER_PRICE NUMUNEID KALITE_KODU"
              " RECORD_DATE NOTTXT URETICI CATEGORY RESIMVAR PRODUCER_PRICE_IT MIKTAR_BIRIM PRODUCER_PRICE_BIRIM"
              " PRODUCER_ODEME_SEKLI PRODUCER_VADE")
            + numbered("OFFER_PRICE_", "_IT", 3) + numbered("OFFER_PRICE_", "_BIRIM", 3)
            + numbered("OFFER_PRICE_", "_ODEME_SEKLI", 3) + numbered("DKI_OFFER_PRICE_", "", 3));
    add("VW_NUMUNE_BARKOD", "VW_NUMUNE_BARKOD", false,
        names("ID KALITE_KODU Pus Fein Width Weight KUMAS_TANIMI KUMAS_CINSI Karisim Varyant EN_MAMUL_TOLERANS"
              " GRAMAJ_MAMUL_TOLERANS IPLIK_NO DKI_ITEM_CODE DKI_DESIGN DKI_COLOR DKI_GRAMAJ DKI_EN DKI_YARN_COUNTS"
              " DKI_COMPOSITION DKI_FINISH TARIH KAYIT_TARIHI ORGUCU MakineNo DKI_GOLD_CODE EN_MAMUL_2"
              " GRAMAJ_MAMUL_2 NTYPE DESEN_NO KUMAS_YERI"));
    add("VW_MAKINE_BILGILERI", "VW_MAKINE_BILGILERI", false,
        names("MakineID MakineNo Marka MakineTipi SistemSayisi IgneSayisi MakineTuru NotTxt Pus Fein MODEL SERI_NO"
              " IGNE_KAPAK_NO IGNE_SILINDIR_NO UST_PLATIN_NO ALT_PLATIN_NO IGNE_KONTAGI ALT_BANT_NO UST_BANT_NO"
              " LYC_BANT_NO YEDEK_MALZEME FirmaKodu"));
    add("vw_numune_resim_sayisi", "vw_numune_resim_sayisi", false, names("NunumeID ResimAdedi"));
    add("VW_NUMUNE_IPLIK", "VW_NUMUNE_IPLIK", false,
        names("NumuneIplikID NumuneID IplikTanimi IplikMarkasi KarisimOrani MayS MayK Disli Kasnak Metraj"));
    add("VW_NUMUNE_BOYA", "VW_NUMUNE_BOYA", false, names("BoyaIslemID NumuneID"));
    add("VW_KUMAS_TANIMLARI", "VW_KUMAS_TANIMLARI", false, names("TanimID KumasTanimi KumasCinsi"));
    add("VW_DKI_NUMUNE_BARKOD", "VW_DKI_NUMUNE_BARKOD", false,
        names("ID KaliteKodu DKI_ITEM_CODE DKI_DESIGN DKI_COLOR DKI_GRAMAJ DKI_EN DKI_YARN_COUNTS DKI_COMPOSITION"
              " DKI_FINISH KAYIT_TARIHI DKI_GOLD_CODE DKI_DENSITY DKI_ORIGIN"));
    add("VW_DKI_NUMUNE_RENK_SAYISI", "VW_DKI_NUMUNE_RENK_SAYISI", false, names("KALITE_KODU RENK_SAYISI"));
    // One list for two views, so both must offer these columns; a column dropped from either of
    // them fails that view's row.
    const QStringList shipment = names(
        "FuarNumuneID FuarID TalepID VFirma VAdiSoyadi KaliteKodu GonderimTarihi Gonderildi GonderimNot"
        " SIPARIS_NO LOT_NO METRAJ Sene IstekTarihi Fuar DKI_ITEM_CODE DKI_DESIGN");
    add("VW_GONDERIM", "VW_GONDERIM", false, shipment);
    add("VW_DKI_GONDERIM", "VW_DKI_GONDERIM", false, shipment);
    add("VW_DKI_FUAR_TALEP_TUMU", "VW_DKI_FUAR_TALEP_TUMU", false,
        names("FUAR FUARID MUSTERI SENE TARIH BARKOD DKI_ITEM_CODE DKI_DESIGN DKI_COMPOSITION DKI_DENSITY"
              " DKI_YARN_COUNTS DKI_EN DKI_GRAMAJ DKI_FINISH DKI_ORIGIN NOT_TXT YORUM GONDERILDI GONDERIM_NOT"
              " GONDERIM_TARIHI URETICI NID"));
    add("VW_ST_SIPARIS", "VW_ST_SIPARIS", false,
        names("ID SIPARIS_NO MUSTERI SIPARIS_TARIHI ACIKLAMA ACIKLAMA_ORGU ACIKLAMA_BOYAMA BIRIM_FIYAT FIYAT_BIRIMI"
              " CREATEDBY CREATEDDATE KUMAS_CINSI MIKTAR_BIRIMI TERMIN KAPALI IPTAL KALITE_KODU GARNI_KALITE_KODU"
              " GARNI_FIYATI YAKA_FIYATI RIBANA_FIYATI KUMAS_MIKTARI GARNI_MIKTARI YAKA_MIKTARI RIBANA_MIKTARI")
            + numbered("AKSESUAR", "_ETIKET", 3) + numbered("AKSESUAR", "_BIRIMI", 3));
    add("VW_ST_SIPARIS_DETAY_GROUP", "VW_ST_SIPARIS_DETAY_GROUP", false,
        names("SIPARIS_ID KUMAS_MIKTARI GARNI_MIKTARI YAKA_MIKTARI RIBANA_MIKTARI"));
    // The common part of two views. VW_DKI_FUAR_TALEP must have four more columns, which are added
    // to a copy below, so the shared list stays as it is.
    const QStringList request = names(
        "TalepID FuarID Tarih Saat VAdiSoyadi NotTxt VFirma VFaaliyetAlani VAdres VTel VFax VGsm VGorevi VURL"
        " VEMail RGenelBilgi RUrunBilgisi RZiyaret GorusenYetkili Fuar Sene IstekAdedi");
    add("VW_FUAR_TALEP", "VW_FUAR_TALEP", false, request);
    add("VW_DKI_FUAR_TALEP", "VW_DKI_FUAR_TALEP", false, request + names("RNUMUNE VULKE YORUM FIYAT_TIPI"));
    add("VW_FUAR_TALEP_TUMU", "VW_FUAR_TALEP_TUMU", false,
        names("Tarih Fuar FuarID Musteri Sene KaliteKodu Miktar MiktarBirim FiyatBirim Fiyat Gonderildi"
              " GonderimTarihi GonderimNot KumasTanimi KumasCinsi RenkNo BaskiNo Varyant"));
    add("VW_FIYAT_DOVIZ_SON", "VW_FIYAT_DOVIZ_SON", false, names("ID_BIRIM KUR TARIH"));
    add("VW_FIYAT_IPLIK_SON", "VW_FIYAT_IPLIK_SON", false, names("ID_TANIM FIYAT ID_BIRIM TARIH USERNAME FIYAT_TL"));
    add("VW_FIYAT_LISTESI", "VW_FIYAT_LISTESI", false,
        names("ID_NUMUNE KALITE_KODU KUMAS_TANIMI IPLIK_FIYATI FIYAT_ORME_FIRESI FIYAT_FASON_FIYATI_TL HAM_MALIYET"
              " FIYAT_BOYAMA_FIRESI BOYA_ISLEM_FIYAT_TL BOYALI_MALIYET"));
    add("VW_STOCK_ITEM_GROUPS", "VW_STOCK_ITEM_GROUPS", false,
        names("ID INSERTED INSERTED_BY FLG_BARCODE_GEN PARENT_LEVEL ITEM_GROUP ROOT_NAME DOWN1_NAME DOWN2_NAME"));
    add("VW_STOCK_ITEMS", "VW_STOCK_ITEMS", false,
        names("ID INSERTED INSERTED_BY ITEM_GROUP ITEM_NAME BARCODE STOCK_CODE PRIVATE_CODE1 PRIVATE_CODE2 ACTIVE"
              " NOTE1 NOTE2 STOCK_PROPERTIES PRODUCER BIRIM"));
    add("VW_STOCK_ACTIONS", "VW_STOCK_ACTIONS", false,
        names("ID ACTION_CODE ACTION_DATE ACTION_WAY_STR ACTION_TYPE FIRMA_KODU INSERTED INSERTED_BY ACTION_NOTE"
              " ACTION_TYPE_ID"));
    add("VW_STOCK_EXTRA", "VW_STOCK_EXTRA", false,
        names("ACTION_DETAIL_ID ACTION_ID ACTION_CODE ACTION_DATE ACTION_NOTE ACTION_WAY_STR ACTION_TYPE FIRMA_KODU"
              " BARCODE STOCK_CODE STOCK_ITEM_ID ITEM_NAME STOCK_UNIT_ID BIRIM MIKTAR MIKTAR_SIGN FIYAT"
              " ACTION_DETAIL_NOTE INSERTED_BY INSERTED ACTION_TYPE_ID PLACE_ID DEPO"));
    add("VW_STOCK_REPORT", "VW_STOCK_REPORT", false,
        names("ID BARCODE STOCK_CODE PRIVATE_CODE1 PRIVATE_CODE2 PRODUCER ITEM_GROUP ITEM_NAME ACTIVE BIRIM MIKTAR"
              " PLACE_ID DEPO UNIT_ID KARTELA_ID"));
    add("VW_STOCK_DEPO_KARSILASTIRMA", "VW_STOCK_DEPO_KARSILASTIRMA", false,
        names("KARTELA_ID BARCODE DESEN_NO KUMAS_YERI UPDATED UPDATEDBY MIKTAR_DEPO1 BIRIM_DEPO1 MIKTAR_DEPO2"
              " BIRIM_DEPO2"));
    add("VW_TBKS_STOK_RAPORU", "VW_TBKS_STOK_RAPORU", false,
        names("ID STOKCODE FIRMA KUMAS DESEN_NO VARYANT OZEL_ALAN1 OZEL_ALAN2 NOT PASIF TOP_SAYISI STOK_MIKTARI"
              " BIRIMSTR"));
    add("VW_TBKS_STOK_HAREKET_RAPORU", "VW_TBKS_STOK_HAREKET_RAPORU", false,
        names("IRSALIYE_NO IRSALIYE_TARIHI FIRMA STOKCODE KUMAS DESEN_NO VARYANT TEDARIKCI OZEL_ALAN1 OZEL_ALAN2"
              " PASIF HAREKET TOP_SAYISI MIKTAR BIRIM"));
}

void TstSchema::columns()
{
    QFETCH(QString, relation);
    QFETCH(bool, ordered);
    QFETCH(QStringList, expected);
    // If the relation does not exist, an ordered row compares with an empty list and an unordered
    // one shows each entry as missing, so both fail. QCOMPARE names the first differing position,
    // which leads to the column at fault.
    QCOMPARE(rendered(columnsOf(relation), expected, ordered), expected);
}

void TstSchema::collations_data()
{
    QTest::addColumn<QString>("relation");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("collation");
    // PXW_TURK is a collation of WIN1254 that sorts and compares by Turkish rules. The columns
    // test does not show collations, so losing it would be noticed only here.
    QTest::newRow("numune.KaliteKodu") << "numune"
                                       << "KaliteKodu"
                                       << "PXW_TURK";
    QTest::newRow("numune.UPDATEDBY") << "numune"
                                      << "UPDATEDBY"
                                      << "PXW_TURK";
    QTest::newRow("makine_bilgileri.YEDEK_MALZEME") << "makine_bilgileri"
                                                    << "YEDEK_MALZEME"
                                                    << "PXW_TURK";
    QTest::newRow("fuar_numune.LOT_NO") << "fuar_numune"
                                        << "LOT_NO"
                                        << "PXW_TURK";
    QTest::newRow("URUN_FIYAT.UPDATEDBY") << "URUN_FIYAT"
                                          << "UPDATEDBY"
                                          << "PXW_TURK";
    QTest::newRow("ST_SIPARIS.SIPARIS_NO") << "ST_SIPARIS"
                                           << "SIPARIS_NO"
                                           << "PXW_TURK";
    // A column without a COLLATE clause has the default collation, which bears the name of the
    // character set. The row makes sure that this column was not given the Turkish one.
    QTest::newRow("ST_SIPARIS.AKSESUAR1_ETIKET (not Turkish)") << "ST_SIPARIS"
                                                               << "AKSESUAR1_ETIKET"
                                                               << "WIN1254";
    QTest::newRow("STOCK_ITEMS.ITEM_NAME") << "STOCK_ITEMS"
                                           << "ITEM_NAME"
                                           << "PXW_TURK";
    QTest::newRow("STOCK_ACTION_TYPES.ACTION_WAY (WIN1254)") << "STOCK_ACTION_TYPES"
                                                             << "ACTION_WAY"
                                                             << "WIN1254";
}

void TstSchema::collations()
{
    QFETCH(QString, relation);
    QFETCH(QString, column);
    QFETCH(QString, collation);
    const QList<Field> cols = columnsOf(relation);
    auto it = std::find_if(cols.begin(), cols.end(), [&](const Field& f) { return f.name == column; });
    // Has to come before the next line: QVERIFY leaves the function on failure, so the end
    // iterator is never dereferenced when the column is missing.
    QVERIFY(it != cols.end());
    QCOMPARE(it->collation, collation);
}

void TstSchema::constraints_data()
{
    QTest::addColumn<QString>("expected");
    // The tag must be the exact constraint name, since constraints() searches by it. The
    // definition has to follow the format built there, down to the comma and blank between
    // columns.
    auto add = [](const char* name, const char* definition) { QTest::newRow(name) << QString::fromUtf8(definition); };
    add("PK_numune1", "numune: UNIQUE (KaliteKodu, DKI_DESIGN)");
    add("FK_NUMUNE_DKI_PRODUCER", "numune: FOREIGN KEY (DKI_PRODUCER) -> firma_bilgileri");
    add("FK_NUMUNE_DKI_CATEGORYID", "numune: FOREIGN KEY (DKI_CATEGORYID) -> DKI_CATEGORY");
    add("UQ_REPORTS_REPORTID", "reports: UNIQUE (ReportID)");
    // Unique on the pair: the same NUMUNE_ID may occur again with another FUAR_ID. The order of
    // the two names is the order in the index and is compared too.
    add("UQ_URUN_FIYAT_10", "URUN_FIYAT: UNIQUE (NUMUNE_ID, FUAR_ID)");
    add("UQ_STOCK_ITEMS_STOCK_CODE", "STOCK_ITEMS: UNIQUE (STOCK_CODE)");
    add("UQ_STOCK_ITEMS_BARCODE", "STOCK_ITEMS: UNIQUE (BARCODE)");
    add("UQ_STOCK_ITEMS_KARTELA_ID", "STOCK_ITEMS: UNIQUE (KARTELA_ID)");
    add("FK_STOCK_ITEMS", "STOCK_ITEMS: FOREIGN KEY (ITEM_GROUP_ID) -> STOCK_ITEM_GROUPS");
    add("FK_STOCK_ACTIONS", "STOCK_ACTIONS: FOREIGN KEY (ACTION_TYPE_ID) -> STOCK_ACTION_TYPES");
    add("FK_STOCK_ACTIONS1", "STOCK_ACTIONS: FOREIGN KEY (FIRMA_ID) -> firma_bilgileri");
    add("FK_STOCK_AD_ACTION_ID", "STOCK_ACTION_DETAILS: FOREIGN KEY (STOCK_ACTION_ID) -> STOCK_ACTIONS");
    add("FK_STOCK_AD_ITEM_ID", "STOCK_ACTION_DETAILS: FOREIGN KEY (STOCK_ITEM_ID) -> STOCK_ITEMS");
    add("FK_STOCK_AD_UNIT_ID", "STOCK_ACTION_DETAILS: FOREIGN KEY (STOCK_UNIT_ID) -> birim_tanimlari");
}

void TstSchema::constraints()
{
    QFETCH(QString, expected);
    // A foreign key has an index of its own, and the rdb$foreign_key entry of that index names the
    // index it refers to on the other table. The inner select follows this link to the table. A
    // UNIQUE constraint has no such link, so the fourth column is then null.
    Query c(SharedDatabase(),
            "select trim(rc.rdb$relation_name), trim(rc.rdb$constraint_type), trim(rc.rdb$index_name),"
            " (select trim(i2.rdb$relation_name) from rdb$indices i"
            "   join rdb$indices i2 on i2.rdb$index_name = i.rdb$foreign_key"
            "  where i.rdb$index_name = rc.rdb$index_name)"
            " from rdb$relation_constraints rc where rc.rdb$constraint_name = :n");
    c.setParams({QString::fromUtf8(QTest::currentDataTag())});
    c.execute();
    // Stops here if the constraint is missing, before row 0 is read below.
    QCOMPARE(c.recordCount(), 1);
    // The columns of a constraint are those of its index. They are looked up by index name, since
    // that may differ from the constraint name, and sorted by position so that the text is always
    // the same.
    Query s(SharedDatabase(),
            "select trim(rdb$field_name) from rdb$index_segments where rdb$index_name = :i"
            " order by rdb$field_position");
    s.setParams({c.value(0, 2)});
    s.execute();
    QStringList segments;
    for (int r = 0; r < s.recordCount(); ++r)
        segments << s.value(r, 0).toString();
    // For FK_STOCK_ACTIONS1 this gives "STOCK_ACTIONS: FOREIGN KEY (FIRMA_ID)", and the next step
    // adds " -> firma_bilgileri". Only the table referred to is shown, not its columns.
    QString actual =
        QStringLiteral("%1: %2 (%3)").arg(c.value(0, 0).toString(), c.value(0, 1).toString(), segments.join(", "));
    // Null for UNIQUE constraints, whose text therefore ends at the closing bracket.
    if (!c.isNull(0, 3))
        actual += " -> " + c.value(0, 3).toString();
    QCOMPARE(actual, expected);
}

void TstSchema::procedures_data()
{
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("outputs");
    // Two procedures must accept the same three parameters, so a change in one alone fails.
    const QStringList rights{"RIGHT_CODE VARCHAR(4)", "RIGHT_NAME VARCHAR(50)", "SIRA_NO SMALLINT"};
    // Seven output names that two procedures return as a block, in this order. Each adds its own
    // columns before and after it.
    const QStringList kartela = names("BARCODE ITEM_CODE ORIGIN DESIGN GRAMAJ COMPOSITION YARN_COUNTS");
    QTest::newRow("SP_USER_ADD_PRIVILAGE_ADMIN") << rights << QStringList();
    QTest::newRow("SP_USER_ADD_PRIVILAGE_STANDART") << rights << QStringList();
    QTest::newRow("SP_GET_KARTELA_URL") << QStringList{"NID INTEGER"} << QStringList{"URL VARCHAR(200)"};
    // The expected outputs are fourteen in all: NUMUNEID, the seven shared names and six more.
    // Only COLOR has a type, so only its length is checked.
    QTest::newRow("SP_DKI_GET_KARTELA") << QStringList{"NID INTEGER", "FIYAT_TIPI INTEGER"}
                                        << QStringList{"NUMUNEID"} + kartela
                                               + QStringList{"COLOR VARCHAR(4001)", "OFFER_PRICE", "PRICE_BIRIM",
                                                             "ODEME_SEKLI",         "INCOTERM",    "MIKTAR_BIRIM"};
    QTest::newRow("SP_DKI_GET_RENK_NO") << QStringList{"NID"} << QStringList{"COLOR"};
    QTest::newRow("sp_iu_kartela") << names(
        "KaliteKodu Width Weight Karisim KumasTanimi Varyant EnMamulTolerans GramajMamulTolerans Pus Fein"
        " KumasCinsi IplikNo") << QStringList();
    QTest::newRow("SP_DKI_ANALIZ") << QStringList()
                                   << names("FUARID FUAR CFIRMA C_ISTEK C_GONDERILEN CULKE M_ITEM_CODE M_DESIGN");
    QTest::newRow("SP_DKI_FUAR_NUMUNE")
        << QStringList{"TALEP_ID INTEGER"}
        << QStringList{"TALEPID"} + kartela
               + names("MIKTAR_BIRIM OFFER_PRICE PRICE_BIRIM ODEME_SEKLI INCOTERM COLOR MIKTAR NUMUNE_BIRIMI");
    // Empty lists are a real check: the comparison is ordered, so a parameter added to this
    // procedure would fail the row.
    QTest::newRow("SP_ST_SIPARIS_SUMMARY") << QStringList() << QStringList();
    QTest::newRow("SP_UPDATE_STOCK_ITEM_AMOUNT") << QStringList{"ID INTEGER"} << QStringList();
    QTest::newRow("SP_TBKS_LIST_BARCODE")
        << QStringList{"STOKANAID"}
        << names(
               "ID IRSALIYE_NO IRSALIYE_TARIHI HAREKET STOKCODE MIKTAR BIRIM BIRIMSTR KUMAS DESEN_NO VARYANT"
               " KAYIT_NO FIRMA OZEL_ALAN1 OZEL_ALAN2 BARCODE");
    QTest::newRow("SP_TBKS_CREATE_STOKCODE") << QStringList() << QStringList{"STOKCODE"};
}

void TstSchema::procedures()
{
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, outputs);
    const QString name = QString::fromUtf8(QTest::currentDataTag());
    // Checked on its own, because a missing procedure and one without parameters both give empty
    // lists. SP_ST_SIPARIS_SUMMARY would otherwise pass even if it did not exist.
    QCOMPARE(SelectValue("select count(*) from rdb$procedures where rdb$procedure_name = :n", {name}).toInt(), 1);
    // Ordered, because arguments are passed by position: two parameters that changed places would
    // receive each other's values.
    QCOMPARE(rendered(parametersOf(name, 0), inputs, true), inputs);
    QCOMPARE(rendered(parametersOf(name, 1), outputs, true), outputs);
}

void TstSchema::triggers_data()
{
    QTest::addColumn<QString>("relation");
    QTest::addColumn<QString>("event");
    // The expected event is BEFORE UPDATE, although the trigger's name may suggest another. The
    // tag is the name to search for, so keep the two as they are.
    QTest::newRow("NUMUNE_BI") << "numune"
                               << "BEFORE UPDATE";
    QTest::newRow("numune_AIU") << "numune"
                                << "AFTER INSERT OR UPDATE";
    QTest::newRow("UPT_STOCK_ITEM_AI") << "numune"
                                       << "AFTER INSERT";
    QTest::newRow("UPT_STOCK_ITEM_AU") << "numune"
                                       << "AFTER UPDATE";
    QTest::newRow("UPT_STOCK_ITEM_AD") << "numune"
                                       << "AFTER DELETE";
    QTest::newRow("UPT_STOCK_ITEM_AMOUNT_AI") << "STOCK_ACTION_DETAILS"
                                              << "AFTER INSERT";
    QTest::newRow("UPT_STOCK_ITEM_AMOUNT_AU") << "STOCK_ACTION_DETAILS"
                                              << "AFTER UPDATE";
    QTest::newRow("UPT_STOCK_ITEM_AMOUNT_AD") << "STOCK_ACTION_DETAILS"
                                              << "AFTER DELETE";
    // All three slots of the trigger type are in use here: 114 plus 1 is 115, binary 1110011,
    // which triggerEvent reads as INSERT, UPDATE and DELETE with AFTER.
    QTest::newRow("ST_SIPARIS_DETAY_AIUD") << "ST_SIPARIS_DETAY"
                                           << "AFTER INSERT OR UPDATE OR DELETE";
}

void TstSchema::triggers()
{
    QFETCH(QString, relation);
    QFETCH(QString, event);
    // A null in the inactive flag is read as 0, which means active.
    Query q(SharedDatabase(),
            "select trim(rdb$relation_name), rdb$trigger_type, coalesce(rdb$trigger_inactive, 0)"
            " from rdb$triggers where rdb$trigger_name = :n");
    q.setParams({QString::fromUtf8(QTest::currentDataTag())});
    q.execute();
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(q.value(0, 0).toString(), relation);
    // Compares the decoded wording and not the number, so a failure shows the actual events in
    // plain text.
    QCOMPARE(triggerEvent(q.value(0, 1).toInt()), event);
    // An inactive trigger is still listed with the right table and event but never fires, so its
    // state needs a check of its own.
    QCOMPARE(q.value(0, 2).toInt(), 0);
}

void TstSchema::rollCardGenerator()
{
    // Checks the existence first, so that a missing generator shows as a count of 0 and not as an
    // error in the statement below, which names it directly.
    QCOMPARE(SelectValue("select count(*) from rdb$generators where rdb$generator_name = :n",
                         {"CEKILIST_STOK_TANIMLARI_ID_GEN"})
                 .toInt(),
             1);
    // A step of 0 reads the generator without advancing it, so the check can be repeated. It
    // expects the value from the setup, and drawing a number from this generator earlier would
    // make it fail. The value is read as 64 bits, the size of a generator.
    QCOMPARE(SelectValue("select gen_id(CEKILIST_STOK_TANIMLARI_ID_GEN, 0) from rdb$database").toLongLong(), 100000);
}

void TstSchema::reports_data()
{
    // The tag holds the report ID. The 22 rows here are as many as the count demanded in
    // databaseWide, so together they leave no room for other reports; adding one means changing
    // both places.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");         // empty: the implementer's choice
    QTest::addColumn<QString>("description");  // empty: the implementer's choice
    // Leaving out the last arguments gives empty strings, which reports() takes as "do not
    // compare".
    auto add = [](const char* id, int type, const char* name = "", const char* description = "") {
        QTest::newRow(id) << type << QString::fromUtf8(name) << QString::fromUtf8(description);
    };
    // The names contain Turkish letters and pass through fromUtf8, so this source must stay saved
    // as UTF-8.
    add("RK0001", 1, "Etiket Tasarımı 1");
    add("RK0005", 1, "Etiket Tasarımı 2");
    add("RK0002", 2);
    add("RK0003", 3);
    add("RK0004", 3);
    add("RN0002", 3);
    add("RZ0001", 1);
    add("RZ0002", 1);
    add("RZ0003", 3);
    add("RZ0004", 3);
    add("RF0001", 1);
    add("RF0002", 1);
    add("DKI_U_ISTEK", 3);
    add("DKI_U_ISTEK_D", 3);
    add("RP1001", 1);
    add("RP1002", 1);
    add("RP1003", 1);
    add("RP1004", 1);
    add("RP1005", 1);
    // The blank at the end of the description belongs to the expected value. reports() compares
    // without trimming, so removing it here would fail the row.
    add("RP1006", 1, "Eksik Ürün Raporu", "Depo bazında eksik ürünlerin listelenmesini sağlar ");
    add("RP1007", 3, "Etiket Tasarımı (Gönderi)", "Gönderilen ürünler için etiket tasarımı ");
    add("RP1008", 1, "Fuar Ürün Fiyat Listesi", "Fuar için belirlenen fiyatların listelendiği rapor");
}

void TstSchema::reports()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(QString, description);
    // Names in quotes are case-sensitive in Firebird, which "reports" and "ReportID" need. The
    // unquoted NAME and DESCRIPTION are read as upper case, as they are stored.
    Query q(SharedDatabase(), "select \"TYPE\", NAME, DESCRIPTION from \"reports\" where \"ReportID\" = :id");
    q.setParams({QString::fromUtf8(QTest::currentDataTag())});
    q.execute();
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(q.value(0, 0).toInt(), type);
    // Applies to each report, also where the row leaves the wording open: a name is required, only
    // its text is free.
    QVERIFY(!q.value(0, 1).toString().isEmpty());
    if (!name.isEmpty())
        QCOMPARE(q.value(0, 1).toString(), name);
    // A missing description is accepted when the row gives none; unlike the name, it is not
    // required to have text.
    if (!description.isEmpty())
        QCOMPARE(q.value(0, 2).toString(), description);
}

// Creates a main() with a QCoreApplication, so the test runs without a display. The moc file has
// to be included at the end because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TstSchema)
#include "tst_schema.moc"
