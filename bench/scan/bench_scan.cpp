// bench_scan: the request dialog over a database of 100,000 knitted samples
// and 10,000 fair prices. Times Enter in the barcode field until the new line
// is painted, over 1,000 scans of a realistic mix (sample IDs with and
// without a price at the active place, quality codes, unknown texts), and
// the save of a request of 50 lines against the same statements through the
// raw client.

#include <algorithm>
#include <cstdio>
#include <random>
#include <sys/resource.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "bench/benchoutput.h"
#include "bench/fetch/rawclient.h"
#include "bench/fetch/rawreplay.h"
#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "platform/db/query.h"
#include "platform/uikit/grid/childrowgrid.h"
#include "samples/requests/tfrmfuartakipiu.h"
#include "tests/support/schemafixture.h"

namespace {

constexpr int kFair = 1;
constexpr int kFirstSample = 10000;
constexpr int kSaveLines = 50;
// One round's two saves differ by up to a factor of 1.7 on a shared machine
// (the disk at the commit, the neighbours), and a round's own ratio ranges
// from 0.2 to 6 over a run: the median of many rounds. Even 51 leave it
// moving by up to a quarter between quiet runs, the disk's flush deciding.
constexpr int kSaveRounds = 51;
const QStringList kSavedTables = {QStringLiteral("\"fuar_talep\""), QStringLiteral("\"fuar_numune\"")};

void print(const char* key, const QString& value) { orv::bench::print(QString::fromLatin1(key), value); }
void print(const char* key, double value) { print(key, QString::number(value, 'f', 3)); }

void run(const QString& sql)
{
    const QString result = ExecuteSQL(sql);
    if (result != u"0")
        throw std::runtime_error(result.toStdString());
}

// Samples go in through the sample table's own triggers (swatch row and stock
// card), in one block so the fixture takes seconds rather than minutes.
void seed(int samples, int prices)
{
    run(QStringLiteral("insert into \"fuar_tanimlari\" (\"FuarID\", \"Fuar\") values (1, 'İSTANBUL FUARI')"));
    run(QStringLiteral("insert into \"fuar_tanimlari\" (\"FuarID\", \"Fuar\") values (2, 'SHOWROOM')"));
    run(QStringLiteral("execute block as declare i integer = 0; begin "
                       "while (i < %1) do begin "
                       "insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", NTYPE, \"Pus\", \"Fein\", \"EnMamul\", "
                       "\"GramajMamul\", \"IplikNo\", \"Karisim\") values (%2 + :i, 'ÖR-' || (%2 + :i), 1, '30', '28', "
                       "150 + mod(:i, 40), 140 + mod(:i, 200), '30/1', '%100 PAMUK'); "
                       "i = i + 1; end end")
            .arg(samples)
            .arg(kFirstSample));
    // Prices spread over the two places; every other sample of the first
    // 2 x prices has one, alternately at the fair and at the showroom.
    run(QStringLiteral("execute block as declare i integer = 0; begin "
                       "while (i < %1) do begin "
                       "insert into URUN_FIYAT (ID, NUMUNE_ID, FUAR_ID, BIRIM_FIYAT, FIYAT_BIRIM_ID, SATIS_BIRIM_ID) "
                       "values (:i + 1, %2 + 2 * :i, 1 + mod(:i, 2), 5 + mod(:i, 30), 2, 2100); "
                       "i = i + 1; end end")
            .arg(prices)
            .arg(kFirstSample));
    DataModul->cnn.transaction().commitRetaining();
}

TfrmFuarTakipIU* openDialog()
{
    auto* dialog = new TfrmFuarTakipIU;
    dialog->ActiveFuarID = kFair;
    dialog->Hazirla2();
    dialog->Hazirla(QStringLiteral("Kayıt Ekle"), QStringLiteral("i"), QString(), -1, QString());
    dialog->show();
    QCoreApplication::processEvents();
    return dialog;
}

// The scanned texts: 40 % IDs that have a price here, 10 % IDs without one,
// 40 % quality codes, 10 % texts that are no sample.
QStringList scanMix(int count, int samples, int prices)
{
    std::mt19937 random(20261216);
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        const int kind = int(random() % 10);
        const int n = int(random() % unsigned(samples));
        if (kind < 4)
            texts << QString::number(kFirstSample + 4 * int(random() % unsigned(prices / 2)));
        else if (kind < 5)
            texts << QString::number(kFirstSample + 2 * prices + n % (samples - 2 * prices));
        else if (kind < 9)
            texts << QStringLiteral("ÖR-%1").arg(kFirstSample + n);
        else
            texts << QStringLiteral("YOK-%1").arg(n);
    }
    return texts;
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

// One scan's time, and its two parts: Enter handled (the statements, the
// line into the grid) and the grid painted. The waits count the main
// thread's voluntary context switches: each is a wait on another thread
// (the painter's helper threads, the engine's), whose time follows how busy
// the machine is rather than the scan; the time off the processor is the
// scan's time less the main thread's own processor time (those waits, and
// the moments the thread was preempted).
struct ScanTime {
    double ms = 0;
    double enterMs = 0;
    double paintMs = 0;
    double offCpuMs = 0;
    long waits = 0;
};

struct ThreadUsage {
    long voluntarySwitches = 0;
    double cpuMs = 0;
};

ThreadUsage threadUsage()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return {usage.ru_nvcsw, ms(usage.ru_utime) + ms(usage.ru_stime)};
}

