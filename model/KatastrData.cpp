#include "KatastrData.h"

#include "Posudek.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"

#include <cstring>

namespace {

#define ITEM(name, type) {name, type, {}, 0, 0, true, nullptr}
#define TEMP(name, type) {name, type, {}, 0, 0, false, nullptr}

DataItem AdresaItems[] = {
    ITEM("Osloveni", QX_STRING), ITEM("Nazev", QX_STRING), ITEM("Spolecnost", QX_STRING),
    ITEM("ICO", QX_STRING), ITEM("DIC", QX_STRING), ITEM("Titul pred", QX_STRING),
    ITEM("Titul za", QX_STRING), ITEM("Jmeno", QX_STRING), ITEM("Prijmeni", QX_STRING),
    ITEM("Ulice", QX_STRING), ITEM("CP", QX_STRING), ITEM("CO", QX_STRING), ITEM("Mesto", QX_STRING),
    ITEM("Stat", QX_STRING), ITEM("PSC", QX_STRING), ITEM("Telefon", QX_STRING), ITEM("Fax", QX_STRING),
    ITEM("Email", QX_STRING), ITEM("Forma VP", QX_BYTE), ITEM("Vlastnictvi", QX_BYTE),
    ITEM("Podil 1", QX_DWORD), ITEM("Podil 2", QX_DWORD), {},
};

void InitAdresa(TQXDataObject *o)
{
    o->SetString("Stat", "ČR"_cz);
    o->SetByte("Forma VP", 1);
    o->SetByte("Vlastnictvi", 0);
    o->SetDword("Podil 1", 1);
    o->SetDword("Podil 2", 1);
}

TQXDataClass &DCAdresa()
{
    static TQXDataClass cls("DC_ADRESA", 0, AdresaItems, 0, &InitAdresa);
    return cls;
}

TQXDataClass &DCVlastnik()
{
    static DataItem items[] = {
        ITEM("Index", QX_DWORD), ITEM("Idx", QX_DWORD), ITEM("SJMIdx1", QX_DWORD), ITEM("SJMIdx2", QX_DWORD),
        ITEM("Id", QX_STRING), ITEM("Id Vlastnik 1", QX_STRING), ITEM("Id Vlastnik 2", QX_STRING),
        ITEM("IdSJM", QX_STRING), ITEM("TypVlastnictvi", QX_STRING), ITEM("TypVlastnictviCode", QX_DWORD),
        ITEM("Nazev", QX_STRING), ITEM("NazevSJM", QX_STRING), ITEM("Adresa", QX_STRING),
        ITEM("Adresa 2", QX_STRING),
        {"Vlastnik", QX_DATAOBJECT, &DCAdresa(), 0, 0, true, nullptr},
        {"Vlastnik 2", QX_DATAOBJECT, &DCAdresa(), 0, 0, true, nullptr},
        ITEM("Podil 1", QX_DWORD), ITEM("Podil 2", QX_DWORD), ITEM("Podil", QX_STRING),
        ITEM("AutoSJM", QX_BOOL), ITEM("IsUsed", QX_BOOL), ITEM("IsManual", QX_BOOL),
        ITEM("IsValidated", QX_BOOL), {},
    };
    static TQXDataClass cls("DC_LV_VLASTNIK", 0, items, 0, [](TQXDataObject *o) {
        o->SetDword("TypVlastnictviCode", 0);
        o->CreateDataObject("Vlastnik");
        o->CreateDataObject("Vlastnik 2");
        o->SetDword("Podil 1", 1);
        o->SetDword("Podil 2", 1);
    });
    return cls;
}

TQXDataClass &DCCastStavby()
{
    static DataItem items[] = {ITEM("Název"_cz, QX_STRING), {}};
    static TQXDataClass cls("DC_LV_CAST_STAVBY", 0, items);
    return cls;
}

TQXDataClass &DCKnRef()
{
    static DataItem items[] = {ITEM("Id", QX_DWORD), {}};
    static TQXDataClass cls("DC_KN_REF", 0, items);
    return cls;
}

TQXDataClass &DCStavba()
{
    static DataItem items[] = {
        ITEM("Index", QX_DWORD), ITEM("Idx", QX_DWORD), ITEM("IdxLV", QX_DWORD), ITEM("Id", QX_STRING),
        ITEM("Obec", QX_DWORD), ITEM("CastObce", QX_STRING), ITEM("CastObceCode", QX_DWORD),
        ITEM("TypStavby", QX_STRING), ITEM("TypStavbyCode", QX_DWORD), ITEM("ZpusobVyuzitiCode", QX_DWORD),
        ITEM("ZpusobVyuziti", QX_STRING), ITEM("CP", QX_STRING), ITEM("CPAll", QX_STRING),
        ITEM("IsUsed", QX_BOOL), ITEM("IsManual", QX_BOOL), ITEM("IsValidated", QX_BOOL),
        {"CastiBudovy", QX_LIST, &DCCastStavby(), 0, 0, true, nullptr},
        ITEM("IdLV", QX_STRING), ITEM("IdParcela", QX_STRING), ITEM("PomocnaIdent", QX_STRING),
        ITEM("IsPomocnaIdent", QX_BYTE),
        // Technical details the cadastre search fills while the program runs.
        TEMP("TypRadBudovy", QX_BYTE), TEMP("TypStavu", QX_STRING), TEMP("RokKolaudace", QX_DWORD),
        TEMP("TechnickyStav", QX_BOOKCODE), TEMP("Opotrebeni", QX_DOUBLE), TEMP("Rozestavenost", QX_DOUBLE),
        TEMP("PodlaziPP", QX_WORD), TEMP("PodlaziNP", QX_WORD), TEMP("PocetBytJed", QX_DWORD),
        TEMP("PocetNebytJed", QX_DWORD), TEMP("PocetSekci", QX_WORD), TEMP("Zavady", QX_STRING),
        TEMP("Konstrukce", QX_BOOKCODE), TEMP("PopisKonstrukce", QX_STRING), TEMP("Vytapeni", QX_BOOKCODE),
        TEMP("Poznamka", QX_STRING), TEMP("TypBudovy", QX_DWORD), ITEM("PopisTypJed", QX_STRING),
        TEMP("RokDilciRekon", QX_DWORD), TEMP("RokCelkRekon", QX_DWORD),
        {"DilciRekonstrukce", QX_LIST, &DCKnRef(), 0, 0, false, nullptr},
        {"Pozemky", QX_LIST, &DCKnRef(), 0, 0, false, nullptr},
        TEMP("JednCena", QX_DOUBLE), TEMP("ObestProstor", QX_DOUBLE), TEMP("ZastPlocha1NP", QX_DOUBLE),
        TEMP("PlochaObyt", QX_DOUBLE), TEMP("PlochaNebyt", QX_DOUBLE), TEMP("PodilByt", QX_DOUBLE),
        TEMP("PodilNebyt", QX_DOUBLE), TEMP("UzitnaPlocha", QX_DOUBLE), TEMP("PocetGarazi", QX_DWORD),
        TEMP("CenaGarazi", QX_DWORD), {},
    };
    static TQXDataClass cls("DC_LV_STAVBA", 0, items, 0, [](TQXDataObject *o) {
        o->SetDword("Idx", 0);
        o->SetDword("TypStavbyCode", 0);
        o->SetBool("IsUsed", true);
        o->SetByte("IsPomocnaIdent", 1);
    });
    return cls;
}

TQXDataClass &DCPozemek()
{
    static DataItem items[] = {
        ITEM("Index", QX_DWORD), ITEM("Idx", QX_DWORD), ITEM("IdxLV", QX_DWORD), ITEM("Id", QX_STRING),
        ITEM("PCKmen", QX_STRING), ITEM("PCPoddeleni", QX_STRING), ITEM("PCDil", QX_STRING),
        ITEM("IsUsed", QX_BOOL), ITEM("IsManual", QX_BOOL), ITEM("IsValidated", QX_BOOL),
        ITEM("Vymera", QX_DWORD), ITEM("CislovaniCode", QX_DWORD), ITEM("Cislovani", QX_STRING),
        ITEM("TypParcelyCode", QX_DWORD), ITEM("TypParcely", QX_STRING), ITEM("PuvodParcelyCode", QX_DWORD),
        ITEM("PuvodParcely", QX_STRING), ITEM("DruhPozemkuCode", QX_DWORD), ITEM("DruhPozemku", QX_STRING),
        ITEM("ZpusobVyuzitiCode", QX_DWORD), ITEM("ZpusobVyuziti", QX_STRING),
        ITEM("UrceniVymeryCode", QX_DWORD), ITEM("UrceniVymery", QX_STRING), ITEM("PomocnaIdent", QX_STRING),
        ITEM("IsPomocnaIdent", QX_BYTE), ITEM("Obec", QX_DWORD), ITEM("Původ"_cz, QX_DWORD),
        ITEM("IdLV", QX_STRING), ITEM("IdStavba", QX_STRING), ITEM("Stavba", QX_STRING),
        ITEM("StavbaIdx", QX_DWORD), ITEM("KindOfPart", QX_BYTE), ITEM("BPEJ", QX_DWORD),
        ITEM("JC", QX_DOUBLE), ITEM("Oblast", QX_BYTE), ITEM("Druh", QX_BYTE), TEMP("Druh_str", QX_STRING),
        ITEM("Bonita", QX_BYTE), ITEM("Stari", QX_WORD), ITEM("Uprava", QX_INT16), ITEM("LV txt", QX_STRING),
        ITEM("CenaC", QX_DOUBLE), ITEM("HRRE", QX_DOUBLE), TEMP("Kód KU"_cz, QX_DWORD),
        TEMP("CenaS", QX_DOUBLE), TEMP("CenaB", QX_DOUBLE), {},
    };
    static TQXDataClass cls("DC_LV_POZEMEK", 0, items, 0, [](TQXDataObject *o) {
        o->SetBool("IsUsed", true);
        o->SetDword("Vymera", 0);
        o->SetByte("IsPomocnaIdent", 1);
        o->SetByte("KindOfPart", 0);
        o->SetByte("Bonita", 1);
        o->SetWord("Stari", 0);
        o->SetInt16("Uprava", 0);
    });
    return cls;
}

TQXDataClass &DCJednotka()
{
    static DataItem items[] = {
        ITEM("Index", QX_DWORD), ITEM("Idx", QX_DWORD), ITEM("IdxLV", QX_DWORD), ITEM("Id", QX_STRING),
        ITEM("Obec", QX_DWORD), ITEM("CastObce", QX_STRING), ITEM("CastObceCode", QX_DWORD),
        ITEM("TypStavby", QX_STRING), ITEM("TypStavbyCode", QX_DWORD), ITEM("TypJednotky", QX_STRING),
        ITEM("TypJednotkyCode", QX_DWORD), ITEM("ZpusobVyuzitiCode", QX_DWORD), ITEM("ZpusobVyuziti", QX_STRING),
        ITEM("CP", QX_STRING), ITEM("CPAll", QX_STRING), ITEM("CisloStavby", QX_STRING),
        ITEM("CisloJednotky", QX_STRING), ITEM("SPodil 1", QX_DWORD), ITEM("SPodil 2", QX_DWORD),
        ITEM("SPodil P1", QX_DWORD), ITEM("SPodil P2", QX_DWORD), ITEM("SPodil dtto", QX_BOOL),
        ITEM("Podil", QX_STRING), ITEM("IsUsed", QX_BOOL), ITEM("IsManual", QX_BOOL),
        ITEM("IsValidated", QX_BOOL), ITEM("PomocnaIdent", QX_STRING), ITEM("IsPomocnaIdent", QX_BYTE),
        {"CastiBudovy", QX_LIST, &DCCastStavby(), 0, 0, true, nullptr},
        ITEM("IdLV", QX_STRING), ITEM("IdParcela", QX_STRING), ITEM("IdStavba", QX_STRING),
        ITEM("Stavba", QX_STRING), ITEM("StavbaIdx", QX_DWORD), {},
    };
    static TQXDataClass cls("DC_LV_JEDNOTKA", 0, items, 0, [](TQXDataObject *o) {
        o->SetDword("TypStavbyCode", 0);
        o->SetDword("TypJednotkyCode", 0);
        for (const char *share : {"SPodil 1", "SPodil 2", "SPodil P1", "SPodil P2"})
            o->SetDword(share, 1);
        o->SetBool("SPodil dtto", true);
        o->SetBool("IsUsed", true);
        o->SetByte("IsPomocnaIdent", 1);
    });
    return cls;
}

TQXDataClass &DCLv()
{
    static DataItem items[] = {
        ITEM("Id", QX_DWORD), ITEM("IdKN", QX_STRING), ITEM("Název"_cz, QX_STRING),
        ITEM("Část obce"_cz, QX_STRING), ITEM("Koeficient K5", QX_DOUBLE), ITEM("Index K5", QX_BYTE),
        ITEM("Stat", QX_STRING), ITEM("Region", QX_BYTE), ITEM("Okres", QX_BYTE), ITEM("Obec", QX_DWORD),
        ITEM("Obec pn", QX_STRING), ITEM("Statut obce", QX_BYTE), ITEM("KU", QX_DWORD), ITEM("LV", QX_STRING),
        ITEM("Kód KU"_cz, QX_DWORD), ITEM("Kód obce"_cz, QX_DWORD), ITEM("Kód okres"_cz, QX_STRING),
        ITEM("Kód region"_cz, QX_STRING), ITEM("Korekce KP", QX_DOUBLE), ITEM("Počet obyvatel"_cz, QX_DWORD),
        ITEM("Podil 1", QX_DWORD), ITEM("Podil 2", QX_DWORD), ITEM("Kraj TXT", QX_STRING),
        ITEM("Okres TXT", QX_STRING), ITEM("Obec TXT", QX_STRING), ITEM("KU TXT", QX_STRING),
        ITEM("LVStavba", QX_STRING), ITEM("LVPozemek", QX_STRING), ITEM("IdLVStavba", QX_STRING),
        ITEM("IdLVPozemek", QX_STRING), ITEM("LVIdxStavba", QX_DWORD), ITEM("LVIdxPozemek", QX_DWORD),
        ITEM("SPodilS 1", QX_DWORD), ITEM("SPodilS 2", QX_DWORD), ITEM("SPodilP 1", QX_DWORD),
        ITEM("SPodilP 2", QX_DWORD), ITEM("DttoLV", QX_BOOL), ITEM("DttoPodil", QX_BOOL),
        ITEM("IsValidated", QX_BOOL),
        {"Vlastnici", QX_LIST, &DCVlastnik(), 0, 0, true, nullptr},
        {"Stavby", QX_LIST, &DCStavba(), 0, 0, true, nullptr},
        {"Pozemky", QX_LIST, &DCPozemek(), 0, 0, true, nullptr},
        {"Jednotky", QX_LIST, &DCJednotka(), 0, 0, true, nullptr},
        ITEM("Ulice", QX_STRING), ITEM("ČO"_cz, QX_STRING), {},
    };
    static TQXDataClass cls("DC_LV", 0, items, 0, [](TQXDataObject *o) {
        o->SetDword("Id", 1);
        o->SetDouble("Korekce KP", 0.0);
        o->SetDouble("Koeficient K5", 1.0);
        o->SetByte("Index K5", 0);
        o->SetByte("Region", 11);
        o->SetByte("Okres", 0);
        o->SetDword("Obec", 554782);
        o->SetDword("Kód KU"_cz, 727121);
        o->SetDword("Kód obce"_cz, 110050);
        o->SetString("Stat", "ČR"_cz);
    });
    return cls;
}

TQXDataClass &DCVazba()
{
    static DataItem items[] = {ITEM("IdxStavba", QX_DWORD), ITEM("IdxParcela", QX_DWORD), {}};
    static TQXDataClass cls("DC_LV_VAZBA", 1, items);
    return cls;
}

#undef ITEM
#undef TEMP

// The text of a String item; empty when the object lacks it or it has another type.
TQXString Text(TQXDataObject *o, const char *name)
{
    if (o == nullptr)
        return {};
    uint8_t type = 0;
    void *p = o->GetData(name, type);
    if (p == nullptr || type != QX_STRING)
        return {};
    const TQXString *s = *static_cast<TQXString **>(p);
    return s ? *s : TQXString();
}

// Appends part after a separator, which is written only between two non-empty texts.
void Join(TQXString &out, const TQXString &part, const char *separator)
{
    if (part.IsEmpty())
        return;
    if (!out.IsEmpty())
        out += separator;
    out += part;
}

TQXString HouseNumbers(const TQXString &cp, const TQXString &co)
{
    TQXString out = cp;
    if (!cp.IsEmpty() && !co.IsEmpty())
        out += " / ";
    out += co;
    return out;
}

TQXList *ListOf(TQXDataObject *o, const char *name)
{
    if (o == nullptr)
        return nullptr;
    uint8_t type = 0;
    void *p = o->GetData(name, type);
    if (p == nullptr || (type != QX_LIST && type != QX_BUNDLE))
        return nullptr;
    return *static_cast<TQXList **>(p);
}

TQXDataObject *DataAt(TQXList *list, uint16_t i)
{
    return list && i < list->GetSize() ? dynamic_cast<TQXDataObject *>(list->GetItem(i)) : nullptr;
}

uint32_t DwordOf(TQXDataObject *o, const char *name, uint32_t fallback)
{
    uint8_t type = 0;
    void *p = o ? o->GetData(name, type) : nullptr;
    if (p == nullptr)
        return fallback;
    switch (type) {
    case QX_BYTE: return *static_cast<uint8_t *>(p);
    case QX_WORD: return *static_cast<uint16_t *>(p);
    case QX_DWORD: return *static_cast<uint32_t *>(p);
    default: return fallback;
    }
}

// The title deeds that count: all of them with "Multi LV", else the first only.
template <class F> bool ForCountingDeeds(TQXDataObject *document, F visit)
{
    TQXList *deeds = ListOf(document, "Listy vlastnictvi");
    if (deeds == nullptr)
        return false;
    const uint16_t count = DwordOf(document, "Multi LV", 0) != 0 ? deeds->GetSize()
                                                                  : std::min<uint16_t>(deeds->GetSize(), 1);
    for (uint16_t i = 0; i < count; ++i)
        if (TQXDataObject *deed = DataAt(deeds, i); deed && visit(deed))
            return true;
    return false;
}

TQXDataObject *FindByIndex(TQXDataObject *deed, const char *list, uint32_t index)
{
    TQXList *items = ListOf(deed, list);
    for (uint16_t i = 0; items && i < items->GetSize(); ++i)
        if (TQXDataObject *e = DataAt(items, i); e && DwordOf(e, "Index", 0xFFFFFFFF) == index)
            return e;
    return nullptr;
}

bool OnCountingDeed(TQXDataObject *document, const char *list, uint32_t index)
{
    return ForCountingDeeds(document, [&](TQXDataObject *deed) { return FindByIndex(deed, list, index) != nullptr; });
}

void RemoveLinks(TQXDataObject *document, const char *item, uint32_t index)
{
    TQXList *links = ListOf(document, "Vazby");
    for (uint16_t i = 0; links && i < links->GetSize();) {
        if (DwordOf(DataAt(links, i), item, 0xFFFFFFFF) == index)
            links->Remove(i);  // the next link moves into i and is tested too
        else
            ++i;
    }
}

}  // namespace

