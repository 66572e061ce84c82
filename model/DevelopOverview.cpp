#include "DevelopOverview.h"

#include "QXDataClass.h"
#include "QXDataObject.h"

#include <cmath>

namespace {

#define ITEM(name, type) {name, type, {}, 0, 0, true, nullptr}
#define TEMP(name, type) {name, type, {}, 0, 0, false, nullptr}

TQXDataClass &DCHouse()
{
    static DataItem items[] = {
        ITEM("Index", QX_DWORD), ITEM("Nazev", QX_STRING), ITEM("Popis", QX_STRING), ITEM("Ref TypRD", QX_DWORD),
        ITEM("TypRD txt", QX_STRING), ITEM("Vymera", QX_DOUBLE), ITEM("Rozestavenost", QX_DOUBLE), {},
    };
    static TQXDataClass cls("DC_PREHLED_RD_DUM", 0, items, 0, [](TQXDataObject *o) {
        o->SetDouble("Vymera", NAN);
        o->SetDouble("Rozestavenost", 100.0);
    });
    return cls;
}

TQXDataClass &DCPlot()
{
    static DataItem items[] = {
        ITEM("Index", QX_DWORD), ITEM("PC", QX_STRING), ITEM("Stavba", QX_STRING), ITEM("Popis", QX_STRING),
        ITEM("Vymera", QX_DOUBLE), ITEM("Ref Stavba", QX_DWORD), TEMP("Cena pozemku", QX_DOUBLE),
        TEMP("Koeficient Pozemek", QX_DOUBLE), TEMP("OC Pozemek", QX_DOUBLE), {},
    };
    static TQXDataClass cls("DC_PREHLED_RD_POZEMEK", 0, items, 0, [](TQXDataObject *o) {
        // No value in "Ref Stavba": a plot without house.
        o->SetDword("Ref Stavba", 0xFFFFFFFF);
        for (const char *d : {"Vymera", "Cena pozemku", "Koeficient Pozemek", "OC Pozemek"})
            o->SetDouble(d, NAN);
    });
    return cls;
}

TQXDataClass &DCType()
{
    static DataItem items[] = {ITEM("Index", QX_DWORD), ITEM("Nazev", QX_STRING), ITEM("Popis", QX_STRING),
                               ITEM("SazbaDPH", QX_DOUBLE), {}};
    static TQXDataClass cls("DC_PREHLED_RD_TYP", 0, items, 0, [](TQXDataObject *o) { o->SetDouble("SazbaDPH", 14.0); });
    return cls;
}

const char *const SummaryDoubles[] = {"SazbaDPH", "Rozestavenost", "VEH", "POH", "VYH", "Koeficient Stavba",
                                      "OC Stavba SS", "OC Stavba BS", "Vymera", "Cena pozemku",
                                      "Koeficient Pozemek", "OC Pozemek", "OC", "Koeficient", "OCS",
                                      "OCS bez DPH", "OCB", "OCB bez DPH"};

TQXDataClass &DCSummary()
{
    static DataItem items[] = {
        ITEM("Index Stavba", QX_DWORD), ITEM("Nazev", QX_STRING), ITEM("TypRD txt", QX_STRING),
        ITEM("SazbaDPH", QX_DOUBLE), ITEM("Rozestavenost", QX_DOUBLE), ITEM("VEH", QX_DOUBLE),
        ITEM("POH", QX_DOUBLE), ITEM("VYH", QX_DOUBLE), ITEM("Koeficient Stavba", QX_DOUBLE),
        ITEM("OC Stavba SS", QX_DOUBLE), ITEM("OC Stavba BS", QX_DOUBLE), ITEM("Index Pozemek", QX_DWORD),
        ITEM("PC", QX_STRING), ITEM("Vymera", QX_DOUBLE), ITEM("Cena pozemku", QX_DOUBLE),
        ITEM("Koeficient Pozemek", QX_DOUBLE), ITEM("OC Pozemek", QX_DOUBLE), ITEM("OC", QX_DOUBLE),
        ITEM("Koeficient", QX_DOUBLE), ITEM("OCS", QX_DOUBLE), ITEM("OCS bez DPH", QX_DOUBLE),
        ITEM("OCB", QX_DOUBLE), ITEM("OCB bez DPH", QX_DOUBLE), {},
    };
    static TQXDataClass cls("DC_PREHLED_RD_SOUHRN", 0, items, 0, [](TQXDataObject *o) {
        for (const char *d : SummaryDoubles)
            o->SetDouble(d, NAN);
        for (const char *k : {"Koeficient Stavba", "Koeficient Pozemek", "Koeficient"})
            o->SetDouble(k, 1.0);
    });
    return cls;
}

const char *const Totals[] = {"Celkem stavby SS", "Celkem stavby BS", "Celkem pozemky", "Celkem OCS",
                              "Celkem OCS bez DPH", "Celkem OCB", "Celkem OCB bez DPH", "VEHC", "VHSC", "POHC",
                              "VYHC", "OCS SS", "OCS BS", "VymeraC", "PozemkyC", "OCPC"};

TQXDataClass &DCDevelop()
{
    static DataItem items[] = {
        {"TypyRD", QX_LIST, &DCType(), 0, 0, true, nullptr},
        {"Pozemky", QX_LIST, &DCPlot(), 0, 0, true, nullptr},
        {"Domy", QX_LIST, &DCHouse(), 0, 0, true, nullptr},
        {"Souhrn", QX_LIST, &DCSummary(), 0, 0, true, nullptr},
        ITEM("Base index typy", QX_DWORD), ITEM("Base index domy", QX_DWORD), ITEM("Base index pozemky", QX_DWORD),
        ITEM("Celkem stavby SS", QX_DOUBLE), ITEM("Celkem stavby BS", QX_DOUBLE), ITEM("Celkem pozemky", QX_DOUBLE),
        ITEM("Celkem OCS", QX_DOUBLE), ITEM("Celkem OCS bez DPH", QX_DOUBLE), ITEM("Celkem OCB", QX_DOUBLE),
        ITEM("Celkem OCB bez DPH", QX_DOUBLE), ITEM("VEHC", QX_DOUBLE), ITEM("VHSC", QX_DOUBLE),
        ITEM("POHC", QX_DOUBLE), ITEM("VYHC", QX_DOUBLE), ITEM("OCS SS", QX_DOUBLE), ITEM("OCS BS", QX_DOUBLE),
        ITEM("VymeraC", QX_DOUBLE), ITEM("PozemkyC", QX_DOUBLE), ITEM("OCPC", QX_DOUBLE), {},
    };
    static TQXDataClass cls("DC_PREHLED_RD", 0, items, 0, [](TQXDataObject *o) {
        for (const char *b : {"Base index typy", "Base index domy", "Base index pozemky"})
            o->SetDword(b, 0);
        for (const char *t : Totals)
            o->SetDouble(t, NAN);
    });
    return cls;
}

#undef ITEM
#undef TEMP

}  // namespace

void RegisterDevelopOverview()
{
    for (TQXDataClass *cls : {&DCHouse(), &DCPlot(), &DCType(), &DCSummary(), &DCDevelop()})
        TQXDataClass::RegisterDataClass(cls);
}

TQXDataClass *GetDevelopClass() { return &DCDevelop(); }
TQXDataClass *GetDevelopHouseClass() { return &DCHouse(); }
TQXDataClass *GetDevelopPlotClass() { return &DCPlot(); }
TQXDataClass *GetDevelopTypeClass() { return &DCType(); }
TQXDataClass *GetDevelopSummaryClass() { return &DCSummary(); }
