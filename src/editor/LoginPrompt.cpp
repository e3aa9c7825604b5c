#include "editor/LoginPrompt.h"

#include "engine/session/Session.h"
#include "toolkit/dialogs/DialogService.h"

void InstallLoginPrompt()
{
    Session().SetLoginHook([](const std::string& databaseName, std::string& userName, std::string& password) {
        return Dialogs().LoginPrompt(databaseName, userName, password);
    });
}
