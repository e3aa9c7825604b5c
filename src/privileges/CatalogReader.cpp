#include "privileges/CatalogReader.h"

#include "engine/session/Alias.h"
#include "engine/session/DBEngineError.h"
#include "engine/session/Session.h"
#include "engine/text/AsciiText.h"
#include "engine/text/SqlQuote.h"
#include "privileges/AliasScript.h"
#include "privileges/CatalogDialect.h"
#include "privileges/GrantScript.h"
#include "privileges/ServerUsers.h"
#include "privileges/TypedName.h"
#include "service/DBxServc.h"
#include "text/UnicodeText.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace {

// Grantee names of one listing statement: a recursive query nests at most 1024 deep.
constexpr int NamesPerListing = 1000;

// The grantee kinds by code, the order the user list gives each name's kinds in.
std::vector<const TGranteeKind*> KindsByCode()
{
    std::vector<const TGranteeKind*> kinds;
    for (int i = 0; i < GranteeKindCount; ++i)
        kinds.push_back(&GranteeKinds[i]);
    std::sort(kinds.begin(), kinds.end(),
              [](const TGranteeKind* a, const TGranteeKind* b) { return a->Code < b->Code; });
    return kinds;
}

// Up to NamesPerListing grantee names after the given one, by walking RDB$USER's index from name
// to name (a scan of every row and a sort cost far more), each with a 0/1 column per kind of
// KindsByCode telling whether it holds rows as that kind. The kinds other than users are looked
// for only where an object of the kind has the name, which spares walking a big user's rows.
std::vector<std::string> UsersStatement(const std::string& after)
{
    // "> name" says which name is next; the second bound, just above name, is where the index
    // walk starts, past name's rows.
    auto next = [](const std::string& name) {
        return "(select first 1 p.rdb$user from rdb$user_privileges p where p.rdb$user > " + name +
               " and p.rdb$user >= " + name + " || ascii_char(1) order by p.rdb$user)";
    };
    std::vector<std::string> lines = {"with recursive names (name, depth) as (",
                                      "select " + next(QuoteSqlLiteral(after)) + ", 1 from rdb$database",
                                      "union all",
                                      "select " + next("n.name") + ", n.depth + 1 from names n",
                                      "where n.name is not null and n.depth < " +
                                          std::to_string(NamesPerListing) + ")",
                                      "select n.name"};
    for (const TGranteeKind* kind : KindsByCode()) {
        std::string holds = "exists (select first 1 1 from rdb$user_privileges p where p.rdb$user = n.name"
                            " and p.rdb$user_type = " +
                            std::to_string(kind->Code) + " order by p.rdb$user)";
        if (kind->Holder != nullptr)
            holds = "exists (select 1 from " + std::string(kind->Holder) + " = n.name) and " + holds;
        lines.push_back(", iif(" + holds + ", 1, 0)");
    }
    lines.push_back("from names n where n.name is not null");
    return lines;
}

// Whether the database has an object of the grantee kind (not a user) named exactly so.
bool HasObject(const std::string& alias, const TGranteeKind& kind, const std::string& name)
{
    TxQueryPtr query = OpenQuery(AliasScript(
        {"select count(*) from " + std::string(kind.Holder) + " = " + QuoteSqlLiteral(name)}, alias));
    return query->Fields(0).AsInteger() > 0;
}

