#include "AddOns.h"

#include "Konstrukce.h"
#include "QXConsistList.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXItemRef.h"
#include "QXList.h"
#include "Round.h"
#include "RulesSupport.h"
#include "Vyhlaska.h"

namespace
{

DataItem PredmetItems[] = {
    Stored("Nazev predmetu", QX_STRING),
    Stored("Cena predmetu", QX_DOUBLE),
    {},
};
TQXDataClass &DCPredmet()
{
    static TQXDataClass cls("DC_UMELECKE_PREDMETY", 0, PredmetItems);
    return cls;
}

void InitPamatka(TQXDataObject *o)
{
    o->SetByte("Kategorie pamatky", 0);
}

DataItem PamatkaOutItems[] = {
    Temp("IS KOEF", QX_BOOL),
    Temp("IS NAKLADY", QX_BOOL),
    Temp("IS NARODNI", QX_BOOL),
    Temp("K6", QX_DOUBLE),
    Temp("K7", QX_DOUBLE),
    Temp("MCENA1", QX_DOUBLE),
    Temp("MCENA2", QX_DOUBLE),
    Temp("PREDMETY CELKEM", QX_DOUBLE),
    Temp("NOVA CENA", QX_DOUBLE),
    {},
};

DataItem NedItemItems[] = {
    Stored("Jmeno konstrukce", QX_STRING),
    Stored("Obj podil konstrukce", QX_DOUBLE),
    Stored("Rozestavenost konstrukce", QX_DOUBLE),
    Temp("Soucin", QX_DOUBLE),
    {},
};
TQXDataClass &DCNedItem()
{
    static TQXDataClass cls("DC_NEDOKONCENA_ITEM", 0, NedItemItems);
    return cls;
}

void InitNed(TQXDataObject *o)
{
    o->SetDouble("Koeficient", 1.0);
    o->SetBool("Is simple", true);
}

DataItem KonstrukceOutItems[] = {
    Temp("Nazev konstrukce", QX_STRING),
    Temp("PPodil K", QX_DOUBLE),
    Temp("Podil K", QX_DOUBLE),
    Temp("Part K", QX_DOUBLE),
    Temp("Koef K", QX_DOUBLE),
    Temp("Rozest K", QX_DOUBLE),
    Temp("Soucin", QX_DOUBLE),
    {},
};
TQXDataClass &DCKonstrukceOut()
{
    static TQXDataClass cls("DC_KONSTRUKCE_ITEM_V", 0, KonstrukceOutItems);
    return cls;
}

DataItem PodilItems[] = {
    Stored("Is vpodil", QX_BOOL),
    Stored("Podil 1", QX_DWORD),
    Stored("Podil 2", QX_DWORD),
    Stored("Vychozi cena", QX_DOUBLE),
    {},
};
void InitPodil(TQXDataObject *o)
{
    o->SetDword("Podil 1", 1);
    o->SetDword("Podil 2", 1);
}

DataItem PodilOutItems[] = {
    Temp("Podil V cena", QX_DOUBLE),
    Temp("Podil koef", QX_DOUBLE),
    Temp("Podil U cena", QX_DOUBLE),
    {},
};

DataItem RadonItems[] = {
    Stored("Is radon", QX_BOOL),
    Stored("Popis", QX_RICHTEXT),
    Stored("Vychozi cena", QX_DOUBLE),
    {},
};

DataItem RadonOutItems[] = {
    Temp("Radon V cena", QX_DOUBLE),
    Temp("Radon srazka", QX_DOUBLE),
    Temp("Radon U cena", QX_DOUBLE),
    Temp("Paragraf radon", QX_BYTE),
    {},
};

TQXDataClass &DCPamatka()
{
    static DataItem PamatkaItems[] = {
        Stored("Is pamatka", QX_BOOL),
        Stored("Kategorie pamatky", QX_BYTE),
        Stored("Umelecke predmety", QX_LIST, &DCPredmet()),
        Stored("Naklady na obnoveni", QX_DOUBLE),
        Stored("Stari pamatky", QX_WORD),
        Stored("Vychozi cena", QX_DOUBLE),
        {},
    };
    static TQXDataClass cls("DC_KULTURNI_PAMATKA", 0, PamatkaItems, 0, &InitPamatka);
    return cls;
}
TQXDataClass &DCPamatkaOut()
{
    static TQXDataClass cls("DC_KULTURNI_PAMATKA_V", 0, PamatkaOutItems);
    return cls;
}
TQXDataClass &DCNed()
{
    static DataItem NedItems[] = {
        Stored("Is nedostavba", QX_BOOL),
        Stored("Konstrukce", QX_LIST, &DCNedItem()),
        Temp("Vychozi cena", QX_DOUBLE),
        Temp("Koeficient", QX_DOUBLE),
        Temp("Druh", QX_BOOL),
        Temp("Is simple", QX_BOOL),
        {},
    };
    static TQXDataClass cls("DC_NEDOKONCENA_STAVBA", 0, NedItems, 0, &InitNed);
    return cls;
}
TQXDataClass &DCNedOut()
{
    static DataItem NedOutItems[] = {
        Temp("Konstrukce", QX_LIST, &DCKonstrukceOut()),
        Temp("Var 1", QX_BOOL),
        Temp("Var 2", QX_BOOL),
        Temp("Var 3", QX_BOOL),
        Temp("Procento R", QX_DOUBLE),
        Temp("Koeficient R", QX_DOUBLE),
        Temp("J", QX_DOUBLE),
        Temp("Nova cena", QX_DOUBLE),
        {},
    };
    static TQXDataClass cls("DC_NEDOKONCENA_STAVBA_V", 0, NedOutItems);
    return cls;
}
TQXDataClass &DCPodil()
{
    static TQXDataClass cls("DC_VLASTNICKY_PODIL", 0, PodilItems, 0, &InitPodil);
    return cls;
}
TQXDataClass &DCPodilOut()
{
    static TQXDataClass cls("DC_VLASTNICKY_PODIL_V", 0, PodilOutItems);
    return cls;
}
TQXDataClass &DCRadon()
{
    static TQXDataClass cls("DC_RADON", 0, RadonItems);
    return cls;
}
TQXDataClass &DCRadonOut()
{
    static TQXDataClass cls("DC_RADON_V", 0, RadonOutItems);
    return cls;
}

TQXDataObject *Element(TQXList *list, uint16_t i)
{
    return list ? dynamic_cast<TQXDataObject *>(list->GetItem(i)) : nullptr;
}

double R4(double x)
{
    return RoundToDecimals(x, 4);
}

// Sum of the prices of the art objects that have one.
double ArtTotal(TQXDataObject *object)
{
    TQXList *items = object->GetList("Pamatka.Umelecke predmety");
    double sum = 0;
    for (uint16_t i = 0; items && i < items->GetSize(); ++i)
        if (TQXDataObject *e = Element(items, i); e && HasValue(e->GetDouble("Cena predmetu")))
            sum += e->GetDouble("Cena predmetu");
    return sum;
}

// Restoration costs of a national monument; none entered deducts nothing (the record's check
// does not ask for them, so a blank must not leave the price without a value).
double RestorationCosts(TQXDataObject *object)
{
    const double costs = object->GetDouble("Pamatka.Naklady na obnoveni");
    return HasValue(costs) ? costs : 0;
}

// H((100 - completion) x share x 0.01) of one construction of the simple mode.
double UnbuiltPart(TQXDataObject *e)
{
    const double share = e->GetDouble("Obj podil konstrukce"),
                 built = e->GetDouble("Rozestavenost konstrukce");
    if (!HasValue(share) || !HasValue(built))
        return 0;
    return RoundToHundredths((100 - built) * share * 0.01);
}

// A share the chain may apply: a denominator and a numerator not above it.
bool ValidShare(uint32_t p1, uint32_t p2)
{
    return p2 != 0 && p1 <= p2;
}

} // namespace

