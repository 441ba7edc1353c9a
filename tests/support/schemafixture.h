#pragma once

#include "tests/support/datamodulefixture.h"

namespace orv::test {

// The data module on a database made by the creation tool's own code: the
// full schema with its seed rows.
class SchemaFixture : public DataModuleFixture {
public:
    using DataModuleFixture::DataModuleFixture;
    bool connect();
};

}  // namespace orv::test
