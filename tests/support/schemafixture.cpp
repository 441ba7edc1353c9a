#include "tests/support/schemafixture.h"

#include "core/schema/databasecreator.h"
#include "platform/db/dberror.h"

namespace orv::test {

bool SchemaFixture::connect()
{
    InstallConfig config;
    config.dbAdminUser = database().params().user;
    config.dbAdminPassword = database().params().password;
    config.webServiceUrl = QStringLiteral("https://ornek.invalid/ovio");
    try {
        DatabaseCreator::create(database().params(), config);
    } catch (const db::DbError& e) {
        qWarning("%s", qPrintable(e.message()));
        return false;
    }
    return module().ConnectDatabase();
}

}  // namespace orv::test