void RegisterAddOnClasses()
{
    for (TQXDataClass *cls :
         {&DCPredmet(), &DCPamatka(), &DCPamatkaOut(), &DCNedItem(), &DCNed(), &DCKonstrukceOut(),
          &DCNedOut(), &DCPodil(), &DCPodilOut(), &DCRadon(), &DCRadonOut()})
        TQXDataClass::RegisterDataClass(cls);
}

// The add-on records' items the chain reads on every computation, each found by name once per
// class.
const TQXItemRef kMonumentBase("Pamatka.Vychozi cena"), kIsMonument("Pamatka.Is pamatka"),
    kUnfinishedBasePath("Nedostavba.Vychozi cena"), kIsUnfinished("Is nedostavba"), kRadonBase("Radon.Vychozi cena"),
    kIsRadon("Radon.Is radon");
// Those of the unfinished construction's and the share's records themselves.
const TQXItemRef kUnfinishedBase("Vychozi cena"), kUnfinishedSimple("Is simple"), kUnfinishedFactor("Koeficient");
const TQXItemRef kShareBase("Vychozi cena"), kShareNumerator("Podil 1"), kShareDenominator("Podil 2"),
    kIsShare("Is vpodil");

namespace
{

// Applies the record's share to price; false, the price unchanged, where no share applies.
bool ApplyShare(TQXDataObject &record, double &price, double &factor)
{
    const TQXItemView share(record);
    share.SetDouble(kShareBase, price);
    const uint32_t p1 = share.Dword(kShareNumerator), p2 = share.Dword(kShareDenominator);
    if (!share.Bool(kIsShare) || !ValidShare(p1, p2))
        return false;
    factor = static_cast<double>(p1) / p2;
    price = RoundToCents(p1 * price / p2);
    return true;
}

} // namespace

