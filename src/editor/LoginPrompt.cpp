/*
 * Keeps one count for the whole program: the login hook raises it on each accepted prompt, a
 * refused prompt leaves it unchanged.
 */
#include "editor/LoginPrompt.h"

#include "engine/session/Session.h"
#include "toolkit/dialogs/DialogService.h"

namespace {

int Logins = 0;

} // namespace

void InstallLoginPrompt()
{
    Session().SetLoginHook([](const std::string& databaseName, std::string& userName, std::string& password) {
        const bool accepted = Dialogs().LoginPrompt(databaseName, userName, password);
        if (accepted)
            ++Logins;
        return accepted;
    });
}

int LoginCount()
{
    return Logins;
}
