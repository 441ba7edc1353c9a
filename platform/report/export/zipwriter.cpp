/*
 * Writes a zip archive front to back onto a device, never seeking back: each entry's header,
 * holding its checksum and sizes, goes out just ahead of its data. A running byte count gives each
 * entry its offset, and the remembered entries become the central directory in close(). Calls must
 * run open(), then the adds, then close(). One status flag links them: after a failure every later
 * call returns false until open() resets it.
 */
#include "platform/report/export/zipwriter.h"

#include <array>

#include <QtEndian>

namespace orv::report {

namespace {

constexpr quint16 kVersion = 20;
constexpr quint16 kVersionZip64 = 45;
constexpr quint16 kZip64Extra = 0x0001;
constexpr quint32 kMarker32 = 0xFFFFFFFFu;
constexpr quint16 kMarker16 = 0xFFFFu;
constexpr quint16 kUtf8Names = 0x0800;
constexpr quint16 kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01: a fixed stamp keeps output reproducible

// Entry n is the checksum step for byte value n, its eight shifts done in advance, so crc32()
// needs one lookup per byte.
std::array<quint32, 256> makeCrcTable()
{
    std::array<quint32, 256> table{};
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

// Appends little-endian fields, the byte order of every zip record.
class Record {
public:
    // The argument's type sets the field's width, so callers cast each value to exactly the size
    // the record calls for.
    Record& operator<<(quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        m_bytes.append(b, 2);
        return *this;
    }
    Record& operator<<(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        m_bytes.append(b, 4);
        return *this;
    }
    Record& operator<<(quint64 v)
    {
        char b[8];
        qToLittleEndian(v, b);
        m_bytes.append(b, 8);
        return *this;
    }
    Record& operator<<(const QByteArray& raw)
    {
        m_bytes += raw;
        return *this;
    }
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

}  // namespace

quint32 ZipWriter::crc32(const QByteArray& data)
{
    static const std::array<quint32, 256> table = makeCrcTable();
    quint32 c = 0xFFFFFFFFu;
    for (char byte : data)
        c = table[(c ^ static_cast<quint8>(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Offsets count from the first byte written after this call, wherever the device stands then.
bool ZipWriter::open(QIODevice* device)
{
    m_entries.clear();
    m_device = device;
    m_position = 0;
    m_ok = device && device->isWritable();
    return m_ok;
}

bool ZipWriter::write(const QByteArray& bytes)
{
    m_ok = m_ok && m_device->write(bytes) == bytes.size();
    m_position += quint64(bytes.size());
    return m_ok;
}

bool ZipWriter::addCompressed(const QString& name, const QByteArray& data)
{
    // qCompress gives a zlib stream behind a four-byte length; the entry
    // holds the raw deflate data between the stream's two-byte header and
    // its four-byte checksum.
    const QByteArray zlib = qCompress(data, 1);
    // Too short to hold the 4 + 2 + 4 bytes that are cut off, as for empty data, so the entry is
    // stored instead. A 100-byte result would yield 90 bytes from index 6.
    if (zlib.size() < 10)
        return add(name, data);
    return add(name, data, zlib.mid(6, zlib.size() - 10), 8);
}

bool ZipWriter::add(const QString& name, const QByteArray& data) { return add(name, data, data, 0); }

bool ZipWriter::add(const QString& name, const QByteArray& data, const QByteArray& stored, quint16 method)
{
    if (!m_ok)
        return false;
    // The checksum and size describe the original data even when a deflated form is stored. The
    // offset is taken before the header is written, so it points at that header.
    Entry e{name.toUtf8(), crc32(data), quint64(data.size()), quint64(stored.size()), m_position, false, method};
    // The limit is on UTF-8 bytes, not characters, because the name length is a 16-bit field.
    if (e.name.size() > kMarker16)
        return m_ok = false;
    e.zip64 = over(e.size) || over(e.offset);
    Record header;
    header << quint32(0x04034b50) << (e.zip64 ? kVersionZip64 : kVersion) << kUtf8Names << e.method << quint16(0)
           << kDosDate << e.crc;
    // The 32-bit fields hold markers and the real sizes follow in the extra field: 4 bytes of tag
    // and length plus 16 of data make 20. There the original size comes first, the reverse of the
    // classic order.
    if (e.zip64)
        header << kMarker32 << kMarker32 << quint16(e.name.size()) << quint16(20) << e.name << kZip64Extra
               << quint16(16) << e.size << e.packed;
    else
        header << quint32(e.packed) << quint32(e.size) << quint16(e.name.size()) << quint16(0) << e.name;
    m_entries << e;
    return write(header.bytes()) && write(stored);
}

bool ZipWriter::close()
{
    if (!m_ok)
        return false;
    const quint64 directoryOffset = m_position;
    Record directory;
    for (const Entry& e : m_entries) {
        const quint16 version = e.zip64 ? kVersionZip64 : kVersion;
        directory << quint32(0x02014b50) << version << version << kUtf8Names << e.method << quint16(0) << kDosDate
                  << e.crc;
        // The directory's extra field also carries the offset, so 24 bytes of data and 28 in all.
        if (e.zip64)
            directory << kMarker32 << kMarker32 << quint16(e.name.size()) << quint16(28) << quint16(0) << quint16(0)
                      << quint16(0) << quint32(0) << kMarker32 << e.name << kZip64Extra << quint16(24) << e.size
                      << e.packed << e.offset;
        else
            directory << quint32(e.packed) << quint32(e.size) << quint16(e.name.size()) << quint16(0) << quint16(0)
                      << quint16(0) << quint16(0) << quint32(0) << quint32(e.offset) << e.name;
    }
    const quint64 directorySize = quint64(directory.bytes().size());
    const quint64 count = quint64(m_entries.size());
    // A count of 65535 is itself the marker, so 65534 entries are the most the classic record can
    // state.
    const bool zip64 = over(directoryOffset) || over(directorySize) || count >= kMarker16 || over(count);
    Record end;
    if (zip64) {
        const quint64 zip64End = directoryOffset + directorySize;
        // The 44 is the record's 56 bytes less its signature and this length field (4 + 8). The
        // locator after it gives its offset, and the classic end record still comes last, filled
        // with markers.
        end << quint32(0x06064b50) << quint64(44) << kVersionZip64 << kVersionZip64 << quint32(0) << quint32(0) << count
            << count << directorySize << directoryOffset;
        end << quint32(0x07064b50) << quint32(0) << zip64End << quint32(1);
        end << quint32(0x06054b50) << quint16(0) << quint16(0) << kMarker16 << kMarker16 << kMarker32 << kMarker32
            << quint16(0);
    } else {
        end << quint32(0x06054b50) << quint16(0) << quint16(0) << quint16(count) << quint16(count)
            << quint32(directorySize) << quint32(directoryOffset) << quint16(0);
    }
    return write(directory.bytes()) && write(end.bytes());
}

}  // namespace orv::report
