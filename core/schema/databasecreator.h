#pragma once

#include <QString>
#include <QStringList>

#include "core/data/installconfig.h"

namespace orv::db {
struct ConnectParams;
}

// Makes a new database in its final form from the project's SQL scripts
// (resources/db, run in name order) and fills the seed values that come
// from the installation's configuration.
class DatabaseCreator {
public:
    static QStringList scriptNames();  // in the order they run
    static QString scriptText(const QString& name);

    // Throws DbError. The database is built under a temporary name beside
    // the target and renamed into place only when complete, so a run that
    // fails or is killed never leaves a half-made database at the target
    // (a database on a server that is not this machine is built in place).
    static void create(const orv::db::ConnectParams& params, const InstallConfig& config);
    // The same, connecting with the installation's database administrator.
    static void create(const QString& database, const InstallConfig& config);

    static inline const QString kTextTargetExists = QStringLiteral("Dosya zaten var: %1");

    // The temporary name of a build by process pid: "<target>.<pid>.yapim".
    static QString buildingName(const QString& target, qint64 pid);

    static inline const QString kTextNotMovedIntoPlace = QStringLiteral("Yeni veritabanı yerine taşınamadı: %1");
};
