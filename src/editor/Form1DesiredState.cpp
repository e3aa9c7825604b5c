// "Load desired state...": a desired state file's grants to the managed grantee as pending edits,
// so that whoever reviews a change to the file sees in the grid what --apply would make of it.

#include "editor/Form1.h"

#include "editor/ApplyQuestions.h"

#include "privileges/AccModel.h"
#include "privileges/DesiredEdits.h"
#include "privileges/DesiredState.h"
#include "toolkit/dialogs/DialogService.h"

#include <exception>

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
    } catch (const EDesiredStateError& e) {
        Dialogs().ShowError(path + ": " + e.what() + "\r\nNothing was loaded.");
        return;
    } catch (const std::exception& e) {
        // A file that cannot be read is named by the error itself.
        Dialogs().ShowError(e.what() + std::string("\r\nNothing was loaded."));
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
        text += "\r\n\r\nLeft as it is:" + BoundedList(result.Left, details);
    Dialogs().MessageBox(text, "Load desired state", mbOK, details);
}
