#include "core/schema/databasecreator.h"

#include <csignal>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/data/passwordhash.h"
#include "core/schema/caresymbols.h"
#include "core/schema/restorefactoryreport.h"
#include "core/schema/schemaupgrade.h"
#include "core/schema/scriptrunner.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

using namespace orv::db;

namespace {

// Seed values that belong to the installation, not to the scripts.
void fillConfiguredValues(Connection& connection, const InstallConfig& config)
{
    Query users(
        connection,
        QStringLiteral(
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

QString DatabaseCreator::buildingName(const QString& target, qint64 pid)
{
    return target + u'.' + QString::number(pid) + QStringLiteral(".yapim");
}

namespace {

struct Target {
    QString server;  // with its ':' when there is one
    QString path;
};

// "server:path", or a bare path (which on this system starts with '/').
Target splitTarget(const QString& database)
{
    const qsizetype colon = database.indexOf(u':');
    if (database.startsWith(u'/') || colon < 0)
        return {QString(), database};
    return {database.left(colon + 1), database.mid(colon + 1)};
}

// Earlier builds that were killed leave their temporary files behind.
void removeAbandonedBuilds(const QString& targetPath)
{
    const QFileInfo target(targetPath);
    const QString prefix = target.fileName() + u'.';
    const QDir folder = target.absoluteDir();
    for (const QString& name : folder.entryList({prefix + QStringLiteral("*.yapim")}, QDir::Files | QDir::Hidden)) {
        bool ok = false;
        const qint64 pid = name.mid(prefix.size()).section(u'.', 0, 0).toLongLong(&ok);
        if (ok && pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            QFile::remove(folder.filePath(name));
    }
}

// With mustSee, a database file that this machine cannot see (the server
// is another machine) is dropped again at once and false returned.
bool build(const ConnectParams& params, const InstallConfig& config, const QString& mustSee = {})
{
    Connection connection;
    connection.create(params);
    if (!mustSee.isEmpty() && !QFileInfo::exists(mustSee)) {
        connection.drop();
        return false;
    }
    try {
        for (const QString& name : DatabaseCreator::scriptNames())
            RunSqlScript(connection, DatabaseCreator::scriptText(name), name);
        ApplyStepsToNewDatabase(connection);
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
    return true;
}

void dropDatabase(const ConnectParams& params)
{
    try {
        Connection connection;
        connection.open(params);
        connection.drop();
    } catch (const DbError&) {
        // Only a leftover temporary file remains; the next build removes it.
    }
}

}  // namespace

void DatabaseCreator::create(const QString& database, const InstallConfig& config)
{
    ConnectParams params;
    params.database = database;
    params.user = config.dbAdminUser;
    params.password = config.dbAdminPassword;
    create(params, config);
}

void DatabaseCreator::create(const ConnectParams& params, const InstallConfig& config)
{
    const Target target = splitTarget(params.database);
    ConnectParams temporary = params;
    const QString buildingPath = buildingName(target.path, QCoreApplication::applicationPid());
    temporary.database = target.server + buildingPath;
    if (QFileInfo::exists(target.path))
        throw DbError(kTextTargetExists.arg(target.path), QStringLiteral("create database"), params.database);
    if (QFileInfo(target.path).absoluteDir().exists())
        removeAbandonedBuilds(target.path);
    // A server on another machine puts the file where this one cannot rename
    // it: such a database is built at its final name.
    if (!build(temporary, config, buildingPath)) {
        build(params, config);
        return;
    }
    // QFile::rename never replaces an existing file. Where the folder does
    // not let this user rename the server's file, the database is built in
    // place as a last resort (and fails there if the target now exists).
    if (!QFile::rename(buildingPath, target.path)) {
        dropDatabase(temporary);
        build(params, config);
    }
}
