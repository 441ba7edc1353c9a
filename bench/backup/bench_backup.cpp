// bench_backup: backup and restore of a database of about 500 MB through the
// program's service-manager path (embedded engine) against gbak on the same
// database and machine. The database is made once under <build>/bench/backup
// and kept for later runs. Each round times both sides, in alternating
// order, each from the same page-cache state; the first round is not
// counted and the median of the others is the figure, with the spread.
#include <algorithm>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "bench/benchoutput.h"
#include "core/data/backupseal.h"
#include "core/data/databasebackup.h"
#include "core/schema/databasecreator.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

using namespace orv;

namespace {

constexpr int kSamplesPerChunk = 1000;
constexpr int kRequestsPerChunk = 4000;
constexpr int kLinesPerRequest = 5;
constexpr int kStockLinesPerSample = 20;

db::ConnectParams paramsOf(const QString& path)
{
    db::ConnectParams p;
    p.database = path;
    p.user = QStringLiteral("SYSDBA");
    return p;
}

// One chunk of samples with their stock cards (made by the sample trigger)
// and stock lines, and one chunk of requests with their fabric lines, each
// as one server-side block: a row per statement from the client would spend
// the time on round trips, not on the data.
const char* kSamplesBlock = R"(
execute block (base integer = ?, n integer = ?, lines integer = ?) as
declare i integer = 0;
declare s integer;
declare j integer;
declare doc bigint;
begin
  while (i < n) do begin
    s = base + i;
    insert into "numune" ("NunumeID", "KaliteKodu", NTYPE, "Tarih", "NotTxt", "IplikNo", "Varyant", "Pus", "Fein")
      values (:s, 'BK' || :s, 1, current_date, rpad('Örnek numune notu ', 400, 'ıİşŞğĞ '),
              rpad('30/1 penye pamuk ', 150, '*'), rpad('Varyant ', 120, '-'), '28', '24');
    doc = 5000000 + :s;
    insert into STOCK_ACTIONS (ID, ACTION_TYPE_ID, ACTION_CODE, INSERTED_BY, ACTION_DATE)
      values (:doc, 100, 'IRS-' || :s, 'bench', current_date);
    j = 0;
    while (j < lines) do begin
      insert into STOCK_ACTION_DETAILS (ID, STOCK_ACTION_ID, STOCK_ITEM_ID, STOCK_UNIT_ID, MIKTAR, FIYAT,
                                        INSERTED_BY, PLACE_ID)
        values (:doc * 100 + :j, :doc, 200000 + :s, 3000, 10 + :j, 2.5, 'bench', 100);
      j = j + 1;
    end
    i = i + 1;
  end
end)";

const char* kRequestsBlock = R"(
execute block (base integer = ?, n integer = ?, lines integer = ?, samples integer = ?) as
declare i integer = 0;
declare t integer;
declare j integer;
begin
  while (i < n) do begin
    t = base + i;
    insert into "fuar_talep" ("TalepID", "FuarID", "Tarih", "VAdiSoyadi", "VFirma", "VFaaliyetAlani", "VAdres",
                              "VTel", "VEMail", "GorusenYetkili", "NotTxt", YORUM)
      values (:t, 1000, current_date, 'Ziyaretçi ' || :t, 'Firma ' || mod(:t, 977), 'Konfeksiyon',
              rpad('Organize Sanayi Bölgesi ', 90, '.'), '0212 555 00 00', 'ziyaretci@ornek.invalid',
              'Satış', rpad('Görüşme notu ', 300, 'çÇöÖüÜ '), rpad('Yorum ', 200, 'yorum '));
    j = 0;
    while (j < lines) do begin
      insert into "fuar_numune" ("FuarNumuneID", "TalepID", "KaliteKodu", "Miktar", "MiktarBirimID", "Fiyat",
                                 "GonderimNot", METRAJ, NID)
        values (:t * 10 + :j, :t, 'BK' || (10000 + mod(:t * 7 + :j, :samples)), 1 + :j, 3001, 4.75,
                rpad('Kargo ile gönderildi ', 150, '~'), '100 m', 10000 + mod(:t + :j, :samples));
      j = j + 1;
    end
    i = i + 1;
  end
end)";

void runBlock(db::Connection& c, const char* sql, const QVariantList& params)
{
    db::Query q(c, QString::fromUtf8(sql), db::ParamMode::Raw);
    q.setParams(params);
    q.execute();
}