void RegisterKatastrData()
{
    for (TQXDataClass *cls : {&DCAdresa(), &DCVlastnik(), &DCCastStavby(), &DCKnRef(), &DCStavba(),
                              &DCPozemek(), &DCJednotka(), &DCLv(), &DCVazba()})
        TQXDataClass::RegisterDataClass(cls);
}

TQXDataClass *GetAdresaClass() { return &DCAdresa(); }
TQXDataClass *GetLvClass() { return &DCLv(); }
TQXDataClass *GetLvVazbaClass() { return &DCVazba(); }

TQXString FormatPersonName(TQXDataObject *address)
{
    TQXString out;
    for (const char *item : {"Titul pred", "Jmeno", "Prijmeni"})
        Join(out, Text(address, item), " ");
    return out;
}

TQXString FormatOwnerName(TQXDataObject *address)
{
    TQXString out = Text(address, "Spolecnost");
    Join(out, FormatPersonName(address), ", ");
    return out;
}

TQXString FormatStreetLine(TQXDataObject *address)
{
    TQXString out = Text(address, "Ulice");
    if (out.IsEmpty())
        out = Text(address, "Mesto");
    Join(out, HouseNumbers(Text(address, "CP"), Text(address, "CO")), " ");
    return out;
}

TQXString FormatAddress(TQXDataObject *address)
{
    TQXString out = FormatStreetLine(address);
    const TQXString psc = Text(address, "PSC");
    if (Text(address, "Ulice").IsEmpty()) {
        Join(out, psc, ", ");
        return out;
    }
    Join(out, FormatPostalCity(address), ", ");
    return out;
}

