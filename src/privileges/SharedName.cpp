#include "privileges/SharedName.h"

#include <deque>
#include <unordered_map>
#include <vector>

const std::string& TSharedName::Empty()
{
    static const std::string empty;
    return empty;
}

std::uint32_t TSharedName::Intern(std::string_view text)
{
    if (text.empty())
        return 0;
    // The deque never moves its strings, so the map's keys and the table can point into it.
    static std::deque<std::string> names;
    static std::vector<const std::string*> table = {&Empty()};
    static std::unordered_map<std::string_view, std::uint32_t> byText;
    const auto found = byText.find(text);
    if (found != byText.end())
        return found->second;
    const std::string& name = names.emplace_back(text);
    const auto index = static_cast<std::uint32_t>(table.size());
    table.push_back(&name);
    s_names = table.data();
    byText.emplace(name, index);
    return index;
}
