#include "editor/LoginPrompt.h"

#include "engine/Session.h"
#include "toolkit/DialogService.h"

void InstallLoginPrompt()
{
    Session().SetLoginHook([](const std::string& databaseName, std::string& userName, std::string& password) {
        return Dialogs().LoginPrompt(databaseName, userName, password);
    });
}
