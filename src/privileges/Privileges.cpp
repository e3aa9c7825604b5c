/*
 * Holds the tables of object kinds, metadata classes, privileges and grantee kinds, with the
 * lookups over them and the builders of GRANT and REVOKE statements. A caller finds a privilege
 * row by letter, catalog letter or grid column, gets the object's part from ObjectClause and the
 * grantee's from SqlClause, and hands them to GrantStatement or RevokeStatement. The lookups scan
 * from the top and return the first match, so the order and uniqueness of rows matter. Type codes
 * tie the tables together: metadata classes appear among the object kinds too.
 */
#include "privileges/Privileges.h"

#include "engine/text/SqlQuote.h"
#include "privileges/AccRec.h"

#include <stdexcept>

// An empty SQL word means that statements give the name alone, as for tables and roles. Each query
// text selects the name and a second column that is 1 for a view and 0 for anything else, so all
// kinds can be read alike. The coalesce counts a null system flag as 0, and the tests on
// rdb$package_name leave out routines that belong to a package. Metadata codes have no query,
// since their classes are fixed in MetadataClasses below.
const TObjectKind ObjectKinds[] = {
    {ObjTypeRelation, "", "table", 0,
     "rdb$relation_name, iif(rdb$view_blr is null, 0, 1) from rdb$relations"
     " where coalesce(rdb$system_flag, 0) = 0",
     ObjectsPage, "rdb$relations where rdb$relation_name"},
    {ObjTypeProcedure, "PROCEDURE", "procedure", 1,
     "rdb$procedure_name, 0 from rdb$procedures"
     " where rdb$package_name is null and coalesce(rdb$system_flag, 0) = 0",
     ObjectsPage, "rdb$procedures where rdb$package_name is null and rdb$procedure_name"},
    // Legacy external functions (UDFs) take no privileges.
    {ObjTypeFunction, "FUNCTION", "function", 1,
     "rdb$function_name, 0 from rdb$functions where rdb$package_name is null"
     " and coalesce(rdb$system_flag, 0) = 0 and coalesce(rdb$legacy_flag, 0) = 0",
     ObjectsPage, "rdb$functions where rdb$package_name is null and rdb$function_name"},
    {ObjTypePackage, "PACKAGE", "package", 1,
     "rdb$package_name, 0 from rdb$packages where coalesce(rdb$system_flag, 0) = 0", ObjectsPage,
     "rdb$packages where rdb$package_name"},
    {ObjTypeSequence, "SEQUENCE", "sequence", 2,
     "rdb$generator_name, 0 from rdb$generators where coalesce(rdb$system_flag, 0) = 0", ObjectsPage,
     "rdb$generators where rdb$generator_name"},
    {ObjTypeException, "EXCEPTION", "exception", 2,
     "rdb$exception_name, 0 from rdb$exceptions where coalesce(rdb$system_flag, 0) = 0", ObjectsPage,
     "rdb$exceptions where rdb$exception_name"},
    // RDB$ADMIN is a system role that is granted like any other. A role's owner gets no grants.
    {ObjTypeRole, "", "role", 3,
     "rdb$role_name, 0 from rdb$roles where coalesce(rdb$system_flag, 0) = 0 or rdb$role_name = 'RDB$ADMIN'",
     RolesPage},
    {20, "", "metadata privileges", 4, nullptr, MetadataPage},
    {21, "", "metadata privileges", 4, nullptr, MetadataPage},
    {22, "", "metadata privileges", 4, nullptr, MetadataPage},
    {23, "", "metadata privileges", 4, nullptr, MetadataPage},
    {24, "", "metadata privileges", 4, nullptr, MetadataPage},
    {25, "", "metadata privileges", 4, nullptr, MetadataPage},
    {26, "", "metadata privileges", 4, nullptr, MetadataPage},
    {27, "", "metadata privileges", 4, nullptr, MetadataPage},
    {28, "", "metadata privileges", 4, nullptr, MetadataPage},
    {29, "", "metadata privileges", 4, nullptr, MetadataPage},
    {30, "", "metadata privileges", 4, nullptr, MetadataPage},
    {31, "", "metadata privileges", 4, nullptr, MetadataPage},
    {32, "", "metadata privileges", 4, nullptr, MetadataPage},
};
const int ObjectKindCount = sizeof(ObjectKinds) / sizeof(ObjectKinds[0]);

