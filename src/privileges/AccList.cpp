#include "privileges/AccList.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {

void CheckIndex(int index, int count)
{
    if (index < 0 || index >= count)
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}

// How many privileges apply to an object of the type: the rows one grantor's whole-object grants
// give it, room enough for most records.
std::size_t PrivilegesOf(std::int32_t objType)
{
    std::size_t count = 0;
    for (int i = 0; i < PrivilegeDefCount; ++i)
        count += AppliesTo(PrivilegeDefs[i], objType) ? 1 : 0;
    return count;
}

} // namespace

TAccRec& TAccList::Items(int index)
{
    CheckIndex(index, Count());
    return m_items[static_cast<std::size_t>(index)];
}

const TAccRec& TAccList::Items(int index) const
{
    CheckIndex(index, Count());
    return m_items[static_cast<std::size_t>(index)];
}

void TAccList::Clear()
{
    m_items.clear();
    m_slots.clear();
    m_touched.clear();
    m_isTouched.clear();
}

std::size_t TAccList::FirstSlot(std::string_view name, std::int32_t objType) const
{
    const std::size_t hash = std::hash<std::string_view>()(name) * 31u + static_cast<std::size_t>(objType);
    return hash & (m_slots.size() - 1);
}

TAccRec* TAccList::Find(std::string_view name, std::int32_t objType) const
{
    if (m_slots.empty())
        return nullptr;
    for (std::size_t slot = FirstSlot(name, objType);; slot = (slot + 1) & (m_slots.size() - 1)) {
        const std::uint32_t entry = m_slots[slot];
        if (entry == 0)
            return nullptr;
        const TAccRec& rec = m_items[entry - 1];
        if (rec.ObjType == objType && rec.ObjName == name)
            return const_cast<TAccRec*>(&rec);
    }
}

void TAccList::Rehash(std::size_t slots)
{
    m_slots.assign(slots, 0);
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        std::size_t slot = FirstSlot(m_items[i].ObjName, m_items[i].ObjType);
        while (m_slots[slot] != 0)
            slot = (slot + 1) & (slots - 1);
        m_slots[slot] = static_cast<std::uint32_t>(i + 1);
    }
}

TAccRec& TAccList::Append(std::string name, std::int32_t objType)
{
    TAccRec& rec = m_items.emplace_back();
    rec.ObjName = std::move(name);
    rec.ObjType = objType;
    m_isTouched.push_back(false);
    // At most half full, so that probes stay short.
    if (m_items.size() * 2 > m_slots.size()) {
        Rehash(std::max<std::size_t>(16, m_slots.size() * 2));
    } else {
        std::size_t slot = FirstSlot(rec.ObjName, objType);
        while (m_slots[slot] != 0)
            slot = (slot + 1) & (m_slots.size() - 1);
        m_slots[slot] = static_cast<std::uint32_t>(m_items.size());
    }
    return rec;
}

std::vector<int> TAccList::Touched() const
{
    std::vector<int> touched = m_touched;
    std::sort(touched.begin(), touched.end());
    return touched;
}

void TAccList::Touch(int index)
{
    CheckIndex(index, Count());
    if (!m_isTouched[static_cast<std::size_t>(index)]) {
        m_isTouched[static_cast<std::size_t>(index)] = true;
        m_touched.push_back(index);
    }
}

void TAccList::Settle()
{
    for (const int index : m_touched)
        m_isTouched[static_cast<std::size_t>(index)] = false;
    m_touched.clear();
}

TAccRec* FindAcc(const TAccList& list, std::string_view name, std::int32_t objType)
{
    return list.Find(name, objType);
}

TAccRec& AddObject(TAccList& list, const std::string& name, std::int32_t objType)
{
    if (TAccRec* rec = FindAcc(list, name, objType))
        return *rec;
    return list.Append(name, objType);
}

