#include "BuildingChain.h"

#include "AddOns.h"
#include "AnnexValues.h"
#include "Opotrebeni.h"
#include "Posudek.h"
#include "QXClassCast.h"
#include "QXConsistList.h"
#include "QXItemRef.h"
#include "QXExpression.h"
#include "QXList.h"
#include "QuickValues.h"
#include "Round.h"
#include "RulesSupport.h"
#include "Vyhlaska.h"
#include "Vynos.h"

double WithoutKp(double price, double KP)
{
    return KP != 0 && HasValue(KP) ? price / KP : price;
}

TQXDataObject *RowAt(TQXList *list, uint16_t i)
{
    return list && i < list->GetSize() ? ClassCast<TQXDataObject, TQXDataClassObject>(list->GetItem(i)) : nullptr;
}

uint16_t RowCount(TQXList *list)
{
    return list ? list->GetSize() : 0;
}

namespace {

// The items a row is marked with, each found by name once per class and then where it was.
// The volume and floor rows are of two classes, so each list has its own references: one
// shared by both would look its item up again at every change of list.
struct TRowMarks {
    TQXItemRef FirstItem, Extension, ExtensionText;
};
const TRowMarks kVolumeMarks{TQXItemRef("Is first item"), TQXItemRef("Pristavba"), TQXItemRef("Pristavba str")},
    kFloorMarks{TQXItemRef("Is first item"), TQXItemRef("Pristavba"), TQXItemRef("Pristavba str")};
const TQXItemRef kVolumeType("Typ"), kVolumeTypeText("Typ str"), kVolumeIdx("Idx");

void MarkRow(const TRowMarks &marks, TQXDataObject &in, const TQXItemView &row, uint8_t idx, uint8_t &lastIdx)
{
    static const TQXString original("Původní část"_cz);
    row.SetBool(marks.FirstItem, idx != lastIdx);
    lastIdx = idx;
    const uint8_t ext = row.Byte(marks.Extension);
    row.SetString(marks.ExtensionText, ext == 255 ? original : in.GetString("Pristavba.%.Nazev", ext));
}

} // namespace

// "Is first item" and "Pristavba str" of a floor row.
void MarkStructureRow(TQXDataObject &in, TQXDataObject *row, uint8_t idx, uint8_t &lastIdx)
{
    MarkRow(kFloorMarks, in, TQXItemView(*row), idx, lastIdx);
}

// Total of the volume rows that are numbers, each rounded to hundredths; marks the rows.
double SumVolumeRows(TQXDataObject &in)
{
    static const TQXString floorTypes[] = {TQXString("NP"), TQXString("Z"), TQXString("PP"), TQXString("")};
    double OP = 0;
    uint8_t last = 255;
    TQXList *rows = in.GetList("OP");
    for (uint16_t i = 0; i < RowCount(rows); ++i) {
        TQXDataObject *object = RowAt(rows, i);
        if (object == nullptr)
            continue;
        const double x = RoundToHundredths(object->GetExpression("OP").Evaluate());
        if (!HasValue(x))
            continue;
        OP += x;
        const TQXItemView row(*object);
        const uint8_t typ = row.Byte(kVolumeType);
        row.SetString(kVolumeTypeText, floorTypes[typ < 3 ? typ : 3]);
        MarkRow(kVolumeMarks, in, row, row.Byte(kVolumeIdx), last);
    }
    return OP;
}

