/*
 * Applies the effects of edits on a document's ownership sheets directly to the data objects,
 * reporting problems as return values instead of showing them. An edit of a row drops the cadastre
 * ids and the validated flag that belonged to its old content, then derives the dependent items; a
 * building's edit goes on to the units that refer to it. Units and buildings are tied by number: a
 * unit's "StavbaIdx" holds a building's "Index". These numbers and the sheets' "Id" come from one
 * counter stored in the document, so a new number must be taken through the functions here. The
 * rest turns sheets and lexicon data into texts, codes and a browsing address.
 */
#include "SheetEditing.h"

#include "Cp1250.h"
#include "ILexikon.h"
#include "Katastr.h"
#include "KatastrData.h"
#include "LexikonCodes.h"
#include "Posudek.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXFormat.h"
#include "QXList.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Null for a missing list, an index past the end or an element of another class, so callers test
// only the result.
TQXDataObject *Element(TQXList *list, uint16_t i)
{
    return list && i < list->GetSize() ? dynamic_cast<TQXDataObject *>(list->GetItem(i)) : nullptr;
}

// Calls visit for every element of the list item of data.
template <class F> void ForEach(TQXDataObject &data, const char *list, F visit)
{
    TQXList *items = data.GetList(list);
    // The size is read anew on each pass, and elements of another class are skipped. The loop has
    // no early exit: a visitor that wants only the first hit has to remember that it found one.
    for (uint16_t i = 0; items && i < items->GetSize(); ++i)
        if (TQXDataObject *e = Element(items, i))
            visit(*e);
}

TQXString Decimal(int64_t value) { return FormatInt(value, false); }

// A Dword as the definition text writes it: the no-value sentinel as -1.
TQXString SignedDecimal(uint32_t value) { return Decimal(static_cast<int32_t>(value)); }

// Searches from the given position and returns an index into the whole text, or -1. A start at or
// past the end also gives -1, which lets the parser look behind a separator that ends the text.
int32_t Find(const TQXString &text, char c, int32_t from)
{
    if (static_cast<uint32_t>(from) >= text.Length())
        return -1;
    const char *p = std::strchr(text.ToCharPtr() + from, c);
    return p ? static_cast<int32_t>(p - text.ToCharPtr()) : -1;
}

// Takes the half-open span from..to; equal bounds give an empty text, which is how an empty
// element shows up in the parser.
TQXString Mid(const TQXString &text, int32_t from, int32_t to)
{
    TQXString out;
    out.Insert(0, text.ToCharPtr() + from, static_cast<uint32_t>(to - from));
    return out;
}

// Numbers are read as 32-bit and widened, so the later high - low + 1 cannot overflow. On failure
// value keeps what it had.
bool ReadWhole(const TQXString &text, int64_t &value)
{
    int32_t v = 0;
    if (text.IsEmpty() || !TryStrToInt(text.ToCharPtr(), v))
        return false;
    value = v;
    return true;
}

void AppendPart(TQXDataObject &building, int64_t number)
{
    TQXList *parts = building.GetList("CastiBudovy");
    auto *part = TQXDataClassObject::CreateDCO(building.GetListClass("CastiBudovy"));
    part->SetString("Název"_cz, Decimal(number));
    parts->Insert(part);
}

// "Last LV ID"; a document that never numbered anything has none.
uint32_t Counter(TQXDataObject &document)
{
    // The sentinel must become 0 here: adding 1 to 0xFFFFFFFF would wrap round to 0.
    const uint32_t counter = document.GetDword("Last LV ID");
    return counter == kSheetNoValue ? 0 : counter;
}

void ClearStrings(TQXDataObject &data, std::initializer_list<const char *> items)
{
    for (const char *item : items)
        data.SetString(item, TQXString());
}

}  // namespace

