#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// Fetched rows, each a byte copy of the output message buffer, kept in large chunks so that a
// fetch costs one copy and no allocation of its own.
class TRowStore
{
public:
    void Reset(std::size_t rowSize);
    void Append(const char* row);

    std::size_t Count() const { return m_count; }
    char* At(std::size_t i) { return m_chunks[i / RowsPerChunk].get() + (i % RowsPerChunk) * m_rowSize; }
    const char* At(std::size_t i) const
    {
        return m_chunks[i / RowsPerChunk].get() + (i % RowsPerChunk) * m_rowSize;
    }

private:
    static constexpr std::size_t RowsPerChunk = 1024;

    std::vector<std::unique_ptr<char[]>> m_chunks;
    std::size_t m_rowSize = 0;
    std::size_t m_count = 0;
};
