#pragma once

#include <functional>
#include <stdexcept>
#include <vector>

#include <QString>
#include <QVariant>

// Lines that take goods out of a depot (issues and transfers). Each write
// is its own unit of work that locks the card's row first and reads the
// depot's balance inside it, so two workstations taking from the same card
// at once are served one after the other and a balance never goes below
// zero.
namespace StockDocLines {

// A balance that does not cover what a write takes; nothing was written.
class BalanceShort : public std::runtime_error {
public:
    explicit BalanceShort(const QString& message) : std::runtime_error("balance short"), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The card's row stayed held by another workstation past the bounded
// retry. It is told and handled like a short balance: the user reads the
// message naming the card, the dialog keeps its input, nothing was written.
class CardBusy : public BalanceShort {
public:
    using BalanceShort::BalanceShort;
};

struct OutLine {
    qint64 document = 0;
    qint64 card = 0;
    QVariant unit;      // may be empty: the balance of the card's lines without a unit
    int fromDepot = 0;  // the depot the goods leave
    QVariant toDepot;   // a transfer's target; empty for an issue
    double miktar = 0;
};

// Balance of a card in one unit and one depot, as VW_STOCK_REPORT sums it.
double depotBalance(qint64 card, const QVariant& unit, int depot);

// Writes and commits the line; throws BalanceShort when the depot's balance
// (read under the card's lock) is below the quantity. Returns the line's key.
qint64 insertOutLine(const OutLine& line);

// Deletes and commits a line of an issue or a transfer. A transfer line is
// taken back only while its target depot still holds its quantity.
void removeLine(qint64 lineId);

// Keys for the new lines of one save: the highest key is read once
// (DrawnKey::nextKey: through the index from the highest key seen), then
// counted up; a
// key another workstation took meanwhile, committed or not, is passed over
// as InsertWithDrawnKey does.
class LineKeys {
public:
    // Runs insert with a fresh key and returns that key.
    qint64 insert(const std::function<void(qint64 key)>& insert);

private:
    qint64 m_next = 0;
};

// Holds the card's row until the current unit of work ends; waits a few
// seconds for another workstation that holds it, then throws CardBusy.
void lockCard(qint64 card);

// Locks the cards in key order (each once), as every stock write does
// before it writes a line: the line triggers then meet no held card row,
// and two writes never wait on each other in a circle.
void lockCards(std::vector<qint64> cards);

// The cards of all lines of the document, whatever their way.
std::vector<qint64> documentCards(qint64 document);

// A change that may lower depot balances (deleting a document, removing or
// lowering receipt or transfer lines) runs inside a guard: the cards are
// locked in key order, so two such changes never wait on each other in a
// circle; the balances are read before and after the change in the same
// unit of work, and one the change drives below zero (or further below)
// refuses it with BalanceShort. Only balances the change lowers are judged:
// a balance already below zero from older data does not block an unrelated
// edit.
class BalanceGuard {
public:
    // pattern: %1 card code, %2 depot, %3 the balance before, %4 the unit.
    explicit BalanceGuard(QString pattern) : m_pattern(std::move(pattern)) {}

    // Every depot balance the document's lines add to as they stand in the
    // database: receipt lines and a transfer's target depots.
    void watchDocument(qint64 document);
    void watch(qint64 card, const QVariant& unit, int depot);
    // Locks the watched cards together with alsoLock in key order and reads
    // the balances as they are before the change.
    void lock(const std::vector<qint64>& alsoLock = {});
    // After the change, still inside the unit of work.
    void check() const;

private:
    struct Place {
        qint64 card;
        QVariant unit;
        int depot;
        double before = 0;
    };
    QString m_pattern;
    std::vector<Place> m_places;
};

// Deletes the document with its lines in one unit of work, refused with
// BalanceShort when that would drive a depot balance below zero.
void deleteDocument(qint64 document);

}  // namespace StockDocLines