TQXString FormatAddressParts(const TQXString &street, const TQXString &municipality, const TQXString &part,
                             const TQXString &cp, const TQXString &co, const TQXString &psc)
{
    TQXString out = street.IsEmpty() ? part : street;
    Join(out, HouseNumbers(cp, co), " ");
    TQXString place = municipality;
    if (!street.IsEmpty() && !part.IsEmpty() && part != municipality)
        place += TQXString(" - ") + part;
    TQXString tail = psc;
    Join(tail, place, " ");
    Join(out, tail, ", ");
    return out;
}

TQXString FormatPostalCity(TQXDataObject *address)
{
    TQXString out = Text(address, "PSC");
    Join(out, Text(address, "Mesto"), " ");
    return out;
}

TQXString FormatContacts(TQXDataObject *address)
{
    TQXString out;
    const std::pair<const char *, const char *> parts[] = {
        {"Telefon", "tel.: "}, {"Fax", "fax: "}, {"Email", "e-mail: "}};
    for (const auto &[item, label] : parts)
        if (TQXString value = Text(address, item); !value.IsEmpty())
            Join(out, TQXString(label) + value, ", ");
    return out;
}

void SetParcelBuildingLink(TQXDataObject *document, uint32_t building, uint32_t parcel)
{
    TQXList *links = ListOf(document, "Vazby");
    if (links == nullptr)
        return;
    for (uint16_t i = 0; i < links->GetSize(); ++i) {
        TQXDataObject *l = DataAt(links, i);
        if (DwordOf(l, "IdxParcela", 0xFFFFFFFF) == parcel && DwordOf(l, "IdxStavba", 0xFFFFFFFF) == building)
            return;
    }
    RemoveParcelLinks(document, parcel);
    auto *link = TQXDataClassObject::CreateDCO(&DCVazba());
    link->SetDword("IdxStavba", building);
    link->SetDword("IdxParcela", parcel);
    links->Insert(link);
}