double ApplyPamatka(TQXDataObject *object, uint8_t D, double price, bool &isMonument,
                    bool &depreciationAllowed)
{
    depreciationAllowed = true;
    kMonumentBase.SetDouble(*object, price);
    if (kIsMonument.Bool(*object)) {
        isMonument = true;
        if (IsVyhlaskaEqual(D, 1)) {
            const double age = object->GetWord("Opotrebeni.Stari");
            if (object->GetByte("Pamatka.Kategorie pamatky") != 0) {
                price = RoundToCents(price * 5 * R4(age * 0.0005 + 1.5)) - RestorationCosts(object);
                depreciationAllowed = false;
            } else {
                price = RoundToCents(price * 2 * R4(age * 0.0005 + 1.2));
            }
        }
    }
    if (IsVyhlaskaAtMost(D, 3))
        price += ArtTotal(object);
    return price;
}

int CheckPamatka(TQXDataObject *record, TQXConsistList &list, uint8_t D)
{
    if (IsVyhlaskaAtLeast(D, 4) || !record->GetBool("Is pamatka"))
        return 0;
    TQXList *items = record->GetList("Umelecke predmety");
    for (uint16_t i = 0; items && i < items->GetSize(); ++i) {
        TQXDataObject *e = Element(items, i);
        if (e == nullptr)
            continue;
        const double price = e->GetDouble("Cena predmetu");
        if (!HasValue(price) || price == 0)
            list.AddError("Musí být vyplněna položka cena."_cz, "Cena predmetu");
        if (e->GetString("Nazev predmetu").Length() == 0)
            list.AddError("Musí být vyplněna položka název."_cz, "Nazev predmetu");
    }
    return 0;
}