// As Firebird 3 numbers them (measured on 3.0.11); CREATE DATABASE lives in the security database.
const TMetadataClass MetadataClasses[] = {
    {20, "SQL$DATABASE", "DATABASE", "database"},
    {21, "SQL$TABLES", "TABLE", "tables"},
    {22, "SQL$VIEWS", "VIEW", "views"},
    {23, "SQL$PROCEDURES", "PROCEDURE", "procedures"},
    {24, "SQL$FUNCTIONS", "FUNCTION", "functions"},
    {25, "SQL$PACKAGES", "PACKAGE", "packages"},
    {26, "SQL$GENERATORS", "SEQUENCE", "sequences"},
    {27, "SQL$DOMAINS", "DOMAIN", "domains"},
    {28, "SQL$EXCEPTIONS", "EXCEPTION", "exceptions"},
    {29, "SQL$ROLES", "ROLE", "roles"},
    {30, "SQL$CHARSETS", "CHARACTER SET", "character sets"},
    {31, "SQL$COLLATIONS", "COLLATION", "collations"},
    {32, "SQL$FILTERS", "FILTER", "filters"},
};
const int MetadataClassCount = sizeof(MetadataClasses) / sizeof(MetadataClasses[0]);

// Null for any code outside the table, which callers also use as the test for whether a type is a
// metadata class.
const TMetadataClass* FindMetadataClass(std::int32_t code)
{
    for (const TMetadataClass& cls : MetadataClasses) {
        if (cls.Code == code)
            return &cls;
    }
    return nullptr;
}

// The order of rows has meaning: GrantScript writes statements in it, and PrivilegeBit takes a
// row's index as its bit, so a row inserted in the middle shifts the bits of all rows after it.
// The same grid column may serve several rows as long as their kinds differ: column 2 is SELECT on
// a relation, membership on a role and CREATE on a metadata class. Each list of kinds must end
// with -1. The last two fields point to the flag and the grantor in TAccRec that belong to the
// privilege.
const TPrivilegeDef PrivilegeDefs[] = {
    {'S', 'S', "SELECT", "select", 2, {ObjTypeRelation, -1}, &TAccRec::Sel, &TAccRec::SelGrantor},
    {'I', 'I', "INSERT", "insert", 3, {ObjTypeRelation, -1}, &TAccRec::Ins, &TAccRec::InsGrantor},
    {'U', 'U', "UPDATE", "update", 4, {ObjTypeRelation, -1}, &TAccRec::Upd, &TAccRec::UpdGrantor},
    {'D', 'D', "DELETE", "delete", 5, {ObjTypeRelation, -1}, &TAccRec::Del, &TAccRec::DelGrantor},
    {'R', 'R', "REFERENCES", "references", 6, {ObjTypeRelation, -1}, &TAccRec::Ref, &TAccRec::RefGrantor},
    {'X',
     'X',
     "EXECUTE",
     "execute",
     7,
     {ObjTypeProcedure, ObjTypeFunction, ObjTypePackage, -1},
     &TAccRec::Exe,
     &TAccRec::ExeGrantor},
    {UsageLetter,
     'G',
     "USAGE",
     "usage",
     8,
     {ObjTypeSequence, ObjTypeException, -1},
     &TAccRec::Usg,
     &TAccRec::UsgGrantor},
    // Roles and metadata classes hold no object privileges: their letters share those flags.
    {MemberLetter, 'M', "", "membership", 2, {ObjTypeRole, -1}, &TAccRec::Sel, &TAccRec::SelGrantor},
    {DefaultRoleLetter,
     '\0',
     "DEFAULT",
     "default role",
     3,
     {ObjTypeRole, -1},
     &TAccRec::Ins,
     &TAccRec::InsGrantor},
    {CreateLetter,
     'C',
     "CREATE",
     "create",
     2,
     {21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, -1},
     &TAccRec::Sel,
     &TAccRec::SelGrantor},
    {AlterLetter,
     'L',
     "ALTER ANY",
     "alter any",
     3,
     {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, -1},
     &TAccRec::Upd,
     &TAccRec::UpdGrantor},
    {DropLetter,
     'O',
     "DROP ANY",
     "drop any",
     4,
     {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, -1},
     &TAccRec::Del,
     &TAccRec::DelGrantor},
};
const int PrivilegeDefCount = sizeof(PrivilegeDefs) / sizeof(PrivilegeDefs[0]);

