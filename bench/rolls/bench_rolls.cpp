// bench_rolls: the roll stock over a database of 200,000 rolls. Times the
// quick issue's scan (Enter in "Barkod" until the new row with its "Depo
// Stok" is painted) over 1,000 scans, and writes 1,000 roll labels (60 x 30,
// Code 128C) to a PDF through the report engine against the same labels
// drawn directly with QPdfWriter + QPainter + the barcode encoder, as the
// labels benchmark's reference does; and the save of a quick issue of 200
// scanned rolls against the same statements through the raw client.

#include <algorithm>
#include <random>

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "bench/benchoutput.h"
#include "bench/fetch/rawclient.h"
#include "bench/fetch/rawreplay.h"
#include "bench/rounds.h"
#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "platform/report/barcode/barcodeencoder.h"
#include "platform/report/data/datasets.h"
#include "platform/report/data/memorydataset.h"
#include "platform/report/export/pdfsink.h"
#include "platform/report/prepare/reportpreparer.h"
#include "platform/uikit/grid/childrowgrid.h"
#include "platform/uikit/messages.h"
#include "stock/rolls/rollscan.h"
#include "stock/rolls/tfrmtbkshizlicikis.h"
#include "stock/rolls/tqrtbksetiket.h"
#include "tests/support/schemafixture.h"

using namespace orv;
using orv::bench::percentile;

namespace {

// Stock cards get the codes 1200001 to 1202000, so a code is always seven digits.
constexpr int kCards = 2000;
// Receipts take the IDs 2 to 201. The first of them is kLabelDocument, and the rolls that get no
// label go to the other 199.
constexpr int kReceipts = 200;
// The one outgoing document. It already holds the seeded part issues before a dialog adds to it,
// so a check on its rows has to work with differences, not totals.
constexpr int kIssue = 1;
constexpr int kLabelDocument = 2;

void print(const char* key, const QString& value) { bench::print(QString::fromLatin1(key), value); }
// Figures get three decimals here. Counts go through the other overload as text, because an
// integer passed directly would convert to double and print as 200.000.
void print(const char* key, double value) { print(key, QString::number(value, 'f', 3)); }

// ExecuteSQL reports its outcome as text. Anything but "0" becomes an exception carrying that
// text, which main prints before it returns 1, so a half-seeded database is never measured.
void run(const QString& sql)
{
    const QString result = ExecuteSQL(sql);
    if (result != u"0")
        throw std::runtime_error(result.toStdString());
}

// Style-1 rolls: stock code, quantity code, unit; quantities spread over
// 1 to 90 in quarters, so many rolls share a barcode as in a real store.
// Every tenth roll has been issued from in part.
void seed(int rolls, int labels)
{
    // The roll insert further down rebuilds these card codes from its own counter, so both must
    // use the same formula. Roll i = 5 gets card 1200006, width digits 06 and fraction 25, hence
    // barcode 120000606252 and quantity 6.25. The pattern repeats every 18,000 rolls, so 200,000
    // rolls put 11 or 12 on each barcode.
    run(QStringLiteral("execute block as declare i integer = 0; begin while (i < %1) do begin "
                       "insert into CEKILIST_STOK_TANIMLARI (STOKCODE, FIRMA, KUMAS, DESEN_NO, VARYANT) values "
                       "('1' || (200001 + :i), 'Tedarikçi ' || mod(:i, 40), 'Kumaş ' || mod(:i, 300), 'D-' || :i, "
                       "'V-' || mod(:i, 12)); i = i + 1; end end")
            .arg(kCards));
    // Document 1 is written first because the part issues at the end of seed hang on it. Its
    // HAREKETID of 200 sets it apart from the receipts, which carry 100.
    run(
        QStringLiteral("insert into CEKILIST_STOK_ANA (ID, IRSALIYE_NO, IRSALIYE_TARIHI, HAREKETID) values (1, 'S-1', "
                       "'2026-03-01', 200)"));
    // The offset of 2 keeps the receipts clear of document 1: counter 0 becomes ID 2, the label
    // document, and counter 199 becomes ID 201.
    run(QStringLiteral("execute block as declare i integer = 0; begin while (i < %1) do begin "
                       "insert into CEKILIST_STOK_ANA (ID, IRSALIYE_NO, IRSALIYE_TARIHI, HAREKETID) values (:i + 2, "
                       "'G-' || :i, '2026-03-01', 100); i = i + 1; end end")
            .arg(kReceipts));
    // The label document gets the first `labels` rolls; the rest spread over the others.
    run(QStringLiteral(
            "execute block as declare i integer = 0; declare w integer; declare f integer; declare c varchar(7); "
            "begin while (i < %1) do begin "
            "w = mod(:i, 90) + 1; f = mod(:i, 4) * 25; c = '1' || (200001 + mod(:i, %2)); "
            "insert into CEKILIST_STOK (ID, BARCODE, STOKCODE, MIKTAR, BIRIM, STOKANAID, TOP_NO) values (:i + 1, "
            ":c || lpad(:w, 2, '0') || lpad(:f, 2, '0') || '2', :c, :w + :f / 100.0, '2', "
            "iif(:i < %3, 2, 3 + mod(:i, %4)), :i + 1); i = i + 1; end end")
            .arg(rolls)
            .arg(kCards)
            .arg(labels)
            .arg(kReceipts - 1));
    // With 200,000 rolls this adds 20,000 rows with the IDs 200001 to 220000, drawn from rolls 1,
    // 11, 21 and so on, with CIKISID pointing back at the source roll. The smallest roll holds
    // 1.00, so taking 0.5 leaves something on every one of them.
    run(QStringLiteral("execute block as declare i integer = 0; begin while (i < %1) do begin "
                       "insert into CEKILIST_STOK (ID, BARCODE, STOKCODE, MIKTAR, BIRIM, STOKANAID, CIKISID) select "
                       "%1 * 10 + :i + 1, BARCODE, STOKCODE, 0.5, BIRIM, 1, ID from CEKILIST_STOK where ID = :i * 10 "
                       "+ 1; i = i + 1; end end")
            .arg(rolls / 10));
    // The seeded rows are committed before a dialog opens or a timer starts, so their commit falls
    // into no measured save.
    DataModul->cnn.transaction().commitRetaining();
}

// The fixed seed makes every run draw the same rolls, which keeps runs comparable. Both callers
// start from that seed, so a shorter mix is the beginning of a longer one. The draw relies on seed
// numbering the rolls from 1 without gaps, and rolls must be above zero for the modulo. A roll can
// come up twice.
QStringList scanMix(int count, int rolls)
{
    std::mt19937 random(20261216);
    orv::db::Query barcode(DataModul->cnn, QStringLiteral("select BARCODE from CEKILIST_STOK where ID = ?"));
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        barcode.setParams({int(random() % unsigned(rolls)) + 1});
        barcode.execute();
        texts << barcode.value(0).toString();
    }
    return texts;
}

