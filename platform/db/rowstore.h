#pragma once

#include <QtGlobal>

#include <memory>
#include <vector>

namespace orv::db {

// Rows kept exactly as the client delivers them, in large chunks, so a
// fetch writes straight into its final place and memory stays at the size
// of the raw messages.
class RowStore {
public:
    void reset(unsigned rowSize)
    {
        m_chunks.clear();
        m_count = 0;
        m_stride = (qMax(rowSize, 1u) + 7u) & ~7u;
        m_perChunk = qMax<qsizetype>(1, kChunkBytes / m_stride);
    }

    char* append()
    {
        if (m_count == qsizetype(m_chunks.size()) * m_perChunk)
            m_chunks.emplace_back(new char[size_t(m_perChunk) * m_stride]);
        return at(m_count++);
    }
    void dropLast() { --m_count; }

    char* at(qsizetype row) const { return m_chunks[size_t(row / m_perChunk)].get() + (row % m_perChunk) * m_stride; }
    qsizetype count() const { return m_count; }
    qint64 memory() const { return qint64(m_chunks.size()) * m_perChunk * m_stride; }

private:
    static constexpr qsizetype kChunkBytes = 1 << 20;
    std::vector<std::unique_ptr<char[]>> m_chunks;
    qsizetype m_count = 0;
    qsizetype m_perChunk = 1;
    unsigned m_stride = 8;
};

}  // namespace orv::db
