/*
 * Shows a list of access entries as a read-only table whose width depends on the object's kind and
 * the server's dialect. The constructor fixes the privilege letters, and their number sets where
 * the role and grantor columns behind them fall. SetEntries swaps in all rows at once; data then
 * works out each cell from the entry's grant rows on every call, and headerData names the columns
 * from the same letters.
 */
#include "privileges/AccessModel.h"

#include "privileges/CatalogDialect.h"
#include "privileges/ChangeWriter.h"
#include "text/UnicodeText.h"

#include <algorithm>

TAccessModel::TAccessModel(std::int32_t objType, const TCatalogDialect& dialect, QObject* parent)
    : QAbstractTableModel(parent), m_objType(objType)
{
    for (const char letter : LettersOf(objType))
        if (dialect.Has(letter))
            m_letters.push_back(letter);
}

void TAccessModel::SetEntries(std::vector<TAccessEntry> entries)
{
    // The reset has to enclose the swap, so that attached views drop their old indexes before the
    // rows behind them are gone.
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

char TAccessModel::LetterAt(int col) const
{
    // With three letters, columns 2 to 4 give 0 to 2; column 1 gives -1 and column 5 gives 3, both
    // out of range and so NoPriv.
    const int i = col - FirstLetterCol;
    return i >= 0 && i < static_cast<int>(m_letters.size()) ? m_letters[static_cast<std::size_t>(i)] : NoPriv;
}

int TAccessModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

int TAccessModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : GrantorsCol() + 1;
}

QVariant TAccessModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QVariant();
    const TAccessEntry& entry = Entry(index.row());
    const int col = index.column();
    if (col == GranteeCol)
        return TextToQString(entry.Grantee.Name);
    if (col == KindCol) {
        const TGranteeKind* kind = FindGranteeKind(entry.Grantee.Kind);
        // The catalog stores PUBLIC with the kind of a user, so only its name tells it apart.
        if (entry.Grantee.Kind == GranteeUser && entry.Grantee.Name == "PUBLIC")
            return QStringLiteral("everybody");
        return QString::fromLatin1(kind != nullptr && *kind->Label != '\0' ? kind->Label : "user");
    }
    if (col == ThroughCol())
        return TextToQString(entry.Through);
    if (col == GrantorsCol()) {
        // A grantor may stand in several rows, one per letter or column, but is listed once, in
        // the order the rows were read.
        std::vector<std::string> grantors;
        for (const TGrantRow& row : entry.Rows)
            if (std::find(grantors.begin(), grantors.end(), row.Grantor.str()) == grantors.end())
                grantors.push_back(row.Grantor.str());
        std::string text;
        for (const std::string& grantor : grantors)
            text += (text.empty() ? "" : ", ") + ShownName(grantor);
        return TextToQString(text);
    }
    const char letter = LetterAt(col);
    // Several grantors and columns can share one letter, so the cell combines its rows: a column
    // row with the option and a whole-object row without it together show the starred mark with no
    // parentheses.
    bool whole = false;
    bool option = false;
    std::string hint;
    for (const TGrantRow& row : entry.Rows) {
        if (row.Letter != letter)
            continue;
        whole = whole || row.Field.empty();
        option = option || row.GrantOption;
        const TPrivilegeDef* def = FindPrivilege(letter, m_objType);
        hint +=
            std::string(hint.empty() ? "" : "\n") + (def != nullptr ? def->Name : "") +
            (row.Field.empty() ? "" : " (" + ShownName(row.Field.str()) + ")") + ", granted by " +
            ShownName(row.Grantor.str()) +
            (row.GrantOption ? (letter == MemberLetter ? " with admin option" : " with grant option") : "");
    }
    // Each matching row adds some text, so an empty hint means that the entry has no row of this
    // letter and the cell stays blank.
    if (hint.empty())
        return QVariant();
    if (role == Qt::ToolTipRole)
        return TextToQString(entry.Through.empty() ? hint : hint + "\nthrough " + entry.Through);
    const QString mark = QStringLiteral("\u2713") + (option ? QStringLiteral("*") : QString());
    return whole ? mark : "(" + mark + ")";
}

QVariant TAccessModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QVariant();
    if (section == GranteeCol)
        return QStringLiteral("GRANTEE");
    if (section == KindCol)
        return QStringLiteral("KIND");
    if (section == ThroughCol())
        return QStringLiteral("THROUGH ROLE");
    if (section == GrantorsCol())
        return QStringLiteral("GRANTED BY");
    const char letter = LetterAt(section);
    const TPrivilegeDef* def = FindPrivilege(letter, m_objType);
    if (role == Qt::ToolTipRole)
        return def != nullptr ? QString::fromLatin1(def->Name) : QVariant();
    return QString::fromStdString(LetterHead(letter));
}
