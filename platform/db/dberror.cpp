/*
 * Sorts engine failures into kinds by searching their error codes, and words the refusals of
 * parameter values. The kind tests and explainSurroundings() rest on what setCodes() stored, so
 * the codes must be set before either is used. Message changes go through setMessage(), which also
 * rebuilds the UTF-8 copy that what() returns. The ValueRefused factories start with an empty
 * message, fill in the details of the refusal and only then let messageFor() word it from them.
 */
#include "platform/db/dberror.h"

#include <cerrno>
#include <ibase.h>
#include <iberror.h>

namespace orv::db {

DbError::DbError(QString message, QString context, QString sqlText)
    : m_message(std::move(message)), m_context(std::move(context)), m_sqlText(std::move(sqlText))
{
    updateWhat();
}

// Replaces all four values at once. Until it is called the code list is empty and every kind test
// answers false.
void DbError::setCodes(int sqlCode, QList<qint64> gdsCodes, QString constraint, int osError)
{
    m_sqlCode = sqlCode;
    m_gdsCodes = std::move(gdsCodes);
    m_constraint = std::move(constraint);
    m_osError = osError;
}

bool DbError::isConnectionLost() const
{
    return hasCode(isc_network_error) || hasCode(isc_net_read_err) || hasCode(isc_net_write_err)
           || hasCode(isc_lost_db_connection) || hasCode(isc_conn_lost) || hasCode(isc_att_shutdown);
}

bool DbError::isDiskFull() const
{
    // An operating system code counts only beside the engine's I/O error: with it, ENOSPC gives
    // true and ENOENT alone gives false.
    if (!hasCode(isc_io_error))
        return false;
    return hasCode(isc_io_write_err) || m_osError == ENOSPC || m_osError == EFBIG || m_osError == EDQUOT
           || m_osError == EROFS;
}

void DbError::explainSurroundings()
{
    // prefixMessage() sets this flag, so a second call, or one after another explanation was put
    // in front, leaves the message alone.
    if (m_explained)
        return;
    if (isConnectionLost())
        prefixMessage(kConnectionLostText);
    else if (isDiskFull())
        prefixMessage(kDiskFullText);
}

// Does not look at the flag itself: each direct call puts one more text in front.
void DbError::prefixMessage(const QString& text)
{
    m_explained = true;
    setMessage(m_message.isEmpty() ? text : text + u'\n' + m_message);
}

bool DbError::isLockConflict() const
{
    return hasCode(isc_lock_conflict) || hasCode(isc_update_conflict) || hasCode(isc_deadlock);
}

bool DbError::isForeignKeyViolation() const { return hasCode(isc_foreign_key); }

bool DbError::isForeignKeyTargetMissing() const
{
    // The second code tells a missing parent from other foreign key failures, such as deleting a
    // parent that still has children.
    return isForeignKeyViolation() && hasCode(isc_foreign_key_target_doesnt_exist);
}

bool DbError::isUniqueViolation() const { return hasCode(isc_unique_key_violation) || hasCode(isc_no_dup); }

bool DbError::isUserException() const { return hasCode(isc_except) || hasCode(isc_except2); }

// Replaces the buffer behind what(), so a pointer taken from it earlier must not be used
// afterwards.
void DbError::setMessage(QString message)
{
    m_message = std::move(message);
    updateWhat();
}

void DbError::updateWhat() { m_what = m_message.toUtf8(); }

// No engine codes are set here, so the kind tests of DbError answer false for a refusal.
ValueRefused::ValueRefused(Reason reason, int paramIndex, QString paramName, QString message, QString sqlText)
    : DbError(std::move(message), QStringLiteral("bind"), std::move(sqlText)),
      m_reason(reason),
      m_paramIndex(paramIndex),
      m_paramName(std::move(paramName))
{}

QString ValueRefused::label(int paramIndex, const QString& paramName)
{
    // Indexes count from 0 but the user sees them from 1: index 0 without a name becomes "1.
    // parametre".
    return paramName.isEmpty() ? kParameterLabel.arg(paramIndex + 1) : paramName;
}

ValueRefused ValueRefused::tooLong(int paramIndex, const QString& paramName, int length, int limit, bool inBytes,
                                   const QString& sqlText)
{
    ValueRefused e(Reason::TooLong, paramIndex, paramName, {}, sqlText);
    e.m_length = length;
    e.m_limit = limit;
    e.m_inBytes = inBytes;
    e.setMessage(e.messageFor(label(paramIndex, paramName)));
    return e;
}

ValueRefused ValueRefused::outsideCodePage(int paramIndex, const QString& paramName, const QString& character,
                                           const QString& sqlText)
{
    return ofContent(paramIndex, paramName, Content{Reason::OutsideCodePage, character, {}, {}, {}}, sqlText);
}

ValueRefused ValueRefused::outOfRange(int paramIndex, const QString& paramName, const QString& value,
                                      const QString& minimum, const QString& maximum, const QString& sqlText)
{
    return ofContent(paramIndex, paramName, Content{Reason::OutOfRange, {}, value, minimum, maximum}, sqlText);
}

ValueRefused ValueRefused::notFinite(int paramIndex, const QString& paramName, const QString& sqlText)
{
    return ofContent(paramIndex, paramName, Content{Reason::NotFinite, {}, {}, {}, {}}, sqlText);
}

ValueRefused ValueRefused::ofContent(int paramIndex, const QString& paramName, const Content& content,
                                     const QString& sqlText)
{
    // A length is no content; the text refusal is the old meaning of this form.
    const Reason reason = content.reason == Reason::TooLong ? Reason::OutsideCodePage : content.reason;
    ValueRefused e(reason, paramIndex, paramName, {}, sqlText);
    e.m_character = content.character;
    e.m_value = content.value;
    e.m_minimum = content.minimum;
    e.m_maximum = content.maximum;
    e.setMessage(e.messageFor(label(paramIndex, paramName)));
    return e;
}

QString ValueRefused::messageFor(const QString& label) const
{
    switch (m_reason) {
        case Reason::TooLong:
            // One arg() call fills all places in a single pass, so a "%2" inside a label is not
            // taken for a placeholder, as it would be with chained calls. Label "Ad", length 12
            // and limit 10 give "Ad için girilen değer çok uzun: 12 karakter, en çok 10 karakter
            // olabilir."
            return (m_inBytes ? kTooLongBytesText : kTooLongText)
                .arg(label, QString::number(m_length), QString::number(m_limit));
        case Reason::OutsideCodePage:
            return kOutsideCodePageText.arg(label, m_character);
        case Reason::OutOfRange:
            return kOutOfRangeText.arg(label, m_value, m_minimum, m_maximum);
        case Reason::NotFinite:
            return kNotFiniteText.arg(label);
    }
    return {};
}

}  // namespace orv::db
