/*
 * Compares what two grantees hold, and edits one list to match another. HeldLetters condenses a
 * record's grant rows into a short text, and TCompareModel stores one such text for each side and
 * tells differences by comparing them. MakeLike works letter by letter instead: it reads the
 * wanted state from the model list, sets it through SetAcc and reads it back with GetAcc to learn
 * whether the edit took. Both match records across lists by object name and type together.
 */
#include "privileges/Likeness.h"

#include "privileges/ChangeWriter.h"
#include "text/UnicodeText.h"

#include <algorithm>

namespace {

// A row with an empty Field covers the whole object; a grant on some columns does not count here.
bool HoldsWhole(const TAccRec& rec, char letter)
{
    return std::any_of(rec.Grants.begin(), rec.Grants.end(),
                       [letter](const TGrantRow& row) { return row.Letter == letter && row.Field.empty(); });
}

bool HoldsAny(const TAccRec& rec, char letter)
{
    return std::any_of(rec.Grants.begin(), rec.Grants.end(),
                       [letter](const TGrantRow& row) { return row.Letter == letter; });
}

std::string KindWord(const TAccRec& rec)
{
    // Metadata classes come first because FindObjectKind knows their codes too, under a longer
    // name. Views come before the lookup because the entry for relations would call them "table".
    if (FindMetadataClass(rec.ObjType) != nullptr)
        return "metadata";
    if (rec.IsView)
        return "view";
    const TObjectKind* kind = FindObjectKind(rec.ObjType);
    return kind != nullptr ? kind->Name : "";
}

std::string ShownRecord(const TAccRec& rec)
{
    // A metadata record is shown by its class label, "tables" for code 21, and not by its object
    // name.
    const TMetadataClass* cls = FindMetadataClass(rec.ObjType);
    return cls != nullptr ? cls->Label : ShownName(rec.ObjName);
}

} // namespace

// Rows from all grantors are merged, so the text does not tell who granted what. With U on column
// B with the option and on column A without it, the result is "U*(A, B)": one row with the option
// is enough for the star.
std::string HeldLetters(const TAccRec& rec)
{
    std::string text;
    for (const char letter : LettersOf(rec.ObjType)) {
        std::vector<std::string> columns;
        bool whole = false;
        bool option = false;
        for (const TGrantRow& row : rec.Grants) {
            if (row.Letter != letter)
                continue;
            option = option || row.GrantOption;
            if (row.Field.empty())
                whole = true;
            else if (std::find(columns.begin(), columns.end(), row.Field.str()) == columns.end())
                columns.push_back(row.Field.str());
        }
        if (!whole && columns.empty())
            continue;
        text += (text.empty() ? "" : " ") + LetterHead(letter) + (option ? "*" : "");
        // A grant on the whole object covers its columns, so they are named only when there is no
        // such grant.
        if (!whole) {
            // Sorting makes the text independent of the order of the rows; without it
            // TCompareModel would report a difference between equal holdings.
            std::sort(columns.begin(), columns.end());
            std::string list;
            for (const std::string& column : columns)
                list += (list.empty() ? "" : ", ") + ShownName(column);
            text += "(" + list + ")";
        }
    }
    return text;
}

