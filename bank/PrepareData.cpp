/*
 * Fills the report's data object from a bank document and recalculates the document's own totals.
 * PrepareBQReviewData runs the full chain: identification, parcels, owners, address, cadastral
 * texts, then the valuation and the sections built on it. PrepareBQSummary takes the shorter way,
 * applying the page rule and then the totals with reuse allowed and no report object. Both share
 * PrepareValuationTotals, which leaves the valuation pass in the document for the steps after it.
 * Many steps write into the document as well as the report, so their order matters.
 */
#include "PrepareData.h"

#include "VecnaThu.h"
#include "QXHooks.h"

#include "BankData.h"
#include "BankDocument.h"
#include "RecapitulationPage.h"
#include "Cp1250.h"
#include "Findings.h"
#include "PageSet.h"
#include "ILexikon.h"
#include "KatastrData.h"
#include "Posudek.h"
#include "PrepareSteps.h"
#include "PropertyTypes.h"
#include "QXDataObject.h"
#include "QXDate.h"
#include "QXDefs.h"
#include "QXList.h"
#include "Recapitulation.h"
#include "Valuation.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A function-local static is built on first use, so a callback may be set during another unit's
// static initialisation.
TQXSeam<TExpertOptionsProc> &ExpertOptionsProc()
{
    static TQXSeam<TExpertOptionsProc> proc;
    return proc;
}

struct TCodeText {
    uint32_t Code;
    const char *Text;
};

// Searched by code, not by position. Several texts stand under two codes, such as 3 and 103, so a
// text cannot be turned back into its code.
constexpr TCodeText kPropertyTypes[] = {
    {100, "Rodinný dům"_cz}, {101, "Objekt individuální rekreace"_cz}, {102, "Garáž"_cz},
    {103, "Bytová jednotka"_cz}, {1031, "Bytová jednotka - zjednodušená"_cz}, {104, "Nebytová jednotka"_cz},
    {106, "Bytové domy"_cz}, {107, "Polyfunkční objekt"_cz}, {105, "Pozemky"}, {150, "Komerční nemovitosti"_cz},
    {0, "Rodinný dům"_cz}, {1, "Objekt individuální rekreace"_cz}, {2, "Garáž"_cz}, {3, "Bytová jednotka"_cz},
    {31, "Bytová jednotka - zjednodušená"_cz}, {4, "Nebytová jednotka"_cz}, {6, "Bytové domy"_cz},
    {7, "Polyfunkční objekt"_cz}, {5, "Pozemky"}, {81, "Soubor rodinných domů"_cz},
    {82, "Soubor stavebních pozemků"_cz}, {51, "Dům s nájemními byty"_cz},
    {52, "Hotel, penzion, ubytovací zařízení"_cz}, {53, "Objekt pro řízení a administrativu"_cz},
    {54, "Objekt pro dopravu a spoje"}, {55, "Objekt výrobní pro energetiku"_cz},
    {56, "Objekt pro garážování, opravy a údržbu"_cz}, {57, "Objekt pro komunál. služby"_cz},
    {58, "Objekt občanské výstavby ostatní"_cz}, {59, "Objekt pro obchod a společné stravování"_cz},
    {60, "Objekt pro společné ubytování a rekreaci"_cz}, {61, "Objekt pro skladování a úpravu produktů"_cz},
    {62, "Objekt pro skladování zemědělských produktů"_cz}, {63, "Objekt pro sociální péči"_cz},
    {64, "Objekt pro tělovýchovu"_cz}, {65, "Objekt pro vodohospodářství, čistírenství a úpravy vod"_cz},
    {66, "Objekt pro vědu, osvětu a kulturu"_cz}, {67, "Objekt výrobní, pro průmysl, speciální"_cz},
    {68, "Objekt pro výuku a výchovu"_cz}, {69, "Objekt pro zdrav. péči a služby"_cz},
    {70, "Objekt pro zemědělskou výrobu a chov"_cz}, {71, "Objekt pro zemědělskou výrobu živočišnou"_cz},
    {72, "Jiná stavba"_cz}, {99, "Zemědělská půda"_cz},
};
constexpr TCodeText kValuationKinds[] = {
    {0, "ocenění stávajícího stavu"_cz}, {1, "ocenění novostavby ve výstavbě"_cz}, {2, "ocenění stavby v rekonstrukci"_cz}};
constexpr TCodeText kSaleability[] = {
    {0, "prodejná do 6 měsíců"_cz}, {1, "prodejná od 6 do 12 měsíců"_cz}, {2, "prodejná nad 1 rok"_cz}};

