// Construction elements of the bank cost approach.
#include "ThuElements.h"

#include "BudovyHalyTables.h"
#include "Cp1250.h"
#include "DomkyTables.h"
#include "FloorSheets.h"
#include "KVAElements.h"
#include "Posudek.h"
#include "PropertyTypes.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "SelItems.h"
#include "VecnaThu.h"
#include "Vyhlaska.h"

#include <algorithm>
#include <cmath>

namespace {

const char *const kName = "Název konstrukce"_cz;
// "Konstrukce" of the line a new method holds until its first type
constexpr uint8_t kPlaceholder = 255;

// Groups 101 to 103 use the element tables of 0 to 2, so 102 reads those of 1. Other groups pass
// unchanged, known or not.
uint8_t BaseGroup(uint8_t group)
{
    return group >= 101 && group <= 103 ? static_cast<uint8_t>(group - 101) : group;
}

// The line belongs to the caller until it is inserted into a list.
TQXDataObject *NewLine(uint8_t k, const TQXString &name, double share)
{
    TQXDataObject *line = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_VECNA_VYBAVENI_ITEM"));
    line->SetByte("Konstrukce", k);
    line->SetByte("Index", 0);
    line->SetDouble("ZP", share);
    line->SetString(kName, name);
    return line;
}

// The tables hold tenths of a percent: 85 becomes 8.5. A missing row or a short one gives 0.
double Share(const std::vector<uint16_t> &row, std::size_t e)
{
    return e < row.size() ? row[e] * 0.1 : 0.0;
}

// Elements count from 0 but are numbered from 1 in their names, so e = 4 is shown as number 5.
TQXString Name(const std::vector<TQXString> &names, std::size_t e)
{
    return ConstructionName(static_cast<int>(e + 1), e < names.size() ? names[e] : TQXString());
}

// Empties the list and hands its lines to the caller in their old order. An entry that is no data
// object comes out as null, so callers must test each one.
std::vector<TQXDataObject *> TakeLines(TQXList *list)
{
    std::vector<TQXDataObject *> out;
    while (list && list->GetSize() > 0)
        out.push_back(dynamic_cast<TQXDataObject *>(list->Extract(uint16_t(0))));
    return out;
}

// Element count of an old group as the conversion reads it (added constructions start there).
// A line of the group's elements, neither the placeholder of a new method nor a construction
// the user added.
bool HoldsElements(TQXList *lines)
{
    for (uint16_t i = 0; i < lines->GetSize(); ++i)
        if (TQXDataObject *line = ListElement(lines, i);
            line && line->GetByte("Konstrukce") != kPlaceholder && !line->GetBool("S5"))
            return true;
    return false;
}

// Also the number at which added constructions start: in group 3 the elements are 0 to 21 and the
// first added one is 22. Zero means the stored group is not a known one, which
// SyncConstructionsWithType takes as "never built".
uint8_t OldElementCount(uint8_t o)
{
    switch (o) {
    case 0:
    case 2:
    case 101:
    case 103: return 26;
    case 1:
    case 102: return 25;
    case 3: return 22;
    case 4:
    case 9: return 12;
    default: return 0;
    }
}

}  // namespace

// Lines with "Konstrukce" below this count are the group's elements, those from it on are added
// constructions. An unknown group has 0.
uint8_t ThuElementCount(uint8_t group)
{
    switch (BaseGroup(group)) {
    case 0:
    case 2: return 26;
    case 1: return 25;
    case 3: return 22;
    case 4:
    case 9: return 12;
    default: return 0;
    }
}

// D changes only the names of houses and cottages.
std::vector<TQXString> ThuElementNames(uint8_t group, uint8_t D)
{
    TSelItems list;
    switch (BaseGroup(group)) {
    case 0: list = GetBuildingConstructionList(); break;
    case 1: list = GetHallConstructionList(); break;
    case 2: list = GetHouseConstructionList(D); break;
    case 3: list = GetCottageConstructionList(D); break;
    case 4: list = GetGarageConstructionList(); break;
    case 9: list = GetMinorBuildingConstructionList(); break;
    default: return {};
    }
    std::vector<TQXString> names(ThuElementCount(group));
    // The list is placed by id, not by position: id 5 fills slot 4. An id beyond the group's count
    // is dropped, and a slot without an entry keeps an empty name.
    for (std::size_t i = 0; i < list.Size(); ++i)
        if (list[i].text && list[i].id >= 1 && static_cast<std::size_t>(list[i].id) <= names.size())
            names[static_cast<std::size_t>(list[i].id - 1)] = TQXString(list[i].text);
    return names;
}