// Walks the records of the edited list and brings each letter to the model's state, then the
// record's grant option. Each letter or option that changes adds one to Changes, and each one that
// cannot be matched adds a line to Left.
TLikeness MakeLike(TAccList& list, const TAccList& model, const std::string& user)
{
    TLikeness result;
    for (int i = 0; i < list.Count(); ++i) {
        const TAccRec& rec = list.Items(i);
        // Null when the model has no such record; every letter then counts as not held and is
        // revoked where the list has it.
        const TAccRec* like = model.Find(rec.ObjName, rec.ObjType);
        const std::string shown = KindWord(rec) + " " + ShownRecord(rec);
        bool wantOption = false;
        bool anyWanted = false;
        for (const char letter : LettersOf(rec.ObjType)) {
            // LettersOf returns only letters that have a privilege row for this type, so def is
            // not null.
            const TPrivilegeDef* def = FindPrivilege(letter, rec.ObjType);
            const bool whole = like != nullptr && HoldsWhole(*like, letter);
            // A letter held on some columns only is left as it stands in the list, and it has no
            // say in the grant option below.
            if (like != nullptr && !whole && HoldsAny(*like, letter)) {
                result.Left.push_back(std::string(def->Name) + " on some columns of " + shown +
                                      ": not copied");
                continue;
            }
            if (whole)
                wantOption =
                    wantOption ||
                    std::any_of(like->Grants.begin(), like->Grants.end(), [letter](const TGrantRow& row) {
                        return row.Letter == letter && row.Field.empty() && row.GrantOption;
                    });
            anyWanted = anyWanted || whole;
            // Letters that already agree are skipped, so they neither count as changes nor become
            // pending edits.
            if (GetAcc(list, i, letter) == whole)
                continue;
            SetAcc(list, i, letter, whole, user);
            // Reading the letter back shows whether the edit was accepted; a letter that did not
            // move is reported instead of counted.
            if (GetAcc(list, i, letter) == whole)
                ++result.Changes;
            else
                result.Left.push_back(std::string(whole ? "grant " : "revoke ") + def->Name + " on " + shown +
                                      ": not yours to " + (whole ? "grant" : "revoke"));
        }
        // The grant option goes with the letters the user grants.
        const TAccRec& now = list.Items(i);
        // When the model holds no letter whole, there is nothing for the option to go with and it
        // is left alone. The record is read again above because the letters set in the loop may
        // have changed its flag.
        if (anyWanted && now.GrantOpt != wantOption) {
            SetAcc(list, i, GrantOptionLetter, wantOption, user);
            if (list.Items(i).GrantOpt == wantOption)
                ++result.Changes;
            else
                result.Left.push_back(std::string(wantOption ? "grant" : "revoke") + " the grant option on " +
                                      shown + ": not yours to change");
        }
    }
    return result;
}

// Rows follow the first list, with the second list's record looked up for each. The texts are
// built here and kept in the model, so neither list has to outlive it.
TCompareModel::TCompareModel(const TAccList& first, const TAccList& second, std::string firstName,
                             std::string secondName, QObject* parent)
    : QAbstractTableModel(parent), m_firstName(std::move(firstName)), m_secondName(std::move(secondName))
{
    for (int i = 0; i < first.Count(); ++i) {
        const TAccRec& rec = first.Items(i);
        const TAccRec* other = second.Find(rec.ObjName, rec.ObjType);
        TRow row{ShownRecord(rec), KindWord(rec), HeldLetters(rec),
                 other != nullptr ? HeldLetters(*other) : ""};
        // Objects on which neither side holds anything get no row.
        if (!row.First.empty() || !row.Second.empty())
            m_rows.push_back(std::move(row));
    }
}

// Compares the shown texts, so the same letters from different grantors count as equal.
int TCompareModel::Differences() const
{
    return static_cast<int>(
        std::count_if(m_rows.begin(), m_rows.end(), [](const TRow& row) { return row.First != row.Second; }));
}

int TCompareModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int TCompareModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TCompareModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const TRow& row = m_rows[static_cast<std::size_t>(index.row())];
    // Answered before the column is looked at, so every cell of a row gives the same result.
    if (role == DiffersRole)
        return row.First != row.Second;
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case ObjectCol:
        return TextToQString(row.Object);
    case KindCol:
        return TextToQString(row.Kind);
    case FirstCol:
        return TextToQString(row.First);
    case SecondCol:
        return TextToQString(row.Second);
    default:
        return QVariant();
    }
}

QVariant TCompareModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers get no value either, which replaces the row numbers Qt would show by
    // default.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case ObjectCol:
        return QStringLiteral("OBJECT");
    case KindCol:
        return QStringLiteral("KIND");
    case FirstCol:
        return TextToQString(m_firstName);
    case SecondCol:
        return TextToQString(m_secondName);
    default:
        return QVariant();
    }
}