// A code missing from the table writes nothing: the item then keeps what it held, which matters
// when an existing object is filled again.
template <std::size_t N>
void SetCodeText(TQXDataObject *o, const char *item, const TCodeText (&table)[N], uint32_t code)
{
    for (const TCodeText &entry : table)
        if (entry.Code == code) {
            o->SetString(item, TQXString(entry.Text));
            return;
        }
}

// A null list counts as empty and items of another class are skipped. A return inside the visitor
// ends only that item's turn, not the loop.
template <typename Visit>
void ForEach(TQXList *list, Visit visit)
{
    for (uint16_t i = 0; list && i < list->GetSize(); ++i)
        if (auto *o = dynamic_cast<TQXDataObject *>(list->GetItem(i)))
            visit(o);
}

bool AnyUsed(TQXList *list)
{
    bool used = false;
    ForEach(list, [&](TQXDataObject *o) { used = used || o->GetBool("IsUsed"); });
    return used;
}

// Only the text gathered so far decides on the separator: an empty part after "a" gives "a, ". A
// caller that wants no trace of an empty part tests it beforehand.
void Append(TQXString &text, const TQXString &part)
{
    if (!text.IsEmpty())
        text += ", ";
    text += part;
}

TQXString Decimal(int64_t value) { return TQXString(std::to_string(value).c_str()); }

// "st. " for a building plot, then the stem and the subdivision.
TQXString ParcelNumber(TQXDataObject *parcel, const char *stem, const char *subdivision)
{
    // With numbering code 0, stem 12 and subdivision 3 the result is "st. 12/3"; with another code
    // and no subdivision it is just "12".
    TQXString text;
    // a farmland method's parcel has no numbering kind: it is a land parcel
    if (parcel->TestData("CislovaniCode") == QX_DWORD && parcel->GetDword("CislovaniCode") == 0)
        text = "st. ";
    text += parcel->GetString(stem);
    const TQXString &rest = parcel->GetString(subdivision);
    if (!rest.IsEmpty()) {
        text += "/";
        text += rest;
    }
    return text;
}

// The sheets the document's data is taken from: all with several sheets, else the first.
std::vector<TQXDataObject *> ProcessedSheets(TQXDataObject &d)
{
    // The pointers are borrowed from the document's list and hold only as long as its sheets stay
    // in place.
    std::vector<TQXDataObject *> sheets;
    const bool all = d.GetByte("Multi LV") != 0;
    ForEach(d.GetList("Listy vlastnictvi"), [&](TQXDataObject *sheet) {
        if (all || sheets.empty())
            sheets.push_back(sheet);
    });
    return sheets;
}

// The name is set only when given, which lets callers label the first entry of a list and leave
// the following ones without a label.
void AddEntry(TQXDataObject *o, const char *list, const TQXString &text, const char *name)
{
    auto *entry = TQXDataClassObject::CreateDCO(o->GetListClass(list));
    entry->SetString("String", text);
    if (name)
        entry->SetString("Name", TQXString(name));
    o->GetList(list)->Insert(entry);
}

// One entry per owner, the second spouse of a joint ownership on an entry of its own.
void AddOwnerEntries(TQXDataObject *o, const char *list, TQXList *owners, uint32_t &count, const char *name)
{
    // The count is the caller's and runs on across sheets, so only the first entry of the whole
    // list gets the label. Two sheets with one joint ownership each give four entries, the first
    // of them labelled.
    ForEach(owners, [&](TQXDataObject *w) {
        AddEntry(o, list, MakeOwnerText(w), count == 0 ? name : nullptr);
        ++count;
        if (w->GetDword("TypVlastnictviCode") == 2) {
            AddEntry(o, list, MakeSecondOwnerText(w), nullptr);
            ++count;
        }
    });
}

// Creates the item from the list's own class and returns the copy, so the caller can change it
// while the source sheet keeps its data.
TQXDataObject *CopyInto(TQXDataObject &owner, const char *list, TQXDataObject *source)
{
    auto *copy = TQXDataClassObject::CreateDCO(owner.GetListClass(list));
    copy->Assign(source);
    owner.GetList(list)->Insert(copy);
    return copy;
}

// The year of a d.m.yyyy date; the last four characters of a text that reads as no date (the
// bank's older documents hold a bare year there).
TQXString YearOf(const TQXString &date)
{
    // A readable date such as 5.3.2021 gives "2021". A text shorter than four characters that is
    // no date gives an empty year, which also covers an empty item.
    if (TQXDateTime read; !date.IsEmpty() && read.DateFromString(date, dfDot))
        return Decimal(read.DecodeDate().Year);
    const std::string text = date.ToCharPtr();
    return TQXString(text.size() < 4 ? "" : text.substr(text.size() - 4).c_str());
}

