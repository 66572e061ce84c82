#include "SpzWorkData.h"

#include "VecnaThu.h"
#include "Cp1250.h"
#include "ExportNames.h"
#include "Posudek.h"
#include "PrepareData.h"
#include "PropertyTypes.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDefs.h"
#include "QXList.h"
#include "SpzFormat.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

TQXDataClass &SPZExtraClass()
{
    static DataItem items[] = {
        Stored("CISLO_ODHADU", QX_STRING), Stored("TITUL_PRED", QX_STRING), Stored("JMENO", QX_STRING),
        Stored("PRIJMENI", QX_STRING), Stored("SPOLECNOST", QX_STRING), Stored("OS_CISLO", QX_STRING),
        Stored("MESTO", QX_STRING), Stored("ULICE", QX_STRING), Stored("PSC", QX_STRING), Stored("IC", QX_STRING),
        Stored("DIC", QX_STRING), Stored("TELEFON", QX_STRING), Stored("FAX", QX_STRING), Stored("EMAIL", QX_STRING),
        Stored("POCET_STRAN", QX_WORD), Stored("MESTO_V_6P", QX_STRING), Stored("KRAJ_TXT", QX_STRING),
        Stored("OKRES_TXT", QX_STRING), Stored("OBEC_TXT", QX_STRING), Stored("KU_TXT", QX_STRING),
        Stored("KU", QX_STRING), Stored("KOD_KU", QX_DWORD), Stored("PARCELY", QX_STRING), Stored("STAVBY", QX_STRING),
        Stored("ZASTAVENO", QX_STRING), Stored("POCET_BJ", QX_WORD), Stored("POCET_NBJ", QX_WORD),
        Stored("POCET_PP", QX_WORD), Stored("POCET_NP", QX_WORD), Stored("SOUHRN_BYT_DUM", QX_STRING),
        Stored("SOUHRN_BYT_CISLO", QX_STRING), Stored("SOUHRN_BYT_TYP", QX_STRING), Stored("SOUHRN_BYT_PP", QX_DOUBLE),
        Stored("SOUHRN_BYT_BALKON", QX_DOUBLE), Stored("SOUHRN_BYT_TERASA", QX_DOUBLE),
        Stored("SOUHRN_BYT_SKLAD", QX_DOUBLE), Stored("SOUHRN_BYT_GARAZ", QX_DOUBLE),
        Stored("SOUHRN_BYT_ZAHRADA", QX_DOUBLE), Stored("SOUHRN_BYT_PPCELKEM", QX_DOUBLE),
        Stored("SOUHRN_BYT_OC", QX_DOUBLE), Stored("SOUHRN_NEBYT_DUM", QX_STRING),
        Stored("SOUHRN_NEBYT_CISLO", QX_STRING), Stored("SOUHRN_NEBYT_TYP", QX_STRING),
        Stored("SOUHRN_NEBYT_PP", QX_DOUBLE), Stored("SOUHRN_NEBYT_BALKON", QX_DOUBLE),
        Stored("SOUHRN_NEBYT_TERASA", QX_DOUBLE), Stored("SOUHRN_NEBYT_SKLAD", QX_DOUBLE),
        Stored("SOUHRN_NEBYT_GARAZ", QX_DOUBLE), Stored("SOUHRN_NEBYT_ZAHRADA", QX_DOUBLE),
        Stored("SOUHRN_NEBYT_PPCELKEM", QX_DOUBLE), Stored("SOUHRN_NEBYT_OC", QX_DOUBLE),
        Stored("SOUHRN_DUM_TYP", QX_STRING), Stored("SOUHRN_DUM_PP", QX_DOUBLE), Stored("SOUHRN_DUM_GARAZ", QX_WORD),
        Stored("SOUHRN_DUM_ZAHRADA", QX_DOUBLE), Stored("SOUHRN_DUM_OP", QX_DOUBLE), Stored("SOUHRN_DUM_ZP", QX_DOUBLE),
        Stored("Rozpocet", QX_DOUBLE), Stored("DATUM VYHOTOVENI", QX_STRING), Stored("OC SS", QX_DOUBLE),
        Stored("VECNA POZ SS", QX_DOUBLE), Stored("VECNA POZ BS", QX_DOUBLE), {},
    };
    static auto *cls = new TQXDataClass("DC_SPZ_EXTRA", 0, items, 0, [](TQXDataObject *o) {
        o->SetWord("SOUHRN_DUM_GARAZ", 0);
        o->SetWord("POCET_STRAN", 0);
    });
    return *cls;
}

