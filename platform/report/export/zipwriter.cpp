#include "platform/report/export/zipwriter.h"

#include <QtEndian>

#include <array>

namespace orv::report {

namespace {

constexpr quint16 kVersion = 20;
constexpr quint16 kUtf8Names = 0x0800;
constexpr quint16 kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01: a fixed stamp keeps output reproducible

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

bool ZipWriter::open(const QString& fileName)
{
    m_entries.clear();
    m_file.setFileName(fileName);
    m_ok = m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    return m_ok;
}

bool ZipWriter::write(const QByteArray& bytes)
{
    m_ok = m_ok && m_file.write(bytes) == bytes.size();
    return m_ok;
}

bool ZipWriter::add(const QString& name, const QByteArray& data)
{
    if (!m_ok)
        return false;
    Entry e{name.toUtf8(), crc32(data), static_cast<quint32>(data.size()), static_cast<quint32>(m_file.pos())};
    Record header;
    header << quint32(0x04034b50) << kVersion << kUtf8Names << quint16(0) << quint16(0) << kDosDate << e.crc << e.size
           << e.size << quint16(e.name.size()) << quint16(0) << e.name;
    m_entries << e;
    return write(header.bytes()) && write(data);
}

bool ZipWriter::close()
{
    if (!m_ok) {
        m_file.close();
        return false;
    }
    const quint32 directoryOffset = static_cast<quint32>(m_file.pos());
    Record directory;
    for (const Entry& e : m_entries) {
        directory << quint32(0x02014b50) << kVersion << kVersion << kUtf8Names << quint16(0) << quint16(0) << kDosDate
                  << e.crc << e.size << e.size << quint16(e.name.size()) << quint16(0) << quint16(0) << quint16(0)
                  << quint16(0) << quint32(0) << e.offset << e.name;
    }
    Record end;
    end << quint32(0x06054b50) << quint16(0) << quint16(0) << quint16(m_entries.size()) << quint16(m_entries.size())
        << quint32(directory.bytes().size()) << directoryOffset << quint16(0);
    const bool ok = write(directory.bytes()) && write(end.bytes());
    m_file.close();
    return ok && m_file.error() == QFileDevice::NoError;
}

}  // namespace orv::report
