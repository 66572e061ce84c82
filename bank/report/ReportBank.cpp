// Preparation data of the bank methodology's reports: tables that no single data object of
// the document holds (constructions of both states, the cost table, other structures, the
// unit price per floor area, the ownership share, the income flags of the unit kinds and the
// coefficient tables). Every call makes new objects, owned by the running merge.
#include "ReportBank.h"

#include "VecnaThu.h"
#include "Posudek.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXReporter.h"
#include "QuickValues.h"
#include "Recapitulation.h"
#include "ReportFunctions.h"
#include "ReportLookups.h"
#include "Round.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace reportdata;

namespace {

// One row of the constructions table. PrepareKonstrukceBQ assigns a source row to it and then sets
// "PopisF" apart, since that text comes from the future state's row.
TQXDataClass &DCKonstrukceItem()
{
    static DataItem items[] = {
        Described(Stored("Konstrukce", QX_BYTE), "Identifikátor konstrukce"_cz),
        Described(Stored("Název konstrukce"_cz, QX_STRING), "Název konstrukce"_cz),
        Described(Stored("Popis", QX_STRING), "Popis provedení konstrukce"_cz),
        Described(Stored("PopisF", QX_STRING), "Popis provedení konstrukce v budoucím stavu"_cz),
        Described(Stored("Rozestavenost", QX_DOUBLE), "Hodnota rozestavěnosti konstrukce"_cz),
        Described(Stored("Bouraci_prace", QX_DOUBLE), "Bourací práce"_cz), {},
    };
    static TQXDataClass cls("DC_BQ_KONSTRUKCE_ITEM", 0, items, 0, [](TQXDataObject *o) {
        o->SetDouble("Rozestavenost", 100);
        o->SetDouble("Bouraci_prace", 0);
    });
    return cls;
}

TQXDataClass &DCKonstrukce()
{
    // Naming DCKonstrukceItem() here makes the row class first, so the list has its element class
    // whenever the outer class exists.
    static DataItem items[] = {
        Temp("IsVecnaCurrent", QX_BOOL), Temp("IsVecnaSimpleFuture", QX_BOOL), Temp("IsVecnaFullFuture", QX_BOOL),
        Temp("Konstrukce", QX_LIST, &DCKonstrukceItem()), Temp("Rozestavenost", QX_DOUBLE), {},
    };
    static TQXDataClass cls("DC_BQ_KONSTRUKCE", 0, items);
    return cls;
}

// The QX_DOUBLE items of DCTableItem, which its initializer walks through. A double added to the
// class must be added here too, or it will not start as NAN. The two QX_WORD items are left out
// because they cannot hold NAN.
const char *const TableDoubles[] = {"BQ_ZP",    "BQ_OP",  "BQ_PPC", "BQ_JCS",     "BQ_JCena", "BQ_Rozestavenost",
                                    "BQ_RCS",   "BQ_RCB", "BQ_Opotrebeni", "BQ_VHS", "BQ_VHB", "BQ_Pozemek"};

TQXDataClass &DCTableItem()
{
    static DataItem items[] = {
        Temp("BQ_ZP", QX_DOUBLE), Temp("BQ_OP", QX_DOUBLE), Temp("BQ_PPC", QX_DOUBLE), Temp("BQ_JCS", QX_DOUBLE),
        Temp("BQ_JCena", QX_DOUBLE), Temp("BQ_Rozestavenost", QX_DOUBLE), Temp("BQ_RCS", QX_DOUBLE),
        Temp("BQ_RCB", QX_DOUBLE), Temp("BQ_Stari", QX_WORD), Temp("BQ_Dalsi zivotnost", QX_WORD),
        Temp("BQ_Opotrebeni", QX_DOUBLE), Temp("BQ_VHS", QX_DOUBLE), Temp("BQ_VHB", QX_DOUBLE),
        Temp("BQ_Pozemek", QX_DOUBLE), {},
    };
    // NAN marks a cell nobody has filled, which keeps it apart from a real zero.
    static TQXDataClass cls("DC_PREPARE_TABLE_ITEM", 0, items, 0, [](TQXDataObject *o) {
        for (const char *name : TableDoubles)
            o->SetDouble(name, NAN);
    });
    return cls;
}

TQXDataClass &DCPrepareTable()
{
    static DataItem items[] = {
        Stored("SS", QX_DATAOBJECT, &DCTableItem()),
        Stored("BS", QX_DATAOBJECT, &DCTableItem()), {},
    };
    // Both columns are made with the table, so PrepareTableVecnaBQ can fetch "SS" and "BS" and
    // fill them without creating them.
    static TQXDataClass cls("DC_BQ_PREPARE_TABLE", 0, items, 0, [](TQXDataObject *o) {
        o->CreateDataObject("SS");
        o->CreateDataObject("BS");
    });
    return cls;
}

// Made at registration: the nested classes belong to the rules.
TQXDataClass &DCPrepareVho()
{
    // The class lookups run once, on the first call, and their results stay in this static array.
    // The classes named here must therefore be registered before that first call.
    static DataItem items[] = {
        Stored("IsPresent", QX_BOOL), Stored("IsSimpleFuture", QX_BOOL), Stored("IsFullFuture", QX_BOOL),
        Stored("OSList SS", QX_LIST, TQXDataClass::FindDataClass("DC_VECNA_OSTATNI")),
        Stored("OSList BS", QX_LIST, TQXDataClass::FindDataClass("DC_VECNA_OSTATNI")),
        Stored("SS", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC VECNA THU")),
        Stored("BS", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC VECNA THU")), {},
    };
    static TQXDataClass cls("DC_BQ_PREPARE_DATA_VHO", 0, items, 0, [](TQXDataObject *o) {
        // The lookup is repeated for each new object; when the class is not registered, the object
        // is made without "SS" and "BS".
        if (TQXDataClass::FindDataClass("DC VECNA THU")) {
            o->CreateDataObject("SS");
            o->CreateDataObject("BS");
        }
    });
    return cls;
}

// The data of PrepareDataReport. As in DCPrepareVho, the nested class is looked up on the first
// call and kept, so "DC_ADDITIONAL" has to be registered earlier.
TQXDataClass &DCPrepareReport()
{
    static DataItem items[] = {
        Stored("SS", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_ADDITIONAL")),
        Stored("BS", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_ADDITIONAL")),
        Stored("Pozemek", QX_DOUBLE), Stored("Rozestavenost", QX_DOUBLE), {},
    };
    static TQXDataClass cls("DC_BQ_PREPARE_DATA_REPORT", 0, items, 0, [](TQXDataObject *o) {
        if (TQXDataClass::FindDataClass("DC_ADDITIONAL")) {
            o->CreateDataObject("SS");
            o->CreateDataObject("BS");
        }
    });
    return cls;
}

// The unit price and the two numbers of the ownership share. There is no initializer: PrepareJocOf
// always sets the share, but "JOC" only when both price and area are known.
TQXDataClass &DCPrepareJoc()
{
    static DataItem items[] = {Stored("JOC", QX_DOUBLE), Stored("SPodil 1", QX_DWORD), Stored("SPodil 2", QX_DWORD),
                               {}};
    static TQXDataClass cls("DC_BQ_PREPARE_JOC", 0, items);
    return cls;
}

TQXDataClass &DCPJVynos()
{
    static DataItem items[] = {Stored("IsVynos", QX_BOOL), Stored("VynosByty", QX_BOOL), Stored("VynosNebyty", QX_BOOL),
                               Stored("VynosGaraze", QX_BOOL), {}};
    static TQXDataClass cls("DC_BQ_PJVYNOS", 0, items);
    return cls;
}

// One row holds three independent entries side by side: V for size, P for floor and O for
// orientation. The source lists may differ in length, so any of the three can be missing from a
// row.
TQXDataClass &DCKoefItem()
{
    static DataItem items[] = {
        Stored("VOD", QX_INT32), Stored("VDO", QX_INT32), Stored("VK", QX_DOUBLE), Stored("POD", QX_INT32),
        Stored("PDO", QX_INT32), Stored("PK", QX_DOUBLE), Stored("O", QX_STRING), Stored("OK", QX_DOUBLE), {},
    };
    // Only the coefficients start as NAN, so a missing entry is told by its coefficient; the
    // limits of a missing entry tell nothing.
    static TQXDataClass cls("DC_BQ_PREPARE_KOEFICIENTY_ITEM", 0, items, 0, [](TQXDataObject *o) {
        for (const char *name : {"VK", "PK", "OK"})
            o->SetDouble(name, NAN);
    });
    return cls;
}

TQXDataClass &DCKoeficienty()
{
    static DataItem items[] = {
        Stored("KoeficientyByty", QX_LIST, &DCKoefItem()),
        Stored("KoeficientyNebyty", QX_LIST, &DCKoefItem()), {},
    };
    static TQXDataClass cls("DC_BQ_PREPARE_KOEFICIENTY", 0, items);
    return cls;
}

// The recapitulation's table of objects: what each object adds to the current state's cost
// value, and that value as its total.
TQXDataClass &DCRekapitulaceObjekt()
{
    static DataItem items[] = {Temp("Nazev", QX_STRING), Temp("Cena", QX_DOUBLE), {}};
    static TQXDataClass cls("DC_BQ_REKAPITULACE_OBJEKT", 0, items);
    return cls;
}

TQXDataClass &DCRekapitulaceObjekty()
{
    static DataItem items[] = {Temp("Objekty", QX_LIST, &DCRekapitulaceObjekt()), Temp("Cena celkem", QX_DOUBLE), {}};
    static TQXDataClass cls("DC_BQ_REKAPITULACE_OBJEKTY", 0, items);
    return cls;
}

// The first method of the first object of the group in the bundle. found tells whether such
// an object exists (a found object without method makes several functions give null).
TQXMethod *FirstMethodOf(TQXReview *review, const char *bundle, const char *group, bool &found)
{
    TQXObject *o = FirstSectionObject(review, bundle, group);
    found = o != nullptr;
    return o && o->GetMethodCount() > 0 ? o->GetMethod(0) : nullptr;
}

// The building type selects the states in use: 0 is the current state alone, 1 a simple future
// state derived from the current object, 2 a full future state with its own objects in "ObjectsF".
// A missing item counts as 0.
uint32_t TypStavby(TQXReview *review)
{
    return UnsignedItem(&review->Data, "Typ stavby", 0);
}

// Null on either side leaves the target as it is, so callers can pass the result of an item lookup
// directly.
void AssignInto(TQXDataObject *target, TQXDataObject *source)
{
    if (target && source)
        target->Assign(source);
}

// Assigns the method's result to a table column, with its "PPC" as "BQ_PPC".
void FillColumn(TQXDataObject *column, TQXMethod *m)
{
    AssignInto(column, &m->Result);
    uint8_t type = 0;
    // GetData gives an untyped pointer, so the type must be checked before the cast. Without a
    // double "PPC" this step leaves "BQ_PPC" as it was.
    if (void *p = m->Result.GetData("PPC", type); p && type == QX_DOUBLE)
        column->SetDouble("BQ_PPC", *static_cast<double *>(p));
}

// Works out the unit price and ownership share for the state chosen by which: 1 takes the current
// price, 2 the future one, and anything else lets the building type decide. The share is 1/1
// unless a title deed's unit says otherwise.
TQXDataObject *PrepareJocOf(TDataStack *stack, int which)
{
    TQXDataObject *r = NewForMerge(&DCPrepareJoc());
    uint32_t s1 = 1, s2 = 1;
    if (TQXReview *review = ReportReview(stack)) {
        // With which 0, building type 0 reads the "SS" price and types 1 and 2 read the "BS"
        // price.
        const char *name = which == 1                      ? "Obvykla cena SS"
                           : which == 2                    ? "Obvykla cena BS"
                           : TypStavby(review) != 0        ? "Obvykla cena BS"
                                                           : "Obvykla cena SS";
        double price = NAN, ppz = NAN;
        if (FindDouble(stack, name, price) && FindDouble(stack, "PPZ", ppz)) {
            // The area is rounded before the division, so the price matches an area shown with two
            // decimals. For example, 3,000,000 over 60.004 is divided by 60.00 and gives 50,000.
            const double area = RoundToHundredths(ppz);
            // Keeps out zero and negative areas, and NAN too, as any comparison with NAN is false.
            // "JOC" then stays unset.
            if (area > 0)
                r->SetDouble("JOC", RoundHalfUp(price / area));
        }
        TQXList *deeds = ListItem(&review->Data, "Listy vlastnictvi");
        const bool multi = UnsignedItem(&review->Data, "Multi LV", 0) != 0;
        // The first deed is always read, later ones only when "Multi LV" is set. Each deed whose
        // list has a first unit overwrites the pair, so the last such deed decides: deeds with
        // 1/2, no unit and 1/4 give 1/4.
        for (uint16_t i = 0; deeds && i < deeds->GetSize() && (i == 0 || multi); ++i) {
            TQXList *units = ListItem(ElementData(deeds, i), "Jednotky");
            if (TQXDataObject *unit = ElementData(units, 0)) {
                s1 = UnsignedItem(unit, "SPodil P1", 1);
                s2 = UnsignedItem(unit, "SPodil P2", 1);
            }
        }
    }
    r->SetDword("SPodil 1", s1);
    r->SetDword("SPodil 2", s2);
    return r;
}

// Joins three coefficient lists from the data stack into rows by position. If any of the lists is
// missing, no row is made at all; an empty list only leaves its part of the rows unfilled.
void FillKoefRows(TDataStack *stack, TQXList *rows, const char *size, const char *floor, const char *orientation)
{
    TQXList *a = FindList(stack, size), *b = FindList(stack, floor), *c = FindList(stack, orientation);
    if (rows == nullptr || a == nullptr || b == nullptr || c == nullptr)
        return;
    // The longest list sets the number of rows. Sizes 4, 2 and 3 give four rows, and the last one
    // carries only the size entry.
    const uint16_t n = std::max({a->GetSize(), b->GetSize(), c->GetSize()});
    // Reads a limit only if it is stored as a 32-bit integer; a missing item or another type reads
    // as 0.
    auto int32Of = [](TQXDataObject *e, const char *name) {
        uint8_t type = 0;
        void *p = e->GetData(name, type);
        return p && type == QX_INT32 ? *static_cast<int32_t *>(p) : 0;
    };
    for (uint16_t i = 0; i < n; ++i) {
        auto *k = TQXDataClassObject::CreateDCO(&DCKoefItem());
        if (TQXDataObject *e = ElementData(a, i)) {
            k->SetInt32("VOD", int32Of(e, "Od"));
            k->SetInt32("VDO", int32Of(e, "Do"));
            k->SetDouble("VK", DoubleItem(e, "Hodnota", NAN));
        }
        if (TQXDataObject *e = ElementData(b, i)) {
            k->SetInt32("POD", int32Of(e, "Od"));
            k->SetInt32("PDO", int32Of(e, "Do"));
            k->SetDouble("PK", DoubleItem(e, "Hodnota", NAN));
        }
        if (TQXDataObject *e = ElementData(c, i)) {
            k->SetString("O", StringItem(e, "Nazev"));
            k->SetDouble("OK", DoubleItem(e, "Hodnota", NAN));
        }
        // The list takes the row over, so it is not deleted here.
        rows->Insert(k);
    }
}


// Copies the current state's constructions and, for a full future state, adds the future
// description to each. No review gives an object with nothing set, no building object gives one
// with all flags false, and a building object without a method gives null.
TQXDataObject *PrepareKonstrukceBQ(TDataStack *stack)
{
    TQXReview *review = ReportReview(stack);
    if (review == nullptr)
        return NewForMerge(&DCKonstrukce());
    bool found = false, foundF = false;
    TQXMethod *c = FirstMethodOf(review, "Objects", "SG_OBJEKTY", found);
    if (found && c == nullptr)
        return nullptr;
    // Unlike the current state, a future object without a method does not end the function; the
    // rows simply get no future description.
    TQXMethod *f = FirstMethodOf(review, "ObjectsF", "SG_OBJEKTY", foundF);
    TQXDataObject *r = NewForMerge(&DCKonstrukce());
    if (c == nullptr) {
        for (const char *flag : {"IsVecnaCurrent", "IsVecnaSimpleFuture", "IsVecnaFullFuture"})
            r->SetBool(flag, false);
        return r;
    }
    const uint32_t t = TypStavby(review);
    // At most one flag is true, and none is for a type above 2.
    r->SetBool("IsVecnaCurrent", t == 0);
    r->SetBool("IsVecnaSimpleFuture", t == 1);
    r->SetBool("IsVecnaFullFuture", t == 2);
    TQXList *rows = ListItem(&c->Data, "Vybaveni");
    TQXList *futureRows = f ? ListItem(&f->Data, "Vybaveni") : nullptr;
    TQXList *out = ListItem(r, "Konstrukce");
    for (uint16_t i = 0; rows && out && i < rows->GetSize(); ++i) {
        TQXDataObject *e = ElementData(rows, i);
        if (e == nullptr)
            continue;
        auto *k = TQXDataClassObject::CreateDCO(&DCKonstrukceItem());
        k->Assign(e);
        // Only a full future state has rows of its own to search. They are matched by content
        // rather than position, so the two lists may differ in order and length.
        for (uint16_t j = 0; t == 2 && futureRows && j < futureRows->GetSize(); ++j) {
            TQXDataObject *g = ElementData(futureRows, j);
            // The fallbacks 256 and 257 differ so that two rows both lacking an item do not match.
            // With equal fallbacks such rows would be paired and get a wrong description.
            if (g && UnsignedItem(g, "Konstrukce", 256) == UnsignedItem(e, "Konstrukce", 257) &&
                UnsignedItem(g, "Index", 256) == UnsignedItem(e, "Index", 257)) {
                k->SetString("PopisF", StringItem(g, "Popis"));
                // The first matching row wins; later duplicates are ignored.
                break;
            }
        }
        out->Insert(k);
    }
    r->SetDouble("Rozestavenost", DoubleItem(&c->Data, "Rozestavenost", NAN));
    return r;
}

// Fills the cost table, with "SS" for the current state and "BS" for the future one. Type 0 leaves
// "BS" as created, type 1 fills it from the current method, and type 2 fills it from the current
// method and then from the future one, if there is one.
TQXDataObject *PrepareTableVecnaBQ(TDataStack *stack)
{
    TQXReview *review = ReportReview(stack);
    TQXDataObject *r = NewForMerge(&DCPrepareTable());
    if (review == nullptr)
        return r;
    TQXDataObject *ss = DataObjectItem(r, "SS"), *bs = DataObjectItem(r, "BS");
    const uint32_t t = TypStavby(review);
    bool found = false;
    TQXMethod *m = FirstMethodOf(review, "Objects", "SG_OBJEKTY", found);
    // No building object is allowed and the land area is still filled in. An object without a
    // method ends the function with null, and the same rule holds for the future and land objects
    // below.
    if (found && m == nullptr)
        return nullptr;
    if (m) {
        FillColumn(ss, m);
        if (t != 0) {
            FillColumn(bs, m);
            // The future state counts as finished, so it is 100 whatever the method says. This
            // must follow FillColumn, whose Assign could otherwise replace the value.
            bs->SetDouble("BQ_Rozestavenost", 100);
        }
    }
    if (t == 2) {
        TQXMethod *mf = FirstMethodOf(review, "ObjectsF", "SG_OBJEKTY", found);
        if (found && mf == nullptr)
            return nullptr;
        if (mf) {
            FillColumn(bs, mf);
            // Set again because the second FillColumn assigned a new result to the same column.
            bs->SetDouble("BQ_Rozestavenost", 100);
        }
    }
    TQXMethod *land = FirstMethodOf(review, "Objects", "SG_POZEMKY", found);
    if (found && land == nullptr)
        return nullptr;
    if (land) {
        const double area = DoubleItem(&land->Data, "Plocha celkem", NAN);
        // The land is common to both states, so one area goes to both columns, the future one only
        // if the building has a future state.
        ss->SetDouble("BQ_Pozemek", area);
        if (t != 0)
            bs->SetDouble("BQ_Pozemek", area);
    }
    return r;
}

// Gives the state flags and copies of the other structures of both states. Both lists come from
// the first land method; without one the flags are still returned and the lists stay empty.
TQXDataObject *PrepareDataVHO(TDataStack *stack)
{
    TQXDataObject *r = NewForMerge(&DCPrepareVho());
    TQXReview *review = ReportReview(stack);
    if (review == nullptr)
        return r;
    const uint32_t t = TypStavby(review);
    r->SetBool("IsPresent", t == 0);
    r->SetBool("IsSimpleFuture", t == 1);
    r->SetBool("IsFullFuture", t == 2);
    TQXMethod *land = FirstSectionMethod(review, "Objects", "SG_POZEMKY");
    if (land == nullptr)
        return r;
    // Deep copies: the document's lists may change while the report is composed.
    const std::pair<const char *, const char *> lists[] = {{"Ostatni stavby", "OSList SS"},
                                                           {"Ostatni stavby BS", "OSList BS"}};
    for (const auto &[from, to] : lists) {
        TQXList *source = ListItem(&land->Data, from), *target = ListItem(r, to);
        // Blank entries are skipped, so the target may be shorter than the source and positions in
        // the two lists need not agree.
        for (uint16_t i = 0; source && target && i < source->GetSize(); ++i)
            if (TQXDataObject *e = ElementData(source, i); e && !IsBlankOtherStructure(*e))
                if (auto *copy = dynamic_cast<TQXDataClassObject *>(e))
                    target->Insert(new TQXDataClassObject(copy));
    }
    return r;
}

// Collects the additional data of both states, the degree of completion and the land area. Null is
// returned under the same rule as in PrepareTableVecnaBQ: an object exists but has no method.
TQXDataObject *PrepareDataReport(TDataStack *stack)
{
    TQXDataObject *r = NewForMerge(&DCPrepareReport());
    TQXReview *review = ReportReview(stack);
    if (review == nullptr)
        return r;
    const uint32_t t = TypStavby(review);
    // Prefers the method's nested "AdditionalBQ" and falls back to the whole method data when that
    // object is not there.
    auto sourceOf = [](TQXMethod *m) {
        TQXDataObject *extra = DataObjectItem(&m->Data, "AdditionalBQ");
        return extra ? extra : &m->Data;
    };
    bool found = false;
    TQXMethod *m = FirstMethodOf(review, "Objects", "SG_OBJEKTY", found);
    if (found && m == nullptr)
        return nullptr;
    if (m) {
        r->SetDouble("Rozestavenost", DoubleItem(&m->Data, "Rozestavenost", NAN));
        AssignInto(DataObjectItem(r, "SS"), sourceOf(m));
        // A simple future state has no method of its own, so it repeats the current data.
        if (t == 1)
            AssignInto(DataObjectItem(r, "BS"), sourceOf(m));
    }
    // Unlike in the cost table, the current data is not used first: without a future object "BS"
    // stays as it was created.
    if (t == 2) {
        TQXMethod *mf = FirstMethodOf(review, "ObjectsF", "SG_OBJEKTY", found);
        if (found && mf == nullptr)
            return nullptr;
        if (mf)
            AssignInto(DataObjectItem(r, "BS"), sourceOf(mf));
    }
    TQXMethod *land = FirstMethodOf(review, "Objects", "SG_POZEMKY", found);
    if (found && land == nullptr)
        return nullptr;
    if (land)
        r->SetDouble("Pozemek", DoubleItem(&land->Data, "Plocha celkem", NAN));
    return r;
}

// The three functions share one signature, with the stack as the only argument, so the choice of
// state is fixed by which one is called.
TQXDataObject *PrepareJOC(TDataStack *stack) { return PrepareJocOf(stack, 0); }
TQXDataObject *PrepareJOCP(TDataStack *stack) { return PrepareJocOf(stack, 1); }
TQXDataObject *PrepareJOCF(TDataStack *stack) { return PrepareJocOf(stack, 2); }

// Tells for each kind of unit whether any unit has "Present" set, and in "IsVynos" whether any
// kind does. A kind's flag is only ever set to true here; "IsVynos" is always written, also
// without a review.
TQXDataObject *PJVynos(TDataStack *stack)
{
    TQXDataObject *r = NewForMerge(&DCPJVynos());
    bool any = false;
    if (TQXReview *review = ReportReview(stack)) {
        const std::pair<const char *, const char *> lists[] = {
            {".Byty", "VynosByty"}, {".Nebyty", "VynosNebyty"}, {".Garaze", "VynosGaraze"}};
        for (const auto &[list, flag] : lists) {
            // The list is addressed by a path below the unit overview, such as the overview's name
            // followed by ".Byty".
            const TQXString path = ReportUnitOverview() + list;
            TQXList *units = ListItem(&review->Data, path.ToCharPtr());
            for (uint16_t i = 0; units && i < units->GetSize(); ++i)
                if (BoolItem(ElementData(units, i), "Present")) {
                    any = true;
                    r->SetBool(flag, true);
                }
        }
    }
    r->SetBool("IsVynos", any);
    return r;
}

// The two tables are filled independently, so a list missing for flats leaves the table of
// non-residential units untouched.
TQXDataObject *PrepareKoeficienty(TDataStack *stack)
{
    TQXDataObject *r = NewForMerge(&DCKoeficienty());
    FillKoefRows(stack, ListItem(r, "KoeficientyByty"), "Koef byty velikost", "Koef byty podlazi",
                 "Koef byty orientace");
    FillKoefRows(stack, ListItem(r, "KoeficientyNebyty"), "Koef nebyty velikost", "Koef nebyty podlazi",
                 "Koef nebyty orientace");
    return r;
}

// The rows are the recapitulation's own reading of the objects, so they add up to its total.
TQXDataObject *RekapitulaceObjekty(TDataStack *stack)
{
    TQXDataObject *r = NewForMerge(&DCRekapitulaceObjekty());
    TQXReview *review = ReportReview(stack);
    if (r == nullptr || review == nullptr)
        return r;
    TQXList *rows = ListItem(r, "Objekty");
    for (const TRecapitulationLine &line : RecapitulationLines(review)) {
        // The pointer owns the row until release() hands it to the list, so an exception while it
        // is being filled does not leak it.
        auto row = std::unique_ptr<TQXDataObject>(TQXDataClassObject::CreateDCO(&DCRekapitulaceObjekt()));
        row->SetString("Nazev", line.Name);
        row->SetDouble("Cena", line.Value);
        rows->Insert(row.release());
    }
    // The total is read from the document, not summed from the rows above.
    r->SetDouble("Cena celkem", review->Data.GetDouble("Vecna celkem SS"));
    return r;
}

// Makes one element of a multi-object method available to the template. It returns the element's
// object and first method, and also puts their data and a newly calculated result on the stack.
// That change to the stack is not undone here.
TQXDataObject *PrepareMultiItemFce(TDataStack *stack)
{
    TQXMethod *m = ReportMethod(stack);
    uint32_t number = 0;
    // multiidx is one-based; 0 names no element.
    if (m == nullptr || !FindDword(stack, "multiidx", number) || number == 0)
        return nullptr;
    // For example, "multiidx" 1 reads element 0. A number without an element ends in null just
    // below.
    TQXDataObject *e = ElementData(ListItem(&m->Data, "Seznam"), number - 1);
    if (e == nullptr)
        return nullptr;
    uint8_t type = 0;
    void *p = e->GetData("Object", type);
    // A QX_BASIC item stores a pointer, so GetData gives the address of that pointer. The cast
    // yields null for an empty reference or for something that is not a TQXObject.
    TQXObject *o = p && type == QX_BASIC ? dynamic_cast<TQXObject *>(*static_cast<TQXBasic **>(p)) : nullptr;
    TQXDataObject *t = NewForMerge(TQXDataClass::FindDataClass("DC_OBJ_TMP"));
    if (t == nullptr)
        return nullptr;
    // A null object is stored as well: the caller then gets a result with neither object nor
    // method, and the stack is not touched.
    t->SetBasic("Object", o);
    TQXMethod *mm = o && o->GetMethodCount() > 0 ? o->GetMethod(0) : nullptr;
    t->SetBasic("Method", mm);
    if (mm && mm->Variant && stack) {
        // The result goes into a new object owned by the merge and the quick values into a local
        // one, so the method's own Result is not the target of this calculation.
        TQXDataObject *result = NewForMerge(mm->Variant->ResultClass);
        if (result && mm->Variant->Calculate) {
            TQuickValues scratch;
            mm->Variant->Calculate(mm, scratch, result);
        }
        // The order is object, method, result. Keep it, as it can decide which of them answers for
        // a name they share. The casts give the braced list a single element type.
        for (TQXDataObject *d : {static_cast<TQXDataObject *>(&o->Data), static_cast<TQXDataObject *>(&mm->Data), result}) {
            auto item = std::make_unique<TDataStackItem>();
            item->Data = d;
            item->ProgramTexts = true;
            stack->Insert(std::move(item));
        }
    }
    return t;
}

// Run for a report engine. The getters called here build the static classes, so the rules' classes
// they look up must be registered by this time.
void RegisterBankReport(TQXReporter *reporter)
{
    for (TQXDataClass *cls : {&DCKonstrukceItem(), &DCKonstrukce(), &DCTableItem(), &DCPrepareTable(),
                              &DCPrepareVho(), &DCPrepareReport(), &DCPrepareJoc(), &DCPJVynos(), &DCKoefItem(),
                              &DCKoeficienty(), &DCRekapitulaceObjekt(), &DCRekapitulaceObjekty()})
        TQXDataClass::RegisterDataClass(cls);
    // Tested only after the classes are registered, so a call without a reporter still registers
    // them.
    if (reporter == nullptr)
        return;
    TQXReporter &r = *reporter;
    // The strings are the names under which templates call the functions; changing one breaks the
    // templates that use it.
    r.InsertFuncFce(&PrepareKonstrukceBQ, "PrepareKonstrukceBQ");
    r.InsertFuncFce(&PrepareTableVecnaBQ, "PrepareTableVecnaBQ");
    r.InsertFuncFce(&PrepareDataVHO, "PrepareDataVHO");
    r.InsertFuncFce(&PrepareDataReport, "PrepareDataReport");
    r.InsertFuncFce(&PrepareJOC, "PrepareJOC");
    r.InsertFuncFce(&PrepareJOCP, "PrepareJOCP");
    r.InsertFuncFce(&PrepareJOCF, "PrepareJOCF");
    r.InsertFuncFce(&PJVynos, "PJVynos");
    r.InsertFuncFce(&PrepareKoeficienty, "PrepareKoeficienty");
    r.InsertFuncFce(&PrepareMultiItemFce, "PrepareMultiItemFce");
    r.InsertFuncFce(&RekapitulaceObjekty, "RekapitulaceObjekty");
}

}  // namespace

void RegisterBankReportData()
{
    // This only enters the function in the list; the classes are built and registered when the
    // entry is run.
    AddOnce(ReportFeatures, &RegisterBankReport);
}
