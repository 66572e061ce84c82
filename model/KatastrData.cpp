/*
 * Defines the record classes of the cadastre part of a document and the functions that read and
 * link those records. Each class is an item table plus, for some, a routine that presets a new
 * object, and RegisterKatastrData registers them. The document keeps its deeds in "Listy
 * vlastnictvi" and the pairs of building and parcel in a separate list, "Vazby", which refers to
 * records by their "Index". Lookups go from a link to a record on a deed that counts, as "Multi
 * LV" decides. Item access runs through small helpers that take null and missing items, so the
 * text and link functions need few checks of their own.
 */
#include "KatastrData.h"

#include "Posudek.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Item names are the keys used for every lookup in the functions below, spaces and capitals
// included, so renaming one here silently empties the texts built from it. The empty entry ends
// the table.
DataItem AdresaItems[] = {
    Stored("Osloveni", QX_STRING), Stored("Nazev", QX_STRING), Stored("Spolecnost", QX_STRING),
    Stored("ICO", QX_STRING), Stored("DIC", QX_STRING), Stored("Titul pred", QX_STRING),
    Stored("Titul za", QX_STRING), Stored("Jmeno", QX_STRING), Stored("Prijmeni", QX_STRING),
    Stored("Ulice", QX_STRING), Stored("CP", QX_STRING), Stored("CO", QX_STRING), Stored("Mesto", QX_STRING),
    Stored("Stat", QX_STRING), Stored("PSC", QX_STRING), Stored("Telefon", QX_STRING), Stored("Fax", QX_STRING),
    Stored("Email", QX_STRING), Stored("Forma VP", QX_BYTE), Stored("Vlastnictvi", QX_BYTE),
    Stored("Podil 1", QX_DWORD), Stored("Podil 2", QX_DWORD), {},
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
    // Built on the first call and the same object afterwards, so a table that takes &DCAdresa()
    // gets a constructed class whatever the order of the calls.
    static TQXDataClass cls("DC_ADRESA", 0, AdresaItems, 0, &InitAdresa);
    return cls;
}

TQXDataClass &DCVlastnik()
{
    // The two address items take &DCAdresa(), so filling this table builds the address class
    // first.
    static DataItem items[] = {
        Stored("Index", QX_DWORD), Stored("Idx", QX_DWORD), Stored("SJMIdx1", QX_DWORD), Stored("SJMIdx2", QX_DWORD),
        Stored("Id", QX_STRING), Stored("Id Vlastnik 1", QX_STRING), Stored("Id Vlastnik 2", QX_STRING),
        Stored("IdSJM", QX_STRING), Stored("TypVlastnictvi", QX_STRING), Stored("TypVlastnictviCode", QX_DWORD),
        Stored("Nazev", QX_STRING), Stored("NazevSJM", QX_STRING), Stored("Adresa", QX_STRING),
        Stored("Adresa 2", QX_STRING),
        Stored("Vlastnik", QX_DATAOBJECT, &DCAdresa()),
        Stored("Vlastnik 2", QX_DATAOBJECT, &DCAdresa()),
        Stored("Podil 1", QX_DWORD), Stored("Podil 2", QX_DWORD), Stored("Podil", QX_STRING),
        Stored("AutoSJM", QX_BOOL), Stored("IsUsed", QX_BOOL), Stored("IsManual", QX_BOOL),
        Stored("IsValidated", QX_BOOL), {},
    };
    // A new owner gets both nested addresses at once, so code that fills "Vlastnik" or "Vlastnik
    // 2" need not create them.
    static TQXDataClass cls("DC_LV_VLASTNIK", 0, items, 0, [](TQXDataObject *o) {
        o->SetDword("TypVlastnictviCode", 0);
        o->CreateDataObject("Vlastnik");
        o->CreateDataObject("Vlastnik 2");
        o->SetDword("Podil 1", 1);
        o->SetDword("Podil 2", 1);
    });
    return cls;
}

// One-string record that serves as the element class of the "CastiBudovy" lists of both buildings
// and units; a change here affects both.
TQXDataClass &DCCastStavby()
{
    static DataItem items[] = {Stored("Název"_cz, QX_STRING), {}};
    static TQXDataClass cls("DC_LV_CAST_STAVBY", 0, items);
    return cls;
}

