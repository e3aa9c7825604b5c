#pragma once

#include "privileges/Privileges.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What differs between the Firebird versions whose catalogs the editor reads and writes. The
// editor numbers kinds as Firebird 3 stores them; a dialect translates the codes of its version
// and says which privileges and statement shapes the version has. Chosen once per connection
// from the engine's version and the database's on-disk structure (ODS).
//
// Firebird 3 (ODS 12) is the one tried on a live server. Firebird 4 (ODS 13.0) and 5 (ODS 13.1)
// follow their published documentation and release notes: a code of its own (system privileges
// as grantees, type 20) came before the metadata classes, which moved up by one (the database 21,
// tables 22 ... filters 33); a role can be granted to a role; a role can be granted as a default
// role, stored as the membership's row with RDB$FIELD_NAME 'D'; roles hold system privileges
// (RDB$ROLES.RDB$SYSTEM_PRIVILEGES).
struct TCatalogDialect
{
    const char* Name;
    int Major;
    // Catalog code of a metadata class = its Firebird 3 code + this.
    std::int32_t ClassCodeShift;
    bool DefaultRoles;
    bool RolesHoldRoles;
    bool SystemPrivileges;

    // An RDB$OBJECT_TYPE as stored, as the editor numbers it; -1 for a code of no kind it knows.
    std::int32_t FromCatalog(std::int32_t code) const;
    // The other way round.
    std::int32_t ToCatalog(std::int32_t kind) const;
    // Whether the version has this grid letter.
    bool Has(char letter) const;
    // "(0, 5, 7, ...)": the catalog codes of every kind the grid lists.
    std::string KindCodes() const;
};

// Whether a grantee of this kind can hold privileges of a record of this type on the version: a
// role is granted to users (PUBLIC among them), and from Firebird 4 to roles; never to routines,
// triggers, views or packages (Firebird 3 refuses the statement).
bool GranteeMayHold(const TCatalogDialect& dialect, std::int32_t granteeKind, std::int32_t objType);

extern const TCatalogDialect Firebird3Dialect;
extern const TCatalogDialect Firebird4Dialect;
extern const TCatalogDialect Firebird5Dialect;

// The dialect of a server by its engine version ("3.0.11", "4.0.2", "5.0.1") and the database's
// ODS. A version newer than any known gets the newest dialect, and note (when given) says so; an
// older one than 3 is an error: its catalog has no SQL privileges of these kinds.
const TCatalogDialect& ChooseDialect(const std::string& engineVersion, int odsMajor, int odsMinor,
                                     std::string* note = nullptr);

// A catalog row as the editor takes it: object types as Firebird 3 numbers them, letters as the
// grid's. A membership row marked as a default role gives two rows, M and F.
struct TMappedRow
{
    std::int32_t ObjType;
    const TPrivilegeDef* Def;
    bool GrantOption;
    // The column of a column-level grant; empty otherwise.
    std::string_view Field;
};
// Maps one row of RDB$USER_PRIVILEGES (object type, privilege letter, grant option, field name, as
// stored); returns how many rows it gives in out (0 for a row the grid does not show).
int MapCatalogRow(const TCatalogDialect& dialect, std::int32_t objType, char letter, std::int32_t grantOption,
                  std::string_view field, TMappedRow out[2]);