// Works in two stages: first what the document itself knows, then what the expert options add.
// Without options the second stage is left out and the contractor's items keep their values.
void PrepareIdentification(TQXDataObject &d, TQXDataObject *o, uint32_t group)
{
    const uint32_t metodika = d.GetDword("Metodika");
    o->SetBool("IsBQ", metodika == 256);
    o->SetBool("IsBrelka", metodika == 272);
    o->SetBool("IsFerna", metodika == 288);

    // 0xFFFF marks a missing count and makes the sum missing too. Added as a number it would wrap:
    // 65535 + 2 cut to 16 bits is 1, a believable but false number of floors.
    const uint16_t under = d.GetWord("Pocet PP"), above = d.GetWord("Pocet NP");
    o->SetWord("Pocet podlazi", under == 0xFFFF || above == 0xFFFF ? 0xFFFF : static_cast<uint16_t>(under + above));

    SetCodeText(o, "Typ nemovitosti txt", kPropertyTypes, d.GetWord("Typ nemovitosti"));
    SetCodeText(o, "Typ oceneni", kValuationKinds, d.GetDword("Typ stavby"));
    SetCodeText(o, "Prodejnost txt", kSaleability, d.GetDword("Prodejnost"));
    // the findings page's coded values as the report prints them (heating: its long text)
    const auto findings = [o](const char *item, const SelItem *table, int64_t value) {
        // A value without a text in its table leaves the report item unwritten.
        if (const char *text = FindBQFindingsText(table, value))
            o->SetString(item, TQXString(text));
    };
    findings("Poloha v obci txt", GetBQLocationSelItems(), d.GetDword("Poloha v obci"));
    findings("Vytapeni txt", GetBQHeatingSelItems(), d.GetByte("Vytapeni"));
    findings("Prukaz txt", GetBQEnergyCertificateSelItems(), d.GetDword("EnergetickyPrukaz"));
    findings("Technicky stav txt", GetBQTechnicalStateSelItems(), d.GetByte("Technicky stav"));
    findings("Technicky stav J txt", GetBQTechnicalStateSelItems(), d.GetByte("Technicky stav J"));

    TQXString client = FormatOwnerName(d.GetDataObject("Objednatel"));
    client += "; č. obj.:"_cz;
    client += d.GetString("Cislo objednavky");
    client += ", ";
    client += d.GetString("Datum objednavky");
    o->SetString("Obj jmeno", client);
    o->SetString("Obj adresa", FormatAddress(d.GetDataObject("Objednatel"), true));
    TQXString contact = FormatPersonName(d.GetDataObject("Kontakt"));
    contact += ", ";
    contact += FormatContacts(d.GetDataObject("Kontakt"));
    o->SetString("Vystavitel KL", contact);

    const TQXString year = YearOf(d.GetString("Datum vyhotovení"_cz));
    // The callback is tested before the call, and it may also answer null for this document.
    TQXDataObject *e = *ExpertOptionsProc() ? ExpertOptionsProc()(&d) : nullptr;
    if (e == nullptr)
        return;
    TQXDataObject *expert = e->GetDataObject("Znalec");
    o->GetDataObject("Zhotovitel")->Assign(expert);
    const std::pair<const char *, const char *> contacts[] = {
        {"ICO", "IC"}, {"DIC", "DIC"}, {"Fax", "Fax"}, {"Telefon", "Telefon"}, {"Email", "e-mail"}};
    // These values come from the options object itself, not from its "Znalec", so they are written
    // after the Assign that fills the rest of the contractor.
    for (const auto &[target, source] : contacts)
        o->SetString((std::string("Zhotovitel.") + target).c_str(), e->GetString(source));
    o->SetString("Zhotovitel jmeno", FormatOwnerName(expert));
    o->SetString("Zhotovitel adresa", FormatAddress(expert, true));
    o->SetString("Mesto6pad", e->GetString("Město v 6 pádě"_cz));
    o->SetString("Misto podpisu", PlaceOfSigning(e->GetString("Město v 6 pádě"_cz)));
    o->SetString("Čislo odhadce"_cz, e->GetString("Os cislo"));
    o->SetString("Rok zhotovení"_cz, year);
    // The commercial group prints the bare number. The others wrap it: personal number 12,
    // estimate 345 and year 2021 give "12/345/2021".
    TQXString number = d.GetString("Číslo odhadu"_cz);
    if (group != PTG_COMMERCIAL) {
        number = e->GetString("Os cislo");
        number += "/";
        number += d.GetString("Číslo odhadu"_cz);
        number += "/";
        number += year;
    }
    o->SetString("Číslo odhadu txt"_cz, number);
}

