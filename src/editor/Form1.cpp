#include "editor/Form1.h"

#include "components/Button3D.h"
#include "components/Text3DPanel.h"
#include "editor/AccessView.h"
#include "editor/ApplyQuestions.h"
#include "editor/CompareView.h"
#include "editor/DatabaseStep.h"
#include "editor/LoginPrompt.h"
#include "editor/PrivilegeGrid.h"
#include "editor/Settings.h"
#include "engine/session/Alias.h"
#include "engine/session/DBEngineError.h"
#include "engine/session/DatabaseError.h"
#include "engine/session/Session.h"
#include "engine/text/WipeOnExit.h"
#include "privileges/AccModel.h"
#include "privileges/CatalogDialect.h"
#include "privileges/CatalogReader.h"
#include "privileges/ChangeWriter.h"
#include "privileges/GrantScript.h"
#include "privileges/Likeness.h"
#include "privileges/ServerUsers.h"
#include "privileges/TypedName.h"
#include "text/UnicodeText.h"
#include "toolkit/core/Application.h"
#include "toolkit/core/BusyCursor.h"
#include "toolkit/dialogs/DialogService.h"
#include "toolkit/graphics/ClassicPaint.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QStandardItemModel>

#include <algorithm>
#include <chrono>
#include <exception>

#ifndef GRANTGRID_VERSION
#error "GRANTGRID_VERSION comes from the project's version in CMake"
#endif

