#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVector>

namespace orv::report {

// A minimal zip archive writer for office documents: entries are stored
// uncompressed (the large ones are PNG pages, compressed already) and written
// as they are added; only the central directory waits for close().
class ZipWriter {
public:
    bool open(const QString& fileName);
    bool add(const QString& name, const QByteArray& data);
    bool close();

    static quint32 crc32(const QByteArray& data);

private:
    struct Entry {
        QByteArray name;
        quint32 crc = 0;
        quint32 size = 0;
        quint32 offset = 0;
    };

    bool write(const QByteArray& bytes);

    QFile m_file;
    QVector<Entry> m_entries;
    bool m_ok = false;
};

}  // namespace orv::report
