// A grantee as an administrator types it: the text read alone, then what it names in a real
// database, embedded and on the server.

#include "privileges/TypedName.h"
#include "privileges/CatalogReader.h"
#include "privileges/PrintGrants.h"

#include "engine/session/Session.h"
#include "support/DatabaseTest.h"
#include "support/ServerLogin.h"
#include "support/ServerUser.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Expected in three rows of the table below: an unknown kind (X (boss)), text after a quoted name
// ("X" Y) and text after a valid kind (X (role) Y). In the last one the role already read is given
// up too, so the row expects GranteeUser with kindGiven false.
const char* const OnlyKind =
    "Only the kind may follow the name: (user), (role), (procedure), (trigger), (view), (function) or "
    "(package).";

// Needs no database: the text alone decides. Unquoted names are trimmed and put in upper case,
// Cyrillic letters included. Quoted ones keep their case, a doubled quote inside them stands for
// one, and a kind between the quotes belongs to the name.
TEST(ParseTypedGrantee, NamesKindsAndErrors)
{
    struct Case
    {
        const char* typed;
        // Empty in each row that expects an error, so a refused text never yields half a name.
        std::string name;
        // GranteeUser wherever kindGiven is false.
        std::int32_t kind;
        // Tells "john" from "john (user)", which give the same name and kind. The lookup in the
        // database depends on it: a bare "manager" may turn out to be a role, "MANAGER (user)" may
        // not.
        bool kindGiven;
        // Empty for blank text as well: the parser accepts it with an empty name, and
        // CheckTypedGrantee is what answers "No name was given."
        std::string error;
    };
    const Case cases[] = {
        {"", "", GranteeUser, false, ""},
        {"   ", "", GranteeUser, false, ""},
        {"  john ", "JOHN", GranteeUser, false, ""},
        {"ёлка", "ЁЛКА", GranteeUser, false, ""},
        {"\"Mixed Case\"", "Mixed Case", GranteeUser, false, ""},
        {" \"say \"\"hi\"\"\" ", "say \"hi\"", GranteeUser, false, ""},
        {"\"MANAGER (role)\"", "MANAGER (role)", GranteeUser, false, ""},
        {"SP_CANCEL_ORDER (procedure)", "SP_CANCEL_ORDER", GranteeProcedure, true, ""},
        {"manager (ROLE)", "MANAGER", GranteeRole, true, ""},
        {"\"Mixed\"(role)", "Mixed", GranteeRole, true, ""},
        {"tr ( trigger )", "TR", GranteeTrigger, true, ""},
        {"v (view)", "V", GranteeView, true, ""},
        {"f (function)", "F", GranteeFunction, true, ""},
        {"pk (package)", "PK", GranteePackage, true, ""},
        {"john (user)", "JOHN", GranteeUser, true, ""},
        {"Report Reader", "", GranteeUser, false,
         "A name with a blank must be written in double quotes: \"Report Reader\""},
        {"Report Reader (role)", "", GranteeRole, true,
         "A name with a blank must be written in double quotes: \"Report Reader\" (role)"},
        {"X (boss)", "", GranteeUser, false, OnlyKind},
        {"\"X\" Y", "", GranteeUser, false, OnlyKind},
        {"X (role) Y", "", GranteeUser, false, OnlyKind},
        {"\"Report Reader", "", GranteeUser, false,
         "The double quote that ends the name is missing: \"Report Reader"},
        {"\"\"", "", GranteeUser, false, "The name between the double quotes is empty."},
        {" (procedure)", "", GranteeUser, false, "A name must come before (procedure)."},
    };
    // The typed text is added to each message because the rows share these checks and nothing else
    // would tell which one failed.
    for (const Case& c : cases) {
        const TTypedGrantee typed = ParseTypedGrantee(c.typed);
        EXPECT_EQ(typed.Name, c.name) << c.typed;
        EXPECT_EQ(typed.Kind, c.kind) << c.typed;
        EXPECT_EQ(typed.KindGiven, c.kindGiven) << c.typed;
        EXPECT_EQ(typed.Error, c.error) << c.typed;
    }
}

// TypedNameOf must quote whatever the parser would otherwise change: bare ёлка would come back as
// ЁЛКА, and bare MANAGER (role) as the role MANAGER with KindGiven set.
TEST(ParseTypedGrantee, ReadsBackEveryNameAsTyped)
{
    for (const std::string name :
         {"JOHN", "ЁЛКА", "ёлка", "Mixed Case", "say \"hi\"", "MANAGER (role)", "A B"}) {
        const TTypedGrantee typed = ParseTypedGrantee(TypedNameOf(name));
        EXPECT_EQ(typed.Name, name) << TypedNameOf(name);
        EXPECT_FALSE(typed.KindGiven) << TypedNameOf(name);
        EXPECT_EQ(typed.Error, "") << TypedNameOf(name);
    }
}

struct TCheckCase
{
    const char* typed;
    // Compared only when error is empty, so refused rows leave it as {}.
    TGrantee grantee;
    std::string error;
    // Like grantee, ignored in rows that expect an error; the value there is only a filler.
    TGranteeCheck::TUserKnown known;
};

// Runs each text through the parser and then the catalog check, as one chain. An error of the
// parser has to come out of the check unchanged, as the "Report Reader" row shows.
void ExpectChecks(const std::string& alias, const std::vector<TCheckCase>& cases)
{
    const TCatalogReader reader(alias);
    for (const TCheckCase& c : cases) {
        const TGranteeCheck check = reader.CheckTypedGrantee(ParseTypedGrantee(c.typed));
        EXPECT_EQ(check.Error, c.error) << c.typed;
        if (c.error.empty()) {
            EXPECT_EQ(check.Grantee, c.grantee) << c.typed;
            EXPECT_EQ(check.UserKnown, c.known) << c.typed;
        }
    }
}

