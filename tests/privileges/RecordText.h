#pragma once

#include "privileges/AccList.h"

#include <string>
#include <vector>

// Every record of a list in full, one text each: name and kind, each letter's flag and the grantor
// it shows, the grant option and every row as loaded, in order. Lists the grid shows alike, and
// an apply would treat alike, give equal texts.
inline std::vector<std::string> RecordTexts(const TAccList& list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list.Count(); ++i) {
        const TAccRec& rec = list.Items(i);
        std::string text = rec.ObjName + "/" + std::to_string(rec.ObjType);
        for (const char letter : {'S', 'I', 'U', 'D', 'R', 'X'})
            text += std::string(" ") + letter + (*rec.Flag(letter) ? "+" : "-") + rec.Grantor(letter)->str();
        text += rec.GrantOpt ? " G+" : " G-";
        for (const TGrantRow& row : rec.Grants)
            text += std::string(" [") + row.Letter + " " + row.Grantor.str() +
                    (row.GrantOption ? " 1 " : " 0 ") + row.Field.str() + "]";
        texts.push_back(text);
    }
    return texts;
}

// A row of an object as the catalog shows it: "OBJECT LETTER GRANTOR OPTION FIELD", with
// RDB$PRIVILEGE's letter.
inline std::string RowText(const TAccRec& rec, const TGrantRow& row)
{
    return rec.ObjName + " " + FindPrivilege(row.Letter, rec.ObjType)->CatalogLetter + " " +
           row.Grantor.str() + (row.GrantOption ? " 1 " : " 0 ") + row.Field.str();
}
