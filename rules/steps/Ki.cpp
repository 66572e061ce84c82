/*
 * Turns a valued object into a classification code and the code into the coefficient Ki, by
 * lookups in the decree tables of the method's edition. From edition 13 the code is the one stored
 * in the method, checked against the classes offered for its variant kind; in earlier editions it
 * is the first match in the code map. The offered classes are cached under a lock and rebuilt when
 * the decree tables change generation. Asking for a code can write to the method, since a stored
 * code that is not offered is replaced. The selection lists and the K5 classes are read from the
 * same decree data.
 */
#include "Ki.h"

#include "ILexikon.h"
#include "Posudek.h"
#include "ProgramOptions.h"
#include "QXHooks.h"
#include "QXItemRef.h"
#include "RulesSupport.h"
#include "Vyhlaska.h"

#include <charconv>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace
{

// The classification chosen for Ki, read on every computation: found by name once per class.
const TQXItemRef kSelectedKi("KP.Sel Ki");
// the options' fixed Ki, asked at every bank computation
const TQXItemRef kIsFixedKi("Is fixed KI");
const TQXItemRef kFixedKi("Koeficient inflace");
// Filled by SetOutdoorWorksGroupSource. While it is unset ClassificationOf works with group 0,
// which becomes the subtype key 0xFFFFFFFF.
TQXSeam<TOutdoorWorksGroupProc> OutdoorWorksGroup;

bool Matches(uint8_t row, uint32_t key)
{
    // A key of 0xFFFFFFFF, made from an unset value of 0 minus 1, can equal no byte, so it matches
    // just the rows holding 255.
    return row == 255 || row == key;
}

// Ki passes skip rows whose Ki is not shipped: such a row counts as missing (the indexes of
// DecreeTables hold only rows with Ki).
double KiOf(const TSkpRow &row)
{
    // Tables hold Ki in thousandths: a row with 2150 gives 2.15.
    return row.Ki * 0.001;
}

// The classification kind and keys of a method's object, from its variant kind; false for
// a variant kind without classification.
bool ClassificationOf(TQXMethod *method, uint8_t D, uint8_t &kind, uint32_t &sub, uint32_t &sub2)
{
    // On false the output arguments may still be unset, so a caller must test the result before it
    // uses them.
    if (method == nullptr || method->Variant == nullptr)
        return false;
    TQXDataObject &data = method->Data;
    sub = 0;
    sub2 = 0;
    switch (method->Variant->Kind) {
    case 0:
    case 7:
    case 10:
        kind = SKP_KIND_BUILDING;
        sub = data.GetDword("Typ");
        return true;
    case 1:
    case 8:
    case 11:
        kind = SKP_KIND_HALL;
        sub = data.GetDword("Typ");
        return true;
    case 3:
    case 9:
    case 12:
        kind = SKP_KIND_HOUSE;
        return true;
    case 4:
        kind = SKP_KIND_COTTAGE;
        return true;
    case 6:
        kind = SKP_KIND_GARAGE;
        return true;
    case 2:
        kind = SKP_KIND_ENGINEERING;
        // The stored choices count from 1 and the map keys from 0: 3 becomes 2. An unset 0 wraps
        // to 0xFFFFFFFF and then fits wildcard rows alone.
        sub = static_cast<uint32_t>(int64_t(data.GetByte("Typ")) - 1);
        sub2 = static_cast<uint32_t>(int64_t(data.GetByte("Objekt")) - 1);
        return true;
    case 16:
        kind = SKP_KIND_CEMETERY;
        return true;
    case 5:
        kind = SKP_KIND_OUTBUILDING;
        return true;
    case 13:
        kind = SKP_KIND_WELL;
        sub = data.GetByte("Typ");
        return true;
    case 15: {
        kind = SKP_KIND_OUTDOOR;
        const uint8_t group = OutdoorWorksGroup ? OutdoorWorksGroup(D, data.GetDword("Druh")) : 0;
        // Groups also count from 1, so "no group" wraps to 0xFFFFFFFF in the same way.
        sub = static_cast<uint32_t>(int64_t(group) - 1);
        return true;
    }
    case 14:
        kind = SKP_KIND_POND;
        return true;
    default:
        return false;
    }
}

// Walks the table from its first row for one code (CZCC era): a matching header adds its
// whole group, a matching entry itself. True when something was added.
bool AddRowsOfCode(const std::vector<TSkpRow> &table, uint32_t code, std::vector<const TSkpRow *> &added)
{
    bool any = false;
    for (size_t i = 0; i < table.size() && table[i].Skp != SKP_TABLE_END; ++i) {
        const TSkpRow &row = table[i];
        // The code 0xFFFFFFFF lets each row through, whatever its own code is.
        if (row.Czcc != code && code != 0xFFFFFFFFu)
            continue;
        if (row.Skp == SKP_GROUP_BEGIN) {
            // Counts groups opened inside this one, so that an inner end does not close the outer
            // group. For begin, a, begin, b, end, c, end the first end takes depth from 1 to 0,
            // the second finds 0 and closes; a, b and c are added.
            int depth = 0;
            for (size_t j = i + 1; j < table.size() && table[j].Skp != SKP_TABLE_END; ++j) {
                if (table[j].Skp == SKP_GROUP_BEGIN) {
                    ++depth;
                } else if (table[j].Skp == SKP_GROUP_END) {
                    if (depth-- == 0) {
                        // Moves the outer loop behind the group; otherwise an entry inside it that
                        // carries the code itself would be added a second time.
                        i = j;
                        break;
                    }
                } else {
                    added.push_back(&table[j]);
                    any = true;
                }
            }
        } else if (row.IsEntry()) {
            added.push_back(&row);
            any = true;
        }
    }
    return any;
}

} // namespace

