#include "core/data/drawnkey.h"

#include <QElapsedTimer>

#include "platform/db/query.h"

namespace DrawnKey {

namespace {

// The drawing rows live in the shared settings table, one per table, so no
// schema object is needed for them. Updating the row to itself locks it
// until the unit of work ends: its commit, or its savepoint's rollback.
const QString kHoldSql =
    QStringLiteral("update or insert into \"ayar\" (\"AyarStr\", \"Ayar\") values (?, '') matching (\"AyarStr\")");

QString holdKey(const QString& table) { return QStringLiteral("ANAHTAR_CEKIMI:") + table; }

}  // namespace

bool holdDrawing(orv::db::Connection& connection, const QString& table, int waitMs)
{
    // Outside a unit of work the lock would last until some later commit.
    if (connection.transaction().unitDepth() == 0)
        return true;
    orv::db::Query hold(connection, kHoldSql);
    hold.setParams({holdKey(table)});
    QElapsedTimer waited;
    waited.start();
    unsigned long pause = 5;
    for (;;) {
        try {
            hold.execute();
            return true;
        } catch (const orv::db::DbError& e) {
            // Held by another unit (a lock conflict), or its row is being
            // made by another workstation's first drawing (a duplicate).
            if (!e.isLockConflict() && !e.isUniqueViolation())
                throw;
            if (waited.elapsed() >= waitMs)
                return false;
            QThread::msleep(pause);
            pause = std::min<unsigned long>(pause * 2, 100);
        }
    }
}

}  // namespace DrawnKey

std::function<void()> HoldDrawingOf(orv::db::Connection& connection, const QString& table)
{
    // After the wait the drawing goes on key by key, as before a hold.
    return [&connection, table] { DrawnKey::holdDrawing(connection, table); };
}
