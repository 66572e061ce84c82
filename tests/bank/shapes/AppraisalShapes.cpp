#include "AppraisalShapes.h"

#include "BankWindowFixture.h"
#include "SpzAppraisals.h"

#include "Comparative.h"
#include "Cp1250.h"
#include "FloorSheets.h"
#include "KVAElements.h"
#include "KindFrameLayout.h"
#include "Ki.h"
#include "Posudek.h"
#include "QXDataObject.h"
#include "QXExpression.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "RulesTestSupport.h"
#include "SpzWorkData.h"
#include "ThuUnits.h"
#include "UnitComparison.h"
#include "UnitOverviewEdit.h"
#include "Vyhlaska.h"
#include "BankReview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace appraisalshapes {

namespace {
// The land's method with two parcels priced by the unit price typed on each, no comparables.
TQXMethod *AddLandOfTwoParcels(TQXReview &review)
{
    TQXMethod *land = bankhouses::AddObject(review, "SG_POZEMKY", false, "Pozemky")->GetMethod(0);
    land->Used = true;
    for (const auto &[number, area] : {std::pair{"567", 600.0}, std::pair{"568", 300.0}}) {
        TQXDataObject *parcel = AddRow(land->Data, "Pozemky");
        parcel->SetString("Parcelní číslo.PC"_cz, number);
        parcel->SetDouble("Rozloha", area);
        parcel->SetDouble("Jednotková cena"_cz, 3000);
    }
    return land;
}

// The comparison of two priced comparables and one the user added and left empty.
TQXMethod *AddComparisonWithAnEmptyOne(TQXReview &review)
{
    TQXMethod *compared = bankhouses::AddObject(review, "SG_POROVNANI", false, "Porovnání")->GetMethod(0);
    compared->Used = true;
    TQXDataObject &in = compared->Data;
    in.SetByte("Typ srovnani", 1);
    for (const char *area : {"Plocha", "Vymera", "Zastavena plocha", "OP"})
        in.SetDouble(area, 130);
    for (const auto &[name, price, area] :
         {std::tuple{"Dům v Kuřimi", 2900000.0, 130.0}, std::tuple{"Dům v Lipůvce", 3400000.0, 150.0}}) {
        TQXDataObject *c = AddRow(in, "Seznam");
        c->SetString("Nazev", Utf8ToQX(name));
        c->SetDouble("Cena", price);
        c->SetDouble("Plocha", area);
        c->SetDouble("OP", area);
    }
    // a description only clicked into: what the text control stores of an empty text
    TQXDataObject *first = dynamic_cast<TQXDataObject *>(in.GetList("Seznam")->GetItem(0));
    first->GetRichText("Popis")->SetRtf("{\\rtf1\\ansi\\ansicpg1250\\deff0\\pard\\plain\\f0\\fs18\\par}");
    AddRow(in, "Seznam");
    return compared;
}

// A house's income method at 6,3 %, let for 95 %, its maintenance 1,5 % of a reproduction cost of
// 1 000 000 Kč; no rent rows yet.
TQXDataObject &AddIncomeMethod(TQXReview &review)
{
    TQXMethod *income = bankhouses::AddObject(review, "SG_VYNOSY", false, "Výnos")->GetMethod(0);
    income->Used = true;
    TQXDataObject &rent = income->Data;
    rent.SetDouble("Urok", 6.3);
    rent.SetDouble("Procento pronajmuti", 95);
    rent.SetDouble("Reprodukci cena", 1000000);
    rent.SetDouble("Udrzba P", 1.5);
    rent.SetBool("Is udrzba P", true);
    return rent;
}

// The income of the house's rent rows: a flat, an office and a row whose kind nobody chose.
void AddIncome(TQXReview &review)
{
    TQXDataObject &rent = AddIncomeMethod(review);
    const struct {
        const char *Name;
        uint32_t Kind;
        double Area, Rent;
    } rows[] = {{"Byt v přízemí", 0, 100, 2150}, {"Kancelář v patře", 1, 40, 1800}, {"Sklep", 0xFFFFFFFF, 20, 600}};
    for (const auto &r : rows) {
        TQXDataObject *row = AddRow(rent, "Vynosy");
        row->SetString("Nazev", Utf8ToQX(r.Name));
        if (r.Kind != 0xFFFFFFFF)
            row->SetDword("Typ", r.Kind);
        row->SetDouble("Vymera", r.Area);
        row->SetDouble("JCena", r.Rent);
        row->SetDouble("Hodnota", r.Area * r.Rent);
    }
}

// A family house of the decree's variant, whose bank figure is its price, with its land, the
// comparison and the income.
void DecreeHouse(TQXReview &review)
{
    TQXObject *house = bankhouses::AddHouse(review, 3, false, true);
    TQXDataObject &in = house->GetMethod(0)->Data;
    in.SetString("AdditionalBQ.Typ domku", "patrový"_cz);
    in.SetDword("AdditionalBQ.Garaz", 1);
    in.SetDouble("AdditionalBQ.PP obytna", 142.5);
    in.SetDouble("AdditionalBQ.Obestaveny prostor", 612.3);
    in.SetDouble("AdditionalBQ.Zastavena plocha", 98.2);
    AddLandOfTwoParcels(review);
    AddComparisonWithAnEmptyOne(review);
    AddIncome(review);
}

// The same house of a document that gives no usual price.
void HouseWithoutUsualPrice(TQXReview &review)
{
    DecreeHouse(review);
    review.Data.SetDouble("Obvykla cena SS", 0);
}

// A house whose own list of other structures holds two garages valued there, each a whole
// object of the decree's variant, which its row owns as a read file's row does.
void HouseWithStructures(TQXReview &review)
{
    DecreeHouse(review);
    TQXMethod *house = dynamic_cast<TQXObject *>(review.Objects(false)->GetItem(0))->GetMethod(0);
    // a garage with two marks on its equipment rows fails its check
    const struct {
        const char *Name;
        int N;
        bool Complete, OwnList;
    } structures[] = {{"Garáž u domu", 5, true, true},
                      {"Dílna u domu", 8, true, true},
                      {"Garáž před domem", 5, false, true},
                      {"Garáž za domem", 5, false, false}};
    for (const auto &[name, n, complete, ownList] : structures) {
        std::unique_ptr<TQXObject> structure(bankhouses::AddHouse(review, n, false, complete));
        review.Objects(false)->Extract(structure.get());
        structure->SetSection(review.Methodology->FindSectionByGroup("SG_OSTATNI"));
        structure->Data.SetString("Name", Utf8ToQX(name));
        TQXMethod *m = structure->GetMethod(0);
        m->SetVariant(TQXRegReviewHierarchy::FindVariant("Garáž BQK"_cz));
        m->Used = true;
        if (!ownList) {
            review.Objects(false)->Insert(structure.release());
            continue;
        }
        TQXDataObject *row = AddRow(house->Data, "Prislusenstvi objekty");
        TQXDataClassObject carrier(house->Data.GetListClass("Prislusenstvi objekty"));
        carrier.SetString("Name", Utf8ToQX(name));
        carrier.SetBasic("Object", structure.get());
        row->Assign(&carrier);
    }
}

// A commercial property: its building, and among its other structures a garage of the decree's
// variant, whose bank figure is its price too, beside the land.
void CommercialWithAGarage(TQXReview &review)
{
    DecreeHouse(review);
    TQXObject *garage = bankhouses::AddHouse(review, 7, false, true);
    garage->SetSection(review.Methodology->FindSectionByGroup("SG_OSTATNI"));
    garage->Data.SetString("Name", "Garáž u budovy"_cz);
    TQXMethod *m = garage->GetMethod(0);
    m->SetVariant(TQXRegReviewHierarchy::FindVariant("Garáž BQK"_cz));
    m->Used = true;
}

// Farmland of two cultures, an arable field and a meadow, each of one parcel of the appraisal's
// ownership sheet valued by every method its section offers.
void FarmlandOfArableAndMeadow(TQXReview &review)
{
    // the district the BPEJ comparison reads is the sheet's cadastral area, as its page sets both
    TQXDataObject *sheet = dynamic_cast<TQXDataObject *>(review.Data.GetList("Listy vlastnictvi")->GetItem(0));
    sheet->SetDword("KU", sheet->GetDword("Kód KU"_cz));
    const struct {
        const char *Group, *Name, *Number;
        uint32_t Bpej, Area;
    } cultures[] = {{"SG_ORNA_PUDA", "Pole za humny", "1250", 100, 5400},
                    {"SG_TRAVNI_POROST", "Louka u potoka", "1251", 112, 2100}};
    for (const auto &c : cultures) {
        TQXObject *field = bankhouses::AddObject(review, c.Group, false, c.Name);
        for (uint16_t m = 0; m < field->GetMethodCount(); ++m) {
            TQXMethod *method = field->GetMethod(m);
            method->Used = true;
            TQXDataObject *parcel = AddRow(method->Data, "Pozemky");
            parcel->SetString("PCKmen", c.Number);
            parcel->SetDword("Vymera", c.Area);
            parcel->SetDword("BPEJ", c.Bpej);
            parcel->SetByte("Druh", 1);
        }
    }
}

}  // namespace

