/*
 * Finds the row shown at a position in two steps: m_order, once it exists, tells an inserted row
 * from a stored one, and m_edited tells whether a stored row has an edited copy. Both refer to
 * m_rows by index, and entries there are replaced or added but never removed one by one, so those
 * indexes hold until Clear empties all three.
 */
#include "engine/data/RowOverlay.h"

void TRowOverlay::Clear()
{
    m_rows.clear();
    m_edited.clear();
    m_order.clear();
}

std::size_t TRowOverlay::StoredIndex(std::size_t position) const
{
    if (m_order.empty())
        return position;
    const std::size_t entry = m_order[position];
    return entry & InsertedBit ? NoRow : entry;
}

const TRowOverlay::TRow* TRowOverlay::Find(std::size_t position) const
{
    if (m_rows.empty())
        return nullptr;
    if (!m_order.empty() && (m_order[position] & InsertedBit))
        return &m_rows[m_order[position] & ~InsertedBit];
    const auto edited = m_edited.find(StoredIndex(position));
    return edited == m_edited.end() ? nullptr : &m_rows[edited->second];
}

void TRowOverlay::Replace(std::size_t position, TRow row)
{
    const std::size_t stored = StoredIndex(position);
    if (stored == NoRow) {
        m_rows[m_order[position] & ~InsertedBit] = std::move(row);
        return;
    }
    const auto edited = m_edited.find(stored);
    if (edited != m_edited.end()) {
        m_rows[edited->second] = std::move(row);
        return;
    }
    m_rows.push_back(std::move(row));
    m_edited.emplace(stored, m_rows.size() - 1);
}

void TRowOverlay::Insert(std::size_t position, TRow row, std::size_t stored)
{
    // The first insert writes out the order implied so far. With 3 stored rows that is 0, 1, 2,
    // and inserting at 1 gives 0, new, 1, 2.
    if (m_order.empty()) {
        m_order.resize(stored);
        for (std::size_t i = 0; i < stored; ++i)
            m_order[i] = i;
    }
    m_rows.push_back(std::move(row));
    m_order.insert(m_order.begin() + static_cast<std::ptrdiff_t>(position),
                   InsertedBit | (m_rows.size() - 1));
}
