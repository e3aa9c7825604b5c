#include "editor/Form1.h"

#include "components/Text3DPanel.h"
#include "editor/CatalogReader.h"
#include "editor/ChangeWriter.h"
#include "editor/Form1Description.h"
#include "engine/Session.h"
#include "service/StrProcs.h"
#include "toolkit/ComboBox.h"
#include "toolkit/DialogService.h"
#include "toolkit/Edit.h"
#include "toolkit/FormLoader.h"

#include <algorithm>
#include <exception>

namespace {

constexpr int FirstPrivilegeCol = 2;
constexpr int LastPrivilegeCol = 8;
constexpr int GrantOptionCol = 8;
constexpr int NameColWidth = 120;

const char* const RelationGlyph = "2";
const char* const ProcedureGlyph = "\xF0";
const char* const CheckGlyph = "\xFC";

} // namespace

TForm1::TForm1(TComponent* owner) : TForm(owner)
{
    SetName("Form1");
    AddMethods();
    LoadForm(*this, Form1Description());
}

void TForm1::AddMethods()
{
    auto notify = [this](const char* name, void (TForm1::*handler)(TObject*)) {
        Methods().Add<TNotifyEvent>(name, [this, handler](TObject* sender) { (this->*handler)(sender); });
    };
    // The controls exist by the time the create event is raised; bind them first.
    Methods().Add<TNotifyEvent>("FormCreate", [this](TObject* sender) {
        BindControls();
        FormCreate(sender);
    });
    notify("cb_aliasClick", &TForm1::cb_aliasClick);
    notify("lb_aliasClick", &TForm1::lb_aliasClick);
    notify("Button3D6Click", &TForm1::Button3D6Click);
    notify("cb_userClick", &TForm1::cb_userClick);
    notify("Button3D7Click", &TForm1::Button3D7Click);
    notify("Button3D8Click", &TForm1::Button3D8Click);
    notify("Button3D9Click", &TForm1::Button3D9Click);
    notify("SGDblClick", &TForm1::SGDblClick);
    notify("Button3D1Click", &TForm1::Button3D1Click);
    notify("Button3D2Click", &TForm1::Button3D2Click);
    notify("Button3D3Click", &TForm1::Button3D3Click);
    notify("Button3D4Click", &TForm1::Button3D4Click);
    Methods().Add<TDrawCellEvent>(
        "SGDrawCell", [this](TObject* sender, int col, int row, const TRect& rect, TGridDrawState state) {
            SGDrawCell(sender, col, row, rect, state);
        });
    Methods().Add<TMouseEvent>("SGMouseDown",
                               [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
                                   SGMouseDown(sender, button, shift, x, y);
                               });
}

void TForm1::BindControls()
{
    cb_alias = Field<TComboBox>("cb_alias");
    lb_alias = Field<TText3DPanel>("lb_alias");
    lb_user = Field<TText3DPanel>("lb_user");
    cb_user = Field<TComboBox>("cb_user");
    lb_mngusr = Field<TText3DPanel>("lb_mngusr");
    e_user = Field<TEdit>("e_user");
    SG = Field<TStringGrid>("SG");
    lb_grant = Field<TText3DPanel>("lb_grant");
    lb_proc = Field<TText3DPanel>("lb_proc");
}

// --- Catalog reader operations ---

std::string TForm1::GetAlias() const
{
    return cb_alias->Text();
}

std::string TForm1::GetLoginUser() const
{
    return TCatalogReader(GetAlias()).GetLoginUser();
}

void TForm1::LoadAliases()
{
    const std::string current = GetAlias();
    cb_alias->Items().Clear();
    std::vector<std::string> aliases;
    const std::string problems = TCatalogReader::LoadAliases(aliases);
    cb_alias->Items().Assign(aliases);
    // A new listing keeps the chosen alias while the file still has it.
    cb_alias->SetText(current);
    if (!problems.empty())
        Dialogs().MessageBox(problems, std::string(), mbOK);
}

