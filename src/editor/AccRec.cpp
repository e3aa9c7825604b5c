/*
 * Turns a privilege letter into a pointer to the record's own flag or grantor field, which callers
 * may write through. Both switches must know the same six letters: TChangeWriter::Statements
 * dereferences both results without a null test.
 */
#include "editor/AccRec.h"

bool* TAccRec::Flag(char letter)
{
    switch (letter) {
    case 'S':
        return &Sel;
    case 'I':
        return &Ins;
    case 'U':
        return &Upd;
    case 'D':
        return &Del;
    case 'R':
        return &Ref;
    case 'X':
        return &Exe;
    default:
        return nullptr;
    }
}

std::string* TAccRec::Grantor(char letter)
{
    switch (letter) {
    case 'S':
        return &SelGrantor;
    case 'I':
        return &InsGrantor;
    case 'U':
        return &UpdGrantor;
    case 'D':
        return &DelGrantor;
    case 'R':
        return &RefGrantor;
    case 'X':
        return &ExeGrantor;
    default:
        return nullptr;
    }
}
