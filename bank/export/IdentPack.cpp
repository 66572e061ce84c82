/*
 * Turns the review's ownership sheets into a detached pack for the XML writer.
 * BuildIdentificationPack copies one sheet at a time and works on the copy: region names first,
 * then owners, buildings, units and parcels. Numeric type codes are swapped for cadastre codes,
 * and several empty texts get a filler so that a later reader finds a value there. The review's
 * figures go in once, after the sheets.
 */
#include "IdentPack.h"

#include "Cp1250.h"
#include "ILexikon.h"
#include "KatastrCodes.h"
#include "KatastrData.h"
#include "Posudek.h"
#include "PrepareData.h"
#include "PropertyTypes.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDate.h"
#include "QXList.h"
#include "SpzWorkData.h"

#include <cmath>
#include <string>

namespace {

// The DWORD pattern for "no value". ByteAsDword produces it, and Translate's -1 has the same bits;
// NormaliseParcel and the building step turn it into 0 for an area and a "CastObceCode".
constexpr uint32_t kNoDword = 0xFFFFFFFFu;

const char *const kLandSections[] = {"SG_ORNA_PUDA", "SG_TRAVNI_POROST", "SG_VINICE", "SG_CHMELNICE",
                                     "SG_SADY",      "SG_LESY",          "SG_OSTATNI_ZP"};

// Null when the item is not a data object. ForEachAgriculturalParcel tests for that; Owners and
// KeepRegistered need lists that hold data objects throughout.
TQXDataObject *Entry(TQXList *list, uint16_t i)
{
    return dynamic_cast<TQXDataObject *>(list->GetItem(i));
}

// A text already present wins, so a specific value has to be offered before a general filler, as
// Owners does with address and name.
void DefaultText(TQXDataObject &o, const char *item, const char *value)
{
    if (o.GetString(item).IsEmpty())
        o.SetString(item, value);
}

// Replaces the stored code by its cadastre code in place, so run it once per item: a second run
// would look up a code already translated. A stored value above INT32_MAX, such as kNoDword, skips
// the lookup and becomes -1, which is written back as 0xFFFFFFFF.
void Translate(TQXDataObject &o, const char *item, const TCadastreCode *list)
{
    const uint32_t stored = o.GetDword(item);
    const int32_t code =
        stored > static_cast<uint32_t>(INT32_MAX) ? -1 : CodeListCadastreCode(list, static_cast<int32_t>(stored));
    o.SetDword(item, static_cast<uint32_t>(code));
}

// Blanks around it gone, then the first "/" (a birth number keeps only its digits).
void NormaliseNumber(TQXDataObject &owner, const char *item)
{
    std::string text = owner.GetString(item).ToCharPtr();
    const size_t first = text.find_first_not_of(" \t");
    // For example " 123456/7890 " is cut to "123456/7890" and then to "1234567890". A text of
    // blanks has no first character to cut from, and substr would throw at npos, so it becomes
    // empty.
    text = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t") - first + 1);
    if (const size_t slash = text.find('/'); slash != std::string::npos)
        text.erase(slash, 1);
    owner.SetString(item, text.c_str());
}

// Must follow the composed address and name: once "null" stands in those items, DefaultText no
// longer replaces it. The filler is the literal word, not an absent value.
void OwnerDefaults(TQXDataObject &owner)
{
    DefaultText(owner, "Id", "0");
    DefaultText(owner, "Adresa", "null");
    DefaultText(owner, "Vlastnik.ICO", "0");
    DefaultText(owner, "Nazev", "null");
}

// An entry of type 2 holds two persons and leaves as two entries, the first with "Vlastnik", the
// second with "Vlastnik 2" moved into its place. A document loaded from the bank's XML goes out
// with no owners at all.
void Owners(TQXDataObject &sheet, bool fromBankXml)
{
    TQXList *owners = sheet.GetList("Vlastnici");
    if (fromBankXml) {
        owners->Clear();
        return;
    }
    for (uint16_t i = 0; i < owners->GetSize(); ++i) {
        TQXDataObject &owner = *Entry(owners, i);
        NormaliseNumber(owner, "Vlastnik.ICO");
        NormaliseNumber(owner, "Vlastnik 2.ICO");
        TQXDataObject *second = nullptr;
        // Compared with the document's own code, so this has to stay ahead of Translate.
        if (owner.GetDword("TypVlastnictviCode") == 2) {
            DefaultText(owner, "Adresa", FormatAddress(owner.GetDataObject("Vlastnik")).ToCharPtr());
            DefaultText(owner, "Nazev", FormatPersonName(owner.GetDataObject("Vlastnik")).ToCharPtr());
            // Copied after both numbers are normalised and before the code is translated, so the
            // second person inherits a clean number and an untranslated code, which is then
            // translated once.
            second = new TQXDataClassObject(dynamic_cast<TQXDataClassObject *>(&owner));
            second->GetDataObject("Vlastnik")->Assign(second->GetDataObject("Vlastnik 2"));
            // Set outright rather than defaulted, because the copy still carries the first
            // person's address and name.
            second->SetString("Adresa", FormatAddress(second->GetDataObject("Vlastnik")));
            second->SetString("Nazev", FormatPersonName(second->GetDataObject("Vlastnik")));
        }
        Translate(owner, "TypVlastnictviCode", CadastrePersonTypes);
        OwnerDefaults(owner);
        if (second != nullptr) {
            Translate(*second, "TypVlastnictviCode", CadastrePersonTypes);
            OwnerDefaults(*second);
            // The new entry goes right behind its source and is stepped over. With the source at 0
            // the copy sits at 1 and the loop goes on at 2; otherwise the copy would be split and
            // translated again.
            owners->Insert(second, static_cast<uint16_t>(i + 1));
            ++i;
        }
    }
}

// Entries the cadastre does not know ("IsPomocnaIdent" 0) leave the copy.
template <class Normalise>
void KeepRegistered(TQXList *list, Normalise normalise)
{
    // The index moves on only for an entry that stays: after Remove(1) the former entry 2 stands
    // at 1 and still has to be looked at.
    for (uint16_t i = 0; i < list->GetSize();) {
        TQXDataObject &entry = *Entry(list, i);
        if (entry.GetByte("IsPomocnaIdent") == 0) {
            list->Remove(i);
            continue;
        }
        normalise(entry);
        ++i;
    }
}

// Used for the sheet's own parcels and for copies of land valuation rows, so both reach the XML
// with the same codes and fillers.
void NormaliseParcel(TQXDataObject &p)
{
    Translate(p, "CislovaniCode", CadastreNumberingKinds);
    Translate(p, "TypParcelyCode", CadastreParcelRegisters);
    Translate(p, "PuvodParcelyCode", CadastreParcelOrigins);
    Translate(p, "DruhPozemkuCode", CadastreLandKinds);
    Translate(p, "ZpusobVyuzitiCode", CadastreParcelUses);
    Translate(p, "UrceniVymeryCode", CadastreAreaMethods);
    for (const char *item : {"Id", "IdLV", "PCKmen"})
        DefaultText(p, item, "0");
    if (p.GetDword("Vymera") == kNoDword)
        p.SetDword("Vymera", 0);
}

// The land valuation's parcels of an agricultural-land document, in the document's order.
void LandParcels(TQXReview *review, TQXList &into)
{
    ForEachAgriculturalParcel(review, [&](TQXDataObject &row) {
        if (row.GetByte("KindOfPart") == 2)
            return;
        auto *parcel = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_LV_POZEMEK"));
        // The row is assigned to a new object before it is normalised, so the valuation keeps its
        // own codes. "IsPomocnaIdent" is not asked here, unlike for the sheet's parcels.
        parcel->Assign(&row);
        NormaliseParcel(*parcel);
        into.Insert(parcel);
    });
}

void RegionTexts(TQXDataObject &sheet)
{
    const std::unique_ptr<ILexikon> lexicon = OpenTerritoryLexicon(sheet.GetDword("Kód KU"_cz));
    if (!lexicon)
        return;
    sheet.SetString("Kraj TXT", lexicon->NazevKraje());
    sheet.SetString("Okres TXT", lexicon->NazevOkresu());
    sheet.SetString("Obec TXT", lexicon->NazevObce());
    sheet.SetString("KU TXT", lexicon->NazevKU());
}

uint32_t ByteAsDword(TQXDataObject &d, const char *item)
{
    const uint8_t v = d.GetByte(item);
    // Widened as it is, 0xFF would become the ordinary number 255; 3 stays 3, while 0xFF becomes
    // 0xFFFFFFFF.
    return v == 0xFF ? kNoDword : v;
}

// Reads the review's data and the first method of "SG_OBJEKTY", not the ownership sheets. Without
// such a method the three items taken from it stay as the new pack has them.
void Figures(TQXReview *review, TQXDataObject &pack)
{
    TQXDataObject &d = review->Data;
    const bool current = d.GetDword("Typ stavby") == 0;
    pack.SetDouble("ReprodukcniHodnotaCelkem", d.GetDouble(current ? "Reprodukcni SS" : "Reprodukcni BS"));
    pack.SetDouble("ReprodukcniHodnotaHlavniStavby",
                   d.GetDouble(current ? "Reprodukcni stavby SS" : "Reprodukcni stavby BS"));
    if (TQXMethod *method = GetFirstMethodOfSectionGroup(review, "SG_OBJEKTY")) {
        TQXDataObject &in = method->Data;
        // Each of these items is read after its stored type is confirmed, so an absent or
        // differently typed value does not overwrite the pack's.
        if (in.TestData("Opotrebeni.Opotrebeni") == QX_DOUBLE)
            pack.SetDouble("Opotrebeni", in.GetDouble("Opotrebeni.Opotrebeni"));
        if (in.TestData("AdditionalBQ.ZpusobProvedeni") == QX_DWORD)
            pack.SetDword("ZpusobProvedeniVystavby", in.GetDword("AdditionalBQ.ZpusobProvedeni"));
        if (in.TestData("AdditionalBQ.RelevantnostRozpoctu") == QX_DWORD)
            pack.SetDword("RelevantnostRozpoctu", in.GetDword("AdditionalBQ.RelevantnostRozpoctu"));
    }
    pack.SetDword("StavebneTechnickyStav", ByteAsDword(d, "Technicky stav"));
    pack.SetDword("Vytapeni", ByteAsDword(d, "Vytapeni"));
    pack.SetDword("RatingRizika", ByteAsDword(d, "Rating rizika"));
    pack.SetDword("PolohaVObci", d.GetDword("Poloha v obci"));
    pack.SetDword("ProdejnostNemovitosti", d.GetDword("Prodejnost"));
    pack.SetDword("EnergetickyPrukazStavby", d.GetDword("EnergetickyPrukaz"));
    const std::pair<const char *, const char *> doubles[] = {
        {"ZapocitatelnaPlocha", "JCZP Plocha"},
        {"JednotkovaCenaZapPlochy", "JCZP Jednotkova cena"},
        {"HodnotaGarazi", "JCZP Garaze"},
        {"HodnotaVenkovnichUprav", "JCZP Venkovni upravy"},
        {"ProcentoVenkovnichUprav", "JCZP Venkovni upravy sazba"},
    };
    for (const auto &[to, from] : doubles)
        pack.SetDouble(to, d.GetDouble(from));
}

}  // namespace