void TForm1::LoadUsers()
{
    cb_user->Items().Clear();
    std::vector<std::string> users;
    TCatalogReader(GetAlias()).LoadUsers(users);
    cb_user->Items().Assign(users);
}

void TForm1::LoadObjects()
{
    m_loaded.clear();
    TCatalogReader(GetAlias()).LoadObjects(AccList);
}

void TForm1::LoadPrivileges(const std::string& user)
{
    // A load cut short leaves a list that no longer matches any snapshot: until the next load
    // completes, apply has nothing to compare with and writes nothing.
    m_loaded.clear();
    const int count = TCatalogReader(GetAlias()).LoadPrivileges(user, AccList);
    m_loaded = TChangeWriter::Snapshot(AccList);
    SG->SetRowCount(std::max(count, 1));
    SG->Invalidate();
}

// --- Window handlers ---

void TForm1::FormCreate(TObject*)
{
    SG->SetColWidths(1, NameColWidth);
    AccList.Clear();
    m_loaded.clear();
    LoadAliases();
}

void TForm1::cb_aliasClick(TObject* sender)
{
    // Chosen in the list: always connect anew, with the login prompt, also for the same alias.
    if (sender != nullptr) {
        TDatabase* database = Session().FindDatabase(GetAlias());
        if (database != nullptr && database->Connected())
            database->Close();
    }
    lb_alias->SetCaption(GetAlias());
    if (!GetAlias().empty()) {
        LoadUsers();
        const std::string login = GetLoginUser();
        int index = cb_user->Items().IndexOf(login);
        if (index < 0)
            index = cb_user->Items().Add(login);
        cb_user->SetItemIndex(index);
        LoadPrivileges(cb_user->Text());
        lb_mngusr->SetCaption(cb_user->Text());
    } else {
        cb_user->Items().Clear();
    }
    lb_user->SetCaption(GetLoginUser());
}

void TForm1::lb_aliasClick(TObject*)
{
    // The file may have been mended, or broken, since the last listing.
    LoadAliases();
    cb_alias->SetDroppedDown(true);
}

void TForm1::Button3D6Click(TObject*)
{
    if (GetAlias().empty())
        return;
    TDatabase* database = Session().FindDatabase(GetAlias());
    if (database == nullptr)
        return;
    if (database->Connected())
        database->Close();
    database->Open();
    cb_aliasClick(nullptr);
}

void TForm1::cb_userClick(TObject*)
{
    lb_mngusr->SetCaption(cb_user->Text());
    LoadPrivileges(cb_user->Text());
}

void TForm1::Button3D7Click(TObject*)
{
    cb_user->SetDroppedDown(true);
}

void TForm1::Button3D8Click(TObject*)
{
    std::string name = e_user->Text();
    RemoveChars(name, " ");
    name = NormalizeStr(name);
    if (name.empty())
        return;
    int index = cb_user->Items().IndexOf(name);
    if (index < 0)
        index = cb_user->Items().Add(name);
    cb_user->SetItemIndex(index);
    cb_userClick(nullptr);
    e_user->SetText(std::string());
}

void TForm1::Button3D9Click(TObject*)
{
    Close();
}

// --- Grid handlers ---