void scans(int count, int rolls)
{
    // The barcodes are read before the dialog exists, so these lookups are not part of a scan's
    // time.
    const QStringList texts = scanMix(count, rolls);
    TfrmTBKSHizliCikis dialog;
    dialog.Hazirla(QStringLiteral("Kayıt Ekle"), QStringLiteral("i"), QString(), kIssue, QString());
    dialog.show();
    // Showing the window queues events. Handling them here keeps the first paint of the whole
    // dialog out of the first scan's time.
    QCoreApplication::processEvents();
    std::vector<double> times;
    int withStock = 0;
    for (const QString& text : texts) {
        // Filling the field stands for the scanner's typing and stays outside the timer, which
        // starts just before Enter.
        dialog.edBarkod->setText(text);
        const int before = dialog.grid->rowCount();
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(dialog.edBarkod, Qt::Key_Return);
        // repaint() paints at once, whereas update() would leave the work to a later turn of the
        // event loop, after the timer has been read.
        dialog.grid->table()->viewport()->repaint();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        // A text that was not accepted would still give a time, and probably a short one, so a
        // scan counts only if it added exactly one row. The row's index is therefore the count
        // from before the scan.
        if (dialog.grid->rowCount() != before + 1)
            throw std::runtime_error("the scan added no row");
        // Counts the rows whose stock figure was filled in. The total is printed beside the times,
        // so a run that skipped the stock lookup can be told from a fast one.
        withStock += dialog.grid->value(before, TfrmTBKSHizliCikis::DepoStok).isNull() ? 0 : 1;
    }
    print("scans", QString::number(times.size()));
    print("scans_with_stock", QString::number(withStock));
    print("p50", percentile(times, 0.5));
    print("p99", percentile(times, 0.99));
    print("max", percentile(times, 1.0));
    dialog.hide();
}