// See TGranteeCheck::UserKnown.
TGranteeCheck::TUserKnown UserKnown(const std::string& alias, const std::string& name)
{
    const std::string literal = QuoteSqlLiteral(name);
    TxQueryPtr held = OpenQuery(
        AliasScript({"select iif(exists (select 1 from rdb$user_privileges where rdb$user = " + literal +
                         " and rdb$user_type = " + std::to_string(GranteeUser) + "), 1, 0),",
                     "rdb$get_context('SYSTEM', 'NETWORK_PROTOCOL') from rdb$database"},
                    alias));
    if (name == "PUBLIC" || held->Fields(0).AsInteger() > 0)
        return TGranteeCheck::ukKnown;
    // An embedded engine reads SEC$USERS from the local server's security database, which it
    // then holds: the server would refuse every login meanwhile.
    if (held->Fields(1).IsNull())
        return TGranteeCheck::ukCannotTell;
    bool listed = false, seesOthers = false;
    try {
        // Some users are shown only themselves: a list of the connected user alone is the whole
        // list only for SYSDBA.
        TxQueryPtr users = OpenQuery(
            AliasScript({"select (select count(*) from sec$users where sec$user_name = " + literal + "),",
                         "iif(current_user = 'SYSDBA' or exists (select 1 from sec$users where sec$user_name "
                         "<> current_user),",
                         "1, 0) from rdb$database"},
                        alias));
        listed = users->Fields(0).AsInteger() > 0;
        seesOthers = users->Fields(1).AsInteger() > 0;
    } catch (const EDBEngineError& e) {
        if (e.ConnectionLost())
            throw;
        return TGranteeCheck::ukCannotTell;
    }
    if (listed)
        return TGranteeCheck::ukKnown;
    return seesOthers && TCatalogReader(alias).IsAdministrator() ? TGranteeCheck::ukUnknown
                                                                 : TGranteeCheck::ukCannotTell;
}

// The order of CHAR names on the server: by their bytes, the shorter as if padded with blanks.
int ComparePaddedNames(const std::string& a, const std::string& b)
{
    const std::size_t common = std::min(a.size(), b.size());
    const int prefix = a.compare(0, common, b, 0, common);
    if (prefix != 0 || a.size() == b.size())
        return prefix;
    const std::string& longer = a.size() > b.size() ? a : b;
    for (std::size_t i = common; i < longer.size(); ++i) {
        const auto c = static_cast<unsigned char>(longer[i]);
        if (c != ' ')
            return (c > ' ') == (&longer == &a) ? 1 : -1;
    }
    return 0;
}

// Whether the alias's connection, made by now, carries the catalog's names unchanged, so that
// reading them as bytes gives the same text.
bool NamesArriveAsBytes(const std::string& alias)
{
    const TDatabase* database = Session().FindDatabase(alias.empty() ? DefaultAlias : alias);
    return database != nullptr && database->Connected() && database->Codec() != nullptr &&
           database->Codec()->Unicode();
}

} // namespace

const char* const PrivilegeRowColumns =
    "rdb$relation_name, rdb$object_type, rdb$grantor, rdb$privilege, rdb$grant_option, rdb$field_name";
const char* const SystemGrantor = "(system)";

TxQueryPtr OpenForwardQuery(const std::vector<std::string>& script)
{
    TxQueryPtr query = CreateQuery(script);
    query->SetUniDirectional(true);
    query->Open();
    return query;
}