TQXDataClass &XmlPackClass()
{
    static DataItem items[] = {
        Stored("ListyVlastnictvi", QX_LIST, TQXDataClass::FindDataClass("DC_PART")),
        Stored("ReprodukcniHodnotaCelkem", QX_DOUBLE), Stored("ReprodukcniHodnotaHlavniStavby", QX_DOUBLE),
        Stored("Opotrebeni", QX_DOUBLE), Stored("StavebneTechnickyStav", QX_DWORD), Stored("Vytapeni", QX_DWORD),
        Stored("RatingRizika", QX_DWORD), Stored("PolohaVObci", QX_DWORD), Stored("ProdejnostNemovitosti", QX_DWORD),
        Stored("EnergetickyPrukazStavby", QX_DWORD), Stored("ZpusobProvedeniVystavby", QX_DWORD),
        Stored("RelevantnostRozpoctu", QX_DWORD), Stored("ZapocitatelnaPlocha", QX_DOUBLE),
        Stored("JednotkovaCenaZapPlochy", QX_DOUBLE), Stored("HodnotaGarazi", QX_DOUBLE),
        Stored("HodnotaVenkovnichUprav", QX_DOUBLE), Stored("ProcentoVenkovnichUprav", QX_DOUBLE), {},
    };
    static auto *cls = new TQXDataClass("DC_XMLPACK", 0, items);
    return *cls;
}

// The method data of another variant may lack an item: it reads as no value.
TQXString TextOf(TQXDataObject *o, const char *item)
{
    return o != nullptr && o->TestData(item) == QX_STRING ? o->GetString(item) : TQXString();
}

double NumberOf(TQXDataObject *o, const char *item)
{
    return o != nullptr && o->TestData(item) == QX_DOUBLE ? o->GetDouble(item) : NAN;
}

uint32_t DwordOf(TQXDataObject *o, const char *item)
{
    return o != nullptr && o->TestData(item) == QX_DWORD ? o->GetDword(item) : 0xFFFFFFFF;
}

uint8_t ByteOf(TQXDataObject *o, const char *item)
{
    return o != nullptr && o->TestData(item) == QX_BYTE ? o->GetByte(item) : 0xFF;
}

bool BoolOf(TQXDataObject *o, const char *item)
{
    return o != nullptr && o->TestData(item) == QX_BOOL && o->GetBool(item);
}

TQXList *ListOf(TQXDataObject *o, const char *item)
{
    return o != nullptr && o->TestData(item) == QX_LIST ? o->GetList(item) : nullptr;
}

template <typename Visit>
void ForEachRow(TQXList *list, Visit visit)
{
    for (uint16_t i = 0; list && i < list->GetSize(); ++i)
        if (auto *o = dynamic_cast<TQXDataObject *>(list->GetItem(i)))
            visit(o);
}

TQXString PragueInCapitals(const TQXString &text)
{
    return text == TQXString("Hl.m. Praha") ? TQXString("HLAVNÍ MĚSTO PRAHA"_cz) : text;
}

void FillExpert(TQXDataObject &d, TQXDataObject *w)
{
    TExpertOptionsProc proc = GetBQExpertOptionsProc();
    TQXDataObject *e = proc ? proc(&d) : nullptr;
    if (e == nullptr)
        return;
    const std::pair<const char *, const char *> items[] = {
        {"TITUL_PRED", "Znalec.Titul pred"}, {"JMENO", "Znalec.Jmeno"}, {"PRIJMENI", "Znalec.Prijmeni"},
        {"SPOLECNOST", "Znalec.Spolecnost"}, {"ULICE", "Znalec.Ulice"},   {"MESTO", "Znalec.Mesto"},
        {"PSC", "Znalec.PSC"},               {"MESTO_V_6P", "Město v 6 pádě"_cz}, {"OS_CISLO", "Os cislo"},
        {"IC", "IC"},                        {"DIC", "DIC"},              {"TELEFON", "Telefon"},
        {"FAX", "Fax"},                      {"EMAIL", "e-mail"},
    };
    for (const auto &[target, source] : items)
        w->SetString(target, TextOf(e, source));
}

