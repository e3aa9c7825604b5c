#include "editor/AccList.h"

#include "engine/AsciiText.h"

#include <stdexcept>

namespace {

void CheckIndex(int index, int count)
{
    if (index < 0 || index >= count)
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}

} // namespace

TAccRec& TAccList::Items(int index)
{
    CheckIndex(index, Count());
    return *m_items[static_cast<std::size_t>(index)];
}

const TAccRec& TAccList::Items(int index) const
{
    CheckIndex(index, Count());
    return *m_items[static_cast<std::size_t>(index)];
}

void TAccList::Clear()
{
    m_byName.clear();
    m_items.clear();
}

TAccRec* TAccList::Find(const std::string& name) const
{
    const auto it = m_byName.find(FoldObjName(name));
    return it == m_byName.end() ? nullptr : it->second;
}

void TAccList::Append(std::unique_ptr<TAccRec> rec)
{
    m_byName[FoldObjName(rec->ObjName)] = rec.get();
    m_items.push_back(std::move(rec));
}

std::string FoldObjName(const std::string& name)
{
    std::string folded(name);
    for (char& c : folded)
        c = UpperAscii(c);
    return folded;
}

TAccRec* FindAcc(const TAccList& list, const std::string& name)
{
    return list.Find(name);
}

void AddAcc(TAccList& list, const std::string& name, const std::string& grantor, std::int32_t objType,
            std::int32_t grantOption, char letter)
{
    TAccRec* rec = FindAcc(list, name);
    std::unique_ptr<TAccRec> created;
    if (!rec) {
        created = std::make_unique<TAccRec>();
        rec = created.get();
    }
    rec->ObjName = name;
    rec->ObjType = objType;
    rec->GrantOpt = grantOption == 1;
    if (letter == 'G') {
        rec->GrantOpt = true;
    } else if (bool* flag = rec->Flag(letter)) {
        *flag = true;
        *rec->Grantor(letter) = grantor;
    }
    if (created)
        list.Append(std::move(created));
}

void SetAcc(TAccList& list, int index, char letter, bool value, const std::string& user)
{
    TAccRec& rec = list.Items(index);
    if (letter == 'G') {
        rec.GrantOpt = value;
        return;
    }
    bool* flag = rec.Flag(letter);
    if (!flag)
        return;
    std::string& grantor = *rec.Grantor(letter);
    const std::int32_t applicableType = letter == 'X' ? ObjTypeProcedure : ObjTypeRelation;
    if ((grantor == user || grantor.empty()) && rec.ObjType == applicableType)
        *flag = value;
    // A letter nobody has granted becomes the editing user's, whether or not it changed.
    if (grantor.empty())
        grantor = user;
}

bool GetAcc(const TAccList& list, int index, char letter)
{
    const TAccRec& rec = list.Items(index);
    if (letter == 'G')
        return rec.GrantOpt;
    const bool* flag = rec.Flag(letter);
    return flag ? *flag : false;
}

char ColToPriv(std::int32_t col)
{
    static const char letters[] = {'S', 'I', 'U', 'D', 'R', 'X', 'G'};
    if (col < 2 || col > 8)
        return NoPriv;
    return letters[col - 2];
}