// The empty label of the user row makes DisplayName show a user by name alone, and that row has no
// catalog clause. Views and procedures carry extra conditions, because rdb$relations also holds
// tables and rdb$procedures also holds packaged routines.
const TGranteeKind GranteeKinds[] = {
    {GranteeUser, "USER", "", nullptr},
    {GranteeRole, "ROLE", "role", "rdb$roles where rdb$role_name"},
    // Routines of a package are no grantees of their own: the package is.
    {GranteeProcedure, "PROCEDURE", "procedure",
     "rdb$procedures where rdb$package_name is null and rdb$procedure_name"},
    {GranteeTrigger, "TRIGGER", "trigger", "rdb$triggers where rdb$trigger_name"},
    {GranteeView, "VIEW", "view", "rdb$relations where rdb$view_blr is not null and rdb$relation_name"},
    {GranteeFunction, "FUNCTION", "function",
     "rdb$functions where rdb$package_name is null and rdb$function_name"},
    {GranteePackage, "PACKAGE", "package", "rdb$packages where rdb$package_name"},
};
const int GranteeKindCount = sizeof(GranteeKinds) / sizeof(GranteeKinds[0]);

// Null for an unknown code; callers must check.
const TObjectKind* FindObjectKind(std::int32_t code)
{
    for (const TObjectKind& kind : ObjectKinds) {
        if (kind.Code == code)
            return &kind;
    }
    return nullptr;
}

// Gives the object's part of a statement: the class word for metadata, such as TABLE for code 21,
// otherwise the quoted name after its SQL word, if it has one. A procedure P becomes PROCEDURE and
// the quoted P, while a table is its quoted name only.
std::string ObjectClause(std::int32_t objType, const std::string& name)
{
    // This must come first: FindObjectKind finds the metadata codes as well, with an empty SQL
    // word, and the record's name would then be quoted as if it were an object.
    if (const TMetadataClass* cls = FindMetadataClass(objType))
        return cls->Word;
    const TObjectKind* kind = FindObjectKind(objType);
    const std::string quoted = QuoteSqlIdentifier(name);
    return kind == nullptr || *kind->SqlWord == '\0' ? quoted : std::string(kind->SqlWord) + " " + quoted;
}

namespace {

// No columns means the whole object and gives the keyword alone. Columns A and B with UPDATE give
// UPDATE, then both quoted names in one pair of parentheses.
std::string PrivilegeClause(const TPrivilegeDef& def, const std::vector<std::string>& columns)
{
    std::string text = def.Keyword;
    for (std::size_t i = 0; i < columns.size(); ++i)
        text += (i == 0 ? " (" : ", ") + QuoteSqlIdentifier(columns[i]);
    return columns.empty() ? text : text + ")";
}

// Without a grantor the clause is left out, and the server takes the current user as the grantor.
// The leading space belongs to the clause, so callers append it directly.
std::string GrantedByClause(const std::string& grantor)
{
    return grantor.empty() ? std::string() : " GRANTED BY " + QuoteSqlIdentifier(grantor);
}

} // namespace

