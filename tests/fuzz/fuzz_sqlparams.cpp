#include <cstdint>

#include <QList>
#include <QSet>
#include <QString>

#include "platform/db/sqlparams.h"
#include "tests/fuzz/fuzz_check.h"

using orv::db::ParsedSql;
using orv::db::parseParameters;

namespace {

// Markers point into names, each name's first use comes in the order of
// names, every name is used, and a plain '?' (empty name) is used exactly once.
void checkMarkers(const ParsedSql& parsed)
{
    QList<int> uses(parsed.names.size(), 0);
    int distinct = 0;
    for (const int marker : parsed.markers) {
        FUZZ_CHECK(marker >= 0 && marker < parsed.names.size());
        FUZZ_CHECK(marker <= distinct);
        if (marker == distinct)
            ++distinct;
        ++uses[marker];
    }
    FUZZ_CHECK(distinct == parsed.names.size());
    for (qsizetype i = 0; i < parsed.names.size(); ++i)
        FUZZ_CHECK(!parsed.names[i].isEmpty() || uses[i] == 1);
}

void checkNamesDistinct(const ParsedSql& parsed)
{
    QSet<QString> seen;
    for (const QString& name : parsed.names) {
        if (name.isEmpty())
            continue;
        const QString folded = name.toCaseFolded();
        FUZZ_CHECK(!seen.contains(folded));
        seen.insert(folded);
    }
}

// Every marker becomes one '?', and nothing else of the text changes length;
// a '?' of the output that is no marker was in the input already
// (inside a literal, an identifier, a comment or a PSQL body).
void checkText(const QString& input, const ParsedSql& parsed)
{
    const qsizetype inputMarks = input.count(u'?');
    const qsizetype outputMarks = parsed.sql.count(u'?');
    FUZZ_CHECK(outputMarks >= parsed.markers.size());
    FUZZ_CHECK(outputMarks - parsed.markers.size() <= inputMarks);
    if (inputMarks == 0)
        FUZZ_CHECK(outputMarks == parsed.markers.size());
    FUZZ_CHECK(parsed.sql.size() <= input.size());
    if (!input.contains(u':'))
        FUZZ_CHECK(parsed.sql == input);
}

// The server text has no named markers left: lexing it again finds the same
// number of markers and leaves it as it is.
void checkStable(const ParsedSql& parsed)
{
    const ParsedSql again = parseParameters(parsed.sql);
    FUZZ_CHECK(again.sql == parsed.sql);
    FUZZ_CHECK(again.markers.size() == parsed.markers.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const ParsedSql parsed = parseParameters(input);
    checkMarkers(parsed);
    checkNamesDistinct(parsed);
    checkText(input, parsed);
    checkStable(parsed);
    return 0;
}