TQXDataObject *MakePamatkaOutput(TQXDataObject *object, uint8_t D)
{
    auto *out = TQXDataClassObject::CreateDCO(&DCPamatkaOut());
    const double V = object->GetDouble("Pamatka.Vychozi cena"), age = object->GetWord("Opotrebeni.Stari");
    double k6 = 0, k7 = 0, m1 = 0, m2 = 0;
    if (IsVyhlaskaEqual(D, 1)) {
        out->SetBool("IS KOEF", true);
        if (object->GetByte("Pamatka.Kategorie pamatky") != 0) {
            out->SetBool("IS NARODNI", true);
            k7 = R4(age * 0.0005 + 1.5);
            m1 = RoundToCents(V * 5 * k7);
            out->SetBool("IS NAKLADY", HasValue(object->GetDouble("Pamatka.Naklady na obnoveni")));
            m2 = m1 - RestorationCosts(object);
            k6 = 5;
        } else {
            k7 = R4(age * 0.0005 + 1.2);
            m1 = m2 = RoundToCents(V * 2 * k7);
            k6 = 2;
        }
    }
    const double art = IsVyhlaskaAtMost(D, 3) ? ArtTotal(object) : 0;
    out->SetDouble("K6", k6);
    out->SetDouble("K7", k7);
    out->SetDouble("MCENA1", m1);
    out->SetDouble("MCENA2", m2);
    out->SetDouble("PREDMETY CELKEM", art);
    out->SetDouble("NOVA CENA", m2 + art);
    return out;
}

double ApplyNedostavba(TQXDataObject *object, uint8_t, double price, bool &unfinished, uint8_t mode)
{
    if (mode == NEDOSTAVBA_EQUIPMENT) {
        unfinished = kIsUnfinished.Bool(*object);
        // the completion reads the equipment rows only, not the record
        const double k = 0.01 * ComputeDokoncenost(object);
        // the record's items through the record once found, each at its place
        if (TQXDataObject *record = object->GetDataObject("Nedostavba")) {
            const TQXItemView unbuilt(*record);
            unbuilt.SetDouble(kUnfinishedBase, price);
            unbuilt.SetBool(kUnfinishedSimple, false);
            unbuilt.SetDouble(kUnfinishedFactor, k);
        }
        return price * k;
    }
    kUnfinishedBasePath.SetDouble(*object, price);
    if (mode == NEDOSTAVBA_SIMPLE) {
        object->SetBool("Nedostavba.Is simple", true);
        unfinished = object->GetBool("Nedostavba.Is nedostavba");
        if (!unfinished)
            return price;
        TQXList *items = object->GetList("Nedostavba.Konstrukce");
        double s = 0;
        for (uint16_t i = 0; items && i < items->GetSize(); ++i)
            if (TQXDataObject *e = Element(items, i))
                s += UnbuiltPart(e);
        const double k = R4(1 - 0.01 * s);
        object->SetDouble("Nedostavba.Koeficient", k);
        return price * k;
    }
    return price;
}

int CheckNedostavba(TQXDataObject *record, TQXConsistList &list)
{
    if (!record->GetBool("Is nedostavba"))
        return 0;
    TQXList *items = record->GetList("Konstrukce");
    for (uint16_t i = 0; items && i < items->GetSize(); ++i) {
        TQXDataObject *e = Element(items, i);
        if (e == nullptr)
            continue;
        const double share = e->GetDouble("Obj podil konstrukce");
        if (!HasValue(share) || share == 0)
            list.AddError("Musí být vyplněn objemový podíl konstrukce."_cz, "Obj podil konstrukce");
        if (e->GetString("Jmeno konstrukce").Length() == 0)
            list.AddError("Musí být vyplněn název konstrukce."_cz, "Jmeno konstrukce");
    }
    return 0;
}

