/*
 * Describes the records of a development as five record classes, one per function, each built as a
 * function-local static on first use and shared from then on. DCDevelop() is the root: its item
 * table calls the other four functions, so their classes exist before its own. Registration and
 * the getters hand out these same objects, so a getter's pointer equals the class declared for the
 * matching list. The function passed with each class gives a new record its starting values, with
 * NAN for a number not known yet.
 */
#include "DevelopOverview.h"

#include "QXDataClass.h"
#include "QXDataObject.h"

#include <cmath>

namespace {

TQXDataClass &DCHouse()
{
    // The constructor gets no length, so the empty entry has to close the table; new items go
    // before it.
    static DataItem items[] = {
        Stored("Index", QX_DWORD), Stored("Nazev", QX_STRING), Stored("Popis", QX_STRING),
        Stored("Ref TypRD", QX_DWORD), Stored("TypRD txt", QX_STRING), Stored("Vymera", QX_DOUBLE),
        Stored("Rozestavenost", QX_DOUBLE), {},
    };
    // "Rozestavenost" starts at a usable 100.0, while "Vymera" starts as NAN, so a value nobody
    // entered cannot pass for 0.
    static TQXDataClass cls("DC_PREHLED_RD_DUM", 0, items, 0, [](TQXDataObject *o) {
        o->SetDouble("Vymera", NAN);
        o->SetDouble("Rozestavenost", 100.0);
    });
    return cls;
}

TQXDataClass &DCPlot()
{
    static DataItem items[] = {
        Stored("Index", QX_DWORD), Stored("PC", QX_STRING), Stored("Stavba", QX_STRING), Stored("Popis", QX_STRING),
        Stored("Vymera", QX_DOUBLE), Stored("Ref Stavba", QX_DWORD), Temp("Cena pozemku", QX_DOUBLE),
        Temp("Koeficient Pozemek", QX_DOUBLE), Temp("OC Pozemek", QX_DOUBLE), {},
    };
    static TQXDataClass cls("DC_PREHLED_RD_POZEMEK", 0, items, 0, [](TQXDataObject *o) {
        // No value in "Ref Stavba": a plot without house.
        o->SetDword("Ref Stavba", 0xFFFFFFFF);
        // Covers the three Temp items as well as the stored one. NAN carries through arithmetic,
        // so a product with a missing factor stays missing.
        for (const char *d : {"Vymera", "Cena pozemku", "Koeficient Pozemek", "OC Pozemek"})
            o->SetDouble(d, NAN);
    });
    return cls;
}

TQXDataClass &DCType()
{
    static DataItem items[] = {Stored("Index", QX_DWORD), Stored("Nazev", QX_STRING), Stored("Popis", QX_STRING),
                               Stored("SazbaDPH", QX_DOUBLE), {}};
    // A new type starts at 14.0, whereas the summary row's item of the same name starts as NAN.
    static TQXDataClass cls("DC_PREHLED_RD_TYP", 0, items, 0, [](TQXDataObject *o) { o->SetDouble("SazbaDPH", 14.0); });
    return cls;
}

// Must name the QX_DOUBLE items of DCSummary(), now 18; one added there but not here would not be
// set to NAN.
const char *const SummaryDoubles[] = {"SazbaDPH", "Rozestavenost", "VEH", "POH", "VYH", "Koeficient Stavba",
                                      "OC Stavba SS", "OC Stavba BS", "Vymera", "Cena pozemku",
                                      "Koeficient Pozemek", "OC Pozemek", "OC", "Koeficient", "OCS",
                                      "OCS bez DPH", "OCB", "OCB bez DPH"};

TQXDataClass &DCSummary()
{
    static DataItem items[] = {
        Stored("Index Stavba", QX_DWORD), Stored("Nazev", QX_STRING), Stored("TypRD txt", QX_STRING),
        Stored("SazbaDPH", QX_DOUBLE), Stored("Rozestavenost", QX_DOUBLE), Stored("VEH", QX_DOUBLE),
        Stored("POH", QX_DOUBLE), Stored("VYH", QX_DOUBLE), Stored("Koeficient Stavba", QX_DOUBLE),
        Stored("OC Stavba SS", QX_DOUBLE), Stored("OC Stavba BS", QX_DOUBLE), Stored("Index Pozemek", QX_DWORD),
        Stored("PC", QX_STRING), Stored("Vymera", QX_DOUBLE), Stored("Cena pozemku", QX_DOUBLE),
        Stored("Koeficient Pozemek", QX_DOUBLE), Stored("OC Pozemek", QX_DOUBLE), Stored("OC", QX_DOUBLE),
        Stored("Koeficient", QX_DOUBLE), Stored("OCS", QX_DOUBLE), Stored("OCS bez DPH", QX_DOUBLE),
        Stored("OCB", QX_DOUBLE), Stored("OCB bez DPH", QX_DOUBLE), {},
    };
    static TQXDataClass cls("DC_PREHLED_RD_SOUHRN", 0, items, 0, [](TQXDataObject *o) {
        for (const char *d : SummaryDoubles)
            o->SetDouble(d, NAN);
        // Has to follow the NAN loop, because these three names are in SummaryDoubles too:
        // "Koeficient" becomes NAN, then 1.0. A factor of 1.0 leaves a price unchanged.
        for (const char *k : {"Koeficient Stavba", "Koeficient Pozemek", "Koeficient"})
            o->SetDouble(k, 1.0);
    });
    return cls;
}

// The 16 QX_DOUBLE items of DCDevelop(), kept in step with its table by hand.
const char *const Totals[] = {"Celkem stavby SS", "Celkem stavby BS", "Celkem pozemky", "Celkem OCS",
                              "Celkem OCS bez DPH", "Celkem OCB", "Celkem OCB bez DPH", "VEHC", "VHSC", "POHC",
                              "VYHC", "OCS SS", "OCS BS", "VymeraC", "PozemkyC", "OCPC"};

TQXDataClass &DCDevelop()
{
    static DataItem items[] = {
        Stored("TypyRD", QX_LIST, &DCType()),
        Stored("Pozemky", QX_LIST, &DCPlot()),
        Stored("Domy", QX_LIST, &DCHouse()),
        Stored("Souhrn", QX_LIST, &DCSummary()),
        Stored("Base index typy", QX_DWORD), Stored("Base index domy", QX_DWORD),
        Stored("Base index pozemky", QX_DWORD), Stored("Celkem stavby SS", QX_DOUBLE),
        Stored("Celkem stavby BS", QX_DOUBLE), Stored("Celkem pozemky", QX_DOUBLE), Stored("Celkem OCS", QX_DOUBLE),
        Stored("Celkem OCS bez DPH", QX_DOUBLE), Stored("Celkem OCB", QX_DOUBLE),
        Stored("Celkem OCB bez DPH", QX_DOUBLE), Stored("VEHC", QX_DOUBLE), Stored("VHSC", QX_DOUBLE),
        Stored("POHC", QX_DOUBLE), Stored("VYHC", QX_DOUBLE), Stored("OCS SS", QX_DOUBLE), Stored("OCS BS", QX_DOUBLE),
        Stored("VymeraC", QX_DOUBLE), Stored("PozemkyC", QX_DOUBLE), Stored("OCPC", QX_DOUBLE), {},
    };
    static TQXDataClass cls("DC_PREHLED_RD", 0, items, 0, [](TQXDataObject *o) {
        // The base indexes start at a real 0, the totals as NAN, so a total not computed yet
        // differs from one that came out as 0.
        for (const char *b : {"Base index typy", "Base index domy", "Base index pozemky"})
            o->SetDword(b, 0);
        for (const char *t : Totals)
            o->SetDouble(t, NAN);
    });
    return cls;
}

}  // namespace

void RegisterDevelopOverview()
{
    // The root goes last, after the classes its lists refer to.
    for (TQXDataClass *cls : {&DCHouse(), &DCPlot(), &DCType(), &DCSummary(), &DCDevelop()})
        TQXDataClass::RegisterDataClass(cls);
}

// The getters also work before RegisterDevelopOverview(), since the first call builds the class;
// registering stays a separate step.
TQXDataClass *GetDevelopClass() { return &DCDevelop(); }
TQXDataClass *GetDevelopHouseClass() { return &DCHouse(); }
TQXDataClass *GetDevelopPlotClass() { return &DCPlot(); }
TQXDataClass *GetDevelopTypeClass() { return &DCType(); }
TQXDataClass *GetDevelopSummaryClass() { return &DCSummary(); }
