// The statements that make rows of the catalog a desired state: each grantor's grants, options and
// columns exactly, revokes first, and nothing of grantees the plan does not cover.

#include "privileges/DesiredPlan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One catalog row as a flat literal, so that a case below can spell out whole states. The members
// are filled by position, which means the table of cases depends on their order.
struct TRow
{
    const char* Grantee;
    std::int32_t ObjType;
    const char* Object;
    char Letter;
    const char* Grantor;
    // The column the grant is limited to, or "" for a grant on the whole object. It is part of the
    // key of a row, so a whole UPDATE and an UPDATE on column C are two different rows, not one
    // that changed.
    const char* Field;
    bool Option;
    // Set where the catalog holds NULL instead of 0 as the option. Option is false then too, and
    // the two kinds of "no option" lead to different statements when the option is added.
    bool OptionNull;
};

// Splits each row into a key, which is everything that identifies the grant, and a value, which is
// its option. Rows that differ in the option alone share a key, and the last one given wins. All
// grantees are entered as users.
TPrivilegeState State(const std::vector<TRow>& rows)
{
    TPrivilegeState state;
    for (const TRow& r : rows)
        state[{r.Grantee, GranteeUser, r.ObjType, r.Object, r.Letter, r.Grantor, r.Field}] =
            TStateValue{r.Option, r.OptionNull};
    return state;
}

