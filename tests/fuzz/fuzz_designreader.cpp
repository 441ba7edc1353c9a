#include <cstdint>

#include <QByteArray>

#include "platform/report/io/designreader.h"
#include "platform/report/io/designwriter.h"
#include "tests/fuzz/fuzz_check.h"

using namespace orv::report;

// Any bytes as a stored report design: the reader never crashes, and what it
// reads it can write and read again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const DesignLoadResult first = loadDesign(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!first.ok) {
        FUZZ_CHECK(first.design.pages.isEmpty());
        return 0;
    }
    const DesignLoadResult second = loadDesign(saveDesign(first.design));
    FUZZ_CHECK(second.ok);
    FUZZ_CHECK(second.design.pages.size() == first.design.pages.size());
    return 0;
}