void Complete(TQXReview &review)
{
    TQXDataObject &d = review.Data;
    d.SetString("Ucel oceneni", "zajištění úvěru"_cz);
    banktest::AnswerReasoningAndRisks(d);
    d.SetByte("Vytapeni", 1);
    d.SetDword("Poloha v obci", 11);
}

void AddComparison(TQXReview &review)
{
    TQXMethod *compared = bankhouses::AddObject(review, "SG_POROVNANI", false, "Porovnání")->GetMethod(0);
    compared->Used = true;
    compared->Data.SetBool("Plochy automaticky", true);
    for (const char *area : {"Plocha", "Vymera", "Zastavena plocha", "OP"})
        compared->Data.SetDouble(area, 130);
    for (const auto &[price, area] : {std::pair{2900000.0, 130.0}, std::pair{3400000.0, 150.0}}) {
        TQXDataObject *c = AddRow(compared->Data, "Seznam");
        c->SetDouble("Cena", price);
        c->SetDouble("Plocha", area);
        c->SetDouble("OP", area * 4);
    }
    // the coefficients the page gives a new comparison
    ApplyCoefficientSet(compared->Data, TCoefficientSet::Buildings);
}

void AddLand(TQXReview &review)
{
    bankhouses::AddObject(review, "SG_POZEMKY", false, "Pozemky")->GetMethod(0)->Used = true;
}