void WriteBankBuildingData(TQXDataObject &in, uint8_t D, uint16_t belowGround, uint16_t aboveGround, double volume,
                           double builtUp)
{
    // the record's items, each found by name once; a record that is missing takes nothing
    static const TQXItemRef below("PP"), above("NP"), volumeItem("Obestaveny prostor"), builtUpItem("Zastavena plocha");
    struct TCode {
        const char *List;
        TQXItemRef Value, Text;
    };
    static const TCode codes[] = {
        {"ZpusobProvedeni", TQXItemRef("ZpusobProvedeni"), TQXItemRef("ZpusobProvedeni txt")},
        {"RelevantnostRozpoctu", TQXItemRef("RelevantnostRozpoctu"), TQXItemRef("RelevantnostRozpoctu txt")},
        {"StavebniRad", TQXItemRef("StavebniRad"), TQXItemRef("StavebniRad txt")},
    };
    TQXDataObject *record = in.GetDataObject("AdditionalBQ");
    if (record == nullptr)
        return;
    const TQXItemView bank(*record);
    bank.SetWord(below, belowGround);
    bank.SetWord(above, aboveGround);
    bank.SetDouble(volumeItem, volume);
    bank.SetDouble(builtUpItem, builtUp);
    // a code not in its list leaves the text
    for (const TCode &c : codes)
        if (const TQXString *text = FindAnnexText(D, c.List, static_cast<int32_t>(bank.Dword(c.Value))))
            bank.SetString(c.Text, *text);
}

void ScaleStagePrices(TQuickValues &q, double factor)
{
    q.NakladovaBezOpotrebeni = RoundToHundredths(q.NakladovaBezOpotrebeni * factor);
    q.CenaBezOpotrebeni = RoundToHundredths(q.CenaBezOpotrebeni * factor);
    q.CenaPoPamatce = RoundToHundredths(q.CenaPoPamatce * factor);
}

// Monument, unfinished construction, depreciation and radon, from the basic price; keeps the
// quick values' stage prices.
namespace {

// The chain's items of a building's data and of its wear record, each found by name once per
// class.
const TQXItemRef kCompletionFactor("Nedostavba.Koeficient"), kCompletion("Rozestavenost"),
    kWearAge("Opotrebeni.Stari"), kWearLeft("Opotrebeni.Dalsi zivotnost");
const TQXItemRef kWearBase("Vychozi cena"), kWearType("Opotrebeni typ"), kWearMethod("Opotrebeni met");

} // namespace

double ApplyChainToRadon(TQXMethod *method, uint8_t v, uint8_t skpKind, uint8_t mode, double KP, double P,
                         TQuickValues &q, TCostChain &c)
{
    TQXDataObject &in = method->Data;
    P = ApplyPamatka(&in, v, P, c.Monument, c.WearAllowed);
    q.CenaPoPamatce = P;
    P = ApplyNedostavba(&in, v, P, c.Unfinished, mode);
    const double completion = kCompletionFactor.Double(in) * 100;
    kCompletion.SetDouble(in, completion);
    if (method->Review)
        method->Review->Data.SetDouble("Rozestavenost", completion);
    q.Rozestavenost = completion;
    q.CenaBezOpotrebeni = P;
    c.B = WithoutKp(P, KP);
    q.NakladovaBezOpotrebeni = c.B;
    TQXDataObject *record = in.GetDataObject("Opotrebeni");
    uint8_t type = 0xFF;  // as a missing item reads
    if (record) {
        const TQXItemView wear(*record);
        wear.SetDouble(kWearBase, P);
        type = wear.Byte(kWearType);
    }
    if (c.WearAllowed) {
        const uint8_t m = SelectOpotrebeniMethod(v, type, skpKind, record);
        c.AmoTable = m == OPOT_ANALYTIC;
        TQXConsistList wearList;
        if (record) {
            kWearMethod.SetByte(*record, m);
            CheckOpotrebeni(record, wearList, v);
        }
        if (record && !wearList.IsError()) {
            c.Wear = ComputeOpotrebeni(&in, record, m);
            if (!HasValue(c.Wear))
                c.Wear = 0;
            P = RoundToCents((1 - c.Wear * 0.01) * P);
        }
        q.Requested |= type == 2 ? QV_OA : QV_OL;
        q.Opotrebeni = c.Wear;
        q.CenaPoPamatce = RoundToHundredths((100 - c.Wear) * q.CenaPoPamatce * 0.01);
    }
    double factor = 1;
    P = ApplyRadon(&in, v, P, c.Radon, factor);
    c.B = RoundToHundredths(c.B * factor);
    ScaleStagePrices(q, factor);
    return P;
}

