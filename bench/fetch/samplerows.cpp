/*
 * Generates a wide table of made-up textile records for the benchmarks, together with the SQL to
 * create, fill and read it. One column list drives the three SQL texts, and row() supplies the
 * values in that same order, so the two have to be changed together. Every value follows from the
 * row's id alone, with no random source or clock, so the same ids give the same data in each run.
 * Text comes from fixed word lists, picked by scrambled bits of the id.
 */
#include "bench/fetch/samplerows.h"

#include <array>
#include <cstdint>

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>

#include "platform/db/decimal.h"

namespace orv::bench {

namespace {

// Both parts go into the SQL as they stand, the type with its constraints.
struct Column {
    const char* name;
    const char* type;
};

// The order is a contract with row(), which fills the columns by position. A new column needs a
// larger array size, an entry here and a value at the same place there; the text widths also limit
// what the word lists may contain.
constexpr std::array<Column, 40> kColumns{{
    {"ID", "INTEGER NOT NULL PRIMARY KEY"},
    {"CODE", "VARCHAR(20) NOT NULL"},
    {"NAME", "VARCHAR(60)"},
    {"FABRIC", "VARCHAR(40)"},
    {"COMPOSITION", "VARCHAR(120)"},
    {"COLOR_NAME", "VARCHAR(40)"},
    {"FINISH", "VARCHAR(50)"},
    {"CUSTOMER", "VARCHAR(80)"},
    {"CONTACT", "VARCHAR(50)"},
    {"EMAIL", "VARCHAR(60)"},
    {"ADDRESS", "VARCHAR(150)"},
    {"CITY", "VARCHAR(30)"},
    {"COUNTRY", "VARCHAR(30)"},
    {"NOTE", "VARCHAR(200)"},
    {"CURRENCY", "CHAR(3)"},
    {"KIND", "CHAR(1)"},
    {"SEASON", "CHAR(4)"},
    {"STATUS", "SMALLINT"},
    {"QTY", "INTEGER"},
    {"STOCK_CODE", "INTEGER"},
    {"GROUP_NO", "INTEGER"},
    {"COLOR_NO", "INTEGER"},
    {"WIDTH_CM", "INTEGER"},
    {"BARCODE", "BIGINT"},
    {"SERIAL_NO", "BIGINT"},
    {"REF_NO", "BIGINT"},
    {"PRICE", "NUMERIC(15,2)"},
    {"PRICE_EUR", "NUMERIC(15,2)"},
    {"PRICE_USD", "NUMERIC(15,2)"},
    {"COST", "NUMERIC(15,2)"},
    {"WEIGHT_GM", "NUMERIC(15,2)"},
    {"DISCOUNT", "NUMERIC(15,2)"},
    {"RATE", "DOUBLE PRECISION"},
    {"RATIO", "DOUBLE PRECISION"},
    {"SHRINK", "DOUBLE PRECISION"},
    {"CREATED_ON", "DATE"},
    {"SHIPPED_ON", "DATE"},
    {"DUE_ON", "DATE"},
    {"CREATED_AT", "TIMESTAMP"},
    {"CHANGED_AT", "TIMESTAMP"},
}};

// The Turkish letters outside ASCII make the text pass through a real character set conversion.
const QStringList kFabrics{u"Keten"_qs,    u"Pamuklu Poplin"_qs, u"İpek Şifon"_qs,  u"Yün Kaşe"_qs,
                           u"Gabardin"_qs, u"Çizgili Oxford"_qs, u"Örme Süprem"_qs, u"Jakarlı Döşemelik"_qs,
                           u"Kadife"_qs,   u"Şönil"_qs};
const QStringList kColors{u"Kırmızı"_qs,    u"Lacivert"_qs,     u"Açık Gri"_qs,  u"Buğday"_qs,
                          u"Yağ Yeşili"_qs, u"Şarap"_qs,        u"Kiremit"_qs,   u"Ekru"_qs,
                          u"Füme"_qs,       u"Çağla Yeşili"_qs, u"Gül Kurusu"_qs};
// row() adds these entries whole. Put through QString::arg() with another arg() chained after it,
// a part such as %55 would be taken for a place marker.
const QStringList kCompositions{
    u"%55 Pamuk %45 Polyester"_qs, u"%100 Keten"_qs,
    u"%70 Viskon %30 İpek"_qs,     u"%98 Pamuk %2 Elastan"_qs,
    u"%80 Yün %20 Poliamid"_qs,    u"%60 Organik Pamuk %35 Lyocell %5 Elastan, OEKO-TEX sertifikalı"_qs};
const QStringList kFinishes{u"Yıkanmış"_qs,
                            u"Şardonlu"_qs,
                            u"Kalandırlı"_qs,
                            u"Su itici apre"_qs,
                            u"Yumuşak tuşe"_qs,
                            u"Merserize"_qs,
                            u"Sanforlu, çekmezlik garantili"_qs};
const QStringList kCustomers{u"Özgür Tekstil Ltd. Şti."_qs,
                             u"Çağdaş Konfeksiyon A.Ş."_qs,
                             u"Güneş Örme Sanayi ve Ticaret A.Ş."_qs,
                             u"Işık Dokuma"_qs,
                             u"Ağaoğlu Moda Tasarım"_qs,
                             u"Şahin Kumaşçılık"_qs,
                             u"Doğan Hazır Giyim İthalat İhracat Ltd. Şti."_qs};
const QStringList kContacts{u"Ayşe Yılmaz"_qs, u"Mehmet Öztürk"_qs, u"Gülşen Çelik"_qs,
                            u"İbrahim Şen"_qs, u"Şükrü Doğru"_qs,   u"Çiğdem Akgül"_qs};
// Runs parallel to kContacts: row() uses one index for both, so an address matches its contact.
// Both lists need the same length, which row() has written out as 6.
const QStringList kMailboxes{u"ayse.yilmaz"_qs, u"mehmet.ozturk"_qs, u"gulsen.celik"_qs,
                             u"ibrahim.sen"_qs, u"sukru.dogru"_qs,   u"cigdem.akgul"_qs};
const QStringList kStreets{u"Organize Sanayi Bölgesi 4. Cadde"_qs, u"Atatürk Bulvarı"_qs, u"Çırçır Sokak"_qs,
                           u"İnönü Caddesi Güzeltepe İş Merkezi"_qs, u"Şehit Öğretmen Sokak"_qs};
const QStringList kCities{u"İstanbul"_qs,      u"İzmir"_qs, u"Bursa"_qs, u"Denizli"_qs,  u"Gaziantep"_qs,
                          u"Kahramanmaraş"_qs, u"Uşak"_qs,  u"Çorlu"_qs, u"Tekirdağ"_qs, u"Adana"_qs};
const QStringList kCountries{u"Türkiye"_qs, u"Almanya"_qs,          u"İtalya"_qs,   u"Fransa"_qs,
                             u"İspanya"_qs, u"Birleşik Krallık"_qs, u"Hollanda"_qs, u"Polonya"_qs};
// Each entry ends in a space so that note() can join them directly. The longest has 59 characters
// with that space, so three of them, trimmed, come to at most 176 and fit NOTE's VARCHAR(200).
const QStringList kNotes{u"Numune kartı gönderildi; müşteri renk onayını bekliyor. "_qs,
                         u"Fuarda gösterildi, sipariş görüşmesi sürüyor. "_qs,
                         u"Çekme testi %3'ün altında, gramaj toleransı artı eksi 5 g. "_qs,
                         u"İkinci kalite top ayrıldı, değişim istendi. "_qs};
// These three lists feed CHAR columns, and each entry has exactly its column's width in
// characters.
const QStringList kCurrencies{u"TRY"_qs, u"EUR"_qs, u"USD"_qs};
const QStringList kKinds{u"D"_qs, u"Ö"_qs, u"K"_qs};
const QStringList kSeasons{u"İY25"_qs, u"SK25"_qs, u"İY26"_qs};

// The list must not be empty, as its size is the divisor. With three entries, n = 7 picks index 1.
// The reference points into the list, so the list has to outlive it.
const QString& pick(const QStringList& list, std::uint32_t n) { return list[qsizetype(n % list.size())]; }

// A cheap, stable scramble so neighbouring rows do not repeat each other.
std::uint32_t mix(std::uint32_t x)
{
    // Each step can be undone (a shift folded in by XOR, a multiplication by an odd number modulo
    // 2^32), so two different inputs never give the same result. Zero stays zero.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// The amount is in hundredths, matching NUMERIC(15,2): 12345 units are 123.45.
QVariant money(qint64 units) { return QVariant::fromValue(db::Decimal{units, 2}); }

// An empty QVariant is what stands for SQL null. The value is computed by the caller in either
// case.
QVariant orNull(bool isNull, const QVariant& value) { return isNull ? QVariant() : value; }

QString note(std::uint32_t h)
{
    QString s;
    // Joins one to three sentences, each picked from the hash shifted by another 8 bits. For h =
    // 5, 5 % 3 = 2 gives three rounds, with entries 1, 0 and 0, so a sentence can repeat.
    for (std::uint32_t i = 0; i <= h % 3; ++i)
        s += pick(kNotes, h >> (8 * i));
    return s.trimmed();
}

}  // namespace

int SampleRows::columnCount() { return int(kColumns.size()); }

QString SampleRows::createTable(const QString& table)
{
    QStringList defs;
    for (const Column& c : kColumns)
        defs << QStringLiteral("%1 %2").arg(QLatin1StringView(c.name), QLatin1StringView(c.type));
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(table, defs.join(u", "));
}

// Names the columns instead of using an asterisk, so the result's order is fixed by kColumns.
QString SampleRows::selectAll(const QString& table)
{
    QStringList names;
    for (const Column& c : kColumns)
        names << QLatin1StringView(c.name);
    return QStringLiteral("SELECT %1 FROM %2").arg(names.join(u", "), table);
}

// One marker per column, so a list from row() can be bound as it is, first value to first marker.
QString SampleRows::insert(const QString& table)
{
    QStringList names;
    QStringList markers;
    for (const Column& c : kColumns) {
        names << QLatin1StringView(c.name);
        markers << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(u", "), markers.join(u", "));
}

// Works from two hashes: h scrambles the id and g scrambles h. Columns taking different remainders
// or shifts of them vary without a state carried from row to row, so rows can be made in any
// order.
QVariantList SampleRows::row(int id)
{
    const std::uint32_t h = mix(std::uint32_t(id));
    const std::uint32_t g = mix(h);
    // Offsets run from 0 to 2399 days, so the dates lie between 1 January 2019 and 27 July 2025.
    const QDate created = QDate(2019, 1, 1).addDays(qint64(h % 2400));
    // A day has 86,400,000 ms, so the remainder is always a valid time of day.
    const QTime at = QTime::fromMSecsSinceStartOfDay(int(g % 86'400'000u));
    const QString& fabric = pick(kFabrics, h);
    const QString& color = pick(kColors, g);
    const int contact = int(g % 6);
    QVariantList v;
    v.reserve(columnCount());
    // The values follow kColumns exactly. Nulls come at fixed steps of the id, a different step
    // for each nullable value: id 12 has no NOTE (12 % 3 = 0) and no DISCOUNT (12 % 4 = 0), but
    // has the other four. For the serial number h is widened before it is multiplied by 1,000, as
    // the product would not fit in 32 bits. The id is padded to seven digits, so 42 gives a code
    // starting KRT-0000042.
    v << id << QStringLiteral("KRT-%1-%2").arg(id, 7, 10, QLatin1Char('0')).arg(h % 100, 2, 10, QLatin1Char('0'))
      << QStringLiteral("%1 %2 %3 gr/m²").arg(fabric, color).arg(120 + h % 300) << fabric << pick(kCompositions, g >> 3)
      << color << pick(kFinishes, h >> 5) << pick(kCustomers, g >> 7) << orNull(id % 11 == 0, kContacts[contact])
      << QStringLiteral("%1@%2.com.tr").arg(kMailboxes[contact], QStringLiteral("musteri%1").arg(g % 500))
      << QStringLiteral("%1 No: %2 Kat: %3").arg(pick(kStreets, h >> 9)).arg(1 + g % 250).arg(1 + h % 9)
      << pick(kCities, g >> 11) << pick(kCountries, h >> 13) << orNull(id % 3 == 0, note(g))
      << pick(kCurrencies, h >> 2) << pick(kKinds, g >> 2) << pick(kSeasons, h >> 4) << int(h % 5) << int(g % 10'000)
      << int(100'000 + h % 900'000) << int(g % 40) << int(h % 1'000) << int(90 + g % 240)
      << qlonglong(8'690'000'000'000LL + id) << qlonglong(h) * 1'000LL + id % 1'000 << qlonglong(g)
      << money(qint64(h % 2'000'000)) << money(qint64(g % 300'000)) << money(qint64(h % 350'000))
      << money(qint64(g % 1'500'000)) << money(qint64(10'000 + h % 50'000))
      << orNull(id % 4 == 0, money(qint64(g % 2'500))) << 30.0 + double(h % 10'000) / 997.0
      << orNull(id % 13 == 0, double(g % 1'000) / 1'000.0) << double(h % 70) / 10.0 << created
      << orNull(id % 5 == 0, created.addDays(qint64(g % 60)))
      << orNull(id % 7 == 0, created.addDays(30 + qint64(h % 90))) << QDateTime(created, at)
      << QDateTime(created.addDays(qint64(g % 400)), at.addSecs(int(h % 3'600)));
    return v;
}

// Ids are consecutive: rows(1, 3) gives 1, 2 and 3. ID is the primary key, so batches meant for
// one table must not overlap. A count of 0 gives an empty list.
QList<QVariantList> SampleRows::rows(int firstId, int count)
{
    QList<QVariantList> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out << row(firstId + i);
    return out;
}

}  // namespace orv::bench
