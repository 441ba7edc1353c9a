#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "core/data/dblocation.h"
#include "tests/fuzz/fuzz_check.h"

using namespace orv::dblocation;

namespace {

QByteArray& goodRecord()
{
    static QByteArray record;
    return record;
}

void writeFile(const QByteArray& bytes)
{
    QFile f(kFileName.toString());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
}

bool hasControl(const QString& text)
{
    for (QChar c : text)
        if (c < u' ')
            return true;
    return false;
}

// A stored location is read back whole, or the file is reported as bad.
void readRecord(const QByteArray& record)
{
    writeFile(record);
    try {
        LoadDbLocation();
        FUZZ_CHECK(!hasControl(DbServer) && !hasControl(DbPath));
        FUZZ_CHECK(!DbPath.contains(QChar::ReplacementCharacter));
    } catch (const DbLocationError& e) {
        FUZZ_CHECK(!e.message().isEmpty());
    }
}

// A location the writer accepts reads back as its two parts.
void writeThenRead(const uint8_t* data, size_t size)
{
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data, size / 2 * 2);
    const qsizetype half = text.size() / 2;
    const QString location = JoinServerPath(text.left(half), text.mid(half));
    writeFile(goodRecord());
    LoadDbLocation();
    try {
        WriteDbLocation(location);
    } catch (const DbLocationError& e) {
        FUZZ_CHECK(!locationProblem(location).isEmpty());
        return;
    }
    LoadDbLocation();
    const qsizetype at = location.indexOf(u'@');
    FUZZ_CHECK(DbServer == location.left(at));
    FUZZ_CHECK(DbPath == location.mid(at + 1));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const QString folder = QStringLiteral("/tmp/fuzz_dblocation-%1").arg(::getpid());
    QDir().mkpath(folder);
    QDir::setCurrent(folder);
    QFile::remove(kFileName.toString());
    LoadDbLocation();  // creates the file with the default location
    QFile f(kFileName.toString());
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    goodRecord() = f.readAll();
    return 0;
}

// The first byte chooses: the whole file, bytes over the location slot or
// over an empty slot of a good record, or a location for the writer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t mode = data[0] % 4;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (mode == 0) {
        readRecord(rest);
    } else if (mode == 3) {
        writeThenRead(data + 1, size - 1);
    } else {
        QByteArray record = goodRecord();
        const qsizetype at = (mode == 1 ? kLocationSlot : 451) * kSlotSize;
        record.replace(at, qMin(rest.size(), record.size() - at), rest.left(record.size() - at));
        readRecord(record);
    }
    return 0;
}