void PriceTheBuilding(TQXDataObject &in)
{
    TQXDataObject *ground = dynamic_cast<TQXDataObject *>(in.GetList("Podlazi")->GetItem(0));
    ground->SetExpression("Plocha", TQXExpression(TQXString("98,2")));
    TQXDataObject *room = AddRow(*ground, "Jednotky");
    room->SetExpression("Plocha", TQXExpression(TQXString("142,5")));
    room->SetByte("Typ_vymery", 0);
    room->SetDouble("Prepoctena_plocha", 142.5);
    // a volume of hundredths gives the price haléře
    AddRow(in, "OP")->SetExpression("OP", TQXExpression(TQXString("12*10*6,53")));
    WriteFloorTotals(in, ComputeFloorTotals(in));
    banktest::PriceByUnitPrice(in);
    in.SetString("Opotrebeni.Rok", "1985");
    in.SetWord("Opotrebeni.Stari", 41);
    in.SetWord("Opotrebeni.Dalsi zivotnost", 59);
    in.SetWord("Opotrebeni.Celkova zivotnost", 100);
}

void House(TQXReview &review)
{
    TQXDataObject &d = review.Data;
    d.SetString("Datum dokonceni", "1985");
    TQXMethod *house = spzappraisals::AddBuilding(review);
    TQXDataObject &in = house->Data;
    // the bank's own wording beside the default type id: opening the page must keep it
    in.SetString("AdditionalBQ.Typ domku", "patrový"_cz);
    in.SetDword("AdditionalBQ.Garaz", 1);
    PriceTheBuilding(in);
    AddLand(review);
    AddComparison(review);
    TQXDataObject &rent = AddIncomeMethod(review);
    TQXDataObject *row = AddRow(rent, "Vynosy");
    row->SetString("Nazev", "Nájem domu"_cz);
    row->SetDouble("Hodnota", 215000);
    row->SetDouble("Vymera", 100);
    row->SetDouble("JCena", 2150);
}