// Cuts one element at the nearest dash or comma. With "123-126,130" from 0 the first part ends at
// 3, the range's second part at 7, position becomes 8 and the result is true; the next call reads
// 130, sets position to -1 and returns false. low and high are meaningful only when failed is
// false, and high only for a range.
bool ParseBuildingPartToken(const TQXString &text, int32_t &position, int64_t &low, int64_t &high,
                            TQXString &message, bool &failed)
{
    failed = false;
    message = TQXString();
    const auto end = static_cast<int32_t>(text.Length());
    const int32_t dash = Find(text, '-', position);
    const int32_t comma = Find(text, ',', position);
    int32_t e = end;
    if (dash >= 0)
        e = dash;
    // The dash found may belong to a later element: in "5,7-9" the dash is at 3 but the comma at 1
    // ends the first element.
    if (comma >= 0 && comma < e)
        e = comma;
    const TQXString first = Mid(text, position, e);
    if (!ReadWhole(first, low)) {
        // An empty element fails without a text, so a caller has to test failed and not the
        // message.
        if (!first.IsEmpty())
            message = TQXString("Chybně zadané číslo:"_cz) + first;
        failed = true;
    }
    bool range = false;
    if (e < end && text[static_cast<uint32_t>(e)] == '-') {
        range = true;
        // Only a comma ends the second number. A further dash stays inside it, so "1-2-3" fails on
        // "2-3", and "123-" fails on an empty second number.
        const int32_t next = Find(text, ',', e + 1);
        const int32_t c = next < 0 ? end : next;
        const TQXString second = Mid(text, e + 1, c);
        if (!ReadWhole(second, high)) {
            message = TQXString("Nesprávně zadaný rozsah "_cz) + first + "-" + second;
            failed = true;
        }
        e = c;
    }
    // A comma at the very end leaves position equal to the length, not -1, so "123," yields one
    // more, empty element, which then fails.
    position = e >= end ? -1 : e + 1;
    return range;
}

TBuildingNumberResult ApplyBuildingNumber(TQXDataObject &building)
{
    TBuildingNumberResult result;
    const TQXString text = building.GetString("CPAll");
    TQXList *parts = building.GetList("CastiBudovy");
    // The old parts go before anything is read, so a plain number leaves the building with no
    // parts.
    parts->Clear(true);
    // Without a separator the text is taken over unread, so an empty text or one such as "12a" is
    // accepted as "CP".
    if (Find(text, ',', 0) < 0 && Find(text, '-', 0) < 0) {
        building.SetString("CP", text);
        return result;
    }
    int32_t position = 0;
    while (position >= 0) {
        int64_t low = 0, high = 0;
        const bool range = ParseBuildingPartToken(text, position, low, high, result.Message, result.Failed);
        // This comes before the length check, which can then count on at least one number in the
        // range. Equal ends are accepted: "5-5" makes one part.
        if (!result.Failed && range && high < low) {
            result.Failed = true;
            result.Message = "Číslo části budovy v rozsahu nalevo musí být menší než číslo části budovy v rozsahu napravo"_cz;
        }
        // The limit counts the parts already read: with 95 parts, "1-6" would make 6 - 1 + 1 + 95
        // = 101 and is refused before any of its numbers is added.
        if (!result.Failed && range && high - low + 1 + parts->GetSize() > kMaxBuildingParts) {
            result.Failed = true;
            result.Message = TQXString("Budova může mít nejvýše "_cz) + Decimal(kMaxBuildingParts) +
                             " částí; rozsah "_cz + Decimal(low) + "-" + Decimal(high) + " je příliš dlouhý."_cz;
        }
        if (!result.Failed && !range && parts->GetSize() >= kMaxBuildingParts) {
            result.Failed = true;
            result.Message = TQXString("Budova může mít nejvýše "_cz) + Decimal(kMaxBuildingParts) + " částí."_cz;
        }
        // The loop has to stop at once, as the next parse would reset Failed and Message. For
        // "123,x,125" part 123 stays and 125 is never read.
        if (result.Failed)
            break;
        for (int64_t n = low; n <= (range ? high : low); ++n)
            AppendPart(building, n);
    }
    // "CP" is the first part's number; if no part was read, it keeps its earlier value.
    if (TQXDataObject *first = Element(parts, 0))
        building.SetString("CP", first->GetString("Název"_cz));
    return result;
}

