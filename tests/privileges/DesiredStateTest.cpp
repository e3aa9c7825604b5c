// The desired state read from grant scripts: every statement form the scripts are written in, as
// administrators edit them, and the errors that name the line of a statement not understood.

#include "privileges/DesiredState.h"
#include "privileges/AccList.h"
#include "privileges/GrantScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A grant as "KIND:GRANTEE OBJTYPE:OBJECT LETTER GRANTOR FIELD OPTION@LINE", kind -1 where no word named it.
std::string Text(const TDesiredGrant& g)
{
    // Empty parts keep their separators, so the number of spaces carries meaning: with neither
    // grantor nor column three spaces stand between the letter and the option, as in "S   0@1",
    // and with a grantor but no column two follow its name, as in "S SYSDBA  0@1".
    return std::to_string(g.Grantee.Kind) + ":" + g.Grantee.Name + " " + std::to_string(g.ObjType) + ":" +
           g.Object + " " + g.Letter + " " + g.Grantor + " " + g.Field + " " + (g.Option ? "1" : "0") + "@" +
           std::to_string(g.Line);
}

// Keeps the order in which the parser returns the grants, so the tests also pin how a statement
// with several privileges or grantees is unfolded.
std::vector<std::string> Parsed(const std::string& text)
{
    std::vector<std::string> out;
    for (const TDesiredGrant& g : ParseDesiredState(text))
        out.push_back(Text(g));
    return out;
}

// One statement may stand for many grants, and each expected string is one of them, with the line
// on which its GRANT keyword stands.
TEST(DesiredStateTest, ReadsEveryFormOfTheScripts)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> grants;
    };
    const Case cases[] = {
        {"GRANT SELECT ON \"T\" TO USER \"JOHN\" GRANTED BY \"SYSDBA\";", {"8:JOHN 0:T S SYSDBA  0@1"}},
        {"grant select on t to john;", {"-1:JOHN 0:T S   0@1"}},
        {"-- head\n/* a\n comment */ GRANT\n  UPDATE (\"A\", B)\n ON T\n TO ROLE R WITH GRANT OPTION\n"
         " GRANTED BY USER \"Anna\";",
         {"13:R 0:T U Anna A 1@3", "13:R 0:T U Anna B 1@3"}},
        {"GRANT SELECT, INSERT ON \"a\"\"b\" TO PUBLIC, PROCEDURE P;",
         {"8:PUBLIC 0:a\"b S   0@1", "5:P 0:a\"b S   0@1", "8:PUBLIC 0:a\"b I   0@1", "5:P 0:a\"b I   0@1"}},
        {"GRANT EXECUTE ON PROCEDURE \"P\" TO TRIGGER \"TR\";", {"2:TR 5:P X   0@1"}},
        {"GRANT EXECUTE ON FUNCTION F TO VIEW V;GRANT EXECUTE ON PACKAGE K TO FUNCTION F;",
         {"1:V 15:F X   0@1", "15:F 18:K X   0@1"}},
        {"GRANT USAGE ON SEQUENCE S TO USER U WITH GRANT OPTION;GRANT USAGE ON EXCEPTION E TO PACKAGE K;",
         {"8:U 14:S A   1@1", "18:K 7:E A   0@1"}},
        {"GRANT ALL ON T TO U;",
         {"-1:U 0:T S   0@1", "-1:U 0:T I   0@1", "-1:U 0:T U   0@1", "-1:U 0:T D   0@1",
          "-1:U 0:T R   0@1"}},
        // A table named like a kind word.
        {"GRANT SELECT ON SEQUENCE TO USER USER;", {"8:USER 0:SEQUENCE S   0@1"}},
        {"GRANT \"R_SALES\" TO USER \"JOHN\" WITH ADMIN OPTION GRANTED BY \"SYSDBA\";",
         {"8:JOHN 13:R_SALES M SYSDBA  1@1"}},
        {"GRANT DEFAULT R TO U GRANTED BY G;", {"-1:U 13:R M G  0@1", "-1:U 13:R F G  0@1"}},
        {"GRANT CREATE TABLE TO USER \"ANNA\" GRANTED BY \"SYSDBA\";",
         {"8:ANNA 21:SQL$TABLES C SYSDBA  0@1"}},
        {"GRANT ALTER ANY CHARACTER SET TO U WITH GRANT OPTION;", {"-1:U 30:SQL$CHARSETS L   1@1"}},
        {"GRANT DROP DATABASE, ALTER DATABASE TO U;",
         {"-1:U 20:SQL$DATABASE O   0@1", "-1:U 20:SQL$DATABASE L   0@1"}},
        {"COMMIT;\ncommit work;;\n-- nothing\n", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parsed(c.text), c.grants) << c.text;
}

// The limit counts characters, not bytes: 63 of these letters take 126 bytes in UTF-8 and must
// still pass. The unquoted grantee is tested at the same length.
TEST(DesiredStateTest, TakesNamesOfTheLongestLength)
{
    std::string name;
    for (int i = 0; i < 63; ++i)
        name += "Ж";
    EXPECT_EQ(Parsed("GRANT SELECT ON \"" + name + "\" TO " + std::string(63, 'U') + ";"),
              std::vector<std::string>{"-1:" + std::string(63, 'U') + " 0:" + name + " S   0@1"});
}

