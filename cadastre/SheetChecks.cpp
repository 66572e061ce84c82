/*
 * Validates the ownership sheets of a review against the cadastre and checks that they agree with
 * each other. CheckOwnershipSheets drives it: it looks for repeated sheet numbers and owners,
 * validates each sheet not yet validated, then indexes the cadastre ids and looks for repeated
 * buildings, parcels and units, and last ties buildings to parcels and units to buildings. The
 * order matters, because the later steps read the ids and "IsValidated" flags as validation leaves
 * them. Failures are collected as texts in one list and do not stop the run, so the user sees them
 * together.
 */
#include "SheetChecks.h"

#include "Cp1250.h"
#include "KatastrData.h"
#include "Posudek.h"
#include "QXDataObject.h"
#include "QXFormat.h"
#include "QXList.h"
#include "SheetValidation.h"

#include <string>
#include <map>
#include <set>

namespace {

const char *const kMissingParcel = "Na záložce Identifikace nemovitosti chybí vyplněn pozemek na kterém se nachází stavba"_cz;
const char *const kMissingBuilding = "Na záložce Identifikace nemovitosti chybí vyplněna Stavba ve které se nachází jednotka"_cz;
const char *const kEmptySheet =
    "Na listu vlastnictví není zadán žádný vlastník, stavba, pozemek ani jednotka: v katastru nemovitostí nebylo co ověřit."_cz;
constexpr uint32_t kNoValue = 0xFFFFFFFF;
// Shares may add up to a little more than one whole: a share entered as a rounded decimal.
constexpr double kShareLimit = 1.0001;

// Tolerates a null object or a missing list by returning nothing. The vector is a snapshot of
// borrowed pointers, valid while the list keeps its elements.
std::vector<TQXDataObject *> Entries(TQXDataObject *o, const char *list)
{
    std::vector<TQXDataObject *> out;
    TQXList *l = o ? o->GetList(list) : nullptr;
    for (uint16_t i = 0; l && i < l->GetSize(); ++i)
        if (auto *e = dynamic_cast<TQXDataObject *>(l->GetItem(i)))
            out.push_back(e);
    return out;
}

// Every sheet of the document, whereas ScannedSheets leaves the selection to CountingSheets.
std::vector<TQXDataObject *> AllSheets(TQXReview *review)
{
    return Entries(&review->Data, "Listy vlastnictvi");
}

int Group(TQXReview *review)
{
    return GetPropertyTypeGroup(review, review->Data.GetWord("Typ nemovitosti"));
}

// Widened to 64 bits first, so 0xFFFFFFFF is written as 4294967295 and not as -1.
TQXString Decimal(uint32_t value)
{
    return FormatInt(int64_t(value), false);
}

// A duplicate key: the names and texts in order, each text with its length, so that two keys
// are equal exactly when their names and texts are.
class TKey {
public:
    // Adding "ico" with "123" and then "typ" with "2" gives "ico=3:123;typ=1:2;". The length keeps
    // a text that itself contains ";" or "=" from imitating a following item.
    TKey &Add(const char *name, const TQXString &text)
    {
        FText += name;
        FText += '=';
        FText += std::to_string(text.Length());
        FText += ':';
        FText.append(text.ToCharPtr(), text.Length());
        FText += ';';
        return *this;
    }
    const std::string &Text() const { return FText; }

private:
    std::string FText;
};

// The keys seen of one kind and the keys reported of all kinds: each duplicate once.
class TDuplicates {
public:
    explicit TDuplicates(std::set<std::string, std::less<>> &reported) : FReported(reported) {}
    // True when the key was seen before and is reported now for the first time.
    bool ReportFirst(const TKey &key)
    {
        // The first occurrence only enters the seen set. The second is reported and the third is
        // not, because the reported set already holds the key.
        if (FSeen.insert(key.Text()).second)
            return false;
        return FReported.insert(key.Text()).second;
    }
    // Starts a new scope, such as the next sheet, while the reported set is kept, so a pair
    // repeated on two sheets gives one message.
    void Forget() { FSeen.clear(); }

private:
    std::set<std::string, std::less<>> FSeen;
    // Shared by the TDuplicates of all kinds and owned by the caller, so it must outlive them.
    // Kinds do not collide there as their keys use different item names.
    std::set<std::string, std::less<>> &FReported;
};

// The lookups of the check over the scanned sheets, made once after the validation: the
// cadastre ids, the first parcel and building with each id. Ordered maps: the ids come from
// the identification file, and ids made to share one hash value would make a hash table
// compare them pairwise.
struct TSheetIndex {
    struct TIdCount {
        int Count = 0;
        TQXString Message;
    };
    std::map<std::string, TIdCount> Ids;
    std::map<std::string, TQXDataObject *> Parcels;
    std::map<std::string, TQXDataObject *> Buildings;

