// Decisions of the building-kind frames.
#include "KindFrameLayout.h"

#include "AnnexValues.h"
#include "BudovyHaly.h"
#include "BudovyHalyTables.h"
#include "Cp1250.h"
#include "KVAElements.h"
#include "Posudek.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "Vyhlaska.h"

#include <cmath>

namespace {

// Setting KpCall is what makes the frame call the sub-frame, so (0, 0) is still a real call and
// differs from never coming here. A later SetKp replaces both values of an earlier one.
void SetKp(TKindFrameLayout &l, int mode, int level)
{
    l.KpCall = true;
    l.KpMode = mode;
    l.KpLevel = level;
}

// The edition table of the buildings, halls, houses, cottages and units.
void LayOutByEdition(TKindFrameLayout &l, uint8_t kind, uint8_t D)
{
    // The low seven bits hold the edition and the top bit is a flag, so 0x8D and 13 lay out alike
    // here. An edition outside 1 to 13 leaves the layout untouched, but the caller's methodology
    // steps still run on it.
    const int e = D & 0x7F;
    if (e < 1 || e > 13)
        return;
    l.Monument = e == 1 ? 2 : e <= 3 ? 1 : 0;
    l.Income = e <= 2 ? 1 : e <= 5 ? 2 : 0;
    l.Radon = e <= 2 ? 0 : 1;
    // The level climbs with the edition: 0 up to 5, 1 for 6 and 7, 2 for 8 and 9, 3 for 10, 4 from
    // 11 on. Edition 11 thus gives (100, 4) and edition 8 gives (0, 2). A hall of edition 13 gets
    // no call from this table.
    if (!(kind == KIND_HALA && e == 13))
        SetKp(l, e >= 11 ? 100 : 0, e <= 5 ? 0 : e <= 7 ? 1 : e <= 9 ? 2 : e == 10 ? 3 : 4);
    // The general rule comes first and the two kind rules below override it, so the order matters.
    // A hall ends with Keep up to edition 8, Hide for 9 and 10 and Show from 11. A cottage ends
    // with Show up to 8 and Hide from 9 on.
    l.Movita = e == 9 || e == 10 ? TShow::Hide : TShow::Show;
    if (kind == KIND_HALA && e <= 8)
        l.Movita = TShow::Keep;
    if (kind == KIND_CHATA && e >= 11)
        l.Movita = TShow::Hide;
    l.VPodilCall = true;
    if ((kind == KIND_DOMEK || kind == KIND_BYT_DOMEK) && e == 13)
        l.RowType = TShow::Hide;
    if (kind == KIND_BYT_BUDOVA)
        l.UnitAreasCall = true;
    if (kind == KIND_BYT_DOMEK) {
        // From edition 11 the unit-area sub-frame replaces the Vymery and Extensions parts. Each
        // of the three is set explicitly on both sides, so switching the edition in an open frame
        // undoes the earlier state.
        const bool areas = e >= 11;
        l.Vymery = areas ? TShow::Hide : TShow::Show;
        l.Extensions = areas ? TShow::Hide : TShow::Show;
        l.UnitAreas = areas ? TShow::Show : TShow::Hide;
        l.UnitAreasBelowSecondPanel = areas;
    }
}

// The edition table of the garages and minor buildings.
void LayOutSmallByEdition(TKindFrameLayout &l, uint8_t kind, uint8_t D)
{
    const int e = D & 0x7F;
    if (e < 1 || e > 13)
        return;
    const bool bank = IsSubmethodologyVyhlaska(D);
    // Editions 1 to 5 use the standard-equipment panel instead of the element tabs, which is why
    // this one flag also steers the unfinished, income and wear modes.
    const bool early = e <= 5;
    l.StandardEquipment = early ? TShow::Show : TShow::Hide;
    l.Unfinished = early ? 1 : 0;
    l.Monument = e == 1 ? 2 : e <= 3 ? 1 : 0;
    // The branches leave one gap: a minor building of edition 4 matches none, so KpCall stays
    // false unless the bank step below sets it.
    if (e <= 2)
        SetKp(l, 0, 0);
    else if (e == 3 || (e == 4 && kind == KIND_GARAZ))
        SetKp(l, 1, 0);
    else if (e == 5)
        SetKp(l, 2, 0);
    else if (e >= 6)
        SetKp(l, 2, e <= 7 ? 1 : e <= 9 ? 2 : e == 10 ? 3 : 4);
    l.Income = e <= 2 ? 1 : early ? 2 : 0;
    l.Radon = e <= 2 ? 0 : 1;
    l.WearMode = early ? 1 : 2;
    // the bank's column replaces the plain wear call
    if (bank && e >= 4) {
        // This must follow the edition chain, because it overwrites the values chosen there. For a
        // flagged index of edition 7, (2, 1) becomes (0, 0) and the wear mode goes from 2 to 4.
        SetKp(l, 0, 0);
        l.WearMode = early ? 3 : 4;
    }
    if (early)
        l.ElementTabs = TShow::Hide;
    l.Movita = e == 9 || e == 10 ? TShow::Hide : TShow::Show;
    l.VPodilCall = true;
}

// Meant for the bank methodology only; otherwise callers hide the additional data themselves and
// BankEntryKey stays 0, which means no interface item.
void BankEntry(TKindFrameLayout &l, bool fullFuture)
{
    l.TakeOverButton = fullFuture ? TShow::Show : TShow::Hide;
    l.BankEntryKey = fullFuture ? 16 : 15;
    l.Additional = TShow::Show;
}

}  // namespace

