/*
 * Answers questions about municipalities and cadastral territories from a read-only SQLite
 * database. Opening checks the raw file header first, then lets SQLite open the file and compares
 * its layout version. A lexicon keeps a position, a territory code and a reference date: changing
 * the territory reloads the cached fields, changing the date reloads just the population. List and
 * search queries do not depend on that position. Sessions share one connection and its prepared
 * statements but have their own positions, so they must stay on one thread.
 */
#include "Lexikon.h"

#include "KnownFolders.h"
#include "LexikonBuilder.h"
#include "QXDate.h"
#include "QXException.h"
#include "Streams.h"
#include "System.h"
#include "SystemError.h"

#include "SqliteLibrary.h"

#include <cerrno>
#include <fcntl.h>

#include <algorithm>
#include <sys/stat.h>
#include <map>
#include <sys/stat.h>

#ifndef VALMERO_LEXICON_SOURCE_DIR
#define VALMERO_LEXICON_SOURCE_DIR ""
#endif
#ifndef VALMERO_BUILT_LEXICON
#define VALMERO_BUILT_LEXICON ""
#endif

namespace {

// Appends SQLite's message for the latest failed call on db, so call it before anything else uses
// or closes the connection. Pass null when the failure did not come from SQLite.
[[noreturn]] void Fail(const std::string &what, sqlite3 *db)
{
    std::string text = what;
    if (db != nullptr)
        text += std::string(": ") + Sqlite().sqlite3_errmsg(db);
    throw EQXException(Utf8ToQX(text));
}

// The header SQLite writes at the start of every database file.
constexpr std::size_t kSqliteHeaderBytes = 100;

}  // namespace

// The checks run in a fixed order: the length comes first because the later ones index head
// without a bounds check, and the page size is proved non-zero before it serves as a divisor.
TLexikonHeader ReadLexikonHeader(const std::string &head, uint64_t fileSize, const std::string &path)
{
    auto refuse = [&](const std::string &reason, std::size_t at) {
        throw EQXException(Utf8ToQX("Databáze lexikonu " + path + " je poškozena: " + reason + " (bajt " +
                                    std::to_string(at) + ")."));
    };
    // Reads n bytes, at most 4, as a big-endian number: the bytes 0x10 0x00 give 16 * 256 + 0 =
    // 4096.
    auto be = [&](std::size_t at, std::size_t n) {
        uint32_t v = 0;
        for (std::size_t i = 0; i < n; ++i)
            v = v << 8 | static_cast<unsigned char>(head[at + i]);
        return v;
    };
    if (head.size() < kSqliteHeaderBytes)
        refuse("soubor je kratší než hlavička databáze SQLite", head.size());
    if (head.compare(0, 16, std::string("SQLite format 3\0", 16)) != 0)
        refuse("soubor není databáze SQLite", 0);
    TLexikonHeader h;
    // 65536 does not fit into two bytes, so the format stores it as 1.
    h.PageSize = be(16, 2) == 1 ? 65536 : be(16, 2);
    // A power of two shares no bit with the number below it: 4096 & 4095 is 0, while 1000 & 999 is
    // 992 and is refused.
    if (h.PageSize < 512 || (h.PageSize & (h.PageSize - 1)) != 0)
        refuse("neplatná velikost stránky", 16);
    for (std::size_t at : {std::size_t{18}, std::size_t{19}})
        if (head[at] != 1 && head[at] != 2)
            refuse("neznámá verze formátu souboru", at);
    // A page of 512 bytes may reserve 32, which leaves exactly 480; with 33 it is refused.
    if (h.PageSize - static_cast<unsigned char>(head[20]) < 480)
        refuse("příliš mnoho vyhrazených bajtů stránky", 20);
    if (be(21, 1) != 64 || be(22, 1) != 32 || be(23, 1) != 32)
        refuse("neplatné podíly obsahu stránky", 21);
    if (be(56, 4) != 1)
        refuse("texty databáze nejsou v UTF-8", 56);
    if (fileSize < h.PageSize || fileSize % h.PageSize != 0)
        refuse("délka souboru není násobkem velikosti stránky", 16);
    h.PageCount = be(28, 4);
    // The page count is believed only when the two counters agree; otherwise it may be stale and
    // is not held against the file. The product is taken in 64 bits, since 65536 pages of 65536
    // bytes would wrap to 0 in 32. A file longer than the count says passes.
    if (be(92, 4) == be(24, 4) && static_cast<uint64_t>(h.PageCount) * h.PageSize > fileSize)
        refuse("soubor je kratší, než hlavička uvádí", 28);
    h.UserVersion = be(60, 4);
    return h;
}