// Farmland names the parcels its used farmland objects value, each once.
void PrepareFarmlandParcels(TQXReview *review, TQXDataObject *o)
{
    TQXString parcels;
    std::vector<std::string> named;
    for (uint16_t i = 0; i < review->GetObjectCount(); ++i) {
        TQXObject *object = review->GetObject(i);
        // Both levels have to be in use: the object by its "Is used" item here, and the method by
        // its own flag below.
        if (object == nullptr || object->Section == nullptr || !IsFarmlandGroup(object->Section->GroupCode) ||
            !object->Data.GetBool("Is used"))
            continue;
        for (uint16_t m = 0; m < object->GetMethodCount(); ++m) {
            TQXMethod *method = object->GetMethod(m);
            if (method == nullptr || !method->Used || method->Data.TestData("Pozemky") != QX_LIST)
                continue;
            ForEach(method->Data.GetList("Pozemky"), [&](TQXDataObject *p) {
                const TQXString number = ParcelNumber(p, "PCKmen", "PCPoddeleni");
                const std::string key(number.ToCharPtr(), number.Length());
                // Numbers are compared as finished text, so a parcel valued by two methods as
                // 120/4 is named once, at its first place. The linear search keeps the order in
                // which the parcels were met.
                if (number.IsEmpty() || std::find(named.begin(), named.end(), key) != named.end())
                    return;
                named.push_back(key);
                Append(parcels, number);
            });
        }
    }
    o->SetString("Pozemky", parcels);
    // Written empty on purpose: a report object filled a second time would otherwise keep the
    // structures of an earlier property type.
    o->SetString("Stavby", TQXString());
}

void PrepareParcels(TQXReview *review, TQXDataObject *o)
{
    if (GetPropertyTypeGroup(review->Data.GetWord("Typ nemovitosti")) == PTG_FARMLAND) {
        PrepareFarmlandParcels(review, o);
        return;
    }
    // Parcels and structures come from the first method of the land section. Without one the
    // function returns before writing either item.
    TQXDataObject *land = GetFirstSectionMethod(review, "SG_POZEMKY");
    if (land == nullptr)
        return;
    TQXString parcels, buildings;
    // The item's type is tested before the list is fetched, as a method's data need not hold a
    // list under this name.
    if (land->TestData("Pozemky") == QX_LIST)
        ForEach(land->GetList("Pozemky"), [&](TQXDataObject *p) {
            Append(parcels, ParcelNumber(p, "Parcelní číslo.Kmen"_cz, "Parcelní číslo.PozDíl"_cz));
        });
    if (land->TestData("Ostatni stavby") == QX_LIST)
        ForEach(land->GetList("Ostatni stavby"), [&](TQXDataObject *b) {
            if (!IsBlankOtherStructure(*b))
                Append(buildings, b->GetString("Nazev"));
        });
    o->SetString("Pozemky", parcels);
    o->SetString("Stavby", buildings);
}

// Returns the address sheet: the sheet of the first building owner, else the first sheet.
TQXDataObject *PrepareOwners(TQXDataObject &d, TQXDataObject *o, const std::vector<TQXDataObject *> &sheets,
                             uint32_t group)
{
    // The document's owner list is derived data: it is emptied and rebuilt from the sheets on each
    // run, so repeated preparation does not double the owners and edits made directly in it do not
    // last.
    TQXList *owners = d.GetList("Vlastnici");
    owners->Clear();
    // an object filled in place must not keep the owners of an earlier preparation
    o->GetList("Vlastnici P")->Clear();
    o->GetList("Vlastnici S")->Clear();
    uint32_t parcelOwners = 0, buildingOwners = 0;
    TQXString names;
    TQXDataObject *address = nullptr;
    for (TQXDataObject *sheet : sheets) {
        if (address == nullptr)
            address = sheet;
        ForEach(sheet->GetList("Vlastnici"), [&](TQXDataObject *w) {
            // A joint ownership yields two copies of the same entry. In the second the person is
            // replaced by "Vlastnik 2", so the document's list has one entry for each spouse while
            // the sheet keeps its single one.
            CopyInto(d, "Vlastnici", w);
            if (w->GetDword("TypVlastnictviCode") == 2)
                CopyInto(d, "Vlastnici", w)->GetDataObject("Vlastnik")->Assign(w->GetDataObject("Vlastnik 2"));
        });
        // Owners are listed only for sheets with something in use: a sheet whose parcels are all
        // unused adds none here.
        if (AnyUsed(sheet->GetList("Pozemky")))
            AddOwnerEntries(o, "Vlastnici P", sheet->GetList("Vlastnici"), parcelOwners, "Vlastník pozemku:"_cz);
        Append(names, sheet->GetString("Název"_cz));
        // For units the used unit decides, not the building it stands in.
        if (AnyUsed(sheet->GetList(group == PTG_UNITS ? "Jednotky" : "Stavby"))) {
            // The count must be tested before AddOwnerEntries raises it. If sheet 1 holds only
            // land and sheets 2 and 3 have used buildings with owners, sheet 2 becomes the address
            // sheet and sheet 3 no longer changes that.
            if (buildingOwners == 0 && sheet->GetList("Vlastnici")->GetSize() > 0)
                address = sheet;
            AddOwnerEntries(o, "Vlastnici S", sheet->GetList("Vlastnici"), buildingOwners, "Vlastník stavby:"_cz);
        }
    }
    d.SetString("LVAll", names);
    return address;
}

