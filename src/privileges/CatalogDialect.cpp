/*
 * Translates between the catalog's codes and the grid's kinds and letters, with the differences
 * between server versions held in three constant dialects. ChooseDialect picks the dialect;
 * queries are then built with KindCodes and ToCatalog, and MapCatalogRow turns each row read back
 * into the grid's terms by way of FromCatalog.
 */
#include "privileges/CatalogDialect.h"

#include <cstdlib>
#include <stdexcept>

const TCatalogDialect Firebird3Dialect{"Firebird 3", 3, 0, false, false, false};
const TCatalogDialect Firebird4Dialect{"Firebird 4", 4, 1, true, true, true};
const TCatalogDialect Firebird5Dialect{"Firebird 5", 5, 1, true, true, true};

std::int32_t TCatalogDialect::FromCatalog(std::int32_t code) const
{
    // A metadata class is stored as its grid code plus ClassCodeShift. Any other code from
    // ObjTypeFirstClass up gives -1, so that a catalog object the grid has no kind for is not
    // taken for a class.
    if (code >= ObjTypeFirstClass + ClassCodeShift && code <= ObjTypeLastClass + ClassCodeShift)
        return code - ClassCodeShift;
    return code >= ObjTypeFirstClass ? -1 : code;
}

std::int32_t TCatalogDialect::ToCatalog(std::int32_t kind) const
{
    return kind >= ObjTypeFirstClass ? kind + ClassCodeShift : kind;
}

bool TCatalogDialect::Has(char letter) const
{
    return letter != DefaultRoleLetter || DefaultRoles;
}

bool GranteeMayHold(const TCatalogDialect& dialect, std::int32_t granteeKind, std::int32_t objType)
{
    if (objType != ObjTypeRole)
        return true;
    return granteeKind == GranteeUser || (granteeKind == GranteeRole && dialect.RolesHoldRoles);
}

std::string TCatalogDialect::KindCodes() const
{
    std::string list;
    // The first kind opens the bracket, so the list is valid after an SQL "in" only while
    // ObjectKinds has at least one entry.
    for (int i = 0; i < ObjectKindCount; ++i)
        list += (i == 0 ? "(" : ", ") + std::to_string(ToCatalog(ObjectKinds[i].Code));
    return list + ")";
}

const TCatalogDialect& ChooseDialect(const std::string& engineVersion, int odsMajor, int odsMinor,
                                     std::string* note)
{
    // Reading stops at the first dot, so "4.0.1" gives 4. Text without a leading number gives 0,
    // which counts as unknown.
    const int major = std::atoi(engineVersion.c_str());
    if (major > 0 && major < 3)
        throw std::runtime_error("Firebird " + engineVersion +
                                 " is older than this program reads (3 or later).");
    // The ODS decides where the engine's version is not known: a database keeps its structure.
    const bool ods13 = odsMajor > 13 || (odsMajor == 13 && odsMinor >= 0);
    // With the version unknown, ODS 12.0 leads to Firebird 3, 13.0 to 4 and 13.1 to 5, while 13.2
    // falls through to the note below.
    if (major == 3 || (major <= 0 && !ods13))
        return Firebird3Dialect;
    if (major == 4 || (major <= 0 && odsMajor == 13 && odsMinor == 0))
        return Firebird4Dialect;
    if (major == 5 || (major <= 0 && odsMajor == 13 && odsMinor == 1))
        return Firebird5Dialect;
    if (note != nullptr)
        *note = "The server is Firebird " + engineVersion + " (ODS " + std::to_string(odsMajor) + "." +
                std::to_string(odsMinor) +
                "), newer than any this program knows; it reads and writes it as " + Firebird5Dialect.Name +
                ".";
    return Firebird5Dialect;
}

int MapCatalogRow(const TCatalogDialect& dialect, std::int32_t objType, char letter, std::int32_t grantOption,
                  std::string_view field, TMappedRow out[2])
{
    const std::int32_t kind = dialect.FromCatalog(objType);
    if (kind < 0)
        return 0;
    const TPrivilegeDef* def = FindCatalogPrivilege(letter, kind);
    if (def == nullptr)
        return 0;
    // The admin option of a membership is stored as 2.
    const bool option = def->Letter == MemberLetter ? grantOption == 2 : grantOption == 1;
    if (def->Letter == MemberLetter) {
        out[0] = TMappedRow{kind, def, option, std::string_view()};
        // In a membership row the field holds the default mark "D" and no column name, so it is
        // not passed on as a column.
        if (dialect.DefaultRoles && field == "D") {
            out[1] = TMappedRow{kind, FindLetter(DefaultRoleLetter), false, std::string_view()};
            return 2;
        }
        return 1;
    }
    // The field stays a view of the caller's text, which must outlive the use of out.
    out[0] = TMappedRow{kind, def, option, field};
    return 1;
}