namespace {

// A value display shows its text, and all of it as its hint where the panel cuts it.
void ShowValue(TText3DPanel* panel, const std::string& text)
{
    panel->SetCaption(TextToQString(text));
    panel->setToolTip(TextToQString(text));
}

// The name a grid row shows.
std::string NameAt(const TAccModel& model, int row)
{
    // Taken from the model's display text, so a search compares what the user sees in the row, not
    // the name stored in the record.
    return QStringToText(model.index(row, 1).data(Qt::DisplayRole).toString());
}

// A user's name in a message, in double quotes where it must be typed so (letter case, blanks).
std::string UserInText(const std::string& name)
{
    return ShownName(TypedNameOf(name));
}

// A name in a menu item's text: an ampersand is no mnemonic.
QString MenuText(const std::string& text)
{
    return TextToQString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// "1 privilege", "3 privileges".
std::string Privileges(int count)
{
    return std::to_string(count) + (count == 1 ? " privilege" : " privileges");
}

// Why the entries of the new-user prompt make no new user; empty when they do, and user is it.
std::string RefusedNewUser(const std::string& typed, const std::string& password, const std::string& repeated,
                           const std::vector<std::string>& serverUsers, TGrantee& user)
{
    // Read as "add new user" reads a name: in capitals unless in double quotes.
    const TTypedGrantee parsed = ParseTypedGrantee(typed);
    // The first check that fails ends the function, so the later ones can count on a parsed,
    // nonempty user name. The parameter user is set at the very end and stays untouched by a
    // refused entry.
    if (!parsed.Error.empty())
        return parsed.Error;
    if (parsed.Name.empty())
        return "Type the name of the new user.";
    if (parsed.Kind != GranteeUser)
        return "A new user of the server is a user, not a " + GranteeKindWord(parsed.Kind) + ".";
    if (parsed.Name == "PUBLIC")
        return "PUBLIC stands for every user: no user can have that name.";
    const std::string shown = UserInText(parsed.Name);
    // The binary search needs serverUsers in ascending order; in an unsorted list an existing user
    // could be missed and the refusal left to the server.
    if (std::binary_search(serverUsers.begin(), serverUsers.end(), parsed.Name))
        return "The server has a user " + shown + " already.";
    if (password.empty())
        return "Type a password for " + shown + ": an empty one is refused.";
    if (password != repeated)
        return "The two passwords differ: type the same password twice.";
    user = TGrantee{parsed.Name, GranteeUser};
    return std::string();
}

// Empties the list when a load ends early, unless told to keep it.
class TClearOnThrow
{
public:
    explicit TClearOnThrow(TAccList& list) : m_list(&list) {}
    ~TClearOnThrow()
    {
        if (m_list != nullptr)
            m_list->Clear();
    }
    TClearOnThrow(const TClearOnThrow&) = delete;
    TClearOnThrow& operator=(const TClearOnThrow&) = delete;
    void Keep() { m_list = nullptr; }

private:
    TAccList* m_list;
};

// How many cells apply would write for the user.
int PendingCells(const TAccList& list, const std::string& user)
{
    // Counts cells, not objects: one record with two edited cells adds 2. The parameter user is
    // the login that made the edits, not the grantee, which is why LoggedInAgain passes the
    // previous login's name. A column stands for different privileges on different object types,
    // hence ColToPriv with the record's type.
    int count = 0;
    for (const int index : list.Touched()) {
        const TAccRec& rec = list.Items(index);
        for (int col = FirstPrivilegeCol; col <= LastPrivilegeCol; ++col)
            count += IsPending(rec, ColToPriv(col, rec.ObjType), user) ? 1 : 0;
    }
    return count;
}

} // namespace

std::string ProductCaption()
{
    // The two literals are joined at compile time, so GRANTGRID_VERSION has to be defined as a
    // quoted string.
    return "GrantGrid " GRANTGRID_VERSION;
}

TForm1::TForm1(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(TextToQString(ProductCaption()));
    BuildControls();
    AccModel = new TAccModel(AccList, SessionRecord, this);
    SG->setItemDelegate(new TPrivilegeDelegate(TClassicFont{"MS Sans Serif", -11, false, clBlack, false},
                                               lb_proc->Font(), lb_grant->Font(), SG));
    SG->SetAccModel(AccModel);
    ConnectHandlers();
    m_databaseStep = std::make_unique<TDatabaseStep>(*this, *lb_status);
    Guarded([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

void TForm1::Guarded(const std::function<void()>& handler)
{
    Application().Guard([&] {
        try {
            handler();
        } catch (const ELoginCancelled&) {
            // The user chose not to log in: no error, the window only says it is not connected.
            ShowStatus("Not logged in to \"" + GetAlias() + "\".");
        } catch (const EStepCancelled& e) {
            ShowStatus(e.what());
        }
    });
}

void TForm1::ConnectHandlers()
{
    // Every handler runs inside the guard: an error ends it and is shown, the window goes on.
    const auto on = [this](auto* sender, auto signal, void (TForm1::*handler)()) {
        // The lambda takes no arguments, so signals that carry some, such as activated with its
        // index, fit as well. Giving this as the context makes Qt drop the connection when the
        // window is destroyed.
        connect(sender, signal, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
    };
    // Qt sends activated for a choice made by the user, not for setCurrentIndex, so the code can
    // put an index back without connecting. The combo box goes along as sender, which tells
    // ConnectAlias to close an open connection first; Button3D6Click passes null instead.
    connect(cb_alias, &QComboBox::activated, this, [this] { Guarded([this] { cb_aliasClick(cb_alias); }); });
    on(lb_alias, &TText3DPanel::clicked, &TForm1::lb_aliasClick);
    on(Button3D5, &TButton3D::clicked, &TForm1::lb_aliasClick);
    on(Button3D6, &TButton3D::clicked, &TForm1::Button3D6Click);
    on(cb_user, &QComboBox::activated, &TForm1::cb_userClick);
    on(Button3D7, &TButton3D::clicked, &TForm1::Button3D7Click);
    on(Button3D8, &TButton3D::clicked, &TForm1::Button3D8Click);
    on(e_user, &QLineEdit::returnPressed, &TForm1::Button3D8Click);
    on(Button3D9, &TButton3D::clicked, &TForm1::Button3D9Click);
    on(Button3D1, &TButton3D::clicked, &TForm1::Button3D1Click);
    on(Button3D2, &TButton3D::clicked, &TForm1::Button3D2Click);
    on(Button3D3, &TButton3D::clicked, &TForm1::Button3D3Click);
    on(Button3D4, &TButton3D::clicked, &TForm1::Button3D4Click);
    on(SG, &TPrivilegeGrid::DoubleClicked, &TForm1::SGDblClick);
    const std::pair<TButton3D*, TGridPage> pages[] = {
        {tb_objects, ObjectsPage}, {tb_roles, RolesPage}, {tb_metadata, MetadataPage}};
    // The init capture is needed because C++17 does not let a lambda capture a structured binding
    // by its plain name. It also gives the connection its own copy, as the loop variable is gone
    // when the click comes.
    for (const auto& [button, page] : pages)
        connect(button, &TButton3D::clicked, this, [this, page = page] { Guarded([&] { ShowPage(page); }); });
    connect(SG, &TPrivilegeGrid::MousePressed, this, [this](Qt::MouseButton button, int col, int row) {
        Guarded([&] { SGMouseDown(button, col, row); });
    });
    connect(SG, &TPrivilegeGrid::Typed, this,
            [this](const QString& text) { Guarded([&] { SGKeyPress(text); }); });
    connect(SG, &TPrivilegeGrid::ContextMenuAsked, this, [this](const QPoint& at, bool byMouse) {
        Guarded([&] {
            // A menu asked for by mouse belongs to the cell SGMouseDown noted, one from the
            // keyboard to the current cell. m_accessRow hands that row to WhoHasAccess while the
            // menu is up; the -1 afterwards makes its shortcut use the current row again.
            m_menuCol = byMouse ? ClickCol : SG->Col();
            m_menuRow = byMouse ? ClickRow : SG->Row();
            m_accessRow = m_menuRow;
            const QList<QAction*> menu = GridMenu();
            Dialogs().ShowMenu(at, menu);
            m_accessRow = -1;
        });
    });
    SG->installEventFilter(this);
    // The user picker's row ("user name", its display and " ...") has the menu of the server's
    // users; the Menu key on " ..." opens it too (eventFilter).
    lb_managedKind->installEventFilter(this);

    // The pickers open their lists from the keyboard as combo boxes do.
    for (TButton3D* picker : {Button3D5, Button3D7}) {
        for (const QKeySequence& keys : {QKeySequence(Qt::ALT | Qt::Key_Down), QKeySequence(Qt::Key_F4)}) {
            // With WidgetShortcut the keys work only while this picker has the focus, so F4 on one
            // picker does not open the other's list. The shortcut emits the button's own clicked
            // signal and so takes the path of a mouse click.
            auto* shortcut = new QShortcut(keys, picker, nullptr, nullptr, Qt::WidgetShortcut);
            connect(shortcut, &QShortcut::activated, picker, &TButton3D::clicked);
        }
    }
}

// --- Catalog reader operations ---

std::string TForm1::GetAlias() const
{
    return SessionRecord.Alias;
}

std::string TForm1::GetLoginUser() const
{
    return TCatalogReader(GetAlias()).GetLoginUser();
}

void TForm1::LoadAliases()
{
    const std::string current = QStringToText(cb_alias->currentText());
    cb_alias->clear();
    std::vector<std::string> aliases;
    std::string stamp;
    const std::string problems = TCatalogReader::LoadAliases(aliases, &stamp, &m_aliasesUnlisted);
    for (const std::string& alias : aliases)
        cb_alias->addItem(TextToQString(alias));
    // A new listing keeps the chosen alias while the file still has it; a list box keeps no choice
    // until one is made.
    cb_alias->setCurrentIndex(cb_alias->findText(TextToQString(current), Qt::MatchExactly));
    // Said once for each state of the file, not at every opening of the list.
    if (!problems.empty() && stamp != m_aliasFileTold)
        Dialogs().MessageBox(problems, std::string(), mbOK);
    m_aliasFileTold = stamp;
}

void TForm1::ClearUsers()
{
    // Row i of cb_user stands for m_grantees[i], so the two are emptied together. ManagedGrantee
    // and SelectGrantee rely on that match.
    cb_user->clear();
    m_grantees.clear();
}

void TForm1::LoadUsers()
{
    // Read before the list is cleared: a login cancelled or failed leaves the managed grantee
    // chosen, so that the edits of the grid stay addressed to it.
    std::vector<TGrantee> grantees;
    std::vector<std::string> serverUsers;
    TCatalogReader(GetAlias()).LoadUsers(grantees, &serverUsers);
    ClearUsers();
    for (const TGrantee& grantee : grantees)
        InsertGranteeItem(cb_user->count(), grantee);
    cb_user->setCurrentIndex(-1);
    m_grantees = std::move(grantees);
    m_serverUsers = std::move(serverUsers);
}

void TForm1::ReloadUsers()
{
    LoadUsers();
    // The managed grantee stays chosen; one that is listed no more stays as if typed.
    if (!SessionRecord.Managed.Name.empty())
        SelectGrantee(SessionRecord.Managed);
}

void TForm1::ReadRights()
{
    // Both answers hold for the present login, so this has to run again whenever ConnectedUser is
    // read anew, as ConnectAlias and LoggedInAgain do.
    SessionRecord.Administrator = TCatalogReader(GetAlias()).IsAdministrator();
    SessionRecord.ManagesUsers = TServerUsers(GetAlias()).MayManage();
}

void TForm1::LoadPrivileges(const TGrantee& grantee)
{
    // A load cut short leaves a list that is not the catalog's: until the next load completes,
    // apply writes nothing.
    const TBusyCursor busy;
    m_loaded = false;
    try {
        const TAccModel::TReload reload(*AccModel);
        // Cut short, the list is emptied: nothing half read may be edited.
        TClearOnThrow clear(AccList);
        const TCatalogReader reader(GetAlias());
        std::string note;
        SessionRecord.Dialect = &reader.Dialect(&note);
        // A server newer than any known is said once per alias.
        if (!note.empty() && m_dialectsNoted.insert(GetAlias()).second)
            Dialogs().MessageBox(note, std::string(), mbOK);
        reader.LoadPrivileges(grantee, SessionRecord.ConnectedUser, AccList);
        // An administrator may grant everything; anybody else what they hold with the option.
        if (!SessionRecord.Administrator)
            reader.LoadGrantable(AccList, SessionRecord.ConnectedUser);
        for (int i = 0; i < AccList.Count(); ++i) {
            TAccRec& rec = AccList.Items(i);
            if (!GranteeMayHold(*SessionRecord.Dialect, grantee.Kind, rec.ObjType))
                rec.Grantable = 0;
        }
        reader.LoadInherited(AccList, grantee);
        clear.Keep();
    } catch (const EDBEngineError& e) {
        if (!e.Cancelled())
            throw;
        ShowHeads();
        throw EStepCancelled("Cancelled: the privileges of " + grantee.Name + " were not loaded.");
    }
    ShowHeads();
    m_loaded = true;
}

TGrantee TForm1::ManagedGrantee() const
{
    // The index is trusted only while the box and m_grantees have the same number of entries.
    // Otherwise, as with index -1 before any choice, the current text is taken as a user's name,
    // and an empty text gives a grantee with an empty name.
    const int index = cb_user->currentIndex();
    if (index >= 0 && static_cast<std::size_t>(index) < m_grantees.size() &&
        cb_user->count() == static_cast<int>(m_grantees.size()))
        return m_grantees[static_cast<std::size_t>(index)];
    return TGrantee{QStringToText(cb_user->currentText()), GranteeUser};
}

void TForm1::SelectGrantee(const TGrantee& grantee)
{
    // The list is in TGrantee's order: a grantee not listed yet goes to its place by name.
    const auto place = std::lower_bound(m_grantees.begin(), m_grantees.end(), grantee);
    // Worked out before the insertion, which invalidates the iterator, and used for both lists so
    // that they keep matching. With A and C listed, B finds its place at C, index 1, and goes in
    // at 1 in m_grantees and in the box.
    const int index = static_cast<int>(place - m_grantees.begin());
    if (place == m_grantees.end() || *place != grantee) {
        m_grantees.insert(place, grantee);
        InsertGranteeItem(index, grantee);
        // Typed, not listed: remembered only once something is written for it.
        m_unused = grantee;
    }
    // Only marks the row: setCurrentIndex sends no activated signal. A caller that wants the
    // grantee managed and its grid loaded calls cb_userClick next, or does those steps itself as
    // cb_aliasClick does.
    cb_user->setCurrentIndex(index);
}

void TForm1::ShowSession()
{
    ShowValue(lb_alias, SessionRecord.Alias);
    ShowValue(lb_user, SessionRecord.ConnectedUser);
    ShowManaged();
}

void TForm1::ShowManaged()
{
    // The kind stands beside the name, never in it: a user's name may look like anything.
    const TGrantee& managed = SessionRecord.Managed;
    ShowValue(lb_mngusr, managed.Name);
    const std::string kind = GranteeKindWord(managed.Kind);
    lb_managedKind->SetCaption(
        TextToQString(managed.Kind == GranteeUser ? std::string(" user name") : " " + kind));
    // Replaces the hint that ShowValue has just set to the bare name, so it has to come after it.
    // An empty name gets no hint, not a lone kind.
    lb_mngusr->setToolTip(TextToQString(managed.Name.empty() ? std::string() : kind + " " + managed.Name));
}

void TForm1::InsertGranteeItem(int row, const TGrantee& grantee)
{
    // The cast is unchecked: cb_user must have been given a QStandardItemModel. Name and kind form
    // two columns of one row, and the model owns both items once they are inserted.
    auto* model = static_cast<QStandardItemModel*>(cb_user->model());
    auto* kind = new QStandardItem(TextToQString(GranteeKindWord(grantee.Kind)));
    kind->setForeground(ColorToQColor(clGray));
    model->insertRow(row, {new QStandardItem(TextToQString(grantee.Name)), kind});
}

// --- Window handlers ---

void TForm1::FormCreate()
{
    AccList.Clear();
    m_loaded = false;
    const auto command = [this](const QString& text, const QKeySequence& keys, void (TForm1::*handler)()) {
        auto* action = new QAction(text, this);
        if (!keys.isEmpty()) {
            action->setShortcut(keys);
            action->setShortcutContext(Qt::WindowShortcut);
            action->setShortcutVisibleInContextMenu(true);
            addAction(action);
        }
        connect(action, &QAction::triggered, this,
                [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
        return action;
    };
    m_pendingSql = command(QStringLiteral("Show pending SQL..."), QKeySequence(), &TForm1::ShowPendingSql);
    m_copyGrants =
        command(QStringLiteral("Copy grants of this user as SQL"), QKeySequence(), &TForm1::CopyGrantsAsSql);
    m_whoHasAccess = command(QStringLiteral("Who has access..."),
                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), &TForm1::WhoHasAccess);
    m_makeLike = command(QStringLiteral("Make like..."), QKeySequence(), &TForm1::MakeLike);
    m_compareWith = command(QStringLiteral("Compare with..."), QKeySequence(), &TForm1::CompareWith);
    m_loadDesired =
        command(QStringLiteral("Load desired state..."), QKeySequence(), &TForm1::LoadDesiredState);
    m_grantSelection = command(QStringLiteral("Grant selection"), QKeySequence(), &TForm1::Button3D1Click);
    m_revokeSelection = command(QStringLiteral("Revoke selection"), QKeySequence(), &TForm1::Button3D2Click);
    m_reload = command(QStringLiteral("Reload"), QKeySequence(Qt::Key_F5), &TForm1::Button3D4Click);
    m_apply = command(QStringLiteral("Apply"), QKeySequence(Qt::CTRL | Qt::Key_S), &TForm1::Button3D3Click);
    m_newUser = command(QStringLiteral("New user on the server..."), QKeySequence(), &TForm1::NewUser);
    m_dropUser = command(QStringLiteral("Drop user..."), QKeySequence(), &TForm1::DropUser);
    for (QAction*& line : m_separators) {
        line = new QAction(this);
        line->setSeparator(true);
    }
    const char* pageNames[GridPageCount] = {"Objects", "Roles", "Metadata privileges"};
    for (int page = 0; page < GridPageCount; ++page) {
        m_pages[page] = new QAction(QString::fromLatin1(pageNames[page]), this);
        m_pages[page]->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + page)));
        m_pages[page]->setShortcutContext(Qt::WindowShortcut);
        addAction(m_pages[page]);
        connect(m_pages[page], &QAction::triggered, this,
                [this, page] { Guarded([&] { ShowPage(static_cast<TGridPage>(page)); }); });
    }
    ShowPage(ObjectsPage);
    const auto shortcut = [this](const QKeySequence& keys, std::function<void()> handler) {
        auto* action = new QAction(this);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, [this, handler] { Guarded(handler); });
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_F), [this] {
        std::string text = m_findText;
        if (Dialogs().InputQuery("Find", "Object name contains:", text) && !text.empty()) {
            m_findText = text;
            if (!FindObject(text, true))
                Dialogs().MessageBox("No object name contains \"" + text + "\".", std::string(), mbOK);
        }
    });
    shortcut(QKeySequence(Qt::Key_F3), [this] { FindObject(m_findText, true); });
    shortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { FindObject(m_findText, false); });
    LoadAliases();
}

