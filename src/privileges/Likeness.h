#pragma once

#include "privileges/AccList.h"

#include <QAbstractTableModel>

#include <string>
#include <vector>

// What one grantee holds on a record, in the grid's column order, as "S* I U(NOTE)": each letter
// by its head, "*" where it carries the grant (or admin) option, its columns where it is held on
// some columns only. Empty where it holds nothing.
std::string HeldLetters(const TAccRec& rec);

// The result of MakeLike: how many letters were set, and what could not be made alike, a line each.
struct TLikeness
{
    int Changes = 0;
    std::vector<std::string> Left;
};

// Edits the list, as pending edits of user, so that its grantee holds what the model list's
// grantee holds (privileges, memberships, metadata privileges, grant options): letters it lacks
// are granted, letters the model lacks revoked. Where the user may not (another grantor's grant,
// a letter they may not grant) and where the model holds a letter on some columns only, nothing
// is changed and a line says so. Both lists read from the same database.
TLikeness MakeLike(TAccList& list, const TAccList& model, const std::string& user);

// Two grantees side by side, a row per object that either holds anything on: object, kind, what
// the first holds, what the second holds (as HeldLetters gives them).
class TCompareModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum TColumn
    {
        ObjectCol,
        KindCol,
        FirstCol,
        SecondCol,
        ColumnCount
    };
    // Whether the row's two grantees hold the same (a bool).
    static constexpr int DiffersRole = Qt::UserRole + 1;

    TCompareModel(const TAccList& first, const TAccList& second, std::string firstName,
                  std::string secondName, QObject* parent = nullptr);

    int Differences() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct TRow
    {
        std::string Object;
        std::string Kind;
        std::string First;
        std::string Second;
    };
    std::vector<TRow> m_rows;
    std::string m_firstName;
    std::string m_secondName;
};
