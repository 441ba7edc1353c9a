#pragma once

#include "core/data/installconfig.h"

#include <QString>
#include <QStringList>

namespace orv::db {
struct ConnectParams;
}

// Makes a new database in its final form from the project's SQL scripts
// (resources/db, run in name order) and fills the seed values that come
// from the installation's configuration.
class DatabaseCreator {
public:
    static QStringList scriptNames();               // in the order they run
    static QString scriptText(const QString& name);

    // Throws DbError; a half-made file is removed.
    static void create(const orv::db::ConnectParams& params, const InstallConfig& config);
};