void ApartmentBuildingByUnits(TQXReview &review)
{
    spzappraisals::ApartmentBuilding(review);
    PriceTheBuilding(GetFirstMethodOfSectionGroup(&review, "SG_OBJEKTY")->Data);
    // the objects the section pages would otherwise add as they open
    bankhouses::AddObject(review, "SG_POZEMKY", false, "Pozemky")->GetMethod(0)->Used = true;
    bankhouses::AddObject(review, "SG_POROVNANI", false, "Porovnání")->GetMethod(0)->Used = true;
    TQXMethod *income = bankhouses::AddObject(review, "SG_VYNOSY", false, "Výnos")->GetMethod(0);
    income->Used = true;
    TQXDataObject *size = AddRow(income->Data, "Koef byty velikost");
    size->SetInt32("Od", 0);
    size->SetInt32("Do", 1000);
    size->SetDouble("Hodnota", 1);
    TQXDataObject &overview = *review.Data.GetDataObject("Přehled jednotek"_cz);
    TQXDataObject *type = AddRow(overview, "Typy bytu");
    type->SetWord("Id", 1);
    type->SetString("Nazev", "byt");
    for (const auto &[item, value] : {std::pair{"Procento pronajmuti", 95.0}, std::pair{"Naklady P", 0.0},
                                      std::pair{"ON", 100.0}, std::pair{"Urok", 5.0}})
        type->SetDouble(item, value);
    TQXList *flats = overview.GetList("Byty");
    for (uint16_t i = 0; i < flats->GetSize(); ++i) {
        auto *flat = dynamic_cast<TQXDataObject *>(flats->GetItem(i));
        flat->SetWord("Typ prostoru", 1);
        flat->SetBool("Present", i == 0);
    }
    auto *flat = dynamic_cast<TQXDataObject *>(flats->GetItem(0));
    flat->SetDouble("Plocha", 60);
    flat->SetDouble("Plocha sklep", 7.5);
    flat->SetDouble("Plocha balkon", 0);
    RecomputeBQUnitAreas(*flat);
    flat->SetDouble("ON", 2258.82);
    for (const char *list : {"Nebyty", "Garaze"})
        for (uint16_t i = 0; i < overview.GetList(list)->GetSize(); ++i)
            dynamic_cast<TQXDataObject *>(overview.GetList(list)->GetItem(i))->SetBool("Present", false);
}

void ApartmentBuildingByUnitCostsOf(TQXReview &review, uint32_t basis)
{
    spzappraisals::ApartmentBuilding(review);
    TQXDataObject &in = GetFirstMethodOfSectionGroup(&review, "SG_OBJEKTY")->Data;
    PriceTheBuilding(in);
    in.SetDword("Typ_vypoctuBD", basis);
    // the objects the section pages would otherwise add as they open
    bankhouses::AddObject(review, "SG_POZEMKY", false, "Pozemky")->GetMethod(0)->Used = true;
    bankhouses::AddObject(review, "SG_POROVNANI", false, "Porovnání")->GetMethod(0)->Used = true;
    TQXDataObject &overview = *review.Data.GetDataObject("Přehled jednotek"_cz);
    auto *flat = dynamic_cast<TQXDataObject *>(overview.GetList("Byty")->GetItem(0));
    flat->SetDouble("Plocha", 60);
    flat->SetDouble("Plocha sklep", 7.5);
    flat->SetDouble("Plocha balkon", 0);
    RecomputeBQUnitAreas(*flat);
    flat->SetDouble("JRC", 30000);
    flat->SetDouble("Opotrebeni", 20);
    flat->SetDouble("Rozestavenost", 100);
    RecomputeUnit(*flat, TUnitEdit::UnitPrice, false, false);
}

