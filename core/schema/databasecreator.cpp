#include "core/schema/databasecreator.h"

#include "core/schema/scriptrunner.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"

#include <QDir>
#include <QFile>

using namespace orv::db;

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
        Q_UNUSED(config);
        connection.close();
    } catch (const DbError&) {
        try {
            connection.drop();
        } catch (const DbError&) {
        }
        throw;
    }
}
