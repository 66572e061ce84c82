#include "IdentificationImport.h"

#include "Cp1250.h"
#include "ILexikon.h"
#include "Ki.h"
#include "KatastrCodes.h"
#include "Posudek.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDate.h"
#include "QXException.h"
#include "QXList.h"
#include "SheetEditing.h"
#include "SheetValidation.h"
#include "System.h"
#include "Vyhlaska.h"
#include "XmlEncoding.h"

#include <pugixml.hpp>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <cctype>
#include <cerrno>
#include <string>

namespace {

// Elements of the whole file (sheets, buildings, units, parcels); more is no identification
// a bank sends and would only fill memory.
constexpr std::size_t kElementLimit = 200000;
// The most entries a list of the document holds.
constexpr std::size_t kListLimit = 65535;
// Elements and attributes of any name in the text, counted together before the tree is
// built: the tree spends some 70 bytes on an element and 40 on an attribute, so a file of empty
// elements or of bare attributes (' a=""', five bytes) within the size limit would cost ten to
// twenty times its size. Genuine data spend over 20 bytes an element (a tag pair around a
// value) and carry few attributes, so a file within the size limit stays under this count.
constexpr std::size_t kXmlElementLimit = kIdentificationFileLimit / 20;

// Start tags and empty-element tags, and the attributes in them (an "=" outside quotes);
// comments, declarations and end tags are not counted. Markup inside a comment or CDATA counts
// too, which only brings the refusal closer.
bool TooManyElements(const std::string &text)
{
    std::size_t count = 0;
    std::size_t at = text.find('<');
    while (at != std::string::npos && at + 1 < text.size()) {
        const char next = text[at + 1];
        if (next == '/' || next == '!' || next == '?') {
            at = text.find('<', at + 1);
            continue;
        }
        if (++count > kXmlElementLimit)
            return true;
        char quote = 0;
        for (++at; at < text.size(); ++at) {
            const char c = text[at];
            if (quote) {
                quote = c == quote ? 0 : quote;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '=') {
                if (++count > kXmlElementLimit)
                    return true;
            } else if (c == '>' || c == '<') {
                break;
            }
        }
        if (at < text.size() && text[at] == '>')
            at = text.find('<', at);
    }
    return false;
}

TQXString TooManyItems()
{
    return "Zvolený soubor obsahuje příliš mnoho položek."_cz;
}

TQXString TooLarge()
{
    return "Zvolený soubor je příliš velký."_cz;
}

// The element's text, "" when missing.
TQXString Text(const pugi::xml_node &node, const char *name)
{
    return Utf8ToQX(node.child(name).child_value());
}

// 0 when missing or empty, -1 when the text is no decimal integer.
int64_t Integer(const pugi::xml_node &node, const char *name)
{
    std::string text = node.child(name).child_value();
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
    text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
    if (text.empty())
        return 0;
    std::size_t start = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (start == text.size() || text.size() - start > 18)
        return -1;
    for (std::size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return -1;
    return std::stoll(text);
}

// -1 (none) when the element is missing or empty: a parcel without subdivision is "845",
// never "845/0".
int64_t OptionalInteger(const pugi::xml_node &node, const char *name)
{
    const std::string text = node.child(name).child_value();
    const bool blank = std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
    return blank ? -1 : Integer(node, name);
}

TQXString Decimal(int64_t value) { return TQXString(std::to_string(value).c_str()); }

// Codes above 32 bits read as no code.
uint32_t Dword(int64_t value)
{
    return value >= 0 && value <= 0xFFFFFFFFll ? static_cast<uint32_t>(value) : 0xFFFFFFFFu;
}

template <class F> void ForEach(const pugi::xml_node &parent, const char *list, const char *element, F &&f)
{
    for (pugi::xml_node node = parent.child(list).child(element); node; node = node.next_sibling(element))
        f(node);
}

TQXDataObject *Append(TQXDataObject &owner, const char *list, const char *className)
{
    std::unique_ptr<TQXDataObject> row(TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass(className)));
    owner.GetList(list)->Insert(row.get());
    return row.release();
}

void SetCode(TQXDataObject &row, const char *codeItem, const char *nameItem, const TCadastreCode *list,
             int64_t cadastreCode)
{
    const int32_t stored = CodeListStoredCode(list, static_cast<int32_t>(std::clamp<int64_t>(cadastreCode, -1, INT32_MAX)));
    row.SetDword(codeItem, static_cast<uint32_t>(stored));
    row.SetString(nameItem, stored < 0 ? TQXString() : TQXString(FindCodeListRow(list, stored).LongName));
}

void FillFromLexicon(TQXDataObject &sheet, ILexikon &lexicon, uint32_t territory)
{
    lexicon.SetDatum(Today().GetVCLDate());
    lexicon.SetKodKU(territory);
    if (!lexicon.ValidData())
        return;
    const uint8_t region = lexicon.KodKraje();
    const uint8_t district = lexicon.KodOkresu();
    sheet.SetByte("Region", region);
    sheet.SetByte("Okres", district);
    sheet.SetDword("Obec", lexicon.KodObce());
    sheet.SetString("Kraj TXT", lexicon.NazevKraje());
    sheet.SetString("Okres TXT", lexicon.NazevOkresu());
    sheet.SetString("Obec TXT", lexicon.NazevObce());
    sheet.SetString("KU TXT", lexicon.NazevKU());
    const int regionCode = region == 21 ? 20 : region == 81 ? 80 : region;
    const std::string regionText = "CZ0" + std::to_string(regionCode);
    static const char kDistricts[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // a district beyond the table is named by its region alone
    const std::string districtText = district < 36 ? regionText + kDistricts[district] : regionText;
    sheet.SetString("Kód region"_cz, TQXString(regionText.c_str()));
    sheet.SetString("Kód okres"_cz, TQXString(districtText.c_str()));
    sheet.SetDword("Kód obce"_cz, lexicon.KodObce());
    sheet.SetDouble("Koeficient K5", K5Coefficient(GetK5Class(lexicon, GetVyhlaskaForDate(TQXDateTime(2011, 1, 1)))));
}

TQXString TooLongList()
{
    return "Zvolený soubor obsahuje seznam s více než 65 535 položkami (listy vlastnictví, stavby, jednotky "
           "nebo pozemky jednoho listu). Tolik položek dokument nepojme, nic nebylo načteno."_cz;
}

}  // namespace

TQXString ReadBQIdentification(const std::string &bytes, TBQIdentification &identification)
{
    identification.Sheets.clear();
    if (bytes.size() > kIdentificationFileLimit)
        return TooLarge();
    pugi::xml_document document;
    // no document type declaration: nothing of it is read, no entity of it expanded
    std::string text = bytes;
    if (const TQXString refused = XmlTextToUtf8(text); !refused.IsEmpty())
        return TQXString("Zvolený soubor nelze načíst: "_cz) + refused;
    if (TooManyElements(text))
        return TooManyItems();
    const pugi::xml_parse_result parsed =
        document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    if (!parsed)
        return "Zvolený soubor není soubor XML nebo je poškozený."_cz;
    const pugi::xml_node container = document.child("IdentifikaceNemovitosti").child("ListyVlastnictvi");
    if (!container)
        return "Zvolený soubor neobsahuje identifikaci nemovitosti (ListyVlastnictvi)."_cz;
    std::size_t elements = 0;
    TBQIdentification read;
    for (pugi::xml_node lv = container.child("ListVlastnictvi"); lv; lv = lv.next_sibling("ListVlastnictvi")) {
        if (++elements > kElementLimit)
            break;
        TXmlSheet sheet;
        sheet.Number = Integer(lv, "CisloLV");
        sheet.Territory = Integer(lv, "KodKU");
        ForEach(lv, "Stavby", "Stavba", [&](const pugi::xml_node &n) {
            if (++elements <= kElementLimit)
                sheet.Buildings.push_back({Text(n, "IdKN"), Text(n, "VyuzitiStavby"), Integer(n, "CP"),
                                           Integer(n, "CastObceCode"), Integer(n, "TypStavbyCode")});
        });
        ForEach(lv, "Jednotky", "Jednotka", [&](const pugi::xml_node &n) {
            if (++elements <= kElementLimit)
                sheet.Units.push_back({Text(n, "IdStavba"), Text(n, "KategorieVelikostiJednotky"),
                                       Text(n, "VyuzitiJednotky"), Integer(n, "CisloStavby"),
                                       Integer(n, "CisloJednotky"), Integer(n, "Podil1"), Integer(n, "Podil2"),
                                       Integer(n, "PodilP1"), Integer(n, "PodilP2")});
        });
        ForEach(lv, "Pozemky", "Pozemek", [&](const pugi::xml_node &n) {
            if (++elements <= kElementLimit)
                sheet.Parcels.push_back({Text(n, "IdKN"), Integer(n, "PCKmen"), OptionalInteger(n, "PCPoddeleni"),
                                         Integer(n, "Vymera"), Integer(n, "CislovaniCode"),
                                         Integer(n, "PuvodParcelyCode")});
        });
        if (std::max({sheet.Buildings.size(), sheet.Units.size(), sheet.Parcels.size()}) > kListLimit)
            return TooLongList();
        read.Sheets.push_back(std::move(sheet));
    }
    if (elements > kElementLimit)
        return TooManyItems();
    if (read.Sheets.size() > kListLimit)
        return TooLongList();
    if (read.Sheets.empty())
        return "Zvolený soubor neobsahuje žádný list vlastnictví."_cz;
    identification = std::move(read);
    return TQXString();
}

TQXString ReadBQIdentificationFile(const std::string &path, TBQIdentification &identification)
{
    identification.Sheets.clear();
    std::string bytes;
    if (!os::ReadWholeFile(path, bytes, kIdentificationFileLimit))
        return errno == EFBIG ? TooLarge() : "Zvolený soubor nelze přečíst."_cz;
    return ReadBQIdentification(bytes, identification);
}

bool BQSheetsHoldData(TQXReview &review)
{
    TQXList *sheets = review.Data.GetList("Listy vlastnictvi");
    if (sheets == nullptr || sheets->GetSize() == 0)
        return false;
    if (sheets->GetSize() > 1)
        return true;
    auto *sheet = dynamic_cast<TQXDataObject *>(sheets->GetItem(0));
    if (sheet == nullptr)
        return false;
    for (const char *list : {"Vlastnici", "Stavby", "Pozemky", "Jednotky"})
        if (sheet->GetList(list)->GetSize() > 0)
            return true;
    return false;
}

void ImportBQIdentification(TQXReview &review, const TBQIdentification &identification)
{
    TQXDataObject &d = review.Data;
    TQXList *sheets = d.GetList("Listy vlastnictvi");
    if (identification.Sheets.size() > kListLimit)
        throw EQXException(TooLongList());
    // numbers above every sheet the document had
    uint32_t counter = RaisedSheetCounter(d);
    // the new sheets are built aside: whatever fails on the way leaves the document's sheets
    std::vector<std::unique_ptr<TQXDataObject>> built;
    built.reserve(identification.Sheets.size());

    std::unique_ptr<ILexikon> lexicon = review.Lexicon ? review.Lexicon->NewSession() : nullptr;
    const int64_t firstTerritory = identification.Sheets.empty() ? 0 : identification.Sheets.front().Territory;
    bool severalTerritories = false;
    for (std::size_t s = 0; s < identification.Sheets.size(); ++s) {
        const TXmlSheet &in = identification.Sheets[s];
        severalTerritories = severalTerritories || in.Territory != firstTerritory;
        built.emplace_back(TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_LV")));
        TQXDataObject &sheet = *built.back();
        const auto sheetIndex = static_cast<uint32_t>(s);
        sheet.SetDword("Id", ++counter);
        sheet.SetString("Název"_cz, Decimal(in.Number));
        sheet.SetDword("KU", Dword(in.Territory));
        sheet.SetDword("Kód KU"_cz, Dword(in.Territory));
        if (lexicon)
            FillFromLexicon(sheet, *lexicon, Dword(in.Territory));

        for (std::size_t i = 0; i < in.Buildings.size(); ++i) {
            const TXmlBuilding &b = in.Buildings[i];
            TQXDataObject &row = *Append(sheet, "Stavby", "DC_LV_STAVBA");
            row.SetDword("Index", ++counter);
            row.SetDword("Idx", static_cast<uint32_t>(i));
            row.SetDword("IdxLV", sheetIndex);
            row.SetString("Id", b.Id);
            row.SetString("CP", Decimal(b.CP));
            row.SetString("CPAll", Decimal(b.CP));
            row.SetDword("CastObceCode", Dword(b.PartCode));
            SetCode(row, "TypStavbyCode", "TypStavby", CadastreBuildingTypes, b.TypeCode);
            row.SetString("ZpusobVyuziti", b.Use);
        }
        for (std::size_t i = 0; i < in.Units.size(); ++i) {
            const TXmlUnit &u = in.Units[i];
            TQXDataObject &row = *Append(sheet, "Jednotky", "DC_LV_JEDNOTKA");
            row.SetDword("Index", ++counter);
            row.SetDword("Idx", static_cast<uint32_t>(i));
            row.SetDword("IdxLV", sheetIndex);
            row.SetDword("SPodil 1", Dword(u.Share1));
            row.SetDword("SPodil 2", Dword(u.Share2));
            row.SetDword("SPodil P1", Dword(u.LandShare1));
            row.SetDword("SPodil P2", Dword(u.LandShare2));
            row.SetString("ZpusobVyuziti", u.Use);
            row.SetString("PomocnaIdent", u.SizeCategory);
            row.SetString("IdStavba", u.BuildingId);
            row.SetString("CisloStavby", Decimal(u.BuildingNumber));
            row.SetString("CisloJednotky", Decimal(u.UnitNumber));
        }
        for (std::size_t i = 0; i < in.Parcels.size(); ++i) {
            const TXmlParcel &p = in.Parcels[i];
            TQXDataObject &row = *Append(sheet, "Pozemky", "DC_LV_POZEMEK");
            row.SetDword("Index", ++counter);
            row.SetDword("Idx", static_cast<uint32_t>(i));
            row.SetDword("IdxLV", sheetIndex);
            row.SetString("Id", p.Id);
            row.SetString("PCKmen", Decimal(p.Main));
            row.SetString("PCPoddeleni", p.Subdivision < 0 ? TQXString() : Decimal(p.Subdivision));
            SetCode(row, "CislovaniCode", "Cislovani", CadastreNumberingKinds, p.NumberingCode);
            SetCode(row, "PuvodParcelyCode", "PuvodParcely", CadastreParcelOrigins, p.OriginCode);
            row.SetDword("Vymera", Dword(p.Area));
        }
        // units on a building of their own sheet, the first of an id; looked up by a map of
        // the sheet's buildings, since 65 535 units against as many buildings compared pairwise
        // took minutes. An ordered map: the ids come from the file, and ids made to share one
        // hash value would make a hash table as slow as the pairs.
        TQXList *buildings = sheet.GetList("Stavby");
        TQXList *units = sheet.GetList("Jednotky");
        std::map<std::string, uint32_t, std::less<>> buildingIndex;
        for (uint16_t b = 0; b < buildings->GetSize(); ++b)
            if (auto *building = dynamic_cast<TQXDataObject *>(buildings->GetItem(b)))
                buildingIndex.emplace(building->GetString("Id").ToCharPtr(), building->GetDword("Index"));
        for (uint16_t u = 0; u < units->GetSize(); ++u) {
            auto *unit = dynamic_cast<TQXDataObject *>(units->GetItem(u));
            if (unit == nullptr)
                continue;
            const auto building = buildingIndex.find(unit->GetString("IdStavba").ToCharPtr());
            if (building != buildingIndex.end())
                unit->SetDword("StavbaIdx", building->second);
        }
    }
    sheets->Clear(true);
    for (std::unique_ptr<TQXDataObject> &sheet : built) {
        sheets->Insert(sheet.get());
        sheet.release();
    }
    d.SetDword("Last LV ID", counter);
    d.SetBool("IsXMLLoaded", !identification.Sheets.empty());
    d.SetByte("Multi LV", sheets->GetSize() < 2 ? 0 : severalTerritories ? 2 : 1);
    if (auto *first = sheets->GetSize() > 0 ? dynamic_cast<TQXDataObject *>(sheets->GetItem(0)) : nullptr) {
        d.SetDword("KU", first->GetDword("KU"));
        d.SetDword("Kód KU"_cz, first->GetDword("Kód KU"_cz));
        d.SetByte("Region", first->GetByte("Region"));
        d.SetByte("Okres", first->GetByte("Okres"));
        d.SetDword("Obec", first->GetDword("Obec"));
        // the findings show the population of the first sheet's municipality, as when the
        // territory is chosen by hand
        if (lexicon) {
            lexicon->SetDatum(Today().GetVCLDate());
            lexicon->SetKodKU(first->GetDword("Kód KU"_cz));
            if (lexicon->ValidData()) {
                d.SetDword("Počet obyvatel"_cz, lexicon->PocetObyvatel());
                const TPopulationTrend trend = LexiconPopulationTrend(*lexicon);
                d.SetDword("Demograficky vyvoj", trend.Known ? trend.Code : 0xFFFFFFFFu);
                d.SetString("Demograficky vyvoj txt", trend.Text);
            }
        }
    }
    // the land valuation lists the imported parcels at once, not when a sheets page is left
    SyncLandParcelsWithSheets(&review);
}
