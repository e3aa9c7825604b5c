#pragma once

// What the editor knows about Firebird's privileges, in one place: the kinds of objects the grid
// lists, the kinds of grantees, and the privileges with their letters, keywords and grid columns.
// The model, the catalog reader, the change writer and the grid all read these tables.

#include <cstdint>
#include <string>
#include <vector>

class TSharedName;
struct TAccRec;

// --- Object kinds -------------------------------------------------------------------------------

// RDB$OBJECT_TYPE codes of the objects the grid has rows for.
constexpr std::int32_t ObjTypeRelation = 0; // table or view
constexpr std::int32_t ObjTypeProcedure = 5;
constexpr std::int32_t ObjTypeException = 7;
constexpr std::int32_t ObjTypeRole = 13; // membership is a privilege on the role
constexpr std::int32_t ObjTypeSequence = 14;
constexpr std::int32_t ObjTypeFunction = 15;
constexpr std::int32_t ObjTypePackage = 18;
// The classes of metadata privileges (CREATE TABLE, ALTER ANY VIEW, ALTER DATABASE...), each a row
// named SQL$TABLES, SQL$VIEWS... These are their codes as Firebird 3 stores them; later versions
// store them renumbered, which their catalog dialect translates (see CatalogDialect.h).
constexpr std::int32_t ObjTypeDatabaseClass = 20;
constexpr std::int32_t ObjTypeFirstClass = 20;
constexpr std::int32_t ObjTypeLastClass = 32;

// The pages of the grid: a record's kind decides on which it is a row.
enum TGridPage
{
    ObjectsPage,
    RolesPage,
    MetadataPage,
    GridPageCount
};

struct TObjectKind
{
    std::int32_t Code;
    // The word between ON and the name in GRANT and REVOKE; empty for relations.
    const char* SqlWord;
    // As the hints name it (a view is a relation named "view").
    const char* Name;
    // Grid rows come in groups (relations; routines; sequences and exceptions; roles; metadata
    // classes), each sorted.
    int Group;
    // The name column, a comma, whether the object is a view (1) or not (0), and their source,
    // for "select <code>, ..." listing the catalog's own objects of this kind (no system objects);
    // null for the metadata classes, which every database has.
    const char* CatalogNames;
    TGridPage Page;
    // The catalog table and name column of objects of this kind, "rdb$relations where
    // rdb$relation_name", whose rdb$owner_name Firebird grants every privilege on the object as
    // it makes it (in the owner's own name); null for kinds whose owner gets no such grants.
    const char* OwnerOf = nullptr;
};

// The object after ON in GRANT and REVOKE: `"T"`, `PROCEDURE "P"`, `SEQUENCE "S"`; a role's
// name (`"R_SALES"`), the word of a metadata class (`TABLE`, `DATABASE`).
std::string ObjectClause(std::int32_t objType, const std::string& name);

// A class of metadata privileges: its row's name in the catalog and the word statements name it by.
struct TMetadataClass
{
    std::int32_t Code;
    const char* CatalogName;
    const char* Word;
    // As the grid shows the row.
    const char* Label;
};
extern const TMetadataClass MetadataClasses[];
extern const int MetadataClassCount;
const TMetadataClass* FindMetadataClass(std::int32_t code);

// The kind of an object type code; null for kinds the grid has no rows for.
const TObjectKind* FindObjectKind(std::int32_t code);
// Every kind, in the order of their groups; count in ObjectKindCount.
extern const TObjectKind ObjectKinds[];
extern const int ObjectKindCount;

// --- Privileges ---------------------------------------------------------------------------------

// The letter that stands for "no privilege letter", and the grid's letter of the grant option.
constexpr char NoPriv = ' ';
constexpr char GrantOptionLetter = 'G';

// One privilege the grid shows, in a column of its own. The grid's letter is what ColToPriv gives
// for its column; the catalog's letter is what RDB$PRIVILEGE holds. They differ for USAGE, which
// the catalog stores as G, the letter the grid uses for the grant option; the grid calls it A; and
// for a default role (from Firebird 4), which the catalog stores as the membership's row marked D
// and the grid calls F. Privileges of kinds that never share a record share its flag and grantor
// (membership and select, say): a record holds only the letters of its own kind.
struct TPrivilegeDef
{
    char Letter;
    char CatalogLetter;
    const char* Keyword;
    // As the hints name it.
    const char* Name;
    int GridCol;
    // Object type codes it applies to, ended by -1.
    std::int32_t Kinds[16];
    bool TAccRec::*Flag;
    TSharedName TAccRec::*Grantor;
};

extern const TPrivilegeDef PrivilegeDefs[];
extern const int PrivilegeDefCount;

