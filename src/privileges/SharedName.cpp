#include "privileges/SharedName.h"

#include <deque>
#include <unordered_map>

const std::string& TSharedName::Empty()
{
    static const std::string empty;
    return empty;
}

const std::string& TSharedName::Intern(std::string_view text)
{
    if (text.empty())
        return Empty();
    // The deque never moves its strings, so the map's keys can view them.
    static std::deque<std::string> names;
    static std::unordered_map<std::string_view, const std::string*> byText;
    const auto found = byText.find(text);
    if (found != byText.end())
        return *found->second;
    const std::string& name = names.emplace_back(text);
    byText.emplace(name, &name);
    return name;
}
