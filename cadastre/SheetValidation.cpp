/*
 * Looks up entries of the ownership sheets in the cadastre and copies the record found into them.
 * ValidateItemInCadastre picks a validator by the entry's data class; the validator refuses
 * missing input, opens a run in the window, searches, settles on one record and writes its data
 * with "IsValidated". The sheet and document commands hand the checking to other functions and
 * look after the problem list, the end of the run and the resulting flags. Search client and
 * window are reached through replaceable hooks that are called at each use, so no validator holds
 * on to either.
 */
#include "SheetValidation.h"

#include "Cp1250.h"
#include "Katastr.h"
#include "KatastrChoice.h"
#include "KatastrCodes.h"
#include "KatastrData.h"
#include "LandRows.h"
#include "Posudek.h"
#include "QXDataObject.h"
#include "QXFormat.h"
#include "QXList.h"
#include "SheetChecks.h"

#include <memory>

namespace {

// The program's module, with the settings read anew at every use so that a changed endpoint
// or password counts at once.
IKatastrSearch *ProgramSearch()
{
    TFKatastr &client = CreateProgramKatastr();
    // The handler looks at the hook when it runs, not when it is installed, so a hook set later
    // still counts. The test is needed because calling an empty std::function throws.
    client.SetWaitHandler([] {
        if (*KatastrSearchWait)
            KatastrSearchWait();
    });
    // Without a secret store hook a null store is passed, which means no password.
    client.SetSettings(LoadKatastrSettings(*KatastrSecrets ? KatastrSecrets() : nullptr));
    return &client;
}

// No window: nothing shown, every choice refused.
class TNoWindow : public IKatastrEval {
public:
    void StartValidation(int) override {}
    void ShowPosition(int) override {}
    // -1 lies outside every answer, so the callers report a cancelled choice. An answer with a
    // single suitable record asks nothing and can still be validated without a window.
    int ChoosePerson(const std::vector<ISKNSubjektDef> &, const TQXString &, int) override { return -1; }
    int ChooseParcel(const std::vector<ISKNParcelaDef> &) override { return -1; }
    void ShowProblems(const std::vector<TQXString> &) override {}
    void EndValidation() override {}
};

// Calls the hook for every search, so the default service reloads its settings each time, even
// between the two spouses of one owner. The result is dereferenced unchecked: a replacement hook
// must return a client.
IKatastrSearch &Search()
{
    return *KatastrSearchService();
}

// A run of 1 around one validator's search, ended whatever the outcome.
class TSingleRun {
public:
    // Create it after the input checks, so that an entry with missing data opens no run, and
    // before the search. The destructor then closes the run on every return path, including a
    // cancelled choice.
    explicit TSingleRun(bool show) : FShown(show)
    {
        if (FShown)
            KatastrEval().StartValidation(1);
    }
    ~TSingleRun()
    {
        if (FShown)
            KatastrEval().EndValidation();
    }
    // A copy would end the same run a second time.
    TSingleRun(const TSingleRun &) = delete;
    TSingleRun &operator=(const TSingleRun &) = delete;

private:
    bool FShown;
};

const char *const kPersonCancelled = "Nebyl vybrán oprávněný subjekt - výběr zrušen uživatelem."_cz;

// Writes a code pair: the long name of the row whose code text is the answer's field into
// the text item, its stored code into the code item ("" and -1 for a code the list lacks).
void WriteCodePair(TQXDataObject &entry, const char *textItem, const char *codeItem, const TCadastreCode *list,
                   const TQXString &field)
{
    const TCadastreCode &row = FindCodeListRowByText(list, field.ToCharPtr());
    entry.SetString(textItem, TQXString(row.LongName));
    // A stored code of -1 becomes 0xFFFFFFFF in the unsigned item, the same value that marks an
    // unset "CastObceCode" or a dropped "StavbaIdx".
    entry.SetDword(codeItem, static_cast<uint32_t>(row.StoredCode));
}

// These tests sort records by "opsubTyp". A record with some other code belongs to none of the
// three kinds, and ValidateSpouses relies on negating the first two.
bool IsNatural(const ISKNSubjektDef &r) { return r.opsubTyp == "OFO"; }
bool IsLegal(const ISKNSubjektDef &r) { return r.opsubTyp == "OPO"; }
bool IsJoint(const ISKNSubjektDef &r) { return r.opsubTyp == "SJM" || r.opsubTyp == "BSM"; }

// The record of one person of the kind in the answer: the only one, or the user's choice.
// -1 with error set when the user chose none; -2 (error as it was) when the answer holds none
// of the kind.
int PickPerson(const std::vector<ISKNSubjektDef> &answer, int kind, const TQXString &firstColumn, TQXString &error)
{
    // The result is a position in the whole answer, not among the records of the kind. With a
    // joint record at 0 and one natural person at 1, kind 0 gives count 1 and returns 1 without
    // asking.
    int found = -1;
    int count = 0;
    for (size_t i = 0; i < answer.size(); ++i)
        if (kind == 0 ? IsNatural(answer[i]) : IsLegal(answer[i])) {
            if (count++ == 0)
                found = static_cast<int>(i);
        }
    // Returned before the range check below, which would otherwise report a cancelled choice
    // although the user was never asked.
    if (count == 0)
        return -2;
    // The window gets the unfiltered answer together with the kind, so the position it returns
    // fits the same vector.
    if (count > 1)
        found = KatastrEval().ChoosePerson(answer, firstColumn, kind);
    if (found < 0 || found >= static_cast<int>(answer.size())) {
        error = kPersonCancelled;
        return -1;
    }
    return found;
}

// One spouse: the joint-property search by the birth number, then the person's record.
// -1 when it failed (error set as the search or the check leaves it).
int FindSpouse(const TQXString &number, std::vector<ISKNSubjektDef> &answer, TQXString &error)
{
    // Kind 2 brings back both the person and the joint properties. The answer is handed to the
    // caller whole, because ValidateSpouses compares the joint records of both spouses.
    if (!Search().SearchPersons(number, 2, error, answer))
        return -1;
    bool natural = false;
    bool joint = false;
    for (const ISKNSubjektDef &r : answer) {
        natural = natural || IsNatural(r);
        joint = joint || IsJoint(r);
    }
    // Both sorts of record must be present, and each absence has its own message. After this check
    // PickPerson cannot return -2, so the caller sees a valid position or -1.
    if (!natural) {
        error = TQXString("Osoba s rodným číslem "_cz) + number + " není v KN evidován jako fyzická osoba."_cz;
        return -1;
    }
    if (!joint) {
        error = TQXString("Pro osobu s rodným číslem "_cz) + number + " není v KN evidováno žádné SJM."_cz;
        return -1;
    }
    return PickPerson(answer, 0, TQXString(), error);
}

// The person items of one owner record ("Vlastnik" or "Vlastnik 2") and its address line;
// "Nazev" too unless nameKind is -1.
void WritePerson(TQXDataObject &owner, const char *person, const char *addressItem, const ISKNSubjektDef &r,
                 int nameKind)
{
    const std::string p = std::string(person) + ".";
    owner.SetString((p + "Titul pred").c_str(), r.titulPred);
    owner.SetString((p + "Titul za").c_str(), r.titulZa);
    owner.SetString((p + "Jmeno").c_str(), r.jmeno);
    owner.SetString((p + "Prijmeni").c_str(), r.prijmeni);
    owner.SetString((p + "Spolecnost").c_str(), r.nazev);
    // The second spouse is written with -1 so that its name does not replace the "Nazev" of the
    // shared entry.
    if (nameKind >= 0)
        owner.SetString("Nazev", FormatSubjektName(r, nameKind));
    owner.SetString((p + "Ulice").c_str(), r.ulice);
    owner.SetString((p + "CP").c_str(), r.cisloDomovni);
    owner.SetString((p + "CO").c_str(), r.cisloOrientacni);
    owner.SetString((p + "Mesto").c_str(), r.obec);
    owner.SetString((p + "PSC").c_str(), r.psc);
    owner.SetString(addressItem, FormatSubjektAddress(r));
}

// Finds the joint property two people have in common. Each spouse is searched by birth number, and
// the joint records of the two answers are then matched by "idOS". If the first has 10 and 11 and
// the second 11 and 12, only 11 matches and is taken without a question.
bool ValidateSpouses(TQXDataObject &owner, TQXString &error)
{
    const TQXString first = owner.GetString("Vlastnik.ICO");
    const TQXString second = owner.GetString("Vlastnik 2.ICO");
    std::vector<ISKNSubjektDef> a;
    const int firstSpouse = FindSpouse(first, a, error);
    if (firstSpouse < 0)
        return false;
    // The first spouse is written before the second is searched, so these items are already in the
    // entry if a later step fails. "IsValidated" is set only after the common joint property is
    // settled.
    owner.SetString("Id Vlastnik 1", a[firstSpouse].idOS);
    WritePerson(owner, "Vlastnik", "Adresa", a[firstSpouse], 2);

    std::vector<ISKNSubjektDef> b;
    const int secondSpouse = FindSpouse(second, b, error);
    if (secondSpouse < 0)
        return false;
    owner.SetString("Id Vlastnik 2", b[secondSpouse].idOS);
    WritePerson(owner, "Vlastnik 2", "Adresa 2", b[secondSpouse], -1);

    std::vector<ISKNSubjektDef> matches;
    for (const ISKNSubjektDef &x : a) {
        // The persons' own records are skipped; everything else counts as a candidate for the
        // joint property.
        if (IsNatural(x) || IsLegal(x))
            continue;
        for (const ISKNSubjektDef &y : b)
            if (!IsNatural(y) && !IsLegal(y) && x.idOS == y.idOS) {
                matches.emplace_back();
                CopySubjektDef(x, matches.back());
            }
    }
    // Both people have joint property but none in common. The error text is left as it was, so the
    // caller must go by the return value.
    if (matches.empty())
        return false;
    int chosen = 0;
    if (matches.size() > 1) {
        // The window is given matches, not either answer, so the chosen position must be checked
        // against and used in matches.
        chosen = KatastrEval().ChoosePerson(matches, TQXString(), 2);
        if (chosen < 0 || chosen >= static_cast<int>(matches.size())) {
            error = kPersonCancelled;
            return false;
        }
    }
    const ISKNSubjektDef &c = matches[chosen];
    owner.SetBool("IsValidated", true);
    owner.SetString("IdSJM", c.idOS);
    owner.SetString("NazevSJM", c.nazev);
    // Replaces the name WritePerson derived from the first spouse with the name of the joint
    // property.
    owner.SetString("Nazev", c.nazev);
    return true;
}

// "IdStavba" becomes the cadastre's; a changed building drops the link to a building of the
// document.
void WriteBuildingOfEntry(TQXDataObject &entry, const TQXString &staId)
{
    // Compare before overwriting "IdStavba": the old value tells whether "StavbaIdx" still points
    // to the right building. An equal id keeps the link.
    if (!(entry.GetString("IdStavba") == staId))
        entry.SetDword("StavbaIdx", 0xFFFFFFFF);
    entry.SetString("IdStavba", staId);
}

// Gives "" for an object without a data class or class id, so the caller can build a std::string
// from the result without meeting a null pointer.
const char *ClassName(TQXDataObject &o)
{
    auto *dco = dynamic_cast<TQXDataClassObject *>(&o);
    return dco && dco->GetDataClass() && dco->GetDataClass()->GetDataClassId() ? dco->GetDataClass()->GetDataClassId() : "";
}

// The sheet of the document that holds the entry in its list.
TQXDataObject *SheetHolding(TQXReview &review, TQXDataObject &entry, const char *list)
{
    // The entry is recognised by its address, so pass the object held in the list; a copy with
    // equal data is not found. Missing lists are passed over, and null means that no sheet holds
    // the entry.
    TQXList *sheets = review.Data.GetList("Listy vlastnictvi");
    for (uint16_t i = 0; sheets && i < sheets->GetSize(); ++i) {
        auto *sheet = dynamic_cast<TQXDataObject *>(sheets->GetItem(i));
        TQXList *items = sheet ? sheet->GetList(list) : nullptr;
        for (uint16_t j = 0; items && j < items->GetSize(); ++j)
            if (items->GetItem(j) == &entry)
                return sheet;
    }
    return nullptr;
}

}  // namespace