void TForm1::SGDrawCell(TObject*, int col, int row, const TRect& rect, TGridDrawState state)
{
    TCanvas& canvas = SG->Canvas();
    canvas.Font().Assign(&SG->Font());
    if (row >= AccList.Count())
        return;
    canvas.Brush().SetColor((state & gdFixed) ? clSilver : clWhite);
    const TAccRec& rec = AccList.Items(row);

    // Every glyph is drawn twice: its shadow 2 pixels right and down on a solid brush that fills
    // the cell, then the glyph itself on a clear brush.
    auto glyph = [&](const std::string& text, TColor shadow, TColor color) {
        canvas.Font().SetColor(shadow);
        canvas.Brush().SetStyle(bsSolid);
        canvas.TextRect(rect, rect.Left + 4, rect.Top + 2, text);
        canvas.Brush().SetStyle(bsClear);
        canvas.Font().SetColor(color);
        canvas.TextRect(rect, rect.Left + 2, rect.Top, text);
        canvas.Brush().SetStyle(bsSolid);
    };

    if (col == 0) {
        canvas.Font().Assign(&lb_proc->Font());
        if (rec.ObjType == ObjTypeRelation)
            glyph(RelationGlyph, clGray, clYellow);
        else if (rec.ObjType == ObjTypeProcedure)
            glyph(ProcedureGlyph, clGray, clFuchsia);
        else
            glyph(std::string(), clGray, clBlack);
    } else if (col == 1) {
        canvas.TextRect(rect, rect.Left + 1, rect.Top + 1, rec.ObjName);
    } else if (col >= FirstPrivilegeCol && col <= LastPrivilegeCol) {
        canvas.Brush().SetColor((state & gdSelected) ? clYellow : clWhite);
        canvas.Font().Assign(&lb_grant->Font());
        const char letter = ColToPriv(col);
        const std::string text = GetAcc(AccList, row, letter) ? CheckGlyph : "";
        bool own = true;
        if (col != GrantOptionCol) {
            const std::string* grantor = rec.Grantor(letter);
            own = grantor != nullptr && *grantor == lb_user->Caption();
        }
        glyph(text, clSilver, own ? clLime : clGray);
    }
}

void TForm1::SGMouseDown(TObject*, TMouseButton, TShiftState, int x, int y)
{
    SG->MouseToCell(x, y, ClickCol, ClickRow);
}

void TForm1::SGDblClick(TObject*)
{
    if (ClickCol < FirstPrivilegeCol || ClickCol > LastPrivilegeCol || ClickRow < 0 ||
        ClickRow >= AccList.Count())
        return;
    const char letter = ColToPriv(ClickCol);
    const bool current = GetAcc(AccList, ClickRow, letter);
    SetAcc(AccList, ClickRow, letter, !current, lb_user->Caption());
    SG->Repaint();
}

void TForm1::SetSelection(bool value, const std::string& question)
{
    const TGridRect selection = SG->Selection();
    const std::string user = lb_user->Caption();
    if (selection.Left == selection.Right && selection.Top == selection.Bottom) {
        if (Dialogs().MessageBox(question, std::string(), mbYesNo) == mrYes) {
            for (int col = FirstPrivilegeCol; col <= LastPrivilegeCol; ++col)
                for (int i = 0; i < AccList.Count(); ++i)
                    SetAcc(AccList, i, ColToPriv(col), value, user);
        }
    } else {
        for (int col = selection.Left; col <= selection.Right; ++col)
            for (int row = selection.Top; row <= selection.Bottom; ++row)
                if (row >= 0 && row < AccList.Count())
                    SetAcc(AccList, row, ColToPriv(col), value, user);
    }
    SG->Repaint();
}

void TForm1::Button3D1Click(TObject*)
{
    SetSelection(true, "No active selection!\rDo you want grant all options?");
}

void TForm1::Button3D2Click(TObject*)
{
    SetSelection(false, "No active selection!\rDo you want revoke all options?");
}

void TForm1::Button3D4Click(TObject*)
{
    LoadPrivileges(cb_user->Text());
}

// --- Apply ---

void TForm1::Button3D3Click(TObject*)
{
    const std::string connected = GetLoginUser();
    const TChangeWriter writer(GetAlias());
    const std::string granting = lb_mngusr->Caption();
    if (writer.HasGranted(granting)) {
        const std::string warning = "Changing access rights to user \"" + granting + "\"\r\n" +
                                    "will affect rights of subgranted user(s)!!!";
        if (Dialogs().MessageBox(warning, std::string(), mbOKCancel) != mrOk)
            return;
    }

    const std::string managed = cb_user->Text();
    bool failed = false;
    std::string message;
    try {
        writer.Apply(AccList, m_loaded, managed, connected);
    } catch (const std::exception& e) {
        // Rolled back by the writer; the grid must show what the database still holds.
        failed = true;
        message = e.what();
    }
    LoadPrivileges(managed);
    if (failed)
        Dialogs().MessageBox(message, std::string(), mbOK);
}
