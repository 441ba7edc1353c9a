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
    // The small block serves the next run of the same statement as it is.
    if (stride != m_stride || !m_chunks.empty())
        release();
    m_count = 0;
    m_stride = stride;
    m_perChunk = qMax<qsizetype>(1, kChunkBytes / m_stride);
    m_capacity = m_firstRows + qsizetype(m_chunks.size()) * m_perChunk;
}

qint64 RowStore::memory() const
{
    return qint64(m_firstRows) * m_stride + qint64(m_chunks.size()) * qint64(chunkBytes());
}

void RowStore::addChunk()
{
    if (!m_first && m_chunks.empty()) {
        const qsizetype rows = qMax<qsizetype>(1, kFirstBytes / m_stride);
        m_first = static_cast<char*>(std::malloc(size_t(rows) * m_stride));
        if (!m_first)
            throw DbError(kNoMemoryText, QStringLiteral("fetch"));
        m_firstRows = rows;
        m_capacity = rows;
        return;
    }
    const size_t bytes = chunkBytes();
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
    m_capacity += m_perChunk;
}

void RowStore::release()
{
    const size_t bytes = chunkBytes();
    for (char* chunk : m_chunks)
        ::munmap(chunk, bytes);
    m_chunks.clear();
    std::free(m_first);
    m_first = nullptr;
    m_firstRows = 0;
    m_capacity = 0;
}

}  // namespace orv::db
