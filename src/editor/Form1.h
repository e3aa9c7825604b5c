#pragma once

#include "privileges/AccList.h"
#include "privileges/SessionRecord.h"

#include <QList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QScrollArea;
class TAccModel;
class TAccessView;
class TCompareView;
class TDatabaseStep;
class TButton3D;
class TClassicGroupBox;
class TClassicPanel;
class TPicPanel;
class TPrivilegeGrid;
class TShadowPanel;
class TText3DPanel;
struct TApplyResult;

// The caption of the main window: the product name and version.
std::string ProductCaption();

// The main window. Its controls are built in code (Form1Layout.cpp) with the classic layout's
// names, places and looks; its handlers keep the classic names and are connected with typed
// connections. The state of the work is one record (SessionRecord): alias, connected user and
// managed grantee, which the captions show and the grid, its edits and apply read. The catalog
// reader and the change writer do the database work; the handlers move their results into the
// record, the list and the controls.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    // Builds the window at its classic size (460 x 491); FormCreate runs before this returns.
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // --- Controls the handlers use; every control's object name is its classic name ---
    QComboBox* cb_alias = nullptr;
    TText3DPanel* lb_alias = nullptr;
    TText3DPanel* lb_user = nullptr;
    QComboBox* cb_user = nullptr;
    TText3DPanel* lb_mngusr = nullptr;
    TText3DPanel* lb_managedKind = nullptr; // the row's caption: " user name", " role", " procedure"...
    QLineEdit* e_user = nullptr;
    TPrivilegeGrid* SG = nullptr;
    TText3DPanel* lb_grant = nullptr;  // its font is the grid's check-mark font
    TText3DPanel* lb_proc = nullptr;   // its font is the grid's icon font
    TButton3D* Button3D1 = nullptr;    // "grant sel "
    TButton3D* Button3D2 = nullptr;    // "revoke sel "
    TButton3D* Button3D3 = nullptr;    // "apply "
    TButton3D* Button3D4 = nullptr;    // "reload "
    TButton3D* Button3D5 = nullptr;    // " ..." beside "to database"
    TButton3D* Button3D6 = nullptr;    // " ..." beside "as user"
    TButton3D* Button3D7 = nullptr;    // " ..." beside "user name"
    TButton3D* Button3D8 = nullptr;    // "+" beside "add new user"
    TButton3D* Button3D9 = nullptr;    // "EXIT"
    TText3DPanel* lb_status = nullptr; // what the last action did, beside EXIT
    QScrollArea* Legend = nullptr;     // the legend's entries, which scroll where they do not fit
    // The grid's pages: objects, roles (membership), metadata privileges.
    TButton3D* tb_objects = nullptr;
    TButton3D* tb_roles = nullptr;
    TButton3D* tb_metadata = nullptr;

    // --- State ---
    TSessionRecord SessionRecord;
    // The managed grantee's privileges, one record per grid row, and the grid's model over them.
    TAccList AccList;
    TAccModel* AccModel = nullptr;
    // The cell of the latest mouse press on the grid; -1 on an axis outside the cells.
    int ClickCol = 0;
    int ClickRow = 0;
    // Runs right before an apply commits; a place to cut the connection in tests.
    std::function<void()> BeforeCommit;
    // Runs before each step of the window that talks to the database, with the step's name ("users",
    // "login user", "privileges", "pending sql"...); a place to cut the connection in tests.
    std::function<void(const std::string& step)> BeforeStep;
    // The grantee of cb_user's current item; cb_user lists each grantee's name and kind.
    TGrantee ManagedGrantee() const;

    // --- Catalog reader operations ---
    std::string GetAlias() const;
    // The user the server runs the connection under (asks the server).
    std::string GetLoginUser() const;
    // Lists the aliases anew, keeping the chosen one, and says in a message box what was wrong with
    // the alias file.
    void LoadAliases();
    // Clears cb_user before its query, then lists every grantee and every user of the server the
    // connected user may see, by name, then kind.
    void LoadUsers();
    // Rebuilds AccList with the connected user's grants shown first; the grid shows it anew.
    void LoadPrivileges(const TGrantee& grantee);

    // --- Window handlers ---
    void FormCreate();                   // the shortcuts, the alias list
    void cb_aliasClick(QObject* sender); // an alias chosen in the list: log in, list its grantees
    void lb_aliasClick();                // "to database" or its " ...": list the aliases anew, open
    void Button3D6Click();               // " ..." beside "as user": log in again
    void cb_userClick();                 // a grantee chosen: load their privileges into the grid
    void Button3D7Click();               // " ..." beside "user name": open the grantee list
    void Button3D8Click();               // "+" beside "add new user", or Enter there: manage the name
    void Button3D9Click();               // "EXIT": close the window

    // --- Grid handlers ---
    // Remembers the cell pressed.
    void SGMouseDown(Qt::MouseButton button, int col, int row);
    void SGDblClick(); // switches the privilege of the cell double-clicked
    // Space and Enter switch the current cell, Ctrl+A selects every privilege cell, Esc ends a
    // search. Returns whether it used the key.
    bool SGKeyDown(QKeyEvent* event);
    // Letters typed in the grid find the next object whose name holds them.
    void SGKeyPress(const QString& text);
    void Button3D1Click(); // "grant sel ": set every privilege of the selection
    void Button3D2Click(); // "revoke sel ": clear every privilege of the selection
    void Button3D4Click(); // "reload ": drop the edits and read the grantee again
    // "objects", "roles", "metadata" above the grid (Ctrl+1, 2, 3): which records the grid shows.
    void ShowPage(TGridPage page);

    // --- Apply ---
    void Button3D3Click(); // "apply ": write the edits in one transaction

    // --- Working faster ---
    // Chooses the alias (the login prompt shows), then manages the grantee, if one is given.
    // Returns false when the alias is no INTRBASE alias of the list.
    bool StartWith(const std::string& alias, const std::optional<TGrantee>& grantee = std::nullopt);
    // The grid's context menu, as the right mouse button, the Menu key and Shift+F10 open it.
    QList<QAction*> GridMenu();
    // What apply would run now, in a read-only window with a Copy button.
    void ShowPendingSql();
    // The managed grantee's privileges from every grantor as loaded, to the clipboard as the grant
    // script --print-grants writes (GranteeScriptText).
    void CopyGrantsAsSql();
    // "Who has access" to the object of the menu's row, or of the current row (Ctrl+Shift+A): a
    // view beside the window, from which a grantee can be managed.
    void WhoHasAccess();
    TAccessView* AccessView = nullptr;
    // "Make like...": the managed grantee gets what another grantee holds, as pending edits.
    void MakeLike();
    // "Compare with...": the managed grantee and another side by side, in a view beside the window.
    void CompareWith();
    // "Load desired state...": asks for a desired state file (a grant script, as --plan reads it)
    // and makes its grants to the managed grantee pending edits, as Make like does
    // (Form1DesiredState.cpp).
    void LoadDesiredState();
    TCompareView* CompareView = nullptr;
    // Finds the next (or previous) object whose name holds the text, from the current row on;
    // false when none does.
    bool FindObject(const std::string& text, bool forward);

    // --- Users of the server: offered only where the server lets the connected user manage them ---
    // The menu of the user picker's row: "New user on the server...", and "Drop user X..." for a
    // managed user of the server other than the connected one. Empty for anybody else.
    QList<QAction*> UserMenu();
    // Asks for the name and the password typed twice, then, after a question, creates the user,
    // lists the users anew and manages the new one (asking before pending edits are dropped).
    void NewUser();
    // After a question whose default is No, drops the managed user from the server; offers to
    // revoke its privileges in this database as well (default No), which Firebird leaves otherwise.
    // Lists the users anew; the grid is read anew only after a revoke.
    void DropUser();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Form1Layout.cpp: every control with its classic place and look, the tab order and the names
    // assistive technology reads.
    void BuildControls();
    // Places what takes the room beyond the classic size: the grid and its name column grow, the
    // legend and EXIT keep to the right, the buttons under the grid and the bottom band to the
    // bottom.
    void LayOut();
    void ConnectHandlers();
    // Runs a handler as every event's handler runs: an error ends it and is shown.
    void Guarded(const std::function<void()>& handler);

    // Sets or clears the privileges of the selection; over the whole grid after a question.
    void SetSelection(bool value);
    // With pending edits, asks whether to discard them (default No); true when there are none or
    // the answer is Yes.
    bool MayDiscardEdits();
    void ShowStatus(const std::string& text);
    void ClearUsers();
    // Shows the alias and, unless none is chosen, connects (the login prompt), lists the grantees
    // and makes the login user the managed one; false when no alias is chosen.
    bool ConnectAlias(QObject* sender);
    // Makes the grantee cb_user's current item, listing it in its place when it is not listed.
    void SelectGrantee(const TGrantee& grantee);
    // The captions show the record.
    void ShowSession();
    // "user name" shows the managed grantee's name, and its kind beside it.
    void ShowManaged();
    // Lists the grantee in cb_user at the row: its name, and its kind in a column of its own.
    void InsertGranteeItem(int row, const TGrantee& grantee);
    // Lists the grantees anew, the managed one still chosen.
    void ReloadUsers();
    // Reads what the connected user may do: grant anything, manage the server's users.
    void ReadRights();
    // Whether "Drop user" is offered for the managed grantee.
    bool MayDropManaged() const;
    // Runs an action on the database, the step named for BeforeStep; when the connection turns out
    // lost, says so, offers to log in again and runs it once more.
    void WithConnection(const std::function<void()>& action, const char* step = "");
    // Says the connection to the alias and the database it reaches is lost (what happened first)
    // and asks whether to log in again; logs in on Yes. Returns whether connected again.
    bool OfferReconnect(const std::string& what);
    // After a login that did not come through the alias list: the record takes the user the server
    // now runs the connection under. Logged in as another user, the grid is read anew for that
    // user, and edits made as the previous one are dropped with a word.
    void LoggedInAgain();
    // The end of an apply that wrote what it could: reloads, asking first about objects another
    // session changed meanwhile.
    void AfterApply(const TGrantee& managed, const TApplyResult& result);
    void ToggleCell(int col, int row);
    // The heads above the grid name the page's columns.
    void ShowHeads();
    void ShowFindText(bool typing);
    void RememberChoice();

    // The controls LayOut moves, besides the public ones.
    TPicPanel* PicPanel1 = nullptr;
    TPicPanel* PicPanel2 = nullptr;
    TPicPanel* PicPanel3 = nullptr;
    TClassicGroupBox* GroupBox3 = nullptr;
    TText3DPanel* Text3DPanel10 = nullptr; // the "OBJECT" head over the name column
    // The heads of the grid's columns, by column.
    std::vector<TText3DPanel*> m_heads;
    // Heads of the privilege columns and the legend, with their classic left edges.
    std::vector<std::pair<QWidget*, int>> m_rightOfNames;

    // The commands of the keyboard and the context menu.
    QAction* m_pendingSql = nullptr;
    QAction* m_copyGrants = nullptr;
    QAction* m_whoHasAccess = nullptr;
    QAction* m_makeLike = nullptr;
    QAction* m_compareWith = nullptr;
    QAction* m_loadDesired = nullptr;
    // Asks for another grantee of the database, by name or KIND:NAME; none when cancelled or
    // when the answer names none (the error said).
    std::optional<TGrantee> AskOtherGrantee(const std::string& caption, const std::string& prompt);
    // Moves a view that stays open beside the window next to it.
    void PlaceBeside(QWidget* view) const;
    // The row the open context menu was asked for; -1 while none is open.
    int m_accessRow = -1;
    QAction* m_grantSelection = nullptr;
    QAction* m_revokeSelection = nullptr;
    QAction* m_reload = nullptr;
    QAction* m_apply = nullptr;
    QAction* m_newUser = nullptr;
    QAction* m_dropUser = nullptr;
    QAction* m_separators[2] = {};
    QAction* m_pages[GridPageCount] = {};
    // The menu's actions of the cell it was opened on (revoking in another grantor's name).
    QObject* m_cellActions = nullptr;
    int m_menuCol = -1;
    int m_menuRow = -1;

    // The grantee of each item of cb_user, in the same order.
    std::vector<TGrantee> m_grantees;
    // The users of the server's security database the last listing saw, in binary order.
    std::vector<std::string> m_serverUsers;
    // The aliases whose server was said to be newer than any known.
    std::set<std::string> m_dialectsNoted;
    // A grantee typed under "add new user" that nothing was written for yet.
    TGrantee m_unused{std::string(), -1};
    // Whether AccList is what the last LoadPrivileges read in full; apply writes nothing else.
    bool m_loaded = false;
    bool m_placed = false;
    // The logins made when the record last took the connected user from the server.
    int m_loginsSeen = 0;
    // Find as you type: the text typed so far (shown in the caption) and when its last letter came.
    std::string m_findText;
    std::int64_t m_findTypedAt = 0;
    // The alias file's stamp and report last listed: its problems are told once per change.
    std::string m_aliasFileTold;
    // Where the aliases were looked for, when the last listing found none and nothing wrong.
    std::string m_aliasesUnlisted;
    // Runs the database's waits off the window's thread, with Cancel in the status area.
    std::unique_ptr<TDatabaseStep> m_databaseStep;
};