    explicit TSheetIndex(TQXReview *review)
    {
        for (TQXDataObject *sheet : ScannedSheets(review))
            for (const char *list : {"Stavby", "Pozemky", "Jednotky"})
                for (TQXDataObject *e : Entries(sheet, list)) {
                    const TQXString &id = e->GetString("Id");
                    if (id.IsEmpty())
                        continue;
                    const std::string key(id.ToCharPtr(), id.Length());
                    // Buildings, parcels and units are counted together, so an id shared by a
                    // building and a parcel counts as 2. Message is rewritten at each repeat and
                    // ends up naming the sheet of the last one.
                    TIdCount &c = Ids[key];
                    if (++c.Count >= 2)
                        c.Message = TQXString("Duplicitní výskyt nemovitostí na LV "_cz) + sheet->GetString("Název"_cz);
                    // The first letter of the list name tells the kind: units are only counted,
                    // buildings and parcels also go into their lookup. emplace keeps the first
                    // entry of an id, the same one the FindSheet...ById functions return.
                    if (list[0] == 'J')
                        continue;
                    (list[0] == 'S' ? Buildings : Parcels).emplace(key, e);
                }
    }
};

std::string KeyOf(const TQXString &id)
{
    return std::string(id.ToCharPtr(), id.Length());
}

// idLV of the entries validated so far; differentLV once two differ.
void NoteSheetOfEntry(TQXDataObject &entry, TQXString &idLV, bool &differentLV)
{
    const TQXString &own = entry.GetString("IdLV");
    if (idLV.IsEmpty())
        idLV = own;
    if (!(own == idLV))
        differentLV = true;
}

// The caller must rule out a zero denominator first; the division would otherwise give infinity or
// NaN and spoil the whole sum.
double Share(TQXDataObject &o, const char *numerator, const char *denominator)
{
    return double(o.GetDword(numerator)) / double(o.GetDword(denominator));
}

}  // namespace

std::vector<TQXDataObject *> ScannedSheets(TQXReview *review) { return CountingSheets(&review->Data); }

// Copies the cadastre id of the unit's building, found by "StavbaIdx", into the unit. Without a
// validated match "IdStavba" stays as it was; with several, the last one wins as the loops do not
// stop.
void TakeValidatedBuilding(TQXReview &review, TQXDataObject &unit, bool allSheets)
{
    const uint32_t index = unit.GetDword("StavbaIdx");
    for (TQXDataObject *sheet : allSheets ? AllSheets(&review) : ScannedSheets(&review))
        for (TQXDataObject *b : Entries(sheet, "Stavby"))
            if (b->GetDword("Index") == index && b->GetBool("IsValidated"))
                unit.SetString("IdStavba", b->GetString("Id"));
}

// Counts over all three lists of the scanned sheets. The message is written from the second match
// on, so with a result of 0 or 1 the caller's text is unchanged.
int CountCadastreIdOnSheets(TQXReview *review, const TQXString &id, TQXString &message)
{
    int count = 0;
    for (TQXDataObject *sheet : ScannedSheets(review))
        for (const char *list : {"Stavby", "Pozemky", "Jednotky"})
            for (TQXDataObject *e : Entries(sheet, list))
                if (e->GetString("Id") == id && ++count >= 2)
                    message = TQXString("Duplicitní výskyt nemovitostí na LV "_cz) + sheet->GetString("Název"_cz);
    return count;
}

TQXDataObject *FindSheetParcelById(TQXReview *review, const TQXString &id, TQXString &message)
{
    for (TQXDataObject *sheet : ScannedSheets(review))
        for (TQXDataObject *p : Entries(sheet, "Pozemky"))
            if (!p->GetString("Id").IsEmpty() && p->GetString("Id") == id)
                return p;
    message = kMissingParcel;
    return nullptr;
}