void Join(TQXString &text, const TQXString &part, const char *separator)
{
    if (!text.IsEmpty())
        text += separator;
    text += part;
}

void FillLand(TQXDataObject *land, TQXDataObject *w)
{
    TQXString parcels, builtUp, buildings;
    ForEachRow(ListOf(land, "Pozemky"), [&](TQXDataObject *p) {
        const TQXString number = TextOf(p, "Parcelní číslo.PC"_cz);
        if (!number.IsEmpty())
            Join(BoolOf(p, "Zastavěno"_cz) ? builtUp : parcels, number, ", ");
    });
    // the bank's field holds fewer than 62 characters: a line that does not fit is left out
    ForEachRow(ListOf(land, "Ostatni stavby"), [&](TQXDataObject *b) {
        if (IsBlankOtherStructure(*b))
            return;
        TQXString line = TextOf(b, "Nazev");
        line += ", ";
        line += TextOf(b, "PC");
        if (buildings.Length() + line.Length() < 62)
            Join(buildings, line, "; ");
    });
    w->SetString("STAVBY", buildings);
    w->SetString("PARCELY", parcels);
    w->SetString("ZASTAVENO", builtUp);
}

// The summary of a flat ("BYT") or a non-residential unit ("NEBYT") from its valuation; the
// unit's house and number texts change places between the two.
void FillUnitSummary(TQXDataObject &d, TQXMethod *building, TQXDataObject *w, const std::string &kind)
{
    if (building == nullptr)
        return;
    TQXDataObject *in = &building->Data;
    TQXDataObject *out = &building->Result;
    const auto item = [&](const char *name) { return "SOUHRN_" + kind + "_" + name; };
    const bool flat = kind == "BYT";
    w->SetString(item("DUM").c_str(), TextOf(in, flat ? "CpCj" : "Podlazi txt"));
    w->SetString(item("CISLO").c_str(), TextOf(in, flat ? "Podlazi txt" : "CpCj"));
    w->SetString(item("TYP").c_str(), ByteOf(in, "SelTyp txt") == 99 ? TQXString("jiný"_cz) : TextOf(in, "Typ txt"));
    const std::pair<const char *, const char *> areas[] = {{"PP", "PPB"},      {"BALKON", "PPL"}, {"TERASA", "PPT"},
                                                           {"SKLAD", "PPS"},   {"ZAHRADA", "PPZ"}, {"PPCELKEM", "PPC"}};
    for (const auto &[target, source] : areas)
        w->SetDouble(item(target).c_str(), NumberOf(out, source));
    const uint32_t garage = DwordOf(in, "AdditionalBQ.Garaz");
    w->SetDouble(item("GARAZ").c_str(), garage == 0xFFFFFFFF ? 0.0 : static_cast<double>(garage));
    w->SetDouble(item("OC").c_str(), d.GetDouble("Obvykla cena SS"));
}

