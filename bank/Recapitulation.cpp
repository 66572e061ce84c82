#include "Recapitulation.h"

#include "BankData.h"
#include "Cp1250.h"
#include "Posudek.h"
#include "PropertyTypes.h"
#include "QXDataObject.h"
#include "QXDefs.h"
#include "QXClassCast.h"
#include "QXItemRef.h"
#include "QXList.h"
#include "Round.h"
#include "Valuation.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// A value without a number is never added.
void Add(double &sum, double value)
{
    if (!std::isnan(value))
        sum += value;
}

struct TStateSettings {
    TQXList *Objects = nullptr;      // null: the row's sums stay unset
    TQXList *LandObjects = nullptr;
    bool Future = false;
    bool LandFuture = false;
};

using TRecords = std::vector<TQXValuationPass::TObjectRecord>;

// Where the rows find the objects: the lists, or the used objects the valuation pass has just
// walked, with what the rows read of them kept while the pass keeps their methods (on a commit
// that changes no result nothing but the pass's walk touches the objects).
struct TObjectSource {
    TRecords *Records = nullptr;
    TQXList *FutureObjects = nullptr;  // the list of the records marked Future
};

// The section groups a row sums, by their place in kSections.
enum TSection { kBuildings, kOtherBuildings, kAccessories, kLand, kIncome, kComparison, kNoSection };
constexpr const char *kSections[] = {"SG_OBJEKTY", "SG_OSTATNI", "SG_PRISLUSENSTVI",
                                     "SG_POZEMKY", "SG_VYNOSY",  "SG_POROVNANI"};

// Rows are made on every commit: the group code is compared once per object.
TSection SectionOf(const char *groupCode)
{
    for (std::size_t g = 0; g < std::size(kSections); ++g)
        if (std::strcmp(groupCode, kSections[g]) == 0)
            return static_cast<TSection>(g);
    return kNoSection;
}

void Derive(TQXDataObject *row)
{
    const double other = row->GetDouble("Věcná hodnota prislusenstvi"_cz) + row->GetDouble("Věcná hodnota ostatni"_cz);
    row->SetDouble("Věcná hodnota ostatni stavby"_cz, other);
    row->SetDouble("Věcná hodnota"_cz,
                   row->GetDouble("Hodnota pozemku") + (other + row->GetDouble("Věcná hodnota stavby"_cz)));
    const double otherCost =
        row->GetDouble("Reprodukční hodnota prislusenstvi"_cz) + row->GetDouble("Reprodukční hodnota ostatni"_cz);
    row->SetDouble("Reprodukční hodnota ostatni stavby"_cz, otherCost);
    row->SetDouble("Reprodukční hodnota"_cz, otherCost + row->GetDouble("Reprodukční hodnota stavby"_cz));
}

struct TSectionSums {
    // Structures: what the buildings' own lists of other structures value and would cost new,
    // counted as accessories
    double Value = 0, Cost = 0, Investment = 0, Repair = 0, Structures = 0, StructuresCost = 0;
};

// The figures of the methods' results and inputs, each found by name once and then where it was.
const TQXItemRef kVhb("BQ_VHB"), kVhs("BQ_VHS"), kRcb("BQ_RCB"), kRcs("BQ_RCS"), kOc("OC"), kOcb("OCB"),
    kPrice("Cena"), kBudget("AdditionalBQ.Rozpocet"), kIsBudget("AdditionalBQ.IsRozpocet");

bool Counts(TQXObject *object, uint32_t partIndex, bool partFilter);
bool InPart(TQXObject *object, uint32_t partIndex, bool partFilter);
void AddFigures(TQXObject *object, TSection section, bool future, TSectionSums &sums);
void AddFigures(TQXValuationPass::TObjectRecord &record, TSection section, bool future, TSectionSums &sums);
void WriteSection(TQXDataObject *row, TSection section, const TSectionSums &sums);

