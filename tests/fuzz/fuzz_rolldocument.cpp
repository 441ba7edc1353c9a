#include <cmath>
#include <cstdint>

#include <QByteArray>
#include <QDate>

#include "platform/text/xmlrows.h"
#include "stock/rolls/rolldocument.h"
#include "stock/rolls/rollexchange.h"
#include "stock/rolls/tbkstools.h"
#include "tests/fuzz/fuzz_check.h"

using namespace RollDocument;

namespace {

const QList<int> kReceiptTypes{100, 110};

// Half of the stock codes name a card the receiving database has, so both
// the new-card and the known-card checks run.
bool cardExists(const QString& code) { return !code.isEmpty() && code.front().unicode() % 2 == 0; }

bool hasControl(const QStringList& values)
{
    for (const QString& v : values)
        for (QChar c : v)
            if (c.unicode() < 0x20)
                return true;
    return false;
}

// What the import writes from an accepted row is what the database takes.
void checkAccepted(const Row& row)
{
    FUZZ_CHECK(row.text.size() == RollExchange::kFields);
    FUZZ_CHECK(kReceiptTypes.contains(row.hareketId));
    FUZZ_CHECK(std::isfinite(row.miktar) && row.miktar >= 0 && row.miktar < 100);
    const QString code = row.text[StokCode].trimmed();
    FUZZ_CHECK(!code.isEmpty() && code.size() <= TBKSTools::kStockCodeLength);
    FUZZ_CHECK(row.text[Birim] == TBKSTools::kUnitKg || row.text[Birim] == TBKSTools::kUnitMetre);
    FUZZ_CHECK(row.text[Barcode].size() <= 20);
    FUZZ_CHECK(row.irsaliyeTarihi.isNull() || row.irsaliyeTarihi.toDate().isValid());
    FUZZ_CHECK(row.sevkTarihi.isNull() || row.sevkTarihi.toDate().isValid());
}

}  // namespace

// Any bytes as a roll-document file: it is refused with a Turkish reason or
// every row it accepts holds values the import can write; an accepted file
// written again (as the export writes) reads back to the same rows.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const Read read = readRows(bytes, kReceiptTypes, cardExists);
    if (!read.ok) {
        FUZZ_CHECK(!read.error.isEmpty());
        FUZZ_CHECK(read.rows.isEmpty());
        return 0;
    }
    FUZZ_CHECK(!read.rows.isEmpty());
    orv::text::XmlRows document;
    document.fields = RollExchange::fieldNames();
    bool control = false;
    for (const Row& row : read.rows) {
        checkAccepted(row);
        document.rows << row.text;
        control = control || hasControl(row.text);
    }
    // Control characters are the writer's own concern (XML 1.0 cannot carry
    // most of them, and line ends are normalised by every reader).
    if (control)
        return 0;
    const Read again = readRows(orv::text::writeXmlRows(document), kReceiptTypes, cardExists);
    FUZZ_CHECK(again.ok);
    FUZZ_CHECK(again.rows.size() == read.rows.size());
    for (qsizetype i = 0; i < read.rows.size(); ++i) {
        FUZZ_CHECK(again.rows[i].text == read.rows[i].text);
        FUZZ_CHECK(again.rows[i].miktar == read.rows[i].miktar);
        FUZZ_CHECK(again.rows[i].topNo == read.rows[i].topNo);
    }
    return 0;
}
