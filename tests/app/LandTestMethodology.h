// A methodology for the import tests: a document with the location, ownership-sheet and
// object-numbering items, and a section "SG_VINICE" whose objects have a vineyard method
// (input class "DC_AG_VINICE_VYNOS_POZEMKY") and an orchard method.
#pragma once

#include "AgroviaCompat.h"
#include "Cp1250.h"
#include "KatastrData.h"
#include "Posudek.h"
#include "QXCore.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXRegReviewHierarchy.h"

#include <memory>
#include <string>

namespace landtest {

// Builds a small methodology once and hands the same object to all callers. The item tables become
// registered data classes through Cls; the methodology takes the first of them as its document,
// and the section's descriptors tie the others to variants of one common method. The tables are
// not constant, because the ownership-sheet list gets its element class at run time, after the
// classes are registered. Each table ends with an empty item, which loops over it rely on.
inline DataItem kReviewItems[] = {
    {"Objects", QX_BUNDLE, "TQXObject", 0, 0, true, nullptr},
    {"ObjectsF", QX_BUNDLE, "TQXObject", 0, 0, true, nullptr},
    {"Object UID", QX_DWORD, {}, 0, 0, true, nullptr},
    {"Metodika", QX_DWORD, {}, 0, 0, true, nullptr},
    {"Číslo dokladu"_cz, QX_STRING, {}, 0, 0, true, nullptr},
    {"Číslo odhadu"_cz, QX_STRING, {}, 0, 0, true, nullptr},
    {"Datum započtení"_cz, QX_STRING, {}, 0, 0, true, nullptr},
    {"Počet vyhotovení"_cz, QX_BYTE, {}, 0, 0, true, nullptr},
    {"Popis staveb 1", QX_RICHTEXT, {}, 0, 0, true, nullptr},
    {"Zduvodneni ceny", QX_RICHTEXT, {}, 0, 0, true, nullptr},
    {"Typ nemovitosti", QX_WORD, {}, 0, 0, true, nullptr},
    {"Region", QX_BYTE, {}, 0, 0, true, nullptr},
    {"Okres", QX_BYTE, {}, 0, 0, true, nullptr},
    {"Obec", QX_DWORD, {}, 0, 0, true, nullptr},
    {"KU", QX_DWORD, {}, 0, 0, true, nullptr},
    {"Kód KU"_cz, QX_DWORD, {}, 0, 0, true, nullptr},
    {"Kód obce"_cz, QX_DWORD, {}, 0, 0, true, nullptr},
    {"Kód okres"_cz, QX_STRING, {}, 0, 0, true, nullptr},
    {"Kód region"_cz, QX_STRING, {}, 0, 0, true, nullptr},
    {"Kraj TXT", QX_STRING, {}, 0, 0, true, nullptr},
    {"Okres TXT", QX_STRING, {}, 0, 0, true, nullptr},
    {"Obec TXT", QX_STRING, {}, 0, 0, true, nullptr},
    {"KU TXT", QX_STRING, {}, 0, 0, true, nullptr},
    {"LV", QX_STRING, {}, 0, 0, true, nullptr},
    {"Listy vlastnictvi", QX_LIST, {}, 0, 0, true, nullptr},
    {"Multi LV", QX_BYTE, {}, 0, 0, true, nullptr},
    {},
};
// Shared by the vineyard and the orchard class: the two differ by name and not by their items.
inline DataItem kVineyardItems[] = {
    {"Pozemky", QX_LIST, {}, 0, 0, true, nullptr},
    {"Poznamka", QX_STRING, {}, 0, 0, true, nullptr},
    {},
};

// Makes a class from an item table and registers it under its name. The table is passed as a
// pointer, so it has to outlive the class; init, if given, fills a new object with its starting
// values.
inline TQXDataClass &Cls(const char *name, DataItem *items, TQXDataInit init = nullptr)
{
    // kept to the end of the process: the registry frees its methodologies after statics
    auto *cls = new TQXDataClass(name, 0, items, 0, init);
    TQXDataClass::RegisterDataClass(cls);
    return *cls;
}

// The classes are registered and the object tree is built at the first call; later calls return
// the same pointer. A change made to the methodology by one test is therefore seen by the next.
inline TQXMReview *Methodology()
{
    static TQXMReview *m = [] {
        RegisterQXCore();
        RegisterModel();
        RegisterAgroviaClasses();
        // Ends at the item without a name. GetLvClass gives the element class of the list, which
        // is why this comes after RegisterAgroviaClasses and before the review class is made from
        // the table.
        for (DataItem *item = kReviewItems; item->name; ++item)
            if (std::string(item->name) == "Listy vlastnictvi")
                item->param = TQXItemParam(GetLvClass());
        TQXDataClass &review = Cls("DC_AGV_TEST_REVIEW", kReviewItems, [](TQXDataObject *o) {
            // A start other than 0 lets a test see that numbering goes on from the document's
            // counter: the first object gets 5, the next 6.
            o->SetDword("Object UID", 5);
            o->SetDword("Metodika", 0);
            o->SetString("Číslo dokladu"_cz, "");
            o->SetString("Číslo odhadu"_cz, "");
            o->SetString("Datum započtení"_cz, "");
            o->SetByte("Počet vyhotovení"_cz, 1);
            o->SetWord("Typ nemovitosti", 0);
            o->SetByte("Multi LV", 0);
            o->SetString("LV", "");
        });
        TQXDataClass &vineyard = Cls("DC_AG_VINICE_VYNOS_POZEMKY", kVineyardItems);
        TQXDataClass &orchard = Cls("DC_AG_SAD_TEST_POZEMKY", kVineyardItems);
        auto *decree = new TQXMMethod("Test", 0, "");
        // Makes a variant with the given input class and a descriptor that offers it. The variant
        // is listed both in the common method and in its descriptor, so the two views of it agree.
        auto make = [decree](const char *variantId, const char *descId, TQXDataClass &input) {
            auto *variant = new TQXMVariant(variantId, 0, 0, "Pozemky", nullptr, "", 0, &input, &input, nullptr,
                                            nullptr, nullptr, true, nullptr);
            decree->Variants.push_back(variant);
            auto *descriptor = new TQXMethodDesc(descId, "Pozemky", nullptr);
            descriptor->DecreeMethod = decree;
            descriptor->DefaultUsed = true;
            descriptor->AddVariant(variant, "Pozemky", "");
            return descriptor;
        };
        auto *section = new TQXMSection("AGV_TEST_VINICE", "SG_VINICE", "Vinice", "");
        // The order decides which method comes first in the section: the vineyard, then the
        // orchard.
        section->Descriptors = {make("AGV_TEST_VINICE_V", "AGV_TEST_VINICE_D", vineyard),
                                make("AGV_TEST_SAD_V", "AGV_TEST_SAD_D", orchard)};
        auto *methodology = new TQXMReview(9256, "AGV_TEST", "Test", "", nullptr, nullptr);
        methodology->DataClass = &review;
        // Needs the class set just above; the default object is made from the same one.
        methodology->DefaultData = std::make_unique<TQXDataClassObject>(&review);
        methodology->Sections.push_back(section);
        return methodology;
    }();
    return m;
}

}  // namespace landtest
