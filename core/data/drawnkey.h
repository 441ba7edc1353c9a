#pragma once

#include <algorithm>
#include <exception>
#include <functional>

#include <QRandomGenerator>
#include <QString>
#include <QThread>

#include "core/data/dbroutines.h"
#include "platform/db/columninfo.h"
#include "platform/db/dberror.h"

// Keys drawn with NextId are the highest key this connection sees plus one,
// so two workstations inserting at the same moment can draw the same key.
// An insert that draws its key runs through InsertWithDrawnKey: a clash on
// the primary key draws again, past the key that clashed, inside the
// caller's unit of work (a failed statement leaves nothing behind).
//
// Another workstation's unit of work that is still open holds every key it
// drew, unseen by the maximum: an import of many requests holds a long run.
// Walking past such a run key by key would give up long before its end, so
// a unit that draws many keys, or a drawer that clashes again and again,
// holds the table's drawing: one row per table, locked until the unit ends.
// The next drawer waits for it and then sees every key of the unit before.

namespace DrawnKey {

// Workstations that insert many rows at once (an import) all race for the
// same next key, and each round only one of them wins: a few attempts are
// not enough, and a pause of a random length after a clash takes them out
// of step.
inline constexpr int kAttempts = 20;

inline constexpr int kHoldAfterClashes = 3;

inline void pauseAfterClash(int attempt) { QThread::msleep(QRandomGenerator::global()->bounded(1, 5 * attempt + 1)); }

// How long a drawer waits for another workstation's unit that holds the
// table's drawing: an import of a large file takes a while.
inline constexpr int kHoldWaitMs = 60000;

// Locks the drawing row of the table inside the caller's unit of work (made
// on first use), waiting with growing pauses while another workstation holds
// it. False when it was still held after waitMs; other errors are thrown.
// Outside a unit of work it does nothing.
bool holdDrawing(orv::db::Connection& connection, const QString& table, int waitMs = kHoldWaitMs);

// The insert met another workstation's row with the same key, committed or
// not: the server reports a violation of the table's primary key. A clash
// on any other unique constraint is no key clash, nor is a lock conflict
// (a trigger of the insert meeting a row another workstation holds): drawing
// again cannot cure those, so they go to the caller at once.
inline bool isClash(const std::exception& error, const QString& primaryKey)
{
    const auto* db = dynamic_cast<const orv::db::DbError*>(&error);
    if (!db || !db->isUniqueViolation())
        return false;
    return db->constraintName().isEmpty() || db->constraintName() == primaryKey;
}

}  // namespace DrawnKey

// Runs insert(key) with a key from draw(); returns the key stored. Two
// drawers racing for one key part after a clash, a run of held keys does
// not: after DrawnKey::kHoldAfterClashes clashes in a row hold() (when
// given) waits for the table's drawing before the next draw. After
// DrawnKey::kAttempts clashes the last error goes to the caller.
template <class Draw, class Insert>
int InsertWithDrawnKey(const QString& primaryKey, Draw draw, Insert insert, const std::function<void()>& hold = {})
{
    int tried = -1;
    for (int attempt = 1;; ++attempt) {
        const int key = std::max(draw(), tried + 1);
        try {
            insert(key);
            return key;
        } catch (const std::exception& e) {
            if (attempt >= DrawnKey::kAttempts || !DrawnKey::isClash(e, primaryKey))
                throw;
            tried = key;
            if (attempt == DrawnKey::kHoldAfterClashes && hold)
                hold();
            else
                DrawnKey::pauseAfterClash(attempt);
        }
    }
}

// The table's drawing for InsertWithDrawnKey's hold: waits for the unit
// that holds it; when it is still held after the wait the drawing goes on
// key by key.
std::function<void()> HoldDrawingOf(orv::db::Connection& connection, const QString& table);

// The usual case: the key is NextId(table, keyColumn, start) on the shared
// connection and the table's own primary key tells a clash.
template <class Insert>
int InsertWithNextId(const QString& table, const QString& keyColumn, int start, Insert insert)
{
    const QString primaryKey = orv::db::tableInfo(SharedDatabase(), table).primaryKeyConstraint;
    return InsertWithDrawnKey(
        primaryKey, [&] { return NextId(table, keyColumn, start); }, insert, HoldDrawingOf(SharedDatabase(), table));
}