// Works in layers: the edition table fills the layout, then the methodology steps overwrite parts
// of it, so they have to stay behind the table call. bankMethodology comes from the document while
// bankFlag is read from D; the kinds differ in which of the two they follow. A code that is no
// kind returns the defaults, meaning no sub-frame calls and no visibility changes.
TKindFrameLayout KindFrameLayout(uint8_t kind, uint8_t D, bool bankMethodology, bool fullFuture)
{
    TKindFrameLayout l;
    const bool bankFlag = IsSubmethodologyVyhlaska(D);
    switch (kind) {
    case KIND_BUDOVA:
    case KIND_HALA:
    case KIND_DOMEK:
        LayOutByEdition(l, kind, D);
        if (bankMethodology) {
            BankEntry(l, fullFuture);
            // Replaces the edition's mode and level, and also adds the call for a hall of edition
            // 13, which the table leaves out.
            SetKp(l, 0, 0);
            l.WearMode = 4;
            l.OtherBuildingsTab = TShow::Show;
        } else {
            l.Additional = TShow::Hide;
            l.OtherBuildingsTab = TShow::Hide;
            l.WearMode = 2;
        }
        l.FloorsMode = kind == KIND_DOMEK ? 3 : 1;
        break;
    case KIND_CHATA:
        LayOutByEdition(l, kind, D);
        // The flag in D decides the Kp and wear modes here, the document's methodology the rest.
        // The second step can overrule the first: with the flag set but no bank methodology, the
        // tab ends hidden and the wear mode ends as 2, while the (0, 0) Kp call stays.
        if (bankFlag) {
            SetKp(l, 0, 0);
            l.WearMode = 4;
            l.OtherBuildingsTab = TShow::Show;
        }
        if (bankMethodology) {
            BankEntry(l, fullFuture);
        } else {
            l.Additional = TShow::Hide;
            l.OtherBuildingsTab = TShow::Hide;
            l.WearMode = 2;
        }
        l.FloorsMode = 3;
        break;
    case KIND_GARAZ:
    case KIND_VEDLEJSI:
        LayOutSmallByEdition(l, kind, D);
        if (bankMethodology) {
            BankEntry(l, fullFuture);
            l.OtherBuildingsTab = TShow::Show;
        } else {
            l.Additional = TShow::Hide;
            l.OtherBuildingsTab = TShow::Hide;
        }
        // A garage keeps 0 here, which means not set; its floors mode comes from
        // ClassificationAction instead.
        if (kind == KIND_VEDLEJSI)
            l.FloorsMode = 1;
        break;
    case KIND_BYT_BUDOVA:
    case KIND_BYT_HALA:
    case KIND_BYT_DOMEK:
        LayOutByEdition(l, kind, D);
        // Units look only at the flag in D. The additional data, the other-buildings tab and the
        // take-over button keep their state whatever the document's methodology is.
        if (bankFlag) {
            SetKp(l, 0, 0);
            l.WearMode = 4;
        } else {
            l.WearMode = 2;
        }
        break;
    default:
        break;
    }
    return l;
}

