#pragma once

#include "privileges/Privileges.h"
#include "privileges/SharedName.h"

#include <cstdint>
#include <string>
#include <vector>

// One catalog row merged into a record: a privilege the managed grantee holds on the object.
struct TGrantRow
{
    TSharedName Grantor;
    // The column of a column-level grant; empty for the whole object.
    TSharedName Field;
    // The grid's letter (S, I, U, D, R, X, A; M or F on a role; C, L or O on a metadata class).
    char Letter = NoPriv;
    bool GrantOption = false;
    // Another grantor's grant that the connected user revokes in that grantor's name (GRANTED BY).
    bool Revoking = false;
    // RDB$GRANT_OPTION was NULL (gbak restores a 0 so): read as without the option, but Firebird 3
    // ignores a GRANT ... WITH GRANT OPTION on such a row.
    bool OptionNull = false;
};

// A privilege the managed grantee has without holding it: through a role it holds, or through
// PUBLIC. Shown, never written.
struct TInheritedRow
{
    char Letter = NoPriv;
    // The role, or PUBLIC.
    TSharedName Source;
    bool Role = false;
};

// One object's privileges of the managed grantee. Each letter's flag and grantor are what its cell
// shows: the connected user's grant where the connected user wants it, else another grantor's that
// stays, else nothing. What the connected user wants is OwnWanted (a bit a letter, PrivilegeBit),
// with the grant option as OptionEdit says; another grantor's grant to revoke in that grantor's
// name is marked in its row (Revoking). Every row read stays in Grants, as loaded, for the hints,
// the column marks and the change writer. Flags and grantors come in the catalog reader's merge
// order: S, I, D, U, R, X, A, G.
struct TAccRec
{
    std::string ObjName;
    std::int32_t ObjType = ObjTypeRelation;
    // A relation that is a view (its type code is a table's).
    bool IsView = false;
    bool Sel = false;
    bool Ins = false;
    bool Del = false;
    bool Upd = false;
    bool Ref = false;
    bool Exe = false;
    bool Usg = false;
    // What the G cell shows: whether the connected user's letters carry the grant option, or,
    // where the connected user holds no letter, whether another grantor's rows do.
    bool GrantOpt = false;
    // The letters the connected user wants to hold after apply.
    TPrivilegeBits OwnWanted = 0;
    // The connected user's grant option as edited: -1 each letter as loaded, 0 none, 1 all.
    std::int8_t OptionEdit = -1;
    // The letters the connected user may grant here (the grant option, or administrator).
    TPrivilegeBits Grantable = AllPrivilegeBits;
    TSharedName SelGrantor;
    TSharedName InsGrantor;
    TSharedName DelGrantor;
    TSharedName UpdGrantor;
    TSharedName RefGrantor;
    TSharedName ExeGrantor;
    TSharedName UsgGrantor;

    std::vector<TGrantRow> Grants;
    // What the grantee has through its roles and PUBLIC, by letter.
    std::vector<TInheritedRow> Inherited;

    // The flag and grantor of one of S, I, U, D, R, X, A; null for any other letter.
    bool* Flag(char letter);
    const bool* Flag(char letter) const { return const_cast<TAccRec*>(this)->Flag(letter); }
    TSharedName* Grantor(char letter);
    const TSharedName* Grantor(char letter) const { return const_cast<TAccRec*>(this)->Grantor(letter); }

    // As loaded: whether any row carries the grant option.
    bool LoadedGrantOption() const;
    // As loaded: whether the grantor's rows of the letter carry the grant option.
    bool HoldsWithOption(char letter, const std::string& grantor) const;
    // Whether the connected user wants the letter after apply.
    bool Wants(char letter) const { return (OwnWanted & PrivilegeBit(letter)) != 0; }
    // Whether the connected user's grant of the letter should carry the grant option after apply.
    bool WantsOption(char letter, const std::string& connectedUser) const;
    // As loaded: whether the user holds the letter from that grantor, on the object or a column.
    bool Holds(char letter, const std::string& grantor) const;
    // The columns of the grantor's column-level grants of the letter when that grantor has no
    // grant of it on the whole object; empty otherwise.
    std::vector<std::string> ColumnsOnly(char letter, const std::string& grantor) const;
};