TQXSeam<std::function<IKatastrSearch *()>> KatastrSearchService = std::function<IKatastrSearch *()>(&ProgramSearch);
TQXSeam<std::function<IKatastrEval *()>> KatastrEvalWindow;
TQXSeam<std::function<void()>> KatastrSearchWait;
TQXSeam<TSecretStore *(*)()> KatastrSecrets;

IKatastrEval &KatastrEval()
{
    // Static because callers receive a reference that has to outlive this call. It holds no data,
    // so sharing one instance is harmless.
    static TNoWindow none;
    IKatastrEval *window = *KatastrEvalWindow ? KatastrEvalWindow() : nullptr;
    return window ? *window : none;
}

bool ValidateOwnerInCadastre(TQXDataObject &owner, TQXString &error, bool showProgress)
{
    const uint32_t kind = owner.GetDword("TypVlastnictviCode");
    const TQXString number = owner.GetString("Vlastnik.ICO");
    if (number.IsEmpty() && kind == 0) {
        error = "Osobu nelze ověřit, protože není zadáno rodné číslo."_cz;
        return false;
    }
    if (number.IsEmpty() && kind == 1) {
        error = "Osobu nelze ověřit, protože není zadáno IČO."_cz;
        return false;
    }
    // One message covers either missing number, since the joint property can only be found by
    // comparing both spouses.
    if (kind == 2 && (number.IsEmpty() || owner.GetString("Vlastnik 2.ICO").IsEmpty())) {
        error = "Při zadávání společného vlastnictví manželů musí být zadány rodná čísla obou manželů."_cz;
        return false;
    }
    if (kind > 2) {
        // the type lists only the three kinds; an unset one would search for no kind at all
        error = "Osobu nelze ověřit, protože není zadán typ vlastníka."_cz;
        return false;
    }
    TSingleRun run(showProgress);
    if (kind == 2)
        return ValidateSpouses(owner, error);

    std::vector<ISKNSubjektDef> answer;
    if (!Search().SearchPersons(number, static_cast<int>(kind), error, answer))
        return false;
    // A natural person's birth number is passed as the first column for a possible choice, a
    // company gets an empty one. The result -2, no record of this kind, leaves error as the search
    // left it.
    const int picked = PickPerson(answer, static_cast<int>(kind), kind == 0 ? number : TQXString(), error);
    if (picked < 0)
        return false;
    const ISKNSubjektDef &r = answer[picked];
    owner.SetString("Id", r.idOS);
    WritePerson(owner, "Vlastnik", "Adresa", r, static_cast<int>(kind));
    owner.SetBool("IsValidated", true);
    return true;
}

