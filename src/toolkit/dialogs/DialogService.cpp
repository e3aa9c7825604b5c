/*
 * Holds the process's one dialog service in a single slot and fills it with the Qt dialogs when it
 * is asked for while empty.
 */
#include "toolkit/dialogs/DialogService.h"

#include "toolkit/dialogs/QtDialogs.h"

namespace {

std::unique_ptr<TDialogService>& Installed()
{
    static std::unique_ptr<TDialogService> service;
    return service;
}

} // namespace

TDialogService& Dialogs()
{
    auto& service = Installed();
    if (!service)
        service = std::make_unique<TQtDialogs>();
    return *service;
}

std::unique_ptr<TDialogService> SetDialogs(std::unique_ptr<TDialogService> service)
{
    // Null when nothing was installed or asked for before.
    std::unique_ptr<TDialogService> previous = std::move(Installed());
    Installed() = std::move(service);
    return previous;
}
