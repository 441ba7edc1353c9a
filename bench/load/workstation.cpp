/*
 * Plays one office workstation: it connects, logs in through the real login dialog and then, for
 * the planned time, picks operations by weight and carries them out through the application's
 * dialogs and routines. Station::timed wraps each save, measures it and logs its outcome with the
 * messages shown. After an acknowledged save the operation logs what was stored, and the later
 * check of the database rests on these records. Message boxes go to SeenMessages instead of the
 * screen, so nothing waits for a user. The log's fields are separated by blanks and its records by
 * line breaks, so values written to it must keep to that.
 */
#include "bench/load/workstation.h"

#include <functional>
#include <random>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextStream>
#include <QThread>
#include <QtTest>

#include "bench/load/loadseed.h"
#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "core/data/installconfig.h"
#include "core/data/recordmessages.h"
#include "core/kit/appexception.h"
#include "core/kit/reportservice.h"
#include "core/ui/tfrmuserlogin.h"
#include "platform/db/dberror.h"
#include "platform/uikit/editors/lookupcombo.h"
#include "platform/uikit/editors/upperedit.h"
#include "platform/uikit/grid/childrowgrid.h"
#include "platform/uikit/messages.h"
#include "samples/knitted/tfrmnumuneiu.h"
#include "samples/labels/labelbatch.h"
#include "samples/requests/tfrmdkifuartakipiu.h"
#include "samples/requests/tfrmfuartakipiu.h"
#include "stock/general/stockdocheader.h"
#include "stock/general/stockdoclines.h"
#include "stock/general/stockdoctexts.h"
#include "stock/general/tfrmstokhareketiu.h"
#include "stock/rolls/rollscan.h"
#include "stock/rolls/tfrmtbkshizlicikis.h"
#include "tests/support/modaldriver.h"

namespace loadbench {

namespace {

// One line of text per log entry: the user's line breaks become "¶".
QString flat(QString text)
{
    // The two-character breaks have to go first: replacing single characters at once would turn
    // one Windows line break into two marks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("¶"));
    text.replace(QStringLiteral("\n\r"), QStringLiteral("¶"));
    text.replace(u'\n', QStringLiteral("¶"));
    text.replace(u'\r', QStringLiteral("¶"));
    return text;
}

// What the user saw: every message box of the operation under way. A
// question is answered "No" (do not reload, do not go on).
class SeenMessages : public orv::ui::MessageSink {
public:
    QStringList texts;  // "E", "W", "I" or "Q", a blank, the text
    orv::ui::Answer show(orv::ui::MessageKind kind, const QString& text, orv::ui::Buttons buttons,
                         const QString&) override
    {
        // Indexed by the message kind, so the letters must stay in the order of MessageKind's
        // values.
        static const char kinds[] = {'E', 'W', 'I', 'Q'};
        texts << QString(QLatin1Char(kinds[int(kind)])) + u' ' + flat(text);
        return buttons == orv::ui::Buttons::Ok ? orv::ui::Answer::Ok : orv::ui::Answer::No;
    }
    void beep() override {}
};

// One simulated user with the state that lasts between operations: the random numbers, the
// messages seen and the receipts it may still delete. Each operation returns whether its work was
// acknowledged, but run does not use the result; what counts is the log.
class Station {
public:
    // The seed depends on the index alone, so a workstation draws the same random sequence in each
    // run and different workstations draw different ones. Plan and log are kept as references and
    // must outlive the station.
    Station(const WorkstationPlan& plan, QTextStream& log)
        : m_plan(plan), m_log(log), m_random(std::mt19937::result_type(20261217 + plan.index * 7919))
    {
    }

    bool login();
    void run();

private:
    // Gives 0 to n - 1. n must be above zero, which is why callers add 1 to a think time that may
    // be zero.
    int pick(int n) { return int(m_random() % unsigned(n)); }
    qint64 sharedCard() { return 1000 + pick(kSharedCards); }
    int depot() { return kFirstDepot + pick(kDepots); }

    // Times the save; "ok" when it was acknowledged, "refused" when the user
    // was told why not, "error" when an exception escaped to the caller.
    void timed(const char* op, const std::function<bool()>& save);