void RemoveBuildingLinks(TQXDataObject *document, uint32_t building)
{
    RemoveLinks(document, "IdxStavba", building);
}

void RemoveParcelLinks(TQXDataObject *document, uint32_t parcel)
{
    RemoveLinks(document, "IdxParcela", parcel);
}

int64_t FindBuildingOfParcel(TQXDataObject *document, uint32_t parcel)
{
    TQXList *links = ListOf(document, "Vazby");
    for (uint16_t i = 0; links && i < links->GetSize(); ++i) {
        TQXDataObject *l = DataAt(links, i);
        if (DwordOf(l, "IdxParcela", 0xFFFFFFFF) != parcel)
            continue;
        const uint32_t building = DwordOf(l, "IdxStavba", 0xFFFFFFFF);
        return OnCountingDeed(document, "Stavby", building) ? int64_t(building) : -1;
    }
    return -1;
}

int64_t FindParcelOfBuilding(TQXDataObject *document, uint32_t building)
{
    TQXList *links = ListOf(document, "Vazby");
    for (uint16_t i = 0; links && i < links->GetSize(); ++i) {
        TQXDataObject *l = DataAt(links, i);
        if (DwordOf(l, "IdxStavba", 0xFFFFFFFF) != building)
            continue;
        const uint32_t parcel = DwordOf(l, "IdxParcela", 0xFFFFFFFF);
        if (OnCountingDeed(document, "Pozemky", parcel))
            return parcel;
    }
    return -1;
}