void PrepareAddress(TQXDataObject &d, TQXDataObject *o, const std::vector<TQXDataObject *> &sheets,
                    TQXDataObject *address)
{
    uint32_t territory = 727121;
    TQXString street, number;
    // With several sheets the address is the document's own and is only read. Otherwise the
    // address sheet is the source, and its territory, street and number replace those in the
    // document.
    if (d.GetByte("Multi LV") == 1) {
        territory = d.GetDword("Kód KU"_cz);
        street = d.GetString("Ulice");
        number = d.GetString("ČO"_cz);
    } else if (address) {
        territory = address->GetDword("Kód KU"_cz);
        street = address->GetString("Ulice");
        number = address->GetString("ČO"_cz);
        d.SetDword("Kód KU"_cz, territory);
        d.SetString("Ulice", street);
        d.SetString("ČO"_cz, number);
    } else {
        // No sheet names the territory: a stand-in territory's postal code and names would
        // overwrite what the user entered.
        return;
    }
    // The first used building settles the part of the municipality. A separate flag remembers it,
    // since that building may name no part and a later one must not step in.
    TQXString place;
    bool found = false;
    for (TQXDataObject *sheet : sheets)
        ForEach(sheet->GetList("Stavby"), [&](TQXDataObject *b) {
            if (!found && b->GetBool("IsUsed")) {
                place = b->GetString("CastObce");
                found = true;
            }
        });

    // Without a lexicon the report's place names and address and the document's postal code are
    // not written; what was copied from the sheet above stays.
    const std::unique_ptr<ILexikon> lexicon = OpenTerritoryLexicon(territory);
    if (!lexicon)
        return;
    o->SetString("Kraj txt", lexicon->NazevKraje());
    o->SetString("Okres txt", lexicon->NazevOkresu());
    o->SetString("Obec txt", lexicon->NazevObce());
    o->SetString("Ku txt", lexicon->NazevKU());
    o->SetDword("Kód KU"_cz, territory);
    d.SetString("Nemovitost.PSC", Decimal(lexicon->PSC()));
    TQXString houseNumbers;
    if (address && address->GetList("Stavby")->GetSize() > 0)
        houseNumbers = dynamic_cast<TQXDataObject *>(address->GetList("Stavby")->GetItem(0))->GetString("CPAll");
    o->SetString("Adresa nemovitosti",
                 FormatAddressParts(street, lexicon->NazevObce(), place, houseNumbers, number, TQXString()));
}

// A part without its value is left out: a sheet typed by hand names no region and has no
// territory code (unset reads as -1), and the report is no place for "okres ," or "-1".
TQXString CadastralText(TQXDataObject *from, uint32_t code, const TQXString &sheets)
{
    // With only the territory name "Lhota" and sheet "12" known, the result is "k.ú. Lhota, LV
    // 12": each label travels with its value, so the commas fall right whichever parts are
    // missing.
    TQXString text;
    const auto part = [&](const char *label, const TQXString &value) {
        if (value.IsEmpty())
            return;
        TQXString labelled(label);
        labelled += value;
        Append(text, labelled);
    };
    part("Kraj ", from->GetString("Kraj TXT"));
    part("okres ", from->GetString("Okres TXT"));
    part("obec ", from->GetString("Obec TXT"));
    part("k.ú. "_cz, from->GetString("KU TXT"));
    if (code != 0 && code != 0xFFFFFFFFu)
        part("kód k.ú. "_cz, Decimal(code));
    part("LV ", sheets);
    return text;
}

void PrepareCadastralData(TQXDataObject &d, TQXDataObject *o, const std::vector<TQXDataObject *> &sheets)
{
    // Cleared first, so a report object filled again does not gather the entries of earlier runs.
    o->GetList("Katastralni udaje")->Clear();
    const char *name = "Katastrální údaje:"_cz;
    // Several sheets share one entry: the document's own place followed by all sheet names.
    // Otherwise each processed sheet gets its own entry, and only the first carries the label.
    if (d.GetByte("Multi LV") == 1) {
        TQXString all;
        ForEach(d.GetList("Listy vlastnictvi"), [&](TQXDataObject *h) { Append(all, h->GetString("Název"_cz)); });
        AddEntry(o, "Katastralni udaje", CadastralText(&d, d.GetDword("KU"), all), name);
    } else {
        for (TQXDataObject *h : sheets) {
            AddEntry(o, "Katastralni udaje", CadastralText(h, h->GetDword("Kód KU"_cz), h->GetString("Název"_cz)),
                     h == sheets.front() ? name : nullptr);
        }
    }
}