TQXDataObject *FindSheetBuildingById(TQXReview *review, const TQXString &id, TQXString &message)
{
    for (TQXDataObject *sheet : ScannedSheets(review))
        for (TQXDataObject *b : Entries(sheet, "Stavby"))
            if (!b->GetString("Id").IsEmpty() && b->GetString("Id") == id)
                return b;
    message = kMissingBuilding;
    return nullptr;
}

// Searches by the document's own index, which works for buildings entered by hand without a
// cadastre id.
TQXDataObject *FindSheetBuildingByIndex(TQXReview *review, uint32_t index, TQXString &message)
{
    std::vector<TQXDataObject *> sheets = AllSheets(review);
    // Unless the property is valued in parts, only the first sheet counts, so a building on a
    // further sheet is reported as missing.
    if (review->Data.GetByte("Druh casti") == 0 && sheets.size() > 1)
        sheets.resize(1);
    for (TQXDataObject *sheet : sheets)
        for (TQXDataObject *b : Entries(sheet, "Stavby"))
            if (b->GetDword("Index") == index)
                return b;
    message = kMissingBuilding;
    return nullptr;
}

TQXString GetLVNumberText(TQXReview &review, TQXDataObject &sheet) { return SheetNumberText(&review, &sheet); }

// Validates one sheet's entries in the order owners, buildings, parcels, units, then judges the
// totals. Problems are appended to the caller's list, and position carries the progress on from
// sheet to sheet. Entries marked "IsManual" are not sent to the cadastre but still count as
// content and in the share sums.
bool ValidateOwnershipSheet(TQXReview *review, TQXDataObject *sheet, int &position, std::vector<TQXString> &problems,
                            bool withPrefix, bool unitMode)
{
    IKatastrEval &eval = KatastrEval();
    bool ok = true;
    TQXString idLV;
    bool differentLV = false;
    const TQXString name = sheet->GetString("Název"_cz);
    const TQXString prefix = withPrefix && !name.IsEmpty() ? name + ": " : TQXString();
    auto fail = [&](const TQXString &error) {
        problems.push_back(prefix + error);
        ok = false;
    };
    // a sheet with nothing on it has nothing the cadastre could confirm
    int entries = 0;

    double shares = 0;
    for (TQXDataObject *owner : Entries(sheet, "Vlastnici")) {
        ++entries;
        // A share with denominator 0 is left out of the sum, since Share would divide by it.
        if (owner->GetDword("Podil 2") != 0)
            shares += Share(*owner, "Podil 1", "Podil 2");
        eval.ShowPosition(position);
        if (owner->GetBool("IsManual"))
            continue;
        TQXString error;
        if (!owner->GetBool("IsValidated") && !ValidateOwnerInCadastre(*owner, error, false))
            fail(error);
        ++position;
    }

    // buildings, parcels and units alike: validated unless manual, and their cadastre sheets noted
    auto validateAll = [&](const char *list, auto validate) {
        for (TQXDataObject *e : Entries(sheet, list)) {
            ++entries;
            eval.ShowPosition(position);
            if (e->GetBool("IsManual"))
                continue;
            TQXString error;
            // Already validated entries are not queried again. The flag is read a second time
            // below, so an entry that passes just now is also compared by cadastre sheet.
            if (!e->GetBool("IsValidated") && !validate(*e, error))
                fail(error);
            if (e->GetBool("IsValidated"))
                NoteSheetOfEntry(*e, idLV, differentLV);
            ++position;
        }
    };
    validateAll("Stavby", [](TQXDataObject &b, TQXString &error) { return ValidateBuildingInCadastre(b, error, false); });
    if (unitMode) {
        // In unit mode the buildings, the parcels and the units may each lie on a cadastre sheet
        // of their own. The id is stored and cleared after each kind, so only entries of the same
        // kind are compared.
        sheet->SetString("IdLVStavba", idLV);
        idLV = TQXString();
    }

    // In this group the parcels are the rows of the farmland objects, read from each object's
    // first method instead of the sheet's own list.
    if (Group(review) == 8) {
        for (uint16_t i = 0; i < review->GetObjectCount(); ++i) {
            TQXObject *object = review->GetObject(i);
            if (object == nullptr || object->Section == nullptr || !IsFarmlandGroup(object->Section->GroupCode) ||
                object->GetMethodCount() == 0)
                continue;
            TQXMethod *first = object->GetMethod(0);
            for (TQXDataObject *row : Entries(&first->Data, "Pozemky")) {
                if (row->GetByte("KindOfPart") == 2)
                    continue;
                eval.ShowPosition(position);
                // The position moves for rows of other sheets as well, matching the total in
                // CheckOwnershipSheets, which adds the farmland count once per sheet.
                ++position;
                // Rows of all sheets share these lists; "IdxLV" names the sheet a row belongs to.
                if (row->GetDword("IdxLV") != sheet->GetDword("Id"))
                    continue;
                ++entries;
                if (row->GetBool("IsManual") || row->GetBool("IsValidated"))
                    continue;
                TQXString error;
                if (ValidateParcelInCadastre(*row, *sheet, error, false)) {
                    // the other methods of the object value the same parcels
                    for (uint16_t m = 1; m < object->GetMethodCount(); ++m)
                        object->GetMethod(m)->Data.Assign(&first->Data);
                } else {
                    fail(error);
                }
            }
        }
    } else {
        validateAll("Pozemky", [sheet](TQXDataObject &p, TQXString &error) {
            return ValidateParcelInCadastre(p, *sheet, error, false);
        });
    }

    double commonParts = 0;
    double land = 0;
    if (unitMode) {
        sheet->SetString("IdLVPozemek", idLV);
        idLV = TQXString();
        for (TQXDataObject *unit : Entries(sheet, "Jednotky")) {
            ++entries;
            if (unit->GetDword("SPodil 2") != 0)
                commonParts += Share(*unit, "SPodil 1", "SPodil 2");
            // With "SPodil dtto" set, the land share is the same as the share of the common parts.
            // It is copied before the land sum below reads it, and for manual units too.
            if (unit->GetBool("SPodil dtto")) {
                unit->SetDword("SPodil P1", unit->GetDword("SPodil 1"));
                unit->SetDword("SPodil P2", unit->GetDword("SPodil 2"));
            }
            if (unit->GetDword("SPodil P2") != 0)
                land += Share(*unit, "SPodil P1", "SPodil P2");
            eval.ShowPosition(position);
            if (unit->GetBool("IsManual"))
                continue;
            TQXString error;
            if (!unit->GetBool("IsValidated")) {
                // The unit is validated with its building's cadastre id, so the id is fetched just
                // before. The sheet's buildings have been validated above, which is why units come
                // last.
                TakeValidatedBuilding(*review, *unit, true);
                if (!ValidateUnitInCadastre(*unit, error, false))
                    fail(error);
            }
            if (unit->GetBool("IsValidated"))
                NoteSheetOfEntry(*unit, idLV, differentLV);
            ++position;
        }
    }

    if (entries == 0)
        fail(kEmptySheet);
    if (differentLV)
        fail("Nemovitosti zadané na tomto LV jsou v katastru nemovitostí evidované na více LV."_cz);
    // The limit leaves room for rounding: six owners at 16667/100000 add up to 1.00002 and pass,
    // while three at 3334/10000 add up to 1.0002 and fail.
    if (shares > kShareLimit)
        fail("Součet vlastnických podílů je větší než 1/1."_cz);
    if (commonParts > kShareLimit)
        fail("Součet spoluvlastnických podílů jednotek na společných částech a příslušenství je větší než 1/1."_cz);
    if (land > kShareLimit)
        fail("Součet spoluvlastnických podílů jednotek na pozemku je větší než 1/1."_cz);
    // In unit mode this is the cadastre sheet of the units; otherwise it is the one shared by the
    // buildings and parcels.
    sheet->SetString("IdKN", idLV);
    return ok;
}

