#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include "core/data/installconfig.h"
#include "core/data/locations.h"
#include "core/schema/databasecreator.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"

// orvela-createdb <file>: makes a new Orvela database. <file> may also be
// "server:path" for a database on a Firebird server.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    // An option such as "--help" is no file name: without this check it
    // became a database of that name in the working folder.
    if (args.size() != 2 || args[1].startsWith(u'-')) {
        err << "Kullanım: orvela-createdb <veritabanı dosyası>\n";
        return 2;
    }
    const QString target = args[1];
    const bool local = !target.contains(u':') || QFileInfo(target.section(u':', 0, 0)).isDir();
    if (local && QFileInfo::exists(target)) {
        err << DatabaseCreator::kTextTargetExists.arg(target) << '\n';
        return 1;
    }
    try {
        DatabaseCreator::create(target, InstallConfig::load());
    } catch (const orv::db::DbError& e) {
        err << "Veritabanı oluşturulamadı: " << e.message() << '\n';
        return 1;
    }
    return 0;
}
