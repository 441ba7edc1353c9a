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

ValueRefused::ValueRefused(Reason reason, int paramIndex, QString paramName, QString message, QString sqlText)
    : DbError(std::move(message), QStringLiteral("bind"), std::move(sqlText)),
      m_reason(reason),
      m_paramIndex(paramIndex),
      m_paramName(std::move(paramName))
{}

QString ValueRefused::label(int paramIndex, const QString& paramName)
{
    return paramName.isEmpty() ? kParameterLabel.arg(paramIndex + 1) : paramName;
}

ValueRefused ValueRefused::tooLong(int paramIndex, const QString& paramName, int length, int limit, bool inBytes,
                                   const QString& sqlText)
{
    const QString& text = inBytes ? kTooLongBytesText : kTooLongText;
    ValueRefused e(Reason::TooLong, paramIndex, paramName,
                   text.arg(label(paramIndex, paramName), QString::number(length), QString::number(limit)), sqlText);
    e.m_length = length;
    e.m_limit = limit;
    e.m_inBytes = inBytes;
    return e;
}

ValueRefused ValueRefused::outsideCodePage(int paramIndex, const QString& paramName, const QString& character,
                                           const QString& sqlText)
{
    ValueRefused e(Reason::OutsideCodePage, paramIndex, paramName,
                   kOutsideCodePageText.arg(label(paramIndex, paramName), character), sqlText);
    e.m_character = character;
    return e;
}

}  // namespace orv::db