// A row from the results the valuation left; one walk over each list, not one per section.
TQXDataObject *MakeRow(TQXList *rows, TQXDataClass *cls, const TQXString &name, const TStateSettings &state, uint32_t partIndex,
                       bool partFilter, const TObjectSource &source)
{
    std::unique_ptr<TQXDataObject> row(TQXDataClassObject::CreateDCO(cls));
    row->SetString("Název části"_cz, name);
    TSectionSums sums[std::size(kSections)];
    const auto collect = [&](TQXList *objects, bool land, bool future) {
        if (objects != nullptr && source.Records != nullptr) {
            const bool ofFuture = objects == source.FutureObjects;
            // what the pass did not keep is read again; reading is no edit of the tree
            const TQXTreeEdits::TReading reading;
            for (TQXValuationPass::TObjectRecord &record : *source.Records) {
                // the records are the used objects in the lists' order
                if (record.Future != ofFuture || record.Section == nullptr ||
                    !InPart(record.Object, partIndex, partFilter))
                    continue;
                const TSection section = SectionOf(record.Section->GroupCode.ToCharPtr());
                if (section != kNoSection && (section == kLand) == land)
                    AddFigures(record, section, future, sums[section]);
            }
            return;
        }
        for (uint16_t i = 0; objects && i < objects->GetSize(); ++i) {
            auto *object = ClassCast<TQXObject>(objects->GetItem(i));
            if (!Counts(object, partIndex, partFilter))
                continue;
            const TSection section = SectionOf(object->Section->GroupCode.ToCharPtr());
            if (section != kNoSection && (section == kLand) == land)
                AddFigures(object, section, future, sums[section]);
        }
    };
    collect(state.Objects, false, state.Future);
    collect(state.LandObjects, true, state.LandFuture);
    sums[kAccessories].Value += sums[kBuildings].Structures + sums[kOtherBuildings].Structures;
    sums[kAccessories].Cost += sums[kBuildings].StructuresCost + sums[kOtherBuildings].StructuresCost;
    for (std::size_t g = 0; g < std::size(kSections); ++g)
        if (g == kLand ? state.LandObjects : state.Objects)
            WriteSection(row.get(), static_cast<TSection>(g), sums[g]);
    Derive(row.get());
    TQXDataObject *raw = row.get();
    rows->Insert(row.release());
    return raw;
}

void SetInvestment(TQXReview *review, TQXDataObject *row)
{
    const bool current = review->Data.GetDword("Typ stavby") == 0;
    review->Data.SetDouble("Investice SS", row->GetDouble(current ? "Náklady na opravu"_cz : "Investice"));
}

constexpr const char *kRowTotals[] = {"Věcná hodnota"_cz,
                                      "Věcná hodnota stavby"_cz,
                                      "Věcná hodnota ostatni stavby"_cz,
                                      "Reprodukční hodnota"_cz,
                                      "Reprodukční hodnota stavby"_cz,
                                      "Reprodukční hodnota ostatni stavby"_cz,
                                      "Hodnota pozemku",
                                      "Výnosová hodnota"_cz,
                                      "Porovnávací hodnota"_cz};
constexpr const char *kDocumentTotals[] = {"Vecna celkem", "Vecna stav",  "Vecna prisl", "Reprodukcni", "Reprodukcni stavby",
                                           "Reprodukcni ostatni", "Vecna poz", "Vynosova", "Porovnavaci"};

void WriteTotals(TQXDataObject &d, const char *state, bool keep)
{
    TQXList *rows = d.GetList((std::string("Rekapitulace.") + state).c_str());
    double sums[std::size(kRowTotals)] = {};
    for (uint16_t r = 0; rows && r < rows->GetSize(); ++r)
        if (auto *row = dynamic_cast<TQXDataObject *>(rows->GetItem(r)))
            for (std::size_t i = 0; i < std::size(kRowTotals); ++i)
                sums[i] += row->GetDouble(kRowTotals[i]);
    if (keep)
        return;
    for (std::size_t i = 0; i < std::size(kDocumentTotals); ++i)
        d.SetDouble((std::string(kDocumentTotals[i]) + " " + state).c_str(), sums[i]);
}

