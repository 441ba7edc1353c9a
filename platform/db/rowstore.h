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
    // No rows; the small block is kept for the next run.
    void clear() { reset(m_stride); }

    char* append()
    {
        if (m_count == m_capacity)
            addChunk();
        return at(m_count++);
    }
    void dropLast() { --m_count; }

    char* at(qsizetype row) const
    {
        if (row < m_firstRows)
            return m_first + row * m_stride;
        row -= m_firstRows;
        return m_chunks[size_t(row / m_perChunk)] + (row % m_perChunk) * m_stride;
    }
    qsizetype count() const { return m_count; }
    qint64 memory() const;

private:
    // Chunks are 2 MiB and aligned to it, so that large results can live on
    // huge pages: first-touch page faults of 4 KiB pages otherwise cost more
    // than the fetch itself.
    static constexpr qsizetype kChunkBytes = qsizetype(2) << 20;
    // Most statements a save runs return a row or a few: those rows live in
    // one small heap block, since mapping and unmapping a chunk per run costs
    // more system calls than the statement itself.
    static constexpr qsizetype kFirstBytes = qsizetype(16) << 10;

    size_t chunkBytes() const
    {
        const size_t used = size_t(m_perChunk) * m_stride;
        return (used + size_t(kChunkBytes) - 1) / size_t(kChunkBytes) * size_t(kChunkBytes);
    }
    void addChunk();
    void release();

    char* m_first = nullptr;
    qsizetype m_firstRows = 0;
    std::vector<char*> m_chunks;
    qsizetype m_count = 0;
    qsizetype m_capacity = 0;
    qsizetype m_perChunk = 1;
    unsigned m_stride = 8;
};

}  // namespace orv::db
