/*
 * Numbers the overview's rows, fills its parcel list from the ownership sheets, rebuilds the
 * review's objects per house type and prices unit types from comparables. Taking parcels runs each
 * new row through the numbering and the parcel formatting before the list gets it. The counters
 * live in the develop object itself, so numbering carries on from the stored value. For prices the
 * order matters: ComputeBQTypeComparable writes the "UJC" of a comparable, which
 * ComputeBQTypeAverage then reads.
 */
#include "DevelopOverviewEdit.h"

#include "Posudek.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "Round.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Null when the item is not a data object, so callers test the result before use.
TQXDataObject *At(const TQXList *list, uint16_t i) { return dynamic_cast<TQXDataObject *>(list->GetItem(i)); }

// A number that is not set reads as NaN, which would spread through every product; here it becomes
// 0.
double Value(TQXDataObject &o, const char *item)
{
    const double v = o.GetDouble(item);
    return std::isnan(v) ? 0.0 : v;
}

}  // namespace

// Only two names are compared; any other name, not just "Pozemky", gets the land counter.
const char *BQDevelopCounterName(const char *list)
{
    if (std::strcmp(list, "TypyRD") == 0)
        return "Base index typy";
    if (std::strcmp(list, "Domy") == 0)
        return "Base index domy";
    return "Base index pozemky";
}

void InitNewBQDevelopRow(TQXDataObject &develop, const char *list, TQXDataObject &row)
{
    const char *counter = BQDevelopCounterName(list);
    // The counter is raised and stored before the row gets it, so an index is not handed out twice
    // even after rows are deleted: a counter of 4 becomes 5, and the row's "Index" is 5.
    const uint32_t next = develop.GetDword(counter) + 1;
    develop.SetDword(counter, next);
    row.SetDword("Index", next);
}

void FormatBQParcelNumber(const TQXDataObject &parcel, TQXDataObject &row)
{
    // The cast only serves the getters; the parcel is not changed.
    auto &p = const_cast<TQXDataObject &>(parcel);
    TQXString number = p.GetString("PCKmen");
    if (!p.GetString("PCPoddeleni").IsEmpty())
        number += TQXString("/") + p.GetString("PCPoddeleni");
    // The two suffixes are independent: "123" with only "PCDil" 2 gives "123.2".
    if (!p.GetString("PCDil").IsEmpty())
        number += TQXString(".") + p.GetString("PCDil");
    row.SetString("PC", number);
}

uint32_t TakeBQDevelopParcels(TQXDataObject &documentData, TQXDataObject &develop)
{
    const TQXList *sheets = documentData.GetList("Listy vlastnictvi");
    TQXList *rows = develop.GetList("Pozemky");
    if (sheets == nullptr || rows == nullptr)
        return 0;
    const bool all = documentData.GetByte("Multi LV") != 0;
    uint32_t added = 0;
    // The first sheet is read in any case, the others only with "Multi LV" set.
    for (uint16_t s = 0; s < sheets->GetSize() && (s == 0 || all); ++s) {
        TQXDataObject *sheet = At(sheets, s);
        const TQXList *parcels = sheet ? sheet->GetList("Pozemky") : nullptr;
        for (uint16_t i = 0; parcels && i < parcels->GetSize(); ++i) {
            TQXDataObject *parcel = At(parcels, i);
            // A parcel needs both marks, "IsUsed" and a nonzero "IsPomocnaIdent".
            if (parcel == nullptr || !parcel->GetBool("IsUsed") || parcel->GetByte("IsPomocnaIdent") == 0)
                continue;
            // Rows are walked with 16-bit indices, so the list stops at 65534 entries; the parcels
            // left are not taken, and the count so far is returned.
            if (rows->GetSize() >= 0xFFFE)
                return added;
            // The pointer owns the row until release() hands it to the list, so an exception in
            // between does not leak it.
            auto row = std::unique_ptr<TQXDataObject>(TQXDataClassObject::CreateDCO(develop.GetListClass("Pozemky")));
            InitNewBQDevelopRow(develop, "Pozemky", *row);
            FormatBQParcelNumber(*parcel, *row);
            row->SetString("Popis", TQXString());
            row->SetDouble("Vymera", static_cast<double>(parcel->GetDword("Vymera")));
            row->SetDword("Ref Stavba", 0xFFFFFFFFu);
            rows->Insert(row.release());
            ++added;
        }
    }
    return added;
}

