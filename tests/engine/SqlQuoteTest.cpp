/*
 * Checks that text is wrapped as an SQL literal or identifier with only the enclosing kind of
 * quote doubled inside, and everything else, bytes above 127 included, passed through unchanged.
 */
#include "engine/text/SqlQuote.h"

#include <gtest/gtest.h>

namespace {

struct QuoteCase
{
    std::string text;
    std::string literal;
    std::string identifier;
};

TEST(SqlQuote, DoublesOnlyItsOwnQuote)
{
    // Two single quotes become six as a literal: each is doubled, making four, and two enclose
    // them. As an identifier they stay two.
    const QuoteCase cases[] = {
        {"", "''", "\"\""},
        {"JOHN", "'JOHN'", "\"JOHN\""},
        {"O'Brien", "'O''Brien'", "\"O'Brien\""},
        {"say \"hi\"", "'say \"hi\"'", "\"say \"\"hi\"\"\""},
        {"''", "''''''", "\"''\""},
        {"a;b--c", "'a;b--c'", "\"a;b--c\""},
        {"\xC8\xC2\xC0\xCD", "'\xC8\xC2\xC0\xCD'", "\"\xC8\xC2\xC0\xCD\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuoteSqlLiteral(c.text), c.literal) << c.text;
        EXPECT_EQ(QuoteSqlIdentifier(c.text), c.identifier) << c.text;
    }
}

} // namespace
