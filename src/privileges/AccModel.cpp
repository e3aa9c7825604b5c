/*
 * Presents one page of the privilege list as a Qt table and passes the user's edits back to it.
 * Rows holds the list indexes of the records whose kind belongs to the page, and LetterOf turns a
 * column into the letter it means for a record's kind. Reads go from data to PrivilegeData or
 * Hint, which derive their answers from the record each time. Edits go through SetAcc or RevokeAs,
 * which apply the rules, and then dataChanged tells the views to read again.
 */
#include "privileges/AccModel.h"

#include "privileges/CatalogDialect.h"
#include "privileges/ChangeWriter.h"
#include "text/UnicodeText.h"

#include <algorithm>

namespace {

constexpr int ColumnCount = LastPrivilegeCol + 1;
constexpr int IconCol = 0;
constexpr int NameCol = 1;

// The privilege of a letter on an object of this kind, as hints name it; null where none.
const char* PrivilegeName(char letter, std::int32_t objType)
{
    if (letter == GrantOptionLetter)
        return objType == ObjTypeRole ? "admin option" : "grant option";
    const TPrivilegeDef* def = FindPrivilege(letter, objType);
    return def != nullptr ? def->Name : nullptr;
}

// A record as hints and the name column name it: a metadata class by what it is about.
std::string ShownObject(const TAccRec& rec)
{
    const TMetadataClass* cls = FindMetadataClass(rec.ObjType);
    return cls != nullptr ? cls->Label : rec.ObjName;
}

} // namespace

TAccModel::TAccModel(TAccList& list, const TSessionRecord& session, QObject* parent)
    : QAbstractTableModel(parent), m_list(list), m_session(session)
{
}

// An empty page still reports one row. It has no record behind it, so data answers nothing for it
// and edits ignore it. Code that walks records must therefore use RecordCount, not rowCount.
int TAccModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(RecordCount(), 1);
}

// Scans again only when the number of records differs from that of the last scan. Edits to letters
// leave the count alone and so cost no scan.
const std::vector<int>& TAccModel::Rows() const
{
    if (m_rowsOf != m_list.Count())
        FindRows();
    return m_rows;
}

void TAccModel::FindRows() const
{
    m_rowsOf = m_list.Count();
    m_rows.clear();
    for (int i = 0; i < m_list.Count(); ++i) {
        // A record whose kind is unknown appears on no page.
        const TObjectKind* kind = FindObjectKind(m_list.Items(i).ObjType);
        if (kind != nullptr && kind->Page == m_page)
            m_rows.push_back(i);
    }
}

// The page must be set before FindRows, which filters by it, and both must happen inside the reset
// so that views drop indexes into the old rows. The headings follow separately because their words
// depend on the page.
void TAccModel::SetPage(TGridPage page)
{
    if (page == m_page)
        return;
    beginResetModel();
    m_page = page;
    FindRows();
    endResetModel();
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

// Gives NoPriv for a letter the dialect lacks, which makes such a cell behave like one without a
// privilege. Without a dialect, letters pass unfiltered.
char TAccModel::LetterOf(const TAccRec& rec, int col) const
{
    const char letter = ColToPriv(col, rec.ObjType);
    return m_session.Dialect == nullptr || m_session.Dialect->Has(letter) ? letter : NoPriv;
}

int TAccModel::columnCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : ColumnCount;
}

Qt::ItemFlags TAccModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The kind and the name are shown, never chosen: the keyboard passes them by.
    if (index.column() < FirstPrivilegeCol)
        return Qt::ItemNeverHasChildren;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QVariant TAccModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section == IconCol)
        return QStringLiteral("kind");
    if (section == NameCol)
        return m_page == RolesPage      ? QStringLiteral("role")
               : m_page == MetadataPage ? QStringLiteral("class")
                                        : QStringLiteral("object");
    // The page's letter of the column, as on any record of the page.
    const std::int32_t kind = m_page == RolesPage      ? ObjTypeRole
                              : m_page == MetadataPage ? ObjTypeFirstClass + 1
                                                       : -1;
    const char letter = kind >= 0 ? ColToPriv(section, kind) : ColToPriv(section, ObjTypeRelation);
    if (section == GrantOptionCol)
        return m_page == RolesPage ? QStringLiteral("admin option") : QStringLiteral("grant option");
    // These two headings are fixed for the objects page and come before the test for NoPriv, so
    // they show whatever letter a relation has in those columns.
    if (m_page == ObjectsPage && section == UsageCol)
        return QStringLiteral("usage");
    if (m_page == ObjectsPage && section == UsageCol - 1)
        return QStringLiteral("execute");
    if (letter == NoPriv || (m_session.Dialect != nullptr && !m_session.Dialect->Has(letter)))
        return QVariant();
    const TPrivilegeDef* def = FindLetter(letter);
    return def != nullptr ? QString::fromLatin1(def->Name) : QVariant();
}