// An empty row means that there are no shares for this type, which callers treat differently from
// shares of zero.
std::vector<uint16_t> ThuShareRow(uint8_t group, uint8_t D, uint8_t typeIndex)
{
    switch (BaseGroup(group)) {
    case 0: return GetBuildingShares(D, typeIndex);
    case 1: return GetHallShares(D, typeIndex);
    case 2: return GetHouseShareTable(D, typeIndex);
    case 3: return GetCottageShareTable(D, typeIndex);
    case 4: return GetGarageShareTable(D, typeIndex);
    case 9: return GetMinorBuildingShareTable(D, typeIndex);
    default: return {};
    }
}

// An empty text means nothing to report: no type chosen, a group without elements, or a type that
// has its shares.
TQXString ThuMissingSharesText(uint32_t type, uint8_t D)
{
    if (type == 0xFFFFFFFFu)
        return {};
    const uint8_t g = GetThuObjectTypeKind(type), index = GetThuObjectTypeIndex(type);
    if (ThuElementCount(g) == 0 || !ThuShareRow(g, D, index).empty())
        return {};
    // said as the appraiser knows it: the decree gives no shares for this type
    return "Pro zvolený typ stavby neuvádí cenový předpis podíly konstrukčních prvků. Zadejte objemové podíly "
           "prvků ve sloupci „Obj. podíl“ na záložce Vybavení, jinak má stavba nulovou cenu."_cz;
}

// Compares the group of the chosen type with the group stored in "Typ stavby". A list without a
// known group is built, one of the same group refreshed, one of another group converted. fromLoad
// protects stored shares, but building a list of at most one line and converting to another group
// happen on loading too.
TThuSync SyncConstructionsWithType(TQXDataObject &data, uint8_t D, bool fromLoad, bool underConstruction)
{
    const uint32_t type = data.GetDword("Typ");
    if (type == 0xFFFFFFFFu)
        return TThuSync::Nothing;
    const uint8_t g = GetThuObjectTypeKind(type);
    TQXList *lines = data.GetList("Vybaveni");
    if (!lines)
        return TThuSync::Nothing;
    // A list never built for a group holds the placeholder and whatever the user added before
    // the first type: the group's elements come, the added constructions follow them.
    if (OldElementCount(data.GetByte("Typ stavby")) == 0 && fromLoad && lines->GetSize() > 1 &&
        HoldsElements(lines)) {
        // elements without a known group (an imported or older file): the shares are the
        // document's, and showing its page rewrites nothing
        return TThuSync::Nothing;
    }
    if (lines->GetSize() <= 1 || OldElementCount(data.GetByte("Typ stavby")) == 0) {
        // Added constructions are taken out first, because BuildConstructionList clears the list.
        // The placeholder and old element lines are deleted here.
        std::vector<TQXDataObject *> added;
        for (TQXDataObject *line : TakeLines(lines)) {
            if (line && line->GetBool("S5"))
                added.push_back(line);
            else
                delete line;
        }
        BuildConstructionList(data, g, underConstruction);
        // The added lines are numbered on from the new elements: in a garage with 12 elements two
        // of them become 12 and 13, shown as 13 and 14. Their old number is cut from the name
        // before the new one is put in.
        uint8_t k = ThuElementCount(g);
        for (TQXDataObject *line : added) {
            line->SetByte("Konstrukce", k);
            line->SetString(kName, ConstructionName(k + 1, ConstructionNamePart(line->GetString(kName))));
            lines->Insert(line);
            ++k;
        }
        return TThuSync::Built;
    }
    if (data.GetByte("Typ stavby") == g) {
        // the stored shares are the document's: only a choice of the user rewrites them
        if (fromLoad)
            return TThuSync::Nothing;
        const uint8_t n = ThuElementCount(g);
        const std::vector<TQXString> names = ThuElementNames(g, D);
        const std::vector<uint16_t> shares = ThuShareRow(g, D, GetThuObjectTypeIndex(type));
        for (uint16_t i = 0; i < lines->GetSize(); ++i) {
            TQXDataObject *line = ListElement(lines, i);
            // A null line, the placeholder and the added constructions all have k >= n and keep
            // their names and shares. All parts of a split element have the same k and get the
            // same share.
            const uint8_t k = line ? line->GetByte("Konstrukce") : 255;
            if (k >= n)
                continue;
            line->SetString(kName, Name(names, k));
            // a type without its row keeps the shares the user typed
            if (!shares.empty())
                line->SetDouble("ZP", Share(shares, k));
        }
        return TThuSync::Refreshed;
    }
    // The old group is passed by value, since the conversion overwrites "Typ stavby" with the new
    // one.
    ConvertConstructionList(data, data.GetByte("Typ stavby"), g, D);
    return TThuSync::Converted;
}

