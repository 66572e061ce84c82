// Bank appraisals of the shapes the window suites open: a family house by the bank's cost approach
// with its land, comparison and income, an apartment building by units with its income, its
// units' costs or their comparison, a commercial property's engineering structure. Made through
// the program's own classes as an appraiser fills them, on the documents of SpzAppraisals.h.
#pragma once

#include "BankWindowFixture.h"
#include "ReportShapes.h"
#include "SpzAppraisals.h"

#include "Comparative.h"
#include "Cp1250.h"
#include "Ki.h"
#include "UnitComparison.h"
#include "FloorSheets.h"
#include "QXExpression.h"
#include "QXRegReviewHierarchy.h"
#include "RulesTestSupport.h"
#include "Vyhlaska.h"
#include "QXList.h"
#include "SpzWorkData.h"
#include "ThuUnits.h"
#include "UnitOverviewEdit.h"

#include <algorithm>
#include <vector>

namespace appraisalshapes {

using bankhouses::AddRow;

// What the bank's check asks before an SPZ file is written.
inline void Complete(TQXReview &review)
{
    TQXDataObject &d = review.Data;
    d.SetString("Ucel oceneni", "zajištění úvěru"_cz);
    banktest::AnswerReasoningAndRisks(d);
    d.SetByte("Vytapeni", 1);
    d.SetDword("Poloha v obci", 11);
}

// The comparison with its areas taken from the valuation, as it was before the last edit of the
// buildings (its stored areas are those of then).
inline void AddComparison(TQXReview &review)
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

// The land's method, without parcels: the land page links typed parcels to the ownership
// sheet's as it opens, which is left to its own suite.
inline void AddLand(TQXReview &review)
{
    bankhouses::AddObject(review, "SG_POZEMKY", false, "Pozemky")->GetMethod(0)->Used = true;
}

// The building priced by its unit price: the floors and the volume as the floor sheets take
// them, their totals as the sheets write them, and the wear from the year the title page gives,
// as the cost page takes it.
inline void PriceTheBuilding(TQXDataObject &in)
{
    TQXDataObject *ground = dynamic_cast<TQXDataObject *>(in.GetList("Podlazi")->GetItem(0));
    ground->SetExpression("Plocha", TQXExpression(TQXString("98,2")));
    TQXDataObject *room = AddRow(*ground, "Jednotky");
    room->SetExpression("Plocha", TQXExpression(TQXString("142,5")));
    room->SetByte("Typ_vymery", 0);
    room->SetDouble("Prepoctena_plocha", 142.5);
    AddRow(in, "OP")->SetExpression("OP", TQXExpression(TQXString("12*10*6,5")));
    WriteFloorTotals(in, ComputeFloorTotals(in));
    banktest::PriceByUnitPrice(in);
    in.SetString("Opotrebeni.Rok", "1985");
    in.SetWord("Opotrebeni.Stari", 41);
    in.SetWord("Opotrebeni.Dalsi zivotnost", 59);
    in.SetWord("Opotrebeni.Celkova zivotnost", 100);
}

// A family house by the bank's cost approach, its land, the comparison and an income whose
// reproduction cost and maintenance rate are stale.
inline void House(TQXReview &review)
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
    TQXDataObject &rent = reportshapes::AddIncomeMethod(review);
    TQXDataObject *row = AddRow(rent, "Vynosy");
    row->SetString("Nazev", "Nájem domu"_cz);
    row->SetDouble("Hodnota", 215000);
    row->SetDouble("Vymera", 100);
    row->SetDouble("JCena", 2150);
}

// An apartment building valued by units with its income: its first flat let at 2 258,82 Kč per
// m² and year, of a type let for 95 % with other costs of 100 Kč per m² and a rate of 5 %; the
// other units not valued. The flat counts 63,75 m² (60 m² and half its cellar of 7,5 m²):
// 144 000 × 0,95 − 6 375 = 130 425 Kč, at 5 % an income value of 2 608 500 Kč.
inline void ApartmentBuildingByUnits(TQXReview &review)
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

// An apartment building whose cost the cost page spread over its units ("Typ_vypoctuBD" 1: the
// building is the sum of its units, 0: by its volume), and its first flat priced there at
// 30 000 Kč/m² with 20 % wear: 67,5 m² (60 m² and its cellar of 7,5 m²) give 2 025 000 Kč and,
// worn, 1 620 000 Kč. The other units keep the values the fixture gives them, the cost page never
// having priced them.
template <uint32_t Basis> inline void ApartmentBuildingByUnitCosts(TQXReview &review)
{
    spzappraisals::ApartmentBuilding(review);
    TQXDataObject &in = GetFirstMethodOfSectionGroup(&review, "SG_OBJEKTY")->Data;
    PriceTheBuilding(in);
    in.SetDword("Typ_vypoctuBD", Basis);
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

// A commercial property with an engineering structure whose Ki class its classification no
// longer offers, as a file of before holds it. Its wear holds the variant the user chose, not the
// method (the computation derives it); complete or, without the remaining lifetime, incomplete.
inline void EngineeringStructureOf(TQXReview &review, bool completeWear)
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

inline void EngineeringStructure(TQXReview &review)
{
    EngineeringStructureOf(review, true);
}

// An apartment building valued by units: the building's cost spread over flats, non-residential
// units and a garage, the units compared with a flat sold for 50 000 Kč/m² and priced by their
// types.
inline void ApartmentBuildingOfUnits(TQXReview &review)
{
    ApartmentBuildingByUnitCosts<0>(review);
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

}  // namespace appraisalshapes