// False means that no listed alias matches. True does not promise a connection: an error while
// connecting is shown by the guard, and the method still returns true.
bool TForm1::StartWith(const std::string& alias, const std::optional<TGrantee>& grantee)
{
    int index = -1;
    for (int i = 0; i < cb_alias->count() && index < 0; ++i)
        if (SameText(QStringToText(cb_alias->itemText(i)), alias))
            index = i;
    if (index < 0)
        return false;
    // ConnectAlias reads the alias from the combo box, so the row has to be current before it is
    // called.
    cb_alias->setCurrentIndex(index);
    if (!grantee) {
        Guarded([this] { cb_aliasClick(cb_alias); });
        return true;
    }
    Guarded([&] {
        if (!ConnectAlias(cb_alias))
            return;
        // The grantee asked for is managed at once; the login user's grid is not loaded first.
        SelectGrantee(*grantee);
        cb_userClick();
    });
    return true;
}

void TForm1::RememberChoice()
{
    // The grantee with its kind: a user and a role of one name are two grantees.
    const TGrantee managed = ManagedGrantee();
    // The kind is saved as its number, so renumbering the kinds of grantee would change the
    // meaning of settings already written.
    WriteSettings({{"LastAlias", GetAlias()},
                   {"LastGrantee", managed.Name},
                   {"LastGranteeKind", std::to_string(managed.Kind)}});
}

