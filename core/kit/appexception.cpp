#include "core/kit/appexception.h"

#include <QGuiApplication>

#include "core/data/recordmessages.h"
#include "core/kit/orvelalog.h"
#include "platform/db/dberror.h"
#include "platform/uikit/messages.h"

namespace {

struct ConstraintText {
    const char* constraint;
    const char* deleted;
    const char* usedBy;
};

// Foreign keys whose refusal names what the user tried to delete.
constexpr ConstraintText kConstraintTexts[] = {
    {"FK_NUMUNE_DKI_PRODUCER", "Firma", "Numune"},
    {"FK_NUMUNE_DKI_CATEGORYID", "Kullanım Yeri", "Numune"},
};

QString quoted(const QString& text) { return u'"' + text + u'"'; }

// The refusal is told by the engine's codes and the constraint name it
// reports, never by the message text: a PSQL exception or a server in
// another language can word anything.
QString foreignKeyMessage(const orv::db::DbError& error)
{
    for (const ConstraintText& entry : kConstraintTexts) {
        if (error.constraintName() == QLatin1StringView(entry.constraint))
            return AppExceptionTexts::kRecordInUse.arg(quoted(QString::fromUtf8(entry.deleted)),
                                                       quoted(QString::fromUtf8(entry.usedBy)));
    }
    return AppExceptionTexts::kRecordUsedElsewhere;
}

// A save that names a parent row another workstation has just deleted is
// no refused delete; it keeps the server's own text.
QString databaseMessage(const orv::db::DbError& error)
{
    if (!error.isForeignKeyViolation() || error.isForeignKeyTargetMissing())
        return AppExceptionTexts::kPrefix + error.message();
    return foreignKeyMessage(error);
}

void restoreNormalCursor()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

}  // namespace

QString AppExceptionMessage(const std::exception& error)
{
    if (auto* db = dynamic_cast<const orv::db::DbError*>(&error))
        return databaseMessage(*db);
    if (auto* conflict = dynamic_cast<const RecordConflict*>(&error))
        return conflictMessage(*conflict);
    return AppExceptionTexts::kPrefix + QString::fromUtf8(error.what());
}

void AppException(const std::exception& error)
{
    restoreNormalCursor();
    if (auto* db = dynamic_cast<const orv::db::DbError*>(&error))
        qCDebug(lcOrvela).noquote() << AppExceptionTexts::kLogPrefix + db->message();
    orv::ui::showError(AppExceptionMessage(error));
}
