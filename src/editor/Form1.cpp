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

constexpr int NameColWidth = 120;

const char* const CheckGlyph = "\xFC";

// The icon of each kind of object: a symbol of the icon font and its colour.
struct TKindIcon
{
    std::int32_t ObjType;
    const char* Glyph;
    TColor Color;
};
const TKindIcon KindIcons[] = {
    {ObjTypeRelation, "2", clYellow},      // a document page
    {ObjTypeProcedure, "\xF0", clFuchsia}, // a white right arrow
    {ObjTypeFunction, "\xE8", clAqua},     // a heavy right arrow
    {ObjTypePackage, "0", clBlue},         // a folder
    {ObjTypeSequence, "\x81", clLime},     // a circled digit one
    {ObjTypeException, "M", clRed},        // a bomb
};

const TKindIcon* FindKindIcon(std::int32_t objType)
{
    for (const TKindIcon& icon : KindIcons) {
        if (icon.ObjType == objType)
            return &icon;
    }
    return nullptr;
}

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
    Methods().Add<TCellHintEvent>(
        "SGCellHint", [this](TObject* sender, int col, int row) { return SGCellHint(sender, col, row); });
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

void TForm1::ClearUsers()
{
    cb_user->Items().Clear();
    m_grantees.clear();
}

void TForm1::LoadUsers()
{
    ClearUsers();
    std::vector<TGrantee> grantees;
    TCatalogReader(GetAlias()).LoadUsers(grantees);
    std::vector<std::string> names;
    names.reserve(grantees.size());
    for (const TGrantee& grantee : grantees)
        names.push_back(grantee.DisplayName());
    cb_user->Items().Assign(names);
    m_grantees = std::move(grantees);
}

void TForm1::LoadObjects()
{
    m_loaded = false;
    TCatalogReader(GetAlias()).LoadObjects(AccList);
}

void TForm1::LoadPrivileges(const TGrantee& grantee)
{
    // A load cut short leaves a list that is not the catalog's: until the next load completes,
    // apply writes nothing.
    m_loaded = false;
    const int count = TCatalogReader(GetAlias()).LoadPrivileges(grantee, lb_user->Caption(), AccList);
    m_loaded = true;
    SG->SetRowCount(std::max(count, 1));
    SG->Invalidate();
}

TGrantee TForm1::ManagedGrantee() const
{
    const int index = cb_user->ItemIndex();
    if (index >= 0 && static_cast<std::size_t>(index) < m_grantees.size() &&
        cb_user->Items().Count() == static_cast<int>(m_grantees.size()))
        return m_grantees[static_cast<std::size_t>(index)];
    return TGrantee{cb_user->Text(), GranteeUser};
}

void TForm1::SelectGrantee(const TGrantee& grantee)
{
    const auto found = std::find(m_grantees.begin(), m_grantees.end(), grantee);
    int index = static_cast<int>(found - m_grantees.begin());
    if (found == m_grantees.end()) {
        index = cb_user->Items().Add(grantee.DisplayName());
        m_grantees.push_back(grantee);
    }
    cb_user->SetItemIndex(index);
}

// --- Window handlers ---

void TForm1::FormCreate(TObject*)
{
    SG->SetColWidths(1, NameColWidth);
    AccList.Clear();
    m_loaded = false;
    LoadAliases();
}

void TForm1::cb_aliasClick(TObject* sender)
{
    // Chosen in the list: always connect anew, with the login prompt, also for the same alias.
    TDatabase* connected = sender != nullptr ? Session().FindDatabase(GetAlias()) : nullptr;
    if (connected != nullptr && !connected->Connected())
        connected = nullptr;
    lb_alias->SetCaption(GetAlias());
    if (GetAlias().empty()) {
        ClearUsers();
        lb_user->SetCaption(GetLoginUser());
        return;
    }
    if (connected != nullptr) {
        // Where the user list's query would connect, and with its list already cleared.
        ClearUsers();
        connected->Reopen();
    }
    LoadUsers();
    // Asked once; the grid shows this user's grants first and lets only them change.
    const std::string login = GetLoginUser();
    lb_user->SetCaption(login);
    SelectGrantee(TGrantee{login, GranteeUser});
    LoadPrivileges(ManagedGrantee());
    lb_mngusr->SetCaption(cb_user->Text());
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
    database->Reopen();
    cb_aliasClick(nullptr);
}

