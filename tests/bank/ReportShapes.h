// Bank appraisals of the shapes whose outputs the suites hold against their computation, made
// through the program's own classes as an appraiser fills them, on the appraisal of
// SpzAppraisals.h: a house of the decree's variant with its land of two parcels, a comparison with
// an empty comparable and an income of rent rows, one of no kind; an apartment building by units;
// a commercial property with a garage among its other structures; farmland of two cultures.
#pragma once

#include "BankHouses.h"
#include "SpzAppraisals.h"

#include "Cp1250.h"
#include "Posudek.h"
#include "QXDataObject.h"
#include "QXList.h"

#include <memory>
#include <tuple>
#include <utility>

namespace reportshapes {

using bankhouses::AddRow;

// The land's method with two parcels priced by the unit price typed on each, no comparables.
inline TQXMethod *AddLand(TQXReview &review)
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
inline TQXMethod *AddComparison(TQXReview &review)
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
    AddRow(in, "Seznam");
    return compared;
}

// A house's income method at 6,3 %, let for 95 %, its maintenance 1,5 % of a reproduction cost of
// 1 000 000 Kč; no rent rows yet.
inline TQXDataObject &AddIncomeMethod(TQXReview &review)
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
inline void AddIncome(TQXReview &review)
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
inline void House(TQXReview &review)
{
    TQXObject *house = bankhouses::AddHouse(review, 3, false, true);
    TQXDataObject &in = house->GetMethod(0)->Data;
    in.SetString("AdditionalBQ.Typ domku", "patrový"_cz);
    in.SetDword("AdditionalBQ.Garaz", 1);
    in.SetDouble("AdditionalBQ.PP obytna", 142.5);
    in.SetDouble("AdditionalBQ.Obestaveny prostor", 612.3);
    in.SetDouble("AdditionalBQ.Zastavena plocha", 98.2);
    AddLand(review);
    AddComparison(review);
    AddIncome(review);
}

// The same house of a document that gives no usual price.
inline void HouseWithoutUsualPrice(TQXReview &review)
{
    House(review);
    review.Data.SetDouble("Obvykla cena SS", 0);
}

inline void ApartmentBuilding(TQXReview &review)
{
    spzappraisals::ApartmentBuilding(review);
}

// A house whose own list of other structures holds two garages valued there, each a whole
// object of the decree's variant, which its row owns as a read file's row does.
inline void HouseWithStructures(TQXReview &review)
{
    House(review);
    TQXMethod *house = dynamic_cast<TQXObject *>(review.Objects(false)->GetItem(0))->GetMethod(0);
    for (const auto &[name, n] : {std::pair{"Garáž u domu", 5}, std::pair{"Dílna u domu", 8}}) {
        std::unique_ptr<TQXObject> structure(bankhouses::AddHouse(review, n, false, true));
        review.Objects(false)->Extract(structure.get());
        structure->SetSection(review.Methodology->FindSectionByGroup("SG_OSTATNI"));
        structure->Data.SetString("Name", Utf8ToQX(name));
        TQXMethod *m = structure->GetMethod(0);
        m->SetVariant(TQXRegReviewHierarchy::FindVariant("Garáž BQK"_cz));
        m->Used = true;
        TQXDataObject *row = AddRow(house->Data, "Prislusenstvi objekty");
        TQXDataClassObject carrier(house->Data.GetListClass("Prislusenstvi objekty"));
        carrier.SetString("Name", Utf8ToQX(name));
        carrier.SetBasic("Object", structure.get());
        row->Assign(&carrier);
    }
}

// A commercial property: its building, and among its other structures a garage of the decree's
// variant, whose bank figure is its price too, beside the land.
inline void Commercial(TQXReview &review)
{
    House(review);
    TQXObject *garage = bankhouses::AddHouse(review, 7, false, true);
    garage->SetSection(review.Methodology->FindSectionByGroup("SG_OSTATNI"));
    garage->Data.SetString("Name", "Garáž u budovy"_cz);
    TQXMethod *m = garage->GetMethod(0);
    m->SetVariant(TQXRegReviewHierarchy::FindVariant("Garáž BQK"_cz));
    m->Used = true;
}

// Farmland of two cultures, an arable field and a meadow, each of one parcel of the appraisal's
// ownership sheet valued by every method its section offers.
inline void Farmland(TQXReview &review)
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

}  // namespace reportshapes
