/*
 * Brings a database to the current structure by running the steps of UpgradeSteps in order and
 * keeping the version reached in the DBVERSION row of "ayar". For an existing database,
 * SchemaUpgrade::run reads that version and apply executes each newer step together with its
 * version update under a row lock, so two workstations do not both apply it.
 * ApplyStepsToNewDatabase instead runs the steps without comparing and records the last version at
 * the end. OldDatabase::Refusal tells whether a stored version is one the steps can start from.
 */
#include "core/schema/schemaupgrade.h"

#include <QThread>

#include "core/data/dbroutines.h"
#include "core/data/settings.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/uikit/messages.h"

using namespace orv::db;

namespace {

constexpr int kLockAttempts = 300;  // 30 s for another workstation's step

// Locks the DBVERSION row for the current unit of work and returns the
// committed value; waits while another workstation holds it.
QString lockDbVersion()
{
    // Attempts 0 to 300 with 100 ms between them make 301 tries and about 30 s of sleep. Errors
    // other than a lock conflict are rethrown at once.
    for (int attempt = 0;; ++attempt) {
        try {
            Query lock(SharedDatabase(),
                       QStringLiteral("select \"Ayar\" from \"ayar\" where \"AyarStr\" = 'DBVERSION' with lock"));
            lock.execute();
            return lock.isEmpty() || lock.isNull(0) ? QString() : lock.value(0).toString();
        } catch (const DbError& e) {
            if (!e.isLockConflict() || attempt >= kLockAttempts)
                throw;
            QThread::msleep(100);
        }
    }
}

// Callers bind the text first and the ID second, in the order of the placeholders.
QString reportColumnSql(const QString& column)
{
    return QStringLiteral("update \"reports\" set %1 = :text where \"ReportID\" = :id").arg(QuotedIdentifier(column));
}

// The row has to exist before the steps run: without it the lock holds nothing and the update that
// records a version changes no row.
void ensureDbVersionRow()
{
    if (SelectValue(QStringLiteral("select count(*) from \"ayar\" where \"AyarStr\" = 'DBVERSION'")).toInt() == 0)
        SetSetting(QStringLiteral("DBVERSION"), QString());
}

}  // namespace

