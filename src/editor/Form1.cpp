#include "editor/Form1.h"

#include "components/Button3D.h"
#include "components/Text3DPanel.h"
#include "editor/LoginPrompt.h"
#include "editor/PrivilegeGrid.h"
#include "editor/Settings.h"
#include "engine/session/DBEngineError.h"
#include "engine/session/Session.h"
#include "privileges/AccModel.h"
#include "privileges/CatalogReader.h"
#include "privileges/ChangeWriter.h"
#include "privileges/GrantScript.h"
#include "privileges/TypedName.h"
#include "text/UnicodeText.h"
#include "toolkit/core/Application.h"
#include "toolkit/core/BusyCursor.h"
#include "toolkit/dialogs/DialogService.h"
#include "toolkit/graphics/ClassicPaint.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QShortcut>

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

// How many cells apply would write for the user.
int PendingCells(const TAccList& list, const std::string& user)
{
    int count = 0;
    for (const int index : list.Touched())
        for (int col = FirstPrivilegeCol; col <= LastPrivilegeCol; ++col)
            count += IsPending(list.Items(index), ColToPriv(col), user) ? 1 : 0;
    return count;
}

} // namespace

std::string ProductCaption()
{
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
    Guarded([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

void TForm1::Guarded(const std::function<void()>& handler)
{
    Application().Guard(handler);
}

void TForm1::ConnectHandlers()
{
    // Every handler runs inside the guard: an error ends it and is shown, the window goes on.
    const auto on = [this](auto* sender, auto signal, void (TForm1::*handler)()) {
        connect(sender, signal, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
    };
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
    connect(SG, &TPrivilegeGrid::MousePressed, this, [this](Qt::MouseButton button, int col, int row) {
        Guarded([&] { SGMouseDown(button, col, row); });
    });
    connect(SG, &TPrivilegeGrid::Typed, this,
            [this](const QString& text) { Guarded([&] { SGKeyPress(text); }); });
    connect(SG, &TPrivilegeGrid::ContextMenuAsked, this,
            [this](const QPoint& at) { Guarded([&] { Dialogs().ShowMenu(at, GridMenu()); }); });
    SG->installEventFilter(this);

    // The pickers open their lists from the keyboard as combo boxes do.
    for (TButton3D* picker : {Button3D5, Button3D7}) {
        for (const QKeySequence keys : {QKeySequence(Qt::ALT | Qt::Key_Down), QKeySequence(Qt::Key_F4)}) {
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
    const std::string problems = TCatalogReader::LoadAliases(aliases);
    for (const std::string& alias : aliases)
        cb_alias->addItem(TextToQString(alias));
    // A new listing keeps the chosen alias while the file still has it; a list box keeps no choice
    // until one is made.
    cb_alias->setCurrentIndex(cb_alias->findText(TextToQString(current), Qt::MatchExactly));
    if (!problems.empty())
        Dialogs().MessageBox(problems, std::string(), mbOK);
}

void TForm1::ClearUsers()
{
    cb_user->clear();
    m_grantees.clear();
}

void TForm1::LoadUsers()
{
    ClearUsers();
    std::vector<TGrantee> grantees;
    TCatalogReader(GetAlias()).LoadUsers(grantees);
    QStringList names;
    names.reserve(static_cast<qsizetype>(grantees.size()));
    for (const TGrantee& grantee : grantees)
        names.push_back(TextToQString(grantee.DisplayName()));
    cb_user->addItems(names);
    cb_user->setCurrentIndex(-1);
    m_grantees = std::move(grantees);
}

void TForm1::LoadPrivileges(const TGrantee& grantee)
{
    // A load cut short leaves a list that is not the catalog's: until the next load completes,
    // apply writes nothing.
    const TBusyCursor busy;
    m_loaded = false;
    {
        const TAccModel::TReload reload(*AccModel);
        TCatalogReader(GetAlias()).LoadPrivileges(grantee, SessionRecord.ConnectedUser, AccList);
    }
    m_loaded = true;
}

TGrantee TForm1::ManagedGrantee() const
{
    const int index = cb_user->currentIndex();
    if (index >= 0 && static_cast<std::size_t>(index) < m_grantees.size() &&
        cb_user->count() == static_cast<int>(m_grantees.size()))
        return m_grantees[static_cast<std::size_t>(index)];
    return TGrantee{QStringToText(cb_user->currentText()), GranteeUser};
}

void TForm1::SelectGrantee(const TGrantee& grantee)
{
    const auto found = std::find(m_grantees.begin(), m_grantees.end(), grantee);
    int index = static_cast<int>(found - m_grantees.begin());
    if (found == m_grantees.end()) {
        cb_user->addItem(TextToQString(grantee.DisplayName()));
        index = cb_user->count() - 1;
        m_grantees.push_back(grantee);
    }
    cb_user->setCurrentIndex(index);
}

void TForm1::ShowSession()
{
    ShowValue(lb_alias, SessionRecord.Alias);
    ShowValue(lb_user, SessionRecord.ConnectedUser);
    ShowValue(lb_mngusr,
              SessionRecord.Managed.Name.empty() ? std::string() : SessionRecord.Managed.DisplayName());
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
    m_grantSelection = command(QStringLiteral("Grant selection"), QKeySequence(), &TForm1::Button3D1Click);
    m_revokeSelection = command(QStringLiteral("Revoke selection"), QKeySequence(), &TForm1::Button3D2Click);
    m_reload = command(QStringLiteral("Reload"), QKeySequence(Qt::Key_F5), &TForm1::Button3D4Click);
    m_apply = command(QStringLiteral("Apply"), QKeySequence(Qt::CTRL | Qt::Key_S), &TForm1::Button3D3Click);
    for (QAction*& line : m_separators) {
        line = new QAction(this);
        line->setSeparator(true);
    }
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

bool TForm1::StartWith(const std::string& alias, const std::string& user)
{
    int index = -1;
    for (int i = 0; i < cb_alias->count() && index < 0; ++i)
        if (SameText(QStringToText(cb_alias->itemText(i)), alias))
            index = i;
    if (index < 0)
        return false;
    cb_alias->setCurrentIndex(index);
    if (user.empty()) {
        Guarded([this] { cb_aliasClick(cb_alias); });
        return true;
    }
    Guarded([&] {
        if (!ConnectAlias(cb_alias))
            return;
        // The grantee asked for is managed at once; the login user's grid is not loaded first.
        WithConnection([&] { SelectGrantee(TCatalogReader(GetAlias()).ShownGrantee(user)); });
        cb_userClick();
    });
    return true;
}

void TForm1::RememberChoice()
{
    WriteSettings({{"LastAlias", GetAlias()}, {"LastGrantee", TypedForm(ManagedGrantee())}});
}

bool TForm1::ConnectAlias(QObject* sender)
{
    const std::string alias = QStringToText(cb_alias->currentText());
    if (sender != nullptr) {
        // Choosing an alias always connects anew, also the current one.
        if (TDatabase* database = Session().FindDatabase(alias); database != nullptr && database->Connected())
            database->Close();
    }
    if (alias != SessionRecord.Alias) {
        // The grid belongs to the previous alias until the new one is read: apply writes none of it.
        m_loaded = false;
        SessionRecord.Alias = alias;
    }
    ShowValue(lb_alias, alias);
    if (alias.empty()) {
        ClearUsers();
        return false;
    }
    WithConnection([this] { LoadUsers(); });
    SessionRecord.ConnectedUser = GetLoginUser();
    m_loginsSeen = LoginCount();
    ShowValue(lb_user, SessionRecord.ConnectedUser);
    return true;
}

void TForm1::cb_aliasClick(QObject* sender)
{
    if (!ConnectAlias(sender))
        return;
    SelectGrantee(TGrantee{SessionRecord.ConnectedUser, GranteeUser});
    SessionRecord.Managed = ManagedGrantee();
    WithConnection([this] { LoadPrivileges(SessionRecord.Managed); });
    ShowValue(lb_mngusr, SessionRecord.Managed.DisplayName());
    if (m_loaded)
        RememberChoice();
}

void TForm1::lb_aliasClick()
{
    // The file may have changed since the last listing: it is read again.
    LoadAliases();
    cb_alias->showPopup();
}

void TForm1::Button3D6Click()
{
    if (GetAlias().empty())
        return;
    TDatabase* database = Session().FindDatabase(GetAlias());
    if (database == nullptr)
        return;
    database->Reopen();
    cb_aliasClick(nullptr);
}

void TForm1::cb_userClick()
{
    SessionRecord.Managed = ManagedGrantee();
    ShowValue(lb_mngusr, SessionRecord.Managed.DisplayName());
    WithConnection([this] { LoadPrivileges(SessionRecord.Managed); });
    if (m_loaded)
        RememberChoice();
}

void TForm1::Button3D7Click()
{
    cb_user->showPopup();
}

void TForm1::Button3D8Click()
{
    const std::string name = TypedName(QStringToText(e_user->text()));
    if (name.empty())
        return;
    WithConnection([&] { SelectGrantee(TCatalogReader(GetAlias()).TypedGrantee(name)); });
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
    ClickCol = col;
    ClickRow = row;
}

void TForm1::SGDblClick()
{
    ToggleCell(ClickCol, ClickRow);
}

void TForm1::ToggleCell(int col, int row)
{
    if (col < FirstPrivilegeCol || col > LastPrivilegeCol || row < 0 || row >= AccList.Count())
        return;
    AccModel->Toggle(row, col);
}

bool TForm1::SGKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        ToggleCell(SG->Col(), SG->Row());
        return true;
    case Qt::Key_A:
        if ((event->modifiers() & Qt::ControlModifier) && AccList.Count() > 0) {
            SG->SetSelection(FirstPrivilegeCol, 0, LastPrivilegeCol, AccList.Count() - 1);
            return true;
        }
        return false;
    case Qt::Key_Escape:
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
    setWindowTitle(TextToQString(typing && !m_findText.empty() ? plain + " - find: " + m_findText : plain));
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
            SG->SetCurrent(SG->Col() >= FirstPrivilegeCol ? SG->Col() : FirstPrivilegeCol, row);
            return true;
        }
    }
    return false;
}

QList<QAction*> TForm1::GridMenu()
{
    const bool loaded = m_loaded && !GetAlias().empty();
    for (QAction* action :
         {m_pendingSql, m_copyGrants, m_grantSelection, m_revokeSelection, m_reload, m_apply})
        action->setEnabled(loaded);
    return {m_pendingSql,      m_copyGrants,    m_separators[0], m_grantSelection,
            m_revokeSelection, m_separators[1], m_reload,        m_apply};
}

void TForm1::ShowPendingSql()
{
    const TBusyCursor busy;
    std::string text;
    std::vector<const TAccRec*> stale;
    for (const std::string& statement :
         TChangeWriter(GetAlias()).Statements(AccList, ManagedGrantee(), SessionRecord.ConnectedUser, &stale))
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
    for (const std::string& statement : GrantScript(AccList, ManagedGrantee(), SessionRecord.ConnectedUser))
        text += statement + "\n";
    QGuiApplication::clipboard()->setText(TextToQString(text));
}

void TForm1::SetSelection(bool value, const std::string& question)
{
    const QRect selection = SG->Selection();
    if (selection.width() == 1 && selection.height() == 1) {
        if (Dialogs().MessageBox(question, std::string(), mbYesNo) == mrYes)
            AccModel->SetPrivileges(FirstPrivilegeCol, 0, LastPrivilegeCol, AccList.Count() - 1, value);
    } else {
        AccModel->SetPrivileges(selection.left(), selection.top(), selection.right(), selection.bottom(),
                                value);
    }
}

void TForm1::Button3D1Click()
{
    SetSelection(true, "No active selection!\rDo you want grant all options?");
}

void TForm1::Button3D2Click()
{
    SetSelection(false, "No active selection!\rDo you want revoke all options?");
}

void TForm1::Button3D4Click()
{
    WithConnection([this] { LoadPrivileges(ManagedGrantee()); });
}

void TForm1::WithConnection(const std::function<void()>& action)
{
    try {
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
    const std::string question =
        "The connection to database \"" + GetAlias() + "\" was lost:\r\n" + what + "\r\n\r\nLog in again?";
    if (Dialogs().MessageBox(question, std::string(), mbYesNo) != mrYes)
        return false;
    // The engine closed the lost connection; this one asks for the login again.
    Session().OpenDatabase(GetAlias())->Open();
    LoggedInAgain();
    return true;
}

void TForm1::LoggedInAgain()
{
    const std::string before = SessionRecord.ConnectedUser;
    SessionRecord.ConnectedUser = GetLoginUser();
    m_loginsSeen = LoginCount();
    ShowValue(lb_user, SessionRecord.ConnectedUser);
    if (SessionRecord.ConnectedUser == before || !m_loaded)
        return;
    // The grid showed the previous user's grants as the ones to edit, and its edits were theirs:
    // read for this user, nobody's edit is written under a name that did not make it.
    const int pending = PendingCells(AccList, before);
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
    try {
        // The server says who runs the connection: apply writes as that user, and the grid must
        // show that user's grants as the editable ones.
        const std::string connected = GetLoginUser();
        if (connected != SessionRecord.ConnectedUser) {
            LoggedInAgain();
            return;
        }
        // Only a revoke can take away what the managed user granted on.
        const std::vector<const TAccRec*> revoked =
            managed.CanGrant() ? TChangeWriter::Revoked(AccList, connected) : std::vector<const TAccRec*>();
        if (!revoked.empty() && writer.HasGranted(managed.Name, revoked)) {
            const std::string warning = "Changing access rights to user \"" + managed.DisplayName() +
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
        SettleAcc(AccList, result.Written, SessionRecord.ConnectedUser);
        AccModel->RecordsChanged();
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
    SettleAcc(AccList, result.Written, SessionRecord.ConnectedUser, result.Stale);
    AccModel->RecordsChanged();
}

// --- The window itself ---

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == SG && event->type() == QEvent::KeyPress) {
        bool used = false;
        Guarded([&] { used = SGKeyDown(static_cast<QKeyEvent*>(event)); });
        if (used)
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
        m_placed = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            setGeometry(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2,
                        width(), height());
        }
    }
    QWidget::showEvent(event);
}

void TForm1::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    FillRect(painter, rect(), clBtnFace);
}