namespace {

// A name read as bytes keeps the blanks that pad the catalog's CHAR column; a Firebird name never
// ends in a blank of its own.
std::string_view NameView(const TField& field)
{
    std::string_view text = field.TextView();
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace

void ReadPrivilegeRows(TQuery& query, const TCatalogDialect& dialect, const TPrivilegeRowHandler& onRow)
{
    TField& object = query.Fields(0);
    TField& objType = query.Fields(1);
    TField& grantor = query.Fields(2);
    TField& privilege = query.Fields(3);
    TField& grantOption = query.Fields(4);
    TField& field = query.Fields(5);
    // Rows mostly name one grantor after another: each name is looked up once in a run.
    TSharedName lastGrantor;
    TMappedRow mapped[2];
    for (; !query.Eof(); query.Next()) {
        const std::string_view letters = privilege.TextView();
        const int count =
            MapCatalogRow(dialect, objType.AsInteger(), letters.empty() ? NoPriv : letters[0],
                          grantOption.IsNull() ? 0 : grantOption.AsInteger(), NameView(field), mapped);
        if (count == 0)
            continue;
        const std::string_view grantorText = grantor.IsNull() ? SystemGrantor : NameView(grantor);
        if (grantorText != lastGrantor.str())
            lastGrantor = TSharedName(grantorText);
        for (int i = 0; i < count; ++i) {
            const TMappedRow& row = mapped[i];
            TGrantRow grant{lastGrantor, row.Field.empty() ? TSharedName() : TSharedName(row.Field),
                            row.Def->Letter, row.GrantOption};
            grant.OptionNull = grantOption.IsNull();
            onRow(NameView(object), row.ObjType, *row.Def, grant);
        }
    }
}

namespace {

// The dialect of each alias's server, read once: a server does not change its version under an
// alias while the alias file stays as it is.
std::map<std::string, const TCatalogDialect*>& Dialects()
{
    static std::map<std::string, const TCatalogDialect*> dialects;
    return dialects;
}

} // namespace

std::string TCatalogReader::LoadAliases(std::vector<std::string>& items, std::string* stamp,
                                        std::string* unlisted)
{
    items.clear();
    Dialects().clear();
    const TAliasFile file = Session().ListAliases();
    for (const TAlias& alias : file.Aliases) {
        if (SameTextAscii(alias.Driver, "INTRBASE"))
            items.push_back(alias.Name);
    }
    if (stamp != nullptr)
        *stamp = file.Path + "\n" + file.Stamp + "\n" + file.Report();
    if (unlisted != nullptr) {
        unlisted->clear();
        if (items.empty() && file.Read && file.Problems.empty())
            *unlisted = file.Path.empty()
                            ? std::string("no alias file (neither GRANTGRID_ALIASES nor HOME is set)")
                        : file.Missing ? "the alias file " + file.Path + " does not exist"
                                       : "the alias file " + file.Path + " has none";
    }
    return file.Report();
}

const TCatalogDialect& TCatalogReader::Dialect(std::string* note) const
{
    const auto known = Dialects().find(m_alias);
    if (known != Dialects().end())
        return *known->second;
    TxQueryPtr query = OpenQuery(AliasScript({"select rdb$get_context('SYSTEM', 'ENGINE_VERSION'), "
                                              "mon$ods_major, mon$ods_minor from mon$database"},
                                             m_alias));
    const TCatalogDialect& dialect = ChooseDialect(query->Fields(0).AsString(), query->Fields(1).AsInteger(),
                                                   query->Fields(2).AsInteger(), note);
    Dialects()[m_alias] = &dialect;
    return dialect;
}

std::string TCatalogReader::GetLoginUser() const
{
    TxQueryPtr query = OpenQuery(AliasScript({"select user from rdb$database"}, m_alias));
    return query->Fields(0).AsString();
}

void TCatalogReader::LoadUsers(std::vector<TGrantee>& grantees, std::vector<std::string>* serverUsers) const
{
    grantees.clear();
    if (serverUsers != nullptr)
        serverUsers->clear();
    const std::vector<const TGranteeKind*> kinds = KindsByCode();
    std::string after;
    for (int names = NamesPerListing; names == NamesPerListing;) {
        TxQueryPtr query = OpenForwardQuery(AliasScript(UsersStatement(after), m_alias));
        for (names = 0; !query->Eof(); query->Next(), ++names) {
            after = query->Fields(0).AsString();
            for (std::size_t k = 0; k < kinds.size(); ++k) {
                if (query->Fields(static_cast<int>(k) + 1).AsInteger() != 0)
                    grantees.push_back(TGrantee{after, kinds[k]->Code});
            }
        }
    }
    // The server's order of CHAR names is ours but for names ending below a blank.
    std::sort(grantees.begin(), grantees.end());
    // A user the server knows is listed before it holds anything, in its place by name.
    std::vector<std::string> users = TServerUsers(m_alias).Names();
    const std::size_t held = grantees.size();
    for (const std::string& user : users) {
        const TGrantee grantee{user, GranteeUser};
        if (!std::binary_search(grantees.begin(), grantees.begin() + static_cast<std::ptrdiff_t>(held),
                                grantee))
            grantees.push_back(grantee);
    }
    std::inplace_merge(grantees.begin(), grantees.begin() + static_cast<std::ptrdiff_t>(held),
                       grantees.end());
    if (serverUsers != nullptr)
        *serverUsers = std::move(users);
}

TGranteeCheck TCatalogReader::CheckTypedGrantee(const TTypedGrantee& typed) const
{
    TGranteeCheck check;
    check.Grantee = TGrantee{typed.Name, typed.Kind};
    const TGranteeKind* kind = FindGranteeKind(typed.Kind);
    if (!typed.Error.empty() || typed.Name.empty() || kind == nullptr) {
        check.Error = !typed.Error.empty() ? typed.Error
                      : typed.Name.empty() ? "No name was given."
                                           : "No such kind of grantee.";
        return check;
    }
    if (!typed.KindGiven)
        // A bare name is the role of that name where there is one, else a user.
        check.Grantee.Kind =
            HasObject(m_alias, *FindGranteeKind(GranteeRole), typed.Name) ? GranteeRole : GranteeUser;
    else if (kind->Holder != nullptr && !HasObject(m_alias, *kind, typed.Name)) {
        check.Error =
            "No " + GranteeKindWord(kind->Code) + " " + TypedNameOf(typed.Name) + " exists in this database.";
        return check;
    }
    check.UserKnown =
        check.Grantee.Kind == GranteeUser ? UserKnown(m_alias, typed.Name) : TGranteeCheck::ukKnown;
    return check;
}

namespace {

// What closes "cast(name" to read a catalog name as the bytes the catalog keeps, which a UTF8
// connection would carry unchanged: that spares the server its conversion of every name of every
// row. Firebird 3 keeps a name in 31 bytes; later versions in at most 63 characters of up to 4.
std::string AsNameBytes(const TCatalogDialect& dialect)
{
    return " as varchar(" + std::to_string(dialect.Major == 3 ? 31 : 252) + ") character set octets)";
}

// The lines of ObjectsStatement; with asBytesOf, each name column read as the bytes the catalog
// keeps.
std::vector<std::string> ObjectLines(const TCatalogDialect* asBytesOf)
{
    std::vector<std::string> lines;
    for (int i = 0; i < ObjectKindCount; ++i) {
        if (ObjectKinds[i].CatalogNames == nullptr)
            continue;
        std::string columns = ObjectKinds[i].CatalogNames;
        if (asBytesOf != nullptr) {
            // The name column comes first, up to the comma.
            const std::size_t comma = columns.find(',');
            columns = "cast(" + columns.substr(0, comma) + AsNameBytes(*asBytesOf) + columns.substr(comma);
        }
        lines.push_back(std::string(lines.empty() ? "select " : "union all select ") +
                        std::to_string(ObjectKinds[i].Code) + ", " + columns);
    }
    // In no order: LoadObjects sorts them, and a sort on the server costs more.
    return lines;
}

} // namespace

std::vector<std::string> TCatalogReader::ObjectsStatement()
{
    return ObjectLines(nullptr);
}

std::vector<std::string> TCatalogReader::ObjectsStatement(const TCatalogDialect& dialect)
{
    return ObjectLines(&dialect);
}

std::vector<std::string> TCatalogReader::PrivilegesStatement(const TGrantee& grantee,
                                                             const TCatalogDialect& dialect,
                                                             bool namesAsBytes)
{
    const std::string bytes = AsNameBytes(dialect);
    const std::string columns =
        namesAsBytes ? "cast(rdb$relation_name" + bytes + ", rdb$object_type, cast(rdb$grantor" + bytes +
                           ", rdb$privilege, rdb$grant_option, cast(rdb$field_name" + bytes
                     : std::string(PrivilegeRowColumns);
    return {"select " + columns + " from RDB$USER_PRIVILEGES",
            "where RDB$USER = " + QuoteSqlLiteral(grantee.Name) +
                " and rdb$user_type = " + std::to_string(grantee.Kind),
            "and rdb$object_type in " + dialect.KindCodes()};
}

void TCatalogReader::LoadObjects(TAccList& list) const
{
    list.Clear();
    // The names of each group in order for the eye; names equal but for case by their bytes, as
    // the server orders CHAR names (padded with blanks), then by kind.
    struct TGroup
    {
        std::vector<std::string> Names;
        std::vector<std::int32_t> Types;
        std::vector<bool> Views;
    };
    std::vector<TGroup> groups;
    {
        // Before the first connection the names come as text: as exact, if slower.
        const bool asBytes = NamesArriveAsBytes(m_alias);
        TxQueryPtr objects = OpenForwardQuery(
            AliasScript(asBytes ? ObjectsStatement(Dialect()) : ObjectsStatement(), m_alias));
        TField& type = objects->Fields(0);
        TField& name = objects->Fields(1);
        TField& view = objects->Fields(2);
        for (; !objects->Eof(); objects->Next()) {
            const TObjectKind* kind = FindObjectKind(type.AsInteger());
            if (groups.size() <= static_cast<std::size_t>(kind->Group))
                groups.resize(static_cast<std::size_t>(kind->Group) + 1);
            TGroup& group = groups[static_cast<std::size_t>(kind->Group)];
            group.Names.emplace_back(NameView(name));
            group.Types.push_back(kind->Code);
            group.Views.push_back(view.AsInteger() != 0);
        }
    }
    for (TGroup& group : groups) {
        const auto before = [&group](std::size_t a, std::size_t b) {
            const int order = ComparePaddedNames(group.Names[a], group.Names[b]);
            return order != 0 ? order < 0 : group.Types[a] < group.Types[b];
        };
        // Each catalog object is listed once: no look-up before appending.
        for (const std::size_t at : SortedOrder(group.Names, before))
            list.Append(std::move(group.Names[at]), group.Types[at]).IsView = group.Views[at];
        // The group's arrays (some 0.6 MB for 10,000 tables) go now rather than at the end: beside
        // the full list they would be the peak of a load of a grantee holding few rows.
        group = TGroup();
    }
    // Every database has every class of metadata privileges, in their own order.
    for (int i = 0; i < MetadataClassCount; ++i)
        list.Append(MetadataClasses[i].CatalogName, MetadataClasses[i].Code);
}

int TCatalogReader::LoadPrivileges(const TGrantee& grantee, const std::string& editingUser,
                                   TAccList& list) const
{
    const TCatalogDialect& dialect = Dialect();
    LoadObjects(list);
    const TSharedName editing(editingUser);
    TAccRec* rec = nullptr;
    TxQueryPtr rows = OpenForwardQuery(
        AliasScript(PrivilegesStatement(grantee, dialect, NamesArriveAsBytes(m_alias)), m_alias));
    ReadPrivilegeRows(
        *rows, dialect,
        [&](std::string_view object, std::int32_t objType, const TPrivilegeDef& def, const TGrantRow& row) {
            // An object's rows mostly come one after another.
            if (rec == nullptr || rec->ObjType != objType || rec->ObjName != object)
                rec = list.Find(object, objType);
            if (rec != nullptr)
                MergeGrant(*rec, def, row, editing);
        });
    return list.Count();
}

std::vector<std::string> TCatalogReader::AllPrivilegesStatement(const TCatalogDialect& dialect)
{
    // The owner of the row's object, for the kinds whose owners Firebird grants to themselves.
    std::string owner = "case p.rdb$object_type";
    for (int i = 0; i < ObjectKindCount; ++i) {
        if (ObjectKinds[i].OwnerOf != nullptr)
            owner += " when " + std::to_string(dialect.ToCatalog(ObjectKinds[i].Code)) +
                     " then (select rdb$owner_name from " + ObjectKinds[i].OwnerOf +
                     " = p.rdb$relation_name)";
    }
    return {
        "select p.rdb$relation_name, p.rdb$object_type, p.rdb$grantor, p.rdb$privilege, p.rdb$grant_option,",
        "p.rdb$field_name, p.rdb$user, p.rdb$user_type from rdb$user_privileges p",
        "where p.rdb$object_type in " + dialect.KindCodes(),
        "and (p.rdb$user_type <> " + std::to_string(GranteeUser) +
            " or p.rdb$grantor is distinct from p.rdb$user",
        "or p.rdb$user is distinct from (" + owner + " end))",
        "order by p.rdb$user, p.rdb$user_type"};
}

void TCatalogReader::LoadAllPrivileges(
    const std::function<void(const TGrantee&, const TAccList&)>& onGrantee) const
{
    TAccList objects;
    LoadObjects(objects);
    LoadAllPrivileges(objects, onGrantee);
}

void TCatalogReader::LoadAllPrivileges(
    const TAccList& objects, const std::function<void(const TGrantee&, const TAccList&)>& onGrantee) const
{
    const TCatalogDialect& dialect = Dialect();
    std::unordered_map<const TAccRec*, int> indexOf;
    for (int i = 0; i < objects.Count(); ++i)
        indexOf[&objects.Items(i)] = i;

    // The current grantee's rows, by the index of their object in the grid's order.
    struct TRow
    {
        int Index;
        const TPrivilegeDef* Def;
        TGrantRow Row;
    };
    std::vector<TRow> rows;
    TGrantee grantee;
    const auto handOn = [&] {
        if (rows.empty())
            return;
        std::stable_sort(rows.begin(), rows.end(),
                         [](const TRow& a, const TRow& b) { return a.Index < b.Index; });
        TAccList list;
        TAccRec* rec = nullptr;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (i == 0 || rows[i].Index != rows[i - 1].Index) {
                const TAccRec& object = objects.Items(rows[i].Index);
                rec = &list.Append(object.ObjName, object.ObjType);
                rec->IsView = object.IsView;
            }
            MergeGrant(*rec, *rows[i].Def, rows[i].Row, TSharedName());
        }
        onGrantee(grantee, list);
        rows.clear();
    };

    TxQueryPtr query = OpenForwardQuery(AliasScript(AllPrivilegesStatement(dialect), m_alias));
    TField& user = query->Fields(6);
    TField& userType = query->Fields(7);
    const TAccRec* object = nullptr;
    ReadPrivilegeRows(
        *query, dialect,
        [&](std::string_view name, std::int32_t objType, const TPrivilegeDef& def, const TGrantRow& row) {
            const std::int32_t kind = userType.AsInteger();
            if (FindGranteeKind(kind) == nullptr)
                return;
            if (kind != grantee.Kind || user.TextView() != grantee.Name) {
                handOn();
                grantee = TGrantee{std::string(user.TextView()), kind};
            }
            if (object == nullptr || object->ObjType != objType || object->ObjName != name)
                object = objects.Find(name, objType);
            if (object != nullptr)
                rows.push_back(TRow{indexOf.at(object), &def, row});
        });
    handOn();
}

TScriptHead TCatalogReader::ScriptHead() const
{
    TScriptHead head;
    const TAlias alias = AliasByName(m_alias);
    head.Alias = alias.Name;
    head.Database = alias.ServerName;
    TxQueryPtr query = OpenQuery(
        AliasScript({"select rdb$get_context('SYSTEM', 'ENGINE_VERSION'), user from rdb$database"}, m_alias));
    head.ServerVersion = query->Fields(0).AsString();
    head.WrittenBy = query->Fields(1).AsString();
    head.WrittenAt = UtcNow();
    return head;
}