const std::vector<TSkpRow> &GetSkpTable(uint8_t D)
{
    // Callers stop at the end row, so an edition without rows still needs a table that holds one.
    static const std::vector<TSkpRow> endOnly = [] {
        std::vector<TSkpRow> v(1);
        v[0].Skp = SKP_TABLE_END;
        return v;
    }();
    const std::vector<TSkpRow> &rows = DecreeTables().Skp.For(EditionIn(D, 3, 16, 0));
    return rows.empty() ? endOnly : rows;
}

const std::vector<TSkpCodeRow> &GetSkpCodeMap(uint8_t D)
{
    return DecreeTables().SkpCodes.For(EditionIn(D, 3, 15, 16));
}

namespace
{

// The row a lookup pass finds in D's table, or null.
const TSkpRow *Hit(const TDecreeTables &t, int group, const std::unordered_map<uint32_t, uint32_t> &index,
                   uint32_t key)
{
    // The index stores positions within the rows of this group. The group must be a valid index;
    // callers turn away a negative one first.
    const auto found = index.find(key);
    return found == index.end() ? nullptr : &t.Skp.Groups()[group].Rows[found->second];
}

} // namespace

// Tries the most exact row first: the full code, then without its last digit, then without its
// last three. For 462113011 the keys are 462113011, 46211301 and 462113, each in the index of its
// own pass, and the first hit ends the search. From edition 13 the full code is also looked up
// among the CZCC codes. Without a hit the result is a neutral 1.0.
double GetKiForSkpCode(uint8_t D, uint32_t code)
{
    const TDecreeTables &t = DecreeTables();
    const int group = t.Skp.GroupIndex(EditionIn(D, 3, 16, 0));
    if (group < 0)
        return 1.0;
    const TSkpIndex &index = t.SkpIndex[group];
    const uint32_t keys[3] = {code, code / 10, code / 1000};
    for (int pass = 0; pass < 3; ++pass)
        if (const TSkpRow *row = Hit(t, group, index.Ki[pass], keys[pass]))
            return KiOf(*row);
    if (IsVyhlaskaBefore(D, 13))
        return 1.0;
    const TSkpRow *row = Hit(t, group, index.Czcc, code);
    return row ? KiOf(*row) : 1.0;
}

// Uses the same shortened keys as GetKiForSkpCode but the text indexes, and it has no CZCC pass in
// any edition. Callers must expect null.
const char *GetSkpText(uint8_t D, uint32_t code)
{
    const TDecreeTables &t = DecreeTables();
    const int group = t.Skp.GroupIndex(EditionIn(D, 3, 16, 0));
    if (group < 0)
        return nullptr;
    const uint32_t keys[3] = {code, code / 10, code / 1000};
    for (int pass = 0; pass < 3; ++pass)
        if (const TSkpRow *row = Hit(t, group, t.SkpIndex[group].Text[pass], keys[pass]))
            return row->Text.ToCharPtr();
    return nullptr;
}

