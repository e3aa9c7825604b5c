#pragma once

#include <cstdint>
#include <string>

// Object type codes of RDB$OBJECT_TYPE that the editor knows.
constexpr std::int32_t ObjTypeRelation = 0;
constexpr std::int32_t ObjTypeProcedure = 5;

// The letter that stands for "no privilege letter".
constexpr char NoPriv = ' ';

// One object's privileges of the managed user, with one grantor per letter.
// Field order follows the catalog reader's merge order: S, I, D, U, R, X, G.
struct TAccRec
{
    std::string ObjName;
    std::int32_t ObjType = ObjTypeRelation;
    bool Sel = false;
    std::string SelGrantor;
    bool Ins = false;
    std::string InsGrantor;
    bool Del = false;
    std::string DelGrantor;
    bool Upd = false;
    std::string UpdGrantor;
    bool Ref = false;
    std::string RefGrantor;
    bool Exe = false;
    std::string ExeGrantor;
    bool GrantOpt = false;
    std::string GrantOptGrantor; // never written or read; kept for the record's shape

    // The flag and grantor of one of S, I, U, D, R, X; null for any other letter.
    bool* Flag(char letter);
    const bool* Flag(char letter) const { return const_cast<TAccRec*>(this)->Flag(letter); }
    std::string* Grantor(char letter);
    const std::string* Grantor(char letter) const { return const_cast<TAccRec*>(this)->Grantor(letter); }
};