bool ValidateBuildingInCadastre(TQXDataObject &building, TQXString &error, bool showProgress)
{
    const uint32_t type = building.GetDword("TypStavbyCode");
    const TQXString number = building.GetString("CP");
    if (number.IsEmpty() && type == 0) {
        error = "Stavbu nelze ověřit, protože není zadáno číslo popisné."_cz;
        return false;
    }
    if (number.IsEmpty() && type == 1) {
        error = "Stavbu nelze ověřit, protože není zadáno číslo evidenční."_cz;
        return false;
    }
    // Types 0 and 1 are identified by number and part of the municipality together, so both are
    // demanded. Other types go to the search without these checks.
    if ((type == 0 || type == 1) && building.GetDword("CastObceCode") == 0xFFFFFFFF) {
        error = "Stavbu nelze ověřit, protože není zadána část obce."_cz;
        return false;
    }
    const TQXString partCode = FormatInt(static_cast<int32_t>(building.GetDword("CastObceCode")), false);
    const TQXString typeCode(FindCodeListRow(CadastreBuildingTypes, static_cast<int32_t>(type)).CodeText);

    TSingleRun run(showProgress);
    std::vector<ISKNStavbaDef> records;
    bool found = false;
    TQXList *parts = building.GetList("CastiBudovy");
    // A building with fewer than two parts is searched by its own "CP". From two parts on, the
    // name of each part is searched instead.
    if (parts == nullptr || parts->GetSize() < 2) {
        found = Search().SearchBuildings(partCode, typeCode, number, error, records);
    } else {
        // every entrance must lie in one and the same building of the cadastre
        bool referenced = false;
        bool conflict = false;
        TQXString referenceNumber;
        TQXString referenceId;
        for (uint16_t i = 0; i < parts->GetSize(); ++i) {
            auto *part = dynamic_cast<TQXDataObject *>(parts->GetItem(i));
            const TQXString name = part ? part->GetString("Název"_cz) : TQXString();
            found = Search().SearchBuildings(partCode, typeCode, name, error, records);
            if (!found)
                continue;
            // The first part found sets the reference; later ones must agree in both number and
            // building id. If one part leads to building 5 and the next to building 7, conflict is
            // set and the building is refused although both were found.
            if (!referenced) {
                referenced = true;
                referenceNumber = records.front().cpCe;
                referenceId = records.front().idSTA;
            } else if (!(records.front().cpCe == referenceNumber) || !(records.front().idSTA == referenceId)) {
                conflict = true;
            }
        }
        if (conflict) {
            error = "Stavbu se nepodařilo ověřit protože zadané části budovy se nacházejí ve více budovách."_cz;
            return false;
        }
        // The building takes over the number the cadastre gives for the common building, in place
        // of the one entered.
        building.SetString("CP", referenceNumber);
    }
    if (!found)
        return false;
    const ISKNStavbaDef &r = records.front();
    building.SetString("Id", r.idSTA);
    building.SetString("IdLV", r.idLV);
    building.SetString("IdParcela", r.parId);
    building.SetBool("IsValidated", true);
    WriteCodePair(building, "ZpusobVyuziti", "ZpusobVyuzitiCode", CadastreBuildingUses, r.zpuvystaKod);
    return true;
}