double ApplyIncomeStep(TQXDataObject &in, uint8_t v, double P, TQuickValues &q, TCostChain &c)
{
    double L = 0;
    P = ApplyVynos(&in, v, P, c.B, c.Income, L);
    if (c.Income)
        for (double *stage : {&q.CenaBezOpotrebeni, &q.CenaBezUprav, &q.CenaPoPamatce})
            *stage = RoundToHundredths((*stage + L) * 0.5);
    return P;
}

// The ownership share, last; the quick values' total.
double ApplyShareStep(TQXDataObject &in, uint8_t v, double KP, double P, TQuickValues &q, TCostChain &c)
{
    double factor = 1;
    P = ApplyVPodil(&in, v, P, c.Share, factor);
    ScaleStagePrices(q, factor);
    q.CC = P;
    q.NakladovaCena = WithoutKp(P, KP);
    return P;
}

void WriteChainFlags(TQXDataObject *out, const TCostChain &c)
{
    static const TQXItemRef monument("USED PAMATKA"), unfinished("USED NEDOSTAVBA"), wear("USED OPOTREBENI"),
        radon("USED RADON"), income("USED VYNOS"), share("USED VPODIL"), amoTable("Is amo table");
    const TQXItemView result(*out);
    result.SetBool(monument, c.Monument);
    result.SetBool(unfinished, c.Unfinished);
    result.SetBool(wear, c.WearAllowed);
    result.SetBool(radon, c.Radon);
    result.SetBool(income, c.Income);
    result.SetBool(share, c.Share);
    result.SetBool(amoTable, c.AmoTable);
}

void LinkAccessories(TQXMethod *method, const char *listName)
{
    TQXList *items = method->Data.GetList(listName);
    for (uint16_t i = 0; i < RowCount(items); ++i) {
        TQXDataObject *item = RowAt(items, i);
        auto *object = item ? dynamic_cast<TQXObject *>(item->GetBasic("Object")) : nullptr;
        if (object == nullptr)
            continue;
        if (method->Object)
            object->Data.SetDword("Part index", method->Object->Data.GetDword("Part index"));
        object->Review = method->Review;
        for (uint16_t m = 0; m < object->GetMethodCount(); ++m)
            object->GetMethod(m)->Review = method->Review;
    }
}

// The add-on records' checks, in the chain's order.
void CheckBuildingAddOns(TQXDataObject &in, TQXConsistList &list, uint8_t v)
{
    if (TQXDataObject *record = in.GetDataObject("Pamatka"))
        CheckPamatka(record, list, v);
    if (TQXDataObject *record = in.GetDataObject("Opotrebeni"))
        CheckOpotrebeni(record, list, v);
    if (TQXDataObject *record = in.GetDataObject("Radon"))
        CheckRadon(record, list);
    if (TQXDataObject *record = in.GetDataObject("VPodil"))
        CheckVPodil(record, list);
}

// Sum of the area rows, each rounded to hundredths; rows that are no number count as 0 (the
// check reports them), so a price is never NaN. Sets the formula flag.
double SumAreaRows(TQXDataObject &in, const char *list, bool &formula, bool skipInvalid)
{
    double sum = 0;
    TQXList *rows = in.GetList(list);
    for (uint16_t i = 0; i < RowCount(rows); ++i)
        if (TQXDataObject *row = RowAt(rows, i)) {
            TQXExpression &area = row->GetExpression("Plocha");
            if (area.IsTrueExpression())
                formula = true;
            const double x = RoundToHundredths(area.Evaluate());
            if (HasValue(x) || !skipInvalid)
                sum += x;
        }
    return sum;
}

const char *const AccessoryListNames[4] = {"Prislusenstvi objekty", "Prislusenstvi pozemky",
                                          "Prislusenstvi porosty", "Prislusenstvi bremena"};

TQXMethod *FirstMethodOfItem(TQXDataObject *item)
{
    auto *object = item ? dynamic_cast<TQXObject *>(item->GetBasic("Object")) : nullptr;
    return object && object->GetMethodCount() > 0 ? object->GetMethod(0) : nullptr;
}