void EngineeringStructureOf(TQXReview &review, bool completeWear)
{
    TQXMethod *road = bankhouses::AddObject(review, "SG_OBJEKTY", false, "Komunikace")->GetMethod(0);
    road->SetVariant(TQXRegReviewHierarchy::FindVariant("Ing stavba BQK"));
    road->Used = true;
    TQXDataObject &in = road->Data;
    in.SetByte("Typ", 1);
    in.SetExpression("Mnozstvi", TQXExpression(TQXString("120")));
    in.SetDouble("Jed cena", 1500);
    in.SetByte("Opotrebeni.Opotrebeni typ", 0);
    in.SetString("Opotrebeni.Rok", "2016");
    in.SetWord("Opotrebeni.Stari", 10);
    in.SetWord("Opotrebeni.Celkova zivotnost", 50);
    if (completeWear) {
        in.SetWord("Opotrebeni.Rok v", 2016);
        in.SetWord("Opotrebeni.Dalsi zivotnost", 40);
    }
    using rulestest::OfferedIds;
    const std::vector<uint32_t> offered = OfferedIds(GetObjectSkpSelItems(road));
    for (uint32_t code : OfferedIds(GetSkpSelItems(GetVyhlaskaOfMethod(road))))
        if (std::find(offered.begin(), offered.end(), code) == offered.end()) {
            in.SetDword("KP.Sel Ki", code);
            break;
        }
}

void EngineeringStructure(TQXReview &review)
{
    EngineeringStructureOf(review, true);
}

void ApartmentBuildingOfUnits(TQXReview &review)
{
    ApartmentBuildingByUnitCostsOf(review, 0);
    TQXDataObject &overview = *review.Data.GetDataObject("Přehled jednotek"_cz);
    for (const auto &[types, price] : {std::pair{"Typy nebytu", 30000.0}, std::pair{"Typy garazi", 250000.0}}) {
        TQXDataObject *type = AddRow(overview, types);
        type->SetWord("Id", 1);
        type->SetString("Nazev", "typ");
        type->SetDouble("UJC", price);
    }
    for (const char *list : {"Byty", "Nebyty", "Garaze"})
        for (uint16_t i = 0; i < overview.GetList(list)->GetSize(); ++i) {
            auto *unit = dynamic_cast<TQXDataObject *>(overview.GetList(list)->GetItem(i));
            unit->SetWord("Typ prostoru", 1);
            unit->SetDouble("Koef vybaveni", 1);
            unit->SetDouble("Koef typu", 1);
            RecomputeBQUnitAreas(*unit);
        }
    TQXDataObject &compared = GetFirstMethodOfSectionGroup(&review, "SG_POROVNANI")->Data;
    TQXDataObject *sold = AddRow(compared, "Srovnavaci byty");
    sold->SetDouble("Cena", 3000000);
    sold->SetDouble("Plocha", 60);
    for (const char *k : {"K1", "K2", "K3", "K4", "K5", "K6", "K7"})
        sold->SetDouble(k, 1);
    // as the comparison page works them out when a sold flat is typed
    ComparableFlatChanged(*sold);
    UpdateMeanFlatPrice(compared);
}