// Whether the object counts in a row: used, and of the part when the row is of one part.
bool Counts(TQXObject *object, uint32_t partIndex, bool partFilter)
{
    static const TQXItemRef used("Is used");
    return object && used.Bool(object->Data) && InPart(object, partIndex, partFilter) && object->Section != nullptr;
}

bool InPart(TQXObject *object, uint32_t partIndex, bool partFilter)
{
    return !partFilter || object->Data.GetDword("Part index") == partIndex;
}

// What a row may add of the object's one method, read once: the bits of Present say which
// figures the method has, Figures hold them.
enum : uint8_t { kHasValue = 1, kHasCost = 2, kHasBudget = 4, kRepair = 8, kHasStructures = 16 };
enum { kValueFuture, kValueNow, kCostFuture, kCostNow, kBudgetFigure, kStructures, kStructuresCostFuture,
       kStructuresCostNow };

// The prices of the structures on a building's own list whose check passed (the building's
// valuation marks them "Status" -1), and what they would cost new: their methods' reproduction
// values, their prices where a method states none. They are no part of the building's price.
bool SumOwnStructures(TQXDataObject &in, double *f)
{
    if (in.TestData("Prislusenstvi objekty") != QX_LIST)
        return false;
    TQXList *rows = in.GetList("Prislusenstvi objekty");
    f[kStructures] = f[kStructuresCostFuture] = f[kStructuresCostNow] = 0;
    for (uint16_t i = 0; rows && i < rows->GetSize(); ++i) {
        auto *row = dynamic_cast<TQXDataObject *>(rows->GetItem(i));
        if (row == nullptr || row->GetInt8("Status") != -1)
            continue;
        const double price = row->GetDouble("Cena");
        Add(f[kStructures], price);
        auto *structure = dynamic_cast<TQXObject *>(row->GetBasic("Object"));
        TQXMethod *method = structure && structure->GetMethodCount() == 1 ? structure->GetMethod(0) : nullptr;
        const double *future = method ? kRcb.FindDouble(method->Result) : nullptr;
        const double *now = method ? kRcs.FindDouble(method->Result) : nullptr;
        Add(f[kStructuresCostFuture], future && !std::isnan(*future) ? *future : price);
        Add(f[kStructuresCostNow], now && !std::isnan(*now) ? *now : price);
    }
    return true;
}

void Gather(TQXObject *object, TSection section, TQXValuationPass::TObjectRecord &record)
{
    record.Present = 0;
    record.Kind = static_cast<uint8_t>(section);
    record.Gathered = true;
    // the pass's record names the one method without a look at the object's list
    TQXMethod *method = record.OnlyMethod;
    if (method == nullptr) {
        TQXList *methods = object->Methods();
        if (methods == nullptr || methods->GetSize() != 1)
            return;
        method = ClassCast<TQXMethod>(methods->GetItem(0));
    }
    if (method == nullptr)
        return;
    TQXDataClassObject &r = method->Result;
    TQXDataClassObject &in = method->Data;
    double *f = record.Figures;
    const auto take = [&](uint8_t bit, const double *value, int at) {
        if (value == nullptr)
            return false;
        record.Present |= bit;
        f[at] = *value;
        return true;
    };
    switch (section) {
    case kBuildings:
    case kOtherBuildings:
    case kAccessories:
        if (take(kHasValue, kVhb.FindDouble(r), kValueFuture))
            f[kValueNow] = kVhs.Double(r);
        if (take(kHasCost, kRcb.FindDouble(r), kCostFuture))
            f[kCostNow] = kRcs.Double(r);
        if (section == kBuildings && take(kHasBudget, kBudget.FindDouble(in), kBudgetFigure))
            if (const bool *repair = kIsBudget.FindBool(in); repair && *repair)
                record.Present |= kRepair;
        if (SumOwnStructures(in, f))
            record.Present |= kHasStructures;
        break;
    case kLand:
        if (take(kHasValue, kOc.FindDouble(r), kValueNow))
            f[kValueFuture] = kOcb.Double(r);
        break;
    case kIncome: take(kHasValue, kPrice.FindDouble(in), kValueFuture); break;
    case kComparison: take(kHasValue, kPrice.FindDouble(r), kValueFuture); break;
    case kNoSection: break;
    }
}