constexpr int FirstPrivilegeCol = 2;
constexpr int UsageCol = 8;
constexpr int LastPrivilegeCol = 9;
constexpr int GrantOptionCol = 9;
// The grid's letter of USAGE.
constexpr char UsageLetter = 'A';
// Role membership, and a role granted as a default role (from Firebird 4; implies membership).
constexpr char MemberLetter = 'M';
constexpr char DefaultRoleLetter = 'F';
// Metadata privileges: CREATE, ALTER ANY, DROP ANY.
constexpr char CreateLetter = 'C';
constexpr char AlterLetter = 'L';
constexpr char DropLetter = 'O';

// A set of privilege letters, a bit each (TAccRec::OwnWanted, Grantable): its place in PrivilegeDefs.
using TPrivilegeBits = std::uint16_t;
TPrivilegeBits PrivilegeBit(char letter);
constexpr TPrivilegeBits AllPrivilegeBits = 0x0FFF;

bool AppliesTo(const TPrivilegeDef& def, std::int32_t objType);
// "GRANT <privilege> ON <object> TO <grantee>", with the grant option and GRANTED BY when asked;
// object and grantee as ObjectClause and TGrantee::SqlClause give them, the privilege on the given
// columns when there are any: `UPDATE ("A", "B")`.
std::string GrantStatement(const TPrivilegeDef& def, const std::vector<std::string>& columns,
                           const std::string& object, const std::string& grantee, bool option,
                           const std::string& grantor);
// "REVOKE <privilege> ON <object> FROM <grantee>", or of the grant option only; as GrantStatement.
std::string RevokeStatement(const TPrivilegeDef& def, const std::vector<std::string>& columns,
                            const std::string& object, const std::string& grantee, bool optionOnly,
                            const std::string& grantor);
// The privilege of a grid letter on an object of that type; null when it does not apply there.
const TPrivilegeDef* FindPrivilege(char letter, std::int32_t objType);
// The privilege a catalog row stands for (object types as Firebird 3 numbers them); null for rows
// the grid does not show (USAGE of domains, letters on kinds they do not apply to).
const TPrivilegeDef* FindCatalogPrivilege(char catalogLetter, std::int32_t objType);
// The grid's letter of a column on a record of this kind; the blank where the column shows none.
char ColToPriv(std::int32_t col, std::int32_t objType);
// The grid's letters of a kind, in column order, the grant option left out.
std::vector<char> LettersOf(std::int32_t objType);
// The head of the letter's column as the grid shows it: "S", "Us", "Mb", "Cr"...
std::string LetterHead(char letter);
// The record's flag and grantor of a grid letter S, I, U, D, R or X, whatever the object's type;
// null for any other letter.
const TPrivilegeDef* FindLetter(char letter);

// --- Grantees -----------------------------------------------------------------------------------

// RDB$USER_TYPE codes of grantees.
constexpr std::int32_t GranteeView = 1;
constexpr std::int32_t GranteeTrigger = 2;
constexpr std::int32_t GranteeProcedure = 5;
constexpr std::int32_t GranteeUser = 8;
constexpr std::int32_t GranteeRole = 13;
constexpr std::int32_t GranteeFunction = 15;
constexpr std::int32_t GranteePackage = 18;

struct TGranteeKind
{
    std::int32_t Code;
    // The word before the name after TO and FROM.
    const char* SqlWord;
    // Shown after the name in the user list; empty for users.
    const char* Label;
    // The catalog table and name column of objects of this kind, "rdb$roles where rdb$role_name",
    // so a grantee of this kind named X needs "exists (select 1 from <Holder> = X)"; null for users,
    // who are named only by their privileges.
    const char* Holder;
};

const TGranteeKind* FindGranteeKind(std::int32_t code);
extern const TGranteeKind GranteeKinds[];
extern const int GranteeKindCount;

// Who holds the privileges the grid shows: a user (PUBLIC among them), a role, or a procedure,
// trigger, view, function or package that needs privileges of its own.
struct TGrantee
{
    std::string Name;
    std::int32_t Kind = GranteeUser;

    bool operator==(const TGrantee& other) const { return Kind == other.Kind && Name == other.Name; }
    bool operator!=(const TGrantee& other) const { return !(*this == other); }
    // The user list's order, the catalog's: by name, byte by byte, then by the kind's code.
    bool operator<(const TGrantee& other) const
    {
        const int byName = Name.compare(other.Name);
        return byName != 0 ? byName < 0 : Kind < other.Kind;
    }

    // As the user list and "user name" show it: a user is its name, any other kind is followed
    // by the kind in parentheses, "GET_X (procedure)".
    std::string DisplayName() const;
    // After TO or FROM: "USER \"JOHN\"", "PROCEDURE \"P\"", and PUBLIC as the keyword.
    std::string SqlClause() const;
    // Whether it can itself be the grantor of privileges (only users grant).
    bool CanGrant() const { return Kind == GranteeUser; }
};