TSelItems ClassificationList(TClassList list, uint8_t D, bool nonResidential)
{
    switch (list) {
    case CL_BUILDING_PURPOSES:
        return GetBuildingTypeSelItems(D, nonResidential);
    case CL_HALL_PURPOSES:
        return GetHallTypeSelItems(D);
    case CL_STRUCTURAL:
        return GetBuildingConstructionTypes(D);
    default:
        break;
    }
    // Indexed directly by TClassList, so a new or moved enumerator needs the same change here. The
    // first three entries are null because the switch above has already returned for those lists.
    static const char *const annex[] = {nullptr,         nullptr,        nullptr,       "Konstrukce domek",
                                        "Konstrukce chata", "Konstrukce garaz", "Konstrukce vedlejsi", "Radovy domek",
                                        "Strecha domek", "Patrovy domek", "Podsklepeni",   "Podkrovi",
                                        "Krov"};
    return GetAnnexSelItems(D, annex[list]);
}

std::vector<TClassControl> ClassificationControls(uint8_t kind)
{
    const char *const walls = "Svislá nosná konstrukce:"_cz;
    const char *const stavba = "Stavba:";
    switch (kind) {
    case KIND_BUDOVA:
    case KIND_BYT_BUDOVA:
    case KIND_HALA:
    case KIND_BYT_HALA: {
        // A unit offers the same controls as the building it lies in; only the purpose list
        // depends on whether that is a hall.
        const bool hall = kind == KIND_HALA || kind == KIND_BYT_HALA;
        return {{"QXSelection1", "Účel užití:"_cz, "Typ", hall ? CL_HALL_PURPOSES : CL_BUILDING_PURPOSES, 0, CH_PURPOSE, true},
                {"QXSelection2", "Konstrukce:", "Konstrukce", CL_STRUCTURAL, 0, CH_NONE, false}};
    }
    case KIND_DOMEK:
    case KIND_BYT_DOMEK:
        // The control names do not follow the display order: QXSelection2 stands first and
        // QXSelection1 third. The order of the entries is what counts, and the last four go to the
        // second panel.
        return {{"QXSelection2", walls, "D konstrukce", CL_HOUSE_WALLS, 0, CH_SHARES, false},
                {"QXSelection3", "Dům:"_cz, "Radovy", CL_ROW, 0, CH_NONE, false},
                {"QXSelection1", stavba, "Strecha", CL_ROOF, 1, CH_ROOF, false},
                {"QXSelection4", stavba, "Patrovy", CL_STOREYS, 1, CH_SHARES, false},
                {"QXSelection5", stavba, "Podsklepena", CL_CELLAR, 1, CH_SHARES, false},
                {"QXSelection6", stavba, "Podkrovi", CL_ATTIC, 1, CH_NONE, false}};
    case KIND_CHATA:
    case KIND_GARAZ:
    case KIND_VEDLEJSI: {
        // The three small kinds share all controls and differ only in the list of wall
        // constructions.
        const TClassList wallList = kind == KIND_CHATA ? CL_COTTAGE_WALLS : kind == KIND_GARAZ ? CL_GARAGE_WALLS : CL_MINOR_WALLS;
        return {{"QXSelection1", walls, "D konstrukce", wallList, 0, CH_SHARES, false},
                {"QXSelection2", stavba, "Podsklepena", CL_CELLAR, 0, CH_NONE, false},
                {"QXSelection3", stavba, "Podkrovi", CL_ATTIC, 0, CH_ATTIC, false},
                {"QXSelection4", "Krov:", "Krov", CL_ROOF_FRAME, 0, CH_SHARES, false}};
    }
    default:
        return {};
    }
}

// Editions 1 to 5 of the small kinds refill the standard equipment, later ones work with shares
// instead. For a garage that covers 6 to 13, for a minor building only 6 and 7. Other kinds
// recompute in any edition, provided they have standard elements.
TClassAction ClassificationAction(uint8_t kind, uint8_t D)
{
    TClassAction a;
    const int e = D & 0x7F;
    switch (kind) {
    case KIND_GARAZ:
        a.FillEquipment = e >= 1 && e <= 5;
        a.RecomputeShares = e >= 6 && e <= 13;
        a.FloorsMode = 1;
        break;
    case KIND_VEDLEJSI:
        a.FillEquipment = e >= 1 && e <= 5;
        a.RecomputeShares = e == 6 || e == 7;
        break;
    default:
        a.RecomputeShares = ElementCountOfKind(kind) != 0;
        break;
    }
    return a;
}