bool TForm1::ConnectAlias(QObject* sender)
{
    const std::string alias = QStringToText(cb_alias->currentText());
    if (sender != nullptr) {
        // Choosing an alias always connects anew, also the current one; the old connection is
        // detached while the new one logs in.
        if (TDatabase* database = Session().FindDatabase(alias); database != nullptr && database->Connected())
            database->Close(TDetach::Later);
    }
    if (alias != SessionRecord.Alias) {
        // The grid belongs to the previous alias until the new one is read: apply writes none of it,
        // and the previous alias's grantees are listed no more.
        m_loaded = false;
        SessionRecord.Alias = alias;
        ClearUsers();
        m_serverUsers.clear();
    }
    ShowValue(lb_alias, alias);
    if (alias.empty()) {
        ClearUsers();
        return false;
    }
    // What the previous login might do is not carried to the next one.
    SessionRecord.ManagesUsers = false;
    WithConnection([this] { LoadUsers(); }, "users");
    WithConnection(
        [this] {
            SessionRecord.ConnectedUser = GetLoginUser();
            ReadRights();
            m_loginsSeen = LoginCount();
        },
        "login user");
    ShowStatus(std::string());
    ShowValue(lb_user, SessionRecord.ConnectedUser);
    return true;
}

void TForm1::cb_aliasClick(QObject* sender)
{
    if (sender != nullptr && !MayDiscardEdits()) {
        cb_alias->setCurrentIndex(cb_alias->findText(TextToQString(GetAlias()), Qt::MatchExactly));
        return;
    }
    if (!ConnectAlias(sender))
        return;
    SelectGrantee(TGrantee{SessionRecord.ConnectedUser, GranteeUser});
    SessionRecord.Managed = ManagedGrantee();
    WithConnection([this] { LoadPrivileges(SessionRecord.Managed); }, "privileges");
    ShowManaged();
    if (m_loaded)
        RememberChoice();
}

void TForm1::lb_aliasClick()
{
    // The file may have changed since the last listing: it is read again.
    LoadAliases();
    // An empty list says nothing by itself: where the aliases are looked for, unless the file's
    // problems were just told.
    if (!m_aliasesUnlisted.empty()) {
        Dialogs().MessageBox("No database alias of the INTRBASE driver: " + m_aliasesUnlisted + ".",
                             std::string(), mbOK);
        return;
    }
    if (cb_alias->count() == 0)
        return;
    cb_alias->showPopup();
}

void TForm1::Button3D6Click()
{
    if (GetAlias().empty() || !MayDiscardEdits())
        return;
    TDatabase* database = Session().FindDatabase(GetAlias());
    if (database == nullptr)
        return;
    database->Reopen();
    // The null sender keeps ConnectAlias from closing the connection that was just reopened, and
    // skips a second question about pending edits.
    cb_aliasClick(nullptr);
}

void TForm1::cb_userClick()
{
    if (ManagedGrantee() != SessionRecord.Managed && !MayDiscardEdits()) {
        // Not discarded: the list shows the grantee the grid still belongs to.
        const auto found = std::find(m_grantees.begin(), m_grantees.end(), SessionRecord.Managed);
        if (found != m_grantees.end())
            cb_user->setCurrentIndex(static_cast<int>(found - m_grantees.begin()));
        return;
    }
    SessionRecord.Managed = ManagedGrantee();
    ShowManaged();
    WithConnection([this] { LoadPrivileges(SessionRecord.Managed); }, "privileges");
    if (m_loaded && SessionRecord.Managed != m_unused)
        RememberChoice();
}

void TForm1::Button3D7Click()
{
    cb_user->showPopup();
}

void TForm1::Button3D8Click()
{
    const TTypedGrantee typed = ParseTypedGrantee(QStringToText(e_user->text()));
    if (typed.Name.empty() && typed.Error.empty())
        return;
    // A typo is said at once, and the typed text stays to be mended.
    if (!typed.Error.empty()) {
        Dialogs().ShowError(typed.Error);
        return;
    }
    TGranteeCheck check;
    WithConnection([&] { check = TCatalogReader(GetAlias()).CheckTypedGrantee(typed); }, "grantee");
    if (!check.Error.empty()) {
        Dialogs().ShowError(check.Error);
        return;
    }
    if (check.UserKnown == TGranteeCheck::ukUnknown &&
        Dialogs().MessageBox("No user " + ShownName(check.Grantee.Name) +
                                 " is known to the server. Grant anyway?",
                             std::string(), mbNoYes) != mrYes)
        return;
    if (!MayDiscardEdits())
        return;
    SelectGrantee(check.Grantee);
    cb_userClick();
    e_user->clear();
}

void TForm1::Button3D9Click()
{
    close();
}

// --- Grid handlers ---

void TForm1::SGMouseDown(Qt::MouseButton, int col, int row)
{
    // Any button counts: the menu opened by a right click needs its cell as much as a double click
    // does. The DoubleClicked handler gets no position and toggles the cell noted here.
    ClickCol = col;
    ClickRow = row;
}

void TForm1::SGDblClick()
{
    ToggleCell(ClickCol, ClickRow);
}

void TForm1::ToggleCell(int col, int row)
{
    // Callers pass whatever cell was clicked or is current, so the name column and rows without a
    // record are turned away here.
    if (col < FirstPrivilegeCol || col > LastPrivilegeCol || !AccModel->HasRecord(row))
        return;
    AccModel->Toggle(row, col);
}

// Returning true uses the key up: eventFilter then keeps it from the grid. False lets the grid
// handle it as usual.
bool TForm1::SGKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Space or Enter with Ctrl or Alt is left for other uses and toggles nothing.
        if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        ToggleCell(SG->Col(), SG->Row());
        return true;
    case Qt::Key_A:
        if ((event->modifiers() & Qt::ControlModifier) && AccModel->RecordCount() > 0) {
            // Takes the privilege columns of the rows that have records. Granting or revoking
            // afterwards counts as the whole grid, so SetSelection asks first when there is more
            // than one row.
            SG->SetSelection(FirstPrivilegeCol, 0, LastPrivilegeCol, AccModel->RecordCount() - 1);
            return true;
        }
        return false;
    case Qt::Key_Escape:
        // Emptying the text also ends the search for F3, until something new is typed or entered.
        m_findText.clear();
        ShowFindText(false);
        return true;
    default:
        return false;
    }
}

void TForm1::SGKeyPress(const QString& typed)
{
    // A pause of over a second and a half starts a new search, as in the classic lists.
    const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
    if (now - m_findTypedAt > 1500)
        m_findText.clear();
    m_findTypedAt = now;
    const std::string wanted = m_findText + QStringToText(typed);
    // The current row first: typing more of its name keeps it.
    const int from = SG->Row();
    // With "CU" typed so far and the current row named CUSTOMER, an "S" makes "CUS" and the row
    // stays. FindObject alone would move on, because it tries the current row last.
    if (AccModel->HasRecord(from) && ContainsText(NameAt(*AccModel, from), wanted)) {
        m_findText = wanted;
        ShowFindText(true);
        return;
    }
    m_findText = wanted;
    // Without a match the current row stays, but the text is kept and shown in the title, so
    // further letters are added to what was typed.
    FindObject(m_findText, true);
    ShowFindText(true);
}

void TForm1::ShowFindText(bool typing)
{
    const std::string plain = ProductCaption();
    setWindowTitle(TextToQString(typing && !m_findText.empty() ? plain + " - find: " + m_findText : plain));
}