void FillHouseSummary(TQXMethod *building, TQXDataObject *land, TQXDataObject *w)
{
    if (building != nullptr) {
        TQXDataObject *a = building->Data.TestData("AdditionalBQ") == QX_DATAOBJECT
                               ? building->Data.GetDataObject("AdditionalBQ")
                               : nullptr;
        w->SetString("SOUHRN_DUM_TYP", ByteOf(a, "SelTyp domku") == 99 ? TQXString("jiný"_cz) : TextOf(a, "Typ domku"));
        w->SetDouble("SOUHRN_DUM_PP", NumberOf(a, "PP obytna"));
        w->SetWord("SOUHRN_DUM_GARAZ", static_cast<uint16_t>(DwordOf(a, "Garaz") & 0xFFFF));
        w->SetDouble("SOUHRN_DUM_OP", NumberOf(a, "Obestaveny prostor"));
        w->SetDouble("SOUHRN_DUM_ZP", NumberOf(a, "Zastavena plocha"));
        if (BoolOf(a, "IsRozpocet"))
            w->SetDouble("Rozpocet", NumberOf(a, "Rozpocet"));
    }
    if (land != nullptr)
        w->SetDouble("SOUHRN_DUM_ZAHRADA", NumberOf(land, "Plocha celkem"));
}

struct TAreaSums {
    double Area = 0, Balcony = 0, Cellar = 0, Garden = 0, Adjusted = 0, Price = 0;
};

void AddUnits(TQXList *units, const std::string &priceItem, bool areaOnly, TAreaSums &sums)
{
    ForEachRow(units, [&](TQXDataObject *u) {
        sums.Area += NumberOf(u, "Plocha");
        if (!areaOnly) {
            sums.Balcony += NumberOf(u, "Plocha balkon");
            sums.Cellar += NumberOf(u, "Plocha sklep");
            sums.Garden += NumberOf(u, "Plocha zahrada");
            sums.Adjusted += NumberOf(u, "Upravena plocha");
        }
        const double price = NumberOf(u, priceItem.c_str());
        if (!std::isnan(price))
            sums.Price += price;
    });
}

void SetOverviewSummary(TQXDataObject *w, const std::string &kind, const TAreaSums &sums)
{
    const auto item = [&](const char *name) { return "SOUHRN_" + kind + "_" + name; };
    for (const char *text : {"DUM", "CISLO", "TYP"})
        w->SetString(item(text).c_str(), TQXString());
    const std::pair<const char *, double> values[] = {
        {"PP", sums.Area},         {"BALKON", sums.Balcony},     {"SKLAD", sums.Cellar}, {"ZAHRADA", sums.Garden},
        {"PPCELKEM", sums.Adjusted}, {"OC", sums.Price},          {"TERASA", 0},          {"GARAZ", 0},
    };
    for (const auto &[name, value] : values)
        w->SetDouble(item(name).c_str(), value);
}

uint16_t Count(TQXList *list)
{
    return list ? list->GetSize() : 0;
}

}  // namespace

TSPZUnitSelection::TSPZUnitSelection() : Overview("Přehled jednotek"_cz), ValueItem("VHB"), PriceItem("OCB") {}

void RegisterSPZClasses()
{
    TQXDataClass::RegisterDataClass(&SPZExtraClass());
    TQXDataClass::RegisterDataClass(&XmlPackClass());
}

void UnRegisterSPZClasses()
{
    TQXDataClass::UnRegisterDataClass(&XmlPackClass());
    TQXDataClass::UnRegisterDataClass(&SPZExtraClass());
}

TQXDataClass *GetSPZExtraClass() { return &SPZExtraClass(); }

TQXDataClass *GetXmlPackClass() { return &XmlPackClass(); }

TQXMethod *GetFirstMethodOfSectionGroup(TQXReview *review, const char *groupCode)
{
    if (review == nullptr)
        return nullptr;
    for (uint16_t i = 0; i < review->GetObjectCount(); ++i) {
        TQXObject *object = review->GetObject(i);
        if (object == nullptr || object->Section == nullptr || object->Section->GroupCode != groupCode)
            continue;
        return object->GetMethodCount() > 0 ? object->GetMethod(0) : nullptr;
    }
    return nullptr;
}

