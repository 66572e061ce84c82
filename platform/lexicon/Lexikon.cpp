#include "Lexikon.h"

#include "KnownFolders.h"
#include "QXDate.h"
#include "QXException.h"
#include "Streams.h"
#include "System.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <sstream>

namespace {

// Databases opened so far, by path: a script is built into memory once per process.
std::map<std::string, std::shared_ptr<sqlite3>> &OpenDatabases()
{
    static std::map<std::string, std::shared_ptr<sqlite3>> databases;
    return databases;
}

[[noreturn]] void Fail(const std::string &what, sqlite3 *db)
{
    std::string text = what;
    if (db != nullptr)
        text += std::string(": ") + sqlite3_errmsg(db);
    throw EQXException(Utf8ToQX(text));
}

std::shared_ptr<sqlite3> Share(sqlite3 *db)
{
    return std::shared_ptr<sqlite3>(db, [](sqlite3 *d) { sqlite3_close(d); });
}

std::shared_ptr<sqlite3> OpenDatabase(const std::string &folder)
{
    const std::string dbPath = folder + "/lexicon/lexikon.db";
    const std::string sqlPath = folder + "/lexicon/lexikon.sql";
    const bool haveDb = os::IsRegularFile(dbPath);
    const std::string &key = haveDb ? dbPath : sqlPath;
    auto &open = OpenDatabases();
    if (auto found = open.find(key); found != open.end())
        return found->second;

    sqlite3 *raw = nullptr;
    if (haveDb) {
        const int rc = sqlite3_open_v2(dbPath.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
        auto db = Share(raw);
        if (rc != SQLITE_OK)
            Fail("Nelze otevřít databázi lexikonu " + dbPath, raw);
        return open[key] = db;
    }
    if (!os::IsRegularFile(sqlPath))
        throw EQXException(Utf8ToQX("Databáze lexikonu chybí: " + dbPath));
    std::string script;
    try {
        TMemoryStream bytes;
        bytes.LoadFromFile(sqlPath);
        script.assign(bytes.Memory(), static_cast<size_t>(bytes.Size()));
    } catch (const EStreamError &) {
        throw EQXException(Utf8ToQX("Nelze číst " + sqlPath));
    }
    const int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto db = Share(raw);
    if (rc != SQLITE_OK)
        Fail("Nelze vytvořit databázi lexikonu", raw);
    if (sqlite3_exec(raw, script.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail("Chyba v " + sqlPath, raw);
    return open[key] = db;
}

// One prepared statement, finalised on scope exit. Every text that reaches SQL is bound,
// never spliced into the statement.
class Statement {
public:
    Statement(sqlite3 *db, const char *sql) : FDb(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &FStmt, nullptr) != SQLITE_OK)
            Fail("Chyba dotazu lexikonu", db);
    }
    ~Statement() { sqlite3_finalize(FStmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    Statement &Bind(int index, int64_t value)
    {
        sqlite3_bind_int64(FStmt, index, value);
        return *this;
    }
    bool Step()
    {
        const int rc = sqlite3_step(FStmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            Fail("Chyba dotazu lexikonu", FDb);
        return false;
    }
    int64_t Int(int column) const { return sqlite3_column_int64(FStmt, column); }
    TQXString Text(int column) const
    {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(FStmt, column));
        return text ? Utf8ToQX(text) : TQXString();
    }

private:
    sqlite3 *FDb;
    sqlite3_stmt *FStmt = nullptr;
};

std::vector<TLexikonItem> Items(sqlite3 *db, const char *sql, std::initializer_list<int64_t> args, bool sortByText)
{
    Statement st(db, sql);
    int index = 1;
    for (int64_t arg : args)
        st.Bind(index++, arg);
    std::vector<TLexikonItem> items;
    while (st.Step())
        items.push_back({st.Text(0), static_cast<int32_t>(st.Int(1))});
    if (sortByText)
        std::stable_sort(items.begin(), items.end(), [](const TLexikonItem &a, const TLexikonItem &b) {
            return str_cmp(a.Text.ToCharPtr(), b.Text.ToCharPtr()) < 0;
        });
    return items;
}

TQXString Upper(TQXString text)
{
    text.ToUpper();
    return text;
}

// The toolkit day number of today, from the injectable clock.
int32_t TodayDay()
{
    return Today().GetVCLDate();
}

}  // namespace

Lexikon::Lexikon() : Lexikon(os::ProgramDataDir()) {}

Lexikon::Lexikon(const std::string &folder) : FDb(OpenDatabase(folder)), FDatum(TodayDay())
{
    Load();
}

Lexikon::~Lexikon() = default;

void Lexikon::SetDatum(int32_t day)
{
    FDatum = day;
    LoadPopulation();
}

void Lexikon::SetKodKU(uint32_t code)
{
    FKodKU = code;
    Load();
}

void Lexikon::Load()
{
    FValid = false;
    FKodKraje = FKodOkresu = 0;
    FKodObce = FPocetObyvatel = FPSC = 0;
    FStatut = FKodCenySP = 0;
    FTridaK5 = 0;
    FNazevKraje = FNazevOkresu = FNazevObce = FNazevKU = TQXString();
    Statement st(FDb.get(),
                 "SELECT t.name, t.postcode, m.code, m.name, m.statute, m.price_code, m.k5_class, "
                 "r.code, r.name, d.code, d.name "
                 "FROM territory t JOIN municipality m ON m.code = t.municipality_code "
                 "JOIN region r ON r.code = m.region_code "
                 "JOIN district d ON d.region_code = m.region_code AND d.code = m.district_code "
                 "WHERE t.code = ?1");
    st.Bind(1, FKodKU);
    if (!st.Step()) {
        FError = "Lexikon neobsahuje údaje o katastrálním území s kódem "_cz;
        FError.PrintF(FError.Length(), "%u.", FKodKU);
        return;
    }
    FNazevKU = st.Text(0);
    FPSC = static_cast<uint32_t>(st.Int(1));
    FKodObce = static_cast<uint32_t>(st.Int(2));
    FNazevObce = st.Text(3);
    FStatut = static_cast<int8_t>(st.Int(4));
    FKodCenySP = static_cast<int8_t>(st.Int(5));
    FTridaK5 = static_cast<uint8_t>(st.Int(6));
    FKodKraje = static_cast<uint8_t>(st.Int(7));
    FNazevKraje = st.Text(8);
    FKodOkresu = static_cast<uint8_t>(st.Int(9));
    FNazevOkresu = st.Text(10);
    FValid = true;
    FError = TQXString();
    LoadPopulation();
}

void Lexikon::LoadPopulation()
{
    FPocetObyvatel = 0;
    if (!FValid)
        return;
    // The latest count in force on the reference day; before the first count, the first.
    Statement inForce(FDb.get(),
                      "SELECT inhabitants FROM population WHERE municipality_code = ?1 "
                      "AND julianday(valid_from) - julianday('1899-12-30') <= ?2 "
                      "ORDER BY valid_from DESC LIMIT 1");
    inForce.Bind(1, FKodObce).Bind(2, FDatum);
    if (inForce.Step()) {
        FPocetObyvatel = static_cast<uint32_t>(inForce.Int(0));
        return;
    }
    Statement first(FDb.get(),
                    "SELECT inhabitants FROM population WHERE municipality_code = ?1 ORDER BY valid_from LIMIT 1");
    first.Bind(1, FKodObce);
    if (first.Step())
        FPocetObyvatel = static_cast<uint32_t>(first.Int(0));
}

std::vector<TLexikonItem> Lexikon::GetKraje() const
{
    return Items(FDb.get(), "SELECT name, code FROM region ORDER BY code", {}, false);
}

std::vector<TLexikonItem> Lexikon::GetOkresy(uint8_t region) const
{
    return Items(FDb.get(), "SELECT name, code FROM district WHERE region_code = ?1", {region}, true);
}

std::vector<TLexikonItem> Lexikon::GetObce(uint8_t region, uint8_t district) const
{
    return Items(FDb.get(), "SELECT name, code FROM municipality WHERE region_code = ?1 AND district_code = ?2",
                 {region, district}, true);
}

std::vector<TLexikonItem> Lexikon::GetKUForObec(uint32_t municipality) const
{
    return Items(FDb.get(), "SELECT name, code FROM territory WHERE municipality_code = ?1", {municipality}, true);
}

std::vector<TLexikonItem> Lexikon::GetCastiObce(uint32_t municipality) const
{
    return Items(FDb.get(),
                 "SELECT p.name, p.id FROM place p JOIN territory t ON t.code = p.territory_code "
                 "WHERE t.municipality_code = ?1",
                 {municipality}, true);
}

std::vector<TLexikonPlace> Lexikon::FindObec(const TQXString &text) const
{
    const TQXString wanted = Upper(text);
    std::vector<TLexikonPlace> places;
    if (wanted.IsEmpty())
        return places;
    Statement st(FDb.get(),
                 "SELECT p.name, m.name, d.name, p.id, r.name, p.postcode FROM place p "
                 "JOIN territory t ON t.code = p.territory_code "
                 "JOIN municipality m ON m.code = t.municipality_code "
                 "JOIN region r ON r.code = m.region_code "
                 "JOIN district d ON d.region_code = m.region_code AND d.code = m.district_code");
    while (st.Step()) {
        TLexikonPlace place{st.Text(0), st.Text(1), st.Text(2), static_cast<int32_t>(st.Int(3)), st.Text(4),
                            static_cast<uint32_t>(st.Int(5))};
        if (Upper(place.CastObce) == wanted || Upper(place.Obec) == wanted)
            places.push_back(std::move(place));
    }
    std::stable_sort(places.begin(), places.end(), [](const TLexikonPlace &a, const TLexikonPlace &b) {
        return str_cmp(a.CastObce.ToCharPtr(), b.CastObce.ToCharPtr()) < 0;
    });
    return places;
}

uint32_t Lexikon::GetKUForCastObce(int32_t placeId) const
{
    Statement st(FDb.get(), "SELECT territory_code FROM place WHERE id = ?1");
    st.Bind(1, placeId);
    return st.Step() ? static_cast<uint32_t>(st.Int(0)) : 0;
}