namespace {

// The item's method when its own check passes; otherwise null, the item marked "Status" 0.
TQXMethod *CheckedMethodOfItem(TQXDataObject *item)
{
    TQXMethod *m = FirstMethodOfItem(item);
    TQXConsistList list;
    if (m)
        m->IsConsistent(list);
    if (m != nullptr && !list.IsError())
        return m;
    // not computed, it has no result: not the one of its last computation, which the reopened
    // document does not have
    if (m != nullptr)
        m->Result.SetDataClass(static_cast<TQXDataClass *>(nullptr));
    item->SetInt8("Status", 0);
    return nullptr;
}

}  // namespace

TAccessoryTotals ValueAccessories(TQXDataObject &in)
{
    TAccessoryTotals t;
    for (int l = 0; l < 4; ++l) {
        TQXList *items = in.GetList(AccessoryListNames[l]);
        for (uint16_t i = 0; i < RowCount(items); ++i) {
            TQXDataObject *item = RowAt(items, i);
            if (item == nullptr)
                continue;
            t.Any = true;
            TQXMethod *m = CheckedMethodOfItem(item);
            if (m == nullptr)
                continue;
            TQuickValues own;
            m->Calc(own);
            const double price = HasValue(own.CC) ? own.CC : 0;
            t.List[l] += price;
            t.Total += price;
            const double stages[4] = {own.NakladovaCena, own.CenaBezOpotrebeni, own.CenaPoPamatce,
                                      own.NakladovaBezOpotrebeni};
            for (int s = 0; s < 4; ++s)
                t.Stages[s] += HasValue(stages[s]) ? stages[s] : 0;
            item->SetInt8("Status", -1);
            item->SetDouble("Cena", price);
        }
    }
    return t;
}

double ValueOtherStructures(TQXMethod *method)
{
    static const char *const listName = "Prislusenstvi objekty";
    if (method->Data.TestData(listName) != QX_LIST)
        return 0;
    LinkAccessories(method, listName);
    TQXList *items = method->Data.GetList(listName);
    double total = 0;
    for (uint16_t i = 0; i < RowCount(items); ++i) {
        TQXDataObject *item = RowAt(items, i);
        if (item == nullptr)
            continue;
        TQXMethod *m = CheckedMethodOfItem(item);
        // a price the structure no longer has must not stay in its row
        if (m == nullptr) {
            item->SetDouble("Cena", 0);
            continue;
        }
        TQuickValues own;
        const double computed = m->Calc(own);
        const double price = HasValue(computed) ? computed : 0;
        item->SetInt8("Status", -1);
        item->SetDouble("Cena", price);
        total += price;
    }
    return total;
}

void AddAccessoryWarnings(TQXDataObject &in, TQXConsistList &list)
{
    static const char *const prefixes[] = {"Příslušenství - stavby - "_cz, "Příslušenství - pozemky - "_cz,
                                           "Příslušenství - porosty - "_cz, "Příslušenství - břemena - "_cz};
    for (int l = 0; l < 4; ++l) {
        TQXList *items = in.GetList(AccessoryListNames[l]);
        for (uint16_t i = 0; i < RowCount(items); ++i) {
            TQXMethod *m = FirstMethodOfItem(RowAt(items, i));
            if (m == nullptr)
                continue;
            TQXConsistList own;
            m->IsConsistent(own);
            for (unsigned k = 0; k < own.Count(); ++k) {
                const TQXConsistItem item = own.GetItem(k);
                TQXString text(prefixes[l]);
                text += item.Text;
                list.AddWarning(text, item.Where);
            }
        }
    }
}

double AccessoryShare(TQXDataObject &in, double amount)
{
    static const TQXItemRef numeratorItem("SPodil 1"), denominatorItem("SPodil 2");
    const TQXItemView unit(in);
    const uint32_t denominator = unit.Dword(denominatorItem) == 0 ? 1 : unit.Dword(denominatorItem);
    return RoundToHundredths(amount * unit.Dword(numeratorItem) / denominator);
}