    bool receipt();
    bool outLine(bool transfer);
    bool deleteReceipt();
    bool rollIssue();
    bool knittedRequest();
    bool wovenRequest();
    bool labelBatch();
    bool editSample();

    QString rollBarcode(int roll) const;
    void pause(int ms);
    int savedRolls(int rows) const;

    const WorkstationPlan& m_plan;
    QTextStream& m_log;
    std::mt19937 m_random;
    std::shared_ptr<SeenMessages> m_seen = std::make_shared<SeenMessages>();
    std::vector<qint64> m_receipts;  // acknowledged, not yet deleted
    QElapsedTimer m_clock;
    // Counts attempts, not successes, so a refused edit's value is not used a second time.
    int m_sequence = 0;
};

// Empties the message list first, so that what is logged afterwards belongs to this save. An
// exception is recorded as status "error" and goes no further, and the run continues with the next
// operation. The texts stay in the list until the next clearing.
void Station::timed(const char* op, const std::function<bool()>& save)
{
    m_seen->texts.clear();
    QElapsedTimer timer;
    timer.start();
    QString status;
    try {
        status = save() ? QStringLiteral("ok") : QStringLiteral("refused");
    } catch (const std::exception& e) {
        status = QStringLiteral("error");
        m_log << "escaped " << op << ' ' << flat(QString::fromUtf8(e.what())) << '\n';
        // A database error carries a message of its own besides what(), so it gets a second
        // "escaped" record.
        if (const auto* db = dynamic_cast<const orv::db::DbError*>(&e))
            m_log << "escaped " << op << ' ' << flat(db->message()) << '\n';
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    m_log << "op " << op << ' ' << QString::number(ms, 'f', 3) << ' ' << status << '\n';
    for (const QString& text : std::as_const(m_seen->texts))
        m_log << "msg " << op << ' ' << text << '\n';
}

bool Station::login()
{
    // Installed before the first dialog opens, so that a failed login is also recorded instead of
    // opening a box.
    orv::ui::setMessageSink(m_seen);
    TfrmUserLogIn dialog;
    dialog.show();
    QCoreApplication::processEvents();
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("edUserName"));
    auto* password = dialog.findChild<QLineEdit*>(QStringLiteral("edPassword"));
    auto* enter = dialog.findChild<QPushButton*>(QStringLiteral("btnGiris"));
    // The fields are looked up by object name; if one was renamed, the login fails here instead of
    // crashing.
    if (!name || !password || !enter)
        return false;
    QTest::keyClicks(name, userName(m_plan.index));
    QTest::keyClicks(password, kPassword);
    enter->click();
    // The click does the whole login before it returns, so the result can be read at once.
    // Comparing the user name as well makes sure the session belongs to this workstation's user.
    return dialog.result() == QDialog::Accepted && DataModul->UName == userName(m_plan.index);
}

// A receipt of a few lines over the shared cards through the receipt dialog.
bool Station::receipt()
{
    using Col = TfrmStokHareketIU::Column;
    TfrmStokHareketIU dialog;
    dialog.Hazirla(StockDocTexts::kTitleReceiptNew, QStringLiteral("i"), QString(), -1,
                   StockDocTexts::kGuideReceiptNew);
    dialog.show();
    QCoreApplication::processEvents();
    dialog.header->cbTip->setValue(100);
    struct Line {
        qint64 card;
        int depot;
        int miktar;
    };
    std::vector<Line> lines;
    const int count = 2 + pick(6);
    for (int i = 0; i < count; ++i) {
        const Line line{sharedCard(), depot(), 5 + pick(20)};
        lines.push_back(line);
        // Sized to reach column Aciklama; columns not set below stay empty values.
        QVariantList values(Col::Aciklama + 1);
        values[Col::StockItemId] = line.card;
        // The code is derived from the card ID: card 1007 has S000007.
        values[Col::StokKodu] = QStringLiteral("S%1").arg(line.card - 1000, 6, 10, QLatin1Char('0'));
        values[Col::Miktar] = line.miktar;
        values[Col::Birim] = cardUnit(line.card);
        values[Col::GirisDepo] = line.depot;
        values[Col::Fiyat] = 12.25;
        dialog.grid->appendRow(values);
    }
    // Set by the dialog's saved signal, which has to be connected before the click because the
    // save runs inside it.
    int key = -1;
    QObject::connect(&dialog, &TInsertEditForm::saved, [&key](int k) { key = k; });
    bool accepted = false;
    timed("receipt", [&] {
        dialog.btnKaydet->click();
        accepted = dialog.result() == QDialog::Accepted;
        return accepted;
    });
    // A save that was not accepted leaves no "receipt" record, so the check expects nothing of it
    // in the database.
    if (!accepted)
        return false;
    // The "receipt" record must come before its "rline" records: the reader drops lines whose
    // receipt it has not met yet.
    m_log << "receipt " << key << ' ' << lines.size() << '\n';
    for (const Line& l : lines)
        m_log << "rline " << key << ' ' << l.card << ' ' << cardUnit(l.card) << ' ' << l.depot << ' ' << l.miktar
              << '\n';
    m_receipts.push_back(key);
    return true;
}

// An issue or a transfer line as the issue and transfer windows write it
// once the quantity is chosen, and told as they tell it.
bool Station::outLine(bool transfer)
{
    StockDocLines::OutLine line;
    line.document = transfer ? transferDocument(m_plan.index) : issueDocument(m_plan.index);
    line.card = sharedCard();
    line.unit = cardUnit(line.card);
    line.fromDepot = depot();
    // Moves on by 1 to 4 places around the five depots, so the target is never the source. From
    // depot 103 with a draw of 2, (3 + 1 + 2) % 5 = 1 gives depot 101.
    if (transfer)
        line.toDepot = kFirstDepot + (line.fromDepot - kFirstDepot + 1 + pick(kDepots - 1)) % kDepots;
    line.miktar = 1 + pick(transfer ? 8 : 15);
    qint64 key = 0;
    timed(transfer ? "transfer" : "issue", [&] {
        // Errors are caught here and told to the user as the windows do, so a handled failure
        // returns false and counts as "refused". Only what gets past these handlers reaches timed
        // as "error".
        try {
            key = StockDocLines::insertOutLine(line);
            return true;
        } catch (const StockDocLines::BalanceShort& e) {
            orv::ui::showError(e.message());
        } catch (const std::exception& e) {
            AppException(e);
        }
        return false;
    });
    // The key is still 0 when the insert threw, so nothing is logged as stored.
    if (key == 0)
        return false;
    // An issue writes 0 as its target depot, which the balance check takes as "no receiving side".
    m_log << "out " << line.document << ' ' << key << ' ' << line.card << ' ' << line.unit.toInt() << ' '
          << line.fromDepot << ' ' << (transfer ? line.toDepot.toInt() : 0) << ' ' << line.miktar << '\n';
    return true;
}

// Deleting one of this workstation's receipts as the document list does.
bool Station::deleteReceipt()
{
    // With no receipt left the turn passes without an "op" record, so it does not count in the
    // timings.
    if (m_receipts.empty())
        return false;
    const size_t at = size_t(pick(int(m_receipts.size())));
    const qint64 document = m_receipts[at];
    bool deleted = false;
    timed("delete", [&] {
        try {
            StockDocLines::deleteDocument(document);
            deleted = true;
        } catch (const StockDocLines::BalanceShort& e) {
            orv::ui::showError(e.message());
        } catch (const RecordConflict&) {
            orv::ui::showError(RecordMessages::kDeleted);
        } catch (const orv::db::DbError& e) {
            // A lock conflict means someone else is working on the document, and the user gets the
            // plain "busy" text; other database errors take the general path.
            if (!e.isLockConflict())
                AppException(e);
            else
                orv::ui::showError(StockDocTexts::kDocumentBusy);
        } catch (const std::exception& e) {
            AppException(e);
        }
        return deleted;
    });
    if (!deleted)
        return false;
    // Logged and forgotten only once the deletion is acknowledged. After a refusal the receipt
    // stays in the list, the check still expects it in the database, and a later turn may try it
    // again.
    m_log << "deleted " << document << '\n';
    m_receipts.erase(m_receipts.begin() + std::ptrdiff_t(at));
    return true;
}

// The roll benchmark's barcode of roll n (1-based).
QString Station::rollBarcode(int roll) const
{
    // Repeats the formula of the roll seeding with a counter starting at zero. Roll 95 gives i =
    // 94: code 1200095, width 94 % 90 + 1 = 05, fraction 94 % 4 * 25 = 50 and the closing 2,
    // together 120009505502.
    const int i = roll - 1;
    return QStringLiteral("1") + QString::number(200001 + i % 2000) +
           QStringLiteral("%1").arg(i % 90 + 1, 2, 10, QLatin1Char('0')) +
           QStringLiteral("%1").arg(i % 4 * 25, 2, 10, QLatin1Char('0')) + QStringLiteral("2");
}

// The stored count as the quick issue's closing message tells it.
int Station::savedRolls(int rows) const
{
    // Once the scanned count is filled in, the text before "%2" is fixed and serves as the pattern
    // to look for. The word that follows it in the shown message is the stored count; without a
    // matching message the result is -1.
    const QString told = TfrmTBKSHizliCikis::kSaved.arg(rows);
    for (const QString& text : std::as_const(m_seen->texts)) {
        // Drops the kind letter and the blank that SeenMessages puts in front of each text.
        const QString t = text.mid(2);
        const QString head = told.section(QStringLiteral("%2"), 0, 0);
        if (t.startsWith(head))
            return t.mid(head.size()).section(u' ', 0, 0).toInt();
    }
    return -1;
}

// A quick issue of a few shared rolls scanned in random order.
bool Station::rollIssue()
{
    TfrmTBKSHizliCikis dialog;
    dialog.Hazirla(QStringLiteral("Kayıt Ekle"), QStringLiteral("i"), QString(), rollIssueDocument(m_plan.index),
                   QString());
    dialog.show();
    QCoreApplication::processEvents();
    // Leaves only messages caused by the scans in the list. They are logged separately before the
    // save, because timed empties the list again.
    m_seen->texts.clear();
    const int count = 2 + pick(5);
    for (int i = 0; i < count; ++i) {
        // Works as a barcode scanner does: the text arrives, then Return. The same roll may be
        // drawn twice in one issue.
        dialog.edBarkod->setText(rollBarcode(1 + pick(kSharedRolls)));
        QTest::keyClick(dialog.edBarkod, Qt::Key_Return);
    }
    for (const QString& text : std::as_const(m_seen->texts))
        m_log << "msg rollscan " << text << '\n';
    // Counted before the save, since this is the number the closing message is compared with. If
    // no scan produced a row, there is nothing to save and no operation is logged.
    const int rows = dialog.grid->rowCount();
    if (rows == 0)
        return false;
    bool accepted = false;
    int stored = -1;
    timed("roll_issue", [&] {
        dialog.btnKaydet->click();
        accepted = dialog.result() == QDialog::Accepted;
        // Has to be read after the click, when the closing message has arrived, and before another
        // save clears the list.
        stored = savedRolls(rows);
        return accepted;
    });
    // Rows whose rolls were used up meanwhile are skipped, and the user is
    // told how many of the scanned rows were stored.
    if (accepted)
        m_log << "rolls " << rollIssueDocument(m_plan.index) << ' ' << stored << ' ' << rows << '\n';
    return accepted;
}

// Shared by the two request dialogs, which need only offer the same member names. The caller
// passes in the timing, so this free function does without access to Station's private methods.
template <class Dialog>
bool saveRequest(Dialog& dialog, const char* op, QTextStream& log,
                 const std::function<void(const std::function<bool()>&)>& timedSave)
{
    // Taken before the click, as the number of lines the saved request must have in the database.
    // An empty grid ends the operation without a save.
    const int rows = dialog.tvKumas->rowCount();
    if (rows == 0)
        return false;
    int key = -1;
    QObject::connect(&dialog, &TInsertEditForm::saved, [&key](int k) { key = k; });
    bool accepted = false;
    timedSave([&] {
        dialog.btnKaydet->click();
        accepted = dialog.result() == QDialog::Accepted;
        return accepted;
    });
    // op is the kind of request in the record, "knitted" or "woven"; the name the timing is filed
    // under is given by the caller.
    if (accepted)
        log << "request " << op << ' ' << key << ' ' << rows << '\n';
    return accepted;
}

bool Station::knittedRequest()
{
    TfrmFuarTakipIU dialog;
    dialog.ActiveFuarID = kFair;
    dialog.Hazirla2();
    dialog.Hazirla(QStringLiteral("Kayıt Ekle"), QStringLiteral("i"), QString(), -1, QString());
    dialog.show();
    QCoreApplication::processEvents();
    const int count = 2 + pick(7);
    for (int i = 0; i < count; ++i) {
        // Draws from the first 4000 knitted samples, the stretch in which every second one has a
        // fair price at the default sizes.
        dialog.EKaliteKodu->setText(QString::number(kFirstSample + pick(4000)));
        QTest::keyClick(dialog.EKaliteKodu, Qt::Key_Return);
    }
    return saveRequest(dialog, "knitted", m_log, [this](const std::function<bool()>& save) { timed("knitted_request", save); });
}

bool Station::wovenRequest()
{
    TfrmDKIFuarTakipIU dialog;
    dialog.ActiveFuarID = kFair;
    dialog.ActiveFuarName = QStringLiteral("İSTANBUL FUARI");
    dialog.Hazirla(QStringLiteral("Kayıt Ekle"), QStringLiteral("i"), QString(), -1, QString());
    dialog.show();
    QCoreApplication::processEvents();
    const int count = 2 + pick(7);
    for (int i = 0; i < count; ++i) {
        dialog.EKaliteKodu->setText(QString::number(kFirstWoven + pick(1000)));
        QTest::keyClick(dialog.EKaliteKodu, Qt::Key_Return);
    }
    return saveRequest(dialog, "woven", m_log, [this](const std::function<bool()>& save) { timed("woven_request", save); });
}

// A label batch printed to a preview that shows nothing: it only reads
// back the rows of its own batch, which must be exactly the ones written.
bool Station::labelBatch()
{
    const int count = 8 + pick(25);
    // Stays -1 if the viewer is never called, so a print that failed shows up as a mismatch.
    int seen = -1;
    // The viewer is set for the whole application and writes to a local variable, so it must be
    // put back before this method returns.
    const ReportService::Viewer previous =
        ReportService::setViewer([&seen](const QString&, bool, const QString&, const QString&, int,
                                         const QVariantList& values, const QString&) {
            // The first report value is the batch's time stamp. Counting by it finds rows that
            // another workstation might have written under the same stamp, which makes the count
            // too high.
            seen = SelectValue(QStringLiteral("select count(*) from ETIKET_BARKOD_LISTESI where TIME_STAMP = ?"),
                               {values.value(0)})
                       .toInt();
        });
    timed("label", [&] {
        try {
            LabelBatch batch;
            // Assumes that at least 20000 knitted samples were seeded, as is the default.
            for (int i = 0; i < count; ++i)
                batch.add(kFirstSample + pick(20000));
            batch.print([](const QString& id, bool printFlag, const QString& title, const QString& subtitle, int n,
                           const QVariantList& values) {
                ReportService::PrintReport(id, printFlag, title, subtitle, n, values);
            });
            return true;
        } catch (const std::exception& e) {
            AppException(e);
        }
        return false;
    });
    ReportService::setViewer(previous);
    // Written whether or not the print succeeded, unlike the other operations' records; the reader
    // compares the two numbers.
    m_log << "labels " << count << ' ' << seen << '\n';
    return seen == count;
}

// An edit of a shared sample card through its edit dialog: the order
// number becomes a value of this workstation only, so the row shows whose
// save it holds.
bool Station::editSample()
{
    // Only four cards are shared, so that edits from different workstations often meet on the same
    // one.
    const int sample = kFirstSample + pick(kSharedSamples);
    auto card = std::make_unique<TfrmNumuneIU>();
    card->Hazirla(QStringLiteral("Kaydı Düzenle"), QStringLiteral("u"), QString(), sample,
                  QStringLiteral("Bir ürün kaydını düzenler"));
    card->show();
    QCoreApplication::processEvents();
    // The value as loaded, read before it is overwritten. Together with the new value it forms one
    // link of the chain the check follows.
    const QString before = card->edSiparisNo->text();
    // The third workstation's seventh attempt writes W3-7. The value contains no blank, as it
    // becomes a single field of the log.
    const QString after = QStringLiteral("W%1-%2").arg(m_plan.index + 1).arg(++m_sequence);
    card->edSiparisNo->setText(after);
    // The user types for a moment: other workstations may save the card meanwhile.
    pause(100 + pick(m_plan.thinkMs + 1));
    bool accepted = false;
    timed("sample_edit", [&] {
        card->btnKaydet->click();
        accepted = card->result() == QDialog::Accepted;
        return accepted;
    });
    if (accepted)
        m_log << "edit " << sample << ' ' << before << ' ' << after << '\n';
    return accepted;
}

// Waits while events keep being handled, so open dialogs stay responsive. It sleeps in steps of 10
// ms and may overrun by about one step; with 0 it returns at once.
void Station::pause(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
}

void Station::run()
{
    // Weights of the operations in the mix, as a stock office and a fair
    // stand share the server.
    struct Op {
        int weight;
        std::function<void()> run;
    };
    // The weights add up to 100, so each one is the share of its operation in percent.
    const std::vector<Op> ops = {
        {18, [this] { receipt(); }},        {20, [this] { outLine(false); }}, {10, [this] { outLine(true); }},
        {3, [this] { deleteReceipt(); }},   {15, [this] { rollIssue(); }},    {10, [this] { knittedRequest(); }},
        {7, [this] { wovenRequest(); }},    {5, [this] { labelBatch(); }},    {12, [this] { editSample(); }},
    };
    int total = 0;
    for (const Op& op : ops)
        total += op.weight;
    orv::test::ModalDriver unexpected;  // closes any modal window the mix did not plan for
    m_clock.start();
    // The time is checked between operations, so one that has begun is finished and the run may
    // last somewhat longer than planned.
    while (m_clock.elapsed() < qint64(m_plan.seconds) * 1000) {
        int r = pick(total);
        // Walks the list, taking off each weight until the draw falls within one. A draw of 45
        // leaves 27 after the receipts and 7 after the issues, which is below 10 and selects a
        // transfer.
        for (const Op& op : ops) {
            if (r < op.weight) {
                op.run();
                break;
            }
            r -= op.weight;
        }
        // Written out after each operation, so that the log keeps the completed ones if the
        // process dies.
        m_log.flush();
        pause(pick(m_plan.thinkMs + 1));
    }
    for (const QString& w : unexpected.unexpected())
        m_log << "escaped modal " << w << '\n';
}

}  // namespace

// Returns 0 after a full run, 1 if connecting or logging in failed, and 2 if the log could not be
// opened, the one failure that leaves no record.
int runWorkstation(const WorkstationPlan& plan)
{
    QFile file(plan.log);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 2;
    QTextStream log(&file);
    InstallConfig config;
    config.dbAdminUser = QStringLiteral("SYSDBA");
    config.dbAdminPassword = qEnvironmentVariable("ORVELA_TEST_DBPASSWORD");
    TDataModul module(config);
    const QString database = plan.database;
    // Supplies the database location from the plan and must be set before ConnectDatabase. It
    // captures a copy of the path, not a reference to the plan.
    module.locationReader = [database] { return database; };
    if (!module.ConnectDatabase()) {
        // The reader keeps the whole line in its list of fatal messages, and the missing "done"
        // leaves this workstation out of the finished ones.
        log << "fatal connect\n";
        return 1;
    }
    Station station(plan, log);
    if (!station.login()) {
        log << "fatal login\n";
        return 1;
    }
    log << "login " << module.UName << '\n';
    station.run();
    // Comes only after run has returned, so its presence shows that the workstation got through
    // its whole time.
    log << "done\n";
    log.flush();
    module.cnn.close();
    return 0;
}

}  // namespace loadbench
