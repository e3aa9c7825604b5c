/*
 * Reads a typed grantee into a name and a kind, and writes a name so that it reads back the same.
 * The parser trims the text, takes a quoted or an unquoted name off its front, and looks up what
 * remains among the words of GranteeKinds. It stops at the first error, and Name is filled only at
 * the very end, so a result with an error has no name. TypedNameOf runs the same parser to decide
 * on quotes, so the two cannot disagree.
 */
#include "privileges/TypedName.h"

#include "engine/text/AsciiText.h"
#include "engine/text/SqlQuote.h"
#include "text/UnicodeText.h"

#include <algorithm>

namespace {

const char* const Blanks = " \t";

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(Blanks);
    // Text of blanks only has no first character to start from, and substr would throw.
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// "(user), (role), ... or (package)", in the order of GranteeKinds.
std::string KindChoices()
{
    std::string choices;
    for (int i = 0; i < GranteeKindCount; ++i) {
        choices += i == 0 ? "" : i + 1 == GranteeKindCount ? " or " : ", ";
        choices += "(" + GranteeKindWord(GranteeKinds[i].Code) + ")";
    }
    return choices;
}

} // namespace

std::string GranteeKindWord(std::int32_t kind)
{
    const TGranteeKind* found = FindGranteeKind(kind);
    // The table's label for users is empty, so their word is supplied here; an unknown code gets
    // it too.
    if (found == nullptr || kind == GranteeUser)
        return "user";
    return found->Label;
}

const TGranteeKind* FindGranteeKindWord(const std::string& word)
{
    for (int i = 0; i < GranteeKindCount; ++i) {
        // Compares with GranteeKindWord instead of the label, so that "user" is found as well.
        if (SameTextAscii(word, GranteeKindWord(GranteeKinds[i].Code)))
            return &GranteeKinds[i];
    }
    return nullptr;
}

TTypedGrantee ParseTypedGrantee(const std::string& typed)
{
    TTypedGrantee result;
    const std::string text = Trimmed(typed);
    // Blank text gives neither a name nor an error, so a caller must look at Name as well as
    // Error.
    if (text.empty())
        return result;

    // The name, and what follows it: nothing, or its kind in parentheses.
    std::string name, rest;
    const bool quoted = text[0] == '"';
    if (quoted) {
        // A quote followed by another is skipped and the second one kept; a quote followed by
        // anything else ends the name. "A""B" yields A"B, while "A"" runs to the end of the text
        // and is reported as unclosed.
        std::size_t i = 1;
        for (; i < text.size(); ++i) {
            if (text[i] == '"' && (i + 1 == text.size() || text[i + 1] != '"'))
                break;
            if (text[i] == '"')
                ++i;
            name += text[i];
        }
        if (i == text.size()) {
            result.Error = "The double quote that ends the name is missing: " + text;
            return result;
        }
        if (name.empty()) {
            result.Error = "The name between the double quotes is empty.";
            return result;
        }
        rest = Trimmed(text.substr(i + 1));
    } else {
        // No unquoted identifier holds a parenthesis: one starts the kind.
        const auto paren = text.find('(');
        // Without a parenthesis the position is npos, and substr takes the whole text as the name.
        name = Trimmed(text.substr(0, paren));
        rest = paren == std::string::npos ? std::string() : text.substr(paren);
        if (name.empty()) {
            result.Error = "A name must come before " + rest + ".";
            return result;
        }
    }

    if (!rest.empty()) {
        // Blanks inside the parentheses are allowed, and so is any letter case: "( Role )" names a
        // role.
        const TGranteeKind* kind = rest.size() >= 2 && rest.front() == '(' && rest.back() == ')'
                                       ? FindGranteeKindWord(Trimmed(rest.substr(1, rest.size() - 2)))
                                       : nullptr;
        if (kind == nullptr) {
            result.Error = "Only the kind may follow the name: " + KindChoices() + ".";
            return result;
        }
        result.Kind = kind->Code;
        result.KindGiven = true;
    }

    // Checked after the kind, so that the message can suggest the whole text to type: Report
    // Reader (role) becomes "Report Reader" (role).
    if (!quoted && name.find_first_of(Blanks) != std::string::npos) {
        // The server would read the words as several names; the quotes say which one is meant.
        result.Error = "A name with a blank must be written in double quotes: " + QuoteSqlIdentifier(name) +
                       (result.KindGiven ? " (" + GranteeKindWord(result.Kind) + ")" : "");
        return result;
    }
    result.Name = quoted ? name : UpperText(name);
    return result;
}

std::string TypedNameOf(const std::string& name)
{
    // JOHN reads back as itself and stays bare; john would come back as JOHN, so it is quoted.
    const TTypedGrantee back = ParseTypedGrantee(name);
    const bool asTyped = back.Error.empty() && !back.KindGiven && back.Name == name;
    return asTyped ? name : QuoteSqlIdentifier(name);
}
