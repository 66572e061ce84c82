/*
 * Supplies the choices, input checks and fixed texts behind an appraisal's title page, and fills
 * in client and postcode data. The property type code ties much of it together: it is converted
 * between an ordinary and an internal numbering, listed in a selection table for either, and its
 * group decides which construction states are offered and which rule an estimate number must meet.
 * The checks answer with a message, empty meaning accepted. The postcode lookup first settles on
 * one place, then moves the lexicon to that place's territory and back. The parts list is built
 * from two functions, columns and lines, that must agree on the same kind.
 */
#include "TitlePage.h"

#include "BankDocument.h"
#include "CodeLists.h"
#include "Cp1250.h"
#include "ILexikon.h"
#include "PropertyTypes.h"
#include "QXDataObject.h"
#include "QXDate.h"
#include "QXDefs.h"

#include <cctype>
#include <string>


namespace {

struct TTypeEntry {
    int32_t Code;
    const char *Text;
};

// These codes stay below 50 because ConvertBQPropertyType shifts only that range for the internal
// variant. The order here is the order in the list, so 31 sits beside 3 and land comes last in
// spite of its code 5.
constexpr TTypeEntry kHousing[] = {
    {0, "Rodinný dům"_cz},   {1, "Objekt individuální rekreace"_cz}, {2, "Garáž"_cz},
    {3, "Bytová jednotka"_cz}, {31, "Bytová jednotka - zjednodušená"_cz}, {4, "Nebytová jednotka"_cz},
    {6, "Bytové domy"_cz},   {7, "Polyfunkční objekt"_cz},           {5, "Pozemky"},
};

// Codes from 50 to 99 are the same in both variants, as ConvertBQPropertyType leaves them alone in
// either direction. An entry numbered 100 or more would lose 100 on the way back to the ordinary
// variant.
constexpr TTypeEntry kCommercial[] = {
    {51, "Dům s nájemními byty"_cz},
    {52, "Hotel, penzion, ubytovací zařízení"_cz},
    {53, "Objekt pro řízení a administrativu"_cz},
    {54, "Objekt pro dopravu a spoje"},
    {55, "Objekt výrobní pro energetiku"_cz},
    {56, "Objekt pro garážování, opravy a údržbu"_cz},
    {57, "Objekt pro komunál. služby"_cz},
    {58, "Objekt občanské výstavby ostatní"_cz},
    {59, "Objekt pro obchod a společné stravování"_cz},
    {60, "Objekt pro společné ubytování a rekreaci"_cz},
    {61, "Objekt pro skladování a úpravu produktů"_cz},
    {62, "Objekt pro skladování zemědělských produktů"_cz},
    {63, "Objekt pro sociální péči"_cz},
    {64, "Objekt pro tělovýchovu"_cz},
    {65, "Objekt pro vodohospodářství, čistírenství a úpravy vod"_cz},
    {66, "Objekt pro vědu, osvětu a kulturu"_cz},
    {67, "Objekt výrobní, pro průmysl, speciální"_cz},
    {68, "Objekt pro výuku a výchovu"_cz},
    {69, "Objekt pro zdrav. péči a služby"_cz},
    {70, "Objekt pro zemědělskou výrobu a chov"_cz},
    {71, "Objekt pro zemědělskou výrobu živočišnou"_cz},
    {72, "Jiná stavba"_cz},
};

// The commercial entries' texts as the closed box shows them; built once, kept for the tables.
const std::vector<std::string> &CommercialShownTexts()
{
    // MakePropertyTypes stores c_str() pointers into these strings, so the vector must outlive the
    // tables and never change after it is built.
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> result;
        for (const TTypeEntry &e : kCommercial) {
            std::string text = e.Text;
            // Only the first byte is lowered, so the text reads on after the prefix: "Jiná stavba"
            // becomes "Komerční nemovitosti - jiná stavba". The cast is needed because tolower is
            // undefined for negative char values.
            text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
            result.push_back(std::string("Komerční nemovitosti - "_cz) + text);
        }
        return result;
    }();
    return texts;
}

