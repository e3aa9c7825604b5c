// The catalog of each Firebird version as its dialect reads and writes it. Firebird 3 rows are the
// ones a live server stores (measured on 3.0.11); the Firebird 4 and 5 rows are shaped as those
// versions' documentation and release notes say they store them.
#include "privileges/CatalogDialect.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(CatalogDialectTest, ChosenByEngineVersionOrElseByTheOds)
{
    struct Case
    {
        const char* version;
        int odsMajor, odsMinor;
        const TCatalogDialect* expected;
        bool noted;
    };
    const Case cases[] = {
        {"3.0.11", 12, 0, &Firebird3Dialect, false}, {"4.0.2", 13, 0, &Firebird4Dialect, false},
        {"5.0.1", 13, 1, &Firebird5Dialect, false},  {"", 12, 0, &Firebird3Dialect, false},
        {"", 13, 0, &Firebird4Dialect, false},       {"", 13, 1, &Firebird5Dialect, false},
        {"6.0.0", 14, 0, &Firebird5Dialect, true},   {"", 14, 0, &Firebird5Dialect, true},
    };
    for (const Case& c : cases) {
        std::string note;
        EXPECT_EQ(&ChooseDialect(c.version, c.odsMajor, c.odsMinor, &note), c.expected)
            << c.version << c.odsMajor;
        EXPECT_EQ(!note.empty(), c.noted) << c.version << c.odsMajor;
    }
    std::string note;
    ChooseDialect("6.0.0", 14, 0, &note);
    EXPECT_EQ(note,
              "The server is Firebird 6.0.0 (ODS 14.0), newer than any this program knows; it reads and "
              "writes it as Firebird 5.");
    EXPECT_THROW(ChooseDialect("2.5.9", 11, 2), std::runtime_error);
}

// One catalog row as stored: object type, letter, grant option, field name; and what the grid
// takes from it, as "TYPE LETTER OPTION FIELD" per row (the grid's letters and Firebird 3's codes).
struct RowCase
{
    const TCatalogDialect* dialect;
    std::int32_t objType;
    char letter;
    std::int32_t grantOption;
    const char* field;
    std::vector<std::string> mapped;
};

std::vector<std::string> Mapped(const RowCase& c)
{
    TMappedRow out[2];
    const int n = MapCatalogRow(*c.dialect, c.objType, c.letter, c.grantOption, c.field, out);
    std::vector<std::string> texts;
    for (int i = 0; i < n; ++i)
        texts.push_back(std::to_string(out[i].ObjType) + " " + out[i].Def->Letter + " " +
                        (out[i].GrantOption ? "1" : "0") + " " + std::string(out[i].Field));
    return texts;
}

TEST(CatalogDialectTest, RowsOfEachVersionMapToTheGridsKindsAndLetters)
{
    const TCatalogDialect* fb3 = &Firebird3Dialect;
    const TCatalogDialect* fb4 = &Firebird4Dialect;
    const TCatalogDialect* fb5 = &Firebird5Dialect;
    const RowCase cases[] = {
        // Object privileges are alike in every version; USAGE of a sequence is stored as G.
        {fb3, 0, 'U', 1, "NOTE", {"0 U 1 NOTE"}},
        {fb5, 14, 'G', 0, "", {"14 A 0 "}},
        {fb4, 5, 'X', 0, "", {"5 X 0 "}},
        // Metadata classes: Firebird 3 numbers the database 20 and tables 21; 4 and 5 one higher.
        {fb3, 20, 'L', 0, "", {"20 L 0 "}},
        {fb3, 21, 'C', 1, "", {"21 C 1 "}},
        {fb3, 22, 'O', 0, "", {"22 O 0 "}},
        {fb3, 32, 'C', 0, "", {"32 C 0 "}},
        {fb4, 21, 'L', 0, "", {"20 L 0 "}},
        {fb4, 22, 'C', 1, "", {"21 C 1 "}},
        {fb5, 33, 'C', 0, "", {"32 C 0 "}},
        // Firebird 4's type 20 is a system privilege granted to a role, no grid row; nor is a code
        // past the last class.
        {fb4, 20, 'C', 0, "", {}},
        {fb3, 33, 'C', 0, "", {}},
        // Memberships: the admin option is stored as 2; from Firebird 4 a default role is the
        // membership's row marked D.
        {fb3, 13, 'M', 2, "", {"13 M 1 "}},
        {fb3, 13, 'M', 0, "", {"13 M 0 "}},
        {fb3, 13, 'M', 0, "D", {"13 M 0 "}},
        {fb4, 13, 'M', 0, "D", {"13 M 0 ", "13 F 0 "}},
        {fb5, 13, 'M', 2, "D", {"13 M 1 ", "13 F 0 "}},
        {fb5, 13, 'M', 1, "", {"13 M 0 "}},
        // A letter on a kind it does not apply to is no grid row.
        {fb3, 13, 'S', 0, "", {}},
        {fb4, 22, 'S', 0, "", {}},
    };
    for (const RowCase& c : cases)
        EXPECT_EQ(Mapped(c), c.mapped)
            << c.dialect->Name << " " << c.objType << c.letter << c.grantOption << c.field;
}

