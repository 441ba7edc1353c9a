/*
 * Looks up one flag of the current user's group for a right code; an unknown letter, no row, a
 * null or any value but 1 means no.
 */
#include "core/data/dmodul.h"

namespace {

QString rightColumn(QChar whichRight)
{
    if (whichRight == u'v')
        return QStringLiteral("ISVIEW");
    if (whichRight == u'e')
        return QStringLiteral("ISEDIT");
    return {};
}

}  // namespace

bool TDataModul::userPrivilege(const QString& rightCode, QChar whichRight)
{
    const QString column = rightColumn(whichRight);
    if (column.isEmpty())
        return false;
    // A column name cannot be bound as a parameter; the one put in here is a literal from
    // rightColumn.
    orv::db::Query q(cnn, QStringLiteral("select %1 from USER_GROUP_RIGHTS AS UR "
                                         "inner join USERS as u on ur.ID_USER_GROUP = U.ID_USER_GROUP "
                                         "where u.USERNAME = :UName and UR.RIGHT_CODE = :RightCode")
                              .arg(column));
    q.setParam(u"UName", UName);
    q.setParam(u"RightCode", rightCode);
    q.execute();
    if (q.isEmpty() || q.isNull(0, 0))
        return false;
    return q.value(0, 0).toInt() == 1;
}

// Deleting has no flag of its own and follows the edit right.
bool TDataModul::privilege_delete(const QString& rightCode) { return userPrivilege(rightCode, u'e'); }