TEST(DesiredStateTest, NamesTheLineOfWhatItCannotRead)
{
    struct Case
    {
        const char* text;
        int line;
        // A fragment that must occur somewhere in the message, so the rest of the wording may
        // change freely.
        const char* says;
    };
    // Firebird takes names of 63 characters at most.
    const std::string longName = "GRANT SELECT ON T TO \"" + std::string(64, 'A') + "\";";
    // Like longName, kept in a local declared before the cases, because they store just the
    // pointer from c_str() and the string has to outlive them.
    const std::string longWord = "GRANT SELECT ON " + std::string(64, 'T') + " TO U;";
    const Case cases[] = {
        {"GRANT SELECT ON T TO U;\nREVOKE SELECT ON T FROM U;", 2, "no GRANT statement"},
        {"GRANT SELECT ON T TO U;\n\nGRANT SELECT\n ON T TO U", 3, "does not end with ';'"},
        {"GRANT SELECT ON T\n TO;", 2, "expected a grantee"},
        {"GRANT EXECUTE ON T TO U;", 1, "EXECUTE does not apply to a table"},
        {"GRANT SELECT (A) ON T TO U;", 1, "SELECT takes no columns"},
        {"GRANT SELECT ON T TO U WITH ADMIN OPTION;", 1, "expected GRANT"},
        {"GRANT R TO U WITH GRANT OPTION;", 1, "expected ADMIN"},
        {"GRANT SELECT ON T TO U GRANTED BY;", 1, "expected the grantor"},
        {"\nGRANT SELECT ON \"T TO U;", 2, "quoted name is not closed"},
        {"/* open\n\nGRANT SELECT ON T TO U;", 1, "comment /* is not closed"},
        {"GRANT SELECT ON 'T' TO U;", 1, "unexpected character"},
        {"GRANT SELECT ON Заказы TO U;", 1, "in double quotes"},
        {"GRANT CREATE DATABASE TO U;", 1, "security database"},
        {"GRANT CREATE WIDGET TO U;", 1, "class of objects"},
        {"GRANT SELECT ON \"\" TO U;", 1, "empty quoted name"},
        {"DROP TABLE T;", 1, "no GRANT statement"},
        // Nothing of the file reaches a terminal or a mail raw: control characters are written out.
        {"GRANT SELECT ON T TO U\x1b;", 1, "unexpected character '\\x1B'"},
        {"GRANT SELECT ON T TO U \"\x1b[2J\nX\";", 1, "the name \"\\x1B[2J\\nX\""},
        {"GRANT SELECT ON T TO\n \"A\xff\xfe\";", 2, "not UTF-8"},
        {"GRANT SELECT ON T TO \"\xd0\";", 1, "not UTF-8"},
        {"GRANT SELECT ON T TO \"\xc0\xaf\";", 1, "not UTF-8"},
        {longName.c_str(), 1, "longer than 63 characters"},
        {longWord.c_str(), 1, "longer than 63 characters"},
    };
    // ADD_FAILURE, unlike FAIL, does not leave the test, so a text that is wrongly accepted does
    // not hide the results of the cases after it.
    for (const Case& c : cases) {
        try {
            ParseDesiredState(c.text);
            ADD_FAILURE() << "no error: " << c.text;
        } catch (const EDesiredStateError& e) {
            EXPECT_EQ(e.Line(), c.line) << c.text;
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.text << ": " << e.what();
            // Searching backwards from position 0 can match at the very start alone, so this
            // checks that the message begins with "line N: ".
            EXPECT_EQ(std::string(e.what()).rfind("line " + std::to_string(c.line) + ": ", 0), 0u)
                << e.what();
        }
    }
}

// Whatever GrantScript writes reads back as the rows it was written from.
TEST(DesiredStateTest, ReadsBackWhatTheScriptWriterWrites)
{
    // Takes rows through GrantScript to text and back through the parser. The names need quoting
    // to survive: one holds a quote, one a space, and the grantee has mixed case.
    TAccList list;
    TAccRec& table = list.Append("Or\"ders", ObjTypeRelation);
    table.Grants = {TGrantRow{"SYSDBA", "", 'S', true}, TGrantRow{"ANNA", "C 1", 'U', false},
                    TGrantRow{"ANNA", "C2", 'U', false}};
    TAccRec& role = list.Append("R_SALES", ObjTypeRole);
    role.Grants = {TGrantRow{"SYSDBA", "", MemberLetter, true},
                   TGrantRow{"SYSDBA", "", DefaultRoleLetter, false}};
    TAccRec& cls = list.Append("SQL$VIEWS", 22);
    cls.Grants = {TGrantRow{"SYSDBA", "", DropLetter, true}};
    const TGrantee grantee{"Mixed Case", GranteeUser};

    std::string text = "-- a head\n";
    for (const std::string& statement : GrantScript(list, grantee))
        text += statement + "\n";
    const std::vector<std::string> expected = {
        "8:Mixed Case 0:Or\"ders S SYSDBA  1@2", "8:Mixed Case 0:Or\"ders U ANNA C 1 0@3",
        "8:Mixed Case 0:Or\"ders U ANNA C2 0@3", "8:Mixed Case 13:R_SALES M SYSDBA  1@4",
        "8:Mixed Case 13:R_SALES F SYSDBA  0@4", "8:Mixed Case 22:SQL$VIEWS O SYSDBA  1@5",
    };
    // The trailing COMMIT must add no grant.
    EXPECT_EQ(Parsed(text + "COMMIT;\n"), expected) << text;
}

} // namespace