void MergeGrant(TAccRec& rec, const TPrivilegeDef& def, const TGrantRow& row, const TSharedName& editingUser)
{
    if (rec.Grants.capacity() == 0)
        rec.Grants.reserve(PrivilegesOf(rec.ObjType));
    rec.Grants.push_back(row);
    rec.*def.Flag = true;
    TSharedName& shown = rec.*def.Grantor;
    // The editing user's own grant first, so that it can be changed; of the others the same one
    // whatever order the server sends the rows in.
    if (shown.empty() || (shown != editingUser && (row.Grantor == editingUser || row.Grantor < shown)))
        shown = row.Grantor;
    if (row.GrantOption)
        rec.GrantOpt = true;
}

void AddAcc(TAccList& list, const TCatalogRow& row, const std::string& editingUser)
{
    const TPrivilegeDef* def = FindCatalogPrivilege(row.Letter, row.ObjType);
    TAccRec* rec = def != nullptr ? FindAcc(list, row.Object, row.ObjType) : nullptr;
    if (rec != nullptr)
        MergeGrant(*rec, *def, TGrantRow{row.Grantor, row.Field, def->Letter, row.GrantOption}, editingUser);
}

void RebuildAcc(TAccRec& rec, const std::vector<TGrantRow>& rows, const std::string& editingUser)
{
    for (int i = 0; i < PrivilegeDefCount; ++i) {
        rec.*PrivilegeDefs[i].Flag = false;
        rec.*PrivilegeDefs[i].Grantor = TSharedName();
    }
    rec.GrantOpt = false;
    rec.Grants.clear();
    const TSharedName editing(editingUser);
    for (const TGrantRow& row : rows) {
        if (const TPrivilegeDef* def = FindPrivilege(row.Letter, rec.ObjType))
            MergeGrant(rec, *def, row, editing);
    }
}

void SettleAcc(TAccList& list, const std::vector<TRecordRows>& written, const std::string& editingUser,
               const std::vector<const TAccRec*>& kept)
{
    std::vector<bool> rebuilt(static_cast<std::size_t>(list.Count()));
    for (const TRecordRows& rows : written) {
        RebuildAcc(list.Items(rows.Index), rows.Rows, editingUser);
        rebuilt[static_cast<std::size_t>(rows.Index)] = true;
    }
    const std::vector<int> touched = list.Touched();
    std::vector<int> stillTouched;
    for (const int index : touched) {
        TAccRec& rec = list.Items(index);
        if (std::find(kept.begin(), kept.end(), &rec) != kept.end())
            stillTouched.push_back(index);
        else if (!rebuilt[static_cast<std::size_t>(index)])
            RebuildAcc(rec, std::vector<TGrantRow>(rec.Grants), editingUser);
    }
    list.Settle();
    for (const int index : stillTouched)
        list.Touch(index);
}

void SetAcc(TAccList& list, int index, char letter, bool value, const std::string& user)
{
    TAccRec& rec = list.Items(index);
    list.Touch(index);
    if (letter == GrantOptionLetter) {
        rec.GrantOpt = value;
        return;
    }
    const TPrivilegeDef* fields = FindLetter(letter);
    if (fields == nullptr)
        return;
    TSharedName& grantor = rec.*fields->Grantor;
    if ((grantor == user || grantor.empty()) && FindPrivilege(letter, rec.ObjType) != nullptr)
        rec.*fields->Flag = value;
    // A letter nobody has granted becomes the editing user's, whether or not it changed.
    if (grantor.empty())
        grantor = user;
}

bool GetAcc(const TAccList& list, int index, char letter)
{
    const TAccRec& rec = list.Items(index);
    if (letter == GrantOptionLetter)
        return rec.GrantOpt;
    const bool* flag = rec.Flag(letter);
    return flag ? *flag : false;
}

char ColToPriv(std::int32_t col)
{
    if (col == GrantOptionCol)
        return GrantOptionLetter;
    for (int i = 0; i < PrivilegeDefCount; ++i) {
        if (PrivilegeDefs[i].GridCol == col)
            return PrivilegeDefs[i].Letter;
    }
    return NoPriv;
}