void FillBuildingParcelList(TQXReview *review, std::vector<TParcelLine> &lines, uint32_t building)
{
    lines.clear();
    if (review == nullptr)
        return;
    TQXDataObject *document = &review->Data;
    const bool multi = DwordOf(document, "Multi LV", 0) != 0;
    const int group = GetPropertyTypeGroup(review, DwordOf(document, "Typ nemovitosti", 0));
    TQXList *links = ListOf(document, "Vazby");
    for (uint16_t i = 0; links && i < links->GetSize(); ++i) {
        TQXDataObject *l = DataAt(links, i);
        if (DwordOf(l, "IdxStavba", 0xFFFFFFFF) != building)
            continue;
        const uint32_t index = DwordOf(l, "IdxParcela", 0xFFFFFFFF);
        ForCountingDeeds(document, [&](TQXDataObject *deed) {
            TQXDataObject *parcel = FindByIndex(deed, "Pozemky", index);
            if (parcel == nullptr)
                return false;
            TQXString caption = TQXString("p.č.: "_cz) + Text(parcel, "PCKmen");
            if (TQXString sub = Text(parcel, "PCPoddeleni"); !sub.IsEmpty())
                caption += TQXString("/") + sub;
            const bool byBuilding = !multi && (group == 4 || group == 5);
            caption += TQXString(", LV ") + Text(deed, byBuilding ? "LVStavba" : "Název"_cz);
            lines.push_back({caption, index});
            return true;
        });
    }
}