// Chunks until the file reaches the size; the data of each chunk goes in
// one transaction.
void makeDatabase(const QString& path, qint64 targetBytes)
{
    QFile::remove(path);
    InstallConfig config;
    DatabaseCreator::create(paramsOf(path), config);
    db::Connection c;
    c.open(paramsOf(path));
    int samples = 0;
    int requests = 0;
    while (QFileInfo(path).size() < targetBytes) {
        runBlock(c, kSamplesBlock, {10000 + samples, kSamplesPerChunk, kStockLinesPerSample});
        samples += kSamplesPerChunk;
        runBlock(c, kRequestsBlock, {1 + requests, kRequestsPerChunk, kLinesPerRequest, samples});
        requests += kRequestsPerChunk;
        c.transaction().commit();
        QFileInfo(path).refresh();
    }
    c.close();
    bench::print(QStringLiteral("samples"), QString::number(samples));
    bench::print(QStringLiteral("requests"), QString::number(requests));
    bench::print(QStringLiteral("request_lines"), QString::number(requests * kLinesPerRequest));
    bench::print(QStringLiteral("stock_lines"), QString::number(samples * kStockLinesPerSample));
}

bool usable(const QString& path, qint64 targetBytes)
{
    if (QFileInfo(path).size() < targetBytes)
        return false;
    try {
        db::Connection c;
        c.open(paramsOf(path));
        db::Query q(c, QStringLiteral("select count(*) from \"ayar\" where \"AyarStr\" = 'DBVERSION'"));
        q.execute();
        const bool ok = q.value(0).toInt() > 0;
        c.close();
        return ok;
    } catch (const std::exception&) {
        return false;
    }
}

double seconds(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

double runGbak(const QStringList& args)
{
    QElapsedTimer t;
    t.start();
    QProcess gbak;
    gbak.start(QStringLiteral("gbak"), QStringList{QStringLiteral("-user"), QStringLiteral("SYSDBA")} + args);
    if (!gbak.waitForFinished(-1) || gbak.exitCode() != 0) {
        bench::print(QStringLiteral("error"),
                     QStringLiteral("gbak failed: ") + QString::fromLocal8Bit(gbak.readAllStandardError()).trimmed());
        std::exit(1);
    }
    return seconds(t);
}

// Every timed run starts from the same page-cache state, whichever side it
// is: what the run reads has just been read through (so neither side pays
// for the disk and the other not), and nothing written before is still
// waiting to be written back (so no side pays for the other's writes).
void readThrough(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return;
    std::vector<char> buffer(4 << 20);
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    ::close(fd);
}

void settle(const QString& folder, const QString& input)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
    readThrough(input);
}