namespace {

// These three letters have statements without ON, so both builders must test for them before the
// general form.
bool IsMetadata(const TPrivilegeDef& def)
{
    return def.Letter == CreateLetter || def.Letter == AlterLetter || def.Letter == DropLetter;
}

// "CREATE TABLE", "ALTER ANY VIEW"; of the database, "ALTER DATABASE".
std::string MetadataClause(const TPrivilegeDef& def, const std::string& object)
{
    const std::string keyword = def.Keyword;
    // Cuts the keyword at its first space: "ALTER ANY" becomes "ALTER" and the result is "ALTER
    // DATABASE". A keyword without a space stays whole, because substr then takes everything. The
    // comparison works on the unquoted class word that ObjectClause returns.
    if (object == "DATABASE")
        return keyword.substr(0, keyword.find(' ')) + " DATABASE";
    return keyword + " " + object;
}

} // namespace

// Expects object and grantee as finished clauses from ObjectClause and SqlClause, but column names
// and grantor raw, since those are quoted here. Columns are used only in the last form, for object
// privileges. The statement has no closing semicolon; GrantScript adds it.
std::string GrantStatement(const TPrivilegeDef& def, const std::vector<std::string>& columns,
                           const std::string& object, const std::string& grantee, bool option,
                           const std::string& grantor)
{
    // Membership: the role itself, and the admin option for the grant option.
    if (def.Letter == MemberLetter || def.Letter == DefaultRoleLetter)
        return "GRANT " + std::string(def.Letter == DefaultRoleLetter ? "DEFAULT " : "") + object + " TO " +
               grantee + (option ? " WITH ADMIN OPTION" : "") + GrantedByClause(grantor);
    if (IsMetadata(def))
        return "GRANT " + MetadataClause(def, object) + " TO " + grantee +
               (option ? " WITH GRANT OPTION" : "") + GrantedByClause(grantor);
    return "GRANT " + PrivilegeClause(def, columns) + " ON " + object + " TO " + grantee +
           (option ? " WITH GRANT OPTION" : "") + GrantedByClause(grantor);
}

// Takes its arguments in the same form as GrantStatement. With optionOnly the privilege stays and
// only the right to pass it on is revoked: ADMIN OPTION FOR with membership, GRANT OPTION FOR with
// the others. A default role has no such form, so the flag has no effect there.
std::string RevokeStatement(const TPrivilegeDef& def, const std::vector<std::string>& columns,
                            const std::string& object, const std::string& grantee, bool optionOnly,
                            const std::string& grantor)
{
    if (def.Letter == MemberLetter)
        return "REVOKE " + std::string(optionOnly ? "ADMIN OPTION FOR " : "") + object + " FROM " + grantee +
               GrantedByClause(grantor);
    // Takes the default away and leaves the membership.
    if (def.Letter == DefaultRoleLetter)
        return "REVOKE DEFAULT " + object + " FROM " + grantee + GrantedByClause(grantor);
    if (IsMetadata(def))
        return "REVOKE " + std::string(optionOnly ? "GRANT OPTION FOR " : "") + MetadataClause(def, object) +
               " FROM " + grantee + GrantedByClause(grantor);
    // Columns must be named again for a column grant; an empty list revokes on the whole object.
    return "REVOKE " + std::string(optionOnly ? "GRANT OPTION FOR " : "") + PrivilegeClause(def, columns) +
           " ON " + object + " FROM " + grantee + GrantedByClause(grantor);
}

bool AppliesTo(const TPrivilegeDef& def, std::int32_t objType)
{
    // The scan stops at the negative end mark; a list without one would give this loop no bound.
    for (const std::int32_t* kind = def.Kinds; *kind >= 0; ++kind) {
        if (*kind == objType)
            return true;
    }
    return false;
}

// The letter alone is not enough: SELECT's letter with a procedure's type gives null, because the
// row does not apply there.
const TPrivilegeDef* FindPrivilege(char letter, std::int32_t objType)
{
    for (const TPrivilegeDef& def : PrivilegeDefs) {
        if (def.Letter == letter && AppliesTo(def, objType))
            return &def;
    }
    return nullptr;
}

