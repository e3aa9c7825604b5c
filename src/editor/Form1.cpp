#include "editor/Form1.h"

#include "components/Text3DPanel.h"
#include "editor/CatalogReader.h"
#include "editor/ChangeWriter.h"
#include "editor/Form1Description.h"
#include "editor/GrantScript.h"
#include "editor/TypedName.h"
#include "engine/session/DBEngineError.h"
#include "engine/session/Session.h"
#include "toolkit/controls/ComboBox.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/core/Application.h"
#include "toolkit/core/BusyCursor.h"
#include "toolkit/core/Clipboard.h"
#include "toolkit/core/Settings.h"
#include "toolkit/core/UnicodeText.h"
#include "toolkit/dialogs/DialogService.h"
#include "toolkit/forms/FormLoader.h"

#include <algorithm>
#include <chrono>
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

// A value display shows its text, and all of it as its hint where the panel cuts it.
void ShowValue(TText3DPanel* panel, const std::string& text)
{
    panel->SetCaption(text);
    panel->SetHint(text);
    panel->SetShowHint(!text.empty());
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
    Methods().Add<TKeyEvent>(
        "SGKeyDown", [this](TObject* sender, int& key, TShiftState shift) { SGKeyDown(sender, key, shift); });
    Methods().Add<TKeyPressEvent>(
        "SGKeyPress", [this](TObject* sender, const std::string& text) { SGKeyPress(sender, text); });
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
    const TBusyCursor busy;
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
    AddShortcut("F5", [this](TObject*) { Button3D4Click(nullptr); });
    AddShortcut("Ctrl+S", [this](TObject*) { Button3D3Click(nullptr); });
    AddShortcut("Ctrl+F", [this](TObject*) {
        std::string text = m_findText;
        if (Dialogs().InputQuery("Find", "Object name contains:", text) && !text.empty()) {
            m_findText = text;
            if (!FindObject(text, true))
                Dialogs().MessageBox("No object name contains \"" + text + "\".", std::string(), mbOK);
        }
    });
    AddShortcut("F3", [this](TObject*) { FindObject(m_findText, true); });
    AddShortcut("Shift+F3", [this](TObject*) { FindObject(m_findText, false); });
    LoadAliases();
}

bool TForm1::StartWith(const std::string& alias, const std::string& user)
{
    const int index = cb_alias->Items().IndexOf(alias);
    if (index < 0)
        return false;
    cb_alias->SetItemIndex(index);
    if (user.empty()) {
        Application().Guard([this] { cb_aliasClick(cb_alias); });
        return true;
    }
    // Connected, the grid is read once, for the grantee asked for; one that cannot be found
    // leaves the login user's, as choosing the alias shows it.
    bool connected = false;
    Application().Guard([&] { connected = ConnectAlias(cb_alias); });
    if (!connected || lb_user->Caption().empty())
        return true;
    Application().Guard([&] { SelectGrantee(TCatalogReader(GetAlias()).ShownGrantee(user)); });
    Application().Guard([this] { cb_userClick(nullptr); });
    return true;
}

void TForm1::RememberChoice()
{
    // Only what to propose at the next start: never a login or a password.
    const TGrantee managed = ManagedGrantee();
    WriteSettings({{"LastAlias", GetAlias()}, {"LastGrantee", TypedForm(managed)}});
}

void TForm1::cb_aliasClick(TObject* sender)
{
    if (!ConnectAlias(sender))
        return;
    LoadPrivileges(ManagedGrantee());
    ShowValue(lb_mngusr, cb_user->Text());
    RememberChoice();
}

bool TForm1::ConnectAlias(TObject* sender)
{
    // Chosen in the list: always connect anew, with the login prompt, also for the same alias.
    TDatabase* connected = sender != nullptr ? Session().FindDatabase(GetAlias()) : nullptr;
    if (connected != nullptr && !connected->Connected())
        connected = nullptr;
    ShowValue(lb_alias, GetAlias());
    if (GetAlias().empty()) {
        ClearUsers();
        ShowValue(lb_user, GetLoginUser());
        return false;
    }
    if (connected != nullptr) {
        // Where the user list's query would connect, and with its list already cleared.
        ClearUsers();
        connected->Reopen();
    }
    LoadUsers();
    // Asked once; the grid shows this user's grants first and lets only them change.
    const std::string login = GetLoginUser();
    ShowValue(lb_user, login);
    SelectGrantee(TGrantee{login, GranteeUser});
    return true;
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
    ShowValue(lb_mngusr, cb_user->Text());
    WithConnection([this] { LoadPrivileges(ManagedGrantee()); });
    if (m_loaded)
        RememberChoice();
}

