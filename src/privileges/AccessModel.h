#pragma once

#include "privileges/CatalogReader.h"

#include <QAbstractTableModel>

#include <vector>

struct TCatalogDialect;

// Who has access to one object, a row per grantee and per role it comes through: the grantee,
// its kind, a column per privilege the object's kind has (a check; "*" with the grant or admin
// option; in parentheses where it holds it on some columns only), the role it comes through and
// who granted it.
class TAccessModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum TColumn
    {
        GranteeCol,
        KindCol,
        FirstLetterCol
    };

    TAccessModel(std::int32_t objType, const TCatalogDialect& dialect, QObject* parent = nullptr);

    void SetEntries(std::vector<TAccessEntry> entries);
    const TAccessEntry& Entry(int row) const { return m_entries[static_cast<std::size_t>(row)]; }
    int ThroughCol() const { return FirstLetterCol + static_cast<int>(m_letters.size()); }
    int GrantorsCol() const { return ThroughCol() + 1; }
    // The letter of a privilege column; NoPriv for the others.
    char LetterAt(int col) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::int32_t m_objType;
    std::vector<char> m_letters;
    std::vector<TAccessEntry> m_entries;
};