bool TForm1::FindObject(const std::string& text, bool forward)
{
    const int count = AccModel->RecordCount();
    if (text.empty() || count == 0)
        return false;
    // The grid may have no current row or one beyond the records; clamping gives the arithmetic
    // below a start from 0 to count - 1.
    const int start = std::min(std::max(SG->Row(), 0), count - 1);
    // Visits each row once and the starting row last. With 5 rows and start 3, forward tries 4, 0,
    // 1, 2, 3 and backward 2, 1, 0, 4, 3. Adding count before the remainder keeps the backward
    // index from going negative, as step is at most count.
    for (int step = 1; step <= count; ++step) {
        const int row = forward ? (start + step) % count : (start - step + count) % count;
        if (ContainsText(NameAt(*AccModel, row), text)) {
            // Stays in the current column when it is a privilege column, so a repeated search runs
            // down the same privilege.
            SG->SetCurrent(SG->Col() >= FirstPrivilegeCol ? SG->Col() : FirstPrivilegeCol, row);
            return true;
        }
    }
    return false;
}

QList<QAction*> TForm1::GridMenu()
{
    const bool loaded = m_loaded && !GetAlias().empty();
    for (QAction* action : {m_pendingSql, m_copyGrants, m_makeLike, m_compareWith, m_loadDesired,
                            m_grantSelection, m_revokeSelection, m_reload, m_apply})
        action->setEnabled(loaded);
    m_whoHasAccess->setEnabled(loaded && AccModel->HasRecord(m_menuRow));
    QList<QAction*> menu = {m_pendingSql,      m_copyGrants,    m_whoHasAccess,  m_makeLike,
                            m_compareWith,     m_loadDesired,   m_separators[0], m_grantSelection,
                            m_revokeSelection, m_separators[1], m_reload,        m_apply};
    // An administrator may revoke another grantor's grant of the cell in that grantor's name.
    delete m_cellActions;
    m_cellActions = new QObject(this);
    if (!loaded || !SessionRecord.Administrator || !AccModel->HasRecord(m_menuRow))
        return menu;
    const int row = m_menuRow;
    const int col = m_menuCol;
    QList<QAction*> revokes;
    for (const auto& [grantor, revoking] : AccModel->OtherGrantors(row, col)) {
        const QString name = TextToQString(ShownName(grantor));
        auto* action =
            new QAction(revoking ? "Keep the grant of " + name : "Revoke also as " + name, m_cellActions);
        connect(action, &QAction::triggered, this, [this, row, col, grantor = grantor, revoking = revoking] {
            Guarded([&] { AccModel->SetRevokeAs(row, col, grantor, !revoking); });
        });
        revokes.push_back(action);
    }
    if (!revokes.isEmpty()) {
        auto* line = new QAction(m_cellActions);
        line->setSeparator(true);
        // After "Revoke selection".
        const int at = static_cast<int>(menu.indexOf(m_revokeSelection)) + 1;
        menu.insert(at, line);
        for (int i = 0; i < revokes.size(); ++i)
            menu.insert(at + 1 + i, revokes[i]);
    }
    return menu;
}

void TForm1::ShowPendingSql()
{
    const TBusyCursor busy;
    TPreview preview;
    WithConnection(
        [&] {
            preview =
                TChangeWriter(GetAlias()).Preview(AccList, ManagedGrantee(), SessionRecord.ConnectedUser);
        },
        "pending sql");
    std::string text;
    for (const TObjectPlan& object : preview.Plan.Objects) {
        for (const std::string& statement : object.Statements)
            text += statement + ";\n";
        std::string cascades;
        for (const TCascadeRow& row : preview.Cascades)
            if (row.ObjType == object.Rec->ObjType && row.Object == object.Rec->ObjName)
                cascades += "--   " + DescribeCascade(row) + "\n";
        if (!cascades.empty())
            text += "-- With this Firebird also revokes what " + ShownName(ManagedGrantee().Name) +
                    " passed on:\n" + cascades;
    }
    if (!preview.Plan.Stale.empty()) {
        text += "-- Not written: another session changed the privileges of these objects since they were "
                "loaded (reload to edit them). Apply asks first, and writes the statements above only "
                "when told to apply the others:\n";
        for (const TAccRec* rec : preview.Plan.Stale)
            text += "--   " + ShownName(rec->ObjName) + "\n";
    }
    if (text.empty())
        text = "-- Nothing to apply: the grid shows what the database holds.\n";
    Dialogs().ShowText("Pending SQL", text);
}

void TForm1::CopyGrantsAsSql()
{
    const TBusyCursor busy;
    const TGrantee grantee = ManagedGrantee();
    TScriptHead head;
    WithConnection([&] { head = TCatalogReader(GetAlias()).ScriptHead(); }, "copy grants");
    const std::string text = GranteeScriptText(head, TGranteeScript{grantee, GrantScript(AccList, grantee)});
    QGuiApplication::clipboard()->setText(TextToQString(text));
}

void TForm1::WhoHasAccess()
{
    const int row = m_accessRow >= 0 ? m_accessRow : SG->Row();
    if (!m_loaded || GetAlias().empty() || !AccModel->HasRecord(row))
        return;
    const TAccRec& rec = AccModel->Record(row);
    const TCatalogReader reader(GetAlias());
    std::vector<TAccessEntry> entries;
    WithConnection([&] { entries = reader.LoadAccess(rec.ObjType, rec.ObjName); }, "access");
    const TObjectKind* kind = FindObjectKind(rec.ObjType);
    const TMetadataClass* cls = FindMetadataClass(rec.ObjType);
    const std::string what =
        cls != nullptr ? std::string("the metadata class ") + cls->Label
        : rec.IsView   ? "view " + ShownName(rec.ObjName)
                       : std::string(kind != nullptr ? kind->Name : "object") + " " + ShownName(rec.ObjName);
    if (AccessView == nullptr) {
        AccessView = new TAccessView(this);
        AccessView->setWindowFlag(Qt::Tool);
        connect(AccessView, &TAccessView::ManageRequested, this, [this](const TGrantee& grantee) {
            Guarded([&] {
                if (grantee == SessionRecord.Managed)
                    return;
                SelectGrantee(grantee);
                cb_userClick();
            });
        });
    }
    AccessView->ShowAccess(what, rec.ObjType, *SessionRecord.Dialect, std::move(entries));
    if (!AccessView->isVisible())
        PlaceBeside(AccessView);
    AccessView->show();
    AccessView->raise();
}

void TForm1::PlaceBeside(QWidget* view) const
{
    // Right of the window where the screen has room, else left of it: it hides none of the grid.
    const QScreen* shown = screen();
    const QRect room = shown != nullptr ? shown->availableGeometry() : QRect();
    const QRect window = frameGeometry();
    // Take a screen from 0 to 1279, a window from 300 to 1000 and a view 400 wide. x is 1008 and
    // the view would end at 1408, so the left side is tried: 300 - 8 - 400 is -108, which is
    // raised to the screen's edge, 0. Without a valid screen area the view stays on the right.
    int x = window.right() + 8;
    if (room.isValid() && x + view->width() > room.right())
        x = std::max(room.left(), window.left() - 8 - view->width());
    view->move(x, std::max(room.isValid() ? room.top() : 0, window.top()));
}

std::optional<TGrantee> TForm1::AskOtherGrantee(const std::string& caption, const std::string& prompt)
{
    std::string text;
    if (!Dialogs().InputQuery(caption, prompt, text))
        return std::nullopt;
    const TTypedGrantee typed = ParseTypedGrantee(text);
    if (typed.Name.empty() && typed.Error.empty())
        return std::nullopt;
    if (!typed.Error.empty()) {
        Dialogs().ShowError(typed.Error);
        return std::nullopt;
    }
    TGranteeCheck check;
    WithConnection([&] { check = TCatalogReader(GetAlias()).CheckTypedGrantee(typed); }, "grantee");
    if (!check.Error.empty()) {
        Dialogs().ShowError(check.Error);
        return std::nullopt;
    }
    if (check.Grantee == SessionRecord.Managed) {
        Dialogs().ShowError(check.Grantee.DisplayName() + " is the grantee the grid shows.");
        return std::nullopt;
    }
    return check.Grantee;
}

