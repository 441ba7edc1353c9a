#include <cstdint>
#include <stdexcept>

#include <QByteArray>
#include <QStringList>

#include "platform/text/win1254.h"
#include "samples/exchange/swatchfile.h"
#include "tests/fuzz/fuzz_check.h"

using orv::samples::SwatchFile;

namespace {

// Pus and Fein: the writer writes an empty gauge as NULL.
QList<SwatchFile::Statement> asWritten(QList<SwatchFile::Statement> statements)
{
    for (SwatchFile::Statement& s : statements) {
        for (const int gauge : {8, 9}) {
            if (!s.deleteAll && s.values[gauge].toString().isEmpty())
                s.values[gauge] = QVariant();
        }
    }
    return statements;
}

bool sameValues(const QList<SwatchFile::Statement>& a, const QList<SwatchFile::Statement>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].deleteAll != b[i].deleteAll || a[i].values.size() != b[i].values.size())
            return false;
        for (qsizetype v = 0; v < a[i].values.size(); ++v) {
            const QVariant& x = a[i].values[v];
            const QVariant& y = b[i].values[v];
            if (x.isNull() != y.isNull() || x.typeId() != y.typeId() || x != y)
                return false;
        }
    }
    return true;
}

}  // namespace

// Any bytes as a swatch file: the parser takes only the delete line and
// insert lines of twelve values, and what it takes, written again by the
// writer's own forms, parses to the same values.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const SwatchFile::Parsed parsed = SwatchFile::parse(bytes);
    if (!parsed.error.isEmpty()) {
        FUZZ_CHECK(parsed.statements.isEmpty());
        return 0;
    }
    FUZZ_CHECK(!parsed.statements.isEmpty() && !bytes.startsWith("\xEF\xBB\xBF"));
    QString text;
    for (const SwatchFile::Statement& s : parsed.statements) {
        FUZZ_CHECK(s.deleteAll ? s.values.isEmpty() : s.values.size() == SwatchFile::kValueCount);
        try {
            text += (s.deleteAll ? SwatchFile::kDeleteLine : SwatchFile::insertLine(s.values)) + QStringLiteral("\r\n");
        } catch (const std::runtime_error&) {
            FUZZ_CHECK(false);  // a parsed value never holds a line break
        }
    }
    const SwatchFile::Parsed again = SwatchFile::parse(orv::text::toWin1254(text));
    FUZZ_CHECK(again.error.isEmpty());
    FUZZ_CHECK(sameValues(asWritten(again.statements), asWritten(parsed.statements)));
    return 0;
}