// The figures of the object's one method that its section group adds to a row.
void AddFigures(TQXValuationPass::TObjectRecord &record, TSection section, bool future, TSectionSums &sums)
{
    if (!record.Gathered || record.Kind != section)
        Gather(record.Object, section, record);
    const double *f = record.Figures;
    const bool value = (record.Present & kHasValue) != 0;
    switch (section) {
    case kBuildings:
    case kOtherBuildings:
    case kAccessories:
        if (value)
            Add(sums.Value, f[future ? kValueFuture : kValueNow]);
        if (record.Present & kHasCost)
            Add(sums.Cost, f[future ? kCostFuture : kCostNow]);
        if (record.Present & kHasBudget) {
            Add(sums.Investment, f[kBudgetFigure]);
            if (record.Present & kRepair)
                Add(sums.Repair, f[kBudgetFigure]);
        }
        if (record.Present & kHasStructures) {
            Add(sums.Structures, f[kStructures]);
            Add(sums.StructuresCost, f[future ? kStructuresCostFuture : kStructuresCostNow]);
        }
        break;
    case kLand:
        if (value)
            Add(sums.Value, f[future ? kValueFuture : kValueNow]);
        break;
    case kIncome:
        // the bank states an income value in whole thousands, as its computation gives it
        if (future && value)
            Add(sums.Value, RoundToThousands(f[kValueFuture]));
        break;
    case kComparison:
        if (future && value)
            Add(sums.Value, f[kValueFuture]);
        break;
    case kNoSection: break;
    }
}

void AddFigures(TQXObject *object, TSection section, bool future, TSectionSums &sums)
{
    TQXValuationPass::TObjectRecord read;
    read.Object = object;
    AddFigures(read, section, future, sums);
}

void WriteSection(TQXDataObject *row, TSection section, const TSectionSums &sums)
{
    switch (section) {
    case kBuildings:
        row->SetDouble("Investice", sums.Investment);
        row->SetDouble("Náklady na opravu"_cz, sums.Repair);
        row->SetDouble("Věcná hodnota stavby"_cz, sums.Value);
        row->SetDouble("Reprodukční hodnota stavby"_cz, sums.Cost);
        break;
    case kOtherBuildings:
        row->SetDouble("Věcná hodnota ostatni"_cz, sums.Value);
        row->SetDouble("Reprodukční hodnota ostatni"_cz, sums.Cost);
        break;
    case kAccessories:
        row->SetDouble("Věcná hodnota prislusenstvi"_cz, sums.Value);
        row->SetDouble("Reprodukční hodnota prislusenstvi"_cz, sums.Cost);
        break;
    case kLand: row->SetDouble("Hodnota pozemku", sums.Value); break;
    case kIncome: row->SetDouble("Výnosová hodnota"_cz, sums.Value); break;
    case kComparison: row->SetDouble("Porovnávací hodnota"_cz, sums.Value); break;
    case kNoSection: break;
    }
}

void FarmlandRecapitulation(TQXReview *review);

}  // namespace

double SumSectionValues(TQXList *objects, uint32_t partIndex, TQXDataObject *row, const char *groupCode,
                        bool partFilter, bool future)
{
    TSectionSums sums;
    const TSection section = SectionOf(groupCode);
    for (uint16_t i = 0; objects && i < objects->GetSize(); ++i) {
        auto *object = ClassCast<TQXObject>(objects->GetItem(i));
        if (!Counts(object, partIndex, partFilter) || object->Section->GroupCode != groupCode)
            continue;
        object->GetPrice();
        AddFigures(object, section, future, sums);
    }
    WriteSection(row, section, sums);
    return sums.Value;
}

