/*
 * Fills the database the workstations then work on, with rows computed from a loop counter so that
 * the same sizes give the same data. seed runs the stock benchmark's seeding first, adds rolls,
 * samples and the rows each workstation needs, and commits at the end. The bulk rows are made by
 * scripts that loop inside the server, which saves a round trip per row. Several formulas here are
 * repeated by the workstations and the checks, so both sides have to change together.
 */
#include "bench/load/loadseed.h"

#include "bench/stock/stockseed.h"
#include "core/data/passwordhash.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace loadbench {

namespace {

// Text without parameters goes in raw mode, because the scripts use names such as :i for their own
// variables and these must reach the server as written. Passing a parameter list switches to
// parsing.
void run(orv::db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    orv::db::Query q(c, sql, params.isEmpty() ? orv::db::ParamMode::Raw : orv::db::ParamMode::Parse);
    if (!params.isEmpty())
        q.setParams(params);
    q.execute();
}

// Station::rollBarcode repeats this number as a literal 2000 when it computes barcodes; with a
// different value here the scanned codes would no longer match the rolls.
constexpr int kRollCards = 2000;
constexpr int kRollReceipts = 200;

// As the roll benchmark: style-1 rolls, quantities over 1 to 90 in quarters,
// so several rolls share a barcode as in a real store.
void seedRolls(orv::db::Connection& c, int rolls, int workstations)
{
    run(c, QStringLiteral("execute block as declare i integer = 0; begin while (i < %1) do begin "
                          "insert into CEKILIST_STOK_TANIMLARI (STOKCODE, FIRMA, KUMAS, DESEN_NO, VARYANT) values "
                          "('1' || (200001 + :i), 'Tedarikçi ' || mod(:i, 40), 'Kumaş ' || mod(:i, 300), 'D-' || :i, "
                          "'V-' || mod(:i, 12)); i = i + 1; end end")
               .arg(kRollCards));
    // These IDs run from 2 to 201, clear of the workstations' own documents, which start at 1000.
    run(c, QStringLiteral("execute block as declare i integer = 0; begin while (i < %1) do begin "
                          "insert into CEKILIST_STOK_ANA (ID, IRSALIYE_NO, IRSALIYE_TARIHI, HAREKETID) values (:i + 2, "
                          "'G-' || :i, '2026-03-01', 100); i = i + 1; end end")
               .arg(kRollReceipts));
    for (int w = 0; w < workstations; ++w)
        run(c, QStringLiteral("insert into CEKILIST_STOK_ANA (ID, IRSALIYE_NO, IRSALIYE_TARIHI, HAREKETID) values "
                              "(%1, 'Y-%2', '2026-03-02', 200)")
                   .arg(rollIssueDocument(w))
                   .arg(w + 1));
    // For i = 5 the width is w = 6, f = 25 and the code is 1200006, giving roll ID 6 with quantity
    // 6.25 and barcode 120000606252. The three remainders (2000, 90 and 4) repeat together every
    // 18000 rolls, so with 20000 rolls the first 2000 share their barcodes with the last 2000.
    run(c, QStringLiteral("execute block as declare i integer = 0; declare w integer; declare f integer; declare c "
                          "varchar(7); begin while (i < %1) do begin w = mod(:i, 90) + 1; f = mod(:i, 4) * 25; "
                          "c = '1' || (200001 + mod(:i, %2)); insert into CEKILIST_STOK (ID, BARCODE, STOKCODE, MIKTAR, "
                          "BIRIM, STOKANAID, TOP_NO) values (:i + 1, :c || lpad(:w, 2, '0') || lpad(:f, 2, '0') || "
                          "'2', :c, :w + :f / 100.0, '2', 2 + mod(:i, %3), :i + 1); i = i + 1; end end")
               .arg(rolls)
               .arg(kRollCards)
               .arg(kRollReceipts));
}

// As the scan benchmark: knitted samples through the sample table's own
// triggers, fair prices on every other sample; woven products beside them.
void seedSamples(orv::db::Connection& c, const SeedSize& size)
{
    run(c, QStringLiteral("insert into \"fuar_tanimlari\" (\"FuarID\", \"Fuar\") values (%1, 'İSTANBUL FUARI')")
               .arg(kFair));
    // SIPARIS_NO has to equal what initialOrderNo returns, such as SEED-10000 for sample 10000,
    // because the check of the edits starts its chain from that value.
    run(c, QStringLiteral("execute block as declare i integer = 0; begin while (i < %1) do begin "
                          "insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", NTYPE, \"Pus\", \"Fein\", "
                          "\"EnMamul\", \"GramajMamul\", \"IplikNo\", \"Karisim\", SIPARIS_NO) values (%2 + :i, 'ÖR-' "
                          "|| (%2 + :i), 1, '30', '28', 150 + mod(:i, 40), 140 + mod(:i, 200), '30/1', '%100 PAMUK', "
                          "'SEED-' || (%2 + :i)); i = i + 1; end end")
               .arg(size.samples)
               .arg(kFirstSample));
    // Uses every second sample ID: 2000 prices cover 10000, 10002 and so on up to 13998. That is
    // the range the knitted requests draw from, so about half of their samples have a fair price.
    // There must be about twice as many samples as prices.
    run(c, QStringLiteral("execute block as declare i integer = 0; begin while (i < %1) do begin "
                          "insert into URUN_FIYAT (ID, NUMUNE_ID, FUAR_ID, BIRIM_FIYAT, FIYAT_BIRIM_ID, "
                          "SATIS_BIRIM_ID) values (:i + 1, %2 + 2 * :i, %3, 5 + mod(:i, 30), 2, 2100); i = i + 1; "
                          "end end")
               .arg(size.prices)
               .arg(kFirstSample)
               .arg(kFair));
    // Shares the table with the knitted samples and is told apart by NTYPE 2. The IDs start at
    // 500000, so up to 490000 knitted samples fit below them.
    run(c, QStringLiteral("execute block as declare i integer = 0; begin while (i < %1) do begin "
                          "insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", DKI_ITEM_CODE, DKI_DESIGN, NTYPE, "
                          "DKI_OFFER_PRICE_1, DKI_OFFER_PRICE_1_BIRIM) values (%2 + :i, 'WV-' || :i, 'WV-' || :i || "
                          "'-K', 'D' || mod(:i, 50), 2, 4 + mod(:i, 9), 2); i = i + 1; end end")
               .arg(size.wovenSamples)
               .arg(kFirstWoven));
}

// Gives each workstation a user to log in as and two document headers. The headers must exist
// beforehand, as the issue and transfer operations only insert lines under them.
void seedWorkstations(orv::db::Connection& c, int workstations)
{
    for (int w = 0; w < workstations; ++w) {
        run(c, QStringLiteral("insert into USERS (ID_USER, USERNAME, \"PASSWORD\", ADI_SOYADI, ID_USER_GROUP, PASIF, "
                              "ILKGIRIS) values (?, ?, ?, ?, 1, 0, 1)"),
            {100 + w, userName(w), PasswordHash(kPassword), QStringLiteral("İstasyon %1").arg(w + 1)});
        run(c, QStringLiteral("insert into STOCK_ACTIONS (ID, ACTION_TYPE_ID, ACTION_CODE, ACTION_DATE, FIRMA_ID) "
                              "values (%1, 201, 'C-%2', current_date, 999)")
                   .arg(issueDocument(w))
                   .arg(w + 1));
        run(c, QStringLiteral("insert into STOCK_ACTIONS (ID, ACTION_TYPE_ID, ACTION_CODE, ACTION_DATE, FIRMA_ID) "
                              "values (%1, 301, 'T-%2', current_date, 999)")
                   .arg(transferDocument(w))
                   .arg(w + 1));
    }
}

}  // namespace

// Counts from one and pads to two digits: workstation 0 is "istasyon01". The login types the same
// name, so the seeded user and the typed one agree.
QString userName(int workstation) { return QStringLiteral("istasyon%1").arg(workstation + 1, 2, 10, QLatin1Char('0')); }

void seed(orv::db::Connection& c, const SeedSize& size, int workstations)
{
    stockbench::SeedSize stock;
    stock.cards = size.cards;
    stock.lines = size.lines;
    stockbench::seed(c, stock);
    seedRolls(c, size.rolls, workstations);
    seedSamples(c, size);
    seedWorkstations(c, workstations);
    // The workstations use connections of their own and see the rows only once they are committed.
    c.transaction().commit();
}

}  // namespace loadbench
