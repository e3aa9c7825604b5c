/*
 * Keeps privilege records in list order with a hash index beside them, and turns catalog rows and
 * grid edits into what each record shows. Loading runs through AddObject and then AddAcc, which
 * merges rows only into records already in the list. SetAcc and RevokeAs change what the user
 * wants or marks for revoking, keep the loaded rows, and let RefreshAcc derive flags, grantors and
 * the option again. SettleAcc closes a round of edits by rebuilding records from rows and
 * resetting the touched marks.
 */
#include "privileges/AccList.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {

// Tests the signed value, so a negative index is refused before the callers cast it to
// std::size_t.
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

// The four containers must be emptied together: slots and touched marks hold positions in m_items,
// and a leftover would point past its end.
void TAccList::Clear()
{
    m_items.clear();
    m_slots.clear();
    m_touched.clear();
    m_isTouched.clear();
}

// Needs a slot count that is a nonzero power of two, since the mask stands in for a remainder:
// with 16 slots a hash of 35 gives 35 & 15 = 3.
std::size_t TAccList::FirstSlot(std::string_view name, std::int32_t objType) const
{
    const std::size_t hash = std::hash<std::string_view>()(name) * 31u + static_cast<std::size_t>(objType);
    return hash & (m_slots.size() - 1);
}

// Probes slot by slot until the record or a free slot turns up. Append leaves at least half the
// slots free, so the loop ends, and records are never removed singly, so a free slot proves
// absence. A stored record's ObjName and ObjType must not change, because they chose its slot.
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

// The slot count must be a power of two above the number of records, or the search for a free slot
// may not end. Every record is placed anew because the mask changes with the size.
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
    // Kept parallel to m_items: Touch checks an index against the records only, then uses it here.
    m_isTouched.push_back(false);
    // At most half full, so that probes stay short.
    if (m_items.size() * 2 > m_slots.size()) {
        // The new record is already in m_items, so Rehash indexes it as well. The first record
        // makes 16 slots; the ninth, with 18 > 16, makes 32.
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
    // The flag keeps an index from entering m_touched twice, however often its record is edited.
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

// Grants keeps each merged row, while the flag, grantor and option hold the combined view. With
// CAT editing, rows from BOB and then ANN show ANN; a row of CAT's takes over, and later rows of
// others no longer displace it.
void MergeGrant(TAccRec& rec, const TPrivilegeDef& def, const TGrantRow& row, const TSharedName& editingUser)
{
    if (rec.Grants.capacity() == 0)
        rec.Grants.reserve(PrivilegesOf(rec.ObjType));
    rec.Grants.push_back(row);
    rec.*def.Flag = true;
    TSharedName& shown = rec.*def.Grantor;
    const bool own = row.Grantor == editingUser;
    // The editing user's own grant first, so that it can be changed; of the others the same one
    // whatever order the server sends the rows in.
    if (shown.empty() || (shown != editingUser && (own || row.Grantor < shown)))
        shown = row.Grantor;
    // G shows the editing user's option where the editing user holds a letter, else the others'.
    if (own) {
        // The first own row replaces an option gathered from others; further own rows add to it.
        // This must run before OwnWanted is updated, or the first own row would not be recognised.
        rec.GrantOpt = rec.OwnWanted == 0 ? row.GrantOption : (rec.GrantOpt || row.GrantOption);
        rec.OwnWanted |= PrivilegeBit(def.Letter);
    } else if (rec.OwnWanted == 0 && row.GrantOption) {
        rec.GrantOpt = true;
    }
}

void AddAcc(TAccList& list, const TCatalogRow& row, const std::string& editingUser)
{
    // The definition's letter is stored rather than the catalog's, so later lookups by letter
    // match the definitions.
    const TPrivilegeDef* def = FindCatalogPrivilege(row.Letter, row.ObjType);
    TAccRec* rec = def != nullptr ? FindAcc(list, row.Object, row.ObjType) : nullptr;
    if (rec != nullptr)
        MergeGrant(*rec, *def, TGrantRow{row.Grantor, row.Field, def->Letter, row.GrantOption}, editingUser);
}

// Reads OwnWanted, the option edit and the rows, and writes only the shown flags, grantors and
// GrantOpt, so it can be repeated after each edit.
void RefreshAcc(TAccRec& rec, const std::string& editingUser)
{
    bool ownLetters = false;
    bool ownOption = false;
    bool othersOption = false;
    for (int i = 0; i < PrivilegeDefCount; ++i) {
        const TPrivilegeDef& def = PrivilegeDefs[i];
        // Letters of other kinds share this record's flags.
        if (!AppliesTo(def, rec.ObjType))
            continue;
        const bool own = rec.Wants(def.Letter);
        const TSharedName* other = nullptr;
        for (const TGrantRow& row : rec.Grants) {
            if (row.Letter != def.Letter || row.Grantor == editingUser || row.Revoking)
                continue;
            // The least name wins, as in MergeGrant, so a refresh and a load agree on the grantor
            // shown.
            if (other == nullptr || row.Grantor < *other)
                other = &row.Grantor;
            othersOption = othersOption || row.GrantOption;
        }
        rec.*def.Flag = own || other != nullptr;
        TSharedName& shown = rec.*def.Grantor;
        // The grantor stays on a letter the editing user switched off, as long as nobody else's
        // grant shows there instead.
        if (own || (other == nullptr && (shown == editingUser || rec.Holds(def.Letter, editingUser))))
            shown = TSharedName(editingUser);
        else
            shown = other != nullptr ? *other : TSharedName();
        if (own) {
            ownLetters = true;
            ownOption = ownOption || rec.WantsOption(def.Letter, editingUser);
        }
    }
    rec.GrantOpt = ownLetters ? ownOption : othersOption;
}

// The rows passed must not be rec.Grants itself, which is cleared before they are read.
void RebuildAcc(TAccRec& rec, const std::vector<TGrantRow>& rows, const std::string& editingUser)
{
    // Flags of other kinds' letters are reset too, since kinds share them.
    for (int i = 0; i < PrivilegeDefCount; ++i) {
        rec.*PrivilegeDefs[i].Flag = false;
        rec.*PrivilegeDefs[i].Grantor = TSharedName();
    }
    rec.GrantOpt = false;
    rec.OwnWanted = 0;
    rec.OptionEdit = -1;
    rec.Grants.clear();
    const TSharedName editing(editingUser);
    for (const TGrantRow& row : rows) {
        if (const TPrivilegeDef* def = FindPrivilege(row.Letter, rec.ObjType)) {
            TGrantRow loaded = row;
            loaded.Revoking = false;
            MergeGrant(rec, *def, loaded, editing);
        }
    }
}

// Written records are rebuilt first, from the rows given for them; an index outside the list
// throws.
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
    // A touched record that was neither kept nor written is rebuilt from a copy of its own rows,
    // which drops its edits and revoke marks.
    for (const int index : touched) {
        TAccRec& rec = list.Items(index);
        if (std::find(kept.begin(), kept.end(), &rec) != kept.end())
            stillTouched.push_back(index);
        else if (!rebuilt[static_cast<std::size_t>(index)])
            RebuildAcc(rec, std::vector<TGrantRow>(rec.Grants), editingUser);
    }
    // Settle clears all marks, so the kept records are touched again afterwards.
    list.Settle();
    for (const int index : stillTouched)
        list.Touch(index);
}