// Privilege cells answer custom roles, hints and accessible text, but not the display or check
// state role, so a stock delegate would draw them blank.
QVariant TAccModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !HasRecord(index.row()))
        return QVariant();
    const TAccRec& rec = Record(index.row());
    const int col = index.column();
    // Comes before the split by column because Hint covers every column itself.
    if (role == Qt::ToolTipRole) {
        const std::string hint = Hint(index.row(), col);
        return hint.empty() ? QVariant() : QVariant(TextToQString(hint));
    }
    if (col == IconCol) {
        if (role == KindRole)
            return rec.ObjType;
        if (role == ViewRole)
            return rec.IsView;
        if (role == Qt::AccessibleTextRole) {
            const TObjectKind* kind = FindObjectKind(rec.ObjType);
            return rec.IsView        ? QStringLiteral("view")
                   : kind != nullptr ? QString::fromLatin1(kind->Name)
                                     : QString();
        }
        return QVariant();
    }
    if (col == NameCol) {
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return TextToQString(ShownObject(rec));
        return QVariant();
    }
    if (col >= FirstPrivilegeCol && col <= LastPrivilegeCol)
        return PrivilegeData(rec, col, role);
    return QVariant();
}

// Works for NoPriv as well: a missing flag counts as no mark and a missing grantor as an empty
// name.
QVariant TAccModel::PrivilegeData(const TAccRec& rec, int col, int role) const
{
    const char letter = LetterOf(rec, col);
    const std::string& connected = m_session.ConnectedUser;
    const bool* flag = rec.Flag(letter);
    const bool mark = letter == GrantOptionLetter ? rec.GrantOpt : (flag != nullptr && *flag);
    const TSharedName* shown = letter == GrantOptionLetter ? nullptr : rec.Grantor(letter);
    const std::string grantor = shown != nullptr ? shown->str() : std::string();
    // G is the connected user's where their letters carry it; elsewhere it shows another
    // grantor's option, read-only.
    const bool own = letter == GrantOptionLetter ? rec.OwnWanted != 0 : grantor == connected;
    const bool applies = letter == GrantOptionLetter || FindPrivilege(letter, rec.ObjType) != nullptr;
    switch (role) {
    case LetterRole:
        return static_cast<int>(letter);
    case MarkRole:
        return mark;
    case OwnRole:
        return own;
    case GrantorRole:
        return TextToQString(grantor);
    case ColumnsOnlyRole:
        // Asked about the grantor shown, and only under a mark: an unmarked cell may still name a
        // grantor, since RefreshAcc keeps the user's name on a letter they switched off.
        return letter != GrantOptionLetter && mark && !rec.ColumnsOnly(letter, grantor).empty();
    case PendingRole:
        return IsPending(rec, letter, connected);
    case AppliesRole:
        return applies;
    case EditableRole:
        return MayEdit(rec, letter, connected);
    case InheritedRole:
        // A direct grant outranks an inherited one, so this is true only where the cell has no
        // mark.
        return !mark && applies && letter != GrantOptionLetter &&
               std::any_of(rec.Inherited.begin(), rec.Inherited.end(),
                           [letter](const TInheritedRow& row) { return row.Letter == letter; });
    // Built from the same values as the other roles, so that what is read aloud agrees with what
    // is shown. A letter that BOB granted gives its name and then ": held, granted by BOB,
    // read-only", with ", changed" added while an edit is pending.
    case Qt::AccessibleTextRole: {
        const char* name = PrivilegeName(letter, rec.ObjType);
        if (name == nullptr)
            return QString();
        std::string text = name;
        if (mark)
            text += own ? ": held, yours" : ": held, granted by " + grantor + ", read-only";
        else if (PrivilegeData(rec, col, InheritedRole).toBool())
            text += ": through a role or PUBLIC";
        else
            text += ": not held";
        if (!mark && !MayEdit(rec, letter, connected))
            text += ", you cannot grant it";
        if (IsPending(rec, letter, connected))
            text += ", changed";
        return TextToQString(text);
    }
    default:
        return QVariant();
    }
}

