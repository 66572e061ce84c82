// Summary lists: entry rules, list tables, row cells, new objects and take-overs.
#include "SummaryLists.h"

#include "Cp1250.h"
#include "Posudek.h"
#include "PropertyTypes.h"
#include "QXConsistList.h"
#include "QXDataObject.h"
#include "QXFormat.h"
#include "QXLifetime.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "QuickValues.h"
#include "Round.h"

#include <algorithm>
#include <cmath>

// Parts matter for commercial property only: a developer document gets its income and comparison
// summaries with or without them, but none of the F entries and no land summary. Any pair not
// listed falls back to None, the section page.
TSummaryKind SummaryForEntry(TValuationEntry entry, uint32_t propertyType, bool partitioned)
{
    const uint32_t group = GetPropertyTypeGroup(propertyType);
    const bool commercial = group == PTG_COMMERCIAL;
    const bool developer = group == PTG_DEVELOPER;
    const bool commercialWithParts = commercial && partitioned;
    switch (entry) {
    case TValuationEntry::Vecna:
        return commercial ? TSummaryKind::Vecna : developer ? TSummaryKind::VecnaObjekty : TSummaryKind::None;
    case TValuationEntry::VecnaF:
        return commercial ? TSummaryKind::VecnaF : TSummaryKind::None;
    case TValuationEntry::Vynosy:
        return commercialWithParts || developer ? TSummaryKind::Vynosy : TSummaryKind::None;
    case TValuationEntry::VynosyF:
        return commercialWithParts ? TSummaryKind::Vynosy : TSummaryKind::None;
    case TValuationEntry::Porovnani:
        return commercialWithParts || developer ? TSummaryKind::PorovTrh : TSummaryKind::None;
    case TValuationEntry::PorovnaniF:
        return commercialWithParts ? TSummaryKind::PorovTrh : TSummaryKind::None;
    case TValuationEntry::Pozemky:
    case TValuationEntry::PozemkyF:
        return commercialWithParts ? TSummaryKind::PozemkyTrh : TSummaryKind::None;
    }
    return TSummaryKind::None;
}

// The tables are built once and handed out by reference, so a caller may keep the reference. An
// unknown kind gets an empty table, never null.
const std::vector<TSummaryListDef> &SummaryListDefs(TSummaryKind kind)
{
    static const char *const building = "Vložte další stavbu ..."_cz;
    static const char *const parcel = "Vložte další pozemek ..."_cz;
    static const std::vector<TSummaryListDef> cost = {
        {"Ocenění staveb nákladovým způsobem:"_cz, "SG_OBJEKTY", building},
        {"Ocenění ostatních staveb nákladovým způsobem:"_cz, "SG_OSTATNI", building},
        {"Ocenění příslušenství nákladovým způsobem:"_cz, "SG_PRISLUSENSTVI", building},
    };
    static const std::vector<TSummaryListDef> income = {
        {"Ocenění staveb výnosovým způsobem:"_cz, "SG_VYNOSY", building}};
    static const std::vector<TSummaryListDef> comparative = {
        {"Ocenění staveb porovnávacím způsobem:"_cz, "SG_POROVNANI", building}};
    static const std::vector<TSummaryListDef> land = {{"Ocenění pozemků"_cz, "SG_POZEMKY", parcel}};
    static const std::vector<TSummaryListDef> farmland = {
        {"Ocenění orné půdy"_cz, "SG_ORNA_PUDA", parcel},
        {"Ocenění trvalých travních porostů"_cz, "SG_TRAVNI_POROST", parcel},
        {"Ocenění vinic"_cz, "SG_VINICE", parcel},
        {"Ocenění chmelnic"_cz, "SG_CHMELNICE", parcel},
        {"Ocenění sadů včetně trvalých porostů"_cz, "SG_SADY", parcel},
        {"Ocenění lesů včetně lesních porostů"_cz, "SG_LESY", parcel},
        {"Ocenění ostatních pozemků (cesty a vodní plochy)"_cz, "SG_OSTATNI_ZP", parcel},
    };
    static const std::vector<TSummaryListDef> none;
    switch (kind) {
    case TSummaryKind::Vecna:
    case TSummaryKind::VecnaObjekty:
    case TSummaryKind::VecnaF: return cost;
    case TSummaryKind::Vynosy: return income;
    case TSummaryKind::PorovTrh: return comparative;
    case TSummaryKind::PozemkyTrh: return land;
    case TSummaryKind::Zem: return farmland;
    case TSummaryKind::None: break;
    }
    return none;
}