namespace {

// The position is the stored id, so entries must not be reordered: id 3 is "2+kk". The count of 15
// is repeated in the loop of HouseTypeItems and in the range check of HouseTypeChange.
const char *const kHouseTypes[] = {"garsoniéra"_cz, "1+kk", "1+1", "2+kk", "2+1", "3+kk", "3+1", "4+kk",
                                   "4+1",           "5+kk", "5+1", "6+kk", "6+1", "7+kk", "7+1"};

}  // namespace

TSelItems HouseTypeItems()
{
    TSelItems items;
    for (int32_t i = 0; i < 15; ++i)
        items.Add(i, kHouseTypes[i]);
    items.Add(HOUSE_TYPE_OTHER, "jiný"_cz);
    items.AddEnd();
    return items;
}

THouseTypeChange HouseTypeChange(int64_t value, bool fromLoad)
{
    THouseTypeChange c;
    if (value == HOUSE_TYPE_OTHER) {
        c.Apply = true;
        c.FreeText = true;
        // Text is left at its default here, so a user's choice of the free type replaces the old
        // house type text, while loading keeps what was stored.
        c.SetText = !fromLoad;
        return c;
    }
    // Ids between the list's end and 99, such as 15, are refused as well, and the check keeps the
    // array access below in range.
    if (value < 0 || value > 14)
        return c;
    c.Apply = true;
    // a loaded text stays: it may be the bank's own ("patrový") beside the default id
    c.SetText = !fromLoad;
    c.Text = TQXString(kHouseTypes[value]);
    return c;
}

std::vector<uint16_t> TakeOverKinds(uint8_t kind)
{
    switch (kind) {
    case KIND_BUDOVA:
    case KIND_DOMEK:
    case KIND_VEDLEJSI:
        return {210, 0, 1, 2, 3, 4, 5, 6};
    case KIND_HALA:
        return {1};
    case KIND_CHATA:
        return {4};
    case KIND_GARAZ:
        return {6};
    default:
        return {};
    }
}

// Objects and their methods are searched in document order, and the first match wins. The order of
// the codes in kinds gives no priority, and an empty list finds nothing. The returned method still
// belongs to the review.
TQXMethod *FindCurrentMethodOfKinds(TQXReview *review, const std::vector<uint16_t> &kinds)
{
    if (!review)
        return nullptr;
    for (uint16_t i = 0; i < review->GetObjectCount(); ++i) {
        TQXObject *object = review->GetObject(i);
        if (!object || !object->Section || !(object->Section->GroupCode == "SG_OBJEKTY"))
            continue;
        for (uint16_t m = 0; m < object->GetMethodCount(); ++m) {
            TQXMethod *method = object->GetMethod(m);
            if (!method || !method->Variant)
                continue;
            for (uint16_t k : kinds)
                if (method->Variant->Kind == k)
                    return method;
        }
    }
    return nullptr;
}

uint32_t DescriptionCategory(uint8_t kind)
{
    switch (kind) {
    case KIND_BUDOVA:
        return 1;
    case KIND_HALA:
        return 2;
    case KIND_BYT_BUDOVA:
        return 3;
    case KIND_DOMEK:
        return 5;
    case KIND_BYT_DOMEK:
    case KIND_BYT_HALA:
        return 6;
    case KIND_CHATA:
        return 8;
    case KIND_GARAZ:
        return 9;
    case KIND_VEDLEJSI:
        return 14;
    default:
        return 0;
    }
}

// The two arrays part from the eighth label on: a garage has doors, windows and gates where a
// minor building has stairs, doors and windows. Any kind other than a garage gets the second
// array. There is no end marker, so callers must stop after twelve.
const char *const *StandardEquipmentLabels(uint8_t kind)
{
    static const char *const garage[12] = {"Základy:"_cz, "Obvodové stěny:"_cz, "Stropy:", "Krov:", "Krytina:",
                                           "Klempířské práce:"_cz, "Úprava povrchů:"_cz, "Dveře:"_cz, "Okna:", "Vrata:",
                                           "Podlahy:", "Elektroinstalace:"};
    static const char *const minor[12] = {"Základy:"_cz, "Obvodové stěny:"_cz, "Stropy:", "Krov:", "Krytina:",
                                          "Klempířské práce:"_cz, "Úprava povrchů:"_cz, "Schodiště:"_cz, "Dveře:"_cz, "Okna:",
                                          "Podlahy:", "Elektroinstalace:"};
    return kind == KIND_GARAZ ? garage : minor;
}