// Starts with the privilege's name, then adds a line for each grant, planned change, inherited
// source and the reason a cell is read-only. Nothing here is stored, so the hint follows each edit
// at once.
std::string TAccModel::Hint(int row, int col) const
{
    if (!HasRecord(row))
        return std::string();
    const TAccRec& rec = Record(row);
    const std::string& connected = m_session.ConnectedUser;
    const TObjectKind* kind = FindObjectKind(rec.ObjType);
    if (col == IconCol || col == NameCol) {
        const char* kindName = rec.IsView ? "view" : kind != nullptr ? kind->Name : nullptr;
        return ShownObject(rec) + (kindName != nullptr ? std::string(" (") + kindName + ")" : std::string());
    }
    if (col < FirstPrivilegeCol || col > LastPrivilegeCol)
        return std::string();
    const char letter = LetterOf(rec, col);
    const char* name = PrivilegeName(letter, rec.ObjType);
    if (name == nullptr)
        return std::string();
    std::string hint;
    // Each line brings its own leading break, so an empty hint means no lines, and the colon after
    // the name is added only when some follow.
    auto line = [&hint](const std::string& text) { hint += "\n" + text; };
    for (const TGrantRow& grant : rec.Grants) {
        // For G, rows of any letter count if they carry the option; for a letter, only its own
        // rows count.
        if (letter == GrantOptionLetter ? !grant.GrantOption : grant.Letter != letter)
            continue;
        std::string text;
        if (letter == GrantOptionLetter)
            text += PrivilegeName(grant.Letter, rec.ObjType) + std::string(", ");
        text += "granted by " + grant.Grantor.str();
        if (letter != GrantOptionLetter && grant.GrantOption)
            text += rec.ObjType == ObjTypeRole ? " with admin option" : " with grant option";
        if (!grant.Field.empty())
            text += ", column " + grant.Field.str();
        // Revoking marks a row to be taken back in another grantor's name. A row of the connected
        // user's has no such mark: it is to be revoked when the letter is held but no longer
        // wanted.
        if (letter != GrantOptionLetter && grant.Revoking)
            text += ", to be revoked as " + grant.Grantor.str();
        else if (letter != GrantOptionLetter && grant.Grantor == connected && !rec.Wants(letter))
            text += ", to be revoked";
        line(text);
    }
    // G ends here, as the lines below concern a single letter. An option edit is mentioned only
    // while the user wants a letter that can carry it.
    if (letter == GrantOptionLetter) {
        if (rec.OwnWanted == 0 && rec.GrantOpt)
            line("read-only: another grantor's option");
        else if (rec.OptionEdit >= 0 && rec.OwnWanted != 0)
            line(rec.OptionEdit == 1 ? "to be given to your letters" : "to be taken from your letters");
        return name + (hint.empty() ? std::string() : ":" + hint);
    }
    // A wanted letter not yet held is a new grant. If it is already held, the only thing left to
    // be pending is its option, which the second branch reports.
    if (rec.Wants(letter) && !rec.Holds(letter, connected))
        line("to be granted by " + connected +
             (rec.WantsOption(letter, connected) ? " with grant option" : ""));
    else if (rec.Wants(letter) && IsPending(rec, letter, connected))
        line(rec.WantsOption(letter, connected) ? "grant option to be given"
                                                : "grant option to be taken away");
    for (const TInheritedRow& through : rec.Inherited) {
        if (through.Letter == letter)
            line(through.Role ? "through the role " + through.Source.str() : std::string("through PUBLIC"));
    }
    // Another grantor's grant shows wherever the connected user's does not.
    const bool others = std::any_of(rec.Grants.begin(), rec.Grants.end(), [&](const TGrantRow& grant) {
        return grant.Letter == letter && !grant.Revoking && grant.Grantor != connected;
    });
    // At most one reason is given, the first that fits: another grantor's standing grant, then a
    // grantee the dialect does not let hold this kind, then the missing right to grant. Rows
    // marked for revoking do not count as standing.
    if (others && !rec.Wants(letter))
        line(m_session.Administrator ? "read-only; the menu revokes it in its grantor's name"
                                     : "read-only: another grantor's grant");
    else if (!others && m_session.Dialect != nullptr &&
             !GranteeMayHold(*m_session.Dialect, m_session.Managed.Kind, rec.ObjType))
        line(std::string(m_session.Dialect->Name) + " grants roles to users only" +
             (m_session.Dialect->RolesHoldRoles ? " and roles" : ""));
    else if (!others && !DecidedByOwnGrant(rec, letter, connected) &&
             (rec.Grantable & PrivilegeBit(letter)) == 0)
        line("you hold no grant option for it, so you cannot grant it");
    return name + (hint.empty() ? std::string() : ":" + hint);
}

