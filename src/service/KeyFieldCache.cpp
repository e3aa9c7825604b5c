/*
 * Keeps the entries in one growing vector searched from the front; what Find and Add hand out
 * points into it and may dangle after a later Add.
 */
#include "service/KeyFieldCache.h"

#include "engine/text/AsciiText.h"

namespace {

constexpr std::size_t NameLength = 32;

} // namespace

const std::string* TKeyFieldCache::Find(const std::string& tableName) const
{
    for (const TEntry& entry : m_entries) {
        if (SameTextAscii(entry.TableName, tableName))
            return &entry.KeyField;
    }
    return nullptr;
}

const TKeyFieldCache::TEntry& TKeyFieldCache::Add(const std::string& tableName, const std::string& keyField)
{
    m_entries.push_back({tableName, keyField.substr(0, NameLength)});
    return m_entries.back();
}