// A lexicon asks the same few questions again and again (a whole district is walked
// territory by territory): each statement is prepared once per connection.
struct LexikonConnection {
    explicit LexikonConnection(sqlite3 *db) : Db(db) {}
    ~LexikonConnection()
    {
        // Statements go before the connection: sqlite3_close refuses to close while one is still
        // open. An entry left null by a failed prepare is harmless, as finalizing null does
        // nothing.
        for (auto &entry : Prepared)
            Sqlite().sqlite3_finalize(entry.second);
        Sqlite().sqlite3_close(Db);
    }
    LexikonConnection(const LexikonConnection &) = delete;
    LexikonConnection &operator=(const LexikonConnection &) = delete;

    sqlite3 *Db;
    // Keyed by the SQL text and shared by the sessions on this connection. Two Statement objects
    // with the same text must therefore not be alive at once: they would bind and step the same
    // sqlite3_stmt.
    std::map<std::string, sqlite3_stmt *> Prepared;
};

namespace {

// The first bytes and the length of the file, through the system in use.
std::string ReadHead(const std::string &path, uint64_t &fileSize)
{
    os::FileHandle fd(os::System().Open(path, O_RDONLY | O_CLOEXEC, 0));
    struct stat st {};
    if (!fd || os::System().FileStat(fd.Get(), st) != 0)
        Fail("Nelze otevřít databázi lexikonu " + path + ": " + os::ErrorText(errno), nullptr);
    std::string head(kSqliteHeaderBytes, '\0');
    std::size_t got = 0;
    // A read may deliver fewer bytes than asked for, so it is repeated until the head is full or
    // nothing more comes.
    while (got < head.size()) {
        const ssize_t n = os::System().Read(fd.Get(), head.data() + got, head.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    // Cut to what was read, so that ReadLexikonHeader sees the true length and refuses a file
    // under 100 bytes.
    head.resize(got);
    fileSize = static_cast<uint64_t>(st.st_size);
    return head;
}

std::shared_ptr<LexikonConnection> OpenDatabase(const std::string &path)
{
    uint64_t fileSize = 0;
    // the head first: it sets fileSize, and arguments are evaluated in no set order
    const std::string head = ReadHead(path, fileSize);
    // Called for its exceptions; the header it returns is not needed here.
    ReadLexikonHeader(head, fileSize, path);
    sqlite3 *raw = nullptr;
    // NOMUTEX switches off SQLite's own locking of the connection, so the callers must keep it to
    // one thread at a time.
    const int rc = Sqlite().sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite usually hands out a handle even when opening fails. Taking ownership before rc is
    // tested gets it closed when Fail throws, after its message has been read.
    auto db = std::make_shared<LexikonConnection>(raw);
    if (rc != SQLITE_OK)
        Fail("Nelze otevřít databázi lexikonu " + path, raw);
    // SQLite reads the file only on the first statement: a damaged or foreign file shows here.
    sqlite3_stmt *st = nullptr;
    // Stays -1 when the statement cannot be prepared or gives no row. A database whose version was
    // never set reads as 0 and is refused by the comparison further down.
    int version = -1;
    if (Sqlite().sqlite3_prepare_v2(raw, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK && Sqlite().sqlite3_step(st) == SQLITE_ROW)
        version = Sqlite().sqlite3_column_int(st, 0);
    // This statement is not in Prepared, so nothing else would finalize it, and an open one would
    // keep the connection from closing.
    Sqlite().sqlite3_finalize(st);
    if (version < 0)
        Fail("Databáze lexikonu " + path + " je poškozena", raw);
    if (version != kLexikonSchemaVersion)
        throw EQXException(Utf8ToQX("Databáze lexikonu " + path + " má verzi " + std::to_string(version) +
                                    ", program čte verzi " + std::to_string(kLexikonSchemaVersion) + "."));
    return db;
}

// One use of a prepared statement, reset on scope exit. Every text that reaches SQL is
// bound, never spliced into the statement.
class Statement {
public:
    Statement(LexikonConnection *connection, const char *sql) : FDb(connection->Db)
    {
        // A reference into the map, so the prepare below stores its result straight in the cache;
        // later uses of the same text find it there and skip the parsing.
        sqlite3_stmt *&prepared = connection->Prepared[sql];
        if (prepared == nullptr && Sqlite().sqlite3_prepare_v2(FDb, sql, -1, &prepared, nullptr) != SQLITE_OK)
            Fail("Chyba dotazu lexikonu", FDb);
        FStmt = prepared;
    }
    ~Statement()
    {
        // Without the reset, the next use could not bind its values and the finished query could
        // keep its read lock on the file. Clearing the bindings keeps old arguments out of the
        // next use.
        Sqlite().sqlite3_reset(FStmt);
        Sqlite().sqlite3_clear_bindings(FStmt);
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Indexes count from 1, as ?1 in the SQL does; returning the statement lets binds be chained.
    Statement &Bind(int index, int64_t value)
    {
        Sqlite().sqlite3_bind_int64(FStmt, index, value);
        return *this;
    }
    Statement &Bind(int index, const std::string &text)
    {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so a temporary may be passed, as
        // FindObec does with its search key.
        Sqlite().sqlite3_bind_text(FStmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // True while there is a row to read, false at the end; an error throws, so a broken query is
    // not mistaken for an empty result.
    bool Step()
    {
        const int rc = Sqlite().sqlite3_step(FStmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            Fail("Chyba dotazu lexikonu", FDb);
        return false;
    }
    int64_t Int(int column) const { return Sqlite().sqlite3_column_int64(FStmt, column); }
    TQXString Text(int column) const
    {
        // The pointer is good only until the next step or reset, so the text is converted at once.
        // An SQL NULL becomes an empty text.
        const auto *text = reinterpret_cast<const char *>(Sqlite().sqlite3_column_text(FStmt, column));
        return text ? Utf8ToQX(text) : TQXString();
    }

private:
    sqlite3 *FDb;
    sqlite3_stmt *FStmt = nullptr;
};

// The query must give the text in column 0 and the code in column 1; args fill ?1, ?2 and so on in
// their order.
std::vector<TLexikonItem> Items(LexikonConnection *db, const char *sql, std::initializer_list<int64_t> args, bool sortByText)
{
    Statement st(db, sql);
    int index = 1;
    for (int64_t arg : args)
        st.Bind(index++, arg);
    std::vector<TLexikonItem> items;
    while (st.Step())
        items.push_back({st.Text(0), static_cast<int32_t>(st.Int(1))});
    // Sorted here because SQLite by default orders texts by their bytes, not by the Czech
    // alphabet. Entries with equal texts keep the order in which the query gave them.
    if (sortByText)
        std::stable_sort(items.begin(), items.end(), [](const TLexikonItem &a, const TLexikonItem &b) {
            return str_cmp(a.Text.ToCharPtr(), b.Text.ToCharPtr()) < 0;
        });
    return items;
}

// The toolkit day number of today, from the injectable clock.
int32_t TodayDay()
{
    return Today().GetVCLDate();
}

}  // namespace

Lexikon::Lexikon() : Lexikon(os::ProgramDataDir()) {}

// FKodKU is still 0 at this point, so Load looks up code 0, and the fields and error message are
// set before the first SetKodKU.
Lexikon::Lexikon(const std::string &folder) : FDb(OpenDatabase(DatabasePath(folder))), FDatum(TodayDay())
{
    Load();
}

Lexikon::Lexikon(std::shared_ptr<LexikonConnection> db) : FDb(std::move(db)), FDatum(TodayDay())
{
    Load();
}

// The new lexicon takes neither the territory nor the date of this one. The connection is shared,
// so it closes when the last lexicon holding it goes. The constructor used is private, hence new
// rather than make_unique.
std::unique_ptr<ILexikon> Lexikon::NewSession() const
{
    return std::unique_ptr<ILexikon>(new Lexikon(FDb));
}

std::string Lexikon::DatabasePath(const std::string &folder)
{
    const std::string own = folder + "/lexicon/lexikon.db";
    if (os::IsRegularFile(own))
        return own;
    // A program run from its build tree reads the source tree's data folder; the database
    // made from it lives in the build tree.
    const std::string built = VALMERO_BUILT_LEXICON;
    struct stat a {}, b {};
    // Device and inode numbers are compared instead of path texts, so a relative path or a link to
    // the same folder still matches.
    const bool sourceTree = os::System().Stat(folder, a, true) == 0 &&
                            os::System().Stat(VALMERO_LEXICON_SOURCE_DIR, b, true) == 0 && a.st_dev == b.st_dev &&
                            a.st_ino == b.st_ino;
    if (!built.empty() && sourceTree && os::IsRegularFile(built))
        return built;
    throw EQXException(Utf8ToQX("Databáze lexikonu chybí: " + own));
}

Lexikon::~Lexikon() = default;

// Of the cached fields only the population depends on the date, so the territory need not be read
// again.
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

// Clears the fields before the query, so an unknown code leaves no names or numbers of the
// previous territory behind. FKodKU itself keeps the unknown code.
void Lexikon::Load()
{
    FValid = false;
    FKodKraje = FKodOkresu = 0;
    FKodObce = FPocetObyvatel = FPSC = 0;
    FStatut = FKodCenySP = 0;
    FTridaK5 = 0;
    FNazevKraje = FNazevOkresu = FNazevObce = FNazevKU = FStatutText = TQXString();
    // The joins are inner ones: a territory whose municipality, region or district row is missing
    // counts as unknown. A district is matched by its region and its code together.
    Statement st(FDb.get(),
                 "SELECT t.name, t.postcode, m.code, m.name, m.statute, m.price_code, m.k5_class, "
                 "r.code, r.name, d.code, d.name, m.statute_text "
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
    FStatutText = st.Text(11);
    // Must be set before LoadPopulation, which leaves the count at 0 while the lexicon is not
    // valid.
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
    // The register counts from 2010 to 2018 only: later days keep the last count, so a
    // valuation of today does not fall to a population of 0. A military district has none.
    Statement inForce(FDb.get(),
                      "SELECT inhabitants FROM population WHERE municipality_code = ?1 "
                      "AND valid_from <= date(julianday('1899-12-30') + ?2) "
                      "ORDER BY valid_from DESC LIMIT 1");
    // Day 43101 becomes 2018-01-01, and the newest count starting on or before it is taken. The
    // comparison is between texts, so valid_from has to be written as YYYY-MM-DD too.
    inForce.Bind(1, FKodObce).Bind(2, FDatum);
    if (inForce.Step()) {
        FPocetObyvatel = static_cast<uint32_t>(inForce.Int(0));
        return;
    }
    // Reached only when no count starts by the reference date. A municipality without any count
    // keeps the 0 set above.
    Statement first(FDb.get(),
                    "SELECT inhabitants FROM population WHERE municipality_code = ?1 ORDER BY valid_from LIMIT 1");
    first.Bind(1, FKodObce);
    if (first.Step())
        FPocetObyvatel = static_cast<uint32_t>(first.Int(0));
}

std::vector<TLexikonItem> Lexikon::GetKraje() const
{
    // Left unsorted by text, so the order by code from the query stands.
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
    // Code holds the place's id here, not a municipality code; it is what GetKUForCastObce takes.
    return Items(FDb.get(), "SELECT name, id FROM place WHERE municipality_code = ?1", {municipality}, true);
}

std::vector<TLexikonItem> Lexikon::GetKUForOkres(uint8_t region, uint8_t district) const
{
    return Items(FDb.get(),
                 "SELECT t.name, t.code FROM territory t JOIN municipality m ON m.code = t.municipality_code "
                 "WHERE m.region_code = ?1 AND m.district_code = ?2",
                 {region, district}, true);
}

// UNION drops a row only when name and code both agree, so two municipalities of the same name
// stay as two entries with different codes.
std::vector<TLexikonItem> Lexikon::GetSeznamObci() const
{
    // Parts named like their municipality appear once; a municipality none of whose parts
    // bears its name (Praha, Strakonice) is still found under its own name.
    return Items(FDb.get(), "SELECT name, code FROM municipality UNION SELECT name, municipality_code FROM place", {},
                 true);
}

// OpenDatabase accepts no other layout version, so this number is also that of the open file.
TQXString Lexikon::ComVersion() const
{
    TQXString version;
    version.PrintF("%d", kLexikonSchemaVersion);
    return version;
}

TQXString Lexikon::DataVersion() const
{
    Statement st(FDb.get(), "SELECT value FROM meta WHERE key = 'data_version'");
    return st.Step() ? st.Text(0) : TQXString();
}

std::vector<TLexikonPlace> Lexikon::FindObec(const TQXString &text) const
{
    std::vector<TLexikonPlace> places;
    // An empty text finds nothing and does not reach the database.
    if (text.IsEmpty())
        return places;
    Statement st(FDb.get(),
                 "SELECT p.name, m.name, d.name, p.id, r.name, p.postcode FROM place p "
                 "JOIN municipality m ON m.code = p.municipality_code "
                 "JOIN region r ON r.code = m.region_code "
                 "JOIN district d ON d.region_code = m.region_code AND d.code = m.district_code "
                 "WHERE p.id IN (SELECT id FROM place WHERE name_key = ?1 UNION "
                 "SELECT q.id FROM municipality n JOIN place q ON q.municipality_code = n.code WHERE n.name_key = ?1) ORDER BY p.id");
    // One bind serves both places where ?1 stands. The first half finds places by their own name,
    // the second adds the places of a municipality so named; UNION over the ids lists a place that
    // meets both conditions once.
    st.Bind(1, LexikonKey(text));
    while (st.Step())
        places.push_back({st.Text(0), st.Text(1), st.Text(2), static_cast<int32_t>(st.Int(3)), st.Text(4),
                          static_cast<uint32_t>(st.Int(5))});
    // Places of the same name stay in the order of their ids, because the query delivers them so
    // and the sort is stable.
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