void FinishBuildingNumber(TQXDataObject &item, bool numbered)
{
    const TQXString cp = item.GetString("CP");
    TQXList *parts = item.GetList("CastiBudovy");
    // Ranges come back written out, since only single numbers are kept as parts: "123-126" becomes
    // "123,124,125,126". A validated item with a "CP" skips this and shows that number alone.
    if (numbered && (cp.IsEmpty() || !item.GetBool("IsValidated")) && parts && parts->GetSize() > 0) {
        TQXString all;
        for (uint16_t i = 0; i < parts->GetSize(); ++i) {
            if (i > 0)
                all += ",";
            if (TQXDataObject *part = Element(parts, i))
                all += part->GetString("Název"_cz);
        }
        item.SetString("CPAll", all);
        return;
    }
    item.SetString("CPAll", cp);
}

TPopulationTrend PopulationTrend(uint32_t now, uint32_t twoYearsBefore)
{
    TPopulationTrend trend;
    // Also keeps the division below from a zero divisor.
    if (now == 0)
        return trend;
    trend.Known = true;
    // Converted before subtracting, because an unsigned difference would wrap when the population
    // fell. From 1000 to 1020 gives 1.96, steady; from 1000 to 980 gives -2.04, falling. Exactly 2
    // counts as growing and exactly -2 as falling.
    const double x = (static_cast<double>(now) - static_cast<double>(twoYearsBefore)) * 100.0 / now;
    if (x >= 2) {
        trend.Code = 2;
        trend.Text = "růst"_cz;
    } else if (x > -2) {
        trend.Code = 1;
        trend.Text = "setrvalý stav"_cz;
    } else {
        trend.Code = 0;
        trend.Text = "pokles";
    }
    return trend;
}

TPopulationTrend LexiconPopulationTrend(ILexikon &lexicon)
{
    const uint32_t now = lexicon.PocetObyvatel();
    const int32_t day = lexicon.Datum();
    // 730 days are two years of 365 days. The current population must be read before this, and the
    // date is put back below because the caller goes on using the same lexicon.
    lexicon.SetDatum(day - 730);
    const uint32_t before = lexicon.PocetObyvatel();
    lexicon.SetDatum(day);
    return PopulationTrend(now, before);
}

double K5Coefficient(uint8_t k5Class)
{
    switch (k5Class) {
    case 0: return 1.2;
    case 1: return 1.1;
    case 2: return 1.05;
    case 4: return 0.85;
    // Covers class 3 as well as any value above 4.
    default: return 1.0;
    }
}

std::vector<TLexikonItem> TerritoriesForPicker(const ILexikon &lexicon, uint32_t municipality)
{
    std::vector<TLexikonItem> items = lexicon.GetKUForObec(municipality);
    // Only the shown text changes; the item's code stays, so a choice by code still names the same
    // territory.
    for (TLexikonItem &item : items)
        if (item.Text == "Heřmanice v Lužických horách"_cz)
            item.Text = "Heřmanice v Podještědí"_cz;
    return items;
}

void SetTerritoryCodes(TQXDataObject &data, const ILexikon &lexicon)
{
    data.SetString("Kód region"_cz, RegionCodeText(lexicon.KodKraje()));
    // The district's text is made from the region and district codes together, so the lexicon must
    // have its territory selected before the call.
    data.SetString("Kód okres"_cz, DistrictCodeText(lexicon.KodKraje(), lexicon.KodOkresu()));
    data.SetDword("Kód obce"_cz, lexicon.KodObce());
}

void ResetSheetAfterTerritory(TQXDataObject &sheet)
{
    ForEach(sheet, "Stavby", [](TQXDataObject &b) {
        b.SetBool("IsValidated", false);
        b.SetString("CastObce", TQXString());
        b.SetDword("CastObceCode", kSheetNoValue);
    });
    ForEach(sheet, "Pozemky", [](TQXDataObject &p) { p.SetBool("IsValidated", false); });
    ForEach(sheet, "Jednotky", [](TQXDataObject &u) {
        u.SetBool("IsValidated", false);
        // Without the number, a later edit of the old building no longer reaches this unit until a
        // building is chosen for it again.
        u.SetDword("StavbaIdx", kSheetNoValue);
    });
}

uint32_t RaisedSheetCounter(TQXDataObject &document)
{
    // parcel rows of the methods and the sheet texts find a sheet by its "Id"
    uint32_t counter = Counter(document);
    ForEach(document, "Listy vlastnictvi", [&](TQXDataObject &sheet) {
        // A sheet without an "Id" has to be left out: its sentinel is the largest Dword and would
        // win the maximum.
        if (const uint32_t id = sheet.GetDword("Id"); id != kSheetNoValue)
            counter = std::max(counter, id);
    });
    return counter;
}

