/*
 * Times the saving of a receipt through the program's own dialog against a replay of the same
 * statements through the raw client. saveReceipt hands compareSave two callbacks, one that fills
 * and saves a dialog and one that removes the receipt again. Both work through the global
 * DataModul, which must therefore point to a connected module. docsSave uses the current one,
 * while docsSaveTcp prepares a server database, runs the same measurement through a second module
 * and then puts the first one back.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>

#include "bench/fetch/rawclient.h"
#include "bench/fetch/rawreplay.h"
#include "bench/stock/stockparts.h"
#include "bench/stock/stockseed.h"
#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "core/data/installconfig.h"
#include "platform/db/query.h"
#include "platform/uikit/editors/lookupcombo.h"
#include "platform/uikit/grid/childrowgrid.h"
#include "stock/general/stockdocheader.h"
#include "stock/general/stockdoctexts.h"
#include "stock/general/tfrmstokhareketiu.h"
#include "tests/support/testdb.h"

namespace stockbench {

namespace {

const QStringList kSavedTables = {QStringLiteral("STOCK_ACTION_DETAILS"), QStringLiteral("STOCK_ACTIONS"),
                                  QStringLiteral("STOCK_ITEMS")};

// Medians of this many saves of each side.
constexpr int kSaveRounds = 5;

// Counts the lines of every document, so callers use the difference between two counts.
int lineCount() { return SelectValue(QStringLiteral("select count(*) from STOCK_ACTION_DETAILS")).toInt(); }

// "Kaydet" of a receipt of that many lines through the data module's
// connection against the same statements through the raw client, each on
// the database as it was before the save: after each side the receipt goes
// again (its lines' triggers undo the card totals), and the replay writes
// it under the same keys. Keys are printed under the prefix.
void saveReceipt(int lines, int cards, const char* prefix)
{
    using Col = TfrmStokHareketIU::Column;
    // Returns the joined bytes by value: "tcp_" and "save_ms" give "tcp_save_ms". The constData()
    // calls below stay valid because the temporary lives until the end of each print statement.
    const auto key = [prefix](const char* name) { return QByteArray(prefix) + name; };
    // Taken once for all rounds, so each undo has to bring the table back to this count or the
    // next check fails.
    const int before = lineCount();
    const auto save = [&](orv::bench::Recording& recording) {
        // Each save gets a new dialog, filled before the clock starts, so the figure covers the
        // click alone.
        TfrmStokHareketIU dialog;
        dialog.Hazirla(StockDocTexts::kTitleReceiptNew, QStringLiteral("i"), QString(), -1,
                       StockDocTexts::kGuideReceiptNew);
        dialog.show();
        QCoreApplication::processEvents();
        dialog.header->cbTip->setValue(100);
        for (int i = 0; i < lines; ++i) {
            QVariantList values(Col::Aciklama + 1);
            // Spreads the lines over the cards: 0, 97, 194 and so on. With 20,000 cards and 200
            // lines the last is 19303, so no card repeats. The number of cards must not be zero.
            const int n = (i * 97) % cards;
            values[Col::StockItemId] = 1000 + n;
            values[Col::StokKodu] = stockCode(n);
            values[Col::Miktar] = 1.5 + i % 10;
            values[Col::Birim] = 3000;
            values[Col::GirisDepo] = kFirstDepot + i % kDepots;
            values[Col::Fiyat] = 12.25;
            dialog.grid->appendRow(values);
        }
        // The recording starts before the timer and stops after the time is read, which keeps its
        // own start and stop out of the measured time.
        recording.start();
        QElapsedTimer timer;
        timer.start();
        dialog.btnKaydet->click();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        recording.stop();
        // click() returns normally even when the dialog did not accept, so without this check a
        // refused save would count as a very fast one.
        if (dialog.result() != QDialog::Accepted)
            throw std::runtime_error("the receipt was not saved");
        return ms;
    };
    const auto undo = [&] {
        // Checked before anything is deleted: had the save written nothing, the highest document
        // number below would belong to an older document.
        if (lineCount() - before != lines)
            throw std::runtime_error("the receipt was not written whole");
        const QVariant document = SelectValue(QStringLiteral("select max(STOCK_ACTION_ID) from STOCK_ACTION_DETAILS"));
        // The lines go first, while the header they name is still there; both are found by the
        // same document key.
        for (const char* sql :
             {"delete from STOCK_ACTION_DETAILS where STOCK_ACTION_ID = ?", "delete from STOCK_ACTIONS where ID = ?"}) {
            orv::db::Query remove(DataModul->cnn, QString::fromLatin1(sql));
            remove.setParams({document});
            remove.execute();
        }
        DataModul->cnn.transaction().commitRetaining();
    };
    const orv::bench::SaveComparison figures =
        orv::bench::compareSave(DataModul->cnn, kSavedTables, kSaveRounds, save, undo);
    print(key("save_lines").constData(), QString::number(lines));
    print(key("save_rounds").constData(), QString::number(kSaveRounds));
    print(key("save_statements").constData(), QString::number(figures.statements));
    print(key("save_statement_texts").constData(), QString::number(figures.texts));
    print(key("save_ms").constData(), figures.layerMs);
    print(key("save_statements_span_ms").constData(), figures.spanMs);
    print(key("save_raw_ms").constData(), figures.rawMs);
    orv::bench::printRange(QString::fromLatin1(key("save_ms")), figures.runs.ours);
    orv::bench::printRange(QString::fromLatin1(key("save_raw_ms")), figures.runs.reference);
    print(key("save_ratio").constData(), figures.ratio());
}

}  // namespace

void docsSave(int lines, int cards) { saveReceipt(lines, cards, ""); }

// The same save with the data module on the Firebird server: a database of
// the full schema holding the cards and depots the receipt names.
void docsSaveTcp(int lines, int cards)
{
    InstallConfig config;
    // Fills in the user and password of config, so it has to run before the data module is built
    // from it. A null result means the reason for skipping is already printed.
    const std::unique_ptr<orv::test::TestDatabase> server =
        serverDatabase("tcp_save", QStringLiteral("bench_stock_save"), config);
    if (!server)
        return;
    // The data module further down is also called server and hides this pointer, so the database
    // is reached through db.
    const orv::test::TestDatabase& db = *server;
    {
        orv::db::Connection c;
        c.open(db.params());
        // Starts at 1, so the first depot is not inserted, though the receipt's lines use it too
        // and count on the created schema for it. Titles run from "Depo 2".
        for (int d = 1; d < kDepots; ++d)
            run(c, QStringLiteral("insert into STOCK_PLACE (ID, TITLE) values (%1, 'Depo %2')")
                       .arg(kFirstDepot + d)
                       .arg(d + 1));
        // One block makes all the cards without a round trip for each. Ids and codes have to match
        // those saveReceipt derives from n: i = 7 gives id 1007, group 1002, code S000007 and unit
        // 3000.
        run(c, QStringLiteral("execute block as declare i integer = 0; begin while (i < %1) do begin "
                              "insert into STOCK_ITEMS (ID, ITEM_GROUP_ID, ITEM_NAME, BARCODE, STOCK_CODE, "
                              "\"ACTIVE\", STOCK_UNIT_ID) values (1000 + :i, 1001 + mod(:i, 2), 'Kumaş ' || :i, "
                              "'869' || lpad(:i, 9, '0'), 'S' || lpad(:i, 6, '0'), 1, iif(mod(:i, 3) = 0, 3001, "
                              "3000)); i = i + 1; end end")
                   .arg(cards));
        c.close();
    }
    // Kept because saveReceipt reaches its connection through the global, which has to stand for
    // the server module during the measurement.
    TDataModul* embedded = DataModul;
    {
        TDataModul server(config);
        const QString location = db.params().database;
        server.locationReader = [location] { return location; };
        server.UName = embedded->UName;
        server.UAdiSoyadi = embedded->UAdiSoyadi;
        if (!server.ConnectDatabase())
            throw std::runtime_error("the server database did not open");
        saveReceipt(lines, cards, "tcp_");
        // Closed before the test database object goes, which lives until the function returns.
        server.cnn.close();
    }
    // The server module is gone after the block, and the parts that run next need the embedded
    // one.
    DataModul = embedded;
}

}  // namespace stockbench
