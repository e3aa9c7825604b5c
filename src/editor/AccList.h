#pragma once

#include "editor/AccRec.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The managed grantee's privilege records in grid-row order. Owns its records. An object is its
// exact name and its kind: "lower" and LOWER, or a sequence and a table of one name, are two
// records. An index by both keeps loading linear in the number of merged rows.
class TAccList
{
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    // Throws std::out_of_range for an index outside the list.
    TAccRec& Items(int index);
    const TAccRec& Items(int index) const;
    void Clear();

    TAccRec* Find(std::string_view name, std::int32_t objType) const;
    void Append(std::unique_ptr<TAccRec> rec);

private:
    struct TKey
    {
        std::int32_t Type;
        std::string_view Name; // the record's own ObjName, which never changes once listed

        bool operator==(const TKey& other) const { return Type == other.Type && Name == other.Name; }
    };
    struct TKeyHash
    {
        std::size_t operator()(const TKey& key) const
        {
            return std::hash<std::string_view>()(key.Name) * 31u + static_cast<std::size_t>(key.Type);
        }
    };

    std::vector<std::unique_ptr<TAccRec>> m_items;
    std::unordered_map<TKey, TAccRec*, TKeyHash> m_byName;
};

// One row of RDB$USER_PRIVILEGES as the catalog reader hands it on.
struct TCatalogRow
{
    std::string Object;
    std::int32_t ObjType = ObjTypeRelation;
    std::string Grantor;
    // RDB$PRIVILEGE's letter.
    char Letter = NoPriv;
    // RDB$GRANT_OPTION is 1 (2, the admin option of role membership, is not a grant option).
    bool GrantOption = false;
    std::string Field;
};

// The row as the grid's record keeps it; false for rows the grid does not show.
bool ToGrantRow(const TCatalogRow& row, TGrantRow& grant);

// The record of the object with exactly this name and type, or null.
TAccRec* FindAcc(const TAccList& list, std::string_view name, std::int32_t objType);
// The object's record, appended bare (no flags) when the list has none.
TAccRec& AddObject(TAccList& list, const std::string& name, std::int32_t objType);
// Merges one catalog row into its object's record. Rows the grid does not show, and rows on
// objects the list does not hold (system objects), change nothing. Where several grantors granted
// a letter the record shows the editing user's grant, else the first grantor by name.
void AddAcc(TAccList& list, const TCatalogRow& row, const std::string& editingUser);
// Forgets what the record holds, keeping the object: every flag off, no grantor, no row.
void ClearAcc(TAccRec& rec);
// Sets one letter on behalf of user: only letters that user granted, or nobody has, change, and
// only on objects they apply to; G switches the grant option of every object.
void SetAcc(TAccList& list, int index, char letter, bool value, const std::string& user);
bool GetAcc(const TAccList& list, int index, char letter);
// The privilege letter shown in a grid column; the blank outside columns 2..8.
char ColToPriv(std::int32_t col);