uint32_t NewSheetId(TQXDataObject &document)
{
    // With the counter at 7 and sheets 3 and 12 the new number is 13. Storing it makes the next
    // row or sheet continue from there.
    const uint32_t id = RaisedSheetCounter(document) + 1;
    document.SetDword("Last LV ID", id);
    return id;
}

uint32_t NewRowIndex(TQXDataObject &document)
{
    // Counts on from the stored counter alone, without looking at the sheets. Each call uses up a
    // number, even if the caller drops the row.
    const uint32_t index = Counter(document) + 1;
    document.SetDword("Last LV ID", index);
    return index;
}

TQXDataObject *FirstSheet(TQXDataObject &document)
{
    TQXList *sheets = document.GetList("Listy vlastnictvi");
    if (sheets == nullptr)
        return nullptr;
    if (sheets->GetSize() == 0) {
        auto *sheet = TQXDataClassObject::CreateDCO(document.GetListClass("Listy vlastnictvi"));
        // Numbered before it is inserted, so the sheet never stands in the list without an "Id".
        sheet->SetDword("Id", NewSheetId(document));
        sheets->Insert(sheet);
    }
    return Element(sheets, 0);
}

void OwnerRowChanged(TQXDataObject &owner, int column)
{
    if (column != 0 && column != 1)
        return;
    owner.SetString("Id", TQXString());
    owner.SetBool("IsValidated", false);
    // A new type makes the old number meaningless; after an edit of the number itself it must
    // stay, being what was just entered.
    if (column == 0)
        owner.SetString("Vlastnik.ICO", TQXString());
    ClearStrings(owner, {"Nazev", "Adresa"});
    // The share starts again as the whole, 1/1.
    owner.SetDword("Podil 1", 1);
    owner.SetDword("Podil 2", 1);
}

TBuildingNumberResult BuildingRowChanged(TQXDataObject &document, TQXDataObject &building, int column,
                                         const std::vector<TLexikonItem> *parts)
{
    TBuildingNumberResult result;
    if (column < 0 || column > 2)
        return result;
    ClearStrings(building, {"Id", "IdLV", "IdParcela"});
    building.SetBool("IsValidated", false);
    if (column == 0 && parts) {
        // Lexicon codes are signed, so the stored Dword is converted before comparing. If no part
        // has the code, the old "CastObce" text stays.
        const auto code = static_cast<int32_t>(building.GetDword("CastObceCode"));
        for (const TLexikonItem &part : *parts)
            if (part.Code == code) {
                building.SetString("CastObce", part.Text);
                break;
            }
    } else if (column == 1) {
        // Types 0 and 1 are the ones that carry a number (č.p. and č.e. in BuildingChoices); for
        // another type the number texts are emptied.
        if (const uint32_t type = building.GetDword("TypStavbyCode"); type != 0 && type != 1)
            ClearStrings(building, {"CP", "CPAll"});
    } else if (column == 2) {
        result = ApplyBuildingNumber(building);
    }
    // Has to come last, since the units copy the "CastObce" set above. It runs for each of the
    // three columns, even when the number could not be read.
    UpdateUnitsOfBuilding(document, building);
    return result;
}

void UpdateUnitsOfBuilding(TQXDataObject &document, const TQXDataObject &building)
{
    auto &b = const_cast<TQXDataObject &>(building);
    const uint32_t index = b.GetDword("Index");
    const TQXString part = b.GetString("CastObce");
    // Goes through all sheets of the document, as a unit may lie on a different sheet than its
    // building.
    ForEach(document, "Listy vlastnictvi", [&](TQXDataObject &sheet) {
        ForEach(sheet, "Jednotky", [&](TQXDataObject &unit) {
            if (unit.GetDword("StavbaIdx") == index) {
                unit.SetBool("IsValidated", false);
                unit.SetString("CastObce", part);
            }
        });
    });
}

void ParcelRowChanged(TQXDataObject &parcel, int column)
{
    if (column != 0 && column != 2)
        return;
    ClearStrings(parcel, {"Id", "IdLV", "IdStavba"});
    parcel.SetBool("IsValidated", false);
}