bool RebuildBQDevelopObjects(TQXReview &review, const TQXDataObject &develop)
{
    if (review.Methodology == nullptr)
        return false;
    const char *const groups[] = {"SG_OBJEKTY", "SG_POROVNANI", "SG_VYNOSY"};
    TQXMSection *sections[3] = {};
    // All sections are looked up, and the object list tested, before Clear, so a false result
    // leaves the old objects in place.
    for (int g = 0; g < 3; ++g)
        if ((sections[g] = review.Methodology->FindSectionByGroup(groups[g])) == nullptr)
            return false;
    TQXList *objects = review.Objects();
    if (objects == nullptr)
        return false;
    objects->Clear(true);
    // Without a type list the loop does nothing: the review ends with no objects and the result is
    // still true.
    const TQXList *types = const_cast<TQXDataObject &>(develop).GetList("TypyRD");
    for (uint16_t t = 0; types && t < types->GetSize(); ++t) {
        TQXDataObject *type = At(types, t);
        if (type == nullptr)
            continue;
        // Objects come out type by type, so two types give six: three for the first, then three
        // for the second.
        for (TQXMSection *section : sections) {
            auto object = std::make_unique<TQXObject>();
            object->Review = &review;
            object->SetSection(section);
            for (uint16_t m = 0; m < object->GetMethodCount(); ++m) {
                // The raw pointer stays valid after release(), which passes on the same heap
                // object.
                object->GetMethod(m)->Object = object.get();
                object->GetMethod(m)->Review = &review;
            }
            object->Data.SetString("Name", type->GetString("Nazev"));
            objects->Insert(object.release(), 0xFFFF);
        }
    }
    return true;
}

// NaN fails both comparisons and is refused.
bool IsBQVatRate(double rate) { return rate >= 0.0 && rate <= 100.0; }

void ComputeBQTypeComparable(TQXDataObject &comparable, bool garages)
{
    const double price = Value(comparable, "Cena");
    const double area = Value(comparable, "Plocha");
    // An area of 0.01 or less gives 0 instead of a division by almost nothing; a price of 1000000
    // over 30 gives 33333.33.
    const double jc = garages ? price : area > 0.01 ? RoundToHundredths(price / area) : 0.0;
    double product = 1.0;
    // One missing coefficient counts as 0 and so makes both "KC" and "UJC" 0.
    for (const char *k : {"K1", "K2", "K3", "K4", "K5", "K6", "K7"})
        product *= Value(comparable, k);
    const double kc = RoundToHundredths(product);
    comparable.SetDouble("JC", jc);
    comparable.SetDouble("KC", kc);
    // The already rounded factors are multiplied: 33333.33 times 0.95 is stored as 31666.66.
    comparable.SetDouble("UJC", RoundToHundredths(jc * kc));
}

void ComputeBQTypeAverage(TQXDataObject &type)
{
    const TQXList *comparables = type.GetList("Jednotky");
    const uint16_t n = comparables ? comparables->GetSize() : 0;
    if (n == 0) {
        type.SetDouble("UJC", 0.0);
        return;
    }
    double sum = 0.0;
    for (uint16_t i = 0; i < n; ++i)
        if (TQXDataObject *c = At(comparables, i); c && !std::isnan(c->GetDouble("UJC")))
            sum += c->GetDouble("UJC");
    // With "UJC" of 100, none and 200 the sum 300 is divided by 3, giving 100.
    type.SetDouble("UJC", RoundToHundredths(sum / n));
}