TQXString SummaryCurrencyText(double value)
{
    // NaN and infinity are shown as zero, so a failed calculation still gives a readable cell.
    return FormatFloat(std::isfinite(value) ? value : 0.0, 0) + " Kč"_cz;
}

// A method that cannot be calculated (null, no variant or no Calculate) keeps the preset zero
// text, marked as an error in the Currency style. Otherwise the check sets only the image and the
// calculation only the text.
TSummaryValue SummaryMethodValue(TQXMethod *method, TSummaryStyle style, bool roundToCents)
{
    TSummaryValue v;
    const bool currency = style == TSummaryStyle::Currency;
    v.Text = "0,00 Kč"_cz;
    if (!method || !method->Variant || !method->Variant->Calculate) {
        v.Image = currency ? 3 : -1;
        return v;
    }
    TQXConsistList list;
    method->IsConsistent(list);
    // A method whose check fails still counts in the document's totals: its row shows what they
    // count, marked where the list has marks, so that row and total never disagree.
    if (currency && list.IsError())
        v.Image = 3;
    else if (currency && list.IsWarning())
        v.Image = 4;
    // Calculate needs places for its side results; both are thrown away here, as the row uses just
    // the returned number.
    TQuickValues scratch;
    TQXDataClassObject discard;
    const double value = method->Variant->Calculate(method, scratch, &discard);
    v.Text = SummaryCurrencyText(roundToCents ? RoundToCents(value) : value);
    return v;
}

TQXMSection *SummarySectionOf(TQXObject *object)
{
    return object ? TQXRegReviewHierarchy::FindSection(object->Data.GetString("Section id").ToCharPtr()) : nullptr;
}

namespace {

// The part cell exists only in a partitioned document, so the value cells start at index 2 there
// and at index 1 otherwise. Both row builders call this first to keep their columns alike.
void AddNameAndPart(TSummaryRow &row, TQXObject *object)
{
    row.Cells.push_back(object->Data.GetString("Name"));
    if (object->Review && object->Review->IsPartitioned())
        row.Cells.push_back(object->Review->GetPartName(object->Data.GetDword("Part index")));
}

// The row image only gets worse: from -1 to 4 or 3, and from 4 to 3. A method with no mark leaves
// it as it is, so the order of the methods does not matter.
void AddValue(TSummaryRow &row, TQXMethod *method, TSummaryStyle style, bool roundToCents)
{
    const TSummaryValue v = SummaryMethodValue(method, style, roundToCents);
    row.Cells.push_back(v.Text);
    // an error outweighs a warning of another method
    if (v.Image == 3 || (v.Image == 4 && row.Image != 3))
        row.Image = v.Image;
}

}  // namespace

TSummaryRow SummaryFillRow(TQXObject *object, bool mandatoryCounts, TSummaryStyle style)
{
    TSummaryRow row;
    if (!object)
        return row;
    AddNameAndPart(row, object);
    for (uint16_t i = 0; i < object->GetMethodCount(); ++i) {
        TQXMethod *method = object->GetMethod(i);
        // A method that does not count is not calculated either, so its errors never mark the row.
        // Its blank cell keeps later values in their columns: with the second of three methods
        // unused, the cells after the name are value, " ", value.
        const bool counts =
            method && (method->Used || (mandatoryCounts && method->Descriptor && method->Descriptor->DefaultUsed));
        if (counts)
            AddValue(row, method, style, false);
        else
            row.Cells.push_back(" ");
    }
    return row;
}

// Unlike SummaryFillRow, this gives one cell per descriptor of the section and shows a method's
// value whether or not it is used. Without a section the row ends after the name and part.
TSummaryRow SummaryUpdateRow(TQXObject *object, const TQXMSection *section, TSummaryStyle style)
{
    TSummaryRow row;
    if (!object)
        return row;
    AddNameAndPart(row, object);
    if (!section)
        return row;
    // Two lists are walked in step, so the object's methods must stand in the order of the
    // descriptors. With descriptors A, B, C and methods A, C: A matches, B meets C and gets "N/A
    // Kč", then C matches.
    uint16_t next = 0;
    for (const TQXMethodDesc *desc : section->Descriptors) {
        TQXMethod *method = next < object->GetMethodCount() ? object->GetMethod(next) : nullptr;
        if (method && method->Descriptor == desc) {
            AddValue(row, method, style, style == TSummaryStyle::Currency);
            ++next;
        } else {
            row.Cells.push_back("N/A Kč"_cz);
        }
    }
    return row;
}