TQXDataObject *ValidatedBuildingOfUnit(TQXDataObject &document, const TQXDataObject &unit)
{
    const uint32_t index = const_cast<TQXDataObject &>(unit).GetDword("StavbaIdx");
    TQXDataObject *found = nullptr;
    for (TQXDataObject *sheet : CountingSheets(&document))
        ForEach(*sheet, "Stavby", [&](TQXDataObject &b) {
            // Testing found first keeps the earliest match in sheet order, as the visits cannot be
            // broken off.
            if (!found && b.GetDword("Index") == index && b.GetBool("IsValidated"))
                found = &b;
        });
    return found;
}

void UnitRowChanged(TQXDataObject &document, TQXDataObject &unit, int column)
{
    if (column != 0 && column != 1 && column != 2 && column != 3 && column != 5)
        return;
    ClearStrings(unit, {"Id", "IdLV", "IdStavba", "IdParcela"});
    unit.SetBool("IsValidated", false);
    if (column == 0) {
        // If the chosen building is not validated, "IdStavba" stays empty from the clearing above
        // and the unit keeps its old part.
        if (TQXDataObject *building = ValidatedBuildingOfUnit(document, unit)) {
            unit.SetString("IdStavba", building->GetString("Id"));
            unit.SetString("CastObce", building->GetString("CastObce"));
        }
    } else if (column == 3) {
        // The land share follows the building share piece by piece, numerator here and denominator
        // in column 5, overwriting a land share entered before.
        unit.SetDword("SPodil P1", unit.GetDword("SPodil 1"));
    } else if (column == 5) {
        unit.SetDword("SPodil P2", unit.GetDword("SPodil 2"));
    }
}

void SetFirstPartOfMunicipality(TQXDataObject &row, const std::vector<TLexikonItem> &parts,
                                const TQXString &territoryName)
{
    if (parts.empty())
        return;
    // The first part is the fallback when no name equals the territory's; with an empty list the
    // row is left untouched.
    const TLexikonItem *chosen = &parts.front();
    for (const TLexikonItem &part : parts)
        if (part.Text == territoryName) {
            chosen = &part;
            break;
        }
    row.SetDword("CastObceCode", static_cast<uint32_t>(chosen->Code));
    row.SetString("CastObce", chosen->Text);
}

std::vector<TLexikonItem> BuildingChoices(TQXReview &review)
{
    std::vector<TLexikonItem> choices;
    for (TQXDataObject *sheet : CountingSheets(&review.Data)) {
        const TQXString number = SheetNumberText(&review, sheet);
        ForEach(*sheet, "Stavby", [&](TQXDataObject &b) {
            // For part Lhota, type 0, number 12 and sheet number 345 the text becomes "Lhota, č.p.
            // 12, LV 345".
            TQXString text = b.GetString("CastObce");
            if (!text.IsEmpty())
                text += ", ";
            switch (b.GetDword("TypStavbyCode")) {
            case 0: text += TQXString("č.p. "_cz) + b.GetString("CP"); break;
            case 1: text += TQXString("č.e. "_cz) + b.GetString("CP"); break;
            case 2: text += "bez čísla"_cz; break;
            default: break;
            }
            text += TQXString(", LV ") + number;
            choices.push_back({text, static_cast<int32_t>(b.GetDword("Index"))});
        });
    }
    return choices;
}

