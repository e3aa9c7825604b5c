/*
 * Copies rows one after another into fixed-size chunks, adding a chunk when the last is full.
 */
#include "engine/data/RowStore.h"

#include <cstring>

void TRowStore::Reset(std::size_t rowSize)
{
    m_chunks.clear();
    m_rowSize = rowSize;
    m_count = 0;
}

void TRowStore::Append(const char* row)
{
    // Row 1024 is the first to need a second chunk.
    if (m_count == m_chunks.size() * RowsPerChunk)
        m_chunks.emplace_back(new char[RowsPerChunk * m_rowSize]);
    std::memcpy(At(m_count), row, m_rowSize);
    ++m_count;
}
