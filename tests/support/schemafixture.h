#pragma once

#include <functional>

#include "tests/support/datamodulefixture.h"

namespace orv::db {
class Connection;
}

namespace orv::test {

// The data module on a database made by the creation tool's own code: the
// full schema with its seed rows.
class SchemaFixture : public DataModuleFixture {
public:
    using DataModuleFixture::DataModuleFixture;
    bool connect();

    // The database as an older version left it: the data module's
    // connection closes, makeOlder changes the schema or the rows on a
    // connection of its own, DBVERSION is set to version, and the module
    // connects again through the program's upgrade. False when the
    // connection fails.
    bool reconnectFrom(const QString& version, const std::function<void(db::Connection&)>& makeOlder);
};

}  // namespace orv::test