int GetPropertyTypeGroup(TQXReview *review, uint32_t code)
{
    if (review == nullptr || review->Methodology == nullptr || review->Methodology->Type != 256)
        return 0;
    switch (code) {
    case 1: case 2: case 6: case 7: case 101: case 102: case 106: case 107: return 2;
    case 3: case 31: case 103: case 1031: return 4;
    case 4: case 104: return 5;
    case 5: case 105: return 7;
    case 150: return 6;
    case 99: return 8;
    default: return code >= 50 && code <= 72 ? 6 : 1;
    }
}

uint32_t CountFarmlandParcels(TQXReview *review)
{
    if (review == nullptr)
        return 0;
    static const char *const groups[] = {"SG_ORNA_PUDA", "SG_TRAVNI_POROST", "SG_VINICE", "SG_CHMELNICE",
                                         "SG_SADY", "SG_LESY", "SG_OSTATNI_ZP"};
    uint32_t count = 0;
    for (uint16_t i = 0; i < review->GetObjectCount(); ++i) {
        TQXObject *object = review->GetObject(i);
        if (object == nullptr || object->Section == nullptr || object->GetMethodCount() == 0)
            continue;
        bool farmland = false;
        for (const char *g : groups)
            farmland = farmland || object->Section->GroupCode == g;
        if (!farmland)
            continue;
        if (TQXList *rows = ListOf(&object->GetMethod(0)->Data, "Pozemky"))
            count += rows->GetSize();
    }
    return count;
}

namespace {

std::unique_ptr<SelItem[]> MakeTable(const TSelPair *pairs, bool unassigned)
{
    if (pairs == nullptr)
        return nullptr;
    size_t n = 0;
    while (pairs[n].Text != nullptr)
        ++n;
    const size_t first = unassigned ? 1 : 0;
    auto table = std::make_unique<SelItem[]>(n + first + 1);
    if (unassigned)
        table[0] = {-1, "Nezařazeno"_cz, nullptr, -1};
    for (size_t i = 0; i < n; ++i)
        table[first + i] = {pairs[i].Code, pairs[i].Text, nullptr, -1};
    table[n + first] = {SEL_TABLE_END, nullptr, nullptr, -1};
    return table;
}

}  // namespace

std::unique_ptr<SelItem[]> MakeSelItems(const TSelPair *pairs)
{
    return MakeTable(pairs, false);
}

std::unique_ptr<SelItem[]> MakeSelItemsWithUnassigned(const TSelPair *pairs)
{
    return MakeTable(pairs, true);
}

int32_t IndexToBitMask(int32_t i)
{
    return i >= 0 && i <= 18 ? int32_t(1) << i : -1;
}