void TForm1::MakeLike()
{
    if (!m_loaded || GetAlias().empty())
        return;
    const std::string managed = SessionRecord.Managed.DisplayName();
    const std::optional<TGrantee> other =
        AskOtherGrantee("Make like", "Give " + managed + " what this grantee holds (a name, or KIND:NAME):");
    if (!other)
        return;
    TAccList like;
    WithConnection(
        [&] { TCatalogReader(GetAlias()).LoadPrivileges(*other, SessionRecord.ConnectedUser, like); },
        "make like");
    TLikeness result;
    {
        const TAccModel::TReload reload(*AccModel);
        result = ::MakeLike(AccList, like, SessionRecord.ConnectedUser);
    }
    std::string text = result.Changes == 0
                           ? managed + " already holds what " + other->DisplayName() + " holds."
                           : std::to_string(result.Changes) +
                                 (result.Changes == 1 ? " edit makes " : " edits make ") + managed +
                                 " like " + other->DisplayName() +
                                 ". They are pending: see them with Show pending SQL, then apply or reload.";
    std::string details;
    if (!result.Left.empty())
        text += "\r\n\r\nLeft as it is:" + BoundedList(result.Left, details);
    Dialogs().MessageBox(text, "Make like", mbOK, details);
}

void TForm1::CompareWith()
{
    if (!m_loaded || GetAlias().empty())
        return;
    const std::optional<TGrantee> other = AskOtherGrantee(
        "Compare with", "Compare " + SessionRecord.Managed.DisplayName() + " with (a name, or KIND:NAME):");
    if (!other)
        return;
    // What the database holds for both: pending edits are not compared.
    TAccList mine;
    TAccList theirs;
    WithConnection(
        [&] {
            const TCatalogReader reader(GetAlias());
            reader.LoadPrivileges(SessionRecord.Managed, SessionRecord.ConnectedUser, mine);
            reader.LoadPrivileges(*other, SessionRecord.ConnectedUser, theirs);
        },
        "compare");
    if (CompareView == nullptr) {
        CompareView = new TCompareView(this);
        CompareView->setWindowFlag(Qt::Tool);
    }
    CompareView->ShowComparison(
        new TCompareModel(mine, theirs, SessionRecord.Managed.DisplayName(), other->DisplayName()));
    if (!CompareView->isVisible())
        PlaceBeside(CompareView);
    CompareView->show();
    CompareView->raise();
}

void TForm1::SetSelection(bool value)
{
    const int count = AccModel->RecordCount();
    if (count == 0)
        return;
    // The rectangle holds grid columns as left and right and rows as top and bottom. A page with a
    // single record is not asked about, although that row is the whole grid.
    const QRect selection = SG->Selection();
    // Over the whole grid only after a question in plain words, whose default is No.
    if (count > 1 && selection.top() <= 0 && selection.bottom() >= count - 1) {
        std::vector<std::string> words;
        for (int col = selection.left(); col <= selection.right(); ++col) {
            const QString head = AccModel->headerData(col, Qt::Horizontal).toString();
            // The name column and the columns that have no head on this page are left out, so the
            // question names just the privileges the page offers.
            if (col >= FirstPrivilegeCol && !head.isEmpty())
                words.push_back((col == GrantOptionCol ? "the " : "") + QStringToText(head));
        }
        std::string list;
        // One word stands alone, two give "A and B", three give "A, B and C": the last word gets
        // "and", those between get a comma.
        for (std::size_t i = 0; i < words.size(); ++i)
            list += (i == 0 ? "" : i + 1 == words.size() ? " and " : ", ") + words[i];
        const char* what = AccModel->Page() == RolesPage      ? " roles "
                           : AccModel->Page() == MetadataPage ? " classes of metadata "
                                                              : " objects ";
        const std::string question = std::string(value ? "Grant " : "Revoke ") + list + " on all " +
                                     std::to_string(count) + what + (value ? "to " : "from ") +
                                     SessionRecord.Managed.Name + "?";
        if (Dialogs().MessageBox(question, std::string(), mbNoYes) != mrYes)
            return;
    }
    AccModel->SetPrivileges(selection.left(), selection.top(), selection.right(), selection.bottom(), value);
}

void TForm1::Button3D1Click()
{
    SetSelection(true);
}

void TForm1::Button3D2Click()
{
    SetSelection(false);
}

void TForm1::Button3D4Click()
{
    if (!MayDiscardEdits())
        return;
    WithConnection([this] { LoadPrivileges(ManagedGrantee()); }, "privileges");
}

void TForm1::ShowPage(TGridPage page)
{
    // Compared before SetPage changes it. Asking for the page already shown leaves the current
    // cell alone; a new page starts at its first record, since the old row number means nothing
    // there.
    const bool changed = page != AccModel->Page();
    AccModel->SetPage(page);
    ShowHeads();
    if (changed && AccModel->RecordCount() > 0)
        SG->SetCurrent(FirstPrivilegeCol, 0);
}

void TForm1::ShowHeads()
{
    const TGridPage page = AccModel->Page();
    struct THeads
    {
        const char* name;
        const char* letters[8];
        TColor colors[8];
    };
    // The heads of columns 2 to 9 on each page; the default role only where the server has it.
    const bool defaults = SessionRecord.Dialect != nullptr && SessionRecord.Dialect->DefaultRoles;
    // Indexed by page, so the three entries must stand in the order of TGridPage. An empty letter
    // leaves the head of a column blank that the page does not use.
    const THeads heads[GridPageCount] = {
        {"OBJECT",
         {" S", " I", " U", " D", " R", " X", "Us", "G"},
         {clBlue, clBlue, clRed, clRed, clGreen, clBlue, clTeal, clPurple}},
        {"ROLE",
         {"Mb", defaults ? "Df" : "", "", "", "", "", "", "Ad"},
         {clBlue, clTeal, clBlue, clBlue, clBlue, clBlue, clBlue, clPurple}},
        {"CLASS",
         {"Cr", "Al", "Dr", "", "", "", "", "G"},
         {clBlue, clRed, clRed, clBlue, clBlue, clBlue, clBlue, clPurple}},
    };
    Text3DPanel10->SetCaption(QString::fromLatin1(heads[page].name));
    for (int col = FirstPrivilegeCol; col <= LastPrivilegeCol; ++col) {
        TText3DPanel* head = m_heads[static_cast<std::size_t>(col)];
        // letters[0] belongs to FirstPrivilegeCol, which is column 2, so column 4 takes
        // letters[2]: " U" on the objects page and "Dr" on the metadata page. m_heads is indexed
        // by the column itself.
        head->SetCaption(QString::fromLatin1(heads[page].letters[col - FirstPrivilegeCol]));
        // The font is copied and given back with a new colour, so the size and face set when the
        // head was built are kept.
        TClassicFont font = head->Font();
        font.Color = heads[page].colors[col - FirstPrivilegeCol];
        head->SetFont(font);
    }
    // The page shown is the pressed one.
    const std::pair<TButton3D*, TGridPage> buttons[] = {
        {tb_objects, ObjectsPage}, {tb_roles, RolesPage}, {tb_metadata, MetadataPage}};
    for (const auto& [button, its] : buttons) {
        button->SetBevelOuter(its == page ? TClassicPanel::bvLowered : TClassicPanel::bvRaised);
        TClassicFont font = button->Font();
        font.Color = its == page ? clRed : clBlue;
        button->SetFont(font);
    }
}

