#pragma once

#include "privileges/AccList.h"
#include "privileges/SessionRecord.h"

#include <QAbstractTableModel>

#include <string>
#include <utility>
#include <vector>

// The grid's model: one row per record of the list on the page shown (never fewer than one, as the
// classic grid has it: an empty list shows one blank row), one column per grid column: kind, name,
// then the page's letters (objects: S, I, U, D, R, X, USAGE; roles: membership and, from Firebird
// 4, default; metadata classes: CREATE, ALTER ANY, DROP ANY), G the grant or admin option. It
// answers what each cell means for the connected user of the session; the view only paints those
// answers. Edits go through SetAcc under the connected user, and only through here.
class TAccModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum TRole
    {
        // Column 0: the object's type code (RDB$OBJECT_TYPE).
        KindRole = Qt::UserRole + 1,
        // Privilege columns: whether the mark is set.
        MarkRole,
        // Privilege columns: whether the mark is the connected user's, who may change it; false where
        // another grantor's grant is shown, read-only.
        OwnRole,
        // Privilege columns: the grantor the mark shows.
        GrantorRole,
        // Privilege columns: held on some columns of the object only.
        ColumnsOnlyRole,
        // Privilege columns: apply would write something for this cell.
        PendingRole,
        // Privilege columns: the privilege exists for objects of this kind.
        AppliesRole,
        // Privilege columns: the connected user may switch the cell (MayEdit).
        EditableRole,
        // Privilege columns: no direct grant shows, but the grantee has the privilege through a role
        // or PUBLIC.
        InheritedRole,
        // Column 0: whether the relation is a view.
        ViewRole,
        // Privilege columns: the grid's letter of the cell (an int), NoPriv where there is none.
        LetterRole,
    };

    TAccModel(TAccList& list, const TSessionRecord& session, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Whether the row shows a record (the blank row of an empty list does not).
    bool HasRecord(int row) const { return row >= 0 && row < RecordCount(); }
    // The records of the page shown, and the list's index of a row's.
    int RecordCount() const { return static_cast<int>(Rows().size()); }
    int ListIndex(int row) const { return Rows()[static_cast<std::size_t>(row)]; }
    const TAccRec& Record(int row) const { return m_list.Items(ListIndex(row)); }
    // Which records the rows show: objects, roles or metadata classes.
    TGridPage Page() const { return m_page; }
    void SetPage(TGridPage page);
    // The hint of a cell: the privilege, every grantor of it, grant options and columns; on the
    // kind and the name, the whole name and the kind. Empty where there is nothing to say.
    std::string Hint(int row, int col) const;

    // Sets the privilege of a cell under the model's rules (SetAcc), as the connected user.
    void SetPrivilege(int row, int col, bool value);
    // Switches the privilege of a cell: the connected user's own grant where it decides the cell;
    // an empty cell the connected user may grant; never another grantor's grant.
    void Toggle(int row, int col);
    // The other grantors whose grant shows in a letter's cell, each with whether it is marked for
    // revoking in that grantor's name.
    std::vector<std::pair<std::string, bool>> OtherGrantors(int row, int col) const;
    // Marks another grantor's grant of a cell's letter for revoking in that grantor's name, or
    // takes the mark away.
    void SetRevokeAs(int row, int col, const std::string& grantor, bool revoking);
    // Sets every privilege of the cells, column by column; rows without a record are left out.
    void SetPrivileges(int left, int top, int right, int bottom, bool value);

    // Around a refill of the list: the views forget what they showed and read everything anew.
    class TReload
    {
    public:
        explicit TReload(TAccModel& model) : m_model(model) { m_model.beginResetModel(); }
        ~TReload()
        {
            m_model.FindRows();
            m_model.endResetModel();
        }
        TReload(const TReload&) = delete;
        TReload& operator=(const TReload&) = delete;

    private:
        TAccModel& m_model;
    };
    // The records changed in place (after an apply settled them, or the connected user changed).
    void RecordsChanged();

private:
    QVariant PrivilegeData(const TAccRec& rec, int col, int role) const;
    // The grid's letter of a cell of the record: the page's letter, where the version has it.
    char LetterOf(const TAccRec& rec, int col) const;
    void RowChanged(int row);
    // The list's indices of the page's records, found again when the list was refilled (TReload)
    // or has grown or shrunk since.
    const std::vector<int>& Rows() const;
    void FindRows() const;

    TAccList& m_list;
    const TSessionRecord& m_session;
    TGridPage m_page = ObjectsPage;
    mutable std::vector<int> m_rows;
    mutable int m_rowsOf = -1;
};