// Writes into the document only. Houses and units count when marked as used, parcels in any case.
// With no sheets the loop does not run and all the items are set to empty text, which clears what
// a removed sheet left behind.
void PrepareSummaryTexts(TQXDataObject &d, const std::vector<TQXDataObject *> &sheets)
{
    TQXString territory, houses, units, parcels;
    const bool own = d.GetByte("Multi LV") == 1;
    for (TQXDataObject *h : sheets) {
        territory = (own ? &d : h)->GetString("KU TXT");
        ForEach(h->GetList("Stavby"), [&](TQXDataObject *b) {
            if (b->GetBool("IsUsed"))
                Append(houses, b->GetString("CPAll"));
        });
        ForEach(h->GetList("Jednotky"), [&](TQXDataObject *u) {
            if (u->GetBool("IsUsed"))
                Append(units, u->GetString("CisloJednotky"));
        });
        ForEach(h->GetList("Pozemky"), [&](TQXDataObject *p) { Append(parcels, ParcelNumber(p, "PCKmen", "PCPoddeleni")); });
    }
    d.SetString("PPTH KU", territory);
    // All three items receive the same parcel list.
    for (const char *item : {"PPTH Pozemky", "PPTH Pozemky zastavene", "PPTH Pozemky ostatni"})
        d.SetString(item, parcels);
    d.SetString("PPTH Cislo jednotky", units);
    d.SetString("PPTH Cislo popisne", houses);
}

void CopyIfDifferent(TQXDataObject &data, const char *to, const TQXString &value)
{
    // an unchanged item is not written: the next summary need not value anything again
    if (!(data.GetString(to) == value))
        data.SetString(to, value);
}

// The items the title page and the ownership sheets mark as the same as another ("dtto") follow
// it at every recalculation, whichever page was shown.
void TakeSameAsItems(TQXDataObject &d)
{
    if (d.GetBool("Datum vyhotovení dtto"_cz))
        CopyIfDifferent(d, "Datum vyhotovení"_cz, d.GetString("Datum započtení"_cz));
    // The type is tested before the list is fetched, and a missing list simply ends the loop.
    TQXList *sheets = d.TestData("Listy vlastnictvi") == QX_LIST ? d.GetList("Listy vlastnictvi") : nullptr;
    for (uint16_t i = 0; sheets && i < sheets->GetSize(); ++i) {
        auto *sheet = dynamic_cast<TQXDataObject *>(sheets->GetItem(i));
        if (sheet == nullptr)
            continue;
        if (sheet->GetBool("DttoLV"))
            CopyIfDifferent(*sheet, "LVPozemek", sheet->GetString("LVStavba"));
        TQXList *units = sheet->TestData("Jednotky") == QX_LIST ? sheet->GetList("Jednotky") : nullptr;
        // The shares are numbers, so CopyIfDifferent does not fit; the comparison before the write
        // serves the same end, leaving an unchanged unit unedited.
        for (uint16_t u = 0; units && u < units->GetSize(); ++u)
            if (auto *unit = dynamic_cast<TQXDataObject *>(units->GetItem(u)); unit && unit->GetBool("SPodil dtto"))
                for (const auto &[from, to] : {std::pair{"SPodil 1", "SPodil P1"}, std::pair{"SPodil 2", "SPodil P2"}})
                    if (unit->GetDword(to) != unit->GetDword(from))
                        unit->SetDword(to, unit->GetDword(from));
    }
}

// Years the findings page hides for the state are emptied at every recalculation, so a year typed
// before the state changed reaches no output whether the page was shown or not.
void ClearHiddenChangeYears(TQXDataObject &d)
{
    // The findings layout decides whether the years are hidden, so the page and this step follow
    // one rule.
    const uint32_t type = d.GetWord("Typ nemovitosti");
    if (!MakeBQFindingsLayout(type, d.GetDword("Typ stavby"), IsInternalPropertyType(type), false).ClearChangeYears)
        return;
    for (const char *item : {"Datum zmeny", "Datum rekonstrukce"})
        CopyIfDifferent(d, item, TQXString());
}

