#pragma once

#include "privileges/AccRec.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// The managed grantee's privilege records in grid-row order. Owns its records, which stay where
// they are while the list grows. An object is its exact name and its kind: "lower" and LOWER, or a
// sequence and a table of one name, are two records. An index by both keeps loading linear in the
// number of merged rows. The list also knows which records the grid changed since it was filled.
class TAccList
{
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    // Throws std::out_of_range for an index outside the list.
    TAccRec& Items(int index);
    const TAccRec& Items(int index) const;
    void Clear();

    TAccRec* Find(std::string_view name, std::int32_t objType) const;
    // Appends a bare record; the list must not hold the object yet.
    TAccRec& Append(std::string name, std::int32_t objType);

    // The records SetAcc changed since the list was filled or settled, in list order.
    std::vector<int> Touched() const;
    void Touch(int index);
    // Forgets the changes: the records are what the catalog holds again.
    void Settle();

private:
    std::size_t FirstSlot(std::string_view name, std::int32_t objType) const;
    void Rehash(std::size_t slots);

    std::deque<TAccRec> m_items;
    // Open addressing by name and type: 1 + the index of a record, 0 for a free slot.
    std::vector<std::uint32_t> m_slots;
    std::vector<int> m_touched;
    std::vector<bool> m_isTouched;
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

// A record's object's rows of the grantee, as the catalog holds them.
struct TRecordRows
{
    int Index;
    std::vector<TGrantRow> Rows;
};

// The record of the object with exactly this name and type, or null.
TAccRec* FindAcc(const TAccList& list, std::string_view name, std::int32_t objType);
// The object's record, appended bare (no flags) when the list has none.
TAccRec& AddObject(TAccList& list, const std::string& name, std::int32_t objType);
// Merges one catalog row into its object's record. Rows the grid does not show, and rows on
// objects the list does not hold (system objects), change nothing. Where several grantors granted
// a letter the record shows the editing user's grant, else the first grantor by name.
void AddAcc(TAccList& list, const TCatalogRow& row, const std::string& editingUser);
// Merges a row of a privilege the grid shows (def) into the record, as AddAcc does: a row of the
// editing user's is a letter the editing user wants.
void MergeGrant(TAccRec& rec, const TPrivilegeDef& def, const TGrantRow& row, const TSharedName& editingUser);
// Makes the record what a load of these rows, its object's rows of the grantee, gives.
void RebuildAcc(TAccRec& rec, const std::vector<TGrantRow>& rows, const std::string& editingUser);
// Works out what each cell of the record shows from what the editing user wants: a letter the
// editing user wants shows as theirs; a letter they do not shows another grantor's grant that
// stays, if any; G shows the editing user's option where they want a letter, else the others'.
void RefreshAcc(TAccRec& rec, const std::string& editingUser);
// After an apply: each record written becomes what its rows say, every other record the grid
// changed goes back to its loaded rows, but for those kept, which keep their edits and stay
// changed; the list is settled. The list is then what a load would give, as long as nobody else
// changed the grantee's rows meanwhile.
void SettleAcc(TAccList& list, const std::vector<TRecordRows>& written, const std::string& editingUser,
               const std::vector<const TAccRec*>& kept = {});
// Whether the editing user's own grant decides the letter: they hold it or want it.
bool DecidedByOwnGrant(const TAccRec& rec, char letter, const std::string& user);
// Whether the user may switch the cell: their own letter, or a letter nobody else holds that they
// may grant; G where they want a letter to carry it.
bool MayEdit(const TAccRec& rec, char letter, const std::string& user);
// Sets one letter on behalf of user, under the rules of MayEdit; only letters of kinds they apply
// to. G sets the grant option of the user's letters.
void SetAcc(TAccList& list, int index, char letter, bool value, const std::string& user);
// Marks (or unmarks) another grantor's grants of the letter for revoking in that grantor's name.
void RevokeAs(TAccList& list, int index, char letter, const std::string& grantor, bool revoking,
              const std::string& user);
bool GetAcc(const TAccList& list, int index, char letter);