void ForEachAgriculturalParcel(TQXReview *review, const std::function<void(TQXDataObject &)> &visit)
{
    for (uint16_t i = 0; i < review->GetObjectCount(); ++i) {
        TQXObject *object = review->GetObject(i);
        // The method count is checked here because method 0 is fetched below before the section
        // group is known.
        if (object == nullptr || object->Section == nullptr || object->GetMethodCount() == 0)
            continue;
        bool land = false;
        for (const char *section : kLandSections)
            land = land || object->Section->GroupCode == section;
        TQXDataObject &in = object->GetMethod(0)->Data;
        if (!land || in.TestData("Pozemky") != QX_LIST)
            continue;
        TQXList *rows = in.GetList("Pozemky");
        for (uint16_t r = 0; r < rows->GetSize(); ++r)
            if (TQXDataObject *row = Entry(rows, r))
                visit(*row);
    }
}

std::unique_ptr<TQXDataObject> BuildIdentificationPack(TQXReview *review, bool protocol)
{
    std::unique_ptr<TQXDataObject> pack(TQXDataClassObject::CreateDCO(GetXmlPackClass()));
    TQXList *out = pack->GetList("ListyVlastnictvi");
    out->Clear();
    TQXDataObject &d = review->Data;
    const bool fromBankXml = d.GetBool("IsXMLLoaded");
    // Group is compared with group, so each property type in the group of type 99 counts, not just
    // 99 itself.
    const bool landValuation =
        !protocol && GetPropertyTypeGroup(d.GetWord("Typ nemovitosti")) == GetPropertyTypeGroup(99);
    TQXList *sheets = d.GetList("Listy vlastnictvi");
    for (uint16_t s = 0; sheets != nullptr && s < sheets->GetSize(); ++s) {
        // Without "Multi LV" the first sheet alone is exported, even if the list still holds
        // others.
        if (s > 0 && d.GetByte("Multi LV") == 0)
            break;
        auto *source = dynamic_cast<TQXDataClassObject *>(sheets->GetItem(s));
        if (source == nullptr)
            continue;
        auto *sheet = new TQXDataClassObject(source);
        out->Insert(sheet);
        RegionTexts(*sheet);
        Owners(*sheet, fromBankXml);
        KeepRegistered(sheet->GetList("Stavby"), [](TQXDataObject &b) {
            Translate(b, "TypStavbyCode", CadastreBuildingTypes);
            Translate(b, "ZpusobVyuzitiCode", CadastreBuildingUses);
            for (const char *item : {"Id", "IdLV", "CP", "CastObce"})
                DefaultText(b, item, "0");
            if (b.GetDword("CastObceCode") == kNoDword)
                b.SetDword("CastObceCode", 0);
        });
        KeepRegistered(sheet->GetList("Jednotky"), [](TQXDataObject &u) {
            Translate(u, "TypJednotkyCode", CadastreUnitTypes);
            Translate(u, "ZpusobVyuzitiCode", CadastreBuildingUses);
            for (const char *item : {"Id", "IdLV", "CisloStavby", "CisloJednotky"})
                DefaultText(u, item, "0");
        });
        TQXList *parcels = sheet->GetList("Pozemky");
        // The sheet's parcels are replaced by the rows of the whole review, so they are cleared
        // first to keep the two sets from mixing.
        if (landValuation) {
            parcels->Clear();
            LandParcels(review, *parcels);
        } else {
            KeepRegistered(parcels, &NormaliseParcel);
        }
        // Tested after the filter, so a sheet whose parcels were all removed gets the placeholder
        // too.
        if (protocol && parcels->GetSize() == 0) {
            auto *placeholder = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_LV_POZEMEK"));
            placeholder->SetString("Id", "0");
            placeholder->SetString("IdLV", "0");
            placeholder->SetString("PCKmen", "0");
            placeholder->SetDword("Vymera", 0);
            parcels->Insert(placeholder);
        }
    }
    Figures(review, *pack);
    return pack;
}