std::vector<SelItem> MakePropertyTypes(bool internal)
{
    std::vector<SelItem> items;
    // The internal table holds codes already converted: 0 becomes 100, 5 becomes 105 and 31
    // becomes 1031. A stored code must therefore be converted to the same variant before it is
    // looked up in the table.
    for (const TTypeEntry &e : kHousing)
        items.push_back({internal ? static_cast<int32_t>(ConvertBQPropertyType(e.Code, true)) : e.Code, e.Text,
                         nullptr, -1});
    // Each group opened here needs its own SEL_GROUP_END entry. Codes 81 and 82 are written as
    // they are, since the conversion does not touch them.
    items.push_back({SEL_GROUP_BEGIN, "Developerský projekt"_cz, nullptr, -1});
    items.push_back({81, "Soubor rodinných domů"_cz, "Developerský projekt - RD"_cz, -1});
    items.push_back({82, "Soubor stavebních pozemků"_cz, "Developerský projekt - pozemky"_cz, -1});
    items.push_back({SEL_GROUP_END, nullptr, nullptr, -1});
    items.push_back({SEL_GROUP_BEGIN, "Komerční nemovitosti"_cz, nullptr, -1});
    // Index i pairs an entry with its shown text, which works because CommercialShownTexts walks
    // kCommercial in the same order.
    for (std::size_t i = 0; i < std::size(kCommercial); ++i)
        items.push_back({kCommercial[i].Code, kCommercial[i].Text,
                         internal ? nullptr : CommercialShownTexts()[i].c_str(), -1});
    items.push_back({SEL_GROUP_END, nullptr, nullptr, -1});
    // Code 99 is offered in the ordinary variant only, although the conversion would pass it
    // through unchanged.
    if (!internal)
        items.push_back({99, "Zemědělská půda"_cz, nullptr, -1});
    // The table is handed out as a bare pointer without a length, so this end entry is what marks
    // where it stops.
    items.push_back({SEL_TABLE_END, nullptr, nullptr, -1});
    return items;
}