// Outside the commercial group the comparison offers no "used" box: it always counts, whether its
// page was shown or not.
void UseComparisonOutsideCommercial(TQXReview &review, uint32_t group)
{
    if (group == PTG_COMMERCIAL)
        return;
    // lists the last pass found without a comparison, unedited since, have none still: a
    // commit need not read every object for it
    if (const TQXValuationPass *pass = review.Valuation.get(); pass && pass->ListsAsLeft(review) &&
                                                               !pass->FirstObjectOf("SG_POROVNANI", false) &&
                                                               !pass->FirstObjectOf("SG_POROVNANI", true))
        return;
    // The current and the future lists are both walked, whatever the construction state. Each flag
    // is tested before it is set, so an object already in use is not written again.
    for (const bool future : {false, true}) {
        TQXList *objects = review.Objects(future);
        for (uint16_t i = 0; objects && i < objects->GetSize(); ++i) {
            auto *object = dynamic_cast<TQXObject *>(objects->GetItem(i));
            if (!object || !object->Section || !(object->Section->GroupCode == "SG_POROVNANI"))
                continue;
            if (!object->Data.GetBool("Is used"))
                object->Data.SetBool("Is used", true);
            // its method too, as the page used to tick it when shown
            for (uint16_t m = 0; m < object->GetMethodCount(); ++m)
                if (TQXMethod *method = object->GetMethod(m); method && !method->Used)
                    method->Used = true;
        }
    }
}

// reuse: the status bar's summary may keep what the last valuation computed (Valuation.h);
// the report data values every object again.
// output: the report data object; null for the status bar's summary, which takes only the
// document's totals.
void PrepareValuationTotals(TQXReview *review, uint32_t group, bool reuse, TQXDataObject *output)
{
    // The order is fixed: first the inputs are brought up to date, then the old totals are wiped,
    // then the valuation runs and the recapitulation is built, and last the land's own structures
    // are added. A correction made after the run would miss the figures computed from it.
    TQXDataObject &d = review->Data;
    TakeSameAsItems(d);
    ClearHiddenChangeYears(d);
    UseComparisonOutsideCommercial(*review, group);
    const uint32_t typ = d.GetDword("Typ stavby");
    // NaN stands for "not valued". Without this wipe a method removed since the last run would
    // leave its old sum in the document.
    for (const char *item :
         {"Vecna celkem SS", "Vecna stav SS", "Vecna poz SS", "Vecna prisl SS", "Vecna celkem BS", "Vecna stav BS",
          "Vecna poz BS", "Vecna prisl BS", "Porovnavaci SS", "Porovnavaci BS", "Reprodukcni SS", "Reprodukcni BS",
          "Reprodukcni ostatni SS", "Reprodukcni ostatni BS", "Vynosova SS", "Vynosova BS"})
        d.SetDouble(item, NAN);
    if (typ == 0) {
        // land keeps its future usual price (see below), so it is not wiped here either
        if (group != PTG_LAND)
            d.SetDouble("Obvykla cena BS", NAN);
        d.SetDouble("Obvykla cena min", NAN);
    }
    // Must come before the land step, which looks up its object through the pass kept in the
    // document.
    TQXValuationPass::Run(*review, reuse, &GatherRecapitulationFigures);
    BuildRecapitulation(review, true);
    // The commercial group ends here: it adds no structures from the land method and skips the
    // second clearing below.
    if (group == PTG_COMMERCIAL)
        return PrepareUnitOverview(d, output);

    if (TQXDataObject *land = FirstMethodData(review->Valuation->FirstObjectOf("SG_POZEMKY"))) {
        // the structures valued with the land join the other structures and accessories the
        // recapitulation counted, not replace them
        const auto others = [&d](const char *item, double withLand) {
            // NaN counts as nothing unless both sides are NaN. Counted 20000 and 50000 with the
            // land give 70000; a NaN on one side gives the other number; two NaNs stay NaN, so
            // "not valued" does not turn into zero.
            const double counted = d.GetDouble(item);
            return std::isnan(counted) ? withLand : counted + (std::isnan(withLand) ? 0 : withLand);
        };
        const double vho = others("Vecna prisl SS", land->GetDouble("VHO"));
        const double rco = others("Reprodukcni ostatni SS", land->GetDouble("RCO"));
        d.SetDouble("Vecna prisl SS", vho);
        // Plain addition carries NaN through: if the buildings or the land have no value, neither
        // has the total.
        d.SetDouble("Vecna celkem SS", vho + (d.GetDouble("Vecna stav SS") + d.GetDouble("Vecna poz SS")));
        d.SetDouble("Reprodukcni ostatni SS", rco);
        d.SetDouble("Reprodukcni SS", rco + d.GetDouble("Reprodukcni stavby SS"));
        if (typ != 0) {
            const double vhob = others("Vecna prisl BS", land->GetDouble("VHOB"));
            const double rcob = others("Reprodukcni ostatni BS", land->GetDouble("RCOB"));
            d.SetDouble("Vecna prisl BS", vhob);
            // Units take the future land value from the current state. It has to be stored before
            // the sum below reads it.
            if (group == PTG_UNITS)
                d.SetDouble("Vecna poz BS", d.GetDouble("Vecna poz SS"));
            d.SetDouble("Vecna celkem BS", vhob + (d.GetDouble("Vecna poz BS") + d.GetDouble("Vecna stav BS")));
            d.SetDouble("Reprodukcni ostatni BS", rcob);
            d.SetDouble("Reprodukcni BS", rcob + d.GetDouble("Reprodukcni stavby BS"));
        }
    }
    // Repeated after the run, so that nothing the valuation or the recapitulation put into these
    // items remains for a document valued in its current state alone.
    if (typ == 0) {
        if (group != PTG_LAND)
            d.SetDouble("Obvykla cena BS", NAN);
        d.SetDouble("Obvykla cena min", NAN);
        d.SetDouble("Investice BS", NAN);
        d.SetDouble("Reprodukcni stavby BS", NAN);
    }
    PrepareUnitOverview(d, output);
}

}  // namespace

