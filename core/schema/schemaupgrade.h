#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// One step of the schema upgrade: a version and what it does.
struct UpgradeStep {
    enum class Kind { Statement, Script, ReportColumn };
    QString version;
    Kind kind = Kind::Statement;
    QString sql;          // Statement
    QVariantList params;  // Statement, bound by position
    QStringList lines;    // Script; ReportColumn: the text to store
    QString column;       // ReportColumn
    QString reportId;     // ReportColumn
};

// Ordinal (character code) comparison of two version texts, a shorter
// prefix being less: "1.8.036" < "1.8.37" < "2.10.213".
int CompareVersions(const QString& a, const QString& b);

namespace orv::db {
class Connection;
}

// The version the creation scripts build, the steps after it (in ordinally
// increasing versions) and the version the last step reaches.
QString InitialDatabaseVersion();
QList<UpgradeStep> UpgradeSteps();
QString FinalDatabaseVersion();

// A database just built from the creation scripts takes every step, each
// committed on its own, and records the final version: a new database starts
// in the newest form without a second definition of what the steps add.
void ApplyStepsToNewDatabase(orv::db::Connection& connection);

// Brings the database from DBVERSION to the newest step. Each step and the
// DBVERSION write that records it commit together, under a lock on the
// DBVERSION row so that two workstations never apply a step twice. The
// first failing step is logged to dberror.txt, stops the run and is
// reported to the user once; the next run starts with it again.
class SchemaUpgrade {
public:
    explicit SchemaUpgrade(QList<UpgradeStep> steps);

    bool run();  // true when every step that was due succeeded

    bool ApplyUpgradeStep(const QString& version, const QString& sql, const QVariantList& params = {});
    bool ApplyUpgradeScript(const QString& version, const QStringList& lines);
    bool UpdateReportColumn(const QString& version, const QString& column, const QString& reportId);

    bool UpgradeFailed = false;
    QString failedVersion;
    QStringList reportText;  // the shared text list of report-column steps

private:
    bool apply(const QString& version, const QString& sql, const QVariantList& params, bool raw);

    QList<UpgradeStep> m_steps;
    QString m_dbVersion;
};

// Runs the program's own step list; called by the data module at connect.
bool UpgradeDatabase();

// The steps that bring an older installation's database to
// InitialDatabaseVersion() are not part of this program: such a database
// (or one that holds tables but no DBVERSION) would be stamped as current
// without its schema. It is refused at connect, before anything is written.
namespace OldDatabase {

inline const QString kTooOld = QStringLiteral(
    "Veritabanının sürümü %1. Bu program yalnızca %2 ve sonraki sürümlerdeki veritabanlarını güncelleyebilir; "
    "daha eski bir veritabanı önce %2 sürümüne yükseltilmelidir.\n\rVeritabanında hiçbir değişiklik yapılmadı. "
    "Uygulama sonlandırılacak");
inline const QString kNoVersion = QStringLiteral(
    "Veritabanında sürüm bilgisi (DBVERSION) yok, sürümü bilinmiyor. Bu program yalnızca %1 ve sonraki "
    "sürümlerdeki veritabanlarını güncelleyebilir.\n\rVeritabanında hiçbir değişiklik yapılmadı. "
    "Uygulama sonlandırılacak");

// A stamp that is no version of this program's list: a database a newer
// program has upgraded (its steps are unknown here and its schema may not
// suit this program), or a stamp nothing wrote. The ordinal comparison would
// take it for newer than every step and run the program on it unseen.
inline const QString kUnknownVersion = QStringLiteral(
    "Veritabanının sürümü %1. Bu sürüm bu programın tanıdığı veritabanı sürümlerinden (%2 - %3) biri değil; "
    "veritabanı bu programdan daha yeni bir sürümle güncellenmiş olabilir. Programı güncelleyiniz.\n\r"
    "Veritabanında hiçbir değişiklik yapılmadı. Uygulama sonlandırılacak");

// The oldest DBVERSION this program can upgrade from.
QString OldestUpgradableVersion();

// Why the shared connection's database is not to be used, or empty when the
// upgrade can take it. Only reads.
QString Refusal();

}  // namespace OldDatabase
