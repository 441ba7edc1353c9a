#include "bench/fetch/benchdatabase.h"

#include <QDir>
#include <QFile>

#include "platform/db/dberror.h"

namespace orv::bench {

BenchDatabase::BenchDatabase(const QString& name, const QString& host, const QString& password)
    : m_host(host), m_password(password), m_dir(QDir::tempPath() + QStringLiteral("/orvela-bench-XXXXXX"))
{
    // The server may run as its own user; it must be able to create the file.
    QFile::setPermissions(m_dir.path(), QFileDevice::Permissions(0x7777));
    m_path = QDir(m_dir.path()).filePath(name + QStringLiteral(".fdb"));
}

BenchDatabase::~BenchDatabase()
{
    try {
        if (m_connection.isOpen())
            m_connection.drop();
    } catch (const db::DbError&) {
        // The temporary folder goes away anyway.
    }
}

db::ConnectParams BenchDatabase::params() const
{
    db::ConnectParams p;
    p.database = onServer() ? m_host + u':' + m_path : m_path;
    p.user = QStringLiteral("SYSDBA");
    p.password = m_password;
    return p;
}

db::Connection& BenchDatabase::create()
{
    m_connection.create(params());
    return m_connection;
}

}  // namespace orv::bench