// The object is returned outside any list, and the caller takes it over. The review and section
// are set before the data is assigned.
TQXObject *NewSummaryObject(TQXReview *review, TQXMSection *section, TQXObject *source, bool withUid)
{
    auto *object = withUid && source ? new TQXObject(*source) : new TQXObject();
    object->Review = review;
    object->SetSection(section);
    object->AssignData(source);
    // The number is given after AssignData, so a "UID" taken over from the source cannot replace
    // it. With "Object UID" at 7 the object gets 7 and the document goes on to 8.
    if (withUid && review) {
        const uint32_t uid = review->Data.GetDword("Object UID");
        object->Data.SetDword("UID", uid);
        review->Data.SetDword("Object UID", uid + 1);
    }
    return object;
}

namespace {

// False also for null, for an element that is no TQXObject and for an object without a section, so
// callers may cast after a true answer without testing again.
bool InGroup(TQXBasic *basic, const char *groupCode)
{
    auto *o = dynamic_cast<TQXObject *>(basic);
    return o && o->Section && o->Section->GroupCode == groupCode;
}

}  // namespace

// The future list gets its own copies, so the two states never own the same object. If either list
// is missing, nothing happens.
void AppendCurrentToFuture(TQXReview &review, const char *groupCode)
{
    TQXList *future = review.Objects(true);
    TQXList *current = review.Objects(false);
    for (uint16_t i = 0; current && future && i < current->GetSize(); ++i)
        if (InGroup(current->GetItem(i), groupCode))
            future->Insert(new TQXObject(*dynamic_cast<TQXObject *>(current->GetItem(i))));
}

// Order holds plain pointers that own nothing. They identify elements later, which works because
// an object leaving the list is kept alive in Detached.
TStateListUndo::TStateListUndo(TQXList &list)
{
    for (uint16_t i = 0; i < list.GetSize(); ++i)
        Order.push_back(list.GetItem(i));
}

// Elements are matched by address. With undo Order A, B and Detached B, a list of A, C becomes A,
// B; the redo returned holds Order A, C and owns C. The undo is used up by this, and the redo
// takes its place.
std::unique_ptr<TStateListUndo> RestoreStateList(TQXList &list, TStateListUndo &undo)
{
    auto redo = std::make_unique<TStateListUndo>(list);
    // what leaves the list for the redo item is heard of first: its windows close on it whole
    for (TQXBasic *element : redo->Order)
        if (std::find(undo.Order.begin(), undo.Order.end(), element) == undo.Order.end())
            QXAnnounceRemoval(element);
    // The whole list is emptied into owning pointers, so no element is lost or held twice while
    // the order is rebuilt. That they lie here in reverse is harmless, since take searches by
    // address.
    std::vector<std::unique_ptr<TQXBasic>> present;
    while (list.GetSize() > 0)
        present.emplace_back(list.Extract(static_cast<uint16_t>(list.GetSize() - 1)));
    const auto take = [](std::vector<std::unique_ptr<TQXBasic>> &from, TQXBasic *which) {
        for (auto &p : from)
            if (p.get() == which)
                return p.release();
        return static_cast<TQXBasic *>(nullptr);
    };
    // An element still in the list comes from present, one that had left it from the undo's
    // Detached. One found in neither is skipped, so its old pointer is never followed.
    for (TQXBasic *element : undo.Order) {
        TQXBasic *owned = take(present, element);
        if (!owned)
            owned = take(undo.Detached, element);
        if (owned)
            list.Insert(owned);
    }
    // Slots that take released are null; what remains was in the list but not in the wanted order,
    // and now belongs to the redo.
    for (auto &p : present)
        if (p)
            redo->Detached.push_back(std::move(p));
    undo.Detached.clear();
    return redo;
}

// Null means there is no future list and nothing was changed. Without replace, Detached stays
// empty and undoing just moves the appended copies into the redo.
std::unique_ptr<TStateListUndo> TakeOverWithUndo(TQXReview &review, const char *groupCode, bool replace)
{
    TQXList *future = review.Objects(true);
    if (!future)
        return nullptr;
    // The order has to be recorded before anything is extracted, or the undo would not know where
    // the replaced objects stood.
    auto undo = std::make_unique<TStateListUndo>(*future);
    // The index stays put after an extraction, because the next object moves into the freed place;
    // advancing would skip it.
    if (replace)
        for (uint16_t i = 0; i < future->GetSize();) {
            if (InGroup(future->GetItem(i), groupCode)) {
                // into the undo item, out of the document: its windows close on it first
                QXAnnounceRemoval(future->GetItem(i));
                undo->Detached.emplace_back(future->Extract(i));
            }
            else
                ++i;
        }
    AppendCurrentToFuture(review, groupCode);
    return undo;
}