// Announces the whole row because one edit can change several cells: G follows the letters, and a
// default role can bring its membership along.
void TAccModel::RowChanged(int row)
{
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

// Whether the user may make the change is left to SetAcc; a refused edit leaves the letter as it
// was, and the row is announced all the same.
void TAccModel::SetPrivilege(int row, int col, bool value)
{
    if (!HasRecord(row) || col < FirstPrivilegeCol || col > LastPrivilegeCol)
        return;
    SetAcc(m_list, ListIndex(row), LetterOf(Record(row), col), value, m_session.ConnectedUser);
    RowChanged(row);
}

// G and letters without an own grant flip what the cell shows, and SetAcc refuses where the user
// may not edit.
void TAccModel::Toggle(int row, int col)
{
    if (!HasRecord(row) || col < FirstPrivilegeCol || col > LastPrivilegeCol)
        return;
    const TAccRec& rec = Record(row);
    const char letter = LetterOf(rec, col);
    if (letter == NoPriv)
        return;
    if (letter == GrantOptionLetter)
        SetPrivilege(row, col, !rec.GrantOpt);
    else if (DecidedByOwnGrant(rec, letter, m_session.ConnectedUser))
        SetPrivilege(row, col, !rec.Wants(letter));
    else
        SetPrivilege(row, col, !GetAcc(m_list, ListIndex(row), letter));
}

// Gives each other grantor of the letter once, with whether their grant is marked for revoking.
// Two column grants by BOB make one entry; the first row speaks for both because RevokeAs marks
// them together.
std::vector<std::pair<std::string, bool>> TAccModel::OtherGrantors(int row, int col) const
{
    std::vector<std::pair<std::string, bool>> grantors;
    if (!HasRecord(row))
        return grantors;
    const char letter = LetterOf(Record(row), col);
    if (letter == GrantOptionLetter || letter == NoPriv)
        return grantors;
    for (const TGrantRow& grant : Record(row).Grants) {
        if (grant.Letter != letter || grant.Grantor == m_session.ConnectedUser)
            continue;
        const auto known = std::find_if(grantors.begin(), grantors.end(), [&](const auto& entry) {
            return entry.first == grant.Grantor.str();
        });
        if (known == grantors.end())
            grantors.emplace_back(grant.Grantor.str(), grant.Revoking);
    }
    return grantors;
}

// RevokeAs leaves the record alone when the grantor has no row of this letter or is the connected
// user.
void TAccModel::SetRevokeAs(int row, int col, const std::string& grantor, bool revoking)
{
    if (!HasRecord(row))
        return;
    RevokeAs(m_list, ListIndex(row), LetterOf(Record(row), col), grantor, revoking, m_session.ConnectedUser);
    RowChanged(row);
}

// Takes a block with both ends included and cuts it to the privilege columns and real records. On
// an empty page bottom becomes -1, so the call returns before touching the placeholder row.
void TAccModel::SetPrivileges(int left, int top, int right, int bottom, bool value)
{
    left = std::max(left, FirstPrivilegeCol);
    right = std::min(right, LastPrivilegeCol);
    top = std::max(top, 0);
    bottom = std::min(bottom, RecordCount() - 1);
    if (left > right || top > bottom)
        return;
    // Cells without a letter are skipped, so a block across mixed kinds changes only the cells
    // that mean something for each record.
    for (int col = left; col <= right; ++col)
        for (int row = top; row <= bottom; ++row)
            if (const char letter = LetterOf(Record(row), col); letter != NoPriv)
                SetAcc(m_list, ListIndex(row), letter, value, m_session.ConnectedUser);
    // One signal covers the block, at full row width because cells outside it may have changed
    // too.
    emit dataChanged(index(top, 0), index(bottom, ColumnCount - 1));
}

// Fits only changes inside the records, since dataChanged tells views nothing about rows added or
// removed. An empty page has no last record to name, hence the check.
void TAccModel::RecordsChanged()
{
    if (RecordCount() > 0)
        emit dataChanged(index(0, 0), index(RecordCount() - 1, ColumnCount - 1));
}
