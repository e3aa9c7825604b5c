#pragma once

#include "editor/AccList.h"
#include "toolkit/Form.h"
#include "toolkit/StringGrid.h"

#include <string>
#include <vector>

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
    // Whether AccList is what the last LoadPrivileges read in full; apply writes nothing else.
    bool Loaded() const { return m_loaded; }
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
    void FormCreate(TObject* sender);
    void cb_aliasClick(TObject* sender);
    void lb_aliasClick(TObject* sender);
    void Button3D6Click(TObject* sender);
    void cb_userClick(TObject* sender);
    void Button3D7Click(TObject* sender);
    void Button3D8Click(TObject* sender);
    void Button3D9Click(TObject* sender);

    // --- Grid handlers ---
    void SGDrawCell(TObject* sender, int col, int row, const TRect& rect, TGridDrawState state);
    // The privilege and its grantors, or the object's whole name and kind.
    std::string SGCellHint(TObject* sender, int col, int row);
    void SGMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void SGDblClick(TObject* sender);
    void Button3D1Click(TObject* sender);
    void Button3D2Click(TObject* sender);
    void Button3D4Click(TObject* sender);

    // --- Apply ---
    void Button3D3Click(TObject* sender);

private:
    void AddMethods();
    void BindControls();
    // Sets or clears the privileges of the selection, or of everything after the question when
    // a single cell is selected.
    void SetSelection(bool value, const std::string& question);
    void ClearUsers();
    // Makes the grantee cb_user's current item, appending it when it is not listed.
    void SelectGrantee(const TGrantee& grantee);

    // The grantee of each item of cb_user, in the same order.
    std::vector<TGrantee> m_grantees;
    bool m_loaded = false;
};