// Each sheet gives its heading lines, then a section for each list that has elements, then an
// empty line. Unlike in ForEach, the three lists are used without a null test, so every sheet must
// have them.
std::vector<TQXString> SheetDefinitionLines(TQXDataObject &document)
{
    std::vector<TQXString> lines;
    ForEach(document, "Listy vlastnictvi", [&](TQXDataObject &sheet) {
        lines.push_back(TQXString("LV: ") + sheet.GetString("Název"_cz));
        lines.push_back(TQXString("  Kód katastrálního území: "_cz) + SignedDecimal(sheet.GetDword("Kód KU"_cz)));
        lines.push_back(TQXString("  Kraj: ") + sheet.GetString("Kraj TXT") + ", Okres: " +
                        sheet.GetString("Okres TXT") + ", Obec: " + sheet.GetString("Obec TXT") +
                        ", Katastrální území: "_cz + sheet.GetString("KU TXT"));
        const auto optional = [](TQXString &line, const char *label, const TQXString &value) {
            if (!value.IsEmpty())
                line += TQXString(label) + value;
        };
        if (sheet.GetList("Stavby")->GetSize() > 0) {
            lines.push_back("  Stavby");
            ForEach(sheet, "Stavby", [&](TQXDataObject &b) {
                TQXString line = TQXString("    č.p.: "_cz) + b.GetString("CPAll") + ", kód části obce: "_cz +
                                 SignedDecimal(b.GetDword("CastObceCode"));
                optional(line, ", typ stavby: ", b.GetString("TypStavby"));
                optional(line, ", způsob využití: "_cz, b.GetString("ZpusobVyuziti"));
                lines.push_back(line);
            });
        }
        if (sheet.GetList("Jednotky")->GetSize() > 0) {
            lines.push_back("  Jednotky");
            ForEach(sheet, "Jednotky", [&](TQXDataObject &u) {
                TQXString line = TQXString("    číslo jednotky.: "_cz) + u.GetString("CisloStavby") + "/" +
                                 u.GetString("CisloJednotky");
                const auto share = [&](const char *label, const char *a, const char *b) {
                    // A share is written only when both its numbers are present, so half a
                    // fraction never appears.
                    if (u.GetDword(a) != kSheetNoValue && u.GetDword(b) != kSheetNoValue)
                        line += TQXString(label) + Decimal(u.GetDword(a)) + "/" + Decimal(u.GetDword(b));
                };
                share(", spoluvlastnický podíl na stavbě: "_cz, "SPodil 1", "SPodil 2");
                share(", spoluvlastnický podíl na pozemku: "_cz, "SPodil P1", "SPodil P2");
                optional(line, ", kategorie velikosti jednotky: ", u.GetString("PomocnaIdent"));
                optional(line, ", způsob využití: "_cz, u.GetString("ZpusobVyuziti"));
                lines.push_back(line);
            });
        }
        if (sheet.GetList("Pozemky")->GetSize() > 0) {
            lines.push_back("  Pozemky");
            ForEach(sheet, "Pozemky", [&](TQXDataObject &p) {
                TQXString line = TQXString("    parcelní číslo: "_cz) + p.GetString("PCKmen");
                optional(line, "/", p.GetString("PCPoddeleni"));
                if (p.GetDword("Vymera") != kSheetNoValue)
                    line += TQXString(", výměra: "_cz) + Decimal(p.GetDword("Vymera"));
                optional(line, ", číslování: "_cz, p.GetString("Cislovani"));
                optional(line, ", původ parcely: "_cz, p.GetString("PuvodParcely"));
                lines.push_back(line);
            });
        }
        lines.push_back(TQXString());
    });
    return lines;
}

namespace {

// A host name with an optional port: nothing that could change the address's shape.
bool IsPlainHost(const std::string &host)
{
    if (host.empty() || host.size() > 253)
        return false;
    // Without a colon this is npos, so every index lies before it and the whole text is checked as
    // a name.
    const std::size_t colon = host.find(':');
    for (std::size_t i = 0; i < host.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(host[i]);
        const bool name = std::isalnum(c) || c == '.' || c == '-';
        // Before the first colon only name characters pass, after it only digits, so a second
        // colon is refused too: "a.cz:8080" passes, "a.cz/x" does not.
        if (i < colon ? !name : (i > colon && !std::isdigit(c)))
            return false;
    }
    // Refuses an empty name before the colon and an empty port after it.
    return colon != 0 && colon != host.size() - 1;
}

}  // namespace

std::string CadastreBrowseHost()
{
    std::string host = KatastrRegistryText("BrowseHost");
    return IsPlainHost(host) ? host : std::string("nahlizenidokn.cuzk.cz");
}

std::string CadastreBrowseUrl(const char *kind, const TQXString &id)
{
    static const char hex[] = "0123456789ABCDEF";
    // kind goes in as it is, so it must already be plain URL text; only id is encoded.
    std::string url = "https://" + CadastreBrowseHost() + "/ZobrazObjekt.aspx?typ=" + kind + "&id=";
    // Works on UTF-8 bytes, so one character can give several escapes: a space becomes %20 and "č"
    // becomes %C4%8D.
    for (const unsigned char c : QXToUtf8(id)) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}