bool DecidedByOwnGrant(const TAccRec& rec, char letter, const std::string& user)
{
    return rec.Wants(letter) || rec.Holds(letter, user);
}

// A letter the user holds but has switched off stays editable, even without the right to grant it.
// Otherwise another grantor's row blocks the cell until it is marked for revoking, and then
// Grantable decides.
bool MayEdit(const TAccRec& rec, char letter, const std::string& user)
{
    if (letter == GrantOptionLetter)
        return rec.OwnWanted != 0;
    if (FindPrivilege(letter, rec.ObjType) == nullptr)
        return false;
    if (DecidedByOwnGrant(rec, letter, user))
        return true;
    // Another grantor's grant shows here; only the menu revokes it in that grantor's name.
    for (const TGrantRow& row : rec.Grants) {
        if (row.Letter == letter && !row.Revoking)
            return false;
    }
    return (rec.Grantable & PrivilegeBit(letter)) != 0;
}

void SetAcc(TAccList& list, int index, char letter, bool value, const std::string& user)
{
    TAccRec& rec = list.Items(index);
    list.Touch(index);
    // OptionEdit records the wish as 1 to give and 0 to take; RebuildAcc resets it to -1, no edit.
    if (letter == GrantOptionLetter) {
        // The option goes with the editing user's letters; without one there is nothing to carry it.
        if (rec.OwnWanted != 0)
            rec.OptionEdit = value ? 1 : 0;
    } else if (const TPrivilegeBits bit = PrivilegeBit(letter); bit != 0 && MayEdit(rec, letter, user)) {
        if (value)
            rec.OwnWanted |= bit;
        else
            rec.OwnWanted &= static_cast<TPrivilegeBits>(~bit);
        // A default role is a membership: on with it, off without it.
        if (letter == DefaultRoleLetter && value && MayEdit(rec, MemberLetter, user))
            rec.OwnWanted |= PrivilegeBit(MemberLetter);
        // Switching membership off takes the default role with it, so no default role is wanted
        // without its membership.
        if (letter == MemberLetter && !value)
            rec.OwnWanted &= static_cast<TPrivilegeBits>(~PrivilegeBit(DefaultRoleLetter));
    }
    RefreshAcc(rec, user);
}

// Marks all rows of that grantor and letter alike, such as one row per column. The user's own rows
// are left out, as those go through SetAcc; without a match the record is not touched.
void RevokeAs(TAccList& list, int index, char letter, const std::string& grantor, bool revoking,
              const std::string& user)
{
    TAccRec& rec = list.Items(index);
    bool found = false;
    for (TGrantRow& row : rec.Grants) {
        if (row.Letter == letter && row.Grantor == grantor && grantor != user) {
            row.Revoking = revoking;
            found = true;
        }
    }
    if (!found)
        return;
    list.Touch(index);
    RefreshAcc(rec, user);
}

bool GetAcc(const TAccList& list, int index, char letter)
{
    const TAccRec& rec = list.Items(index);
    if (letter == GrantOptionLetter)
        return rec.GrantOpt;
    const bool* flag = rec.Flag(letter);
    return flag ? *flag : false;
}