void ComputeRecapitulationTotals(TQXReview *review, bool partitioned)
{
    TQXDataObject &d = review->Data;
    WriteTotals(d, "SS", partitioned && d.GetBool("Rekapitulace.Manuální součty SS"_cz));
    WriteTotals(d, "BS", partitioned && d.GetBool("Rekapitulace.Manuální součty BS"_cz));
}

void GatherRecapitulationFigures(TQXValuationPass::TObjectRecord &record)
{
    if (record.Object == nullptr || record.Section == nullptr)
        return;
    const TQXTreeEdits::TReading reading;
    Gather(record.Object, SectionOf(record.Section->GroupCode.ToCharPtr()), record);
}

void ComputeRecapitulation(TQXReview *review)
{
    TQXValuationPass::Run(*review, false, &GatherRecapitulationFigures);
    BuildRecapitulation(review, true);
}

void BuildRecapitulation(TQXReview *review, bool afterPass)
{
    TQXDataObject &d = review->Data;
    const bool partitioned = d.GetByte("Druh casti") != 0;
    TQXList *current = d.GetList("Rekapitulace.SS");
    TQXList *future = d.GetList("Rekapitulace.BS");
    TQXDataClass *cls = d.GetListClass("Rekapitulace.SS");
    current->Clear();
    future->Clear();
    d.SetDouble("Investice SS", 0);
    const uint32_t group = GetPropertyTypeGroup(d.GetWord("Typ nemovitosti"));
    if (group == PTG_FARMLAND) {
        FarmlandRecapitulation(review);
        return;
    }
    const uint32_t typ = d.GetDword("Typ stavby");
    TStateSettings now;
    if (typ <= 2) {
        now.Objects = now.LandObjects = review->Objects(false);
        // Taken as the bank's rule stands: the current state of "Typ stavby" 0 and 2 reads the
        // future columns ("BQ_VHB", "OCB", the income and comparative prices), that of 1 the
        // current ones. For a finished building both columns hold the same values, so the
        // reading matters only where a method fills them differently.
        now.Future = typ != 1;
    }
    TStateSettings later;
    if (typ == 1 || typ == 2) {
        later.Objects = review->Objects(typ == 2);
        later.LandObjects = review->Objects(false);
        later.Future = later.LandFuture = true;
    }
    TObjectSource source;
    if (afterPass && review->Valuation) {
        source.Records = &review->Valuation->Objects();
        source.FutureObjects = review->Objects(true);
    }
    if (group == PTG_COMMERCIAL && partitioned) {
        for (uint16_t i = 0; i < review->Parts.GetSize(); ++i) {
            auto *part = dynamic_cast<TQXPart *>(review->Parts.GetItem(i));
            if (part == nullptr)
                continue;
            const TQXString name = part->Data.GetString("Název"_cz);
            const uint32_t id = part->Data.GetDword("Id");
            SetInvestment(review, MakeRow(current, cls, name, now, id, true, source));
            if (later.Objects)
                MakeRow(future, cls, name, later, id, true, source);
        }
    }
    const TQXString whole("Bez rozlišení částí"_cz);
    SetInvestment(review, MakeRow(current, cls, whole, now, PART_INDEX_ALL, partitioned, source));
    if (later.Objects)
        MakeRow(future, cls, whole, later, PART_INDEX_ALL, partitioned, source);
    ComputeRecapitulationTotals(review, partitioned);
}

