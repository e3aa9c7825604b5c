/*
 * Keeps one grantee's privilege records in two structures: a vector that owns them and fixes the
 * row order, and a hash index for lookup by name and type. AddObject creates the records and
 * AddAcc then merges catalog rows into them. Objects have to be added before their rows, because
 * AddAcc drops a row whose object it can't find. SetAcc and GetAcc later work on a record by its
 * position and a privilege letter.
 */
#include "editor/AccList.h"

#include <stdexcept>

namespace {

void CheckIndex(int index, int count)
{
    // A negative index must stop here: the casts to std::size_t in Items would turn it into a huge
    // one.
    if (index < 0 || index >= count)
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}

} // namespace

TAccRec& TAccList::Items(int index)
{
    CheckIndex(index, Count());
    return *m_items[static_cast<std::size_t>(index)];
}

const TAccRec& TAccList::Items(int index) const
{
    CheckIndex(index, Count());
    return *m_items[static_cast<std::size_t>(index)];
}

void TAccList::Clear()
{
    // The index goes first, since its keys view the names, and its values point to the records,
    // that the next line destroys.
    m_byName.clear();
    m_items.clear();
}

TAccRec* TAccList::Find(std::string_view name, std::int32_t objType) const
{
    const auto it = m_byName.find(TKey{objType, name});
    return it == m_byName.end() ? nullptr : it->second;
}

void TAccList::Append(std::unique_ptr<TAccRec> rec)
{
    // ObjName and ObjType must be final by now. The key views the record's own text, and moving
    // the unique_ptr leaves the record where it is, so view and pointer hold even when the vector
    // grows.
    m_byName[TKey{rec->ObjType, rec->ObjName}] = rec.get();
    m_items.push_back(std::move(rec));
}

TAccRec* FindAcc(const TAccList& list, std::string_view name, std::int32_t objType)
{
    return list.Find(name, objType);
}

TAccRec& AddObject(TAccList& list, const std::string& name, std::int32_t objType)
{
    // A repeated name and type gets the existing record back with whatever it holds, so the index
    // never meets a second record under one key.
    if (TAccRec* rec = FindAcc(list, name, objType))
        return *rec;
    auto created = std::make_unique<TAccRec>();
    created->ObjName = name;
    created->ObjType = objType;
    TAccRec& rec = *created;
    list.Append(std::move(created));
    return rec;
}

bool ToGrantRow(const TCatalogRow& row, TGrantRow& grant)
{
    const TPrivilegeDef* def = FindCatalogPrivilege(row.Letter, row.ObjType);
    if (def == nullptr)
        return false;
    grant = TGrantRow{def->Letter, row.Grantor, row.GrantOption, row.Field};
    return true;
}

void ClearAcc(TAccRec& rec)
{
    // The name stays untouched: the list's index refers to its text.
    for (int i = 0; i < PrivilegeDefCount; ++i) {
        // The table holds pointers to members, so one loop reaches the flag and the grantor of
        // each defined letter.
        rec.*PrivilegeDefs[i].Flag = false;
        (rec.*PrivilegeDefs[i].Grantor).clear();
    }
    rec.GrantOpt = false;
    rec.GrantOptGrantor.clear();
    rec.Grants.clear();
}

void AddAcc(TAccList& list, const TCatalogRow& row, const std::string& editingUser)
{
    TGrantRow grant;
    TAccRec* found = ToGrantRow(row, grant) ? FindAcc(list, row.Object, row.ObjType) : nullptr;
    if (found == nullptr)
        return;
    TAccRec& rec = *found;
    const TPrivilegeDef* def = FindLetter(grant.Letter);
    rec.Grants.push_back(std::move(grant));
    rec.*def->Flag = true;
    // With BOB editing and rows from CARL, ANN and BOB in that order, shown goes CARL, ANN (sorts
    // before CARL), BOB. Once it is BOB, no later row replaces it.
    std::string& shown = rec.*def->Grantor;
    // The editing user's own grant first, so that it can be changed; of the others the same one
    // whatever order the server sends the rows in.
    if (shown.empty() || (shown != editingUser && (row.Grantor == editingUser || row.Grantor < shown)))
        shown = row.Grantor;
    // One row with the option marks the whole record, whichever letter or grantor it came from;
    // later rows never take it back.
    if (row.GrantOption)
        rec.GrantOpt = true;
}

void SetAcc(TAccList& list, int index, char letter, bool value, const std::string& user)
{
    TAccRec& rec = list.Items(index);
    if (letter == GrantOptionLetter) {
        rec.GrantOpt = value;
        return;
    }
    const TPrivilegeDef* fields = FindLetter(letter);
    if (fields == nullptr)
        return;
    std::string& grantor = rec.*fields->Grantor;
    // Switching a flag off leaves its grantor in place. TChangeWriter::Statements picks letters by
    // that grantor, so it still finds the letter and can write the REVOKE.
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
