#include <cstdint>

#include <QByteArray>

#include "platform/report/io/preparedreportfile.h"
#include "tests/fuzz/fuzz_check.h"

using namespace orv::report;

// Any bytes: the reader refuses with a message or gives a report that, saved
// and read again, comes back the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const PreparedReportLoad loaded = loadPreparedReport(bytes);
    if (!loaded.ok) {
        FUZZ_CHECK(!loaded.error.isEmpty());
        return 0;
    }
    const QByteArray saved = savePreparedReport(loaded.report);
    const PreparedReportLoad again = loadPreparedReport(saved);
    FUZZ_CHECK(again.ok);
    FUZZ_CHECK(again.report.pages.size() == loaded.report.pages.size());
    FUZZ_CHECK(savePreparedReport(again.report) == saved);
    return 0;
}
