// Test doubles of what the document model needs from its neighbours: a small bank
// methodology "KRT_TREVANKA" with its thirteen sections and a handful of variants, a second
// methodology to switch to, and the data classes they use. Shared by the model and rules
// suites and the ".pos" benchmark.
#pragma once

#include "Posudek.h"
#include "QXConsistList.h"

#include <string>
#include <vector>

namespace doubles {

// What the callbacks of the doubles were called with, in order.
inline std::vector<std::string> &Calls()
{
    // The function is inline, so all source files of a program share this one list. Nothing here
    // empties it: a test that compares it has to clear it first.
    static std::vector<std::string> calls;
    return calls;
}

// The empty entry at the end closes the table. No count is passed to the class, so the entry must
// stay last in this table and in those below.
inline DataItem ReviewDataItems[] = {
    {"Objects", QX_BUNDLE, "TQXObject", 0, 0, true, nullptr},
    {"ObjectsF", QX_BUNDLE, "TQXObject", 0, 0, true, nullptr},
    {"Druh casti", QX_BYTE, {}, 0, 0, true, nullptr},
    {"Číslo odhadu"_cz, QX_STRING, {}, 0, 0, true, nullptr},
    {"Datum vyhotovení"_cz, QX_STRING, {}, 0, 0, true, nullptr},
    {"Submetodika", QX_DWORD, {}, 0, 0, true, nullptr},
    {"Metodika", QX_DWORD, {}, 0, 0, true, nullptr},
    {"Typ stavby", QX_DWORD, {}, 0, 0, true, nullptr},
    {},
};

inline void InitReviewData(TQXDataObject *o)
{
    o->SetByte("Druh casti", 0);
    // 256 is the type number that Trevanka() gives its methodology. Second() uses the same class,
    // so its default data start with 256 as well, although its type is 135.
    o->SetDword("Metodika", 256);
}

inline DataItem StaticDataItems[] = {
    {"Verze", QX_DWORD, {}, 0, 0, true, nullptr},
    {"Poznamka", QX_STRING, {}, 0, 0, true, nullptr},
    {},
};

inline void InitStaticData(TQXDataObject *o)
{
    o->SetDword("Verze", 7);
}

// Input data of the building, land and income variants; "Cena" is what they compute to.
inline DataItem BuildingItems[] = {
    {"Plocha", QX_DOUBLE, {}, 0, 0, true, nullptr},
    {"Cena", QX_DOUBLE, {}, 0, 0, true, nullptr},
    {"Typ", QX_BYTE, {}, 0, 0, true, nullptr},
    {"Popis", QX_STRING, {}, 0, 0, true, nullptr},
    {},
};
inline DataItem LandItems[] = {
    {"Vymera", QX_DOUBLE, {}, 0, 0, true, nullptr},
    {"Cena", QX_DOUBLE, {}, 0, 0, true, nullptr},
    {},
};
inline DataItem IncomeItems[] = {
    {"Najem", QX_DOUBLE, {}, 0, 0, true, nullptr},
    {"Cena", QX_DOUBLE, {}, 0, 0, true, nullptr},
    {"Popis", QX_STRING, {}, 0, 0, true, nullptr},
    {},
};
inline DataItem ResultItems[] = {
    {"Hodnota", QX_DOUBLE, {}, 0, 0, false, nullptr},
    {"Vypocty", QX_DWORD, {}, 0, 0, false, nullptr},
    {},
};

// This class and the five below are function-local statics: each is built on the first call and
// not at program start, and every caller gets the same object.
inline TQXDataClass &ReviewDataClass()
{
    static TQXDataClass cls("DC_REVIEW_DATA", 0, ReviewDataItems, 0, &InitReviewData);
    return cls;
}
inline TQXDataClass &StaticDataClass()
{
    static TQXDataClass cls("DC_STATIC_DATA_TREVANKA", 0, StaticDataItems, 0, &InitStaticData);
    return cls;
}
inline TQXDataClass &BuildingClass()
{
    static TQXDataClass cls("DC_TEST_BUDOVA", 0, BuildingItems);
    return cls;
}
inline TQXDataClass &LandClass()
{
    static TQXDataClass cls("DC_TEST_POZEMEK", 0, LandItems);
    return cls;
}
inline TQXDataClass &IncomeClass()
{
    static TQXDataClass cls("DC_TEST_VYNOS", 0, IncomeItems);
    return cls;
}
inline TQXDataClass &ResultClass()
{
    static TQXDataClass cls("DC_TEST_V", 0, ResultItems);
    return cls;
}

inline double Calculate(TQXMethod *method, TQuickValues &values, TQXDataObject *result)
{
    const double price = method->Data.GetDouble("Cena");
    result->SetDouble("Hodnota", price);
    // Counts how often the method was computed, so a test can tell a fresh result from a kept one.
    // 0xFFFFFFFF stands for a counter not yet set: adding 1 to it would wrap to 0, so the first
    // run stores 1, the next 2.
    result->SetDword("Vypocty", result->GetDword("Vypocty") == 0xFFFFFFFFu ? 1 : result->GetDword("Vypocty") + 1);
    // Names the quick value that the next line fills, so the two must change together.
    values.Requested = QV_CC;
    values.CC = price;
    return price;
}

inline int Validate(TQXMethod *method, TQXConsistList &list)
{
    // A price of zero passes; only a negative one adds an error, tied to the item "Cena". The
    // return value is 0 either way, so the list alone carries the outcome.
    if (method->Data.GetDouble("Cena") < 0)
        list.AddError("záporná cena"_cz, "Cena");
    return 0;
}

inline void VariantChanged(TQXMethod *method, TQXMVariant *previous)
{
    // The method's current variant is logged as the new one and the argument as the old one, which
    // may be null: "change Hala BQK from null".
    Calls().push_back("change " + std::string(method->Variant->Id.ToCharPtr()) + " from " +
                      (previous ? previous->Id.ToCharPtr() : "null"));
}

inline TQXMVariant *MakeVariant(const char *id, uint16_t kind, uint8_t number, TQXDataClass &input,
                                TVariantChangeProc change = &VariantChanged)
{
    // The id also serves as the name. The constructor enters the variant in the registry, where
    // FindVariant finds it even if the caller drops the pointer, so code that may run twice should
    // look the id up before making it.
    return new TQXMVariant(id, kind, 1, id, nullptr, "BQ Test", number, &input, &ResultClass(), &Validate, nullptr,
                           &Calculate, true, change);
}

inline double PrepareData(TQXReview *, TQXDataObject *&data)
{
    // The caller's pointer is always set, so it never keeps an old value when there are no data to
    // offer.
    data = nullptr;
    return 0;
}

inline void Notify(TQXReview *, int code)
{
    Calls().push_back("notify " + std::to_string(code));
}

inline void MethodologyChanged(TQXReview *, TQXMReview *previous)
{
    // Unlike VariantChanged, this reads the previous methodology without a null test, so it may
    // only be called on a change from an existing one.
    Calls().push_back("changed from " + std::string(previous->Id.ToCharPtr()));
}

// The position of a code decides which descriptors its section gets in Trevanka(), so reordering
// the list changes the model. Every code must start with the three characters "SG_", which are cut
// off to form the section's id and name.
inline const char *const SectionGroups[13] = {
    "SG_OBJEKTY", "SG_OSTATNI", "SG_PRISLUSENSTVI", "SG_POZEMKY", "SG_POROVNANI", "SG_VYNOSY", "SG_ORNA_PUDA",
    "SG_TRAVNI_POROST", "SG_VINICE", "SG_CHMELNICE", "SG_SADY", "SG_LESY", "SG_OSTATNI_ZP",
};

inline void RegisterDataClasses()
{
    // Runs on each call of Trevanka(), also when the methodology exists already, so both
    // registrations have to accept classes they know.
    RegisterModel();
    for (TQXDataClass *cls : {&ReviewDataClass(), &StaticDataClass(), &BuildingClass(), &LandClass(),
                              &IncomeClass(), &ResultClass()})
        TQXDataClass::RegisterDataClass(cls);
}

// The bank methodology, as far as the model needs it: sections in the bank's order, the
// cost descriptor with the decree index 141, income and land descriptors with 255.
inline TQXMReview *Trevanka()
{
    RegisterDataClasses();
    // There is one bank methodology per program, shared by all tests. A test that changes it must
    // put the old value back, or later tests see the change.
    if (TQXMReview *found = TQXRegReviewHierarchy::FindMethodology("KRT_TREVANKA"))
        return found;
    auto *decree = new TQXMMethod("Vyhláška 3"_cz, 0, "Vyhláška č. 3/2008 Sb."_cz);
    auto *income = new TQXMMethod("Výnosová hodnota"_cz, 1, nullptr);
    auto *comparison = new TQXMMethod("Porovnávací hodnota"_cz, 1, nullptr);

    // The second argument is the kind. The two buildings differ in it, 0 and 1, while both income
    // variants have 211 and are told apart only by id and number.
    TQXMVariant *budova = MakeVariant("Budova BQK", 0, 1, BuildingClass());
    TQXMVariant *hala = MakeVariant("Hala BQK", 1, 1, BuildingClass());
    TQXMVariant *vynos0 = MakeVariant("VYNOSOVA_HODNOTA_BQ_VAR0", 211, 29, IncomeClass());
    TQXMVariant *vynos1 = MakeVariant("VYNOSOVA_HODNOTA_BQ_VAR1", 211, 30, IncomeClass());
    TQXMVariant *pozemek = MakeVariant("Pozemky PM", 202, 0, LandClass());
    decree->Variants = {budova, hala};
    income->Variants = {vynos0, vynos1};
    comparison->Variants = {pozemek};

    auto *cost = new TQXMethodDesc(141, "BQ_VECNA", "Věcná hodnota"_cz, nullptr);
    cost->DecreeMethod = decree;
    cost->DefaultUsed = true;
    cost->AddVariant(budova, "Budova", "Budova");
    cost->AddVariant(hala, "Hala", "Hala");
    auto *yield = new TQXMethodDesc("BQ_VYNOS", "Výnosová hodnota"_cz, nullptr);
    yield->DecreeMethod = income;
    // The variants are added in the order that gives them their index: "Konstantní zisk" is 0 and
    // the nameless one 1.
    yield->AddVariant(vynos0, "Konstantní zisk"_cz, "");
    yield->Variants.push_back(vynos1);  // a variant without a name
    auto *land = new TQXMethodDesc("BQ_POZEMEK", "Pozemek", nullptr);
    land->DecreeMethod = comparison;
    land->DefaultUsed = true;
    land->AddVariant(pozemek, "Pozemek", "");

    auto *m = new TQXMReview(256, "KRT_TREVANKA", "Trevanka", "Metodika banky Trevanka", &PrepareData, &Notify);
    m->TemplateName = "BQ Odhad";
    m->DataClass = &ReviewDataClass();
    m->DefaultData = std::make_unique<TQXDataClassObject>(&ReviewDataClass());
    m->StaticDataClass = &StaticDataClass();
    m->StaticDefaultData = std::make_unique<TQXDataClassObject>(&StaticDataClass());
    for (int i = 0; i < 13; ++i) {
        // "SG_OBJEKTY" without its first three characters is "OBJEKTY", which makes the id
        // "BQ_OBJEKTY".
        const std::string id = std::string("BQ_") + (SectionGroups[i] + 3);
        auto *section = new TQXMSection(id.c_str(), SectionGroups[i], SectionGroups[i] + 3, "");
        // The first section has two descriptors, so its objects have the cost method at 0 and the
        // income method at 1, an order the tests rely on. Sections 1 and 2 have the cost only,
        // section 5 the income only, and the other nine the land descriptor. The sections share
        // the same descriptor objects.
        if (i == 0)
            section->Descriptors = {cost, yield};
        else if (i < 3)
            section->Descriptors = {cost};
        else if (i == 5)
            section->Descriptors = {yield};
        else
            section->Descriptors = {land};
        m->Sections.push_back(section);
    }
    TQXReviewInterfaceItem page;
    page.Key = 1;
    page.Caption = "Titulní strana"_cz;
    m->InterfaceItems.push_back(page);
    // The list holds a copy of the first page, so the item can be filled again; hiding it now
    // affects the second page only.
    page.Key = 2;
    page.Caption = "Přehled";
    page.Visible = false;
    m->InterfaceItems.push_back(page);
    return m;
}

inline const TDisabledVariantItem *DisabledInSecond(TQXMReview *)
{
    // The array is static because the caller gets a pointer to it. It is filled on every call,
    // since "Budova" can be found only after Second() has made it, and the empty second entry ends
    // the list.
    static TDisabledVariantItem items[2];
    items[0] = {TQXRegReviewHierarchy::FindVariant("Budova"), nullptr};
    items[1] = {};
    return items;
}

// A decree-edition methodology (type 135 = edition 7) with buildings and income only. Its
// cost descriptor offers "Hala" before "Budova" and disables "Budova" in every document.
inline TQXMReview *Second()
{
    // Must come first: it registers the data classes and makes the descriptor "BQ_VYNOS", which is
    // looked up below and shared by both methodologies.
    TQXMReview *bank = Trevanka();
    if (TQXMReview *found = TQXRegReviewHierarchy::FindMethodology("TEST_325"))
        return found;
    auto *decree = new TQXMMethod("Vyhláška 325"_cz, 0, "Vyhláška č. 325/2002 Sb."_cz);
    // The kinds 0 and 1 are those of the bank's "Budova BQK" and "Hala BQK", but the ids differ,
    // so a variant can be matched across the two by kind and not by id.
    TQXMVariant *budova = MakeVariant("Budova", 0, 0, BuildingClass());
    TQXMVariant *hala = MakeVariant("Hala", 1, 0, BuildingClass());
    decree->Variants = {hala, budova};
    auto *cost = new TQXMethodDesc(7, "D7_VECNA", "Věcná hodnota"_cz, nullptr);
    cost->DecreeMethod = decree;
    cost->DefaultUsed = true;
    cost->AddVariant(hala, "Hala", "");
    cost->AddVariant(budova, "Budova", "");
    TQXMethodDesc *yield = TQXRegReviewHierarchy::FindMethodDesc("BQ_VYNOS");
    auto *m = new TQXMReview(135, "TEST_325", "Vyhláška 325"_cz, "", &PrepareData, &Notify);
    m->DataClass = &ReviewDataClass();
    m->DefaultData = std::make_unique<TQXDataClassObject>(&ReviewDataClass());
    m->StaticDataClass = &StaticDataClass();
    m->StaticDefaultData = std::make_unique<TQXDataClassObject>(&StaticDataClass());
    // Replaces the 7 set by InitStaticData. The object belongs to this methodology alone, so the
    // bank's defaults keep 7 and a test can see whose defaults were used.
    m->StaticDefaultData->SetDword("Verze", 9);
    m->MethodologyChanged = &MethodologyChanged;
    m->GetDisabledVariants = &DisabledInSecond;
    auto *objects = new TQXMSection("D7_OBJEKTY", "SG_OBJEKTY", "Objekty", "");
    // The reverse of the bank's first section: here the income method is at 0 and the cost at 1,
    // so a method cannot be carried over by its position.
    objects->Descriptors = {yield, cost};
    m->Sections.push_back(objects);
    (void)bank;
    return m;
}

// A new object of the document in the section with that group code; the document owns it.
inline TQXObject *AddObject(TQXReview &review, const char *group, bool future = false, const char *name = "")
{
    auto object = std::make_unique<TQXObject>();
    // The document is set before the section, because SetSection makes the object's methods and
    // they belong to the same document.
    object->Review = &review;
    object->SetSection(review.Methodology->FindSectionByGroup(group));
    object->Data.SetString("Name", Utf8ToQX(name));
    TQXObject *raw = object.get();
    // Until this point the unique_ptr frees the object if a step throws; from here the list owns
    // it. The returned pointer is only a view, valid as long as the object stays in the document.
    review.Objects(future)->Insert(object.release());
    return raw;
}

}  // namespace doubles
