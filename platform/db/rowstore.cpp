#include "platform/db/rowstore.h"

#include <cstdint>
#include <sys/mman.h>

#include "platform/db/dberror.h"

namespace orv::db {

void RowStore::reset(unsigned rowSize)
{
    release();
    m_count = 0;
    m_stride = (qMax(rowSize, 1u) + 7u) & ~7u;
    m_perChunk = qMax<qsizetype>(1, kChunkBytes / m_stride);
}

void RowStore::addChunk()
{
    const size_t bytes = chunkBytes();
    // Over-map by one chunk to cut an aligned piece out of it.
    const size_t mapped = bytes + size_t(kChunkBytes);
    void* raw = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw DbError(QStringLiteral("Sorgu sonucu için bellek ayrılamadı."), QStringLiteral("fetch"));
    auto begin = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (begin + std::uintptr_t(kChunkBytes) - 1) & ~(std::uintptr_t(kChunkBytes) - 1);
    if (aligned > begin)
        ::munmap(raw, aligned - begin);
    const std::uintptr_t end = begin + mapped;
    if (end > aligned + bytes)
        ::munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
    // Small results stay on ordinary pages and commit only what they touch.
    if (!m_chunks.empty())
        ::madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
    m_chunks.push_back(reinterpret_cast<char*>(aligned));
}

void RowStore::release()
{
    const size_t bytes = chunkBytes();
    for (char* chunk : m_chunks)
        ::munmap(chunk, bytes);
    m_chunks.clear();
}

}  // namespace orv::db