// "Kaydet" of a quick issue of that many scanned rolls against the same
// statements through the raw client, each on the database as it was before
// the save: after each side the issue's rows go again, and the replay
// writes them under the same keys.
void issueSave(int count, int rolls)
{
    // Each round opens the dialog and scans the rolls for both of its saves;
    // five rounds keep one slow commit from deciding the median.
    constexpr int kRounds = 5;
    const QStringList texts = scanMix(count, rolls);
    // The dialogs' messages go to this sink during the rounds. The one it replaces is kept and put
    // back once the comparison has finished.
    auto messages = std::make_shared<orv::ui::ScriptedMessages>();
    const std::shared_ptr<orv::ui::MessageSink> previous = orv::ui::setMessageSink(messages);
    const QString countSql = QStringLiteral("select count(*) from CEKILIST_STOK where STOKANAID = %1").arg(kIssue);
    // The part issues from seed are already in this document, 20,000 of them with the default
    // size, so a save is measured by how far the count rises above this.
    const int before = SelectValue(countSql).toInt();
    // Rows with a higher ID are taken to be the save's own, and undo deletes by this limit.
    // Nothing else may insert rolls while the rounds run.
    const QVariant lastKey = SelectValue(QStringLiteral("select max(ID) from CEKILIST_STOK"));
    // -1 means no save has been counted yet. The first undo sets it, and each later one must find
    // the same number.
    int stored = -1;
    const auto save = [&](bench::Recording& recording) {
        TfrmTBKSHizliCikis dialog;
        dialog.Hazirla(QStringLiteral("Kayıt Ekle"), QStringLiteral("i"), QString(), kIssue, QString());
        dialog.show();
        QCoreApplication::processEvents();
        for (const QString& text : texts) {
            dialog.edBarkod->setText(text);
            QTest::keyClick(dialog.edBarkod, Qt::Key_Return);
        }
        // Opening the dialog and scanning the rolls are done by now, so their statements are
        // neither recorded nor timed. The recording brackets the timer, which keeps its own start
        // and stop out of the figure.
        recording.start();
        QElapsedTimer timer;
        timer.start();
        // click() returns after the handlers connected directly to the button have run, so the
        // time covers the save as the dialog performs it.
        dialog.btnKaydet->click();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        recording.stop();
        // A refused save leaves the dialog's result at something other than Accepted. Without this
        // check its short time would enter the median.
        if (dialog.result() != QDialog::Accepted)
            throw std::runtime_error("the quick issue was not saved");
        return ms;
    };
    const auto undo = [&] {
        // This also guards the replay: if it wrote fewer or more rows than the dialog did, the two
        // times would not describe the same work.
        const int written = SelectValue(countSql).toInt() - before;
        if (written <= 0 || (stored >= 0 && written != stored))
            throw std::runtime_error("the quick issue was not written whole");
        stored = written;
        orv::db::Query remove(DataModul->cnn, QStringLiteral("delete from CEKILIST_STOK where ID > ?"));
        remove.setParams({lastKey});
        remove.execute();
        // The deletion is committed here, outside the timed save, so the next side does not pay
        // for it.
        DataModul->cnn.transaction().commitRetaining();
    };
    const bench::SaveComparison figures =
        bench::compareSave(DataModul->cnn, {QStringLiteral("CEKILIST_STOK")}, kRounds, save, undo);
    orv::ui::setMessageSink(previous);
    print("issue_rolls", QString::number(count));
    print("issue_lines_stored", QString::number(stored));
    print("issue_save_rounds", QString::number(kRounds));
    print("issue_statements", QString::number(figures.statements));
    print("issue_save_ms", figures.layerMs);
    print("issue_save_statements_span_ms", figures.spanMs);
    print("issue_save_raw_ms", figures.rawMs);
    bench::printRange(QStringLiteral("issue_save_ms"), figures.runs.ours);
    bench::printRange(QStringLiteral("issue_save_raw_ms"), figures.runs.reference);
    print("issue_save_ratio", figures.ratio());
}