bool TForm1::MayDiscardEdits()
{
    // Nothing is discarded here: true just allows the caller to go on, and the edits are lost when
    // the caller loads again or closes. Without pending cells the answer is true and no question
    // appears.
    const int pending = PendingCells(AccList, SessionRecord.ConnectedUser);
    if (pending == 0)
        return true;
    const std::string question = "Discard " + std::to_string(pending) + " pending change" +
                                 (pending == 1 ? "" : "s") + " to the privileges of " +
                                 SessionRecord.Managed.Name + "?";
    return Dialogs().MessageBox(question, std::string(), mbNoYes) == mrYes;
}

void TForm1::ShowStatus(const std::string& text)
{
    ShowValue(lb_status, text);
    // An empty text hides the panel, which is how an apply that wrote nothing removes the message
    // of an earlier one.
    lb_status->setVisible(!text.empty());
}

void TForm1::WithConnection(const std::function<void()>& action, const char* step)
{
    try {
        if (BeforeStep)
            BeforeStep(step);
        action();
    } catch (const EDBEngineError& e) {
        if (!e.ConnectionLost())
            throw;
        if (!OfferReconnect(e.what()))
            return;
        action();
    }
    // A connection closed meanwhile logs in again at its next statement, perhaps as someone else.
    if (LoginCount() != m_loginsSeen && !SessionRecord.ConnectedUser.empty())
        LoggedInAgain();
}

bool TForm1::OfferReconnect(const std::string& what)
{
    // The database the alias reaches, as its file names it; an alias gone from the file meanwhile
    // is named alone.
    std::string reaches;
    try {
        reaches = AliasByName(GetAlias()).ServerName;
    } catch (const EDatabaseError&) {
    }
    const std::string question = "The connection to database \"" + GetAlias() + "\" was lost" +
                                 (reaches.empty() ? std::string() : " (" + ShownName(reaches) + ")") +
                                 ":\r\n" + what + "\r\n\r\nLog in again?";
    if (Dialogs().MessageBox(question, std::string(), mbYesNo) != mrYes)
        return false;
    // The engine closed the lost connection; this one asks for the login again.
    Session().OpenDatabase(GetAlias())->Open();
    LoggedInAgain();
    return true;
}

void TForm1::LoggedInAgain()
{
    // The old name is needed twice below: to tell whether somebody else logged in, and to count
    // the edits made under it.
    const std::string before = SessionRecord.ConnectedUser;
    SessionRecord.ConnectedUser = GetLoginUser();
    ReadRights();
    m_loginsSeen = LoginCount();
    ShowValue(lb_user, SessionRecord.ConnectedUser);
    // For the same user the grid and its pending edits stay as they are, which lets apply promise
    // that edits are kept over a new login.
    if (SessionRecord.ConnectedUser == before || !m_loaded)
        return;
    // The grid showed the previous user's grants as the ones to edit, and its edits were theirs:
    // read for this user, nobody's edit is written under a name that did not make it.
    const int pending = PendingCells(AccList, before);
    // Replaces the list together with its edits, which is why they are counted just before.
    LoadPrivileges(ManagedGrantee());
    if (pending > 0)
        Dialogs().MessageBox(
            "Logged in again as " + SessionRecord.ConnectedUser + ", not " + before + ": " +
                std::to_string(pending) +
                (pending == 1 ? " edit made as " + before + " was" : " edits made as " + before + " were") +
                " dropped, and the grid shows the privileges as " + SessionRecord.ConnectedUser +
                " may edit them.",
            std::string(), mbOK);
}

// --- Users of the server ---

QList<QAction*> TForm1::UserMenu()
{
    // An empty list means that this login has nothing to manage, and eventFilter then opens no
    // menu.
    QList<QAction*> menu;
    if (!SessionRecord.ManagesUsers || GetAlias().empty())
        return menu;
    menu.push_back(m_newUser);
    if (MayDropManaged()) {
        // The text is set at each opening, since the one action serves whichever user is managed
        // at the time.
        m_dropUser->setText(MenuText("Drop user " + UserInText(SessionRecord.Managed.Name) + "..."));
        menu.push_back(m_dropUser);
    }
    return menu;
}

bool TForm1::MayDropManaged() const
{
    // Not the connected user, whose connection runs on, nor SYSDBA, the server's own.
    const TGrantee& managed = SessionRecord.Managed;
    // A name that was typed or is known from grants alone is not in m_serverUsers and so cannot be
    // dropped. The binary search needs that list in ascending order.
    return SessionRecord.ManagesUsers && managed.Kind == GranteeUser &&
           managed.Name != SessionRecord.ConnectedUser && managed.Name != "SYSDBA" &&
           std::binary_search(m_serverUsers.begin(), m_serverUsers.end(), managed.Name);
}

void TForm1::NewUser()
{
    if (!SessionRecord.ManagesUsers || GetAlias().empty())
        return;
    // The password lives only here and in the statement that sends it: never in a message, a
    // setting or the record.
    std::string typed, password, repeated;
    const TWipeOnExit wipePassword(password);
    const TWipeOnExit wipeRepeated(repeated);
    TGrantee user;
    for (;;) {
        WipeSecret(password);
        WipeSecret(repeated);
        if (!Dialogs().NewUserPrompt(GetAlias(), typed, password, repeated))
            return;
        const std::string refused = RefusedNewUser(typed, password, repeated, m_serverUsers, user);
        if (refused.empty())
            break;
        Dialogs().ShowError(refused);
    }
    const std::string shown = UserInText(user.Name);
    if (Dialogs().MessageBox("Create the user " + shown + " on the server of database \"" + GetAlias() +
                                 "\"?\r\n\r\n" + shown +
                                 " can then log in to the databases of that server with the password typed.",
                             std::string(), mbYesNo) != mrYes)
        return;
    try {
        const TBusyCursor busy;
        TServerUsers(GetAlias()).Create(user.Name, password);
    } catch (const EDBEngineError& e) {
        if (!e.ConnectionLost()) {
            Dialogs().ShowError("The user " + shown + " was not created:\r\n" + e.what());
            return;
        }
        if (OfferReconnect(std::string(e.what()) + "\r\n\r\nWhether the user " + shown +
                           " was created is not known: the list shows the server's users as they are now."))
            ReloadUsers();
        return;
    } catch (const EDatabaseError& e) {
        Dialogs().ShowError("The user " + shown + " was not created:\r\n" + e.what());
        return;
    }
    WipeSecret(password);
    WipeSecret(repeated);
    ShowStatus("Created the user " + shown + ".");
    WithConnection([this] { ReloadUsers(); }, "users");
    // Managed at once, as if chosen in the list: pending edits go only when the answer says so.
    SelectGrantee(user);
    cb_userClick();
}