TQXDataObject *MakeNedostavbaOutput(TQXDataObject *object)
{
    auto *out = TQXDataClassObject::CreateDCO(&DCNedOut());
    const double V = object->GetDouble("Nedostavba.Vychozi cena");
    out->SetBool("Var 1", false);
    out->SetBool("Var 2", false);
    out->SetBool("Var 3", false);
    double P = 0, k = 0;
    if (object->GetBool("Nedostavba.Is simple")) {
        out->SetBool("Var 1", true);
        TQXList *items = object->GetList("Nedostavba.Konstrukce");
        TQXList *rows = out->GetList("Konstrukce");
        for (uint16_t i = 0; items && i < items->GetSize(); ++i) {
            TQXDataObject *e = Element(items, i);
            if (e == nullptr)
                continue;
            const double s = UnbuiltPart(e);
            auto *row = TQXDataClassObject::CreateDCO(&DCKonstrukceOut());
            row->SetString("Nazev konstrukce", e->GetString("Jmeno konstrukce"));
            row->SetDouble("Podil K", e->GetDouble("Obj podil konstrukce"));
            row->SetDouble("Rozest K", e->GetDouble("Rozestavenost konstrukce"));
            row->SetDouble("Soucin", s);
            rows->Insert(row);
            P += s;
        }
        k = R4(1 - 0.01 * P);
    } else {
        k = 0.01 * ComputeDokoncenost(object);
    }
    out->SetDouble("Procento R", P);
    out->SetDouble("Koeficient R", k);
    out->SetDouble("Nova cena", V * k);
    return out;
}

double ApplyVPodil(TQXDataObject *object, uint8_t, double price, bool &applied, double &factor)
{
    factor = 1.0;
    // the record's items read through it, each at its place: cheaper than a path each
    TQXDataObject *record = object->GetDataObject("VPodil");
    if (record && ApplyShare(*record, price, factor))
        applied = true;
    return price;
}

double ApplyVPodilPlain(TQXDataObject *record, double price)
{
    double factor = 1.0;
    ApplyShare(*record, price, factor);
    return price;
}

int CheckVPodil(TQXDataObject *record, TQXConsistList &list)
{
    if (!record->GetBool("Is vpodil"))
        return 0;
    const uint32_t p1 = record->GetDword("Podil 1"), p2 = record->GetDword("Podil 2");
    if (p2 == 0)
        list.AddError("Jmenovatel vlastnického podílu nesmí být 0."_cz, "Podil 2");
    else if (p2 < p1)
        list.AddError("Vlastnický podíl musí být menší než 1."_cz, "Podil 1");
    return 0;
}

TQXDataObject *MakeVPodilOutput(TQXDataObject *object)
{
    auto *out = TQXDataClassObject::CreateDCO(&DCPodilOut());
    const double V = object->GetDouble("VPodil.Vychozi cena");
    const uint32_t p1 = object->GetDword("VPodil.Podil 1"), p2 = object->GetDword("VPodil.Podil 2");
    const double k = p2 == 0 ? NaNValue : R4(static_cast<double>(p1) / p2);
    out->SetDouble("Podil V cena", V);
    out->SetDouble("Podil koef", k);
    out->SetDouble("Podil U cena", RoundToCents(V * k));
    return out;
}

double ApplyRadon(TQXDataObject *object, uint8_t D, double price, bool &applied, double &factor)
{
    factor = 1.0;
    kRadonBase.SetDouble(*object, price);
    if (!IsVyhlaskaAtLeast(D, 3) || !kIsRadon.Bool(*object))
        return price;
    applied = true;
    factor = 0.93;
    return RoundToCents(price * 0.93);
}

int CheckRadon(TQXDataObject *, TQXConsistList &)
{
    return 0;
}

uint8_t GetRadonParagraph(uint8_t D)
{
    return IsVyhlaskaAtLeast(D, 13) ? 21 : 20;
}

TQXDataObject *MakeRadonOutput(TQXDataObject *object, uint8_t D)
{
    auto *out = TQXDataClassObject::CreateDCO(&DCRadonOut());
    const double V = object->GetDouble("Radon.Vychozi cena");
    const double deduction = RoundToCents(V * 0.07);
    out->SetByte("Paragraf radon", GetRadonParagraph(D));
    out->SetDouble("Radon V cena", V);
    out->SetDouble("Radon srazka", deduction);
    out->SetDouble("Radon U cena", RoundToCents(V - deduction));
    return out;
}
