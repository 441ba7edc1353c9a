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

    // A new run: no rows, and the memory of the last run kept to be written
    // over. A list window fetches the same statement again and again; fresh
    // memory for each run would cost a page fault per page, and what that
    // costs follows the state of the whole machine (huge pages may first
    // have to be compacted), not the fetch.
    void reset(unsigned rowSize);
    // No rows, and the chunks given back; the small block stays for the next run.
    void clear();
    // Gives back the chunks past the last row: a run that found fewer rows
    // than the one before holds no more than its own.
    void trim();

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

    static size_t firstBytesFor(unsigned stride) { return qMax(size_t(kFirstBytes), size_t(stride)); }
    static size_t chunkBytesFor(unsigned stride);
    void addChunk();
    void releaseChunks(size_t keep);
    void release();
    void layOut(unsigned stride);

    char* m_first = nullptr;
    size_t m_firstBytes = 0;
    qsizetype m_firstRows = 0;
    std::vector<char*> m_chunks;
    size_t m_chunkBytes = 0;
    qsizetype m_count = 0;
    qsizetype m_capacity = 0;
    qsizetype m_perChunk = 1;
    unsigned m_stride = 8;
};

}  // namespace orv::db