namespace {

// A parcel of the land method's list: its area and unit price where its class has them.
void AddParcel(TQXDataObject &in, double area, double price)
{
    if (in.TestData("Pozemky") != QX_LIST)
        return;
    TQXDataObject *parcel = AddRow(in, "Pozemky");
    for (const auto &[item, value] : {std::pair{"Vymera", area}, std::pair{"JC", price}, std::pair{"Jedn cena", price}})
        if (parcel->TestData(item) == QX_DOUBLE)
            parcel->SetDouble(item, value);
}

// A family house by the bank's cost approach with two rent rows, its comparables (the last one
// empty, as a new row stays) and its land of two parcels, which the bank's land rows leave empty
// (they take neither item), as new rows stay, compared with two plots of 1 400 and 1 600 Kč/m².
void HouseWithRentsComparablesAndLand(TQXReview &review)
{
    House(review);
    TQXMethod *compared = GetFirstMethodOfSectionGroup(&review, "SG_POROVNANI");
    AddRow(compared->Data, "Seznam");
    TQXDataObject *rent = AddRow(GetFirstMethodOfSectionGroup(&review, "SG_VYNOSY")->Data, "Vynosy");
    rent->SetString("Nazev", "Garáž"_cz);
    rent->SetDouble("Hodnota", 12000);
    rent->SetDouble("Vymera", 18);
    rent->SetDouble("JCena", 666.67);
    TQXDataObject &land = GetFirstMethodOfSectionGroup(&review, "SG_POZEMKY")->Data;
    AddParcel(land, 600, 1500);
    AddParcel(land, 250, 800);
    for (const auto &[name, price] : {std::pair{"Louka u lesa", 1400.0}, std::pair{"Zahrada v obci", 1600.0}}) {
        TQXDataObject *plot = AddRow(land, "Porov_pozemky");
        plot->SetString("Nazev", Utf8ToQX(name));
        plot->SetDouble("Uprav_jedn_cena", price);
    }
}

// A commercial building with an engineering structure beside it, its land and its comparison.
void CommercialWithOtherStructures(TQXReview &review)
{
    spzappraisals::Commercial(review);
    EngineeringStructure(review);
    AddLand(review);
    AddParcel(GetFirstMethodOfSectionGroup(&review, "SG_POZEMKY")->Data, 1200, 900);
    AddComparison(review);
}

// Farmland of two cultures: an arable parcel and an orchard.
void FarmlandOfTwoCultures(TQXReview &review)
{
    for (const auto &[group, area] : {std::pair{"SG_ORNA_PUDA", 12000.0}, std::pair{"SG_SADY", 3500.0}}) {
        TQXMethod *method = bankhouses::AddObject(review, group, false, group)->GetMethod(0);
        method->Used = true;
        AddParcel(method->Data, area, 12);
    }
}

// A combined well among the other structures: 6 m dug, 20 m deep, its two pumps worn 20 % apart
// from the rest of the well, worn as its age gives it.
void AddCombinedWell(TQXReview &review)
{
    TQXMethod *well = bankhouses::AddObject(review, "SG_OSTATNI", false, "Studna u domu")->GetMethod(0);
    well->SetVariant(TQXRegReviewHierarchy::FindVariant("Studna"));
    well->Used = true;
    TQXDataObject &in = well->Data;
    in.SetByte("Typ", 3);
    in.SetWord("Prumer", 150);
    in.SetDouble("Hloubka", 20);
    in.SetDouble("Hloubka kop", 6);
    in.SetByte("El pumpa", 1);
    in.SetByte("Man pumpa", 1);
    in.SetBool("Is opotrebeni pumpy", true);
    in.SetDouble("Opotrebeni pump", 20);
    in.SetByte("Opotrebeni.Opotrebeni typ", 0);
    in.SetString("Opotrebeni.Rok", "2016");
    in.SetWord("Opotrebeni.Rok v", 2016);
    in.SetWord("Opotrebeni.Stari", 10);
    in.SetWord("Opotrebeni.Dalsi zivotnost", 40);
    in.SetWord("Opotrebeni.Celkova zivotnost", 50);
}

// A family house by the decree's variant with a shed valued on its "Ostatní stavby" tab, and a
// combined well beside it.
void HouseWithOtherBuildings(TQXReview &review)
{
    TQXMethod *house = bankhouses::AddHouse(review, 1, false, true)->GetMethod(0);
    TQXDataObject *item = AddRow(house->Data, "Prislusenstvi objekty");
    TQXObject *shed =
        NewListObject(*item, &review, AccessoryDescriptor(KIND_BUDOVA, GetVyhlaskaOfMethod(house), 0));
    ASSERT_TRUE(shed && shed->GetMethodCount() > 0);
    TQXMethod *priced = shed->GetMethod(0);
    priced->Used = true;
    AddRow(priced->Data, "OP")->SetExpression("OP", TQXExpression(TQXString("4*5*2,5")));
    AddCombinedWell(review);
}

// Farmland whose location nobody chose: the place a new document and its first ownership sheet
// start with (the municipality Praha, no cadastral area), an arable field and a meadow whose
// parcels were typed by hand, one soil unit priced (00100) and one the decree does not know
// (99999), each culture valued by every method its section offers.
void FarmlandAtTheDefaultLocation(TQXReview &review)
{
    TQXReview blank(GetBQReview());
    for (const char *item : {"Region", "Okres"})
        review.Data.SetByte(item, blank.Data.GetByte(item));
    for (const char *item : {"Obec", "Kód obce"_cz, "KU", "Kód KU"_cz})
        review.Data.SetDword(item, blank.Data.GetDword(item));
    TQXList *sheets = review.Data.GetList("Listy vlastnictvi");
    sheets->Clear();
    TQXDataObject *sheet = AddRow(review.Data, "Listy vlastnictvi");
    sheet->SetDword("Id", 1);
    const struct {
        const char *Group, *Name;
        std::vector<std::pair<uint32_t, uint32_t>> Parcels;  // BPEJ, m²
    } cultures[] = {{"SG_ORNA_PUDA", "Pole u cesty", {{100, 5000}, {99999, 2000}}},
                    {"SG_TRAVNI_POROST", "Louka za lesem", {{100, 1500}}}};
    int number = 300;
    for (const auto &c : cultures) {
        TQXObject *field = bankhouses::AddObject(review, c.Group, false, c.Name);
        for (uint16_t m = 0; m < field->GetMethodCount(); ++m) {
            TQXMethod *method = field->GetMethod(m);
            method->Used = true;
            for (const auto &[bpej, area] : c.Parcels) {
                TQXDataObject *parcel = AddRow(method->Data, "Pozemky");
                parcel->SetString("PCKmen", std::to_string(number + m * 10 + static_cast<int>(area % 7)).c_str());
                parcel->SetDword("Vymera", area);
                parcel->SetDword("BPEJ", bpej);
                parcel->SetByte("Druh", 1);
            }
        }
        number += 100;
    }
}

}  // namespace

