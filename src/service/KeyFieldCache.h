#pragma once

#include <string>
#include <vector>

// The key columns of the tables already looked up, oldest first. Entries are only ever appended:
// a table whose columns change keeps the key column first seen. Table names are kept whole and
// matched without ASCII case; key column names are kept to 32 characters.
class TKeyFieldCache
{
public:
    struct TEntry
    {
        std::string TableName;
        std::string KeyField;
    };

    // The key column of the first entry for the table, or nullptr.
    const std::string* Find(const std::string& tableName) const;
    const TEntry& Add(const std::string& tableName, const std::string& keyField);
    int Count() const { return static_cast<int>(m_entries.size()); }
    // The service never empties the cache; tests start from an empty one.
    void Clear() { m_entries.clear(); }

private:
    std::vector<TEntry> m_entries;
};