// The labels drawn directly, the design's layout by hand.
void referenceLabels(const report::MemoryDataSet& rows, const QString& fileName)
{
    QPdfWriter writer(fileName);
    writer.setResolution(300);
    writer.setPageLayout(report::PdfSink::pageLayout(QSizeF(60, 30)));
    // Declared after the writer and so destroyed before it: the painter ends the painting, which
    // completes the PDF, while its device still exists.
    QPainter painter(&writer);
    // At 300 dots per inch a millimetre is about 11.81 pixels. The 300 here and in the caption
    // height must match the resolution set on the writer.
    const double pxPerMm = 300 / 25.4;
    // Takes millimetres from the inner corner and adds a 4 mm border. A box 52 wide starts at
    // about 47 pixels and ends 4 mm short of the 60 mm page.
    auto rect = [&](double x, double y, double w, double h) {
        return QRectF((4 + x) * pxPerMm, (4 + y) * pxPerMm, w * pxPerMm, h * pxPerMm);
    };
    auto text = [&](const QRectF& r, const QString& s, double points, bool bold, Qt::Alignment align) {
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(points);
        font.setBold(bold);
        painter.setFont(font);
        painter.drawText(r, align | Qt::AlignTop, s);
    };
    for (int i = 0; i < rows.rows().size(); ++i) {
        const auto& row = rows.rows()[i];
        // The writer begins with a page already open, so a new one is needed only from the second
        // label on.
        if (i > 0)
            writer.newPage();
        // The numbers index the columns of the data set that labelRows returns. A change to its
        // column order has to be followed here, or the reference draws other texts than the
        // report.
        text(rect(0, 0, 52, 4.5), row[6].toString(), 8, true, Qt::AlignLeft);
        text(rect(22, 4.5, 30, 4), row[7].toString(), 7, false, Qt::AlignRight);
        text(rect(22, 8.5, 30, 4), row[8].toString(), 7, false, Qt::AlignRight);
        text(rect(22, 14, 30, 6), row[10].toString(), 10, true, Qt::AlignRight);
        const QString data = row[14].toString();
        const report::BarcodeSymbol symbol = report::barcode::encode(report::Symbology::Code128C, data);
        QRectF area = rect(0, 5, 22, 16);
        // The caption takes the foot of the barcode box: 6 points are 25 pixels at this
        // resolution, times 1.25 for the line height gives 31.25. The bars keep the rest, about
        // 158 of the box's 189 pixels.
        const QRectF caption(area.left(), area.bottom() - 6.0 / 72 * 300 * 1.25, area.width(), 6.0 / 72 * 300 * 1.25);
        area.setBottom(caption.top());
        // The symbol is stretched to the full 22 mm whatever its number of columns, so a module
        // may be a fraction of a pixel wide.
        const double module = area.width() / symbol.columns;
        // The bars are gathered into one path and filled in a single call instead of one call per
        // bar.
        QPainterPath path;
        for (const report::BarcodeSymbol::Bar& bar : symbol.bars(0))
            path.addRect(area.left() + bar.start * module, area.top(), bar.width * module, area.height());
        painter.fillPath(path, Qt::black);
        text(caption, data, 6, false, Qt::AlignHCenter);
    }
}

