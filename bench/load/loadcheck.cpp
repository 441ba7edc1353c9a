/*
 * Replays the workstations' logs and compares the end state they imply with what the database
 * really holds. RunRecord::read is called once per log and adds to the same record, so one
 * RunRecord gathers the whole run before check sees it. The baseline balances have to be taken
 * with sharedBalances before the first workstation starts, because check takes the second reading
 * itself. Each check issues its own queries and reports into one shared CheckResult, as counters
 * and a short list of notes.
 */
#include "bench/load/loadcheck.h"

#include <cmath>
#include <memory>
#include <set>

#include <QFile>
#include <QTextStream>

#include "bench/load/loadseed.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace loadbench {

namespace {

// Tolerance when comparing balances, which are doubles summed from many lines: 103.004 against an
// expected 103 passes, 103.01 does not.
constexpr double kCent = 0.005;

// Executes at once and hands the query over to the caller, who must keep it alive while reading
// rows from it.
std::unique_ptr<orv::db::Query> select(orv::db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    auto q = std::make_unique<orv::db::Query>(c, sql);
    q->setParams(params);
    q->execute();
    return q;
}

// Meant for a "select count(*)", which gives one row even when nothing matches, so reading row 0
// needs no check for an empty result.
int count(orv::db::Connection& c, const QString& sql, const QVariantList& params)
{
    return select(c, sql, params)->value(0, 0).toInt();
}

// Keeps the first twelve texts and drops the rest. The counters in CheckResult go on counting, so
// they hold the number of faults, not the length of this list.
void note(CheckResult& r, const QString& text)
{
    if (r.notes.size() < 12)
        r.notes << text;
}

// Works on sums only, so the order in which the workstations' saves interleaved does not matter.
// With 100 before the run, a live receipt of 10, an issue of 4 and a transfer of 3 to another
// depot, the place must end at 103 and the other depot must have gained 3.
void checkBalances(orv::db::Connection& c, const RunRecord& run, const Balances& before, CheckResult& r)
{
    Balances expected = before;
    // A receipt deleted again has no net effect, so it is left out rather than added and taken
    // off.
    for (const RunRecord::Receipt& receipt : run.receipts)
        if (!receipt.deleted)
            for (const auto& [place, miktar] : receipt.rows)
                expected[place] += miktar;
    // Each line takes stock from its source depot. A transfer also adds it to the target, while
    // target 0 marks an issue, whose goods leave stock.
    for (const RunRecord::Out& o : run.outs) {
        expected[{o.card, o.unit, o.from}] -= o.miktar;
        if (o.to != 0)
            expected[{o.card, o.unit, o.to}] += o.miktar;
    }
    const Balances after = sharedBalances(c);
    for (const auto& [place, want] : expected) {
        const auto found = after.find(place);
        // A place the report has no row for counts as a balance of zero.
        const double have = found == after.end() ? 0 : found->second;
        const double was = before.count(place) ? before.at(place) : 0;
        ++r.balancesChecked;
        if (std::abs(have - want) > kCent) {
            ++r.balancesWrong;
            note(r, QStringLiteral("balance card %1 unit %2 depot %3: %4, expected %5")
                        .arg(std::get<0>(place))
                        .arg(std::get<1>(place))
                        .arg(std::get<2>(place))
                        .arg(have)
                        .arg(want));
        }
        // Counts only a negative balance that the run itself made or deepened: from 2 to -1
        // counts, while a place that was at -5 and ends at -5 or -3 does not.
        if (have < -kCent && have < was - kCent)
            ++r.balancesBelowZero;
    }
}

// Compares row counts per document with the acknowledged saves, then looks at the headers created
// during the run. That range starts after lastSeedDocument and ends below 900000, where the
// numbers of the workstations' seeded issue and transfer documents begin.
void checkDocuments(orv::db::Connection& c, const RunRecord& run, qint64 lastSeedDocument, int workstations,
                    CheckResult& r)
{
    // The state of each key: the lines of its live receipt, or none.
    std::map<qint64, int> live;
    for (const RunRecord::Receipt& receipt : run.receipts) {
        // Enters the key as "no live receipt" unless it is already known. A deleted receipt
        // therefore never replaces the line count of a live one with the same key, whichever of
        // the two comes first in the record.
        live.try_emplace(receipt.key, -1);
        if (!receipt.deleted)
            live[receipt.key] = receipt.lines;
    }
    const auto expect = [&](const QString& what, int have, int want) {
        ++r.documentsChecked;
        if (have != want) {
            ++r.documentsBroken;
            note(r, QStringLiteral("%1: %2 rows, expected %3").arg(what).arg(have).arg(want));
        }
    };
    for (const auto& [document, lines] : live) {
        // The mark -1 means the receipt was deleted: neither its header nor any of its lines may
        // remain.
        const bool gone = lines < 0;
        expect(QStringLiteral("receipt %1 header").arg(document),
               count(c, QStringLiteral("select count(*) from STOCK_ACTIONS where ID = ?"), {document}), gone ? 0 : 1);
        expect(QStringLiteral("receipt %1 lines").arg(document),
               count(c, QStringLiteral("select count(*) from STOCK_ACTION_DETAILS where STOCK_ACTION_ID = ?"),
                     {document}),
               gone ? 0 : lines);
    }
    std::map<qint64, int> outLines;
    for (const RunRecord::Out& o : run.outs)
        ++outLines[o.document];
    // Goes through all workstations, not just those with logged lines: for a document nobody wrote
    // to, outLines yields 0 and the table must hold no line either.
    for (int w = 0; w < workstations; ++w)
        for (const qint64 document : {issueDocument(w), transferDocument(w)})
            expect(QStringLiteral("issue/transfer document %1").arg(document),
                   count(c, QStringLiteral("select count(*) from STOCK_ACTION_DETAILS where STOCK_ACTION_ID = ?"),
                         {document}),
                   outLines[document]);
    for (const auto& [document, rows] : run.rollRows)
        expect(QStringLiteral("quick issue %1").arg(document),
               count(c, QStringLiteral("select count(*) from CEKILIST_STOK where STOKANAID = ?"), {document}), rows);
    std::set<qint64> requests;
    for (const auto& [kind, key, lines] : run.requests) {
        requests.insert(key);
        expect(QStringLiteral("%1 request %2").arg(kind).arg(key),
               count(c, QStringLiteral("select count(*) from \"fuar_numune\" where \"TalepID\" = ?"), {key}), lines);
    }
    // A document in the database that no workstation was told was saved is
    // the remains of a save that failed.
    const auto headers = select(c, QStringLiteral("select ID from STOCK_ACTIONS where ID > ? and ID < 900000"),
                                    {lastSeedDocument});
    for (int i = 0; i < headers->recordCount(); ++i)
        if (live[headers->value(i, 0).toLongLong()] < 0) {
            ++r.unacknowledgedDocuments;
            note(r, QStringLiteral("stock document %1 saved unacknowledged").arg(headers->value(i, 0).toLongLong()));
        }
    // There is no lower bound here: each request row in the table has to be one that a log
    // acknowledged.
    const auto talep = select(c, QStringLiteral("select \"TalepID\" from \"fuar_talep\""));
    for (int i = 0; i < talep->recordCount(); ++i)
        if (!requests.count(talep->value(i, 0).toLongLong())) {
            ++r.unacknowledgedDocuments;
            note(r, QStringLiteral("request %1 saved unacknowledged").arg(talep->value(i, 0).toLongLong()));
        }
}

// Every acknowledged edit of a card must have loaded what the one before
// it saved: two saves from the same loaded value mean one overwrote the
// other unseen. The row holds the last of the chain.
void checkEdits(orv::db::Connection& c, const RunRecord& run, CheckResult& r)
{
    for (int sample = kFirstSample; sample < kFirstSample + kSharedSamples; ++sample) {
        // Links each value an edit loaded to the value it saved. The saved values are unique to a
        // workstation and an attempt, so the links of undisturbed edits form one chain from the
        // seeded value.
        QHash<QString, QString> next;
        const auto found = run.edits.find(sample);
        if (found != run.edits.end()) {
            for (const auto& [loaded, saved] : found->second) {
                ++r.editsAcknowledged;
                // If W1-1 and W2-1 were both saved over SEED-10000, one lost update is counted
                // here. The later entry replaces the earlier link, so should the row hold W1-1,
                // the test after the walk counts another.
                if (next.contains(loaded)) {
                    ++r.lostUpdates;
                    note(r, QStringLiteral("sample %1: \"%2\" and \"%3\" both saved over \"%4\"")
                                .arg(sample)
                                .arg(next.value(loaded), saved, loaded));
                }
                next.insert(loaded, saved);
            }
        }
        QString value = initialOrderNo(sample);
        int steps = 0;
        // The step limit ends the walk if the links form a ring. With A to B and B to A it stops
        // after three steps, which differs from the two links and is reported below.
        while (next.contains(value) && steps <= next.size()) {
            value = next.value(value);
            ++steps;
        }
        const QString stored =
            select(c, QStringLiteral("select SIPARIS_NO from \"numune\" where \"NunumeID\" = ?"), {sample})
                ->value(0, 0)
                .toString();
        // The row must hold the end of the chain and the walk must have used every link; a link
        // left over is a save that no later edit connects to. A sample nobody edited has no links
        // and must still hold its seeded value.
        if (stored != value || steps != next.size()) {
            ++r.lostUpdates;
            note(r, QStringLiteral("sample %1 holds \"%2\", the last acknowledged save is \"%3\" (%4 of %5 in the "
                                   "chain)")
                        .arg(sample)
                        .arg(stored, value)
                        .arg(steps)
                        .arg(next.size()));
        }
    }
}

}  // namespace

