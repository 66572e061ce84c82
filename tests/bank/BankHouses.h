// Bank appraisals of family houses made through the program's own classes, as an appraiser
// fills them: the bank methodology, one object per house in the cost section with the family
// house variant, its floors and volumes, the 26 equipment rows with their descriptions and
// the wear analysis row by row, and a shed (another building) every tenth house. A house is about 20 kB
// in the file. Shared by the bank suites and the benchmarks.
#pragma once

#include "BankReview.h"
#include "Domky.h"
#include "Konstrukce.h"
#include "Opotrebeni.h"
#include "Posudek.h"
#include "QXDataClass.h"
#include "QXExpression.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "Rules.h"

#include <memory>
#include <string>

namespace bankhouses {

inline void Register()
{
    static const bool done = [] {
        RegisterRules();
        InitBQReview();
        return true;
    }();
    (void)done;
}

inline TQXDataObject *AddRow(TQXDataObject &data, const char *list, TQXDataClass *cls = nullptr)
{
    auto *row = TQXDataClassObject::CreateDCO(cls ? cls : data.GetListClass(list));
    data.GetList(list)->Insert(row);
    return row;
}

inline TQXObject *AddObject(TQXReview &review, const char *group, bool future, const std::string &name)
{
    auto object = std::make_unique<TQXObject>();
    object->Review = &review;
    object->SetSection(review.Methodology->FindSectionByGroup(group));
    object->Data.SetString("Name", Utf8ToQX(name));
    object->Data.SetBool("Is used", true);
    TQXObject *raw = object.get();
    review.Objects(future)->Insert(object.release());
    return raw;
}

// One family house; n varies its figures so that no two houses are alike. A new equipment row
// starts as standard ("S2"); the suites' houses keep that mark beside "S3" on a third of the rows
// (their expected figures were taken so), oneMark leaves each row the single mark the row check
// accepts.
inline TQXObject *AddHouse(TQXReview &review, int n, bool future = false, bool oneMark = false)
{
    TQXObject *object = AddObject(review, "SG_OBJEKTY", future, "Rodinný dům č. p. " + std::to_string(100 + n));
    object->Data.SetDword("UID", static_cast<uint32_t>(n + 1));
    TQXMethod *method = object->GetMethod(0);
    method->SetVariant(TQXRegReviewHierarchy::FindVariant("Domek BQK"));
    method->Used = true;
    TQXDataObject &data = method->Data;
    const int floors = 2 + n % 2;
    const std::string side = std::to_string(10 + n % 5);
    for (int i = 0; i < floors; ++i) {
        TQXDataObject *floor = AddRow(data, "Podlazi");
        floor->SetByte("Idx", static_cast<uint8_t>(i + 1));
        floor->SetDouble("Vyska", 2.8 + 0.1 * (n % 3));
        floor->SetExpression("Plocha", TQXExpression(TQXString((side + "*9,5").c_str())));
        AddRow(data, "OP")->SetExpression("OP", TQXExpression(TQXString((side + "*9,5*2,8").c_str())));
    }
    for (int i = 0; i < 26; ++i) {
        TQXDataObject *row = AddRow(data, "Vybaveni", GetVybaveniItemClass());
        row->SetByte("Konstrukce", static_cast<uint8_t>(i + 1));
        row->SetString("Název konstrukce"_cz, "Konstrukce stavby podle přílohy vyhlášky"_cz);
        row->SetString("Popis", "Provedení obvyklé v místě a čase, bez zjevných vad, stav odpovídá stáří stavby"_cz);
        row->SetDouble("ZP", 100.0 / 26);
        row->SetByte("Podil", 100);
        row->SetBool((i + n) % 3 ? "S2" : "S3", true);
        if (oneMark && (i + n) % 3 == 0)
            row->SetBool("S2", false);
        row->SetDouble("Rozestavenost", 100);
    }
    data.SetWord("Opotrebeni.Stari", static_cast<uint16_t>(10 + n % 40));
    data.SetWord("Opotrebeni.Dalsi zivotnost", 60);
    data.SetWord("Opotrebeni.Celkova zivotnost", static_cast<uint16_t>(70 + n % 40));
    TQXDataObject *wear = data.GetDataObject("Opotrebeni");
    for (int i = 0; wear && wear->GetList("Items") && i < 26; ++i) {
        TQXDataObject *item = AddRow(*wear, "Items", GetAnalytikaItemClass());
        item->SetByte("Konstrukce", static_cast<uint8_t>(i + 1));
        item->SetString("Nazev konstrukce", "Konstrukce stavby podle přílohy vyhlášky"_cz);
        item->SetDouble("OP", 100.0 / 26);
        item->SetWord("Stari", static_cast<uint16_t>(10 + n % 40));
        item->SetWord("Ziv", 60);
        item->SetWord("Celk ziv", static_cast<uint16_t>(70 + n % 40));
    }
    return object;
}

// A bank appraisal of family houses: the kind of valuation typ ("Typ stavby": 0 current
// state, 1 under construction, 2 under reconstruction, when every fifth house is in the future
// state too), the property type (100: family house), and one equipment mark per row (see AddHouse).
inline std::unique_ptr<TQXReview> HouseReview(int houses, uint32_t typ = 0, uint16_t propertyType = 100,
                                              bool oneMark = false)
{
    Register();
    auto review = std::make_unique<TQXReview>(GetBQReview());
    review->Data.SetWord("Typ nemovitosti", propertyType);
    review->Data.SetDword("Typ stavby", typ);
    review->Data.SetString("Číslo odhadu"_cz, "500/2026");
    review->Data.SetDouble("Obvykla cena SS", 1000.0 * houses);
    for (int i = 0; i < houses; ++i) {
        AddHouse(*review, i, false, oneMark);
        if (typ == 2 && i % 5 == 0)
            AddHouse(*review, i, true, oneMark);
        if (i % 10 == 9) {
            TQXObject *shed = AddObject(*review, "SG_OSTATNI", false, "Kůlna " + std::to_string(i));
            shed->Data.SetDword("UID", static_cast<uint32_t>(100000 + i));
        }
    }
    return review;
}

}  // namespace bankhouses
