#pragma once

#include "editor/AccList.h"
#include "toolkit/controls/StringGrid.h"
#include "toolkit/dialogs/PopupMenu.h"
#include "toolkit/forms/Form.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TApplyResult;
class TComboBox;
class TEdit;
class TText3DPanel;

// The main window. Built from its stored description (Form1Description); the state of the work
// lives in its controls: the current alias in cb_alias, the connected user in lb_user's caption,
// the managed user in cb_user and lb_mngusr. The catalog reader and the change writer do the
// database work; the handlers here move their results into the controls and the grid.
class TForm1 : public TForm
{
public:
    // Builds the window from its description; FormCreate runs before this returns. The panel
    // components must be registered (RegisterComponentKinds).
    explicit TForm1(TComponent* owner);

    std::string ClassName() const override { return "TForm1"; }

    // --- Controls the handlers use, bound when the window is created ---
    TComboBox* cb_alias = nullptr;
    TText3DPanel* lb_alias = nullptr;
    TText3DPanel* lb_user = nullptr;
    TComboBox* cb_user = nullptr;
    TText3DPanel* lb_mngusr = nullptr;
    TEdit* e_user = nullptr;
    TStringGrid* SG = nullptr;
    TText3DPanel* lb_grant = nullptr; // its font is the grid's check-mark font
    TText3DPanel* lb_proc = nullptr;  // its font is the grid's icon font

    // --- State ---
    // The managed grantee's privileges, one record per grid row.
    TAccList AccList;
    // The cell of the latest mouse press on the grid; -1 on an axis outside the cells.
    int ClickCol = 0;
    int ClickRow = 0;
    // Runs right before an apply commits; a place to cut the connection in tests.
    std::function<void()> BeforeCommit;
    // The grantee of cb_user's current item; cb_user shows grantees by DisplayName.
    TGrantee ManagedGrantee() const;

    // --- Catalog reader operations ---
    std::string GetAlias() const;
    std::string GetLoginUser() const;
    // Lists the aliases anew, keeping the chosen one, and says in a message box what was wrong with
    // the alias file.
    void LoadAliases();
    // Clears cb_user before its query, then lists every grantee.
    void LoadUsers();
    void LoadObjects();
    // Rebuilds AccList with lb_user's grants shown first, then sets the grid's row count.
    void LoadPrivileges(const TGrantee& grantee);

    // --- Window handlers ---
    void FormCreate(TObject* sender);     // the grid's columns, the shortcuts, the alias list
    void cb_aliasClick(TObject* sender);  // an alias chosen in the list: log in, list its grantees
    void lb_aliasClick(TObject* sender);  // "to database" or its " ...": list the aliases anew, open
    void Button3D6Click(TObject* sender); // " ..." beside "as user": log in again
    void cb_userClick(TObject* sender);   // a grantee chosen: load their privileges into the grid
    void Button3D7Click(TObject* sender); // " ..." beside "user name": open the grantee list
    void Button3D8Click(TObject* sender); // "+" beside "add new user": manage the typed name
    void Button3D9Click(TObject* sender); // "EXIT": close the window

    // --- Grid handlers ---
    // Paints one cell: the object's kind and name, a privilege's mark in the colour of its grantor.
    void SGDrawCell(TObject* sender, int col, int row, const TRect& rect, TGridDrawState state);
    // The privilege and its grantors, or the object's whole name and kind.
    std::string SGCellHint(TObject* sender, int col, int row);
    // Remembers the cell pressed; the right button opens the grid's context menu.
    void SGMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void SGDblClick(TObject* sender); // switches the privilege of the cell double-clicked
    // Space and Enter switch the current cell, Ctrl+A selects every privilege cell, Esc ends a
    // search.
    void SGKeyDown(TObject* sender, int& key, TShiftState shift);
    // Letters typed in the grid find the next object whose name holds them.
    void SGKeyPress(TObject* sender, const std::string& text);
    void Button3D1Click(TObject* sender); // "grant sel ": set every privilege of the selection
    void Button3D2Click(TObject* sender); // "revoke sel ": clear every privilege of the selection
    void Button3D4Click(TObject* sender); // "reload ": drop the edits and read the grantee again

    // --- Apply ---
    void Button3D3Click(TObject* sender); // "apply ": write the edits in one transaction

    // --- Working faster ---
    // Chooses the alias (the login prompt shows), then manages the grantee typed as user (a user
    // or role, "NAME (procedure)" and the like), if any. Returns false when the alias is no
    // INTRBASE alias of the list.
    bool StartWith(const std::string& alias, const std::string& user);
    // The grid's context menu, as the right mouse button opens it.
    std::vector<TMenuItem> GridMenu();
    // What apply would run now, in a read-only window with a Copy button.
    void ShowPendingSql();
    // The managed grantee's privileges from every grantor as a GRANT script, to the clipboard.
    void CopyGrantsAsSql();
    // Finds the next (or previous) object whose name holds the text, from the current row on;
    // false when none does.
    bool FindObject(const std::string& text, bool forward);

private:
    void AddMethods();
    void BindControls();
    // Sets or clears the privileges of the selection, or of everything after the question when
    // a single cell is selected.
    void SetSelection(bool value, const std::string& question);
    void ClearUsers();
    // Shows the alias and, unless none is chosen, connects (the login prompt), lists the grantees
    // and makes the login user the managed one; false when no alias is chosen.
    bool ConnectAlias(TObject* sender);
    // Makes the grantee cb_user's current item, appending it when it is not listed.
    void SelectGrantee(const TGrantee& grantee);
    // Runs an action on the database; when the connection turns out lost, says so, offers to log
    // in again and runs it once more.
    void WithConnection(const std::function<void()>& action);
    // Says the connection is lost (what happened first) and asks whether to log in again; logs in
    // on Yes. Returns whether connected again.
    bool OfferReconnect(const std::string& what);
    // The end of an apply that wrote what it could: reloads, asking first about objects another
    // session changed meanwhile.
    void AfterApply(const TGrantee& managed, const TApplyResult& result);

    // The grantee of each item of cb_user, in the same order.
    std::vector<TGrantee> m_grantees;
    // Whether AccList is what the last LoadPrivileges read in full; apply writes nothing else.
    bool m_loaded = false;
    // Find as you type: the text typed so far (shown in the caption) and when its last letter came.
    std::string m_findText;
    std::int64_t m_findTypedAt = 0;

    void ToggleCell(int col, int row);
    void ShowFindText(bool typing);
    void RememberChoice();
};