TEST(CatalogDialectTest, CodesAndLettersOfEachVersion)
{
    EXPECT_EQ(Firebird3Dialect.ToCatalog(ObjTypeFirstClass + 1), 21);
    EXPECT_EQ(Firebird4Dialect.ToCatalog(ObjTypeFirstClass + 1), 22);
    EXPECT_EQ(Firebird5Dialect.ToCatalog(ObjTypeLastClass), 33);
    EXPECT_EQ(Firebird4Dialect.ToCatalog(ObjTypeRole), 13);
    EXPECT_EQ(Firebird4Dialect.FromCatalog(20), -1);
    EXPECT_FALSE(Firebird3Dialect.Has(DefaultRoleLetter));
    EXPECT_TRUE(Firebird4Dialect.Has(DefaultRoleLetter));
    EXPECT_TRUE(Firebird5Dialect.Has(MemberLetter));
    EXPECT_FALSE(Firebird3Dialect.RolesHoldRoles);
    // Roles go to users; from Firebird 4 to roles too; never to routines. Other privileges to all.
    EXPECT_TRUE(GranteeMayHold(Firebird3Dialect, GranteeUser, ObjTypeRole));
    EXPECT_FALSE(GranteeMayHold(Firebird3Dialect, GranteeRole, ObjTypeRole));
    EXPECT_TRUE(GranteeMayHold(Firebird4Dialect, GranteeRole, ObjTypeRole));
    EXPECT_FALSE(GranteeMayHold(Firebird5Dialect, GranteeProcedure, ObjTypeRole));
    EXPECT_TRUE(GranteeMayHold(Firebird3Dialect, GranteeProcedure, ObjTypeFirstClass + 1));
    EXPECT_TRUE(Firebird4Dialect.RolesHoldRoles && Firebird4Dialect.SystemPrivileges);
    // The kinds read are the same, under each version's codes.
    const std::string fb3 = Firebird3Dialect.KindCodes();
    const std::string fb4 = Firebird4Dialect.KindCodes();
    EXPECT_NE(fb3.find(", 13, 20, 21,"), std::string::npos) << fb3;
    EXPECT_NE(fb4.find(", 13, 21, 22,"), std::string::npos) << fb4;
    EXPECT_NE(fb4.find(", 33)"), std::string::npos) << fb4;
}

// The statements of memberships, default roles and metadata privileges, as every version takes
// them.
TEST(CatalogDialectTest, StatementShapes)
{
    const std::string role = ObjectClause(ObjTypeRole, "R_SALES");
    const std::string tables = ObjectClause(ObjTypeFirstClass + 1, "SQL$TABLES");
    const std::string database = ObjectClause(ObjTypeFirstClass, "SQL$DATABASE");
    const std::string anna = "USER \"ANNA\"";
    const TPrivilegeDef& member = *FindPrivilege(MemberLetter, ObjTypeRole);
    const TPrivilegeDef& byDefault = *FindPrivilege(DefaultRoleLetter, ObjTypeRole);
    const TPrivilegeDef& create = *FindPrivilege(CreateLetter, ObjTypeFirstClass + 1);
    const TPrivilegeDef& alter = *FindPrivilege(AlterLetter, ObjTypeFirstClass);
    const TPrivilegeDef& drop = *FindPrivilege(DropLetter, ObjTypeFirstClass + 1);
    const std::pair<std::string, std::string> cases[] = {
        {GrantStatement(member, {}, role, anna, true, "BORIS"),
         "GRANT \"R_SALES\" TO USER \"ANNA\" WITH ADMIN OPTION GRANTED BY \"BORIS\""},
        {RevokeStatement(member, {}, role, anna, true, ""),
         "REVOKE ADMIN OPTION FOR \"R_SALES\" FROM USER \"ANNA\""},
        {RevokeStatement(member, {}, role, anna, false, "BORIS"),
         "REVOKE \"R_SALES\" FROM USER \"ANNA\" GRANTED BY \"BORIS\""},
        {GrantStatement(byDefault, {}, role, anna, false, ""), "GRANT DEFAULT \"R_SALES\" TO USER \"ANNA\""},
        {RevokeStatement(byDefault, {}, role, anna, false, ""),
         "REVOKE DEFAULT \"R_SALES\" FROM USER \"ANNA\""},
        {GrantStatement(create, {}, tables, anna, true, ""),
         "GRANT CREATE TABLE TO USER \"ANNA\" WITH GRANT OPTION"},
        {GrantStatement(alter, {}, database, anna, false, "BORIS"),
         "GRANT ALTER DATABASE TO USER \"ANNA\" GRANTED BY \"BORIS\""},
        {RevokeStatement(drop, {}, tables, anna, true, ""),
         "REVOKE GRANT OPTION FOR DROP ANY TABLE FROM USER \"ANNA\""},
    };
    for (const auto& [made, expected] : cases)
        EXPECT_EQ(made, expected);
}

} // namespace