// Returns true only if nothing was reported. Repeated owners make the result false but do not
// touch the document's "IsValidated", which is why they have a flag of their own.
bool CheckOwnershipSheets(TQXReview *review, std::vector<TQXString> &problems)
{
    TQXDataObject &document = review->Data;
    bool ok = true;
    bool ownersOk = true;
    const int group = Group(review);
    const bool unitMode = group == 4 || group == 5;
    const std::vector<TQXDataObject *> sheets = ScannedSheets(review);

    std::set<std::string, std::less<>> reported;
    int count = 0;
    {
        // Sheets are counted by name together with "KU", so equal names in different "KU" are no
        // duplicates. One message covers all repeats.
        std::map<std::string, int> numbers;
        auto numberKey = [](TQXDataObject *sheet) {
            // Text() refers into the temporary key; the lambda returns std::string by value, so
            // the text is copied before the key is gone.
            return TKey().Add("Název"_cz, sheet->GetString("Název"_cz)).Add("KU", Decimal(sheet->GetDword("KU"))).Text();
        };
        for (TQXDataObject *sheet : sheets)
            ++numbers[numberKey(sheet)];
        bool numberReported = false;
        TDuplicates owners(reported);
        const uint32_t farmland = group == 8 ? CountFarmlandParcels(review) : 0;
        for (TQXDataObject *sheet : sheets) {
            count += int(Entries(sheet, "Vlastnici").size() + Entries(sheet, "Stavby").size() +
                         Entries(sheet, "Jednotky").size());
            count += group == 8 ? int(farmland) : int(Entries(sheet, "Pozemky").size());
            if (!numberReported && numbers[numberKey(sheet)] > 1) {
                problems.push_back("Duplicitní výskyt čísel listu vlastnictví"_cz);
                ok = false;
                numberReported = true;
            }
            // Owners are compared within one sheet only; the same owner on two sheets is normal.
            owners.Forget();
            for (TQXDataObject *owner : Entries(sheet, "Vlastnici")) {
                const uint32_t kind = owner->GetDword("TypVlastnictviCode");
                std::vector<TKey> keys(1);
                keys[0].Add("ico", owner->GetString("Vlastnik.ICO")).Add("typ", Decimal(kind));
                // An owner of kind 2 names two persons, so both are entered as keys. Either of
                // them repeated elsewhere on the sheet is then found.
                if (kind == 2)
                    keys.emplace_back().Add("ico", owner->GetString("Vlastnik 2.ICO")).Add("typ", "2");
                for (const TKey &key : keys)
                    if (owners.ReportFirst(key)) {
                        problems.push_back("Duplicitní výskyt vlastníků podle RČ/IČO a typu osoby"_cz);
                        ownersOk = false;
                    }
            }
        }
    }

    IKatastrEval &eval = KatastrEval();
    eval.StartValidation(count);
    int position = 1;
    // With "Multi LV" set the sheets are validated without the unit part, although the unit checks
    // further down still run.
    const bool sheetUnits = unitMode && document.GetByte("Multi LV") == 0;
    for (TQXDataObject *sheet : sheets) {
        // A sheet that passed earlier is not validated again; the checks across sheets below still
        // include it.
        if (sheet->GetBool("IsValidated"))
            continue;
        const bool valid = ValidateOwnershipSheet(review, sheet, position, problems, true, sheetUnits);
        sheet->SetBool("IsValidated", valid);
        // The validation runs before this line and not inside the condition, so one failed sheet
        // does not keep the others from being checked.
        ok = ok && valid;
    }

    const TSheetIndex index(review);
    TDuplicates buildings(reported);
    TDuplicates parcels(reported);
    TDuplicates units(reported);
    for (TQXDataObject *sheet : sheets)
        for (TQXDataObject *b : Entries(sheet, "Stavby")) {
            // Buildings with this flag at 0 take no part in the duplicate checks.
            if (b->GetByte("IsPomocnaIdent") == 0)
                continue;
            const TQXString &cp = b->GetString("CP");
            if (!cp.IsEmpty() &&
                buildings.ReportFirst(TKey()
                                          .Add("CastObceCode", Decimal(b->GetDword("CastObceCode")))
                                          .Add("TypStavbyCode", Decimal(b->GetDword("TypStavbyCode")))
                                          .Add("CP", cp))) {
                problems.push_back("Duplicitní výskyt budov"_cz);
                ok = false;
                // A building reported by its number is not also reported by its cadastre id.
                continue;
            }
            const TQXString &id = b->GetString("Id");
            if (id.IsEmpty())
                continue;
            const auto found = index.Ids.find(KeyOf(id));
            // The id count covers parcels and units as well, so a clash with one of those is found
            // here too.
            if (found != index.Ids.end() && found->second.Count != 1) {
                problems.push_back(found->second.Message);
                ok = false;
            }
        }
    if (group != 8)
        for (TQXDataObject *sheet : sheets)
            for (TQXDataObject *p : Entries(sheet, "Pozemky")) {
                TKey key;
                key.Add("ku", Decimal(p->GetDword("Kód KU"_cz)))
                    .Add("typ", Decimal(p->GetDword("TypParcelyCode")))
                    .Add("cislovani", Decimal(p->GetDword("CislovaniCode")))
                    .Add("kmen", p->GetString("PCKmen"))
                    .Add("PCPoddeleni", p->GetString("PCPoddeleni"));
                // a parcel of the simplified register is told apart by its part, area and origin
                if (p->GetDword("TypParcelyCode") == 1)
                    key.Add("PCDil", p->GetString("PCDil"))
                        .Add("Vymera", Decimal(p->GetDword("Vymera")))
                        .Add("PuvodniKU", Decimal(p->GetDword("Původ"_cz)));
                if (parcels.ReportFirst(key)) {
                    problems.push_back("Duplicitní výskyt parcel"_cz);
                    ok = false;
                }
            }
    if (unitMode)
        for (TQXDataObject *sheet : sheets)
            for (TQXDataObject *u : Entries(sheet, "Jednotky")) {
                TKey key;
                key.Add("CastObceCode", Decimal(u->GetDword("CastObceCode")))
                    .Add("TypStavbyCode", Decimal(u->GetDword("TypStavbyCode")))
                    .Add("CP", u->GetString("CP"))
                    .Add("cisloVchodu", u->GetString("CisloStavby"))
                    .Add("CisloJednotky", u->GetString("CisloJednotky"));
                if (units.ReportFirst(key)) {
                    problems.push_back("Duplicitní výskyt jednotek"_cz);
                    ok = false;
                }
            }

    // First the links of validated buildings are brought up to date, then each building is tested
    // against the links. The other way round, a link just found would be missed.
    if (group != 8) {
        for (TQXDataObject *sheet : sheets)
            for (TQXDataObject *b : Entries(sheet, "Stavby")) {
                if (!b->GetBool("IsValidated"))
                    continue;
                const TQXString &parcelId = b->GetString("IdParcela");
                const auto parcel = parcelId.IsEmpty() ? index.Parcels.end() : index.Parcels.find(KeyOf(parcelId));
                // The cadastre named the parcel the building stands on; its id is translated into
                // the document's index. Buildings not validated rely on the links the document
                // already has.
                if (parcel != index.Parcels.end())
                    SetParcelBuildingLink(&document, b->GetDword("Index"), parcel->second->GetDword("Index"));
            }
        // the buildings that stand on a parcel of the scanned sheets, from the links once
        std::set<uint32_t> scannedParcels;
        for (TQXDataObject *sheet : sheets)
            for (TQXDataObject *p : Entries(sheet, "Pozemky"))
                scannedParcels.insert(p->GetDword("Index"));
        std::set<uint32_t> standing;
        // One pass over the links with two sets replaces a search through all links for each
        // building. A link to a parcel outside the scanned sheets does not count.
        for (TQXDataObject *link : Entries(&document, "Vazby"))
            if (scannedParcels.count(link->GetDword("IdxParcela")))
                standing.insert(link->GetDword("IdxStavba"));
        for (TQXDataObject *sheet : sheets)
            for (TQXDataObject *b : Entries(sheet, "Stavby"))
                if (!standing.count(b->GetDword("Index"))) {
                    problems.push_back(kMissingParcel);
                    ok = false;
                }
    }

    if (unitMode) {
        bool present = false;
        for (TQXDataObject *sheet : sheets)
            for (TQXDataObject *u : Entries(sheet, "Jednotky")) {
                TQXString message;
                // A validated unit gets its building from the cadastre id, a manual one must point
                // to an existing building by index. A unit that is neither does not count as
                // present here.
                if (u->GetBool("IsValidated")) {
                    present = true;
                    const TQXString &buildingId = u->GetString("IdStavba");
                    const auto b = buildingId.IsEmpty() ? index.Buildings.end() : index.Buildings.find(KeyOf(buildingId));
                    if (b != index.Buildings.end()) {
                        u->SetDword("StavbaIdx", b->second->GetDword("Index"));
                    } else {
                        // The old index is cleared, so the unit does not go on pointing to a
                        // building the cadastre did not confirm.
                        u->SetDword("StavbaIdx", kNoValue);
                        problems.push_back(kMissingBuilding);
                        ok = false;
                    }
                } else if (u->GetBool("IsManual")) {
                    present = true;
                    if (FindSheetBuildingByIndex(review, u->GetDword("StavbaIdx"), message) == nullptr) {
                        problems.push_back(message);
                        ok = false;
                    }
                }
            }
        if (!present) {
            problems.push_back("Musí být správně vyplněna alespoň jedna jednotka"_cz);
            ok = false;
        }
    }

    document.SetBool("IsValidated", ok);
    return ok && ownersOk;
}