int CompareVersions(const QString& a, const QString& b)
{
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return a[i].unicode() < b[i].unicode() ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

QString InitialDatabaseVersion() { return QStringLiteral("2.10.213"); }

// Takes the last entry, not the highest version, so the list has to be in ascending order.
QString FinalDatabaseVersion()
{
    const QList<UpgradeStep> steps = UpgradeSteps();
    return steps.isEmpty() ? InitialDatabaseVersion() : steps.last().version;
}

void ApplyStepsToNewDatabase(Connection& connection)
{
    for (const UpgradeStep& step : UpgradeSteps()) {
        if (step.kind == UpgradeStep::Kind::ReportColumn) {
            Query q(connection, reportColumnSql(step.column));
            q.setParams({step.lines.join(u'\n'), step.reportId});
            q.execute();
        } else {
            const QString sql = step.kind == UpgradeStep::Kind::Script ? step.lines.join(u'\n') : step.sql;
            Query q(connection, sql, step.params.isEmpty() ? ParamMode::Raw : ParamMode::Parse);
            q.setParams(step.params);
            q.execute();
        }
        // Committed step by step, because a table or column made by one step is usable by later
        // statements only after the commit.
        connection.transaction().commitRetaining();
    }
    Query version(connection, QStringLiteral("update \"ayar\" set \"Ayar\" = :v where \"AyarStr\" = 'DBVERSION'"));
    version.setParams({FinalDatabaseVersion()});
    version.execute();
    connection.transaction().commitRetaining();
}

SchemaUpgrade::SchemaUpgrade(QList<UpgradeStep> steps) : m_steps(std::move(steps)) {}

bool SchemaUpgrade::run()
{
    // Reset for a repeated run, since apply skips every step while UpgradeFailed is set.
    UpgradeFailed = false;
    failedVersion.clear();
    if (m_steps.isEmpty())
        return true;
    ensureDbVersionRow();
    m_dbVersion = GetSetting(QStringLiteral("DBVERSION"));
    for (const UpgradeStep& step : std::as_const(m_steps)) {
        switch (step.kind) {
            case UpgradeStep::Kind::Statement:
                ApplyUpgradeStep(step.version, step.sql, step.params);
                break;
            case UpgradeStep::Kind::Script:
                ApplyUpgradeScript(step.version, step.lines);
                break;
            case UpgradeStep::Kind::ReportColumn:
                // UpdateReportColumn reads the text from this member, so it is set before the
                // call.
                reportText = step.lines;
                UpdateReportColumn(step.version, step.column, step.reportId);
                break;
        }
        if (UpgradeFailed)
            break;
    }
    if (UpgradeFailed) {
        orv::ui::showWarning(QStringLiteral("Veritabanı %1 sürümüne güncellenemedi. Program eski veritabanı yapısıyla "
                                            "çalışacak; ayrıntılar dberror.txt dosyasında.")
                                 .arg(failedVersion));
    }
    return !UpgradeFailed;
}

bool SchemaUpgrade::ApplyUpgradeStep(const QString& version, const QString& sql, const QVariantList& params)
{
    return apply(version, sql, params, params.isEmpty());
}

bool SchemaUpgrade::ApplyUpgradeScript(const QString& version, const QStringList& lines)
{
    return apply(version, lines.join(u'\n'), {}, true);
}

bool SchemaUpgrade::UpdateReportColumn(const QString& version, const QString& column, const QString& reportId)
{
    return apply(version, reportColumnSql(column), {reportText.join(u'\n'), reportId}, false);
}

// True also covers a skipped step, even after an earlier failure, so run checks UpgradeFailed and
// not the result. Each step needs a version above the one before it: of two with the same version,
// the second would be skipped.
bool SchemaUpgrade::apply(const QString& version, const QString& sql, const QVariantList& params, bool raw)
{
    if (UpgradeFailed || CompareVersions(m_dbVersion, version) >= 0)
        return true;
    Transaction& transaction = SharedTransaction();
    try {
        UnitOfWork unit(SharedDatabase());
        const QString stored = lockDbVersion();
        // Compared again under the lock, as another workstation may have gone ahead. With 2.10.213
        // cached and 2.10.215 stored, step 2.10.214 does not run and the cache moves to 2.10.215.
        if (CompareVersions(stored, version) < 0) {
            Query step(SharedDatabase(), sql, raw ? ParamMode::Raw : ParamMode::Parse);
            step.setParams(params);
            step.execute();
            Query record(SharedDatabase(),
                         QStringLiteral("update \"ayar\" set \"Ayar\" = :v where \"AyarStr\" = 'DBVERSION'"));
            record.setParams({version});
            record.execute();
        }
        unit.commit();  // the step and its version, or neither
        m_dbVersion = CompareVersions(stored, version) < 0 ? version : stored;
        return true;
    } catch (const std::exception& e) {
        // An error from the rollback is dropped so that the original one still gets logged.
        try {
            transaction.rollbackRetaining();
        } catch (const DbError&) {
        }
        LogDbError(ErrorText(e), sql);
        UpgradeFailed = true;
        failedVersion = version;
        return false;
    }
}

// True even when a step failed: run has shown its warning by then, and the program goes on with
// the old structure.
bool UpgradeDatabase()
{
    SchemaUpgrade upgrade(UpgradeSteps());
    upgrade.run();
    return true;
}

QString OldDatabase::OldestUpgradableVersion() { return InitialDatabaseVersion(); }

// An empty result means the database is accepted; otherwise it is the message to show.
QString OldDatabase::Refusal()
{
    // Asked of the system tables first, because selecting from a missing "ayar" would fail.
    const bool hasSettings =
        SelectValue(QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = 'ayar'")).toInt() > 0;
    const QString version =
        hasSettings ? SelectValue(QStringLiteral("select \"Ayar\" from \"ayar\" where \"AyarStr\" = 'DBVERSION'"))
                          .toString()
                          .trimmed()
                    : QString();
    if (version.isEmpty()) {
        // System tables and views are not counted, so a database without tables of its own is
        // accepted, while one with tables but no version is refused.
        const int tables = SelectValue(QStringLiteral("select count(*) from rdb$relations where "
                                                      "coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null"))
                               .toInt();
        return tables > 0 ? kNoVersion.arg(OldestUpgradableVersion()) : QString();
    }
    if (CompareVersions(version, OldestUpgradableVersion()) < 0)
        return kTooOld.arg(version, OldestUpgradableVersion());
    if (version == InitialDatabaseVersion())
        return {};
    // Past the lower bound, only the exact version of some step will do; one beyond the last step
    // is refused as unknown.
    for (const UpgradeStep& step : UpgradeSteps()) {
        if (step.version == version)
            return {};
    }
    return kUnknownVersion.arg(version, OldestUpgradableVersion(), FinalDatabaseVersion());
}
