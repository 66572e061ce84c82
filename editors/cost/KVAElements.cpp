// Construction-element and wear lines of a building's cost valuation.
#include "KVAElements.h"

#include "BudovyHalyTables.h"
#include "Cp1250.h"
#include "DomkyTables.h"
#include "KatastrData.h"
#include "Konstrukce.h"
#include "Opotrebeni.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "QXList.h"
#include "SelItems.h"
#include "Vyhlaska.h"

#include <algorithm>
#include <cmath>

namespace {

// The element correspondence table: per row the element number (1-based) of the kind that
// occupies each of the 31 common slots, 0 where the kind has none.
constexpr uint8_t kSlots = 31;
// Rows stand in the order CorrespondenceRow returns. Each row must hold every number from 1 to
// ElementCountOfKind of its kind exactly once, because MapElementBetweenKinds searches by value
// and throws when a number is absent. A changed element count therefore needs a changed row.
constexpr uint8_t kCorrespondence[6][kSlots] = {
    {1, 0, 2, 3, 4, 5, 6, 7, 8, 0, 9, 10, 11, 12, 13, 14, 0, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 0, 25, 26, 0},
    {1, 0, 2, 3, 4, 5, 6, 7, 8, 0, 9, 10, 11, 12, 13, 14, 0, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 0, 25, 0, 0},
    {1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 13, 14, 15, 16, 17, 18, 19, 22, 21, 20, 23, 24, 0, 25, 26, 0, 0},
    {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 9, 10, 0, 11, 12, 0, 13, 14, 0, 15, 18, 17, 16, 0, 21, 0, 19, 22, 0, 20},
    {1, 0, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 8, 10, 9, 11, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 0, 2, 3, 4, 5, 6, 7, 0, 0, 0, 8, 9, 0, 10, 11, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

// Unit icons of the standard elements 0-25.
constexpr int8_t kUnitIconsBuilding11[26] = {7, 7, 7, 7, 7, 7, 6, 7, 6, 7, 6, 7, 6,
                                             6, 6, 7, 7, 6, 6, 6, 6, 6, 6, 7, 6, 6};
constexpr int8_t kUnitIconsHouse11[26] = {7, 7, 7, 7, 7, 7, 6, 7, 7, 6, 7, 6, 6,
                                          6, 6, 6, 6, 7, 6, 6, 6, 6, 6, 6, 6, 6};
constexpr int8_t kUnitIconsBefore11[26] = {7, 7, 7, 7, 7, 7, 6, 7, 6, 7, 6, 7, 6,
                                           6, 6, 7, 7, 7, 7, 7, 6, 6, 6, 7, 6, 6};

// The KIND_BYT_ kinds share the row of their plain counterparts, so switching between such a pair
// maps each element to itself. A result of -1 makes MapElementBetweenKinds throw.
int CorrespondenceRow(uint8_t kind)
{
    switch (kind) {
    case KIND_BUDOVA:
    case KIND_BYT_BUDOVA:
        return 0;
    case KIND_HALA:
    case KIND_BYT_HALA:
        return 1;
    case KIND_DOMEK:
    case KIND_BYT_DOMEK:
        return 2;
    case KIND_CHATA:
        return 3;
    case KIND_GARAZ:
        return 4;
    case KIND_VEDLEJSI:
        return 5;
    default:
        return -1;
    }
}

TQXList *Vybaveni(TQXDataObject &data)
{
    return data.GetList("Vybaveni");
}

TQXList *WearLines(TQXDataObject &data)
{
    return data.GetList("Opotrebeni.Items");
}

// Creates the first part (Index 0) of an element, with K4 starting equal to the standard share ZP.
// k counts from 0, while the number inside name counts from 1.
TQXDataObject *NewEquipmentLine(uint8_t k, const TQXString &name, double share)
{
    TQXDataObject *line = TQXDataClassObject::CreateDCO(GetVybaveniItemClass());
    line->SetByte("Konstrukce", k);
    line->SetByte("Index", 0);
    line->SetDouble("ZP", share);
    line->SetDouble("K4", share);
    line->SetString("Název konstrukce"_cz, name);
    return line;
}

TQXDataObject *NewWearLine(uint8_t k)
{
    TQXDataObject *line = TQXDataClassObject::CreateDCO(GetAnalytikaItemClass());
    line->SetByte("Konstrukce", k);
    return line;
}

// Shares are stored in tenths, so 82 becomes 8.2. An element past the end of the row gets 0, which
// also covers the empty row of an unknown kind.
double ShareOf(const std::vector<uint16_t> &row, std::size_t e)
{
    return e < row.size() ? row[e] * 0.1 : 0.0;
}

// Moves every element of a list out into a vector (the caller owns them).
std::vector<TQXDataObject *> TakeAll(TQXList *list)
{
    std::vector<TQXDataObject *> out;
    // Extracting at position 0 keeps the original order while the list shrinks. An element of
    // another class becomes a null entry, so users of the vector have to test for null.
    while (list && list->GetSize() > 0)
        out.push_back(dynamic_cast<TQXDataObject *>(list->Extract(uint16_t(0))));
    return out;
}

}  // namespace

TQXDataObject *ListElement(TQXList *list, uint16_t index)
{
    if (!list || index >= list->GetSize())
        return nullptr;
    return dynamic_cast<TQXDataObject *>(list->GetItem(index));
}

// The count is also the border between standard and extra constructions: "Konstrukce" values below
// it are standard elements and values from it upwards are extras. For a kind with 26 elements, 25
// is the last standard one and 26 the first extra.
uint8_t ElementCountOfKind(uint8_t kind)
{
    switch (kind) {
    case KIND_BUDOVA:
    case KIND_DOMEK:
    case KIND_BYT_BUDOVA:
    case KIND_BYT_DOMEK:
        return 26;
    case KIND_HALA:
    case KIND_BYT_HALA:
        return 25;
    case KIND_CHATA:
        return 22;
    case KIND_GARAZ:
    case KIND_VEDLEJSI:
        return 12;
    default:
        return 0;
    }
}

// Works from the new kind back to the old: c is an element number of newKind, counted from 1, and
// the result is the oldKind element in the same slot, or 0 if there is none. From KIND_BUDOVA to
// KIND_DOMEK, c = 10 gives 9, c = 22 gives 19 and c = 9 gives 0.
uint8_t MapElementBetweenKinds(uint8_t oldKind, uint8_t newKind, uint8_t c)
{
    const int oldRow = CorrespondenceRow(oldKind), newRow = CorrespondenceRow(newKind);
    if (oldRow >= 0 && newRow >= 0 && c > 0)
        for (uint8_t slot = 0; slot < kSlots; ++slot)
            if (kCorrespondence[newRow][slot] == c)
                return kCorrespondence[oldRow][slot];
    throw EQXException(" chyba při konverzi dat při přepnutí metody"_cz);
}

// The row follows the attributes stored in data at the moment of the call, so the shares written
// into the lines go stale when one of these attributes changes, until RecomputeStandardShares
// runs.
std::vector<uint16_t> StandardShareRow(TQXDataObject &data, uint8_t kind, uint8_t D)
{
    switch (kind) {
    case KIND_BUDOVA:
    case KIND_BYT_BUDOVA:
        return GetBuildingShares(D, data.GetDword("Typ"));
    case KIND_HALA:
    case KIND_BYT_HALA:
        return GetHallShares(D, data.GetDword("Typ"));
    case KIND_DOMEK:
    case KIND_BYT_DOMEK:
        return GetHouseShares(D, data.GetByte("Podsklepena"), data.GetByte("Patrovy"));
    case KIND_CHATA:
        return GetCottageShares(D, data.GetByte("D konstrukce"), data.GetByte("Podsklepena"), data.GetByte("Krov"));
    case KIND_GARAZ:
        return GetGarageShares(D, data.GetByte("D konstrukce"), data.GetByte("Podsklepena"), data.GetByte("Krov"));
    case KIND_VEDLEJSI:
        // A set "Podkrovi" takes precedence over the stored "Krov" and selects roof value 1.
        return GetMinorBuildingShares(D, data.GetByte("D konstrukce"),
                                      data.GetByte("Podkrovi") ? 1 : data.GetByte("Krov"),
                                      data.GetByte("Podsklepena"));
    default:
        return {};
    }
}

TQXString ElementName(uint8_t kind, uint8_t D, uint8_t e)
{
    TSelItems list;
    switch (kind) {
    case KIND_BUDOVA:
    case KIND_BYT_BUDOVA:
        list = GetBuildingConstructionList();
        break;
    case KIND_HALA:
    case KIND_BYT_HALA:
        list = GetHallConstructionList();
        break;
    case KIND_DOMEK:
    case KIND_BYT_DOMEK:
        list = GetHouseConstructionList(D);
        break;
    case KIND_CHATA:
        list = GetCottageConstructionList(D);
        break;
    case KIND_GARAZ:
        list = GetGarageConstructionList();
        break;
    case KIND_VEDLEJSI:
        list = GetMinorBuildingConstructionList();
        break;
    default:
        return {};
    }
    // Searches by id instead of by position, since the ids count from 1 and e from 0. An element
    // that is not listed, or has no text, gets an empty name.
    for (std::size_t i = 0; i < list.Size(); ++i)
        if (list[i].id == e + 1 && list[i].text)
            return TQXString(list[i].text);
    return {};
}

TQXString ConstructionName(int number, const TQXString &name)
{
    TQXString text;
    text.PrintF("%d. %s", number, name.ToCharPtr());
    return text;
}

// Undoes ConstructionName so that a line can be renumbered without collecting prefixes: "12. Okna"
// and "12.Okna" both give "Okna". Text without leading digits followed by a dot, such as "12
// Okna", comes back unchanged.
TQXString ConstructionNamePart(const TQXString &text)
{
    const char *s = text.ToCharPtr();
    uint32_t i = 0;
    while (i < text.Length() && s[i] >= '0' && s[i] <= '9')
        ++i;
    if (i > 0 && i + 1 < text.Length() + 1 && s[i] == '.') {
        ++i;
        if (i < text.Length() && s[i] == ' ')
            ++i;
        return TQXString(s + i);
    }
    return text;
}

// Brings both lists in line with the kind. It returns false when the stored kind already matches
// and the wear list has lines, leaving everything untouched; otherwise it converts the existing
// lines or builds new ones and returns true.
bool FillElementLists(TQXDataObject &data, uint8_t kind, uint8_t D)
{
    const uint8_t count = ElementCountOfKind(kind);
    TQXList *equipment = Vybaveni(data);
    TQXList *wear = WearLines(data);
    const uint8_t stored = data.GetByte("Typ stavby");
    // The wear list decides whether there is something to convert; an empty one leads to a fresh
    // fill even if a kind is stored.
    if (stored != KIND_NOT_BUILT && wear && !wear->IsEmpty()) {
        if (stored == kind)
            return false;
        ConvertElementLists(data, stored, kind, D);
        return true;
    }
    data.SetByte("Typ stavby", kind);
    if (equipment)
        equipment->Clear();
    if (wear)
        wear->Clear();
    const std::vector<uint16_t> shares = StandardShareRow(data, kind, D);
    // Both lists get their lines in the same order with the same "Konstrukce", the key by which
    // the other functions pair an equipment line with its wear line.
    for (uint8_t e = 0; e < count; ++e) {
        const double share = ShareOf(shares, e);
        if (equipment)
            equipment->Insert(NewEquipmentLine(e, ConstructionName(e + 1, ElementName(kind, D, e)), share));
        if (wear) {
            TQXDataObject *line = NewWearLine(e);
            line->SetDouble("OP", share);
            wear->Insert(line);
        }
    }
    return true;
}

// Rebuilds both lists for the new kind while keeping what was entered on lines whose element
// exists in both kinds. New lines are made for elements the old kind lacks, old standard lines
// without a counterpart are dropped, and extras are moved behind the new standard ones.
void ConvertElementLists(TQXDataObject &data, uint8_t oldKind, uint8_t newKind, uint8_t D)
{
    uint8_t oldCount = ElementCountOfKind(oldKind);
    if ((oldKind == KIND_GARAZ || oldKind == KIND_VEDLEJSI) && !IsVyhlaskaAtLeast(D, 6))
        oldCount = 0;
    // Leaves before the stored kind is changed, so data stays entirely as it was when the old kind
    // has no standard elements.
    if (oldCount == 0)
        return;
    data.SetByte("Typ stavby", newKind);
    const uint8_t n = ElementCountOfKind(newKind);
    const std::vector<uint16_t> shares = StandardShareRow(data, newKind, D);
    // From here the vectors own the lines and the lists in data are empty until the end, so each
    // line must end up either in a new vector or deleted.
    std::vector<TQXDataObject *> oldEquipment = TakeAll(Vybaveni(data));
    std::vector<TQXDataObject *> oldWear = TakeAll(WearLines(data));
    std::vector<TQXDataObject *> newEquipment, newWear;
    try {
        for (uint8_t p = 0; p < n; ++p) {
            // p counts from 0 and the correspondence table from 1, hence p + 1 here and the
            // comparison with "Konstrukce" + 1 below.
            const uint8_t m = MapElementBetweenKinds(oldKind, newKind, p + 1);
            const TQXString name = ConstructionName(p + 1, ElementName(newKind, D, p));
            const double share = ShareOf(shares, p);
            if (m == 0) {
                newEquipment.push_back(NewEquipmentLine(p, name, share));
                newWear.push_back(NewWearLine(p));
                continue;
            }
            // There is no break after a match because a split construction has several lines with
            // the same "Konstrukce" and different "Index"; all its parts have to move together.
            for (auto &line : oldWear)
                if (line && line->GetByte("Konstrukce") + 1 == m) {
                    line->SetByte("Konstrukce", p);
                    newWear.push_back(line);
                    // Clearing the old entry marks the line as moved. Otherwise the error path
                    // would delete it twice, and leftOver would handle it a second time.
                    line = nullptr;
                }
            for (auto &line : oldEquipment)
                if (line && line->GetByte("Konstrukce") + 1 == m) {
                    line->SetByte("Konstrukce", p);
                    line->SetString("Název konstrukce"_cz, name);
                    // Names and standard shares come from the new kind; the remaining fields of
                    // the line, such as "Podil" and the quality flags, are carried over.
                    line->SetDouble("ZP", share);
                    line->SetDouble("K4", share);
                    newEquipment.push_back(line);
                    line = nullptr;
                }
        }
    } catch (...) {
        for (auto *v : {&oldEquipment, &oldWear, &newEquipment, &newWear})
            for (TQXDataObject *line : *v)
                delete line;
        throw;
    }
    // lines left over: standard elements of the old kind go, extras move behind the new ones
    const auto leftOver = [&](std::vector<TQXDataObject *> &from, std::vector<TQXDataObject *> &to, bool rename) {
        for (TQXDataObject *line : from) {
            if (!line)
                continue;
            const uint8_t k = line->GetByte("Konstrukce");
            // Old standard elements that no new element claimed end here; what passes this test is
            // an extra.
            if (k < oldCount) {
                delete line;
                continue;
            }
            // Keeps the distance of an extra from the end of the standard elements. Going from 26
            // elements to 12, number 27 becomes 13 and "28. Krb" becomes "14. Krb".
            const uint8_t moved = static_cast<uint8_t>(k + n - oldCount);
            line->SetByte("Konstrukce", moved);
            if (rename)
                line->SetString("Název konstrukce"_cz,
                                ConstructionName(moved + 1, ConstructionNamePart(line->GetString("Název konstrukce"_cz))));
            to.push_back(line);
        }
    };
    leftOver(oldEquipment, newEquipment, true);
    leftOver(oldWear, newWear, false);
    // The standard lines were collected first and the extras appended after them, so the lists end
    // up ordered by "Konstrukce" again, with extras last.
    for (TQXDataObject *line : newEquipment)
        Vybaveni(data)->Insert(line);
    for (TQXDataObject *line : newWear)
        WearLines(data)->Insert(line);
}

// Discards all lines, extras and split parts included, and builds the standard set of the kind
// afresh.
void ResetElementLists(TQXDataObject &data, uint8_t kind, uint8_t D)
{
    if (TQXList *l = Vybaveni(data))
        l->Clear();
    if (TQXList *l = WearLines(data))
        l->Clear();
    // With the wear list empty and no stored kind, FillElementLists cannot take its conversion
    // branch.
    data.SetByte("Typ stavby", KIND_NOT_BUILT);
    FillElementLists(data, kind, D);
    data.SetByte("Manual", 1);
    data.SetBool("Is nedostavba", false);
}

// An element part is identified by the pair "Konstrukce" and "Index". The first match wins, and a
// missing line counts as 0.
double GetLineCompletion(TQXDataObject &data, uint8_t construction, uint8_t index)
{
    TQXList *equipment = Vybaveni(data);
    for (uint16_t i = 0; equipment && i < equipment->GetSize(); ++i) {
        TQXDataObject *line = ListElement(equipment, i);
        if (line && line->GetByte("Konstrukce") == construction && line->GetByte("Index") == index)
            return line->GetDouble("Dokončenost"_cz);
    }
    return 0.0;
}

// Writes the current standard shares into the standard equipment lines. In mode 1 the wear lines
// are updated here as well and the result is false; true comes back in mode 2 alone, where the
// wear list has not been touched.
bool RecomputeStandardShares(TQXDataObject &data, uint8_t kind, uint8_t D, uint8_t wearShareMode)
{
    const uint8_t count = ElementCountOfKind(kind);
    if (count == 0)
        return false;
    const std::vector<uint16_t> shares = StandardShareRow(data, kind, D);
    TQXList *equipment = Vybaveni(data);
    if (equipment && equipment->IsEmpty())
        FillElementLists(data, kind, D);
    for (uint16_t i = 0; equipment && i < equipment->GetSize(); ++i) {
        TQXDataObject *line = ListElement(equipment, i);
        // A null line is given the number count, so the next test skips it together with the
        // extras, whose shares are not taken from the standard table.
        const uint8_t k = line ? line->GetByte("Konstrukce") : count;
        if (k >= count)
            continue;
        line->SetDouble("ZP", ShareOf(shares, k));
        line->SetDouble("K4", ShareOf(shares, k));
    }
    if (wearShareMode == 1) {
        TQXList *wear = WearLines(data);
        // The pair of "Konstrukce" and "Index" links each wear line to its equipment line, so both
        // lists must be renumbered in step or the value falls back to 0.
        for (uint16_t i = 0; wear && i < wear->GetSize(); ++i)
            if (TQXDataObject *line = ListElement(wear, i))
                line->SetDouble("OP", GetLineCompletion(data, line->GetByte("Konstrukce"), line->GetByte("Index")));
        return false;
    }
    return wearShareMode == 2;
}

int8_t GetElementImageIndex(uint8_t kind, uint8_t D, uint8_t k)
{
    // Extras get icon 4, the same value AddExtraConstruction stores. The check also protects the
    // 26-entry tables below from an index past their end.
    if (k >= ElementCountOfKind(kind))
        return 4;
    const bool from11 = IsVyhlaskaAtLeast(D, 11);
    if ((kind == KIND_BYT_BUDOVA || kind == KIND_BYT_HALA) && from11)
        return kUnitIconsBuilding11[k];
    if (kind == KIND_BYT_DOMEK && from11)
        return kUnitIconsHouse11[k];
    if (kind == KIND_BYT_BUDOVA || kind == KIND_BYT_HALA || kind == KIND_BYT_DOMEK)
        return kUnitIconsBefore11[k];
    // Standard elements of the kinds outside the KIND_BYT_ group have no unit icon.
    return -1;
}

// Returns the state of one grid cell and, through clear, whether its content is to be blanked.
// Columns 0, 1, 3, 6 and 12 have state 1 on every line; the rest depend on whether the line is
// standard or extra and on unfinished.
uint8_t EquipmentCellState(TQXDataObject &line, int column, uint8_t elementCount, bool unfinished, bool &clear)
{
    clear = false;
    const bool fixedColumn = column == 0 || column == 1 || column == 3 || column == 6 || column == 12;
    const bool extra = line.GetByte("Konstrukce") >= elementCount;
    // A standard element whose share rounds to 0.00 does not apply to this building: its whole row
    // gets state 1 and the columns that are not fixed are blanked. Extras are exempt, so one with
    // a zero share keeps its cells.
    if (!extra && std::fabs(line.GetDouble("ZP")) < 0.005) {
        clear = !fixedColumn;
        return 1;
    }
    if (fixedColumn)
        return 1;
    switch (column) {
    case 2:
        // Column 2 and columns 7 to 10 are opposites: state 0 goes to an extra in the former and
        // to a standard element in the latter.
        return extra ? 0 : 1;
    case 7:
    case 8:
    case 9:
    case 10:
        return extra ? 1 : 0;
    case 11:
        return unfinished ? 0 : 1;
    default:
        return 0;
    }
}

uint32_t CatalogueColumn(TQXDataObject &data, uint8_t kind)
{
    const uint32_t wall = data.GetByte("D konstrukce"), cellar = data.GetByte("Podsklepena");
    const uint32_t storeys = data.GetByte("Patrovy"), roof = data.GetByte("Krov");
    switch (kind) {
    case KIND_BUDOVA:
    case KIND_HALA:
    case KIND_BYT_BUDOVA:
    case KIND_BYT_HALA:
        return data.GetDword("Typ") & 0xFF;
    case KIND_DOMEK:
    case KIND_VEDLEJSI:
    case KIND_BYT_DOMEK:
        // Packs the attributes into one number: wall 1, cellar 0 and storeys 1 give 5. The result
        // is unique as long as cellar and storeys are 0 or 1.
        return wall * 4 + cellar * 2 + storeys;
    case KIND_CHATA:
        return wall * 2 + roof;
    case KIND_GARAZ:
        // The roof matters for wall 0 alone, and inverted: wall 0 gives 1 with roof 0 and 0 with
        // any other roof, while wall 1 gives 2 whatever the roof.
        return wall * 2 + (wall == 0 && roof == 0 ? 1 : 0);
    default:
        return 0;
    }
}

void AppendStandardDescription(TQXString &text, TQXDataObject &data, uint8_t kind, uint8_t D, uint32_t element)
{
    const uint8_t wall = data.GetByte("D konstrukce"), roof = data.GetByte("Krov");
    switch (kind) {
    case KIND_BUDOVA:
    case KIND_BYT_BUDOVA:
        // "Typ" holds an index, whereas the text functions for buildings and halls are given a bit
        // mask, hence the conversion. GetBuildingShares and GetHallShares are given the index
        // itself.
        AppendBuildingConstructionText(text, D, static_cast<uint32_t>(IndexToBitMask(static_cast<int32_t>(data.GetDword("Typ")))), element);
        break;
    case KIND_HALA:
    case KIND_BYT_HALA:
        AppendHallConstructionText(text, D, static_cast<uint32_t>(IndexToBitMask(static_cast<int32_t>(data.GetDword("Typ")))), element);
        break;
    case KIND_DOMEK:
    case KIND_BYT_DOMEK:
        AppendHouseConstructionText(text, D, element, wall, data.GetByte("Podsklepena"), data.GetByte("Patrovy"));
        break;
    case KIND_CHATA: AppendCottageConstructionText(text, D, element, wall, roof); break;
    case KIND_GARAZ: AppendGarageConstructionText(text, D, element, wall, roof); break;
    case KIND_VEDLEJSI: AppendMinorBuildingConstructionText(text, D, element, wall, roof); break;
    default: break;
    }
}

// Turns the flags S1 to S4 into a type from 0 to 3, the lowest set flag winning. Without any of
// them the type is 4, which is also what AddExtraConstruction stores in the wear line of an extra.
uint8_t QualityTypeOfLine(TQXDataObject &line)
{
    static const char *const flags[] = {"S1", "S2", "S3", "S4"};
    for (uint8_t t = 0; t < 4; ++t)
        if (line.GetBool(flags[t]))
            return t;
    return 4;
}

void SetQualityFlags(TQXDataObject &line, uint16_t select)
{
    // A selection above 3 falls back to S2, so exactly one of the four flags is set afterwards. S5
    // is left as it is.
    const uint16_t set = select <= 3 ? select : 1;
    static const char *const flags[] = {"S1", "S2", "S3", "S4"};
    for (uint16_t t = 0; t < 4; ++t)
        line.SetBool(flags[t], t == set);
}

// Returns false when no wear line has this "Konstrukce" and "Index", so the caller can tell that
// nothing was changed.
bool SetWearLineType(TQXDataObject &data, uint8_t construction, uint8_t index, uint8_t type)
{
    bool any = false;
    TQXList *wear = WearLines(data);
    for (uint16_t i = 0; wear && i < wear->GetSize(); ++i) {
        TQXDataObject *line = ListElement(wear, i);
        if (line && line->GetByte("Konstrukce") == construction && line->GetByte("Index") == index) {
            line->SetByte("Typ", type);
            any = true;
        }
    }
    return any;
}

// Divides one equipment line into two parts of the same construction and returns false, changing
// nothing, if the row does not exist or its "Podil" is below 2 and cannot be halved into whole
// numbers.
bool SplitConstruction(TQXDataObject &data, uint16_t row, uint8_t wearShareMode)
{
    TQXList *equipment = Vybaveni(data);
    TQXDataObject *line = ListElement(equipment, row);
    if (!line || line->GetByte("Podil") < 2)
        return false;
    const uint8_t k = line->GetByte("Konstrukce");
    // The new part takes the highest "Index" in use plus one, which keeps the pair of "Konstrukce"
    // and "Index" unique: splitting part 0 of parts 0, 1 and 2 creates part 3.
    uint8_t highest = 0;
    for (uint16_t i = 0; i < equipment->GetSize(); ++i)
        if (TQXDataObject *other = ListElement(equipment, i); other && other->GetByte("Konstrukce") == k)
            highest = std::max(highest, other->GetByte("Index"));
    auto *copy = new TQXDataClassObject(dynamic_cast<TQXDataClassObject *>(line));
    const uint8_t podil = line->GetByte("Podil");
    const uint8_t half = podil / 2;
    copy->SetByte("Index", static_cast<uint8_t>(highest + 1));
    copy->SetByte("Podil", half);
    // The original keeps the odd remainder, so the sum is preserved: a "Podil" of 5 becomes 3 on
    // the original and 2 on the copy.
    line->SetByte("Podil", static_cast<uint8_t>(podil - half));
    equipment->InsertAfter(copy, line);
    if (wearShareMode != 1)
        return true;
    TQXList *wear = WearLines(data);
    const uint8_t splitIndex = line->GetByte("Index");
    TQXDataObject *anchor = nullptr;
    for (uint16_t i = 0; wear && i < wear->GetSize(); ++i) {
        TQXDataObject *w = ListElement(wear, i);
        if (w && w->GetByte("Konstrukce") == k && w->GetByte("Index") == splitIndex)
            anchor = w;
    }
    // In mode 1 each equipment part has its own wear line, so the copy gets one too, placed behind
    // that of the original. Its wear starts at 0 and its type follows the quality flags the copy
    // inherited.
    if (anchor) {
        TQXDataObject *w = NewWearLine(k);
        w->SetByte("Index", copy->GetByte("Index"));
        w->SetDouble("Opot", 0.0);
        w->SetByte("Typ", QualityTypeOfLine(*copy));
        wear->InsertAfter(w, anchor);
    }
    return true;
}

// A line may go if another part of the same construction remains to take over its "Podil"; the
// last part has to stay.
bool CanDeleteEquipmentLine(TQXDataObject &data, uint16_t row)
{
    TQXList *equipment = Vybaveni(data);
    TQXDataObject *line = ListElement(equipment, row);
    if (!line)
        return false;
    for (uint16_t i = 0; i < equipment->GetSize(); ++i)
        if (i != row)
            if (TQXDataObject *other = ListElement(equipment, i);
                other && other->GetByte("Konstrukce") == line->GetByte("Konstrukce"))
                return true;
    return false;
}

// Tidies up after a part was taken out of the equipment list. The removed line must still be alive
// but no longer listed, or it could be found as the first part and receive its own "Podil". The
// result is true if a wear line was removed.
bool EquipmentLineDeleted(TQXDataObject &data, TQXDataObject &removed, uint8_t wearShareMode)
{
    const uint8_t k = removed.GetByte("Konstrukce"), x = removed.GetByte("Index");
    TQXList *equipment = Vybaveni(data);
    bool first = true;
    for (uint16_t i = 0; equipment && i < equipment->GetSize(); ++i) {
        TQXDataObject *line = ListElement(equipment, i);
        if (!line || line->GetByte("Konstrukce") != k)
            continue;
        if (first) {
            // The first remaining part absorbs the freed share. With parts 0, 1 and 2 holding 3, 2
            // and 1, removing part 1 leaves part 0 with 5, and part 2 becomes part 1.
            line->SetByte("Podil", static_cast<uint8_t>(line->GetByte("Podil") + removed.GetByte("Podil")));
            first = false;
        }
        if (line->GetByte("Index") > x)
            line->SetByte("Index", static_cast<uint8_t>(line->GetByte("Index") - 1));
    }
    if (wearShareMode != 1)
        return false;
    bool removedWear = false;
    TQXList *wear = WearLines(data);
    for (uint16_t i = 0; wear && i < wear->GetSize();) {
        TQXDataObject *line = ListElement(wear, i);
        if (line && line->GetByte("Konstrukce") == k && line->GetByte("Index") == x) {
            wear->Remove(i);
            removedWear = true;
            // After a removal the next line slides into position i, so the counter must not
            // advance.
            continue;
        }
        if (line && line->GetByte("Konstrukce") == k && line->GetByte("Index") > x)
            line->SetByte("Index", static_cast<uint8_t>(line->GetByte("Index") - 1));
        ++i;
    }
    return removedWear;
}

// Expects a line whose name carries no number yet and puts it into the equipment list, which must
// exist. The standard lines must already be there, because the number of the extra is derived from
// the highest one in use.
void AddExtraConstruction(TQXDataObject &data, TQXDataObject *line)
{
    TQXList *equipment = Vybaveni(data);
    int highest = -1;
    for (uint16_t i = 0; i < equipment->GetSize(); ++i)
        if (TQXDataObject *other = ListElement(equipment, i))
            highest = std::max<int>(highest, other->GetByte("Konstrukce"));
    // With 26 standard lines, numbered 0 to 25, the first extra gets "Konstrukce" 26 and the name
    // prefix "27. ".
    const uint8_t k = static_cast<uint8_t>(highest + 1);
    const TQXString name = ConstructionName(k + 1, line->GetString("Název konstrukce"_cz));
    line->SetString("Název konstrukce"_cz, name);
    line->SetDouble("K4", line->GetDouble("ZP"));
    line->SetByte("Konstrukce", k);
    line->SetInt8("Image idx", 4);
    line->SetByte("Index", 0);
    for (const char *f : {"S1", "S2", "S3", "S4"})
        line->SetBool(f, false);
    // S5 is set in place of S1 to S4, so QualityTypeOfLine yields 4 for this line, matching the
    // "Typ" of the wear line created below.
    line->SetBool("S5", true);
    equipment->Insert(line);
    if (TQXList *wear = WearLines(data)) {
        TQXDataObject *w = NewWearLine(k);
        w->SetString("Nazev konstrukce", name);
        w->SetByte("Typ", 4);
        w->SetInt8("Image idx", 4);
        w->SetByte("Index", 0);
        w->SetDouble("Opot", 0.0);
        w->SetDouble("OP", line->GetDouble("ZP"));
        wear->Insert(w);
    }
}

// Derives the share of an extra from its price when the line asks for it. ZP and K4 are set
// together, as they are when the extra is added; false means that the entered share stays.
bool ApplyExtraConstructionPrice(TQXDataObject &line, TQXMethod *method)
{
    if (!line.GetBool("Přepočíst podíl"_cz))
        return false;
    const double share = GetPriceShareOfUnitPrice(method, line.GetDouble("Cena konstrukce"));
    line.SetDouble("K4", share);
    line.SetDouble("ZP", share);
    return true;
}

// The row must belong to an extra, because all constructions with a higher number move down by
// one. Both lists are processed alike, so that equipment and wear lines still match by
// "Konstrukce" afterwards.
void DeleteExtraConstruction(TQXDataObject &data, uint16_t row)
{
    TQXList *equipment = Vybaveni(data);
    TQXDataObject *line = ListElement(equipment, row);
    if (!line)
        return;
    // Read before the loop, since the loop removes this very line from the list.
    const uint8_t k = line->GetByte("Konstrukce");
    for (TQXList *list : {equipment, WearLines(data)}) {
        const bool rename = list == equipment;
        for (uint16_t i = 0; list && i < list->GetSize();) {
            TQXDataObject *e = ListElement(list, i);
            const uint8_t ek = e ? e->GetByte("Konstrukce") : 0;
            if (e && ek == k) {
                list->Remove(i);
                continue;
            }
            if (e && ek > k) {
                e->SetByte("Konstrukce", static_cast<uint8_t>(ek - 1));
                // The old number counted from 0 equals the new one counted from 1, so ek is passed
                // as it is: "28. Krb" has ek = 27, gets "Konstrukce" 26 and becomes "27. Krb".
                if (rename)
                    e->SetString("Název konstrukce"_cz,
                                 ConstructionName(ek, ConstructionNamePart(e->GetString("Název konstrukce"_cz))));
            }
            ++i;
        }
    }
}

TBuildingSubFrameModes BuildingSubFrameModes(uint8_t D)
{
    TBuildingSubFrameModes m;
    // The top bit is masked off, so the edition steps below see the plain number. Outside 1 to 13
    // the default modes are returned without Known being set.
    const int e = D & 0x7F;
    if (e < 1 || e > 13)
        return m;
    m.Known = true;
    m.Monument = e == 1 ? 2 : e <= 3 ? 1 : 0;
    m.Radon = e >= 3 ? 1 : 0;
    m.KpMode = e >= 11 ? 100 : 0;
    // In terms of KPSetupLayout, level 0 hides the correction panel at first, and levels 1 to 4
    // allow corrections up to 10, 15, 20 and 25 either way.
    m.KpLevel = e <= 5 ? 0 : e <= 7 ? 1 : e <= 9 ? 2 : e == 10 ? 3 : 4;
    // the bank's sub-methodology offers every wear method
    m.WearMode = IsSubmethodologyVyhlaska(D) ? 4 : 2;
    // Has to follow the edition steps because it overrides them: edition 12 gives mode 100 and
    // level 4, but its sub-methodology variant ends with 0 and 0.
    if (IsSubmethodologyVyhlaska(D)) {
        m.KpMode = 0;
        m.KpLevel = 0;
    }
    return m;
}