// Each log line is a record of words separated by blanks, the first naming its kind. Kinds without
// a branch, such as "login", are passed over. A missing word reads as an empty string and so as 0
// in the number fields.
void RunRecord::read(const QString& logFile)
{
    // Holds positions rather than pointers, because receipts grows and may move its elements. It
    // is local to the call, so another log's receipt with the same key is not touched.
    std::map<qint64, size_t> liveReceipt;  // this workstation's receipts by key
    QFile file(logFile);
    if (!file.open(QIODevice::ReadOnly)) {
        fatal << QStringLiteral("no log %1").arg(logFile);
        return;
    }
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const QStringList f = line.split(u' ');
        const QString& kind = f.value(0);
        if (kind == u"op" && f.size() >= 4) {
            times[f[1]].push_back(f[2].toDouble());
            ++outcomes[f[1]][f[3]];
        } else if (kind == u"msg") {
            // Takes the rest of the line from the third word on, so the blanks inside a message
            // survive.
            messages << f.value(1) + u'\t' + line.section(u' ', 2);
        } else if (kind == u"escaped") {
            escaped << line.section(u' ', 1);
        } else if (kind == u"receipt") {
            liveReceipt[f.value(1).toLongLong()] = receipts.size();
            receipts.push_back({f.value(1).toLongLong(), f.value(2).toInt()});
        } else if (kind == u"rline" && liveReceipt.count(f.value(1).toLongLong())) {
            receipts[liveReceipt[f.value(1).toLongLong()]].rows.push_back(
                {{f.value(2).toLongLong(), f.value(3).toInt(), f.value(4).toInt()}, f.value(5).toDouble()});
        } else if (kind == u"deleted" && liveReceipt.count(f.value(1).toLongLong())) {
            // The deletion sticks to this receipt. Dropping the key makes further "rline" or
            // "deleted" records for it count for nothing until a new "receipt" record brings it
            // back.
            receipts[liveReceipt[f.value(1).toLongLong()]].deleted = true;
            liveReceipt.erase(f.value(1).toLongLong());
        } else if (kind == u"out") {
            outs.push_back({f.value(1).toLongLong(), f.value(2).toLongLong(), f.value(3).toLongLong(),
                            f.value(4).toInt(), f.value(5).toInt(), f.value(6).toInt(), f.value(7).toDouble()});
        } else if (kind == u"rolls") {
            // Added up, because a workstation puts all its quick issues into one document. "rolls
            // 1003 4 5" adds 4 stored rows to document 1003, 5 to the scanned and 1 to the
            // skipped.
            rollRows[f.value(1).toLongLong()] += f.value(2).toInt();
            rollRowsScanned += f.value(3).toInt();
            rollRowsSkipped += f.value(3).toInt() - f.value(2).toInt();
        } else if (kind == u"request") {
            requests.emplace_back(f.value(1), f.value(2).toLongLong(), f.value(3).toInt());
        } else if (kind == u"edit") {
            edits[f.value(1).toInt()].emplace_back(f.value(2), f.value(3));
        } else if (kind == u"labels") {
            ++labelBatches;
            labelMismatches += f.value(1) == f.value(2) ? 0 : 1;
        } else if (kind == u"done") {
            // Written as the last record of a completed run, so comparing this count with the
            // number of workstations shows whether one stopped early.
            ++finished;
        } else if (kind == u"fatal") {
            fatal << line;
        }
    }
}