// Like FindPrivilege, but from the letter stored in the catalog, which may differ from the
// program's own: 'G' on a sequence finds the row with UsageLetter, and 'G' on a table finds
// nothing. The default role's row has '\0' there, so no real catalog letter leads to it.
const TPrivilegeDef* FindCatalogPrivilege(char catalogLetter, std::int32_t objType)
{
    for (const TPrivilegeDef& def : PrivilegeDefs) {
        if (def.CatalogLetter == catalogLetter && AppliesTo(def, objType))
            return &def;
    }
    return nullptr;
}

// 'U' is the third row, index 2, so its bit is 1 << 2, which is 4. A letter without a row gives 0,
// which adds nothing to a set of bits.
TPrivilegeBits PrivilegeBit(char letter)
{
    for (int i = 0; i < PrivilegeDefCount; ++i) {
        if (PrivilegeDefs[i].Letter == letter)
            return static_cast<TPrivilegeBits>(1u << i);
    }
    return 0;
}

// The type decides what a column means: column 2 gives 'S' for a relation and MemberLetter for a
// role. It gives NoPriv for code 20, whose only privileges are ALTER and DROP.
char ColToPriv(std::int32_t col, std::int32_t objType)
{
    // The option column is the same for every type and has no row in PrivilegeDefs, so it is
    // answered before the scan.
    if (col == GrantOptionCol)
        return GrantOptionLetter;
    for (int i = 0; i < PrivilegeDefCount; ++i) {
        if (PrivilegeDefs[i].GridCol == col && AppliesTo(PrivilegeDefs[i], objType))
            return PrivilegeDefs[i].Letter;
    }
    return NoPriv;
}

// For callers that have a letter but need no check against an object type; null when no row has
// it.
const TPrivilegeDef* FindLetter(char letter)
{
    for (const TPrivilegeDef& def : PrivilegeDefs) {
        if (def.Letter == letter)
            return &def;
    }
    return nullptr;
}

const TGranteeKind* FindGranteeKind(std::int32_t code)
{
    for (const TGranteeKind& kind : GranteeKinds) {
        if (kind.Code == code)
            return &kind;
    }
    return nullptr;
}

// A role R is shown as "R (role)", which tells it from a user R. An unknown kind falls back to the
// bare name here, where SqlClause throws.
std::string TGrantee::DisplayName() const
{
    const TGranteeKind* kind = FindGranteeKind(Kind);
    if (kind == nullptr || *kind->Label == '\0')
        return Name;
    return Name + " (" + kind->Label + ")";
}

// The result is ready to follow TO or FROM, with the name already quoted.
std::string TGrantee::SqlClause() const
{
    // PUBLIC is a keyword, not a user of that name.
    if (Kind == GranteeUser && Name == "PUBLIC")
        return "PUBLIC";
    const TGranteeKind* kind = FindGranteeKind(Kind);
    // Without its kind word the statement could name a different grantee, so an unknown kind is
    // refused.
    if (kind == nullptr)
        throw std::invalid_argument("No statement can name a grantee of kind " + std::to_string(Kind));
    return std::string(kind->SqlWord) + " " + QuoteSqlIdentifier(Name);
}

// Privileges outside the plain table letters get a two-letter head, so that they can be told apart
// in the text HeldLetters builds.
std::string LetterHead(char letter)
{
    switch (letter) {
    case UsageLetter:
        return "Us";
    case MemberLetter:
        return "Mb";
    case DefaultRoleLetter:
        return "Df";
    case CreateLetter:
        return "Cr";
    case AlterLetter:
        return "Al";
    case DropLetter:
        return "Dr";
    default:
        return std::string(1, letter);
    }
}

// Goes by grid column and not by table row, so the letters come in the order the grid shows them,
// and columns that mean nothing for the type are skipped. Each letter returned has a row that
// applies to the type, which MakeLike relies on when it uses FindPrivilege's result unchecked. The
// option column is left out, as it is no privilege of its own.
std::vector<char> LettersOf(std::int32_t objType)
{
    std::vector<char> letters;
    for (int col = FirstPrivilegeCol; col < GrantOptionCol; ++col) {
        const char letter = ColToPriv(col, objType);
        if (letter != NoPriv)
            letters.push_back(letter);
    }
    return letters;
}
