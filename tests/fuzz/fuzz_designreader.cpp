#include <cstdint>

#include <QByteArray>

#include "platform/report/io/designreader.h"
#include "platform/report/io/designwriter.h"
#include "tests/fuzz/fuzz_check.h"

using namespace orv::report;

// Any bytes as a stored report design: the reader never crashes, and what it
// reads it can write and read again, without a problem and into the same
// design: a saved design always loads again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const DesignLoadResult first = loadDesign(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!first.ok) {
        FUZZ_CHECK(first.design.pages.isEmpty());
        return 0;
    }
    const QByteArray saved = saveDesign(first.design);
    const DesignLoadResult second = loadDesign(saved);
    FUZZ_CHECK(second.ok);
    FUZZ_CHECK(second.problems.isEmpty());
    FUZZ_CHECK(second.design.pages.size() == first.design.pages.size());
    FUZZ_CHECK(saveDesign(second.design) == saved);
    return 0;
}