void TForm1::Button3D7Click(TObject*)
{
    cb_user->SetDroppedDown(true);
}

void TForm1::Button3D8Click(TObject*)
{
    const std::string name = TypedName(e_user->Text());
    if (name.empty())
        return;
    WithConnection([&] { SelectGrantee(TCatalogReader(GetAlias()).TypedGrantee(name)); });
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
        if (IsPending(rec, letter, lb_user->Caption())) {
            // Edited since the load: apply writes this cell. A red corner, like a note.
            canvas.Brush().SetColor(clRed);
            for (int y = 0; y < 4; ++y)
                canvas.FillRect(TRect{rect.Right - 4 + y, rect.Top + y, rect.Right, rect.Top + y + 1});
        }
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

void TForm1::SGMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y)
{
    SG->MouseToCell(x, y, ClickCol, ClickRow);
    if (button == mbRight) {
        const TPoint at = SG->ClientToScreen(TPoint{x, y});
        Dialogs().ShowMenu(at.X, at.Y, GridMenu());
    }
}

void TForm1::SGDblClick(TObject*)
{
    ToggleCell(ClickCol, ClickRow);
}

void TForm1::ToggleCell(int col, int row)
{
    if (col < FirstPrivilegeCol || col > LastPrivilegeCol || row < 0 || row >= AccList.Count())
        return;
    const char letter = ColToPriv(col);
    const bool current = GetAcc(AccList, row, letter);
    SetAcc(AccList, row, letter, !current, lb_user->Caption());
    SG->Repaint();
}

void TForm1::SGKeyDown(TObject*, int& key, TShiftState shift)
{
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ToggleCell(SG->Col(), SG->Row());
        key = 0;
        break;
    case Qt::Key_A:
        if ((shift & ssCtrl) != 0 && AccList.Count() > 0) {
            SG->SetSelection(TGridRect{FirstPrivilegeCol, 0, LastPrivilegeCol, AccList.Count() - 1});
            SG->Repaint();
            key = 0;
        }
        break;
    case Qt::Key_Escape:
        m_findText.clear();
        ShowFindText(false);
        key = 0;
        break;
    default:
        break;
    }
}

void TForm1::SGKeyPress(TObject*, const std::string& text)
{
    // A pause of over a second and a half starts a new search, as in the classic lists.
    const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
    if (now - m_findTypedAt > 1500)
        m_findText.clear();
    m_findTypedAt = now;
    const std::string wanted = m_findText + text;
    // The current row first: typing more of its name keeps it.
    const int from = SG->Row();
    if (from >= 0 && from < AccList.Count() && ContainsText(AccList.Items(from).ObjName, wanted)) {
        m_findText = wanted;
        ShowFindText(true);
        return;
    }
    m_findText = wanted;
    FindObject(m_findText, true);
    ShowFindText(true);
}

void TForm1::ShowFindText(bool typing)
{
    const std::string plain = ProductCaption();
    SetCaption(typing && !m_findText.empty() ? plain + " - find: " + m_findText : plain);
}

bool TForm1::FindObject(const std::string& text, bool forward)
{
    const int count = AccList.Count();
    if (text.empty() || count == 0)
        return false;
    const int start = std::min(std::max(SG->Row(), 0), count - 1);
    for (int step = 1; step <= count; ++step) {
        const int row = forward ? (start + step) % count : (start - step + count) % count;
        if (ContainsText(AccList.Items(row).ObjName, text)) {
            const int col = SG->Col() >= FirstPrivilegeCol ? SG->Col() : FirstPrivilegeCol;
            SG->SetCurrent(col, row);
            SG->Repaint();
            return true;
        }
    }
    return false;
}

std::vector<TMenuItem> TForm1::GridMenu()
{
    const bool loaded = m_loaded && !GetAlias().empty();
    return {
        {"Show pending SQL...", [this] { ShowPendingSql(); }, loaded, ""},
        {"Copy grants of this user as SQL", [this] { CopyGrantsAsSql(); }, loaded, ""},
        {},
        {"Grant selection", [this] { Button3D1Click(nullptr); }, loaded, ""},
        {"Revoke selection", [this] { Button3D2Click(nullptr); }, loaded, ""},
        {},
        {"Reload", [this] { Button3D4Click(nullptr); }, loaded, "F5"},
        {"Apply", [this] { Button3D3Click(nullptr); }, loaded, "Ctrl+S"},
    };
}