std::unique_ptr<TQXDataObject> MakeSPZWorkData(TQXReview *review, TQXDataObject *prepared,
                                               TSPZUnitSelection &selection)
{
    std::unique_ptr<TQXDataObject> w(TQXDataClassObject::CreateDCO(&SPZExtraClass()));
    TQXDataObject &d = review->Data;
    const uint32_t t = d.GetWord("Typ nemovitosti");
    FillExpert(d, w.get());

    w->SetString("KRAJ_TXT", PragueInCapitals(TextOf(prepared, "Kraj txt")));
    w->SetString("OKRES_TXT", PragueInCapitals(TextOf(prepared, "Okres txt")));
    w->SetString("OBEC_TXT", TextOf(prepared, "Obec txt"));
    w->SetString("KU_TXT", TextOf(prepared, "Ku txt"));
    w->SetDword("KOD_KU", DwordOf(prepared, "Kód KU"_cz));
    w->SetString("CISLO_ODHADU", MakeExportFileName(review, TQXString(), TQXString(), false));

    TQXMethod *landMethod = GetFirstMethodOfSectionGroup(review, "SG_POZEMKY");
    TQXDataObject *land = landMethod ? &landMethod->Data : nullptr;
    FillLand(land, w.get());

    // a commercial property's valuation gives no floors or units: the file says none rather
    // than the items' no-value (a floor sum of 65534)
    w->SetWord("POCET_PP", 0);
    w->SetWord("POCET_NP", 0);
    w->SetWord("POCET_BJ", 5);
    w->SetWord("POCET_NBJ", 5);
    if (GetPropertyTypeGroup(t) != PTG_COMMERCIAL) {
        TQXMethod *building = GetFirstMethodOfSectionGroup(review, "SG_OBJEKTY");
        // counted as the page and the valuation count them
        const TFloorCounts floors = CountFloors(building ? ListOf(&building->Data, "Podlazi") : nullptr);
        w->SetWord("POCET_PP", floors.Below);
        w->SetWord("POCET_NP", floors.Above);
        if (IsSPZFamilyHouse(t))
            FillHouseSummary(building, land, w.get());
        uint16_t flats = 0, others = 0;
        if (IsSPZFlat(t)) {
            flats = 1;
            FillUnitSummary(d, building, w.get(), "BYT");
        }
        if (IsSPZNonResidential(t)) {
            others = 1;
            FillUnitSummary(d, building, w.get(), "NEBYT");
        }
        if (IsSPZApartmentBuilding(t)) {
            switch (d.GetDword("Typ stavby")) {
            case 0: selection.Overview = "Přehled jednotek"_cz, selection.ValueItem = "VHS", selection.PriceItem = "OCS"; break;
            case 1: selection.Overview = "Přehled jednotek"_cz, selection.ValueItem = "VHB", selection.PriceItem = "OCB"; break;
            case 2: selection.Overview = "Přehled jednotek BS"_cz, selection.ValueItem = "VHS", selection.PriceItem = "OCS"; break;
            default: break;
            }
            TQXDataObject *u = d.TestData(selection.Overview.c_str()) == QX_DATAOBJECT
                                   ? d.GetDataObject(selection.Overview.c_str())
                                   : nullptr;
            TAreaSums flatSums, otherSums;
            AddUnits(ListOf(u, "Byty"), selection.PriceItem, false, flatSums);
            AddUnits(ListOf(u, "Nebyty"), selection.PriceItem, false, otherSums);
            AddUnits(ListOf(u, "Garaze"), selection.PriceItem, true, otherSums);
            flats = Count(ListOf(u, "Byty"));
            others = static_cast<uint16_t>(Count(ListOf(u, "Nebyty")) + Count(ListOf(u, "Garaze")));
            SetOverviewSummary(w.get(), "BYT", flatSums);
            SetOverviewSummary(w.get(), "NEBYT", otherSums);
        }
        w->SetWord("POCET_BJ", std::max<uint16_t>(flats, 5));
        w->SetWord("POCET_NBJ", std::max<uint16_t>(others, 5));
        w->SetWord("POCET_STRAN", 0);
    }

    w->SetString("DATUM VYHOTOVENI", d.GetString("Datum vyhotovení"_cz));
    w->SetDouble("OC SS", d.GetDouble("Obvykla cena SS"));
    w->SetDouble("VECNA POZ SS", d.GetDouble("Vecna poz SS"));
    w->SetDouble("VECNA POZ BS", d.GetDouble("Vecna poz BS"));
    return w;
}
