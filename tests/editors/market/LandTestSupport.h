// The document data the land method suites run on: the items the land methods and their frames
// read of a document (ownership sheets, "Multi LV", the parcel counter, the validated flag and the
// parcel-building links), registered once with the land methods.
#pragma once

#include "Modules.h"
#include "QXDataClass.h"
#include "QXDataObject.h"

namespace markettest
{

inline TQXDataClass &LandReviewClass()
{
    static TQXDataClass *cls = [] {
        RegisterAGModules();
        static DataItem items[] = {
            {"Objects", QX_BUNDLE, "TQXObject", 0, 0, true, nullptr},
            {"ObjectsF", QX_BUNDLE, "TQXObject", 0, 0, true, nullptr},
            {"Druh casti", QX_BYTE, {}, 0, 0, true, nullptr},
            Stored("Listy vlastnictvi", QX_LIST, TQXDataClass::FindDataClass("DC_LV")),
            Stored("Multi LV", QX_BYTE),
            Stored("Last LV ID", QX_DWORD),
            Temp("IsValidated", QX_BOOL),
            Stored("Vazby", QX_LIST, TQXDataClass::FindDataClass("DC_LV_VAZBA")),
            {},
        };
        auto *c = new TQXDataClass("DC_TEST_LAND_REVIEW", 0, items, 0, [](TQXDataObject *o) {
            o->SetByte("Druh casti", 0);
            o->SetDword("Last LV ID", 0);
        });
        TQXDataClass::RegisterDataClass(c);
        return c;
    }();
    return *cls;
}

} // namespace markettest
