#include "platform/db/dberror.h"

#include <ibase.h>
#include <iberror.h>

namespace orv::db {

DbError::DbError(QString message, QString context, QString sqlText)
    : m_message(std::move(message)), m_context(std::move(context)), m_sqlText(std::move(sqlText))
{
    updateWhat();
}

void DbError::setCodes(int sqlCode, QList<qint64> gdsCodes, QString constraint)
{
    m_sqlCode = sqlCode;
    m_gdsCodes = std::move(gdsCodes);
    m_constraint = std::move(constraint);
}

bool DbError::isLockConflict() const
{
    return hasCode(isc_lock_conflict) || hasCode(isc_update_conflict) || hasCode(isc_deadlock);
}

bool DbError::isForeignKeyViolation() const { return hasCode(isc_foreign_key); }

bool DbError::isForeignKeyTargetMissing() const
{
    return isForeignKeyViolation() && hasCode(isc_foreign_key_target_doesnt_exist);
}

bool DbError::isUniqueViolation() const { return hasCode(isc_unique_key_violation) || hasCode(isc_no_dup); }

bool DbError::isUserException() const { return hasCode(isc_except) || hasCode(isc_except2); }

void DbError::updateWhat() { m_what = m_message.toUtf8(); }

}  // namespace orv::db