std::vector<TRecapitulationLine> RecapitulationLines(TQXReview *review)
{
    std::vector<TRecapitulationLine> lines;
    TQXDataObject &d = review->Data;
    const uint32_t typ = d.GetDword("Typ stavby");
    if (typ > 2 || GetPropertyTypeGroup(d.GetWord("Typ nemovitosti")) == PTG_FARMLAND)
        return lines;
    TQXList *objects = review->Objects(false);
    const TQXTreeEdits::TReading reading;
    for (uint16_t i = 0; objects && i < objects->GetSize(); ++i) {
        auto *object = ClassCast<TQXObject>(objects->GetItem(i));
        if (!Counts(object, PART_INDEX_ALL, false))
            continue;
        const TSection section = SectionOf(object->Section->GroupCode.ToCharPtr());
        if (section > kLand)
            continue;
        // the same reading of the figures as the rows': land in the current column, the
        // buildings in the column BuildRecapitulation reads for the current state
        TSectionSums sums;
        AddFigures(object, section, section == kLand ? false : typ != 1, sums);
        TQXString name = object->Data.GetString("Name");
        if (name.IsEmpty())
            name = object->Section->Caption;
        lines.push_back({name, sums.Value});
        TQXMethod *method = object->GetMethodCount() == 1 ? object->GetMethod(0) : nullptr;
        TQXList *own = method && method->Data.TestData("Prislusenstvi objekty") == QX_LIST
                           ? method->Data.GetList("Prislusenstvi objekty")
                           : nullptr;
        for (uint16_t r = 0; own && r < own->GetSize(); ++r)
            if (auto *row = dynamic_cast<TQXDataObject *>(own->GetItem(r)); row && row->GetInt8("Status") == -1)
                lines.push_back({row->GetString("Name").IsEmpty() ? TQXString("Ostatní stavba"_cz) : row->GetString("Name"),
                                 std::isnan(row->GetDouble("Cena")) ? 0 : row->GetDouble("Cena")});
    }
    return lines;
}

void ComputeFarmlandRecapitulation(TQXReview *review)
{
    TQXValuationPass::Run(*review, false);
    FarmlandRecapitulation(review);
}

namespace {

void FarmlandRecapitulation(TQXReview *review)
{
    TQXDataObject &d = review->Data;
    d.GetList("Rekapitulace.SS")->Clear();
    d.GetList("Rekapitulace.BS")->Clear();
    d.SetDouble("Investice SS", 0);
    double q = 0, p = 0, r = 0;
    // a method out of the valuation is not computed: its result is what it was left with
    auto price = [](TQXMethod *m) -> double {
        if (m == nullptr || !m->Used || m->Result.TestData("Cena") != QX_DOUBLE)
            return NAN;
        return RoundToCents(m->Result.GetDouble("Cena"));
    };
    for (uint16_t i = 0; i < review->GetObjectCount(); ++i) {
        TQXObject *object = review->GetObject(i);
        if (object == nullptr || !object->Data.GetBool("Is used") || object->Section == nullptr)
            continue;
        const TQXString &group = object->Section->GroupCode;
        const bool arable = group == "SG_ORNA_PUDA", grass = group == "SG_TRAVNI_POROST";
        if (arable || grass) {
            for (uint16_t m = 0; m < object->GetMethodCount(); ++m) {
                TQXMethod *method = object->GetMethod(m);
                if (method == nullptr || method->Variant == nullptr)
                    continue;
                const TQXString &variant = method->Variant->Id;
                if (variant == "AG bpejporov")
                    Add(q, price(method));
                else if (variant == "AG jtcporov")
                    Add(p, price(method));
                else if (variant == (arable ? "AG hrre" : "AG trava hrre"))
                    Add(r, price(method));
            }
        } else if (group == "SG_VINICE" || group == "SG_CHMELNICE" || group == "SG_SADY" || group == "SG_LESY" ||
                   group == "SG_OSTATNI_ZP") {
            if (object->GetMethodCount() == 1)
                Add(r, price(object->GetMethod(0)));
        }
    }
    const double total = r > 0 && p + q > 0 ? RoundToCents((q + p + 2 * r) / 3) : q + r + p;
    d.SetDouble("Vynosova SS", r);
    d.SetDouble("Porovnavaci SS", p + q);
    // a usual price filled in from the sum, never typed, follows the sum; a typed one is kept
    const double before = d.GetDouble("Summa OCS");
    d.SetDouble("Summa OCS", total);
    const double usual = d.GetDouble("Obvykla cena SS");
    if (std::isnan(usual) || std::fabs(usual) < 0.05 || usual == before)
        d.SetDouble("Obvykla cena SS", total);
}

}  // namespace