bool ValidateParcelInCadastre(TQXDataObject &parcel, TQXDataObject &sheet, TQXString &error, bool showProgress)
{
    const TQXString stem = parcel.GetString("PCKmen");
    if (stem.IsEmpty()) {
        error = "Parcelu nelze ověřit, protože není zadáno parcelní číslo."_cz;
        return false;
    }
    TSingleRun run(showProgress);
    std::vector<ISKNParcelaDef> records;
    // The cadastral territory comes from the sheet, not the parcel, which is why this validator
    // needs both. The subdivision may be empty; only the stem is required.
    if (!Search().SearchParcels(FormatInt(sheet.GetDword("Kód KU"_cz), false), stem, parcel.GetString("PCPoddeleni"),
                                error, records))
        return false;
    int chosen = 0;
    // One parcel number can bring back several records, and these differ in data written below, so
    // the user decides. A single record is taken without a question.
    if (records.size() > 1) {
        chosen = KatastrEval().ChooseParcel(records);
        if (chosen < 0 || chosen >= static_cast<int>(records.size())) {
            error = "Nebyla vybrána žádná parcela - výběr zrušen uživatelem."_cz;
            return false;
        }
    }
    const ISKNParcelaDef &r = records[chosen];
    parcel.SetString("Id", r.idPARC);
    // a part of a parcel keeps the area entered for it
    if (parcel.GetByte("KindOfPart") == 0)
        parcel.SetDword("Vymera", static_cast<uint32_t>(r.vymeraParcely));
    // Every pair is overwritten, also when the record's code is not in the list: the text then
    // becomes empty and the code -1, so no value from an earlier validation remains.
    WriteCodePair(parcel, "TypParcely", "TypParcelyCode", CadastreParcelRegisters, r.parType);
    WriteCodePair(parcel, "PuvodParcely", "PuvodParcelyCode", CadastreParcelOrigins, r.typZE);
    WriteCodePair(parcel, "DruhPozemku", "DruhPozemkuCode", CadastreLandKinds, r.drupozKod);
    WriteCodePair(parcel, "ZpusobVyuziti", "ZpusobVyuzitiCode", CadastreParcelUses, r.zpuvypaKod);
    WriteCodePair(parcel, "UrceniVymery", "UrceniVymeryCode", CadastreAreaMethods, r.zpurvyKod);
    WriteCodePair(parcel, "Cislovani", "CislovaniCode", CadastreNumberingKinds, r.druhCislovaniPar);
    parcel.SetString("IdLV", r.idLV);
    WriteBuildingOfEntry(parcel, r.staId);
    parcel.SetBool("IsValidated", true);
    return true;
}