void TForm1::cb_userClick(TObject*)
{
    lb_mngusr->SetCaption(cb_user->Text());
    LoadPrivileges(ManagedGrantee());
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
    SelectGrantee(TCatalogReader(GetAlias()).TypedGrantee(name));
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
        const TKindIcon* icon = FindKindIcon(rec.ObjType);
        glyph(icon != nullptr ? icon->Glyph : "", clGray, icon != nullptr ? icon->Color : clBlack);
    } else if (col == 1) {
        canvas.TextRect(rect, rect.Left + 1, rect.Top + 1, rec.ObjName);
    } else if (col >= FirstPrivilegeCol && col <= LastPrivilegeCol) {
        canvas.Brush().SetColor((state & gdSelected) ? clYellow : clWhite);
        canvas.Font().Assign(&lb_grant->Font());
        const char letter = ColToPriv(col);
        const bool set = GetAcc(AccList, row, letter);
        bool own = true;
        bool columnsOnly = false;
        if (col != GrantOptionCol) {
            const std::string& grantor = rec.Grantor(letter)->str();
            own = grantor == lb_user->Caption();
            columnsOnly = set && !rec.ColumnsOnly(letter, grantor).empty();
        }
        const TColor color = own ? clLime : clGray;
        glyph(set ? CheckGlyph : "", clSilver, color);
        if (columnsOnly) {
            // Held on some columns only: a dot beside the check, shadowed like it.
            canvas.Brush().SetColor(clSilver);
            canvas.FillRect(TRect{rect.Left + 19, rect.Top + 12, rect.Left + 22, rect.Top + 15});
            canvas.Brush().SetColor(color);
            canvas.FillRect(TRect{rect.Left + 17, rect.Top + 10, rect.Left + 20, rect.Top + 13});
        }
    }
}

std::string TForm1::SGCellHint(TObject*, int col, int row)
{
    if (row < 0 || row >= AccList.Count())
        return std::string();
    const TAccRec& rec = AccList.Items(row);
    const TObjectKind* kind = FindObjectKind(rec.ObjType);
    if (col == 0 || col == 1)
        return rec.ObjName + (kind != nullptr ? std::string(" (") + kind->Name + ")" : std::string());
    const char letter = ColToPriv(col);
    std::string hint;
    for (const TGrantRow& grant : rec.Grants) {
        if (letter == GrantOptionLetter ? !grant.GrantOption : grant.Letter != letter)
            continue;
        hint += "\n";
        if (letter == GrantOptionLetter)
            hint += FindPrivilege(grant.Letter, rec.ObjType)->Name + std::string(", ");
        hint += "granted by " + grant.Grantor.str();
        if (letter != GrantOptionLetter && grant.GrantOption)
            hint += " with grant option";
        if (!grant.Field.empty())
            hint += ", column " + grant.Field.str();
    }
    if (letter == GrantOptionLetter)
        return "grant option" + (hint.empty() ? std::string() : ":" + hint);
    const TPrivilegeDef* def = FindPrivilege(letter, rec.ObjType);
    if (def == nullptr)
        return std::string();
    return def->Name + (hint.empty() ? std::string() : ":" + hint);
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
    LoadPrivileges(ManagedGrantee());
}

// --- Apply ---

void TForm1::Button3D3Click(TObject*)
{
    // Errors up to the start of the transaction reach the error display with the edits kept.
    const std::string connected = GetLoginUser();
    const TChangeWriter writer(GetAlias());
    const TGrantee managed = ManagedGrantee();
    // Only a revoke can take away what the managed user granted on.
    if (managed.CanGrant()) {
        const std::vector<const TAccRec*> revoked = TChangeWriter::Revoked(AccList, connected);
        if (!revoked.empty() && writer.HasGranted(managed.Name, revoked)) {
            const std::string warning = "Changing access rights to user \"" + lb_mngusr->Caption() +
                                        "\"\r\n" + "will affect rights of subgranted user(s)!!!";
            if (Dialogs().MessageBox(warning, std::string(), mbOKCancel) != mrOk)
                return;
        }
    }
    if (!m_loaded)
        return;

    std::string message;
    try {
        // Committed: only the changed objects' rows can differ from the list, and they were read
        // back before the commit.
        SettleAcc(AccList, writer.Apply(AccList, managed, connected), lb_user->Caption());
        SG->Invalidate();
        return;
    } catch (const EApplyFailed& e) {
        // Rolled back: the grid shows what the database still holds, and why.
        message = e.what();
    }
    try {
        LoadPrivileges(managed);
    } catch (const std::exception& e) {
        message += "\n\nReading the privileges again failed: " + std::string(e.what());
    }
    Dialogs().MessageBox(message, std::string(), mbOK);
}
