#pragma once

#include <vector>

#include <QtGlobal>

namespace orv::db {

// Rows kept exactly as the client delivers them, in large chunks, so a
// fetch writes straight into its final place and memory stays at the size
// of the raw messages.
class RowStore {
public:
    RowStore() = default;
    ~RowStore() { release(); }
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    void reset(unsigned rowSize);

    char* append()
    {
        if (m_count == qsizetype(m_chunks.size()) * m_perChunk)
            addChunk();
        return at(m_count++);
    }
    void dropLast() { --m_count; }

    char* at(qsizetype row) const { return m_chunks[size_t(row / m_perChunk)] + (row % m_perChunk) * m_stride; }
    qsizetype count() const { return m_count; }
    qint64 memory() const { return qint64(m_chunks.size()) * qint64(chunkBytes()); }

private:
    // Chunks are 2 MiB and aligned to it, so that large results can live on
    // huge pages: first-touch page faults of 4 KiB pages otherwise cost more
    // than the fetch itself.
    static constexpr qsizetype kChunkBytes = qsizetype(2) << 20;

    size_t chunkBytes() const
    {
        const size_t used = size_t(m_perChunk) * m_stride;
        return (used + size_t(kChunkBytes) - 1) / size_t(kChunkBytes) * size_t(kChunkBytes);
    }
    void addChunk();
    void release();

    std::vector<char*> m_chunks;
    qsizetype m_count = 0;
    qsizetype m_perChunk = 1;
    unsigned m_stride = 8;
};

}  // namespace orv::db
