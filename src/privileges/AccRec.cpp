/*
 * Answers questions about one record without changing its rows. Flag and Grantor find their member
 * through the privilege table, while the other methods scan Grants as loaded. WantsOption joins
 * the two sides: the edited option comes first, and the loaded rows count only where nothing was
 * edited.
 */
#include "privileges/AccRec.h"

bool* TAccRec::Flag(char letter)
{
    const TPrivilegeDef* def = FindLetter(letter);
    // The table entry holds a pointer to member, so the result points into this record and is
    // valid only as long as the record stays where it is.
    return def != nullptr ? &(this->*def->Flag) : nullptr;
}

TSharedName* TAccRec::Grantor(char letter)
{
    const TPrivilegeDef* def = FindLetter(letter);
    return def != nullptr ? &(this->*def->Grantor) : nullptr;
}

bool TAccRec::LoadedGrantOption() const
{
    for (const TGrantRow& row : Grants) {
        if (row.GrantOption)
            return true;
    }
    return false;
}

bool TAccRec::HoldsWithOption(char letter, const std::string& grantor) const
{
    for (const TGrantRow& row : Grants) {
        if (row.Letter == letter && row.GrantOption && row.Grantor == grantor)
            return true;
    }
    return false;
}

bool TAccRec::WantsOption(char letter, const std::string& connectedUser) const
{
    if (!Wants(letter))
        return false;
    if (OptionEdit >= 0)
        return OptionEdit == 1;
    return HoldsWithOption(letter, connectedUser);
}

bool TAccRec::Holds(char letter, const std::string& grantor) const
{
    for (const TGrantRow& row : Grants) {
        if (row.Letter == letter && row.Grantor == grantor)
            return true;
    }
    return false;
}

std::vector<std::string> TAccRec::ColumnsOnly(char letter, const std::string& grantor) const
{
    std::vector<std::string> columns;
    for (const TGrantRow& row : Grants) {
        if (row.Letter != letter || row.Grantor != grantor)
            continue;
        // One whole-object row outweighs the column rows, so columns gathered before it are
        // dropped as well.
        if (row.Field.empty())
            return {};
        columns.push_back(row.Field);
    }
    return columns;
}