using TypedGranteeTest = TDatabaseTest;

// A role and a user of one name, a procedure, users holding privileges and one nobody created.
TEST_F(TypedGranteeTest, NamesTheGranteeOfTheDatabaseOrSaysWhyNot)
{
    // MANAGER is both a role and a user holding a grant, so a bare name has two candidates. JOHN
    // exists only through his grant; no statement creates him as a user.
    MakeDatabase("A", "CREATE TABLE T (ID INTEGER);\nCREATE ROLE MANAGER;\n"
                      "SET TERM ^ ;\nCREATE PROCEDURE SP_X AS BEGIN END^\nSET TERM ; ^\n"
                      "COMMIT;\nGRANT SELECT ON T TO ROLE MANAGER;\n"
                      "GRANT SELECT ON T TO USER MANAGER;\nGRANT INSERT ON T TO JOHN;\n");
    // An embedded connection does not read SEC$USERS (see TGranteeCheck::UserKnown).
    const auto nobody = TGranteeCheck::ukCannotTell;
    const auto known = TGranteeCheck::ukKnown;
    // Without a kind the role wins over the user of the same name. NOBODY is no error, only a user
    // that cannot be confirmed, while a missing role, procedure or trigger is refused. The refusal
    // shows the name as it has to be typed: "sp_x" keeps its quotes, since without them it would
    // mean SP_X, which exists.
    ExpectChecks("A",
                 {
                     {"manager", {"MANAGER", GranteeRole}, "", known},
                     {"MANAGER (role)", {"MANAGER", GranteeRole}, "", known},
                     {"MANAGER (user)", {"MANAGER", GranteeUser}, "", known},
                     {"sp_x (procedure)", {"SP_X", GranteeProcedure}, "", known},
                     {"john", {"JOHN", GranteeUser}, "", known},
                     {"public", {"PUBLIC", GranteeUser}, "", known},
                     {"SYSDBA", {"SYSDBA", GranteeUser}, "", known},
                     {"NOBODY", {"NOBODY", GranteeUser}, "", nobody},
                     {"\"MANAGER (role)\"", {"MANAGER (role)", GranteeUser}, "", nobody},
                     {"SP_CANCEL_ORDER (procedure)",
                      {},
                      "No procedure SP_CANCEL_ORDER exists in this database.",
                      known},
                     {"\"sp_x\" (procedure)", {}, "No procedure \"sp_x\" exists in this database.", known},
                     {"JOHN (role)", {}, "No role JOHN exists in this database.", known},
                     {"T (trigger)", {}, "No trigger T exists in this database.", known},
                     {"Report Reader",
                      {},
                      "A name with a blank must be written in double quotes: \"Report Reader\"",
                      known},
                     {"", {}, "No name was given.", known},
                 });
}

// The server's security database answers for SYSDBA, and only for himself to anybody else.
class TypedGranteeOnServerTest : public TDatabaseTest
{
protected:
    // Must stay declared before User, which is built from it and destroyed first.
    TTestDatabase Database{Dir, "CREATE TABLE T (ID INTEGER);", TTestDatabase::OnServer};
    TServerUser User{Database};
};

TEST_F(TypedGranteeOnServerTest, KnowsTheServersUsers)
{
    Aliases.Add("S", Database.ConnectionString());
    Aliases.Add("AS_USER", Database.ConnectionString(), User.Name());
    // The passwords are queued in the order the aliases first connect below: S as SYSDBA, then
    // AS_USER. Swapping the two ExpectChecks calls would need these swapped too.
    Login.Accept("", SysdbaPassword());
    Login.Accept("", User.Password());
    // Typed without quotes below, so the result matches only while User.Name() is in upper case
    // and has no blanks.
    const std::string nobody = User.Name() + "_NOBODY";
    ExpectChecks("S", {
                          {User.Name().c_str(), {User.Name(), GranteeUser}, "", TGranteeCheck::ukKnown},
                          {nobody.c_str(), {nobody, GranteeUser}, "", TGranteeCheck::ukUnknown},
                      });
    // The same missing name gives another answer here: SYSDBA sees all users, so absence proves
    // something, but this login sees only its own row.
    ExpectChecks("AS_USER", {
                                {User.Name().c_str(), {User.Name(), GranteeUser}, "", TGranteeCheck::ukKnown},
                                {nobody.c_str(), {nobody, GranteeUser}, "", TGranteeCheck::ukCannotTell},
                            });

    // A user nobody created is a typo: no script, an error.
    std::ostringstream out, err;
    // The message goes to err alone, so output redirected to a file holds no script that looks
    // valid.
    EXPECT_EQ(PrintGrants("S", TGrantee{nobody, GranteeUser}, out, err), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "grantgrid: The server knows no user " + nobody + ".\n");

    // One the server knows who holds nothing here: a script that says so.
    std::ostringstream known, error;
    EXPECT_EQ(PrintGrants("S", TGrantee{User.Name(), GranteeUser}, known, error), 0) << error.str();
    // Only the end of the script is searched for; what precedes it is left open.
    EXPECT_NE(known.str().find("\n\n-- USER \"" + User.Name() +
                               "\" holds no privileges in this database.\n\nCOMMIT;\n"),
              std::string::npos)
        << known.str();
    // The checks above are EXPECTs, so a failed one still gets here; an ASSERT would return with
    // the connections open.
    Session().Close(); // before the database is dropped
}

} // namespace
