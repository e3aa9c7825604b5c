#pragma once

#include "editor/AccRec.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The managed user's privilege records in grid-row order. Owns its records. Names are unique
// when ASCII letters are compared without regard to case; an index by the folded name keeps
// loading linear in the number of merged rows.
class TAccList
{
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    // Throws std::out_of_range for an index outside the list.
    TAccRec& Items(int index);
    const TAccRec& Items(int index) const;
    void Clear();

    TAccRec* Find(const std::string& name) const;
    void Append(std::unique_ptr<TAccRec> rec);

private:
    std::vector<std::unique_ptr<TAccRec>> m_items;
    std::unordered_map<std::string, TAccRec*> m_byName;
};

// Object names are equal when they match with a-z folded to A-Z; no other byte is folded.
std::string FoldObjName(const std::string& name);

TAccRec* FindAcc(const TAccList& list, const std::string& name);
// Merges one catalog row, or a bare object when letter is the blank.
void AddAcc(TAccList& list, const std::string& name, const std::string& grantor, std::int32_t objType,
            std::int32_t grantOption, char letter);
// Sets one letter on behalf of user: only letters that user granted, or nobody has, change.
void SetAcc(TAccList& list, int index, char letter, bool value, const std::string& user);
bool GetAcc(const TAccList& list, int index, char letter);
// The privilege letter shown in a grid column; the blank outside columns 2..8.
char ColToPriv(std::int32_t col);