// Brings a method's list in line with its type before its inputs are used. Methods whose data
// lacks the list or the type in the expected form are left alone.
void SyncThuMethodInputs(TQXMethod *method)
{
    TQXDataObject &data = method->Data;
    if (data.TestData("Vybaveni") != QX_LIST || data.TestData("Typ") != QX_DWORD)
        return;
    const uint32_t type = data.GetDword("Typ");
    if (type == 255)
        return;
    TQXReview *review = method->Review;
    // This "Typ stavby" is a DWORD of the document, not the byte of the same name in the method's
    // data that holds the element group.
    const bool underConstruction =
        review && review->Data.TestData("Typ stavby") != 0 && review->Data.GetDword("Typ stavby") == 1;
    // Passed as a load, so shares stored for the same group are not overwritten.
    SyncConstructionsWithType(data, GetVyhlaskaOfMethod(method), true, underConstruction);
    // The room sums are written only for unit property, and only where the method has that area
    // field.
    if (review && data.TestData("Zapocitatelna plocha") == QX_DOUBLE &&
        GetPropertyTypeGroup(DocumentPropertyType(review)) == PTG_UNITS)
        WriteUnitRoomSums(data);
}

void InstallThuInputsSync()
{
    SetThuInputsProc(&SyncThuMethodInputs);
}

// Replaces the whole list, so lines worth keeping must be taken out beforehand. Names and shares
// come from THU_BUILD_DECREE and not from the document's decree. "Typ" must already be set, as it
// selects the share row.
void BuildConstructionList(TQXDataObject &data, uint8_t g, bool underConstruction)
{
    TQXList *lines = data.GetList("Vybaveni");
    if (!lines)
        return;
    lines->Clear();
    data.SetByte("Typ stavby", g);
    const uint8_t n = ThuElementCount(g);
    const std::vector<TQXString> names = ThuElementNames(g, THU_BUILD_DECREE);
    const std::vector<uint16_t> shares =
        ThuShareRow(g, THU_BUILD_DECREE, GetThuObjectTypeIndex(data.GetDword("Typ")));
    for (uint8_t e = 0; e < n; ++e) {
        TQXDataObject *line = NewLine(e, Name(names, e), Share(shares, e));
        // Only a building under construction gets a starting progress of zero; otherwise the field
        // stays as the new line has it.
        if (underConstruction)
            line->SetDouble("Rozestavenost", 0.0);
        lines->Insert(line);
    }
}

// Rebuilds the list for group g while keeping what the user entered in lines that have a
// counterpart there. If the old group is unknown, nothing is touched, not even "Typ stavby".
void ConvertConstructionList(TQXDataObject &data, uint8_t o, uint8_t g, uint8_t D)
{
    const uint8_t b = OldElementCount(o);
    TQXList *lines = data.GetList("Vybaveni");
    if (b == 0 || !lines)
        return;
    data.SetByte("Typ stavby", g);
    const uint8_t n = ThuElementCount(g);
    const std::vector<TQXString> names = ThuElementNames(g, D);
    const std::vector<uint16_t> shares = ThuShareRow(g, D, GetThuObjectTypeIndex(data.GetDword("Typ")));
    std::vector<TQXDataObject *> old = TakeLines(lines);
    std::vector<TQXDataObject *> converted;
    try {
        for (uint8_t p = 0; p < n; ++p) {
            // The mapping counts from 1 on both sides, and 0 means no counterpart. For p = 4 it is
            // asked about 5; an answer of 7 picks the lines whose "Konstrukce" is 6.
            const uint8_t m = MapElementBetweenKinds(o, g, static_cast<uint8_t>(p + 1));
            if (m == 0) {
                converted.push_back(NewLine(p, Name(names, p), Share(shares, p)));
                continue;
            }
            // The search goes on after a hit, because a split element has several lines with one
            // number. Emptying the slot keeps a moved line, which now has its new number, from
            // being matched again or deleted below.
            for (TQXDataObject *&line : old)
                if (line && line->GetByte("Konstrukce") + 1 == m) {
                    line->SetByte("Konstrukce", p);
                    line->SetString(kName, Name(names, p));
                    line->SetDouble("ZP", Share(shares, p));
                    converted.push_back(line);
                    line = nullptr;
                }
        }
    } catch (...) {
        // While out of the list the lines are held by plain pointers, so both vectors are freed
        // here. Moved lines are null in old and are not deleted twice.
        for (auto *v : {&old, &converted})
            for (TQXDataObject *line : *v)
                delete line;
        throw;
    }
    for (TQXDataObject *line : old) {
        if (!line)
            continue;
        const uint8_t k = line->GetByte("Konstrukce");
        // An element of the old group that no new element took over is dropped together with its
        // entries.
        if (k < b) {
            delete line;
            continue;
        }
        // Added constructions keep their distance from the end of the elements: from a hall with
        // 25 to a garage with 12, number 27 becomes 27 + 12 - 25 = 14, shown as 15.
        const uint8_t moved = static_cast<uint8_t>(k + n - b);
        line->SetByte("Konstrukce", moved);
        line->SetString(kName, ConstructionName(moved + 1, ConstructionNamePart(line->GetString(kName))));
        converted.push_back(line);
    }
    for (TQXDataObject *line : converted)
        lines->Insert(line);
}