bool ValidateUnitInCadastre(TQXDataObject &unit, TQXString &error, bool showProgress)
{
    // The building's cadastre id is part of the search. ValidateItemInCadastre tries to fill it
    // beforehand; a direct caller has to see to that itself.
    if (unit.GetString("IdStavba").IsEmpty()) {
        error = "Jednotku nelze ověřit, protože není zadána nebo ověřená budova ve které se nachází."_cz;
        return false;
    }
    if (unit.GetString("CisloStavby").IsEmpty()) {
        error = "Jednotku nelze ověřit, protože není zadána číslo popisné."_cz;
        return false;
    }
    if (unit.GetString("CisloJednotky").IsEmpty()) {
        error = "Jednotku nelze ověřit, protože není zadána číslo jednotky."_cz;
        return false;
    }
    TSingleRun run(showProgress);
    std::vector<ISKNJednotkaDef> records;
    if (!Search().SearchUnits(unit.GetString("IdStavba"), unit.GetString("CisloStavby"),
                              unit.GetString("CisloJednotky"), error, records))
        return false;
    // a unit found twice is the same unit: no choice is offered
    const ISKNJednotkaDef &r = records.front();
    unit.SetString("Id", r.idJEDN);
    unit.SetString("IdLV", r.idLV);
    WriteBuildingOfEntry(unit, r.staId);
    WriteCodePair(unit, "TypJednotky", "TypJednotkyCode", CadastreUnitTypes, r.typjedKod);
    WriteCodePair(unit, "ZpusobVyuziti", "ZpusobVyuzitiCode", CadastreUnitUses, r.zpvyjeKod);
    unit.SetBool("IsValidated", true);
    return true;
}