// Plans the way from the current rows to the desired ones and compares the statements as an
// ordered list, so a right set of statements in the wrong order fails as well.
TEST(DesiredPlanTest, MakesTheRowsExactly)
{
    struct Case
    {
        const char* what;
        std::vector<TRow> current, desired;
        std::vector<std::string> statements;
    };
    const char* const by = " GRANTED BY \"SYSDBA\"";
    // Appends the grantor clause that nearly every expected statement ends with. The case with
    // rows of ALICE writes its REVOKE out in full, because a revoke has to name the grantor of the
    // row it removes.
    const auto s = [by](const std::string& text) { return text + by; };
    // Adding an option depends on what is there: a row with option 0 takes a single GRANT ... WITH
    // GRANT OPTION, one with a NULL option is revoked and granted again, and so is a role
    // membership even where its option is a plain 0. Dropping an option needs just REVOKE ...
    // OPTION FOR. A default role is its own row with letter F beside the membership M; when both
    // go, the one REVOKE of the role covers them, and no REVOKE DEFAULT is expected.
    const Case cases[] = {
        {"in step",
         {{"JOHN", 0, "T", 'S', "SYSDBA", "", true, false}},
         {{"JOHN", 0, "T", 'S', "SYSDBA", "", true, false}},
         {}},
        {"revoked whole",
         {{"JOHN", 0, "T", 'S', "SYSDBA", "", false, false}},
         {},
         {s("REVOKE SELECT ON \"T\" FROM USER \"JOHN\"")}},
        {"granted",
         {},
         {{"JOHN", 14, "S", UsageLetter, "SYSDBA", "", true, false}},
         {s("GRANT USAGE ON SEQUENCE \"S\" TO USER \"JOHN\" WITH GRANT OPTION")}},
        {"whole to a column",
         {{"JOHN", 0, "T", 'U', "SYSDBA", "", false, false}},
         {{"JOHN", 0, "T", 'U', "SYSDBA", "C", false, false}},
         {s("REVOKE UPDATE ON \"T\" FROM USER \"JOHN\""),
          s("GRANT UPDATE (\"C\") ON \"T\" TO USER \"JOHN\"")}},
        {"a column less",
         {{"JOHN", 0, "T", 'U', "SYSDBA", "A", false, false},
          {"JOHN", 0, "T", 'U', "SYSDBA", "B", false, false}},
         {{"JOHN", 0, "T", 'U', "SYSDBA", "B", false, false}},
         {s("REVOKE UPDATE (\"A\") ON \"T\" FROM USER \"JOHN\"")}},
        {"a column's option dropped",
         {{"JOHN", 0, "T", 'R', "SYSDBA", "C", true, false}},
         {{"JOHN", 0, "T", 'R', "SYSDBA", "C", false, false}},
         {s("REVOKE GRANT OPTION FOR REFERENCES (\"C\") ON \"T\" FROM USER \"JOHN\"")}},
        {"option added",
         {{"JOHN", 0, "T", 'S', "SYSDBA", "", false, false}},
         {{"JOHN", 0, "T", 'S', "SYSDBA", "", true, false}},
         {s("GRANT SELECT ON \"T\" TO USER \"JOHN\" WITH GRANT OPTION")}},
        {"option added to a NULL option",
         {{"JOHN", 0, "T", 'S', "SYSDBA", "", false, true}},
         {{"JOHN", 0, "T", 'S', "SYSDBA", "", true, false}},
         {s("REVOKE SELECT ON \"T\" FROM USER \"JOHN\""),
          s("GRANT SELECT ON \"T\" TO USER \"JOHN\" WITH GRANT OPTION")}},
        {"another grantor",
         {{"JOHN", 0, "T", 'S', "ALICE", "", false, false}},
         {{"JOHN", 0, "T", 'S', "SYSDBA", "", false, false}},
         {"REVOKE SELECT ON \"T\" FROM USER \"JOHN\" GRANTED BY \"ALICE\"",
          s("GRANT SELECT ON \"T\" TO USER \"JOHN\"")}},
        {"admin option added",
         {{"JOHN", 13, "R", 'M', "SYSDBA", "", false, false}},
         {{"JOHN", 13, "R", 'M', "SYSDBA", "", true, false}},
         {s("REVOKE \"R\" FROM USER \"JOHN\""), s("GRANT \"R\" TO USER \"JOHN\" WITH ADMIN OPTION")}},
        {"admin option dropped",
         {{"JOHN", 13, "R", 'M', "SYSDBA", "", true, false}},
         {{"JOHN", 13, "R", 'M', "SYSDBA", "", false, false}},
         {s("REVOKE ADMIN OPTION FOR \"R\" FROM USER \"JOHN\"")}},
        {"default role added",
         {{"JOHN", 13, "R", 'M', "SYSDBA", "", false, false}},
         {{"JOHN", 13, "R", 'M', "SYSDBA", "", false, false},
          {"JOHN", 13, "R", 'F', "SYSDBA", "", false, false}},
         {s("GRANT DEFAULT \"R\" TO USER \"JOHN\"")}},
        {"default role dropped",
         {{"JOHN", 13, "R", 'M', "SYSDBA", "", false, false},
          {"JOHN", 13, "R", 'F', "SYSDBA", "", false, false}},
         {{"JOHN", 13, "R", 'M', "SYSDBA", "", false, false}},
         {s("REVOKE DEFAULT \"R\" FROM USER \"JOHN\"")}},
        {"membership with its default revoked",
         {{"JOHN", 13, "R", 'M', "SYSDBA", "", false, false},
          {"JOHN", 13, "R", 'F', "SYSDBA", "", false, false}},
         {},
         {s("REVOKE \"R\" FROM USER \"JOHN\"")}},
        {"metadata",
         {{"JOHN", 22, "SQL$VIEWS", 'O', "SYSDBA", "", false, false}},
         {{"JOHN", 21, "SQL$TABLES", 'C', "SYSDBA", "", false, false}},
         {s("REVOKE DROP ANY VIEW FROM USER \"JOHN\""), s("GRANT CREATE TABLE TO USER \"JOHN\"")}},
        {"others are not covered",
         {{"BOB", 0, "T", 'S', "SYSDBA", "", false, false}},
         {{"BOB", 0, "T", 'I', "SYSDBA", "", false, false}},
         {}},
    };
    // JOHN is the one grantee handed over, so the differing rows of BOB in the last case must
    // yield no statement. The final argument lets the plan name grantors.
    for (const Case& c : cases)
        EXPECT_EQ(
            PlanState(State(c.current), State(c.desired), {TGrantee{"JOHN", GranteeUser}}, "SYSDBA", true),
            c.statements)
            << c.what;
}

// One who may not name a grantor writes its own grants without GRANTED BY.
TEST(DesiredPlanTest, NamesNoGrantorWhereTheConnectedUserMayNot)
{
    // The grantor of the desired row is the connected user, ALICE, so the statement run by her
    // gives this row even without the clause.
    const TPrivilegeState desired = State({{"JOHN", 0, "T", 'S', "ALICE", "", false, false}});
    EXPECT_EQ(PlanState({}, desired, {TGrantee{"JOHN", GranteeUser}}, "ALICE", false),
              std::vector<std::string>{"GRANT SELECT ON \"T\" TO USER \"JOHN\""});
}

} // namespace