void TForm1::DropUser()
{
    if (!MayDropManaged())
        return;
    const TGrantee user = SessionRecord.Managed;
    const std::string shown = UserInText(user.Name);
    // Firebird removes the login only: the privileges naming the user stay in every database.
    if (Dialogs().MessageBox(
            "Drop the user " + shown + " from the server of database \"" + GetAlias() + "\"?\r\n\r\n" +
                shown + " can then no longer log in. Firebird does not remove the privileges of " + shown +
                ": in this database they stay in the catalog, and a user created again under "
                "this name holds them again.",
            std::string(), mbNoYes) != mrYes)
        return;
    const TServerUsers users(GetAlias());
    TRevokeAllTrial held;
    WithConnection(
        [&] {
            const TBusyCursor busy;
            held = users.TryRevokeAll(user.Name);
        },
        "drop user");
    bool revoke = false;
    if (held.Held > 0) {
        std::string offer = "Revoke also the " + Privileges(held.Held) + " that " + shown +
                            " holds in this database, from every grantor?";
        if (held.Cascaded > 0)
            offer += "\r\n\r\nWith them Firebird revokes " + Privileges(held.Cascaded) + " that " + shown +
                     " passed on.";
        offer += "\r\n\r\nNo drops the user only.";
        revoke = Dialogs().MessageBox(offer, std::string(), mbNoYes) == mrYes;
    }
    // The grid is read anew after a revoke: pending edits go only when the answer says so.
    if (revoke && !MayDiscardEdits())
        return;
    int stays = 0;
    try {
        const TBusyCursor busy;
        stays = users.Drop(user.Name, revoke);
    } catch (const EDBEngineError& e) {
        if (!e.ConnectionLost()) {
            Dialogs().ShowError("The user " + shown + " was not dropped:\r\n" + e.what());
            return;
        }
        if (OfferReconnect(std::string(e.what()) + "\r\n\r\nWhether the user " + shown +
                           " was dropped is not known: the list shows the server's users as they are now.")) {
            ReloadUsers();
            if (revoke)
                LoadPrivileges(SessionRecord.Managed);
        }
        return;
    }
    ShowStatus(revoke      ? "Dropped the user " + shown + " and revoked its privileges here."
               : held.Held ? "Dropped the user " + shown + "; its privileges here stay."
                           : "Dropped the user " + shown + ".");
    // Without the revoke the grid stays: what it shows is still in the catalog.
    WithConnection(
        [&] {
            ReloadUsers();
            if (revoke)
                LoadPrivileges(SessionRecord.Managed);
        },
        "users");
    if (revoke && stays > 0)
        Dialogs().MessageBox(shown + " still holds " + Privileges(stays) +
                                 " in this database: Firebird did not revoke them.",
                             std::string(), mbOK);
}

// --- Apply ---

void TForm1::Button3D3Click()
{
    // Edits of a grid that was not read in full are never written.
    if (!m_loaded)
        return;
    const TBusyCursor busy;
    TChangeWriter writer(GetAlias());
    writer.BeforeCommit = BeforeCommit;
    const TGrantee managed = ManagedGrantee();
    TApplyResult result;
    bool reload = false;
    try {
        // The server says who runs the connection: apply writes as that user, and the grid must
        // show that user's grants as the editable ones.
        const std::string connected = GetLoginUser();
        if (connected != SessionRecord.ConnectedUser) {
            LoggedInAgain();
            return;
        }
        // All or nothing unless the user says otherwise (ApplyAllOrNothing).
        const TApplyOutcome outcome = ApplyAllOrNothing(writer, AccList, managed, connected, result);
        if (outcome == TApplyOutcome::Cancelled)
            return;
        reload = outcome == TApplyOutcome::Reload;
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
        const std::string kept = "\r\n\r\nNothing was written; the edits are kept.";
        // Once the other session ends the same edits may go through; by default they only stay.
        if (e.LockConflict()) {
            if (Dialogs().MessageBox(e.what() + kept + "\r\n\r\nTry again?", std::string(), mbNoYes) == mrYes)
                Button3D3Click();
            return;
        }
        if (e.ConnectionLost()) {
            OfferReconnect(e.what() + kept);
        } else if (!e.Items().empty()) {
            std::string details;
            Dialogs().ShowError(e.Head() + BoundedList(e.Items(), details) + kept, details);
        } else {
            Dialogs().ShowError(e.what() + kept);
        }
        return;
    } catch (const EDBEngineError& e) {
        if (!e.ConnectionLost())
            throw;
        OfferReconnect(std::string(e.what()) + "\r\n\r\nNothing was written; the edits are kept.");
        return;
    }
    if (reload) {
        WithConnection([&] { LoadPrivileges(managed); }, "privileges");
        return;
    }
    AfterApply(managed, result);
}

void TForm1::AfterApply(const TGrantee& managed, const TApplyResult& result)
{
    const std::string applied = result.Statements == 0
                                    ? std::string()
                                    : "Applied " + std::to_string(result.Statements) +
                                          (result.Statements == 1 ? " change" : " changes") + " to " +
                                          ShownName(managed.Name) + ".";
    ShowStatus(applied);
    if (result.Statements > 0 && managed == m_unused) {
        m_unused = TGrantee{};
        RememberChoice();
    }
    if (!result.Cascaded.empty()) {
        std::string details;
        const std::string list = CascadeList(result.Cascaded, details);
        Dialogs().MessageBox(applied + " With them Firebird revoked " +
                                 std::to_string(result.Cascaded.size()) +
                                 (result.Cascaded.size() == 1 ? " privilege" : " privileges") + " that " +
                                 ShownName(managed.Name) + " had passed on:" + list,
                             std::string(), mbOK, details);
    }
    // Committed: only the changed objects' rows can differ from the list, and they were read back
    // before the commit.
    if (result.Stale.empty()) {
        SettleAcc(AccList, result.Written, SessionRecord.ConnectedUser);
        AccModel->RecordsChanged();
        return;
    }
    // Left out as the user chose: the written objects show what the database holds now, the
    // others keep their edits until a reload.
    ShowStatus(applied + " The edits of " + std::to_string(result.Stale.size()) +
               (result.Stale.size() == 1 ? " object" : " objects") +
               " another session changed are kept, not written.");
    SettleAcc(AccList, result.Written, SessionRecord.ConnectedUser, result.Stale);
    AccModel->RecordsChanged();
}

// --- The window itself ---

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == SG && event->type() == QEvent::KeyPress) {
        // Stays false when the handler fails, and the key then goes on to the grid.
        bool used = false;
        Guarded([&] { used = SGKeyDown(static_cast<QKeyEvent*>(event)); });
        if (used)
            return true;
    }
    if (watched == lb_managedKind && event->type() == QEvent::ContextMenu) {
        // At the pointer, or from the keyboard under the row, where it stays inside the window.
        const auto* asked = static_cast<QContextMenuEvent*>(event);
        const QPoint at = asked->reason() == QContextMenuEvent::Mouse
                              ? asked->globalPos()
                              : lb_managedKind->mapToGlobal(QPoint(0, lb_managedKind->height()));
        Guarded([&] {
            const QList<QAction*> menu = UserMenu();
            if (!menu.isEmpty())
                Dialogs().ShowMenu(at, menu);
        });
        // The event is used up also when the menu is empty or fails, so it does not travel on to
        // the parent widget.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOut();
}

void TForm1::showEvent(QShowEvent* event)
{
    // Centred on the screen when first shown.
    if (!m_placed && !isMaximized()) {
        // Centring happens once, so a window hidden and shown again stays where the user put it. A
        // window first shown maximized leaves the flag unset and is centred when it is next shown
        // at normal size.
        m_placed = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            // On an area of 1920 by 1040 starting at 0, 0, a window of 800 by 600 goes to 560,
            // 220; the size is kept.
            setGeometry(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2,
                        width(), height());
        }
    }
    QWidget::showEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Ended by a signal, the program asks nothing: the edits are not written, and that was asked.
    if (!Application().Exiting()) {
        // Preset to true so that a failure while asking does not leave a window that cannot be
        // closed.
        bool discard = true;
        Guarded([&] { discard = MayDiscardEdits(); });
        if (!discard) {
            // The ignored event keeps the window open. The return matters too, since the base
            // class would accept the event.
            event->ignore();
            return;
        }
    }
    QWidget::closeEvent(event);
}

void TForm1::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    FillRect(painter, rect(), clBtnFace);
}
