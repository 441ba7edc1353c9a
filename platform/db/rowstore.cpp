#include "platform/db/rowstore.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>

#include "platform/db/dberror.h"

namespace orv::db {

namespace {

const QString kNoMemoryText = QStringLiteral("Sorgu sonucu için bellek ayrılamadı.");

}  // namespace

void RowStore::reset(unsigned rowSize)
{
    const unsigned stride = (qMax(rowSize, 1u) + 7u) & ~7u;
    m_count = 0;
    // Kept memory serves another row size as well, unless the small block
    // would have another size for it (a row beyond its usual 16 KiB) or the
    // chunks another length.
    if (m_first && m_firstBytes != firstBytesFor(stride))
        release();
    if (!m_chunks.empty() && chunkBytesFor(stride) != m_chunkBytes)
        releaseChunks(0);
    layOut(stride);
}

void RowStore::clear()
{
    m_count = 0;
    releaseChunks(0);
    layOut(m_stride);
}

void RowStore::trim()
{
    const qsizetype inChunks = m_count - m_firstRows;
    const size_t needed = inChunks > 0 ? size_t((inChunks + m_perChunk - 1) / m_perChunk) : 0;
    releaseChunks(needed);
    layOut(m_stride);
}

qint64 RowStore::memory() const
{
    return qint64(m_first ? m_firstBytes : 0) + qint64(m_chunks.size()) * qint64(m_chunkBytes);
}

size_t RowStore::chunkBytesFor(unsigned stride)
{
    const size_t used = size_t(qMax<qsizetype>(1, kChunkBytes / stride)) * stride;
    return (used + size_t(kChunkBytes) - 1) / size_t(kChunkBytes) * size_t(kChunkBytes);
}

void RowStore::layOut(unsigned stride)
{
    m_stride = stride;
    m_perChunk = qMax<qsizetype>(1, kChunkBytes / m_stride);
    m_firstRows = m_first ? qsizetype(m_firstBytes / m_stride) : 0;
    m_capacity = m_firstRows + qsizetype(m_chunks.size()) * m_perChunk;
}

void RowStore::addChunk()
{
    // The small block comes first, so it exists whenever chunks do and the
    // rows' places never move.
    if (!m_first) {
        const size_t bytes = firstBytesFor(m_stride);
        m_first = static_cast<char*>(std::malloc(bytes));
        if (!m_first)
            throw DbError(kNoMemoryText, QStringLiteral("fetch"));
        m_firstBytes = bytes;
        layOut(m_stride);
        return;
    }
    const size_t bytes = chunkBytesFor(m_stride);
    // Over-map by one chunk to cut an aligned piece out of it.
    const size_t mapped = bytes + size_t(kChunkBytes);
    void* raw = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw DbError(kNoMemoryText, QStringLiteral("fetch"));
    auto begin = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (begin + std::uintptr_t(kChunkBytes) - 1) & ~(std::uintptr_t(kChunkBytes) - 1);
    if (aligned > begin)
        ::munmap(raw, aligned - begin);
    const std::uintptr_t end = begin + mapped;
    if (end > aligned + bytes)
        ::munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
    // Results within the first chunk stay on ordinary pages and commit only
    // what they touch.
    if (!m_chunks.empty())
        ::madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
    m_chunks.push_back(reinterpret_cast<char*>(aligned));
    m_chunkBytes = bytes;
    m_capacity += m_perChunk;
}

void RowStore::releaseChunks(size_t keep)
{
    for (size_t i = keep; i < m_chunks.size(); ++i)
        ::munmap(m_chunks[i], m_chunkBytes);
    if (keep < m_chunks.size())
        m_chunks.resize(keep);
}

void RowStore::release()
{
    releaseChunks(0);
    std::free(m_first);
    m_first = nullptr;
    m_firstBytes = 0;
    m_firstRows = 0;
    m_capacity = 0;
}

}  // namespace orv::db
