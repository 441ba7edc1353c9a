#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include <QByteArray>
#include <QStringList>

#include "samples/exchange/requestfile.h"
#include "tests/fuzz/fuzz_check.h"

using orv::samples::RequestFile;

namespace {

// A row as the writer writes it: 37 elements, missing ones empty.
QList<QStringList> asWritten(QList<QStringList> rows)
{
    for (QStringList& row : rows) {
        row = row.mid(0, orv::samples::kRequestFieldCount);
        while (row.size() < orv::samples::kRequestFieldCount)
            row << QString();
    }
    return rows;
}

}  // namespace

// Any bytes as a fair-request file: reading never fails except with a
// reason, a file that reads is written again without refusal, and what is
// written reads back as it was read; the values of a file that converts
// fit their columns.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Any price a database holds is written in a form the reader takes back
    // unchanged.
    if (size >= sizeof(double)) {
        double price = 0;
        std::memcpy(&price, data, sizeof price);
        if (std::isfinite(price)) {
            const QString text = orv::samples::valueText(price);
            const std::optional<QVariant> back = orv::samples::readValue(text, orv::samples::ValueKind::Number);
            FUZZ_CHECK(back && back->toDouble() == price);
        }
    }
    const RequestFile file = RequestFile::fromXml(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!file.error.isEmpty()) {
        FUZZ_CHECK(file.rows.isEmpty());
        return 0;
    }
    QString error;
    const QList<QVariantList> values = file.values(error);
    if (error.isEmpty()) {
        FUZZ_CHECK(values.size() == file.rows.size());
        for (const QVariantList& row : values) {
            FUZZ_CHECK(row.size() == orv::samples::kRequestFieldCount);
            FUZZ_CHECK(!row[0].isNull());
            for (const int child : {28, 30})  // the two SMALLINT columns
                FUZZ_CHECK(row[child].isNull()
                           || (row[child].toLongLong() >= -32768 && row[child].toLongLong() <= 32767));
            for (const int child : {22, 23, 34, 35, 36})  // quantity and prices
                FUZZ_CHECK(row[child].isNull() || std::isfinite(row[child].toDouble()));
        }
    } else {
        FUZZ_CHECK(values.isEmpty());
    }

    QByteArray written;
    try {
        written = file.toXml();
    } catch (const std::runtime_error& e) {
        // A file in another declared encoding (UTF-7 has a form for any code
        // unit) can carry what XML cannot: the writer must say so, never
        // write it changed.
        const QString message = QString::fromUtf8(e.what());
        const auto prefix = [](const QString& text) { return text.left(text.indexOf(u'%')); };
        FUZZ_CHECK(message.startsWith(prefix(RequestFile::kUnwritableCharacter))
                   || message.startsWith(prefix(RequestFile::kUnwritableFairName))
                   || message.startsWith(prefix(RequestFile::kUnwritableAttribute)));
        return 0;
    }
    const RequestFile again = RequestFile::fromXml(written);
    FUZZ_CHECK(again.error.isEmpty());
    FUZZ_CHECK(again.date == file.date && again.validate == file.validate && again.fair == file.fair);
    FUZZ_CHECK(again.rows == asWritten(file.rows));
    return 0;
}