void TForm1::ShowPendingSql()
{
    const TBusyCursor busy;
    std::string text;
    std::vector<const TAccRec*> stale;
    for (const std::string& statement :
         TChangeWriter(GetAlias()).Statements(AccList, ManagedGrantee(), lb_user->Caption(), &stale))
        text += statement + ";\n";
    if (!stale.empty()) {
        text += "-- Not written: another session changed the privileges of these objects since they were "
                "loaded (reload to edit them):\n";
        for (const TAccRec* rec : stale)
            text += "--   " + rec->ObjName + "\n";
    }
    if (text.empty())
        text = "-- Nothing to apply: the grid shows what the database holds.\n";
    Dialogs().ShowText("Pending SQL", text);
}

void TForm1::CopyGrantsAsSql()
{
    std::string text;
    for (const std::string& statement : GrantScript(AccList, ManagedGrantee(), lb_user->Caption()))
        text += statement + "\n";
    SetClipboardText(text);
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
    WithConnection([this] { LoadPrivileges(ManagedGrantee()); });
}

void TForm1::WithConnection(const std::function<void()>& action)
{
    try {
        action();
        return;
    } catch (const EDBEngineError& e) {
        if (!e.ConnectionLost())
            throw;
        if (!OfferReconnect(e.what()))
            return;
    }
    action();
}

bool TForm1::OfferReconnect(const std::string& what)
{
    const std::string question =
        "The connection to database \"" + GetAlias() + "\" was lost:\r\n" + what + "\r\n\r\nLog in again?";
    if (Dialogs().MessageBox(question, std::string(), mbYesNo) != mrYes)
        return false;
    // The engine closed the lost connection; this one asks for the login again.
    Session().OpenDatabase(GetAlias())->Open();
    return true;
}

// --- Apply ---

void TForm1::Button3D3Click(TObject*)
{
    // Edits of a grid that was not read in full are never written.
    if (!m_loaded)
        return;
    const TBusyCursor busy;
    TChangeWriter writer(GetAlias());
    writer.BeforeCommit = BeforeCommit;
    const TGrantee managed = ManagedGrantee();
    TApplyResult result;
    try {
        // Up to the start of the transaction an error leaves the edits as they are.
        const std::string connected = GetLoginUser();
        // Only a revoke can take away what the managed user granted on.
        const std::vector<const TAccRec*> revoked =
            managed.CanGrant() ? TChangeWriter::Revoked(AccList, connected) : std::vector<const TAccRec*>();
        if (!revoked.empty() && writer.HasGranted(managed.Name, revoked)) {
            const std::string warning = "Changing access rights to user \"" + lb_mngusr->Caption() +
                                        "\"\r\n" + "will affect rights of subgranted user(s)!!!";
            if (Dialogs().MessageBox(warning, std::string(), mbOKCancel) != mrOk)
                return;
        }
        result = writer.Apply(AccList, managed, connected);
    } catch (const EApplyFailed& e) {
        if (e.OutcomeUnknown()) {
            // Whether the commit reached the server cannot be known: only the database can tell.
            if (OfferReconnect(std::string(e.what()) +
                               "\r\n\r\nThe changes were being committed; whether they "
                               "were written is not known.")) {
                LoadPrivileges(managed);
                Dialogs().MessageBox(
                    "The privileges were read back from the database after the connection was "
                    "lost while committing: the grid shows what the database holds now.",
                    std::string(), mbOK);
            }
            return;
        }
        const std::string kept = std::string(e.what()) + "\r\n\r\nNothing was written; the edits are kept.";
        if (e.ConnectionLost())
            OfferReconnect(kept);
        else
            Dialogs().MessageBox(kept, std::string(), mbOK);
        return;
    } catch (const EDBEngineError& e) {
        if (!e.ConnectionLost())
            throw;
        OfferReconnect(std::string(e.what()) + "\r\n\r\nNothing was written; the edits are kept.");
        return;
    }
    AfterApply(managed, result);
}

void TForm1::AfterApply(const TGrantee& managed, const TApplyResult& result)
{
    // Committed: only the changed objects' rows can differ from the list, and they were read back
    // before the commit.
    if (result.Stale.empty()) {
        SettleAcc(AccList, result.Written, lb_user->Caption());
        SG->Invalidate();
        return;
    }
    std::string names;
    for (const TAccRec* rec : result.Stale)
        names += "\r\n" + rec->ObjName;
    const std::string question =
        "Another session changed the privileges of these objects since they were loaded, so their edits "
        "were not written:" +
        names + (result.Written.empty() ? std::string() : "\r\nThe other edits were written.") +
        "\r\n\r\nReload now? Your edits of these objects are then dropped.";
    if (Dialogs().MessageBox(question, std::string(), mbYesNo) == mrYes) {
        LoadPrivileges(managed);
        return;
    }
    // The written objects show what the database holds now; the others keep their edits.
    SettleAcc(AccList, result.Written, lb_user->Caption(), result.Stale);
    SG->Invalidate();
}