uint32_t FindSkpCodes(uint8_t D, uint8_t kind, uint32_t subtype, uint32_t subtype2,
                      std::vector<uint32_t> *list)
{
    // A list passed in again loses its earlier codes, so the returned count covers this search
    // alone.
    if (list)
        list->clear();
    for (const TSkpCodeRow &row : GetSkpCodeMap(D)) {
        if (row.Kind != kind || !Matches(row.Subtype, subtype) || !Matches(row.Subtype2, subtype2))
            continue;
        // The first match decides, which makes the order of the map rows significant where several
        // rows fit.
        if (list == nullptr)
            return row.Code;
        list->push_back(row.Code);
    }
    return list ? static_cast<uint32_t>(list->size()) : 0;
}

double GetKiForObjectKind(uint8_t D, uint8_t kind, uint32_t subtype, uint32_t subtype2)
{
    // Without a matching map row the code is 0, which is looked up like any other and gives 1.0
    // unless a row answers to it.
    return GetKiForSkpCode(D, FindSkpCodes(D, kind, subtype, subtype2));
}

double GetKiOfMethod(const TQXMethod *method, uint32_t code)
{
    return GetKiForSkpCode(GetVyhlaskaOfMethod(method), code);
}

namespace
{

// The classes a classification offers for Ki, in the order of its choices, group and end rows
// left out; Whole: D's whole table.
struct TOffered {
    bool Whole = false;
    std::vector<uint32_t> Codes;
};

// Builds the choices in one of three ways: the map's codes as they stand before edition 13, the
// whole table when the map gives the single code 0xFFFFFFFF, or else the table rows found for each
// mapped code. The order matters, because OfferedKiCode takes the first entry as the default.
TOffered MakeOffered(uint8_t D, uint8_t kind, uint32_t sub, uint32_t sub2)
{
    TOffered offered;
    std::vector<uint32_t> codes;
    FindSkpCodes(D, kind, sub, sub2, &codes);
    if (IsVyhlaskaBefore(D, 13)) {
        offered.Codes = std::move(codes);
        return offered;
    }
    const std::vector<TSkpRow> &table = GetSkpTable(D);
    if (codes.size() == 1 && codes[0] == 0xFFFFFFFFu) {
        // Codes is filled here as well, since OfferedKiCode checks a stored code against it; Whole
        // tells GetObjectSkpSelItems to show the table with its group rows.
        offered.Whole = true;
        for (const TSkpRow &row : table) {
            if (row.Skp == SKP_TABLE_END)
                break;
            if (row.Skp != SKP_GROUP_BEGIN && row.Skp != SKP_GROUP_END)
                offered.Codes.push_back(row.Skp);
        }
        return offered;
    }
    std::vector<const TSkpRow *> added;
    // The loop shortens its own copy of the code and stops at the first length that adds rows, or
    // once a code of 100 or less has been tried.
    for (uint32_t code : codes)
        // A class no row carries is looked up by its shorter codes: 1264, 126, 12.
        while (!AddRowsOfCode(table, code, added) && code != 0xFFFFFFFFu && code > 100)
            code /= 10;
    for (const TSkpRow *row : added)
        offered.Codes.push_back(row->Skp);
    return offered;
}

// What the object of a method (with its variant) offers; null when it has no classification.
// Every computation asks, so each classification's answer is made once per set of tables.
std::shared_ptr<const TOffered> OfferedOf(TQXMethod *method, uint8_t D)
{
    uint8_t kind = 0;
    uint32_t sub = 0, sub2 = 0;
    if (!ClassificationOf(method, D, kind, sub, sub2))
        return nullptr;
    using TKey = std::tuple<uint8_t, uint8_t, uint32_t, uint32_t>;
    static std::mutex mutex;
    static std::map<TKey, std::shared_ptr<const TOffered>> made;
    static uint64_t generation = 0;
    const TKey key{D, kind, sub, sub2};
    {
        // The lock is released before MakeOffered runs. Two threads may therefore build the same
        // answer; emplace keeps the one stored first, and both are equal.
        std::lock_guard lock(mutex);
        // New decree tables can change every answer, so all of them are dropped. A caller still
        // holding a shared pointer keeps its copy alive.
        if (generation != DecreeTablesGeneration()) {
            made.clear();
            generation = DecreeTablesGeneration();
        }
        if (const auto found = made.find(key); found != made.end())
            return found->second;
    }
    auto offered = std::make_shared<const TOffered>(MakeOffered(D, kind, sub, sub2));
    std::lock_guard lock(mutex);
    made.emplace(key, offered);
    return offered;
}

// The method's "KP.Sel Ki" when its object's choices offer it (or it has none); else, the
// unset -1 included, the first choice, stored. A classification changed anywhere (its page,
// a take-over, another edition) thus gives the same Ki whether or not its page was shown.
uint32_t OfferedKiCode(TQXMethod *method, uint8_t D)
{
    const uint32_t code = kSelectedKi.Dword(method->Data);
    if (method->Variant == nullptr)
        return code;
    const std::shared_ptr<const TOffered> offered = OfferedOf(method, D);
    // With nothing to choose from, the stored code stays as it is.
    if (!offered || offered->Codes.empty())
        return code;
    for (uint32_t offeredCode : offered->Codes)
        if (offeredCode == code)
            return code;
    const uint32_t first = offered->Codes.front();
    // Writes to the method, so asking again finds the code among the choices and changes nothing.
    kSelectedKi.SetDword(method->Data, first);
    return first;
}

} // namespace