// Enter in the barcode field until the grid has painted the new line.
ScanTime timeScan(TfrmFuarTakipIU* dialog, const QString& text)
{
    dialog->EKaliteKodu->setText(text);
    const int rows = dialog->tvKumas->rowCount();
    ScanTime t;
    const ThreadUsage before = threadUsage();
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(dialog->EKaliteKodu, Qt::Key_Return);
    const qint64 entered = timer.nsecsElapsed();
    dialog->tvKumas->table()->viewport()->repaint();
    const qint64 painted = timer.nsecsElapsed();
    const ThreadUsage after = threadUsage();
    t.waits = after.voluntarySwitches - before.voluntarySwitches;
    t.ms = double(painted) / 1e6;
    t.offCpuMs = std::max(0.0, t.ms - (after.cpuMs - before.cpuMs));
    t.enterMs = double(entered) / 1e6;
    t.paintMs = double(painted - entered) / 1e6;
    if (dialog->tvKumas->rowCount() != rows + 1)
        throw std::runtime_error("the scan added no line");
    return t;
}

// "Kaydet" of a request of 50 scanned lines against the same statements
// through the raw client, each on the database as it was before the save:
// after each side the request goes again, and the replay writes it under
// the same keys. The save is timed until the dialog says the request is
// saved; the closing of the window after it is no part of the save the
// reference replays, and goes into closing (from saved to closed).
orv::bench::SaveComparison compareSave(const QStringList& texts, std::vector<double>& closing)
{
    const auto filled = [&] {
        std::unique_ptr<TfrmFuarTakipIU> dialog(openDialog());
        for (int i = 0; i < kSaveLines; ++i)
            timeScan(dialog.get(), texts[i]);
        return dialog;
    };
    const auto save = [&](orv::bench::Recording& recording) {
        const std::unique_ptr<TfrmFuarTakipIU> dialog = filled();
        QElapsedTimer timer;
        qint64 savedNs = -1;
        QObject::connect(dialog.get(), &TInsertEditForm::saved, [&] { savedNs = timer.nsecsElapsed(); });
        recording.start();
        timer.start();
        dialog->btnKaydet->click();
        const qint64 closedNs = timer.nsecsElapsed();
        recording.stop();
        if (savedNs < 0)
            throw std::runtime_error("the request was not saved");
        closing.push_back(double(closedNs - savedNs) / 1e6);
        return double(savedNs) / 1e6;
    };
    const auto undo = [] {
        const int stored = SelectValue(QStringLiteral("select count(*) from \"fuar_numune\"")).toInt();
        if (stored != kSaveLines)
            throw std::runtime_error("the request of 50 lines stored " + std::to_string(stored));
        const QVariant request = SelectValue(QStringLiteral("select max(\"TalepID\") from \"fuar_talep\""));
        for (const char* sql : {"delete from \"fuar_numune\" where \"TalepID\" = ?",
                                "delete from \"fuar_talep\" where \"TalepID\" = ?"}) {
            orv::db::Query remove(DataModul->cnn, QString::fromLatin1(sql));
            remove.setParams({request});
            remove.execute();
        }
        DataModul->cnn.transaction().commitRetaining();
    };
    // The replay, too, follows a dialog filled by 50 scans.
    const auto lead = [&] { filled(); };
    return orv::bench::compareSave(DataModul->cnn, kSavedTables, kSaveRounds, save, undo, lead);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption samplesOption(QStringLiteral("samples"), QStringLiteral("samples in the database"),
                                     QStringLiteral("n"), QStringLiteral("100000"));
    QCommandLineOption pricesOption(QStringLiteral("prices"), QStringLiteral("fair prices in the database"),
                                    QStringLiteral("n"), QStringLiteral("10000"));
    QCommandLineOption scansOption(QStringLiteral("scans"), QStringLiteral("scans timed"), QStringLiteral("n"),
                                   QStringLiteral("1000"));
    parser.addOptions({samplesOption, pricesOption, scansOption});
    parser.process(app);
    const int samples = parser.value(samplesOption).toInt();
    const int prices = std::min(parser.value(pricesOption).toInt(), samples / 2);
    const int scans = parser.value(scansOption).toInt();

    orv::test::SchemaFixture fixture(QStringLiteral("bench_scan"));
    if (!fixture.available() || !fixture.connect()) {
        std::fprintf(stderr, "bench_scan: no database: %s\n", qPrintable(fixture.skipReason()));
        return 1;
    }
    try {
        DataModul->UName = QStringLiteral("admin");
        QElapsedTimer seedTimer;
        seedTimer.start();
        seed(samples, prices);
        print("samples", QString::number(samples));
        print("fair_prices", QString::number(prices));
        print("seed_seconds", double(seedTimer.elapsed()) / 1000.0);

        TfrmFuarTakipIU* dialog = openDialog();
        const QStringList texts = scanMix(scans, samples, prices);
        for (int i = 0; i < 20; ++i)  // warm the statement and page caches
            timeScan(dialog, texts[i]);
        dialog->tvKumas->clear();
        std::vector<double> times;
        std::vector<double> enterTimes;
        std::vector<double> paintTimes;
        long waits = 0;
        double offCpu = 0;
        times.reserve(size_t(scans));
        for (const QString& text : texts) {
            const ScanTime t = timeScan(dialog, text);
            times.push_back(t.ms);
            enterTimes.push_back(t.enterMs);
            paintTimes.push_back(t.paintMs);
            waits += t.waits;
            offCpu += t.offCpuMs;
        }
        dialog->close();
        delete dialog;
        print("scans", QString::number(scans));
        print("p50", percentile(times, 0.50));
        print("p90", percentile(times, 0.90));
        print("p99", percentile(times, 0.99));
        print("max", *std::max_element(times.begin(), times.end()));
        print("enter_p50", percentile(enterTimes, 0.50));
        print("enter_p99", percentile(enterTimes, 0.99));
        print("paint_p50", percentile(paintTimes, 0.50));
        print("paint_p99", percentile(paintTimes, 0.99));
        print("waits_per_scan", double(waits) / double(scans));
        print("off_cpu_ms_per_scan", offCpu / double(scans));

        std::vector<double> closing;
        const orv::bench::SaveComparison save = compareSave(texts, closing);
        print("save_rounds", QString::number(kSaveRounds));
        print("save_statements", QString::number(save.statements));
        print("save_50_lines_ms", save.layerMs);
        print("save_statements_span_ms", save.spanMs);
        print("save_lead_ms", save.leadMs);
        print("save_window_close_ms", percentile(closing, 0.5));
        print("save_raw_ms", save.rawMs);
        print("save_raw_commit_ms", save.rawCommitMs);
        print("forced_writes", SelectValue(QStringLiteral("select mon$forced_writes from mon$database")).toString());
        print("save_ratio_of_medians", save.ratioOfMedians());
        orv::bench::printRange(QStringLiteral("save_round_ratio"), save.runs.roundRatios());
        print("save_ratio", save.ratio());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_scan: %s\n", e.what());
        return 1;
    }
    return 0;
}
