/*
 * Checks the rewriting of :name parameters to the ? markers the server understands.
 * ConvertNamedParams returns the new text and fills a list of names in marker order, by which
 * values can be matched to markers; colons within literals, quoted identifiers and comments stay
 * as they are.
 */
#include "engine/text/SqlParams.h"

#include <gtest/gtest.h>

namespace {

struct ParamCase
{
    std::string sql;
    std::string converted;
    std::vector<std::string> names;
};

TEST(SqlParams, NamesBecomePositionalOutsideLiteralsIdentifiersAndComments)
{
    // The list has one entry per marker, not per name: a = :x or b = :x gives x twice. A ? already
    // in the text takes an entry too, so later names keep their positions.
    const ParamCase cases[] = {
        {"select * from T", "select * from T", {}},
        {"where a = :a and b = :B_2$", "where a = ? and b = ?", {"a", "B_2$"}},
        {"where a = :x or b = :x", "where a = ? or b = ?", {"x", "x"}},
        {"values (:a,:b)", "values (?,?)", {"a", "b"}},
        {"where s = ':no' and t = 'it''s :no' and u = :yes",
         "where s = ':no' and t = 'it''s :no' and u = ?",
         {"yes"}},
        {"select \"A:B\", \"q\"\":no\" from T where x = :p",
         "select \"A:B\", \"q\"\":no\" from T where x = ?",
         {"p"}},
        {"select 1 -- :no\nfrom T where x = :p", "select 1 -- :no\nfrom T where x = ?", {"p"}},
        {"select /* :no\n :no */ :p from T", "select /* :no\n :no */ ? from T", {"p"}},
        {"where a = ? and b = :b", "where a = ? and b = ?", {"", "b"}},
        {"select ':unterminated", "select ':unterminated", {}},
        {"select a: from T -- :", "select a: from T -- :", {}},
    };
    for (const auto& c : cases) {
        // The old entry must be gone afterwards, even where the text has no parameters.
        std::vector<std::string> names{"stale"};
        EXPECT_EQ(ConvertNamedParams(c.sql, names), c.converted) << c.sql;
        EXPECT_EQ(names, c.names) << c.sql;
    }
}

} // namespace