uint32_t GetObjectSkpCode(TQXMethod *method, uint8_t kind, uint32_t subtype, uint32_t subtype2)
{
    const uint8_t D = GetVyhlaskaOfMethod(method);
    // From edition 13 the kind and subtypes passed in are ignored: the choices follow the method's
    // own variant and data.
    if (IsVyhlaskaAtLeast(D, 13))
        return OfferedKiCode(method, D);
    return FindSkpCodes(D, kind, subtype, subtype2);
}

double ComputeKi(TQXMethod *method, uint8_t kind, uint32_t subtype, uint32_t subtype2)
{
    return GetKiOfMethod(method, GetObjectSkpCode(method, kind, subtype, subtype2));
}

double GetBankKi(uint8_t, uint32_t code)
{
    // The fixed value counts when the flag exists and is set and the value itself is found; if one
    // of these fails, the table of edition 16 answers.
    if (TQXDataObject *count = OptionsGroup(OG_COUNT))
        if (const bool *fixed = kIsFixedKi.FindBool(*count); fixed && *fixed)
            if (const double *value = kFixedKi.FindDouble(*count))
                return *value;
    return GetKiForSkpCode(16, code);
}

double GetMethodBankKi(const TQXMethod *method, uint32_t code)
{
    return GetBankKi(GetVyhlaskaOfMethod(method), code);
}

double GetObjectBankKi(TQXMethod *method, uint8_t kind, uint32_t subtype, uint32_t subtype2)
{
    return GetMethodBankKi(method, GetObjectSkpCode(method, kind, subtype, subtype2));
}

// Splits the number by decimal places into a, b, c, two digits d and one digit e, printed without
// leading zeros. 462113011 gives 46, 21, 13, 1 and 1, printed "46.21.13.1..1"; 463999000 ends in
// three zeros and stops at "46.39.99". The first field is cut to 0..255, which bounds the buffer.
TQXString FormatSkpNumber(uint32_t m)
{
    const uint32_t a = (m / 10000000) % 256, b = (m / 100000) % 100, c = (m / 1000) % 100, d = (m / 10) % 100,
                   e = m % 10;
    char text[24];  // at most "255.99.99.99..9"
    char *end = text;
    const auto put = [&](const char *separator, uint32_t v) {
        while (*separator)
            *end++ = *separator++;
        // The limit leaves one byte free for the terminating zero.
        end = std::to_chars(end, text + sizeof text - 1, v).ptr;
    };
    put("", a);
    put(".", b);
    put(".", c);
    if (m % 1000 != 0) {
        put(".", d);
        if (e != 0)
            put("..", e);
    }
    *end = '\0';
    return TQXString(text);
}

TQXString FormatSkpCode(TQXMethod *method, uint8_t kind, uint32_t subtype, uint32_t subtype2)
{
    return FormatSkpNumber(GetObjectSkpCode(method, kind, subtype, subtype2));
}

TSelItems GetSkpSelItems(uint8_t D)
{
    TSelItems items;
    // The table's own end row is copied too, so no AddEnd follows here, unlike in the lists built
    // from codes.
    for (const TSkpRow &row : GetSkpTable(D))
        items.Add(static_cast<int32_t>(row.Skp), row.TextOrNull());
    return items;
}