TUnitAreas SumUnitAreas(TQXDataObject &in, bool withBT, bool withG, bool extraFromEveryList, bool skipInvalid)
{
    TUnitAreas a;
    a.A = SumAreaRows(in, "Plocha", a.Formula, skipInvalid);
    if (withBT) {
        a.B = SumAreaRows(in, "Plocha B", a.Formula, skipInvalid);
        a.T = SumAreaRows(in, "Plocha T", a.Formula, skipInvalid);
    }
    if (withG)
        a.G = SumAreaRows(in, "Plocha G", a.Formula, skipInvalid);
    const uint16_t bt = RowCount(in.GetList("Plocha B")) + RowCount(in.GetList("Plocha T"));
    const uint16_t g = RowCount(in.GetList("Plocha G"));
    a.Extra = ((withBT || extraFromEveryList) && bt > 0) || ((withG || extraFromEveryList) && g > 0);
    a.BU = RoundToHundredths(a.B * 0.17);
    a.TU = RoundToHundredths(a.T * 0.1);
    a.GU = RoundToHundredths(a.G * 0.8);
    a.C = a.A + a.BU + a.TU + a.GU;
    return a;
}

void WriteUnitAreas(TQXDataObject *out, const TUnitAreas &a, TQXDataObject &in, uint8_t D)
{
    static const TQXItemRef areaA("PP"), areaB("PP B"), areaT("PP T"), areaG("PP G"), countedB("PP BU"),
        countedT("PP TU"), countedG("PP GU"), counted("PP C"), extra("Is plochy ex"), withG("Is plocha G"),
        textB("Text B"), textT("Text T");
    static const TQXString balconies13("balkonů teras a pavlačí"_cz), balconies("balkonů"_cz),
        cellars13("sklepů a půd, ne místnosti"_cz), cellars("teras a sklepů"_cz);
    const TQXItemView result(*out);
    result.SetDouble(areaA, a.A);
    result.SetDouble(areaB, a.B);
    result.SetDouble(areaT, a.T);
    result.SetDouble(areaG, a.G);
    result.SetDouble(countedB, a.BU);
    result.SetDouble(countedT, a.TU);
    result.SetDouble(countedG, a.GU);
    result.SetDouble(counted, a.C);
    result.SetBool(extra, a.Extra);
    const bool g13 = IsVyhlaskaAtLeast(D, 13);
    result.SetBool(withG, g13 && RowCount(in.GetList("Plocha G")) > 0);
    result.SetString(textB, g13 ? balconies13 : balconies);
    result.SetString(textT, g13 ? cellars13 : cellars);
}

double WriteBankFigures(TQXMethod *method, TQXDataObject *out, double unitPrice, double basePrice, double OP,
                        double price, double wear, double builtUp)
{
    TQXDataObject &in = method->Data;
    const double kc = kCompletionFactor.Double(in);
    double U = unitPrice, RC = basePrice, VH = price;
    if (OP > 0) {
        U = RoundHalfUp(basePrice / OP);
        RC = RoundHalfUp(U * OP);
        VH = RC - RoundHalfUp(RC * wear * 0.01);
        price = VH;
    }
    static const TQXItemRef builtUpArea("BQ_ZP"), volume("BQ_OP"), unit("BQ_JCena"), unitCompleted("BQ_JCS"),
        completion("BQ_Rozestavenost"), age("BQ_Stari"), left("BQ_Dalsi zivotnost"), wearShare("BQ_Opotrebeni"),
        costCompleted("BQ_RCS"), valueCompleted("BQ_VHS"), cost("BQ_RCB"), value("BQ_VHB");
    const TQXItemView result(*out);
    result.SetDouble(builtUpArea, builtUp);
    result.SetDouble(volume, OP);
    result.SetDouble(unit, U);
    result.SetDouble(unitCompleted, U * kc);
    result.SetDouble(completion, kc * 100);
    result.SetWord(age, kWearAge.Word(in));
    result.SetWord(left, kWearLeft.Word(in));
    result.SetDouble(wearShare, wear);
    result.SetDouble(costCompleted, RoundToThousands(RC * kc));
    result.SetDouble(valueCompleted, RoundToThousands(VH * kc));
    const bool future = DocumentNumber(method, "Typ stavby") == 2;
    result.SetDouble(cost, future ? RoundToThousands(RC * kc) : RC);
    result.SetDouble(value, future ? RoundToThousands(VH * kc) : VH);
    return price;
}
