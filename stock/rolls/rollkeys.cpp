#include "stock/rolls/rollkeys.h"

#include <algorithm>

#include "core/data/dbroutines.h"
#include "platform/db/dberror.h"

namespace {

constexpr int kAttempts = 20;

// Another workstation's row under the same key, committed (unique
// violation) or still pending (lock conflict of our no-wait transaction).
bool isKeyClash(const std::exception& error, const QString& primaryKey)
{
    const auto* db = dynamic_cast<const orv::db::DbError*>(&error);
    if (!db)
        return false;
    if (db->isUniqueViolation())
        return db->constraintName().isEmpty() || db->constraintName() == primaryKey;
    return db->isLockConflict();
}

}  // namespace

// A workstation with a long save pending holds a run of keys above the
// committed highest one: each clash jumps twice as far as the one before,
// so a run of any length is passed in a few attempts (the gap it leaves is
// harmless, keys only have to be unique).
int insertWithNewKey(const QString& table, const QString& primaryKey, int start,
                     const std::function<void(int key)>& insert)
{
    int tried = 0;
    int step = 1;
    for (int attempt = 1;; ++attempt) {
        const int key = std::max(NextId(table, QStringLiteral("ID"), start), tried + step);
        try {
            insert(key);
            return key;
        } catch (const std::exception& e) {
            if (attempt >= kAttempts || !isKeyClash(e, primaryKey))
                throw;
            if (tried > 0)
                step *= 2;
            tried = key;
        }
    }
}

int insertDocument(const std::function<void(int key)>& insert)
{
    return insertWithNewKey(QStringLiteral("CEKILIST_STOK_ANA"), QStringLiteral("PK_CEKILIST_STOK_ANA"), 100, insert);
}

int insertRollLine(const std::function<void(int key)>& insert)
{
    return insertWithNewKey(QStringLiteral("CEKILIST_STOK"), QStringLiteral("PK_CEKILIST_STOK"), 1, insert);
}