std::optional<TSelItems> GetObjectSkpSelItems(TQXMethod *method)
{
    if (method == nullptr || method->Variant == nullptr)
        return std::nullopt;
    const uint8_t D = GetVyhlaskaOfMethod(method);
    const std::shared_ptr<const TOffered> offered = OfferedOf(method, D);
    if (!offered || (offered->Codes.empty() && !offered->Whole))
        return std::nullopt;
    if (offered->Whole)
        return GetSkpSelItems(D);
    TSelItems items;
    for (uint32_t code : offered->Codes)
        items.Add(static_cast<int32_t>(code), GetSkpText(D, code));
    items.AddEnd();
    return items;
}

void OfferedKiChoice(TQXMethod *method)
{
    if (method == nullptr || method->Variant == nullptr)
        return;
    const TQXDataClass *cls = method->Data.GetDataClass();
    // Reading or storing the choice needs the "KP" item, so a class without it is left alone.
    if (cls == nullptr || cls->FindItem("KP") < 0)
        return;
    // Called for its storing effect; the returned code is not needed. It acts in editions before
    // 13 too, where GetObjectSkpCode does not consult the stored choice.
    OfferedKiCode(method, GetVyhlaskaOfMethod(method));
}

void SetOutdoorWorksGroupSource(TOutdoorWorksGroupProc proc)
{
    // Cached choices are keyed by the resulting group and not by the source, so a new source needs
    // no clearing of the cache.
    OutdoorWorksGroup.Set(proc);
}

uint8_t GetKiAnnex(uint8_t D)
{
    return IsVyhlaskaAtLeast(D, 13) ? 38 : IsVyhlaskaAtLeast(D, 8) ? 35 : 32;
}

namespace
{

// The group of the K5 place lists: editions 0 and above 16 take the last one.
uint8_t K5Edition(uint8_t D)
{
    // The top bit of D is dropped before the range test: 0x8D is read as 13, while 0 and 17 both
    // give 16.
    const uint8_t e = D & 0x7F;
    return e >= 1 && e <= 16 ? e : 16;
}

bool InList(const std::vector<uint32_t> &list, uint32_t code)
{
    for (uint32_t c : list)
        if (c == code)
            return true;
    return false;
}

} // namespace

bool IsInK5ListA(uint32_t territory, uint8_t D)
{
    return InList(DecreeTables().K5ListA.For(K5Edition(D)), territory);
}

bool IsInK5ListB(uint32_t territory, uint8_t D)
{
    return InList(DecreeTables().K5ListB.For(K5Edition(D)), territory);
}

// The first test that fits wins, so the order carries meaning: a place with status 3 that is also
// in list A gets 1, not 2. The results are positions in the list of GetK5SelItems.
uint8_t GetK5Class(const ILexikon &lexicon, uint8_t D)
{
    const uint8_t region = lexicon.KodKraje(), district = lexicon.KodOkresu();
    if (region == 11 || (region == 62 && district == 2) || (region == 81 && district == 6))
        return 0;
    if (lexicon.Statut() == 4 || IsInK5ListA(lexicon.KodKU(), D))
        return 1;
    if (lexicon.Statut() == 3 || IsInK5ListB(lexicon.KodKU(), D))
        return 2;
    return lexicon.Statut() == 2 ? 3 : 4;
}

TSelItems GetK5SelItems(uint8_t D)
{
    TSelItems items;
    const std::vector<TQXString> &texts = DecreeTables().K5Choices.For(EditionIn(D, 1, 16, 16));
    // The id is the position of the text, so the order of the texts must agree with the classes
    // GetK5Class returns.
    for (size_t i = 0; i < texts.size(); ++i)
        items.Add(static_cast<int32_t>(i), texts[i].ToCharPtr());
    items.AddEnd();
    return items;
}

double GetObjectK5(TQXMethod *method)
{
    if (method == nullptr || method->Review == nullptr)
        return 1.0;
    if (IsDividedReview(method)) {
        TQXDataObject *part = ObjectPartData(method);
        return part ? part->GetDouble("Koeficient K5") : 1.0;
    }
    return method->Review->Data.GetDouble("Koeficient K5");
}

uint8_t GetK5Annex(uint8_t D)
{
    return IsVyhlaskaAtLeast(D, 13) ? 14 : 13;
}