void freshCopy(const QString& from, const QString& to)
{
    QFile::remove(to);
    QFile::copy(from, to);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString fixed(double value, int decimals = 3) { return QString::number(value, 'f', decimals); }

// The kept rounds of one side and its reference: the medians, the ratio of
// each round (its two runs lie next to each other in time), their median
// and their spread.
void report(const QString& what, const std::vector<double>& ours, const std::vector<double>& theirs, double& ratioOut)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < ours.size(); ++i)
        ratios.push_back(ours[i] / theirs[i]);
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    ratioOut = median(ratios);
    bench::print(what + QStringLiteral("_orvela_s"), fixed(median(ours), 2));
    bench::print(what + QStringLiteral("_gbak_s"), fixed(median(theirs), 2));
    bench::print(what + QStringLiteral("_orvela_spread_s"),
                 fixed(*std::min_element(ours.begin(), ours.end()), 2) + QStringLiteral("–")
                     + fixed(*std::max_element(ours.begin(), ours.end()), 2));
    bench::print(what + QStringLiteral("_gbak_spread_s"),
                 fixed(*std::min_element(theirs.begin(), theirs.end()), 2) + QStringLiteral("–")
                     + fixed(*std::max_element(theirs.begin(), theirs.end()), 2));
    bench::print(what + QStringLiteral("_ratio"), fixed(ratioOut));
    bench::print(what + QStringLiteral("_ratio_spread"), fixed(*low) + QStringLiteral("–") + fixed(*high));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("mb"), QStringLiteral("database size in MB (500)"), QStringLiteral("n")});
    parser.addOption({QStringLiteral("rounds"),
                      QStringLiteral("rounds of both sides, the first not counted (5)"), QStringLiteral("n")});
    parser.addOption({QStringLiteral("fresh"), QStringLiteral("make the database again")});
    parser.process(app);
    const int mb = bench::intOption(parser, QStringLiteral("mb"), 500);
    const int rounds = std::max(2, bench::intOption(parser, QStringLiteral("rounds"), 5));
    const qint64 target = qint64(mb) * 1024 * 1024;

    const QString folder = bench::outputFolder() + QStringLiteral("/backupdb");
    QDir().mkpath(folder);
    const QString source = folder + QStringLiteral("/orvela.fdb");
    const QString live = folder + QStringLiteral("/canli.fdb");
    const QString oursFile = folder + QStringLiteral("/Orvela yedek.gbk");
    const QString gbakFile = folder + QStringLiteral("/gbak yedek.gbk");

    try {
        QElapsedTimer made;
        made.start();
        if (parser.isSet(QStringLiteral("fresh")) || !usable(source, target))
            makeDatabase(source, target);
        bench::print(QStringLiteral("prepare_s"), QString::number(seconds(made), 'f', 1));
        bench::print(QStringLiteral("database_mb"), QString::number(QFileInfo(source).size() / 1048576.0, 'f', 1));

        const backup::ServerAccount account{QString(), QStringLiteral("SYSDBA"), QString()};
        const auto oursBackup = [&] {
            QElapsedTimer t;
            t.start();
            backup::backupDatabase(account, source, oursFile, {});
            return seconds(t);
        };
        const auto gbakBackup = [&] { return runGbak({QStringLiteral("-b"), source, gbakFile}); };
        // Both restores replace an existing database of the same content.
        const auto oursRestore = [&] {
            QElapsedTimer t;
            t.start();
            backup::restoreDatabase(account, live, oursFile, {});
            return seconds(t);
        };
        const auto gbakRestore = [&] {
            return runGbak({QStringLiteral("-c"), QStringLiteral("-rep"), gbakFile, live});
        };

        std::vector<double> backups[2], restores[2];  // [0] ours, [1] gbak
        for (int round = 0; round < rounds; ++round) {
            // Alternating which side goes first, so neither always meets the
            // machine in the state the other left.
            const int first = round % 2;
            double backupTime[2], restoreTime[2];
            for (int side : {first, 1 - first}) {
                QFile::remove(side == 0 ? oursFile : gbakFile);
                settle(folder, source);
                backupTime[side] = side == 0 ? oursBackup() : gbakBackup();
            }
            for (int side : {first, 1 - first}) {
                freshCopy(source, live);
                settle(folder, side == 0 ? oursFile : gbakFile);
                restoreTime[side] = side == 0 ? oursRestore() : gbakRestore();
            }
            bench::print(QStringLiteral("round_%1").arg(round + 1),
                         QStringLiteral("backup %1/%2 s, restore %3/%4 s%5")
                             .arg(fixed(backupTime[0], 2), fixed(backupTime[1], 2), fixed(restoreTime[0], 2),
                                  fixed(restoreTime[1], 2), round == 0 ? QStringLiteral(" (not counted)") : QString()));
            if (round == 0)
                continue;  // the first round warms what the others find warm
            for (int side : {0, 1}) {
                backups[side].push_back(backupTime[side]);
                restores[side].push_back(restoreTime[side]);
            }
        }
        bench::print(QStringLiteral("rounds_counted"), QString::number(rounds - 1));
        bench::print(QStringLiteral("statistic"), QStringLiteral("median"));
        bench::print(QStringLiteral("backup_gbk_mb"), QString::number(QFileInfo(oursFile).size() / 1048576.0, 'f', 1));

        // What the closing block costs: its digest over the whole file, read
        // from the cache as both the backup and the restore read it.
        readThrough(oursFile);
        QElapsedTimer sealTimer;
        sealTimer.start();
        const bool sound = backup::seal::check(oursFile) == backup::seal::State::Sound;
        const double sealSeconds = seconds(sealTimer);
        bench::print(QStringLiteral("seal_check_s"), fixed(sealSeconds, 3) + (sound ? QString() : QStringLiteral(" (not sound!)")));

        double backupRatio = 0, restoreRatio = 0;
        report(QStringLiteral("backup"), backups[0], backups[1], backupRatio);
        report(QStringLiteral("restore"), restores[0], restores[1], restoreRatio);
        bench::print(QStringLiteral("seal_share_of_backup"), fixed(sealSeconds / median(backups[0])));
        // The goal holds for each; the worse of the two is the figure.
        bench::print(QStringLiteral("ratio"), fixed(std::max(backupRatio, restoreRatio)));
    } catch (const std::exception& e) {
        bench::print(QStringLiteral("error"), QString::fromUtf8(e.what()));
        return 1;
    }
    QFile::remove(live);
    QFile::remove(oursFile);
    QFile::remove(gbakFile);
    return 0;
}