// Holds nothing but an "Id". It is the element class of two Temp lists of a building,
// "DilciRekonstrukce" and "Pozemky".
TQXDataClass &DCKnRef()
{
    static DataItem items[] = {Stored("Id", QX_DWORD), {}};
    static TQXDataClass cls("DC_KN_REF", 0, items);
    return cls;
}

TQXDataClass &DCStavba()
{
    // Stored and Temp items are mixed: "PopisTypJed" is Stored although it stands among Temp
    // items, so check each entry rather than its place in the table.
    static DataItem items[] = {
        Stored("Index", QX_DWORD), Stored("Idx", QX_DWORD), Stored("IdxLV", QX_DWORD), Stored("Id", QX_STRING),
        Stored("Obec", QX_DWORD), Stored("CastObce", QX_STRING), Stored("CastObceCode", QX_DWORD),
        Stored("TypStavby", QX_STRING), Stored("TypStavbyCode", QX_DWORD), Stored("ZpusobVyuzitiCode", QX_DWORD),
        Stored("ZpusobVyuziti", QX_STRING), Stored("CP", QX_STRING), Stored("CPAll", QX_STRING),
        Stored("IsUsed", QX_BOOL), Stored("IsManual", QX_BOOL), Stored("IsValidated", QX_BOOL),
        Stored("CastiBudovy", QX_LIST, &DCCastStavby()),
        Stored("IdLV", QX_STRING), Stored("IdParcela", QX_STRING), Stored("PomocnaIdent", QX_STRING),
        Stored("IsPomocnaIdent", QX_BYTE),
        // Technical details the cadastre search fills while the program runs.
        Temp("TypRadBudovy", QX_BYTE), Temp("TypStavu", QX_STRING), Temp("RokKolaudace", QX_DWORD),
        Temp("TechnickyStav", QX_BOOKCODE), Temp("Opotrebeni", QX_DOUBLE), Temp("Rozestavenost", QX_DOUBLE),
        Temp("PodlaziPP", QX_WORD), Temp("PodlaziNP", QX_WORD), Temp("PocetBytJed", QX_DWORD),
        Temp("PocetNebytJed", QX_DWORD), Temp("PocetSekci", QX_WORD), Temp("Zavady", QX_STRING),
        Temp("Konstrukce", QX_BOOKCODE), Temp("PopisKonstrukce", QX_STRING), Temp("Vytapeni", QX_BOOKCODE),
        Temp("Poznamka", QX_STRING), Temp("TypBudovy", QX_DWORD), Stored("PopisTypJed", QX_STRING),
        Temp("RokDilciRekon", QX_DWORD), Temp("RokCelkRekon", QX_DWORD),
        Temp("DilciRekonstrukce", QX_LIST, &DCKnRef()),
        Temp("Pozemky", QX_LIST, &DCKnRef()),
        Temp("JednCena", QX_DOUBLE), Temp("ObestProstor", QX_DOUBLE), Temp("ZastPlocha1NP", QX_DOUBLE),
        Temp("PlochaObyt", QX_DOUBLE), Temp("PlochaNebyt", QX_DOUBLE), Temp("PodilByt", QX_DOUBLE),
        Temp("PodilNebyt", QX_DOUBLE), Temp("UzitnaPlocha", QX_DOUBLE), Temp("PocetGarazi", QX_DWORD),
        Temp("CenaGarazi", QX_DWORD), {},
    };
    // Sets "Idx" but not "Index". The links in "Vazby" and FindByIndex work with "Index", so the
    // two numbers must not be mixed up.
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
    // "IdStavba" and "StavbaIdx" also name a building, but the lookups in this unit do not read
    // them: FindBuildingOfParcel goes by the "Vazby" links alone. Changing these items therefore
    // does not move a parcel to another building there.
    static DataItem items[] = {
        Stored("Index", QX_DWORD), Stored("Idx", QX_DWORD), Stored("IdxLV", QX_DWORD), Stored("Id", QX_STRING),
        Stored("PCKmen", QX_STRING), Stored("PCPoddeleni", QX_STRING), Stored("PCDil", QX_STRING),
        Stored("IsUsed", QX_BOOL), Stored("IsManual", QX_BOOL), Stored("IsValidated", QX_BOOL),
        Stored("Vymera", QX_DWORD), Stored("CislovaniCode", QX_DWORD), Stored("Cislovani", QX_STRING),
        Stored("TypParcelyCode", QX_DWORD), Stored("TypParcely", QX_STRING), Stored("PuvodParcelyCode", QX_DWORD),
        Stored("PuvodParcely", QX_STRING), Stored("DruhPozemkuCode", QX_DWORD), Stored("DruhPozemku", QX_STRING),
        Stored("ZpusobVyuzitiCode", QX_DWORD), Stored("ZpusobVyuziti", QX_STRING),
        Stored("UrceniVymeryCode", QX_DWORD), Stored("UrceniVymery", QX_STRING), Stored("PomocnaIdent", QX_STRING),
        Stored("IsPomocnaIdent", QX_BYTE), Stored("Obec", QX_DWORD), Stored("Původ"_cz, QX_DWORD),
        Stored("IdLV", QX_STRING), Stored("IdStavba", QX_STRING), Stored("Stavba", QX_STRING),
        Stored("StavbaIdx", QX_DWORD), Stored("KindOfPart", QX_BYTE), Stored("BPEJ", QX_DWORD),
        Stored("JC", QX_DOUBLE), Stored("Oblast", QX_BYTE), Stored("Druh", QX_BYTE), Temp("Druh_str", QX_STRING),
        Stored("Bonita", QX_BYTE), Stored("Stari", QX_WORD), Stored("Uprava", QX_INT16), Stored("LV txt", QX_STRING),
        Stored("CenaC", QX_DOUBLE), Stored("HRRE", QX_DOUBLE), Temp("Kód KU"_cz, QX_DWORD),
        Temp("CenaS", QX_DOUBLE), Temp("CenaB", QX_DOUBLE), {},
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
        Stored("Index", QX_DWORD), Stored("Idx", QX_DWORD), Stored("IdxLV", QX_DWORD), Stored("Id", QX_STRING),
        Stored("Obec", QX_DWORD), Stored("CastObce", QX_STRING), Stored("CastObceCode", QX_DWORD),
        Stored("TypStavby", QX_STRING), Stored("TypStavbyCode", QX_DWORD), Stored("TypJednotky", QX_STRING),
        Stored("TypJednotkyCode", QX_DWORD), Stored("ZpusobVyuzitiCode", QX_DWORD), Stored("ZpusobVyuziti", QX_STRING),
        Stored("CP", QX_STRING), Stored("CPAll", QX_STRING), Stored("CisloStavby", QX_STRING),
        Stored("CisloJednotky", QX_STRING), Stored("SPodil 1", QX_DWORD), Stored("SPodil 2", QX_DWORD),
        Stored("SPodil P1", QX_DWORD), Stored("SPodil P2", QX_DWORD), Stored("SPodil dtto", QX_BOOL),
        Stored("Podil", QX_STRING), Stored("IsUsed", QX_BOOL), Stored("IsManual", QX_BOOL),
        Stored("IsValidated", QX_BOOL), Stored("PomocnaIdent", QX_STRING), Stored("IsPomocnaIdent", QX_BYTE),
        Stored("CastiBudovy", QX_LIST, &DCCastStavby()),
        Stored("IdLV", QX_STRING), Stored("IdParcela", QX_STRING), Stored("IdStavba", QX_STRING),
        Stored("Stavba", QX_STRING), Stored("StavbaIdx", QX_DWORD), {},
    };
    // The four share numbers start at 1, and "SPodil dtto" starts as true.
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

// A title deed with its owners, buildings, parcels and units in four lists. Filling the table
// calls the four class functions, so the element classes exist before this one. "Název" and
// "LVStavba" are the two items SheetNumberText chooses between.
TQXDataClass &DCLv()
{
    static DataItem items[] = {
        Stored("Id", QX_DWORD), Stored("IdKN", QX_STRING), Stored("Název"_cz, QX_STRING),
        Stored("Část obce"_cz, QX_STRING), Stored("Koeficient K5", QX_DOUBLE), Stored("Index K5", QX_BYTE),
        Stored("Stat", QX_STRING), Stored("Region", QX_BYTE), Stored("Okres", QX_BYTE), Stored("Obec", QX_DWORD),
        Stored("Obec pn", QX_STRING), Stored("Statut obce", QX_BYTE), Stored("KU", QX_DWORD), Stored("LV", QX_STRING),
        Stored("Kód KU"_cz, QX_DWORD), Stored("Kód obce"_cz, QX_DWORD), Stored("Kód okres"_cz, QX_STRING),
        Stored("Kód region"_cz, QX_STRING), Stored("Korekce KP", QX_DOUBLE), Stored("Počet obyvatel"_cz, QX_DWORD),
        Stored("Podil 1", QX_DWORD), Stored("Podil 2", QX_DWORD), Stored("Kraj TXT", QX_STRING),
        Stored("Okres TXT", QX_STRING), Stored("Obec TXT", QX_STRING), Stored("KU TXT", QX_STRING),
        Stored("LVStavba", QX_STRING), Stored("LVPozemek", QX_STRING), Stored("IdLVStavba", QX_STRING),
        Stored("IdLVPozemek", QX_STRING), Stored("LVIdxStavba", QX_DWORD), Stored("LVIdxPozemek", QX_DWORD),
        Stored("SPodilS 1", QX_DWORD), Stored("SPodilS 2", QX_DWORD), Stored("SPodilP 1", QX_DWORD),
        Stored("SPodilP 2", QX_DWORD), Stored("DttoLV", QX_BOOL), Stored("DttoPodil", QX_BOOL),
        Stored("IsValidated", QX_BOOL),
        Stored("Vlastnici", QX_LIST, &DCVlastnik()),
        Stored("Stavby", QX_LIST, &DCStavba()),
        Stored("Pozemky", QX_LIST, &DCPozemek()),
        Stored("Jednotky", QX_LIST, &DCJednotka()),
        Stored("Ulice", QX_STRING), Stored("ČO"_cz, QX_STRING), {},
    };
    // A new deed starts with a preset place, not a blank one, so code that needs an unset location
    // must overwrite these numbers itself.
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

// One pair of building and parcel. Both items hold the "Index" of a record, not its position in a
// list, so links stay right when records are reordered.
TQXDataClass &DCVazba()
{
    static DataItem items[] = {Stored("IdxStavba", QX_DWORD), Stored("IdxParcela", QX_DWORD), {}};
    static TQXDataClass cls("DC_LV_VAZBA", 1, items);
    return cls;
}

// The text of a String item; empty when the object lacks it or it has another type.
TQXString Text(TQXDataObject *o, const char *name)
{
    if (o == nullptr)
        return {};
    uint8_t type = 0;
    void *p = o->GetData(name, type);
    if (p == nullptr || type != QX_STRING)
        return {};
    // For a String item GetData gives the address of the slot that holds the string pointer, hence
    // the double pointer. A null slot reads as an empty text, like a missing item.
    const TQXString *s = *static_cast<TQXString **>(p);
    return s ? *s : TQXString();
}

// Appends part after a separator, which is written only between two non-empty texts.
void Join(TQXString &out, const TQXString &part, const char *separator)
{
    // Leaving early keeps a separator from being written for a part that is missing: "Brno" joined
    // with an empty text stays "Brno".
    if (part.IsEmpty())
        return;
    if (!out.IsEmpty())
        out += separator;
    out += part;
}

// "12" and "3" give "12 / 3"; when one is empty the other stands alone, and two empty texts give
// an empty one, which Join then skips.
TQXString HouseNumbers(const TQXString &cp, const TQXString &co)
{
    TQXString out = cp;
    if (!cp.IsEmpty() && !co.IsEmpty())
        out += " / ";
    out += co;
    return out;
}

// Returns the list held by the object, not a copy, so inserting or removing through it changes the
// document. A missing item or one of another type gives null, which the callers treat as an empty
// list.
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

// Null for a null list, a position past the end or an element that is not a data object. Text,
// ListOf and DwordOf accept that null, so callers can pass the result straight on.
TQXDataObject *DataAt(TQXList *list, uint16_t i)
{
    return list && i < list->GetSize() ? dynamic_cast<TQXDataObject *>(list->GetItem(i)) : nullptr;
}

// Widens a Byte, Word or Dword item to 32 bits; an item of another type gives the fallback, as a
// missing one does. Index lookups pass 0xFFFFFFFF as the fallback, so that value cannot serve as a
// real index.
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
    // The visitor returns true to stop the walk, and the result tells whether one did. It is thus
    // both a search and, with a visitor that returns false, a plain loop.
    TQXList *deeds = ListOf(document, "Listy vlastnictvi");
    if (deeds == nullptr)
        return false;
    // The explicit uint16_t lets min take the literal 1 beside GetSize. With no deeds the count is
    // 0 and nothing is visited.
    const uint16_t count = DwordOf(document, "Multi LV", 0) != 0 ? deeds->GetSize()
                                                                  : std::min<uint16_t>(deeds->GetSize(), 1);
    // An element that is no data object is skipped but still uses up its place: without "Multi LV"
    // the second deed is not tried in its stead.
    for (uint16_t i = 0; i < count; ++i)
        if (TQXDataObject *deed = DataAt(deeds, i); deed && visit(deed))
            return true;
    return false;
}

// Compares the "Index" item, not the position, and returns the first match. A record without
// "Index" reads as 0xFFFFFFFF and so does not match an ordinary number.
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

// Serves both ends of a link: the item name decides whether the number is taken as a building or a
// parcel.
void RemoveLinks(TQXDataObject *document, const char *item, uint32_t index)
{
    TQXList *links = ListOf(document, "Vazby");
    // The size is read anew on each pass because Remove shortens the list. With links for parcels
    // 5, 5, 7 and index 5, i stays 0 through two removals, then moves past 7.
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
    // Each class comes after those its item table refers to, for instance the address before the
    // owner and the deed after its four element classes. Put a new class in by the same rule.
    for (TQXDataClass *cls : {&DCAdresa(), &DCVlastnik(), &DCCastStavby(), &DCKnRef(), &DCStavba(),
                              &DCPozemek(), &DCJednotka(), &DCLv(), &DCVazba()})
        TQXDataClass::RegisterDataClass(cls);
}

// These give other units the classes, whose own functions are local to this one. The pointer is
// the same on each call and is not the caller's to delete.
TQXDataClass *GetAdresaClass() { return &DCAdresa(); }
TQXDataClass *GetLvClass() { return &DCLv(); }
TQXDataClass *GetLvVazbaClass() { return &DCVazba(); }

// Title, first name and surname with single spaces; absent parts leave no gap. "Titul za" is not
// included.
TQXString FormatPersonName(TQXDataObject *address)
{
    TQXString out;
    for (const char *item : {"Titul pred", "Jmeno", "Prijmeni"})
        Join(out, Text(address, item), " ");
    return out;
}

// Company first, then the person after a comma; with only one of them filled there is no comma.
TQXString FormatOwnerName(TQXDataObject *address)
{
    TQXString out = Text(address, "Spolecnost");
    Join(out, FormatPersonName(address), ", ");
    return out;
}

// Without a street the town takes its place: "Brno" with CP "12" gives "Brno 12". FormatAddress
// relies on this, so the two must change together.
TQXString FormatStreetLine(TQXDataObject *address)
{
    TQXString out = Text(address, "Ulice");
    if (out.IsEmpty())
        out = Text(address, "Mesto");
    Join(out, HouseNumbers(Text(address, "CP"), Text(address, "CO")), " ");
    return out;
}

TQXString FormatAddress(TQXDataObject *address, bool printed)
{
    TQXString out = FormatStreetLine(address);
    const TQXString psc = Text(address, "PSC");
    // With no street, the town already opens the line, so only the post code is added: "Brno 12,
    // 60200". Going on to FormatPostalCity would print the town twice.
    if (Text(address, "Ulice").IsEmpty()) {
        Join(out, printed ? PrintedPostCode(psc) : psc, ", ");
        return out;
    }
    Join(out, FormatPostalCity(address, printed), ", ");
    return out;
}

// Works on loose texts instead of an address record. Street "Hlavní", town "Brno", part
// "Židenice", CP "12" and code "60200" give "Hlavní 12, 60200 Brno - Židenice"; without the street
// it is "Židenice 12, 60200 Brno". The post code is used as given, not regrouped.
TQXString FormatAddressParts(const TQXString &street, const TQXString &municipality, const TQXString &part,
                             const TQXString &cp, const TQXString &co, const TQXString &psc)
{
    TQXString out = street.IsEmpty() ? part : street;
    Join(out, HouseNumbers(cp, co), " ");
    TQXString place = municipality;
    // The part is added to the town only when a street opened the address; otherwise it already
    // stands at the front. A part named like the town is not repeated.
    if (!street.IsEmpty() && !part.IsEmpty() && part != municipality)
        place += TQXString(" - ") + part;
    TQXString tail = psc;
    Join(tail, place, " ");
    Join(out, tail, ", ");
    return out;
}

TQXString PrintedPostCode(const TQXString &psc)
{
    const std::string digits = psc.ToCharPtr();
    // Only a text of exactly five digits is regrouped, as "60200" to "602 00". One that already
    // has its space is six characters long and comes back unchanged, so a second call does no
    // harm.
    if (digits.size() != 5 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return psc;
    TQXString out = psc;
    out.Insert(3, ' ');
    return out;
}

// The flag affects just the spacing inside the post code; a missing code or town leaves no stray
// blank.
TQXString FormatPostalCity(TQXDataObject *address, bool printed)
{
    TQXString out = printed ? PrintedPostCode(Text(address, "PSC")) : Text(address, "PSC");
    Join(out, Text(address, "Mesto"), " ");
    return out;
}

TQXString FormatContacts(TQXDataObject *address)
{
    TQXString out;
    const std::pair<const char *, const char *> parts[] = {
        {"Telefon", "tel.: "}, {"Fax", "fax: "}, {"Email", "e-mail: "}};
    // The value is tested before its label is put in front, because label and value together are
    // never empty and Join would then print a bare "fax: ".
    for (const auto &[item, label] : parts)
        if (TQXString value = Text(address, item); !value.IsEmpty())
            Join(out, TQXString(label) + value, ", ");
    return out;
}

// Gives a parcel its building, replacing the one it had, while a building may keep several
// parcels. Does nothing when the document has no "Vazby" list.
void SetParcelBuildingLink(TQXDataObject *document, uint32_t building, uint32_t parcel)
{
    TQXList *links = ListOf(document, "Vazby");
    if (links == nullptr)
        return;
    // A pair that is already there ends the call with the list untouched, so repeating the call
    // adds no duplicate and keeps the order of the links.
    for (uint16_t i = 0; i < links->GetSize(); ++i) {
        TQXDataObject *l = DataAt(links, i);
        if (DwordOf(l, "IdxParcela", 0xFFFFFFFF) == parcel && DwordOf(l, "IdxStavba", 0xFFFFFFFF) == building)
            return;
    }
    // Must come before the insert: it removes by parcel number alone and would take the new link
    // away as well.
    RemoveParcelLinks(document, parcel);
    auto *link = TQXDataClassObject::CreateDCO(&DCVazba());
    link->SetDword("IdxStavba", building);
    link->SetDword("IdxParcela", parcel);
    links->Insert(link);
}

// A building can have several links, one for each parcel, and they all go; the building and parcel
// records themselves stay.
void RemoveBuildingLinks(TQXDataObject *document, uint32_t building)
{
    RemoveLinks(document, "IdxStavba", building);
}

void RemoveParcelLinks(TQXDataObject *document, uint32_t parcel)
{
    RemoveLinks(document, "IdxParcela", parcel);
}

// Returns 64 bits so that -1 for "none" cannot be confused with a 32-bit index.
int64_t FindBuildingOfParcel(TQXDataObject *document, uint32_t parcel)
{
    TQXList *links = ListOf(document, "Vazby");
    for (uint16_t i = 0; links && i < links->GetSize(); ++i) {
        TQXDataObject *l = DataAt(links, i);
        if (DwordOf(l, "IdxParcela", 0xFFFFFFFF) != parcel)
            continue;
        const uint32_t building = DwordOf(l, "IdxStavba", 0xFFFFFFFF);
        // The first link of the parcel decides. If its building is on no deed that counts, the
        // answer is -1 and later links are not tried, unlike in FindParcelOfBuilding.
        return OnCountingDeed(document, "Stavby", building) ? int64_t(building) : -1;
    }
    return -1;
}

// Gives the first linked parcel, in link order, that lies on a deed that counts; -1 if there is
// none.
int64_t FindParcelOfBuilding(TQXDataObject *document, uint32_t building)
{
    TQXList *links = ListOf(document, "Vazby");
    for (uint16_t i = 0; links && i < links->GetSize(); ++i) {
        TQXDataObject *l = DataAt(links, i);
        if (DwordOf(l, "IdxStavba", 0xFFFFFFFF) != building)
            continue;
        const uint32_t parcel = DwordOf(l, "IdxParcela", 0xFFFFFFFF);
        // A parcel on a deed that does not count is passed over, since a building may have further
        // links.
        if (OnCountingDeed(document, "Pozemky", parcel))
            return parcel;
    }
    return -1;
}

void FillBuildingParcelList(TQXReview *review, std::vector<TParcelLine> &lines, uint32_t building)
{
    // Cleared before the null check, so the caller never keeps lines from an earlier building.
    lines.clear();
    if (review == nullptr)
        return;
    TQXDataObject *document = &review->Data;
    TQXList *links = ListOf(document, "Vazby");
    // Lines follow the order of the links, not that of the parcels on their deeds.
    for (uint16_t i = 0; links && i < links->GetSize(); ++i) {
        TQXDataObject *l = DataAt(links, i);
        if (DwordOf(l, "IdxStavba", 0xFFFFFFFF) != building)
            continue;
        const uint32_t index = DwordOf(l, "IdxParcela", 0xFFFFFFFF);
        // Returning true at the first deed that holds the parcel limits each link to one line; a
        // link whose parcel is on no counting deed adds none.
        ForCountingDeeds(document, [&](TQXDataObject *deed) {
            TQXDataObject *parcel = FindByIndex(deed, "Pozemky", index);
            if (parcel == nullptr)
                return false;
            // Number "123", subdivision "4" and sheet "567" give "p.č.: 123/4, LV 567"; without a
            // subdivision the slash is left out too.
            TQXString caption = TQXString("p.č.: "_cz) + Text(parcel, "PCKmen");
            if (TQXString sub = Text(parcel, "PCPoddeleni"); !sub.IsEmpty())
                caption += TQXString("/") + sub;
            caption += TQXString(", LV ") + SheetNumberText(review, deed);
            lines.push_back({caption, index});
            return true;
        });
    }
}

// The pointers lead into the document's own deeds, so do not keep the vector after deeds have been
// removed. Empty when there is no deed list.
std::vector<TQXDataObject *> CountingSheets(TQXDataObject *document)
{
    std::vector<TQXDataObject *> sheets;
    ForCountingDeeds(document, [&](TQXDataObject *deed) {
        sheets.push_back(deed);
        return false;
    });
    return sheets;
}

TQXString SheetNumberText(TQXReview *review, TQXDataObject *sheet)
{
    // Without a review the property type is unknown and "Název" is used; a null sheet gives an
    // empty text through Text.
    if (review == nullptr || sheet == nullptr)
        return Text(sheet, "Název"_cz);
    TQXDataObject *document = &review->Data;
    const int group = GetPropertyTypeGroup(review, DwordOf(document, "Typ nemovitosti", 0));
    // "LVStavba" needs both conditions. Type code 3 is group 4, so with "Multi LV" 0 the sheet
    // shows "LVStavba"; with "Multi LV" 1 the same sheet shows "Název".
    const bool byBuilding = DwordOf(document, "Multi LV", 0) == 0 && (group == 4 || group == 5);
    return Text(sheet, byBuilding ? "LVStavba" : "Název"_cz);
}

int GetPropertyTypeGroup(TQXReview *review, uint32_t code)
{
    // Group 0 means that the grouping does not apply: there is no review, no methodology, or one
    // of another type. Callers compare with particular groups, so 0 takes their ordinary path.
    if (review == nullptr || review->Methodology == nullptr || review->Methodology->Type != 256)
        return 0;
    switch (code) {
    case 1: case 2: case 6: case 7: case 101: case 102: case 106: case 107: return 2;
    case 3: case 31: case 103: case 1031: return 4;
    case 4: case 104: return 5;
    case 5: case 105: return 7;
    case 150: return 6;
    case 99: return 8;
    // Codes 50 to 72 join 150 in group 6. An unlisted code falls into group 1, and so does the 0
    // that callers pass when "Typ nemovitosti" is missing.
    default: return code >= 50 && code <= 72 ? 6 : 1;
    }
}

// The one list of farmland groups, used by both ValuesSectionGroup and CountFarmlandParcels; a
// group added here changes what both of them accept.
bool IsFarmlandGroup(const TQXString &groupCode)
{
    for (const char *g : {"SG_ORNA_PUDA", "SG_TRAVNI_POROST", "SG_VINICE", "SG_CHMELNICE", "SG_SADY", "SG_LESY",
                          "SG_OSTATNI_ZP"})
        if (groupCode == g)
            return true;
    return false;
}

bool ValuesSectionGroup(TQXReview *review, const TQXString &groupCode)
{
    // Only group 8 limits the sections, to the farmland ones; a null review or another group lets
    // each section through. The null test must stay first, as the later terms read the review.
    return review == nullptr || GetPropertyTypeGroup(review, DwordOf(&review->Data, "Typ nemovitosti", 0)) != 8 ||
           IsFarmlandGroup(groupCode);
}

uint32_t CountFarmlandParcels(TQXReview *review)
{
    if (review == nullptr)
        return 0;
    uint32_t count = 0;
    for (uint16_t i = 0; i < review->GetObjectCount(); ++i) {
        TQXObject *object = review->GetObject(i);
        // The method count is checked here because GetMethod(0) is used below without a test of
        // its own.
        if (object == nullptr || object->Section == nullptr || object->GetMethodCount() == 0 ||
            !IsFarmlandGroup(object->Section->GroupCode))
            continue;
        // Rows of the first method only: an object with two methods of three rows each adds 3, not
        // 6. The same parcel in two objects is counted twice.
        if (TQXList *rows = ListOf(&object->GetMethod(0)->Data, "Pozemky"))
            count += rows->GetSize();
    }
    return count;
}

namespace {

// Builds a selection table that the caller owns. A null source gives null, not a table with just
// the end entry, so callers must be ready for that.
std::unique_ptr<SelItem[]> MakeTable(const TSelPair *pairs, bool unassigned)
{
    if (pairs == nullptr)
        return nullptr;
    // The source has no length; a null Text marks its end and must be present.
    size_t n = 0;
    while (pairs[n].Text != nullptr)
        ++n;
    const size_t first = unassigned ? 1 : 0;
    // One more entry for the end mark, and one for the unassigned choice if wanted: three pairs
    // with it make five entries, with the pairs at 1 to 3 and the end at 4.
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

// The extra choice comes first and has code -1, so a source pair should not use -1 for something
// else.
std::unique_ptr<SelItem[]> MakeSelItemsWithUnassigned(const TSelPair *pairs)
{
    return MakeTable(pairs, true);
}

int32_t IndexToBitMask(int32_t i)
{
    // 0 gives 1, 4 gives 16 and 18 gives 262144. Outside 0 to 18 the result is -1, which as a mask
    // has every bit set, so test for it before combining it with others.
    return i >= 0 && i <= 18 ? int32_t(1) << i : -1;
}