// Exactly one of the four flags is set afterwards; a flag above 3 changes nothing.
void SetThuQuality(TQXDataObject &line, uint8_t flag)
{
    static const char *const flags[4] = {"S1", "S2", "S3", "S4"};
    if (flag > 3)
        return;
    for (uint8_t i = 0; i < 4; ++i)
        line.SetBool(flags[i], i == flag);
    // "Podil" is a percentage: a computed price of 2000 with a part of 50 gives 1000. S2 always
    // sets the price to zero.
    line.SetDouble("Cena", flag == 1 ? 0.0 : line.GetDouble("Computed_cena") * line.GetByte("Podil") * 0.01);
}

bool ThuPriceEditable(TQXDataObject &line)
{
    if (line.GetBool("S2") || line.GetBool("S4"))
        return false;
    return true;
}

// 0 leaves the cell open for editing and 1 locks it, the answer for unlisted columns too. Shares
// can be typed only for the group's own elements and only with typedShares, while columns 7 to 10
// are closed for added constructions.
uint8_t ThuCellState(TQXDataObject &line, int column, uint8_t n, bool typedShares)
{
    switch (column) {
    case 2: return typedShares && line.GetByte("Konstrukce") < n ? 0 : 1;
    case 4:
    case 5:
    case 15:
    case 17:
    case 19: return 0;
    case 7:
    case 8:
    case 9:
    case 10: return line.GetByte("Konstrukce") >= n ? 1 : 0;
    case 11: return ThuPriceEditable(line) ? 0 : 1;
    default: return 1;
    }
}

// Checks that the shares of the group's n elements add up to 100, leaving out added constructions.
// A group without elements is never complete.
bool ThuTypedSharesComplete(TQXDataObject &data, uint8_t n)
{
    TQXList *lines = data.GetList("Vybaveni");
    std::vector<bool> counted(n, false);
    double sum = 0;
    for (uint16_t i = 0; lines && i < lines->GetSize(); ++i) {
        TQXDataObject *line = ListElement(lines, i);
        const uint8_t k = line ? line->GetByte("Konstrukce") : n;
        // the parts of a split element carry the element's share each
        if (k >= n || counted[k])
            continue;
        // Marked even when the share is empty, so the first line of an element decides. An element
        // of 30 split into two lines thus counts as 30, not 60.
        counted[k] = true;
        if (const double share = line->GetDouble("ZP"); !std::isnan(share))
            sum += share;
    }
    // the shares are typed with two decimals
    return n > 0 && std::fabs(sum - 100) < 0.005;
}

// The list takes over the line. If there is no list, nothing is inserted and the line stays with
// the caller.
void AppendAddedConstruction(TQXDataObject &data, TQXDataObject *line)
{
    TQXList *lines = data.GetList("Vybaveni");
    if (!lines || !line)
        return;
    // Starting at -1 gives number 0 to a construction added before any type is chosen. The
    // placeholder's 255 is left out, as it would push the next number past a byte.
    // SyncConstructionsWithType renumbers such lines once the elements are built.
    int highest = -1;
    for (uint16_t i = 0; i < lines->GetSize(); ++i)
        if (TQXDataObject *other = ListElement(lines, i); other && other->GetByte("Konstrukce") != kPlaceholder)
            highest = std::max(highest, static_cast<int>(other->GetByte("Konstrukce")));
    const auto k = static_cast<uint8_t>(highest + 1);
    line->SetString(kName, ConstructionName(k + 1, line->GetString(kName)));
    line->SetDouble("Cena", line->GetDouble("Cena konstrukce"));
    line->SetByte("Konstrukce", k);
    line->SetInt8("Image idx", 4);
    line->SetByte("Index", 0);
    for (const char *flag : {"S1", "S2", "S3", "S4"})
        line->SetBool(flag, false);
    // S5 is the mark by which a later build recognises the line and keeps it. With S1 to S4
    // cleared, its price stays open for editing.
    line->SetBool("S5", true);
    lines->Insert(line);
}

// Decided by the number and not by S5, so n must be the element count of the group the list was
// built for.
bool IsAddedConstruction(TQXDataObject &data, uint16_t row, uint8_t n)
{
    TQXDataObject *line = ListElement(data.GetList("Vybaveni"), row);
    return line && line->GetByte("Konstrukce") >= n;
}