// Code 2 means something else here than in kBuildingStates, and 1 is not offered, so a stored
// state can be read only together with the property type's group.
constexpr SelItem kLandStates[] = {
    {0, "současný stav"_cz, nullptr, -1},
    {2, "současný a budoucí stav"_cz, nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};
constexpr SelItem kDeveloperStates[] = {
    {0, "stávající"_cz, nullptr, -1},
    {1, "novostavba ve výstavbě"_cz, nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};
constexpr SelItem kBuildingStates[] = {
    {0, "stávající"_cz, nullptr, -1},
    {1, "novostavba ve výstavbě"_cz, nullptr, -1},
    {2, "v rekonstrukci", nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};
constexpr SelItem kResultForms[] = {
    {0, "odhad s koncesní listinou", nullptr, -1},
    {1, "znalecký posudek se znaleckou doložkou"_cz, nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};

// On failure the date object still matters: ValidateBQDate takes the error message from it.
bool ReadDate(const TQXString &text, TQXDateTime &date)
{
    return date.DateFromString(text, dfGeneral);
}

}  // namespace

// Converting twice in the same direction changes nothing more: 3 gives 103, and 103 stays 103
// because it is not below 50. Going back, 103 gives 3, while 51 is kept both ways.
uint32_t ConvertBQPropertyType(uint32_t code, bool internal)
{
    if (internal) {
        if (code == 31)
            return 1031;
        return code < 50 ? code + 100 : code;
    }
    if (code == 1031)
        return 31;
    // 100 is the internal family house: it goes back to 0 like the other internal codes
    return code >= 100 ? code - 100 : code;
}

const SelItem *GetBQPropertyTypeSelItems(bool internal)
{
    // Both tables are built on the first call, whichever is asked for, and are not changed
    // afterwards, so the returned pointers stay valid while the program runs.
    static const std::vector<SelItem> ordinary = MakePropertyTypes(false);
    static const std::vector<SelItem> internalItems = MakePropertyTypes(true);
    return internal ? internalItems.data() : ordinary.data();
}

const SelItem *GetBQConstructionStateSelItems(uint32_t propertyType)
{
    switch (GetPropertyTypeGroup(propertyType)) {
    case PTG_LAND: return kLandStates;
    case PTG_DEVELOPER: return kDeveloperStates;
    default: return kBuildingStates;
    }
}

const SelItem *GetBQResultFormSelItems() { return kResultForms; }

TQXString ValidateBQDate(const TQXString &text, int daysAhead)
{
    if (text.IsEmpty())
        return TQXString();
    TQXDateTime date;
    if (!ReadDate(text, date))
        return date.GetErrorMessage();
    // With daysAhead 5, a date five days from today passes and one six days ahead is refused; with
    // 0, today is the last day accepted.
    if (date - daysAhead > Today())
        return "Chybně zadané datum. Uvedené datum ještě nenastalo!"_cz;
    if (date < TQXDateTime(2000, 1, 1))
        return "Chybně zadané datum. Zadané datum musí být po 1.1.2000"_cz;
    return TQXString();
}

TQXString ValidateBQEstimateNumber(const TQXString &number, uint32_t propertyType, const TQXString &valuationDate)
{
    const uint32_t group = GetPropertyTypeGroup(propertyType);
    // For these two groups only the length counts, so letters and slashes are allowed and the
    // valuation date is not looked at.
    if (group == PTG_COMMERCIAL || group == PTG_FARMLAND) {
        if (number.Length() <= 26)
            return TQXString();
        return "Číslo odhadu může být maximálně 26 znaků dlouhé."_cz;
    }
    TQXDateTime reference;
    // An empty or unreadable valuation date counts as today, so the digits rule is not skipped
    // just because the date is missing.
    if (!ReadDate(valuationDate, reference))
        reference = Today();
    if (reference < TQXDateTime(2008, 1, 1))
        return TQXString();
    // Only plain digits pass: "15" is accepted, "15/2010" fails at the slash. An empty number
    // passes, as there is no character to refuse.
    for (const char c : std::string(number.ToCharPtr()))
        if (c < '0' || c > '9')
            return "Číslo odhadu musí být pouze jedna číselná hodnota označující pořadové číslo odhadu v daném "
                   "roce.Do tisku bude číslo odhadu automaticky složeno ve tvaru číslo odhadce/číslo "
                   "odhadu/rok."_cz;
    return TQXString();
}

const char *GetBQPurposeText(int32_t brand)
{
    return brand == 256 ? "Pro účely úvěrového řízení u Trevanky, a.s."_cz
                        : "Pro účely úvěrového řízení u Brelky, a.s."_cz;
}

const char *GetBQLogoFile(int32_t brand)
{
    switch (brand) {
    case 256: return "Graphics/bq_logo.bmp";
    case 272: return "Graphics/brelka_logo.bmp";
    default: return "Graphics/ferna_logo.bmp";
    }
}

void SetBankAsClient(TQXDataObject &data)
{
    // The empty values are written too, so that a name, phone or e-mail of a previous client does
    // not remain beside the bank's address.
    const struct {
        const char *Item;
        TQXString Value;
    } values[] = {
        {"Objednatel.Jmeno", TQXString()},
        {"Objednatel.Prijmeni", TQXString()},
        {"Objednatel.Spolecnost", TQXString("Trevanka, a.s.")},
        {"Objednatel.Ulice", BankHeadOfficeLine("Ulice")},
        {"Objednatel.CP", BankHeadOfficeLine("CP")},
        {"Objednatel.Mesto", BankHeadOfficeLine("Mesto")},
        {"Objednatel.PSC", BankHeadOfficeLine("PSC")},
        {"Objednatel.ICO", BankHeadOfficeLine("ICO")},
        {"Objednatel.CO", TQXString()},
        {"Objednatel.DIC", TQXString()},
        {"Objednatel.Telefon", TQXString()},
        {"Objednatel.Fax", TQXString()},
        {"Objednatel.Email", TQXString()},
    };
    for (const auto &v : values)
        data.SetString(v.Item, v.Value);
}

int32_t FindBQPlace(const ILexikon &lexicon, const TQXString &name, const TPlacePicker &pick)
{
    const std::vector<TLexikonPlace> places = lexicon.FindObec(name);
    if (places.empty())
        return -1;
    if (places.size() == 1)
        return places.front().Id;
    // The picker is asked only when several places share the name. A missing picker counts as a
    // cancelled choice, and any negative answer is turned into -1.
    const int32_t picked = pick ? pick(places) : -1;
    return picked < 0 ? -1 : picked;
}

bool LookupBQPostCode(ILexikon &lexicon, const TQXString &town, const TPlacePicker &pick, TQXString &postCode)
{
    const int32_t place = FindBQPlace(lexicon, town, pick);
    if (place < 0)
        return false;
    // The lexicon answers for one current territory at a time, so the old one is remembered before
    // moving. Validity and postcode must both be read before it is restored below. When the
    // territory has no valid data, the result is false and postCode keeps its former value.
    const uint32_t before = lexicon.KodKU();
    lexicon.SetKodKU(lexicon.GetKUForCastObce(place));
    const bool known = lexicon.ValidData() != 0;
    if (known) {
        postCode = TQXString(std::to_string(lexicon.PSC()).c_str());
        FormatPostCode(postCode);
    }
    lexicon.SetKodKU(before);
    return known;
}

std::vector<TBQPartColumn> GetBQPartColumns(uint8_t kind)
{
    // The columns must keep the order and number of the cells in MakeBQPartLine: four for kind 2,
    // three otherwise.
    std::vector<TBQPartColumn> columns = {{"Poř. č."_cz, 50, false}, {"Název části"_cz, -1, true}};
    if (kind == 2)
        columns.push_back({"Katastrální území"_cz, -2, true});
    columns.push_back({"Vlastnický podíl"_cz, -2, true});
    return columns;
}

std::vector<TQXString> MakeBQPartLine(TQXDataObject &part, std::size_t index, uint8_t kind)
{
    std::vector<TQXString> line;
    // The index counts from zero, so the first part shows "1.".
    line.emplace_back((std::to_string(index + 1) + ".").c_str());
    line.push_back(part.GetString("Název"_cz));
    if (kind == 2)
        line.push_back(part.GetString("KU TXT"));
    // The share is printed as stored, without reducing it: 2 and 4 give "2/4".
    const std::string share = std::to_string(part.GetDword("Podil 1")) + "/" + std::to_string(part.GetDword("Podil 2"));
    line.emplace_back(share.c_str());
    return line;
}