// Returns seconds, while the scan and save figures are in milliseconds.
double timed(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

// One run of the labels is a quarter of a second of work, within reach of a
// scheduler's hiccup: each timed unit writes the labels `batch` times, the
// sides alternate round by round and the first round, which loads the fonts
// and the encoder for whichever side goes first, is dropped.
void labels(int count, int rounds, int batch)
{
    TqrTBKSEtiket window(kLabelDocument);
    // The rows are loaded once, before the timing, and both sides draw from this same set, so the
    // query counts for neither.
    const std::unique_ptr<report::MemoryDataSet> rows = window.labelRows(false);
    // seed puts exactly this many rolls into the label document. Another number would make the
    // labels per second below wrong.
    if (rows->rows().size() != count)
        throw std::runtime_error("the label document has the wrong number of rolls");
    const QString folder = bench::outputFolder();
    const QString ours = folder + QStringLiteral("/rolls_labels.pdf");
    const QString reference = folder + QStringLiteral("/rolls_labels_reference.pdf");
    int pages = 0;
    // One round more than asked for, because alternate drops the first: the default of 5 runs 6
    // and keeps 5.
    const bench::Paired paired = bench::alternate(
        rounds + 1,
        [&] {
            return timed([&] {
                       for (int i = 0; i < batch; ++i) {
                           // Each pass has its own sink, destroyed inside the timed work, and
                           // writes to the same path, so the size read afterwards is that of the
                           // last pass alone.
                           report::PdfSink sink(ours);
                           pages = report::prepareReport(window.design(), {rows.get()}, sink).pageCount;
                       }
                   })
                   / batch;
        },
        [&] {
            return timed([&] {
                       for (int i = 0; i < batch; ++i)
                           referenceLabels(*rows, reference);
                   })
                   / batch;
        });
    // The medians are seconds per set, so 1,000 labels in 0.25 s print as 4000 per second.
    const double e = paired.ours.median();
    const double d = paired.reference.median();
    print("labels", QString::number(count));
    print("label_pages", QString::number(pages));
    print("label_rounds_kept", QString::number(rounds));
    print("label_batch", QString::number(batch));
    bench::printSample(QStringLiteral("labels_seconds"), paired.ours);
    print("labels_per_second", QString::number(count / e, 'f', 0));
    print("labels_pdf_bytes", QString::number(QFileInfo(ours).size()));
    bench::printSample(QStringLiteral("reference_labels_seconds"), paired.reference);
    print("reference_labels_per_second", QString::number(count / d, 'f', 0));
    print("reference_pdf_bytes", QString::number(QFileInfo(reference).size()));
    bench::printSample(QStringLiteral("labels_round_ratio"), paired.roundRatios());
    // Our median over the reference's, so below 1 the report engine is the faster side. The round
    // ratios printed before it show how much single rounds scatter.
    print("ratio", QString::number(paired.ratio(), 'f', 3));
}

}  // namespace

int main(int argc, char** argv)
{
    // Qt reads this variable when QApplication is constructed, so it must be set before that. A
    // platform already given in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption(
        {QStringLiteral("rolls"), QStringLiteral("Rolls in the database (default 200000)."), QStringLiteral("n")});
    parser.addOption({QStringLiteral("scans"), QStringLiteral("Scans timed (default 1000)."), QStringLiteral("n")});
    parser.addOption({QStringLiteral("issue-rolls"), QStringLiteral("Rolls of the saved quick issue (default 200)."),
                      QStringLiteral("n")});
    parser.addOption({QStringLiteral("labels"), QStringLiteral("Labels written (default 1000)."), QStringLiteral("n")});
    parser.addOption({QStringLiteral("reps"), QStringLiteral("Label rounds kept, after one dropped (default 5)."),
                      QStringLiteral("n")});
    parser.addOption({QStringLiteral("label-batch"),
                      QStringLiteral("Times each side writes the labels in a timed unit (default 3)."),
                      QStringLiteral("n")});
    parser.process(app);
    const int rolls = bench::intOption(parser, QStringLiteral("rolls"), 200000);
    const int scanCount = bench::intOption(parser, QStringLiteral("scans"), 1000);
    // The labels come from the first rolls of the database, so there cannot be more of them than
    // rolls.
    const int labelCount = std::min(bench::intOption(parser, QStringLiteral("labels"), 1000), rolls);
    const int reps = bench::intOption(parser, QStringLiteral("reps"), 5);

    orv::test::SchemaFixture fixture(QStringLiteral("bench_rolls"));
    if (!fixture.available() || !fixture.connect()) {
        std::fprintf(stderr, "bench_rolls: no database: %s\n", qPrintable(fixture.skipReason()));
        return 1;
    }
    try {
        DataModul->UName = QStringLiteral("admin");
        QElapsedTimer seedTimer;
        seedTimer.start();
        // The later steps all read these rows, so this comes first. The issue's save removes what
        // it wrote, and the label document is not touched by it, so the labels still find their
        // rolls.
        seed(rolls, labelCount);
        print("rolls", QString::number(rolls));
        print("seed_seconds", double(seedTimer.nsecsElapsed()) / 1e9);
        scans(scanCount, rolls);
        issueSave(bench::intOption(parser, QStringLiteral("issue-rolls"), 200), rolls);
        labels(labelCount, reps, bench::intOption(parser, QStringLiteral("label-batch"), 3));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_rolls: %s\n", e.what());
        return 1;
    }
    return 0;
}
