#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

// What a live dataset shows in place of its fetched rows once records are posted: edited copies
// of stored rows and inserted rows at their places. The fetched rows themselves never change.
// Positions count the rows shown; stored indexes count the rows of the row store.
class TRowOverlay
{
public:
    static constexpr std::size_t NoRow = static_cast<std::size_t>(-1);

    // A row in the store's layout, the contents of the blob fields assigned to it (by field
    // index), and the stored row it was copied from, whose blobs it shows where none is assigned.
    struct TRow
    {
        std::vector<char> Data;
        std::unordered_map<int, std::string> Blobs;
        std::size_t Origin = NoRow;
    };

    void Clear();
    bool Empty() const { return m_rows.empty(); }

    std::size_t Count(std::size_t stored) const { return m_order.empty() ? stored : m_order.size(); }
    // The overlay row shown at the position, or nullptr when the stored row is shown as fetched.
    const TRow* Find(std::size_t position) const;
    // The stored row shown (or edited) at the position; NoRow for an inserted row.
    std::size_t StoredIndex(std::size_t position) const;

    // Shows the row at the position in place of what was there.
    void Replace(std::size_t position, TRow row);
    // Shows a new row at the position, moving the rows from there on down. All `stored` rows
    // must be fetched: rows fetched later would not be placed.
    void Insert(std::size_t position, TRow row, std::size_t stored);

private:
    static constexpr std::size_t InsertedBit = ~(NoRow >> 1);

    std::vector<TRow> m_rows;
    std::unordered_map<std::size_t, std::size_t> m_edited; // stored index -> index in m_rows
    // Empty until a row is inserted (a position is then its stored index); else one entry per
    // position: a stored index, or InsertedBit | index in m_rows.
    std::vector<std::size_t> m_order;
};
