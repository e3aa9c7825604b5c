// The window opened at start on the alias of the command line: an alias that is not there is
// told in a box, which a user who started the program from a desktop sees, naming the alias file.

#include "Form1Fixture.h"

#include "editor/StartUp.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The window's fixture: scripted dialogs, logins through them.
using StartUpTest = Form1Test;

TEST_F(StartUpTest, AnAliasThatIsNotThereIsToldInABoxNamingTheFile)
{
    MakeDatabase("A", "CREATE TABLE T (ID INTEGER);\n");
    Aliases.Add("OTHER", "/x/o.db", "SYSDBA", "STANDARD");
    const std::string aliases = std::getenv("GRANTGRID_ALIASES");
    const std::string missing = Dir.File("missing.conf");
    struct Case
    {
        std::string alias;
        std::string file;
        std::string told;
    };
    const Case cases[] = {
        {"NOPE", aliases, "No alias NOPE of the INTRBASE driver in the alias file " + aliases},
        {"OTHER", aliases, "No alias OTHER of the INTRBASE driver in the alias file " + aliases},
        {"A", missing, "No alias A of the INTRBASE driver: the alias file " + missing + " does not exist"},
    };
    for (const Case& c : cases) {
        setenv("GRANTGRID_ALIASES", c.file.c_str(), 1);
        Prompts->Clear();
        TForm1 form;
        EXPECT_FALSE(OpenAskedAlias(form, c.alias, std::nullopt)) << c.alias;
        EXPECT_EQ(Prompts->Errors(), std::vector<std::string>{c.told}) << c.alias;
    }

    // The alias that is there opens without a word.
    setenv("GRANTGRID_ALIASES", aliases.c_str(), 1);
    Prompts->Clear();
    Prompts->QueueLogin("SYSDBA", "");
    TForm1 form;
    EXPECT_TRUE(OpenAskedAlias(form, "a", std::nullopt));
    EXPECT_TRUE(Prompts->Errors().empty()) << Prompts->Errors().front();
    EXPECT_EQ(CurrentUser("A"), "SYSDBA");
}

} // namespace
