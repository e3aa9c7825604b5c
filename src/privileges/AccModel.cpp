#include "privileges/AccModel.h"

#include "privileges/ChangeWriter.h"
#include "text/UnicodeText.h"

#include <algorithm>

namespace {

constexpr int ColumnCount = LastPrivilegeCol + 1;
constexpr int IconCol = 0;
constexpr int NameCol = 1;

// The privilege a column shows on an object of this kind, as hints name it; null where none.
const char* PrivilegeName(int col, std::int32_t objType)
{
    if (col == GrantOptionCol)
        return "grant option";
    const TPrivilegeDef* def = FindPrivilege(ColToPriv(col), objType);
    return def != nullptr ? def->Name : nullptr;
}

} // namespace

TAccModel::TAccModel(TAccList& list, const TSessionRecord& session, QObject* parent)
    : QAbstractTableModel(parent), m_list(list), m_session(session)
{
}

int TAccModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(m_list.Count(), 1);
}

int TAccModel::columnCount(const QModelIndex& parent) const
{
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
        return QStringLiteral("object");
    if (section == GrantOptionCol)
        return QStringLiteral("grant option");
    const TPrivilegeDef* def = FindLetter(ColToPriv(section));
    return def != nullptr ? QString::fromLatin1(def->Name) : QVariant();
}

QVariant TAccModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !HasRecord(index.row()))
        return QVariant();
    const TAccRec& rec = m_list.Items(index.row());
    const int col = index.column();
    if (role == Qt::ToolTipRole) {
        const std::string hint = Hint(index.row(), col);
        return hint.empty() ? QVariant() : QVariant(TextToQString(hint));
    }
    if (col == IconCol) {
        if (role == KindRole)
            return rec.ObjType;
        if (role == Qt::AccessibleTextRole) {
            const TObjectKind* kind = FindObjectKind(rec.ObjType);
            return kind != nullptr ? QString::fromLatin1(kind->Name) : QString();
        }
        return QVariant();
    }
    if (col == NameCol) {
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return TextToQString(rec.ObjName);
        return QVariant();
    }
    if (col >= FirstPrivilegeCol && col <= LastPrivilegeCol)
        return PrivilegeData(rec, col, role);
    return QVariant();
}

QVariant TAccModel::PrivilegeData(const TAccRec& rec, int col, int role) const
{
    const char letter = ColToPriv(col);
    const std::string& connected = m_session.ConnectedUser;
    const bool* flag = rec.Flag(letter);
    const bool mark = letter == GrantOptionLetter ? rec.GrantOpt : (flag != nullptr && *flag);
    const std::string grantor = letter == GrantOptionLetter ? std::string() : rec.Grantor(letter)->str();
    // The grant option is one switch of the connected user's.
    const bool own = letter == GrantOptionLetter || grantor == connected;
    switch (role) {
    case MarkRole:
        return mark;
    case OwnRole:
        return own;
    case GrantorRole:
        return TextToQString(grantor);
    case ColumnsOnlyRole:
        return letter != GrantOptionLetter && mark && !rec.ColumnsOnly(letter, grantor).empty();
    case PendingRole:
        return IsPending(rec, letter, connected);
    case AppliesRole:
        return letter == GrantOptionLetter || FindPrivilege(letter, rec.ObjType) != nullptr;
    case Qt::AccessibleTextRole: {
        const char* name = PrivilegeName(col, rec.ObjType);
        if (name == nullptr)
            return QString();
        std::string text = name;
        text +=
            mark ? (own ? ": held, yours" : ": held, granted by " + grantor + ", read-only") : ": not held";
        if (IsPending(rec, letter, connected))
            text += ", changed";
        return TextToQString(text);
    }
    default:
        return QVariant();
    }
}

std::string TAccModel::Hint(int row, int col) const
{
    if (!HasRecord(row))
        return std::string();
    const TAccRec& rec = m_list.Items(row);
    const TObjectKind* kind = FindObjectKind(rec.ObjType);
    if (col == IconCol || col == NameCol)
        return rec.ObjName + (kind != nullptr ? std::string(" (") + kind->Name + ")" : std::string());
    if (col < FirstPrivilegeCol || col > LastPrivilegeCol)
        return std::string();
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
    const char* name = PrivilegeName(col, rec.ObjType);
    if (name == nullptr)
        return std::string();
    return name + (hint.empty() ? std::string() : ":" + hint);
}

void TAccModel::RowChanged(int row)
{
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void TAccModel::SetPrivilege(int row, int col, bool value)
{
    if (!HasRecord(row) || col < FirstPrivilegeCol || col > LastPrivilegeCol)
        return;
    SetAcc(m_list, row, ColToPriv(col), value, m_session.ConnectedUser);
    RowChanged(row);
}

void TAccModel::Toggle(int row, int col)
{
    if (!HasRecord(row) || col < FirstPrivilegeCol || col > LastPrivilegeCol)
        return;
    SetPrivilege(row, col, !GetAcc(m_list, row, ColToPriv(col)));
}

void TAccModel::SetPrivileges(int left, int top, int right, int bottom, bool value)
{
    left = std::max(left, FirstPrivilegeCol);
    right = std::min(right, LastPrivilegeCol);
    top = std::max(top, 0);
    bottom = std::min(bottom, m_list.Count() - 1);
    if (left > right || top > bottom)
        return;
    for (int col = left; col <= right; ++col)
        for (int row = top; row <= bottom; ++row)
            SetAcc(m_list, row, ColToPriv(col), value, m_session.ConnectedUser);
    emit dataChanged(index(top, 0), index(bottom, ColumnCount - 1));
}

void TAccModel::RecordsChanged()
{
    if (m_list.Count() > 0)
        emit dataChanged(index(0, 0), index(m_list.Count() - 1, ColumnCount - 1));
}
