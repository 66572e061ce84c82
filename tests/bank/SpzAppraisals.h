// Bank appraisals for the SPZ export, made through the program's own classes as an appraiser
// fills them: client, an ownership sheet with spouses, a co-owner and a company, the property
// in Kuřim (the shipped register), dates, risks and values, and per property type its building
// valuation or unit overview. The program's clock stands at noon of 15 June 2026. Shared by the
// export's suites.
#pragma once

#include "BankHouses.h"
#include "BankData.h"
#include "Cp1250.h"
#include "FaultySystem.h"
#include "KatastrData.h"
#include "QXDataObject.h"
#include "QXExpression.h"
#include "QXList.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

namespace spzappraisals {

using bankhouses::AddRow;

// The program's clock at noon of 15 June 2026: the register's names are those in force then.
class FixedClock : public testsupport::FaultySystem {
public:
    std::chrono::system_clock::time_point Now() override
    {
        using namespace std::chrono;
        return sys_days{year{2026} / 6 / 15} + hours{12};
    }
};

inline TQXDataObject *Expert(TQXDataObject *)
{
    static DataItem items[] = {
        Stored("Os cislo", QX_STRING),      Stored("IC", QX_STRING),     Stored("DIC", QX_STRING),
        Stored("Telefon", QX_STRING),       Stored("Fax", QX_STRING),    Stored("e-mail", QX_STRING),
        Stored("Znalec", QX_DATAOBJECT, GetAdresaClass()), Stored("Město v 6 pádě"_cz, QX_STRING), {},
    };
    static TQXDataClass cls("DC_TEST_SPZ_EXPERT", 0, items, 0, [](TQXDataObject *o) { o->CreateDataObject("Znalec"); });
    static const auto user = [] {
        auto u = std::make_unique<TQXDataClassObject>(&cls);
        const std::pair<const char *, const char *> texts[] = {
            {"Os cislo", "077"},           {"IC", "123/45 678"},           {"DIC", "CZ/12345678"},
            {"Telefon", "+420 541 000 111"}, {"e-mail", "znalec@example.cz"}, {"Znalec.Titul pred", "Ing."},
            {"Znalec.Jmeno", "Jan"},         {"Znalec.Prijmeni", "Dvořák"_cz}, {"Znalec.Spolecnost", "Odhady s.r.o."},
            {"Znalec.Ulice", "Údolní 5"_cz}, {"Znalec.Mesto", "Brno"},       {"Znalec.PSC", "602 00"},
            {"Město v 6 pádě"_cz, "Brně"_cz},
        };
        for (const auto &[item, value] : texts)
            u->SetString(item, value);
        return u;
    }();
    return user.get();
}

inline TQXDataObject *AddOwner(TQXDataObject &sheet, const char *name, const char *surname, const char *company,
                        uint32_t kind, uint32_t share1, uint32_t share2)
{
    TQXDataObject *owner = AddRow(sheet, "Vlastnici");
    owner->SetString("Vlastnik.Jmeno", name);
    owner->SetString("Vlastnik.Prijmeni", surname);
    owner->SetString("Vlastnik.Spolecnost", company);
    owner->SetString("Vlastnik.Ulice", "Tyršova"_cz);
    owner->SetString("Vlastnik.CP", "12");
    owner->SetString("Vlastnik.Mesto", "Kuřim"_cz);
    owner->SetString("Vlastnik.PSC", "664 34");
    owner->SetString("Vlastnik.ICO", kind == 1 ? "456/78 901" : "");
    // the sheet's own text of the owner, as the cadastre gives it
    owner->SetString("Nazev", *company ? std::string(company).c_str() : (std::string(name) + " " + surname).c_str());
    owner->SetString("Adresa", "Tyršova 12, 664 34 Kuřim"_cz);
    owner->SetDword("TypVlastnictviCode", kind);
    owner->SetDword("Podil 1", share1);
    owner->SetDword("Podil 2", share2);
    return owner;
}

// The ownership sheet: spouses in joint property, a co-owner and a company, the preparation
// makes the document's owners of them.
inline void AddSheet(TQXDataObject &d)
{
    TQXDataObject *sheet = AddRow(d, "Listy vlastnictvi");
    sheet->SetString("Název"_cz, "1234");
    sheet->SetDword("Kód KU"_cz, 677655);
    TQXDataObject *spouses = AddOwner(*sheet, "Karel", "Svoboda", "", 2, 1, 2);
    spouses->SetString("Vlastnik 2.Jmeno", "Marie");
    spouses->SetString("Vlastnik 2.Prijmeni", "Svobodová"_cz);
    spouses->SetString("Vlastnik 2.Mesto", "Kuřim"_cz);
    AddOwner(*sheet, "Eva", "Malá"_cz, "", 0, 1, 4);
    AddOwner(*sheet, "", "", "Realitní fond a.s."_cz, 1, 1, 4);
    TQXDataObject *building = AddRow(*sheet, "Stavby");
    building->SetBool("IsUsed", true);
    building->SetString("CPAll", "1234");
    TQXDataObject *parcel = AddRow(*sheet, "Pozemky");
    parcel->SetBool("IsUsed", true);
    parcel->SetString("PCKmen", "567");
}

// What every case's appraisal holds: client, owners, the property in Kuřim, dates, the
// building's data, risks and values.
inline std::unique_ptr<TQXReview> Appraisal(const std::string &folder, uint16_t type, uint32_t typ)
{
    auto review = bankhouses::HouseReview(0, typ, type);
    review->FileName = Utf8ToQX(folder + "/odhad.pos");
    TQXDataObject &d = review->Data;
    d.GetList("Vlastnici")->Clear();
    const std::pair<const char *, const char *> texts[] = {
        {"Číslo odhadu"_cz, "123/2026"},          {"Datum vyhotovení"_cz, "15.6.2026"},
        {"Datum započtení"_cz, "10.6.2026"},       {"Cislo objednavky", "OBJ-7"},
        {"Datum objednavky", "1.6.2026"},         {"Objednatel.Titul pred", "Ing."},
        {"Objednatel.Jmeno", "Petr"},             {"Objednatel.Prijmeni", "Novák"_cz},
        {"Objednatel.Spolecnost", "Stavby Novák s.r.o."_cz}, {"Objednatel.Ulice", "Masarykova"},
        {"Objednatel.CP", "12"},                  {"Objednatel.Mesto", "Brno"},
        {"Objednatel.PSC", "602 00"},             {"Objednatel.ICO", "123/45"},
        {"Objednatel.DIC", "CZ/123"},             {"Objednatel.Telefon", "777 123 456"},
        {"Objednatel.Email", "novak@example.cz"}, {"Ulice", "Palackého"_cz},
        {"ČO"_cz, "5"},                           {"Část obce"_cz, "Kuřim"_cz},
        {"Datum dokonceni", "1985"},              {"Datum zmeny", "12.5.1999"},
        {"Datum rekonstrukce", "2004-06"},
    };
    for (const auto &[item, value] : texts)
        d.SetString(item, value);
    d.SetByte("Multi LV", 1);
    d.SetDword("Kód KU"_cz, 677655);  // Kuřim
    d.SetByte("Ucel uveru", 2);
    d.SetByte("Technicky stav", 1);
    d.SetByte("Konstrukce", 2);
    d.SetByte("Druh vyuziti", 0b100);
    d.SetByte("Druh polohy", 0b10010);
    d.SetDword("Druh pripojky", (1u << 0) | (1u << 12) | (1u << 3) | (1u << 5));
    d.SetByte("Druh dopravy", 0b101);
    d.SetBool("Check zaplavova oblast", true);
    d.SetByte("Rizika místo"_cz, 2, 2);
    d.SetByte("Rizika právo"_cz, 2, 5);
    d.SetByte("Rizika břemeno"_cz, 2, 3);
    d.SetDouble("Kupni cena", 3200000.5);
    d.SetDouble("Porovnavaci SS", 3150000);
    d.SetDouble("Obvykla cena SS", 3100000);
    d.SetDouble("Obvykla cena BS", 3400000);
    d.SetDouble("Obvykla cena min", 2900000);
    AddSheet(d);
    return review;
}

inline TQXMethod *AddBuilding(TQXReview &review)
{
    TQXObject *object = bankhouses::AddObject(review, "SG_OBJEKTY", false, "Dům č. p. 1234");
    TQXMethod *method = object->GetMethod(0);
    method->Used = true;
    TQXDataObject &in = method->Data;
    // two storeys and a cellar, each its own floor as the floor sheet numbers them
    for (uint8_t kind : {0, 0, 2}) {
        TQXDataObject *floor = AddRow(in, "Podlazi");
        floor->SetByte("Typ", kind);
        floor->SetByte("Idx", static_cast<uint8_t>(in.GetList("Podlazi")->GetSize()));
    }
    return method;
}

inline void FamilyHouse(TQXReview &review)
{
    TQXDataObject &in = AddBuilding(review)->Data;
    // the volume and the built-up area as the rows give them, so that a recomputation (the
    // program's, once the document is open) finds the same
    auto *volume = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_OP"));
    volume->SetExpression("OP", TQXExpression("612.3"));
    in.GetList("OP")->Insert(volume);
    dynamic_cast<TQXDataObject *>(in.GetList("Podlazi")->GetItem(0))->SetExpression("Plocha", TQXExpression("98.2"));
    in.SetString("AdditionalBQ.Typ domku", "patrový"_cz);
    in.SetDouble("AdditionalBQ.PP obytna", 142.5);
    in.SetDword("AdditionalBQ.Garaz", 1);
    in.SetDouble("AdditionalBQ.Obestaveny prostor", 612.3);
    in.SetDouble("AdditionalBQ.Zastavena plocha", 98.2);
    in.SetBool("AdditionalBQ.IsRozpocet", true);
    in.SetDouble("AdditionalBQ.Rozpocet", 1500000);
}

inline void Flat(TQXReview &review)
{
    TQXDataObject &in = AddBuilding(review)->Data;
    in.SetString("CpCj", "1234/5");
    in.SetString("Podlazi txt", "3. NP");
    in.SetString("Typ txt", "3+1");
    in.SetDword("AdditionalBQ.Garaz", 1);
    TQXDataObject &d = review.Data;
    d.SetWord("Pocet PP", 1);
    d.SetWord("Pocet NP", 4);
    d.SetWord("Pocet bytu", 12);
    d.SetWord("Pocet nebytu", 2);
}

inline void NonResidential(TQXReview &review)
{
    Flat(review);
    review.Data.SetWord("Pocet PP", 0xFFFF);  // no value counts as 0
}

inline void Land(TQXReview &review)
{
    review.Data.SetDouble("Obvykla cena SS", NAN);
    review.Data.SetDouble("Vecna poz BS", 850000);
}

inline void Commercial(TQXReview &review)
{
    AddBuilding(review);
    review.Data.SetDouble("Vynosova SS", 5400000);
}

inline TQXDataObject *AddUnit(TQXDataObject &overview, const char *list, const char *house, const char *number, double area,
                       double price)
{
    TQXDataObject *u = AddRow(overview, list, overview.GetListClass(list));
    u->SetString("Objekt", house);
    u->SetString("Cislo", number);
    const std::pair<const char *, double> values[] = {
        {"Plocha", area},          {"Plocha balkon", area / 10}, {"Plocha sklep", area / 20},
        {"Plocha zahrada", 0},     {"Upravena plocha", area + area / 10 * 0.3 + area / 20 * 0.7},
        {"VHS", price * 0.8},      {"VHB", price * 0.9},         {"OCS", price},
        {"OCB", price * 1.1},      {"UC", price * 0.95},         {"CV", price * 0.85},
    };
    for (const auto &[item, value] : values)
        u->SetDouble(item, value);
    return u;
}

// Seven flats, two non-residential units and a garage that belongs to the first flat; the
// future-state overview the same units at higher prices.
inline void ApartmentBuilding(TQXReview &review)
{
    AddBuilding(review);
    TQXDataObject &d = review.Data;
    d.SetWord("Pocet PP", 1);
    d.SetWord("Pocet NP", 5);
    d.SetWord("Pocet bytu", 7);
    d.SetWord("Pocet nebytu", 3);
    for (const auto &[item, factor] : {std::pair{"Přehled jednotek"_cz, 1.0}, std::pair{"Přehled jednotek BS"_cz, 1.2}}) {
        TQXDataObject &overview = *d.GetDataObject(item);
        uint32_t index = 0;
        for (int i = 1; i <= 7; ++i)
            AddUnit(overview, "Byty", "1234", std::to_string(i).c_str(), 55.0 + 7 * i, factor * (2100000 + 150000 * i))
                ->SetDword("Idx jednotka", ++index);
        AddUnit(overview, "Nebyty", "1234", "101", 80.5, factor * 2500000)->SetDword("Idx jednotka", ++index);
        AddUnit(overview, "Nebyty", "A-1", "12/3", 40.25, factor * 1200000)->SetDword("Idx jednotka", ++index);
        TQXDataObject *garage = AddUnit(overview, "Garaze", "1234", "G1", 18, factor * 350000);
        garage->SetDword("Idx jednotka", ++index);
        garage->SetDword("Ref jednotka", 1);
    }
}

}  // namespace spzappraisals
