#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QVector>

namespace orv::report {

// A minimal zip archive writer for office documents: entries are stored
// uncompressed (the large ones are PNG pages, compressed already) and written
// as they are added; only the central directory waits for close(). Sizes,
// offsets and counts beyond the classic 32/16-bit fields are written in the
// ZIP64 form.
class ZipWriter {
public:
    // Values from zip64Limit on take the ZIP64 form (a smaller limit lets a
    // test see that form without writing gigabytes).
    explicit ZipWriter(quint64 zip64Limit = 0xFFFFFFFFu) : m_zip64Limit(zip64Limit) {}

    bool open(QIODevice* device);
    bool add(const QString& name, const QByteArray& data);
    // The same, deflated (at zlib's fastest level): for large text parts.
    bool addCompressed(const QString& name, const QByteArray& data);
    // Writes the central directory; the device stays open.
    bool close();

    static quint32 crc32(const QByteArray& data);

private:
    struct Entry {
        QByteArray name;
        quint32 crc = 0;
        quint64 size = 0;
        quint64 packed = 0;  // as stored
        quint64 offset = 0;
        bool zip64 = false;
        quint16 method = 0;  // 0 stored, 8 deflated
    };

    bool add(const QString& name, const QByteArray& data, const QByteArray& stored, quint16 method);

    bool write(const QByteArray& bytes);
    bool over(quint64 value) const { return value >= m_zip64Limit; }

    quint64 m_zip64Limit;
    QIODevice* m_device = nullptr;
    quint64 m_position = 0;
    QVector<Entry> m_entries;
    bool m_ok = false;
};

}  // namespace orv::report