// Sheet is set to Hide only in mode 3; the other modes leave it at Keep. An unknown mode returns
// with Known false and nothing else set.
TBudgetLayout BudgetLayout(int mode)
{
    TBudgetLayout b;
    switch (mode) {
    case 0:
        b.Known = true;
        b.CheckBox = true;
        break;
    case 1:
    case 2:
        b.Known = true;
        b.Heading = true;
        b.RegimePanel = true;
        break;
    case 3:
        b.Known = true;
        b.Heading = true;
        b.Sheet = TShow::Hide;
        break;
    default:
        break;
    }
    return b;
}

TSelItems BudgetSelItems(const char *list)
{
    // The index is fixed, so these tables do not follow the edition of the valuation.
    return GetAnnexSelItems(16, list);
}

// Both totals are written even without any floors, so earlier values become 0. Example with
// commercial set: a floor with rooms of 40 (type 0) and 10 (type 1) and a roomless floor of 30
// give 40 residential and 10 + 30 = 40 other.
void TakeUsableAreaFromFloors(TQXDataObject &data, bool commercial)
{
    double residential = 0, other = 0;
    if (data.TestData("Podlazi") == QX_LIST) {
        TQXList *floors = data.GetList("Podlazi");
        for (uint16_t i = 0; floors && i < floors->GetSize(); ++i) {
            TQXDataObject *floor = ListElement(floors, i);
            if (!floor)
                continue;
            TQXList *rooms = floor->TestData("Jednotky") == QX_LIST ? floor->GetList("Jednotky") : nullptr;
            // Once a floor has rooms, its own "UPlocha" is ignored, even if no room has an area;
            // adding both would count the space twice.
            if (rooms && rooms->GetSize() > 0) {
                for (uint16_t r = 0; r < rooms->GetSize(); ++r) {
                    TQXDataObject *room = ListElement(rooms, r);
                    if (!room)
                        continue;
                    const double area = room->GetDouble("Prepoctena_plocha");
                    // An area not filled in is NaN, and adding a single one would turn the whole
                    // total into NaN.
                    if (std::isnan(area))
                        continue;
                    (room->GetByte("Typ_vymery") == 0 ? residential : other) += area;
                }
            } else {
                const double area = floor->GetDouble("UPlocha");
                if (!std::isnan(area))
                    (commercial ? other : residential) += area;
            }
        }
    }
    data.SetDouble("AdditionalBQ.PP obytna", residential);
    data.SetDouble("AdditionalBQ.PP nebytova", other);
}

TQXMethodDesc *AccessoryDescriptor(uint8_t kind, uint8_t D, int list)
{
    const int e = D & 0x7F;
    if (e < 3 || e > 13 || list < 0 || list > 3 || (kind == KIND_BYT_HALA && e < 10))
        return nullptr;
    // the bank's index (edition 13 with the bank bit) takes the descriptor of its edition
    return GetBytPrislusenstviMD(static_cast<uint8_t>(e), static_cast<TBytPrislusenstvi>(list));
}

TQXObject *NewListObject(TQXDataObject &element, TQXReview *review, TQXMethodDesc *descriptor)
{
    // A local template: the element receives its own copy through the Assign below, so this object
    // may end with the function.
    TQXObject made;
    made.Review = review;
    if (descriptor)
        made.SetSingleMethod(descriptor, nullptr);
    // an object the item copies in is the item's own; a set pointer would not be
    TQXDataClassObject carrier(TQXDataClass::FindDataClass("DC_MULTI_ITEM"));
    // The carrier first takes over the element's present values, so that assigning it back changes
    // "Object" and keeps the other items.
    carrier.Assign(&element);
    carrier.SetBasic("Object", &made);
    element.Assign(&carrier);
    // The carrier must let go of the local object before both are destroyed at the end of the
    // function.
    carrier.SetBasic("Object", nullptr);
    // Looked up again from the element, because callers need its own copy and not the local
    // template. The result is null if the item holds no TQXObject.
    return dynamic_cast<TQXObject *>(element.GetBasic("Object"));
}