// Reads the cards 1000 to 1039; "between" includes both ends, hence the - 1. A later row for the
// same card, unit and depot would replace the earlier one, so the view must give one row per
// place.
Balances sharedBalances(orv::db::Connection& c)
{
    const auto q = select(c, QStringLiteral("select ID, UNIT_ID, PLACE_ID, MIKTAR from VW_STOCK_REPORT where ID "
                                                "between 1000 and ?"),
                              {1000 + kSharedCards - 1});
    Balances b;
    for (int i = 0; i < q->recordCount(); ++i)
        b[{q->value(i, 0).toLongLong(), q->value(i, 1).toInt(), q->value(i, 2).toInt()}] = q->value(i, 3).toDouble();
    return b;
}

CheckResult check(orv::db::Connection& c, const RunRecord& run, const Balances& before, qint64 lastSeedDocument,
                  int workstations)
{
    CheckResult r;
    checkBalances(c, run, before, r);
    // Rows without CIKISID are the rolls, and rows with one are the quantities taken from that
    // roll. For a roll nothing was taken from, the sum is null, the comparison is not true and the
    // roll is not counted.
    r.rollsOverIssued = count(c,
                              QStringLiteral("select count(*) from CEKILIST_STOK r where r.CIKISID is null and "
                                             "r.MIKTAR + 0.005 < (select sum(o.MIKTAR) from CEKILIST_STOK o where "
                                             "o.CIKISID = r.ID)"),
                              {});
    checkDocuments(c, run, lastSeedDocument, workstations, r);
    checkEdits(c, run, r);
    return r;
}

}  // namespace loadbench
