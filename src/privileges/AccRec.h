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
    // The grid's letter (S, I, U, D, R or X).
    char Letter = NoPriv;
    bool GrantOption = false;
};

// One object's privileges of the managed grantee. Each letter shows one grantor: the editing
// user's own grant where there is one, else another grantor's; every row read stays in Grants,
// as loaded, for the hints, the column marks and the change writer. Flags and grantors come in
// the catalog reader's merge order: S, I, D, U, R, X, G.
struct TAccRec
{
    std::string ObjName;
    std::int32_t ObjType = ObjTypeRelation;
    bool Sel = false;
    bool Ins = false;
    bool Del = false;
    bool Upd = false;
    bool Ref = false;
    bool Exe = false;
    // On when any row of the object, whoever granted it, carries the grant option.
    bool GrantOpt = false;
    TSharedName SelGrantor;
    TSharedName InsGrantor;
    TSharedName DelGrantor;
    TSharedName UpdGrantor;
    TSharedName RefGrantor;
    TSharedName ExeGrantor;
    TSharedName GrantOptGrantor; // never written or read; kept for the record's shape

    std::vector<TGrantRow> Grants;

    // The flag and grantor of one of S, I, U, D, R, X; null for any other letter.
    bool* Flag(char letter);
    const bool* Flag(char letter) const { return const_cast<TAccRec*>(this)->Flag(letter); }
    TSharedName* Grantor(char letter);
    const TSharedName* Grantor(char letter) const { return const_cast<TAccRec*>(this)->Grantor(letter); }

    // As loaded: whether any row carries the grant option.
    bool LoadedGrantOption() const;
    // As loaded: whether the user holds the letter from that grantor, on the object or a column.
    bool Holds(char letter, const std::string& grantor) const;
    // The columns of the grantor's column-level grants of the letter when that grantor has no
    // grant of it on the whole object; empty otherwise.
    std::vector<std::string> ColumnsOnly(char letter, const std::string& grantor) const;
};
