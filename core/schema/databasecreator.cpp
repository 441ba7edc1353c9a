#include "core/schema/databasecreator.h"

#include "core/data/passwordhash.h"
#include "core/schema/caresymbols.h"
#include "core/schema/restorefactoryreport.h"
#include "core/schema/scriptrunner.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

#include <QDir>
#include <QFile>

using namespace orv::db;

namespace {

// Seed values that belong to the installation, not to the scripts.
void fillConfiguredValues(Connection& connection, const InstallConfig& config)
{
    Query users(connection, QStringLiteral(
        "update USERS set \"PASSWORD\" = :pw where USERNAME in ('admin', 'anonim') and \"PASSWORD\" is null"));
    users.setParams({PasswordHash(config.initialUserPassword)});
    users.execute();
    Query web(connection, QStringLiteral("update \"ayar\" set \"Ayar\" = :url where \"AyarStr\" = 'WEB_URL'"));
    web.setParams({config.webServiceUrl});
    web.execute();
    connection.transaction().commitRetaining();
}

}  // namespace

QStringList DatabaseCreator::scriptNames()
{
    QStringList names = QDir(QStringLiteral(":/db")).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    return names;
}

QString DatabaseCreator::scriptText(const QString& name)
{
    QFile f(QStringLiteral(":/db/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Betik okunamadı: %1").arg(name), QStringLiteral("create database"));
    return QString::fromUtf8(f.readAll());
}

void DatabaseCreator::create(const ConnectParams& params, const InstallConfig& config)
{
    Connection connection;
    connection.create(params);
    try {
        for (const QString& name : scriptNames())
            RunSqlScript(connection, scriptText(name), name);
        fillConfiguredValues(connection, config);
        orv::care::refill(connection, orv::care::Catalogue::Knitted);
        orv::care::refill(connection, orv::care::Catalogue::Woven);
        Tfrmupdatedb_modul::restoreAll(connection);
        connection.close();
    } catch (const DbError&) {
        try {
            connection.drop();
        } catch (const DbError&) {
        }
        throw;
    }
}