void SetBQExpertOptionsProc(TExpertOptionsProc proc) { ExpertOptionsProc().Set(proc); }

TExpertOptionsProc GetBQExpertOptionsProc() { return *ExpertOptionsProc(); }

// Gives null when no factory is set, when the factory throws or returns nothing, and when the
// lexicon has no data for the territory. Callers need only the one test, and they own the lexicon
// they get.
std::unique_ptr<ILexikon> OpenTerritoryLexicon(uint32_t territory)
{
    std::unique_ptr<ILexikon> lexicon;
    try {
        lexicon = TQXReview::LexiconFactory ? TQXReview::LexiconFactory() : nullptr;
    } catch (...) {
        lexicon.reset();
    }
    if (!lexicon)
        return nullptr;
    lexicon->SetDatum(Today().GetVCLDate());
    lexicon->SetKodKU(territory);
    if (!lexicon->ValidData())
        return nullptr;
    return lexicon;
}

// A null data pointer is replaced by a new object, which the caller receives through the
// reference; an existing one is filled in place. The result is 0.0 in either case and carries no
// information.
double PrepareBQReviewData(TQXReview *review, TQXDataObject *&data)
{
    if (review == nullptr)
        return 0.0;
    if (data == nullptr)
        data = TQXDataClassObject::CreateDCO(GetBQOdhadVClass());
    TQXDataObject &d = review->Data;
    TQXDataObject *o = data;
    const uint32_t group = GetPropertyTypeGroup(d.GetWord("Typ nemovitosti"));
    PrepareIdentification(d, o, group);
    PrepareFutureLand(review, group);
    PrepareParcels(review, o);
    // Taken once and shared by the owner, address, cadastral and summary steps, so they all speak
    // of the same sheets.
    const std::vector<TQXDataObject *> sheets = ProcessedSheets(d);
    // The owners come before the address because they choose the sheet it is read from.
    TQXDataObject *address = PrepareOwners(d, o, sheets, group);
    PrepareAddress(d, o, sheets, address);
    PrepareCadastralData(d, o, sheets);
    PrepareSummaryTexts(d, sheets);
    PrepareClassification(review, o, group);
    PrepareAttachments(d, o);
    // Reuse is off, so the report does not rest on figures kept from an earlier run. The
    // recapitulation figures below read the pass this call leaves behind.
    PrepareValuationTotals(review, group, false, o);
    UpdateBQRecapitulationFigures(review, review->Valuation.get());
    PrepareRentAnalysis(d, o);
    PrepareValuationSection(review, o);
    PrepareChapterNumbers(o);
    PrepareRiskLists(review, o);
    return 0.0;
}

// Refreshes only the texts drawn from the sheets; no valuation is run and no report object is
// needed.
void PrepareBQSheetTexts(TQXReview *review)
{
    if (review != nullptr)
        PrepareSummaryTexts(review->Data, ProcessedSheets(review->Data));
}

void PrepareBQSummary(TQXReview *review)
{
    if (review == nullptr)
        return;
    // The pages' parameters (the valuation kind of the cost page among them) follow the document's
    // own data here, not only when its title page is shown: a cost read from them is then the same
    // whether a window showed that page or not.
    ApplyBQPageRule(review);
    // Reuse is on here, and the null output means that only the document's totals are wanted.
    PrepareValuationTotals(review, GetPropertyTypeGroup(review->Data.GetWord("Typ nemovitosti")), true, nullptr);
    // the indicators follow the totals as the outputs' are: one figure wherever it shows
    UpdateBQRecapitulationFigures(review, review->Valuation.get());
}