void EstateOfHouses(TQXReview &review)
{
    for (int n = 0; n < 5; ++n) {
        bankhouses::AddHouse(review, n, false, true);
        if (n % 3 == 0)
            bankhouses::AddHouse(review, n, true, true);
    }
    bankhouses::AddObject(review, "SG_OSTATNI", false, "Kůlna")->Data.SetDword("UID", 100000);
}

const std::vector<TShape> &CheckedShapes()
{
    static const std::vector<TShape> shapes = {
        {"house-by-the-cost-approach", 0, &HouseWithRentsComparablesAndLand},
        {"house-of-the-decree-variant", 100, &DecreeHouse},
        {"house-without-usual-price", 100, &HouseWithoutUsualPrice},
        {"apartment-building-of-units", 106, &ApartmentBuildingOfUnits},
        {"apartment-building", 106, &spzappraisals::ApartmentBuilding},
        {"commercial-with-an-engineering-structure", 50, &CommercialWithOtherStructures},
        {"commercial-with-a-garage", 150, &CommercialWithAGarage},
        {"farmland-arable-and-orchard", 99, &FarmlandOfTwoCultures},
        {"farmland-arable-and-meadow", 99, &FarmlandOfArableAndMeadow},
        {"house-with-a-shed-on-its-list", 0, &HouseWithOtherBuildings},
        {"house-with-garages-on-its-list", 100, &HouseWithStructures},
        {"farmland-at-the-default-location", 99, &FarmlandAtTheDefaultLocation},
    };
    return shapes;
}

}  // namespace appraisalshapes
