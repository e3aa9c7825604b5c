// "Load desired state...": a desired state file's grants to the managed grantee as pending edits,
// so that whoever reviews a change to the file sees in the grid what --apply would make of it.

#include "editor/Form1.h"

#include "privileges/AccModel.h"
#include "privileges/DesiredEdits.h"
#include "toolkit/dialogs/DialogService.h"

#include <exception>

namespace {

// The lines of a message, at most a screenful; all of them in details when there are more.
std::string LinesOf(const std::vector<std::string>& items, std::string& details)
{
    constexpr std::size_t Shown = 15;
    std::string list;
    for (std::size_t i = 0; i < items.size() && i < Shown; ++i)
        list += "\r\n" + items[i];
    if (items.size() > Shown) {
        list += "\r\n\u2026 and " + std::to_string(items.size() - Shown) + " more";
        for (const std::string& item : items)
            details += item + "\n";
    }
    return list;
}

} // namespace

void TForm1::LoadDesiredState()
{
    if (!m_loaded || GetAlias().empty())
        return;
    std::string path;
    if (!Dialogs().OpenFileName("Load desired state", "SQL scripts (*.sql);;All files (*)", path))
        return;
    std::vector<TDesiredGrant> grants;
    try {
        grants = ParseDesiredState(ReadDesiredStateFile(path));
    } catch (const std::exception& e) {
        Dialogs().ShowError(path + ": " + e.what() + "\r\nNothing was loaded.");
        return;
    }
    const std::string managed = SessionRecord.Managed.DisplayName();
    TLikeness result;
    {
        const TAccModel::TReload reload(*AccModel);
        result = MakeDesired(AccList, grants, SessionRecord.Managed, SessionRecord.ConnectedUser);
    }
    std::string text = result.Changes == 0
                           ? managed + " already holds what the file gives it."
                           : std::to_string(result.Changes) +
                                 (result.Changes == 1 ? " edit makes " : " edits make ") + managed +
                                 " hold what the file gives it. They are pending: see them with Show pending "
                                 "SQL, then apply or reload.";
    std::string details;
    if (!result.Left.empty())
        text += "\r\n\r\nLeft as it is:" + LinesOf(result.Left, details);
    Dialogs().MessageBox(text, "Load desired state", mbOK, details);
}