bool ValidateItemInCadastre(TQXReview &review, TQXDataObject &item, TQXDataObject *sheet, TQXString &message)
{
    // Kept as std::string so that the comparisons below go by content and not by pointer.
    const std::string cls = ClassName(item);
    if (cls == "DC_LV_VLASTNIK")
        return ValidateOwnerInCadastre(item, message, true);
    if (cls == "DC_LV_STAVBA")
        return ValidateBuildingInCadastre(item, message, true);
    if (cls == "DC_LV_POZEMEK") {
        // A sheet passed by the caller is used as it is; the document is searched only when none
        // is given.
        if (sheet == nullptr)
            sheet = SheetHolding(review, item, "Pozemky");
        if (sheet == nullptr) {
            message = "Parcelu nelze ověřit, protože nepatří k žádnému listu vlastnictví."_cz;
            return false;
        }
        return ValidateParcelInCadastre(item, *sheet, message, true);
    }
    if (cls == "DC_LV_JEDNOTKA") {
        // Has to come before the validator, which refuses a unit whose "IdStavba" is empty.
        TakeValidatedBuilding(review, item, false);
        return ValidateUnitInCadastre(item, message, true);
    }
    // An entry of another class is refused with message unchanged, so the caller may have no text
    // to show.
    return false;
}

bool ValidateSheetInCadastre(TQXReview &review, TQXDataObject &sheet, int layoutMode)
{
    if (sheet.GetBool("IsValidated"))
        return true;
    std::vector<TQXString> problems;
    bool ok = false;
    if (review.Data.GetByte("Multi LV") != 0) {
        // A missing list counts as 0 entries. Two owners, one building, no units and three parcels
        // announce a run of 6.
        auto size = [&](const char *list) {
            TQXList *l = sheet.GetList(list);
            return l ? int(l->GetSize()) : 0;
        };
        // In layout 3 the parcels are counted by CountFarmlandParcels over the document, not by
        // the length of "Pozemky".
        const int parcels = layoutMode == 3 ? int(CountFarmlandParcels(&review)) : size("Pozemky");
        KatastrEval().StartValidation(size("Vlastnici") + size("Stavby") + size("Jednotky") + parcels);
        int position = 1;
        ok = ValidateOwnershipSheet(&review, &sheet, position, problems, false, false);
    } else {
        ok = CheckOwnershipSheets(&review, problems);
    }
    // The problems must be shown before EndValidation, which closes the run they belong to.
    if (!ok)
        KatastrEval().ShowProblems(problems);
    KatastrEval().EndValidation();
    // Runs after a failed check too, so the land rows follow the sheets whatever the result.
    SyncLandParcelsWithSheets(&review);
    sheet.SetBool("IsValidated", ok);
    // A failed sheet makes the whole document not validated. A good one does not set the
    // document's flag, because it says nothing about the other sheets.
    if (!ok)
        review.Data.SetBool("IsValidated", false);
    return ok;
}

// Unlike the command for one sheet, this checks again even if the document is already validated,
// writes the document's flag both ways and does not rebuild the land rows itself.
bool ValidateSheetsInCadastre(TQXReview &review)
{
    std::vector<TQXString> problems;
    const bool ok = CheckOwnershipSheets(&review, problems);
    if (!ok)
        KatastrEval().ShowProblems(problems);
    KatastrEval().EndValidation();
    review.Data.SetBool("IsValidated", ok);
    return ok;
}
