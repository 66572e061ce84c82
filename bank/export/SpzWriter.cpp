/*
 * Writes the bank's SPZ export as a flat run of tagged records, from the document data (d), the
 * prepared work data (w) and the unit selection. WriteSPZ sets the record order: the HD record
 * first, then property, owners, client and expert, building, risks, summaries, values and unit
 * lists, and the FT record last. The helpers write their records for every property type and fill
 * those that do not apply with blanks, zeros, NaN or the undetermined text, so the set of tags
 * stays the same. For a single unit, the document is first copied, then the unit's figures are
 * laid over the copy and the work data, and the same WriteSPZ runs on them.
 */
#include "SpzWriter.h"

#include "BankData.h"
#include "Cp1250.h"
#include "KatastrData.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "QXList.h"
#include "Round.h"
#include "SpzFormat.h"
#include "SpzWorkData.h"
#include "ValmeroVersion.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

// The unary plus turns the captureless lambda into a plain function pointer, the type this seam is
// declared with. WriteSPZ calls it for the version text in "fd_poz_obj".
TQXSeam<TQXString (*)()> SPZVersionText = +[] { return TValmeroVersion::ToString(ProgramVersion()); };

namespace {

// A number the bank reads as "not determined" when there is none.
constexpr const char *kUndetermined = "0,1";

// An empty side adds no separator: "Novák" and "" give "Novák", and two empty texts give an empty
// one.
TQXString Joined(const TQXString &first, const TQXString &second)
{
    TQXString text = first;
    if (!first.IsEmpty() && !second.IsEmpty())
        text += " / ";
    text += second;
    return text;
}

// The position (from 1) of the lowest set bit of bits 0 to 5; 0 when none is set.
int LowestOfSixBits(uint8_t bits)
{
    // Counting upwards makes the lowest bit win: 0x14 has bits 2 and 4 set and gives 3. Bits 6 and
    // 7 are not looked at, so 0x40 gives 0 like an empty value.
    for (int bit = 0; bit < 6; ++bit)
        if (bits & (1u << bit))
            return bit + 1;
    return 0;
}

// Maps the stored technical state to the bank's three: 0 becomes 1, 3 and 4 become 3, and the
// rest, such as 1, 2 or 5 and above, becomes 2.
uint8_t BuildingState(uint8_t state)
{
    if (state == 0)
        return 1;
    if (state == 3 || state == 4)
        return 3;
    return 2;
}

// Writes exactly ten numbered owner groups, however many owners the document has. The tags count
// from 1 but the lookup from 0, so "fd_vl_meno1" comes from owner 0. The result is dereferenced at
// once, so GetSPZOwner has to return an object for each index from 0 to 9.
void WriteOwners(TStream &s, TQXDataObject &d)
{
    for (uint16_t n = 1; n <= 10; ++n) {
        const std::unique_ptr<TQXDataObject> owner = GetSPZOwner(d, static_cast<uint16_t>(n - 1));
        // Returns a std::string by value; the temporary lives to the end of the calling statement,
        // so its c_str() stays valid for the write but must not be kept.
        const auto tag = [n](const char *name) { return std::string(name) + std::to_string(n); };
        WriteSPZString(s, tag("fd_vl_priezvisko").c_str(), owner->GetString("Prijmeni"));
        WriteSPZString(s, tag("fd_vl_meno").c_str(), owner->GetString("Jmeno"));
        WriteSPZString(s, tag("fd_vl_ic").c_str(), owner->GetString("ICO"));
        WriteSPZByte(s, tag("fd_vl_druh").c_str(), owner->GetByte("Vlastnictvi"));
        WriteSPZString(s, tag("fd_vl_adresa").c_str(), FormatAddress(owner.get()));
    }
}

// A text record of an item, or of two joined by " / " when both hold text, normalised.
struct TTextRecord {
    // Item and the optional Joined are item names, not values. The member Joined hides the
    // function of that name only inside this struct; WriteTexts still reaches the function by its
    // plain name.
    const char *Tag, *Item, *Joined = nullptr;
    TQXString (*Normalise)(const TQXString &) = nullptr;
};

// Records go out in the order of the list, so the order of the tables below is the order in the
// file. The normaliser would run after the joining, on the whole text including the " / ".
void WriteTexts(TStream &s, TQXDataObject &o, std::initializer_list<TTextRecord> records)
{
    for (const TTextRecord &r : records) {
        TQXString text = r.Joined ? Joined(o.GetString(r.Item), o.GetString(r.Joined)) : o.GetString(r.Item);
        WriteSPZString(s, r.Tag, r.Normalise ? r.Normalise(text) : text);
    }
}

// The client's records ("fd_ob_") are read from the document data and the expert's ("fd_hot_")
// from the work data; swapping the two objects would look up item names that belong to the other
// one.
void WriteClientAndExpert(TStream &s, TQXDataObject &d, TQXDataObject &w)
{
    WriteSPZByte(s, "fd_ucel_ocen", 1);
    // The bank's numbering starts one higher than the stored one, so 0 is written as 1. The sum is
    // an int and is cut back to a byte, so 255 would wrap to 0.
    WriteSPZByte(s, "grp_ucel_uveru", static_cast<uint8_t>(d.GetByte("Ucel uveru") + 1));
    WriteTexts(s, d,
               {{"fd_ob_titul", "Objednatel.Titul pred"},
                {"fd_ob_meno", "Objednatel.Jmeno"},
                {"fd_ob_priezvisko", "Objednatel.Prijmeni", "Objednatel.Spolecnost"},
                {"fd_ob_cislo", "Cislo objednavky"},
                {"fd_ob_datum", "Datum objednavky"},
                {"fd_ob_cp", "Objednatel.CP"},
                {"fd_ob_miesto", "Objednatel.Mesto"},
                {"fd_ob_psc", "Objednatel.PSC", nullptr, &RemoveSpaces},
                {"fd_ob_ulica", "Objednatel.Ulice"},
                {"fd_ob_ic", "Objednatel.ICO", nullptr, &RemoveSlashes},
                {"fd_ob_dic", "Objednatel.DIC", nullptr, &RemoveSlashes},
                {"fd_ob_telefon", "Objednatel.Telefon"},
                {"fd_ob_fax", "Objednatel.Fax"},
                {"fd_ob_email", "Objednatel.Email"}});
    WriteTexts(s, w,
               {{"fd_hot_titul", "TITUL_PRED"},
                {"fd_hot_meno", "JMENO"},
                {"fd_hot_priezvisko", "PRIJMENI", "SPOLECNOST"},
                {"fd_hot_znalec", "OS_CISLO"},
                {"fd_hot_miesto", "MESTO"},
                {"fd_hot_psc", "PSC", nullptr, &RemoveSpaces},
                {"fd_hot_ulica", "ULICE"},
                {"fd_hot_ic", "IC", nullptr, &RemoveSlashes},
                {"fd_hot_dic", "DIC", nullptr, &RemoveSlashes},
                {"fd_hot_telefon", "TELEFON"},
                {"fd_hot_fax", "FAX"},
                {"fd_hot_email", "EMAIL"}});
}

// The year of a field of "Nález": one the export cannot read stops it naming the field's caption,
// so the user knows what to mend.
TQXString YearOfField(TQXString (*year)(const TQXString &), TQXDataObject &d, const char *item, const char *caption)
{
    // Only EQXException is caught; the new one keeps the original message behind the caption, as
    // in "Položka „Stavba dokončena v roce“: ...". It is not handled in WriteSPZ, so it ends the
    // export there.
    try {
        return year(d.GetString(item));
    } catch (const EQXException &e) {
        throw EQXException(TQXString("Položka „"_cz) + caption + "“: "_cz + e.Message());
    }
}

// Writes years, state, floors, unit counts, use, position, connections and transport. The type t
// decides twice, with different tests: once whether years and state apply, and once where the
// floor counts come from. A new property type has to be considered in both places.
void WriteBuilding(TStream &s, TQXDataObject &d, TQXDataObject &w, uint32_t t)
{
    // Blank years are written without calling the year parsers, so unreadable text left in those
    // fields cannot stop the export of land or of type 99.
    if (IsSPZLand(t) || t == 99) {
        for (const char *tag : {"fd_stavba_dok", "fd_stavba_zmena", "fd_stavba_rekon"})
            WriteSPZText(s, tag, "");
        WriteSPZByte(s, "grp_stav_stavby", 0);
    } else {
        WriteSPZString(s, "fd_stavba_dok",
                       YearOfField(&YearFromLeadingDigits, d, "Datum dokonceni", "Stavba dokončena v roce"_cz));
        WriteSPZString(s, "fd_stavba_zmena",
                       YearOfField(&YearFromLeadingDigits, d, "Datum zmeny", "Zásadní změna stavby v roce"_cz));
        WriteSPZString(s, "fd_stavba_rekon",
                       YearOfField(&YearFromTrailingDigits, d, "Datum rekonstrukce", "Dílčí rekonstrukce v roce"_cz));
        WriteSPZByte(s, "grp_stav_stavby", BuildingState(d.GetByte("Technicky stav")));
    }

    if (IsSPZFlat(t) || IsSPZNonResidential(t) || IsSPZApartmentBuilding(t)) {
        const uint16_t under = d.GetWord("Pocet PP"), above = d.GetWord("Pocet NP");
        // 0xFFFF counts as no floors in the sum, so 0xFFFF under ground and 4 above give 4 instead
        // of a wrapped total. The two byte records below take the low byte of the raw word, so
        // 0xFFFF goes out there as 0xFF.
        const auto count = [](uint16_t v) { return v == 0xFFFF ? 0 : v; };
        WriteSPZWord(s, "fd_podl_poc", static_cast<uint16_t>(count(under) + count(above)));
        WriteSPZByte(s, "fd_nadz_poc", static_cast<uint8_t>(above));
        WriteSPZByte(s, "fd_podz_poc", static_cast<uint8_t>(under));
        WriteSPZWord(s, "fd_byt_poc", d.GetWord("Pocet bytu"));
        WriteSPZWord(s, "fd_byt_tot", d.GetWord("Pocet nebytu"));
    } else {
        // The other types take their floors from the work data, and land gets 0 without reading
        // it. The unit counts do not apply here and are written as empty text, not as 0.
        const uint16_t under = IsSPZLand(t) ? 0 : w.GetWord("POCET_PP");
        const uint16_t above = IsSPZLand(t) ? 0 : w.GetWord("POCET_NP");
        WriteSPZWord(s, "fd_podl_poc", static_cast<uint16_t>(under + above));
        WriteSPZByte(s, "fd_nadz_poc", static_cast<uint8_t>(above));
        WriteSPZByte(s, "fd_podz_poc", static_cast<uint8_t>(under));
        WriteSPZText(s, "fd_byt_poc", "");
        WriteSPZText(s, "fd_byt_tot", "");
    }

    // Indexed by the result of LowestOfSixBits, 0 to 6, hence seven entries. Entry 0 makes "no bit
    // set" the same as the first use. With 0x04 the lowest bit is at position 3, so 5 is written.
    static constexpr uint8_t kUse[] = {1, 1, 7, 5, 3, 8, 9};
    WriteSPZByte(s, "grp_konstrukcia", d.GetByte("Konstrukce"));
    WriteSPZByte(s, "grp_vyuziti", kUse[LowestOfSixBits(d.GetByte("Druh vyuziti"))]);
    // The bit position is itself the bank's code here; a value with none of the six bits set is
    // raised from 0 to 1.
    WriteSPZByte(s, "grp_poloha", static_cast<uint8_t>(std::max(1, LowestOfSixBits(d.GetByte("Druh polohy")))));

    // The first four connections each have two bits, n and n + 10, and either one ticks the box:
    // 0x400 has only bit 10 set and still ticks "chk_voda". Telephone and access have the single
    // bits 4 and 5.
    const uint32_t p = d.GetDword("Druh pripojky");
    const uint8_t q = d.GetByte("Druh dopravy");
    const auto bit = [](uint32_t bits, int n) { return static_cast<uint8_t>((bits >> n) & 1); };
    WriteSPZBool(s, "chk_voda", bit(p, 0) | bit(p, 10));
    WriteSPZBool(s, "chk_kanal", bit(p, 1) | bit(p, 11));
    WriteSPZBool(s, "chk_plyn", bit(p, 2) | bit(p, 12));
    WriteSPZBool(s, "chk_elektro", bit(p, 3) | bit(p, 13));
    WriteSPZBool(s, "chk_telefon", bit(p, 4));
    WriteSPZBool(s, "chk_prijezd", bit(p, 5));
    // These boxes have no source in the document data and are written unticked; among the
    // "chk_nv_" records only the flood area is read from it.
    for (const char *tag : {"chk_nv_cesta", "chk_nv_vlak", "chk_nv_vyroba", "chk_nv_letisko"})
        WriteSPZBool(s, tag, 0);
    WriteSPZBool(s, "chk_nv_zaplava", d.GetBool("Check zaplavova oblast"));
    WriteSPZBool(s, "chk_nv_ine", 0);
    // The array order is the bit order of "Druh dopravy", so entries must not be rearranged. A
    // value of 5 has bits 0 and 2 set and ticks "chk_vsc_mhd" and "chk_vsc_bus".
    const char *transport[] = {"chk_vsc_mhd", "chk_vsc_vlak", "chk_vsc_bus", "chk_vsc_dialnica", "chk_vsc_dial2"};
    for (int n = 0; n < 5; ++n)
        WriteSPZBool(s, transport[n], bit(q, n));
}

// The summary of a flat ("bj", "BYT") or a non-residential unit ("nbj", "NEBYT").
void WriteUnitSummary(TStream &s, TQXDataObject &d, TQXDataObject &w, const char *tag, const char *item, bool filled)
{
    // Both names are put together from parts: for "bj" and "BYT", the tag "fd_bj_dom" is filled
    // from the item "SOUHRN_BYT_DUM". A new record needs both its tag part and its item part in
    // the tables below.
    const auto t = [tag](const char *name) { return std::string("fd_") + tag + "_" + name; };
    const auto i = [item](const char *name) { return std::string("SOUHRN_") + item + "_" + name; };
    WriteSPZByte(s, (std::string("ctr_fd_") + tag + "_zad").c_str(), filled ? 1 : 0);
    const std::pair<const char *, const char *> texts[] = {{"dom", "DUM"}, {"cislo", "CISLO"}, {"typ", "TYP"}};
    for (const auto &[name, source] : texts)
        WriteSPZString(s, t(name).c_str(), filled ? w.GetString(i(source).c_str()) : TQXString());
    const std::pair<const char *, const char *> areas[] = {
        {"pp", "PP"},       {"balkon", "BALKON"},   {"terasa", "TERASA"},       {"sklad", "SKLAD"},
        {"garaz", "GARAZ"}, {"zahrada", "ZAHRADA"}, {"ploch_tot", "PPCELKEM"},
    };
    for (const auto &[name, source] : areas)
        WriteSPZDouble(s, t(name).c_str(), filled ? w.GetDouble(i(source).c_str()) : 0.0);
    // The one figure of the summary read from the document data, not the work data. When the
    // summary is not filled it is NaN, while the areas and the price are 0.
    WriteSPZDouble(s, t("spl_pod").c_str(), filled ? d.GetDouble("Vecna poz SS") : NAN);
    WriteSPZDouble(s, t("cena").c_str(), filled ? w.GetDouble(i("OC").c_str()) : 0.0);
}

// The house records are written for every property type; with filled false, none of the work items
// is read and the texts go out empty and the numbers as 0.
void WriteHouseSummary(TStream &s, TQXDataObject &w, bool filled)
{
    WriteSPZByte(s, "ctr_fd_rd_zad", filled ? 1 : 0);
    WriteSPZString(s, "fd_rd_typ", filled ? w.GetString("SOUHRN_DUM_TYP") : TQXString());
    WriteSPZDouble(s, "fd_rd_pp", filled ? w.GetDouble("SOUHRN_DUM_PP") : 0.0);
    WriteSPZWord(s, "fd_rd_garaz", filled ? w.GetWord("SOUHRN_DUM_GARAZ") : 0);
    WriteSPZDouble(s, "fd_rd_zahrada", filled ? w.GetDouble("SOUHRN_DUM_ZAHRADA") : 0.0);
    WriteSPZDouble(s, "fd_rd_plocha", filled ? w.GetDouble("SOUHRN_DUM_OP") : 0.0);
    WriteSPZDouble(s, "fd_rd_zastplocha", filled ? w.GetDouble("SOUHRN_DUM_ZP") : 0.0);
}

// Zero counts as missing, the same as NaN. A negative value does not, and is written as a number.
bool Undetermined(double value)
{
    return std::isnan(value) || value == 0;
}

// A double, or the bank's "not determined" text when it is NaN or 0.
void WriteValueOrUndetermined(TStream &s, const char *tag, double value)
{
    if (Undetermined(value))
        WriteSPZText(s, tag, kUndetermined);
    else
        WriteSPZDouble(s, tag, value);
}

// Land has its own branch because it has no yield or building cost: its "Vecna poz" values go to
// the "porhod" records and the yield is 0. In both branches the undetermined text is used only in
// "fd_ss_" records; the "fd_bs_" ones get plain numbers, zero included. Both branches write the
// same tags in the same order, so a record added to one belongs in the other too.
void WriteValues(TStream &s, TQXDataObject &d, TQXDataObject &w, uint32_t t)
{
    if (IsSPZLand(t)) {
        WriteSPZDouble(s, "fd_ss_porhod", d.GetDouble("Vecna poz SS"));
        WriteSPZDouble(s, "fd_ss_vynhod", 0);
        WriteSPZText(s, "fd_ss_vechod", kUndetermined);
        WriteSPZDouble(s, "fd_ss_cena", NAN);
        WriteValueOrUndetermined(s, "fd_ss_hodzais", d.GetDouble("Obvykla cena SS"));
        WriteValueOrUndetermined(s, "fd_ss_hodzais1", d.GetDouble("Obvykla cena SS"));
        WriteSPZDouble(s, "fd_bs_porhod", d.GetDouble("Vecna poz BS"));
        WriteSPZDouble(s, "fd_bs_vynhod", 0);
        WriteSPZDouble(s, "fd_bs_vechod", 0);
        WriteSPZDouble(s, "fd_bs_cena", NAN);
        WriteSPZDouble(s, "fd_bs_hodzais", d.GetDouble("Obvykla cena BS"));
        WriteSPZDouble(s, "fd_bs_hodzais1", d.GetDouble("Obvykla cena BS"));
        return;
    }
    WriteSPZDouble(s, "fd_ss_porhod", d.GetDouble("Porovnavaci SS"));
    WriteSPZDouble(s, "fd_ss_vynhod", d.GetDouble("Vynosova SS"));
    WriteValueOrUndetermined(s, "fd_ss_vechod", d.GetDouble("Vecna celkem SS"));
    WriteSPZDouble(s, "fd_ss_cena", NAN);
    WriteValueOrUndetermined(s, "fd_ss_hodzais", w.GetDouble("OC SS"));
    WriteSPZDouble(s, "fd_ss_hodzais1", w.GetDouble("VECNA POZ SS"));
    WriteSPZDouble(s, "fd_bs_porhod", d.GetDouble("Porovnavaci BS"));
    WriteSPZDouble(s, "fd_bs_vynhod", d.GetDouble("Vynosova BS"));
    WriteSPZDouble(s, "fd_bs_vechod", d.GetDouble("Vecna celkem BS"));
    WriteSPZDouble(s, "fd_bs_cena", NAN);
    WriteSPZDouble(s, "fd_bs_hodzais", d.GetDouble("Obvykla cena BS"));
    WriteSPZDouble(s, "fd_bs_hodzais1", w.GetDouble("VECNA POZ BS"));
}

// Writes one numbered group of unit records. With a null u it writes the same tags with empty
// texts and NaN, and does not touch the selection's items. The terrace, garage and share records
// are NaN for real units as well.
void WriteUnitGroup(TStream &s, const char *kind, uint32_t index, TQXDataObject *u, const TSPZUnitSelection &selection)
{
    const auto tag = [kind](const char *name) { return std::string("pr_") + kind + "_" + name; };
    const auto text = [u](const char *item) { return u ? u->GetString(item) : TQXString(); };
    const auto number = [u](const char *item) { return u ? u->GetDouble(item) : NAN; };
    WriteSPZString(s, tag("dom").c_str(), text("Objekt"), index);
    WriteSPZString(s, tag("cislo").c_str(), text("Cislo"), index);
    WriteSPZString(s, tag("typ").c_str(), text("Objekt"), index);
    WriteSPZDouble(s, tag("pp").c_str(), number("Plocha"), 0, index);
    WriteSPZDouble(s, tag("balkon").c_str(), number("Plocha balkon"), 0, index);
    WriteSPZDouble(s, tag("terasa").c_str(), NAN, 0, index);
    WriteSPZDouble(s, tag("sklad").c_str(), number("Plocha sklep"), 0, index);
    WriteSPZDouble(s, tag("garaz").c_str(), NAN, 0, index);
    WriteSPZDouble(s, tag("zahrada").c_str(), number("Plocha zahrada"), 0, index);
    WriteSPZDouble(s, tag("plocha").c_str(), number("Upravena plocha"), 0, index);
    WriteSPZDouble(s, tag("podil").c_str(), NAN, 0, index);
    WriteSPZDouble(s, tag("cena").c_str(), number(selection.ValueItem.c_str()), 0, index);
    WriteSPZDouble(s, tag("ocena").c_str(), number(selection.PriceItem.c_str()), 0, index);
}

// A null list counts as empty, so callers pass GetList results on unchecked. Null items and items
// that are not data objects are skipped and get no group number.
template <typename Visit>
void ForEachUnit(TQXList *list, Visit visit)
{
    for (uint16_t i = 0; list && i < list->GetSize(); ++i)
        if (auto *o = dynamic_cast<TQXDataObject *>(list->GetItem(i)))
            visit(o);
}

// Writes one group per unit of the lists, the index running on, then empty groups up to 5.
void WriteUnitList(TStream &s, const char *kind, std::initializer_list<TQXList *> lists,
                   const TSPZUnitSelection &selection)
{
    uint32_t index = 0;
    for (TQXList *list : lists)
        ForEachUnit(list, [&](TQXDataObject *u) { WriteUnitGroup(s, kind, ++index, u, selection); });
    // Pads only short lists: two other units and one garage take groups 1 to 3, and groups 4 and 5
    // are empty. With seven units all seven are written and nothing is added.
    while (index < 5)
        WriteUnitGroup(s, kind, ++index, nullptr, selection);
}

// The price per unit of area over the whole list, that is total price divided by total area, not
// the mean of the single prices. Areas 50 and 100 with prices 2,000,000 and 3,000,000 give
// 5,000,000 / 150 = 33,333.33, where the mean of 40,000 and 30,000 would be 35,000.
double AveragePrice(TQXList *units, const char *areaItem, const std::string &priceItem, bool perPiece)
{
    double area = 0, price = 0;
    int counted = 0;
    ForEachUnit(units, [&](TQXDataObject *u) {
        const double a = u->GetDouble(areaItem), p = u->GetDouble(priceItem.c_str());
        // A unit lacking either figure is left out of both sums; counting its price without its
        // area would raise the average, and a single NaN would turn the whole result into NaN.
        if (std::isnan(a) || std::isnan(p))
            return;
        area += a;
        price += p;
        ++counted;
    });
    if (area > 1.0)
        return RoundToHundredths(price / area);
    // Reached when the total area is 1 or less, which also keeps the division away from zero. With
    // perPiece, two garages of area 0 priced 100,000 and 150,000 give 125,000 each; without it, or
    // with no counted unit, the result is 0.
    return perPiece && counted > 0 ? RoundToHundredths(price / counted) : 0.0;
}

void WriteUnitLists(TStream &s, TQXDataObject &d, uint32_t t, const TSPZUnitSelection &selection)
{
    const bool building = IsSPZApartmentBuilding(t);
    WriteSPZBool(s, "chk_priloha", building);
    WriteSPZText(s, "pr_budova", "");
    // The item's type is tested before it is fetched, so a missing overview ends in the same path
    // as a property that is not an apartment building: NaN averages and weights, and five empty
    // groups of each kind.
    TQXDataObject *u = building && d.TestData(selection.Overview.c_str()) == QX_DATAOBJECT
                           ? d.GetDataObject(selection.Overview.c_str())
                           : nullptr;
    if (u == nullptr) {
        for (const char *tag : {"pr_avg_bj", "pr_avg_nbj", "pr_avg_garaz", "pr_avg_gr_statie", "pr_spol_pod",
                                "pr_koef_balkon", "pr_koef_terasa", "pr_koef_sklad", "pr_koef_garaz", "pr_koef_zahrada"})
            WriteSPZDouble(s, tag, NAN);
        WriteUnitList(s, "bj", {}, selection);
        WriteUnitList(s, "nbj", {}, selection);
        return;
    }
    TQXList *flats = u->GetList("Byty"), *others = u->GetList("Nebyty"), *garages = u->GetList("Garaze");
    // Only garages may fall back to a price per piece. The one result is written twice, for
    // garages and for garage places.
    const double garage = AveragePrice(garages, "Plocha", selection.PriceItem, true);
    WriteSPZDouble(s, "pr_avg_bj", AveragePrice(flats, "Upravena plocha", selection.PriceItem, false));
    WriteSPZDouble(s, "pr_avg_nbj", AveragePrice(others, "Upravena plocha", selection.PriceItem, false));
    WriteSPZDouble(s, "pr_avg_garaz", garage);
    WriteSPZDouble(s, "pr_avg_gr_statie", garage);
    WriteSPZDouble(s, "pr_spol_pod", NAN);
    WriteSPZDouble(s, "pr_koef_balkon", u->GetDouble("Koef byt balkon"));
    // the bank's system reads the terrace weight from the balcony's
    WriteSPZDouble(s, "pr_koef_terasa", u->GetDouble("Koef byt balkon"));
    WriteSPZDouble(s, "pr_koef_sklad", u->GetDouble("Koef byt sklep"));
    WriteSPZDouble(s, "pr_koef_garaz", u->GetDouble("Koef garaz"));
    WriteSPZDouble(s, "pr_koef_zahrada", NAN);
    WriteUnitList(s, "bj", {flats}, selection);
    // Garages have no list of their own in the file; they follow the other units and continue
    // their numbering.
    WriteUnitList(s, "nbj", {others, garages}, selection);
}

}  // namespace

// Builds "codes; texts", with both halves in the same order. One item can raise two risks: "Rizika
// místo" 1 equal to 2 sets code 1 and also code 11. Together with "Rizika právo" 5 equal to 2,
// this gives "1,3,11; negativní vlivy okolí, zánik stavby, Znečištění".
TQXString MakeSPZRiskList(TQXDataObject &d)
{
    const auto m = [&d](uint16_t k) { return d.GetByte("Rizika místo"_cz, k); };
    const auto p = [&d](uint16_t k) { return d.GetByte("Rizika právo"_cz, k); };
    const auto b = [&d](uint16_t k) { return d.GetByte("Rizika břemeno"_cz, k); };
    const auto st = [&d](uint16_t k) { return d.GetByte("Rizika stav", k); };
    // The conditions are evaluated while the tables are built, so all risk items are read up
    // front. Index 0 of the place, encumbrance and state items applies from 4 upwards; the other
    // tests need exactly 2.
    const struct {
        const char *Code, *Text;
        bool Applies;
    } joined[] = {
        {"1", "negativní vlivy okolí"_cz, m(1) == 2 || m(2) == 2 || m(3) == 2},
        {"2", "zaplavova oblast", m(0) >= 4},
        {"3", "zánik stavby"_cz, p(5) == 2},
        {"4", "riziko přístupu"_cz, p(4) == 2},
        {"5", "věcná břemena"_cz, b(0) >= 4},
        {"6", "předkupní právo"_cz, b(1) == 2},
        {"7", "evidence v KN", p(0) == 2},
        {"8", "ostatní rizika"_cz, b(6) == 2},
        {"9", "sociální rizika"_cz, m(6) == 2},
    }, // the bank's system reads these with their own comma, also when nothing precedes them
        appended[] = {
            {",10", ", Hluk-vibrace", m(2) == 2},       {",11", ", Znečištění"_cz, m(1) == 2},
            {",12", ", Přírodní rizika"_cz, m(3) == 2}, {",13", ", Regulovaný nájemník"_cz, st(0) >= 4},
            {",14", ", Zástava"_cz, b(2) == 2},         {",15", ", Exekuce", b(3) == 2},
        };
    TQXString codes, texts;
    for (const auto &e : joined) {
        if (!e.Applies)
            continue;
        // The separators go into codes and texts together, which keeps the two halves matched
        // entry by entry.
        if (!texts.IsEmpty()) {
            texts += ", ";
            codes += ",";
        }
        codes += e.Code;
        texts += e.Text;
    }
    // No separator is added here, as these entries carry their own. If only code 13 applies, the
    // result is ",13; , Regulovaný nájemník", and the leading commas have to stay.
    for (const auto &e : appended) {
        if (!e.Applies)
            continue;
        codes += e.Code;
        texts += e.Text;
    }
    // Without a risk the text stays empty, with no lone "; ".
    if (texts.IsEmpty())
        return TQXString();
    codes += "; ";
    codes += texts;
    return codes;
}

// Writes one complete file. Its only return value is true; a year that cannot be read leaves
// through an exception instead, after earlier records have been written to s, so the caller must
// not use what the stream holds then.
bool WriteSPZ(TStream &s, TQXDataObject &d, TQXDataObject &w, const TSPZUnitSelection &selection)
{
    const uint32_t t = d.GetWord("Typ nemovitosti");
    // A fixed text that does not follow the program's version; that one goes to "fd_poz_obj"
    // below.
    WriteSPZText(s, "HD", "Znalecký Posudok - verze 15.01.02"_cz);
    WriteSPZWord(s, "ctr_pocet_bj", w.GetWord("POCET_BJ"));
    WriteSPZWord(s, "ctr_pocet_nbj", w.GetWord("POCET_NBJ"));

    WriteSPZString(s, "fd_zp_cislo", w.GetString("CISLO_ODHADU"));
    WriteSPZText(s, "fd_nem_typ", GetKRTPropertyTypeCode(t));
    WriteSPZString(s, "fd_nem_kraj", w.GetString("KRAJ_TXT"));
    WriteSPZString(s, "fd_nem_obec", w.GetString("OBEC_TXT"));
    TQXString street = d.GetString("Ulice");
    street += " ";
    street += d.GetString("ČO"_cz);
    WriteSPZString(s, "fd_nem_ulica", street);
    WriteSPZString(s, "fd_nem_psc", d.GetString("Nemovitost.PSC"));
    WriteSPZText(s, "fd_nem_stat", "CZ");
    WriteSPZString(s, "fd_kat_okres", w.GetString("OKRES_TXT"));
    WriteSPZString(s, "fd_kat_obec", w.GetString("OBEC_TXT"));
    WriteSPZString(s, "fd_kat_ku", w.GetString("KU_TXT"));
    WriteSPZString(s, "fd_kat_cast_obce", d.GetString("Část obce"_cz));
    WriteSPZDword(s, "fd_kat_csu", w.GetDword("KOD_KU"));
    WriteSPZString(s, "fd_kat_lv", d.GetString("LVAll"));
    WriteSPZString(s, "fd_kat_pzm", w.GetString("PARCELY"));
    WriteSPZString(s, "fd_kat_bezcp", w.GetString("STAVBY"));
    WriteSPZString(s, "fd_kat_scp", w.GetString("ZASTAVENO"));

    WriteOwners(s, d);
    WriteClientAndExpert(s, d, w);

    WriteSPZString(s, "fd_suhrn_dtm1", d.GetString("Datum započtení"_cz));
    WriteSPZString(s, "fd_suhrn_dtm2", d.GetString("Datum vyhotovení"_cz));
    WriteSPZWord(s, "fd_suhrn_stran", w.GetWord("POCET_STRAN"));
    WriteSPZByte(s, "fd_suhrn_priloh", 1);
    WriteSPZByte(s, "fd_suhrn_vyhot", 1);
    WriteSPZText(s, "fd_suhrn_vyhpr", "1");

    WriteBuilding(s, d, w, t);

    TQXString version("verze ");
    version += SPZVersionText();
    WriteSPZString(s, "fd_poz_obj", version);
    WriteSPZString(s, "fd_rizika_nem", MakeSPZRiskList(d));
    // The budget lands in just one of the two records, and the other is NaN: "Typ stavby" 0 puts
    // it in "fd_vklad_min", any other value in "fd_vklad_dokon".
    const bool current = d.GetDword("Typ stavby") == 0;
    WriteSPZDouble(s, "fd_vklad_min", current ? w.GetDouble("Rozpocet") : NAN);
    WriteSPZDouble(s, "fd_vklad_dokon", current ? NAN : w.GetDouble("Rozpocet"));
    WriteSPZDouble(s, "fd_vklad_do2", NAN);
    WriteSPZDouble(s, "fd_vklad_do5", NAN);
    WriteSPZDouble(s, "fd_kupna_cena", d.GetDouble("Kupni cena"));
    WriteSPZByte(s, "grp_predajnost", 1);
    WriteSPZByte(s, "grp_pred_doba", 1);

    // An apartment building fills both the flat and the non-residential summary, while a single
    // flat or unit fills only its own.
    WriteUnitSummary(s, d, w, "bj", "BYT", IsSPZFlat(t) || IsSPZApartmentBuilding(t));
    WriteUnitSummary(s, d, w, "nbj", "NEBYT", IsSPZNonResidential(t) || IsSPZApartmentBuilding(t));
    WriteHouseSummary(s, w, IsSPZFamilyHouse(t));
    WriteValues(s, d, w, t);

    WriteSPZDouble(s, "fd_min_rek", d.GetDouble("Obvykla cena min"));
    WriteSPZText(s, "fd_kom_ohod", "");
    WriteSPZString(s, "fd_zh_miesto", w.GetString("MESTO_V_6P"));
    WriteSPZString(s, "fd_zh_datum", w.GetString("DATUM VYHOTOVENI"));

    WriteUnitLists(s, d, t, selection);
    WriteSPZText(s, "FT", "This is THE END!");
    return true;
}

// Gives a separate object that the unit export may overwrite. The owner list of the new object is
// emptied before Assign; doing it afterwards would clear the list once the document had been
// assigned.
std::unique_ptr<TQXDataObject> MakeSPZUnitCopy(TQXDataObject &document)
{
    std::unique_ptr<TQXDataObject> copy(TQXDataClassObject::CreateDCO(GetReviewDataClass()));
    if (TQXList *owners = copy->GetList("Vlastnici"))
        owners->Clear();
    copy->Assign(&document);
    return copy;
}

// Lays one unit's figures over c and w and writes the file from them. Both are changed for good,
// so c must be a copy and not the client's document, and w keeps the last unit's values after the
// call.
bool WriteSPZUnitOnCopy(TStream &stream, TQXDataObject &e, TQXDataObject &c, TQXDataObject &w, TSPZUnitKind kind)
{
    const bool flat = kind == TSPZUnitKind::Flat;
    // Has to be set before WriteSPZ, which reads the type from c and picks all its branches by it.
    c.SetWord("Typ nemovitosti", flat ? 3 : 4);
    const auto item = [flat](const char *name) { return std::string(flat ? "SOUHRN_BYT_" : "SOUHRN_NEBYT_") + name; };
    // Matches the five empty groups WriteUnitLists writes for each kind when no overview is
    // listed.
    w.SetWord("POCET_BJ", 5);
    w.SetWord("POCET_NBJ", 5);
    w.SetString(item("DUM").c_str(), e.GetString("Objekt"));
    w.SetString(item("CISLO").c_str(), e.GetString("Cislo"));
    w.SetString(item("TYP").c_str(), TQXString());
    const std::pair<const char *, const char *> values[] = {
        {"PP", "Plocha"},           {"BALKON", "Plocha balkon"},     {"SKLAD", "Plocha sklep"},
        {"ZAHRADA", "Plocha zahrada"}, {"PPCELKEM", "Upravena plocha"},
        // the bank's system reads the unit's linked garages' usual price here; the unit's own
        // price goes to the usual-price items below
        {"OC", "GOC"},
    };
    for (const auto &[target, source] : values)
        w.SetDouble(item(target).c_str(), e.GetDouble(source));
    // Set to 0 explicitly, since the table above does not cover them and w may still hold values
    // from the document or from an earlier unit.
    w.SetDouble(item("TERASA").c_str(), 0);
    w.SetDouble(item("GARAZ").c_str(), 0);

    const uint32_t typ = c.GetDword("Typ stavby");
    // Also guards the array index: ByTyp has three entries, so a larger value would read past its
    // end. In that case c keeps the values it came with.
    if (typ <= 2) {
        const auto unit = [&e](const char *name) { return name ? e.GetDouble(name) : 0.0; };
        // Each row names the unit item to use for "Typ stavby" 0, 1 and 2; a null entry writes 0,
        // which also removes the whole document's value from the copy. For 2, "Vecna celkem BS"
        // takes "VHS" and all four SS items become 0; for 1, it takes "VHB", and "Vecna celkem SS"
        // takes "VHS".
        const struct {
            const char *Item;
            const char *ByTyp[3];
        } byTyp[] = {
            {"Porovnavaci SS", {"UC", nullptr, nullptr}},  {"Vynosova SS", {"CV", nullptr, nullptr}},
            {"Vecna celkem SS", {"VHS", "VHS", nullptr}},  {"Obvykla cena SS", {"OCS", "OCS", nullptr}},
            {"Porovnavaci BS", {nullptr, "UC", "UC"}},     {"Vynosova BS", {nullptr, "CV", "CV"}},
            {"Vecna celkem BS", {nullptr, "VHB", "VHS"}}, {"Obvykla cena BS", {nullptr, "OCB", "OCS"}},
        };
        for (const auto &v : byTyp)
            c.SetDouble(v.Item, unit(v.ByTyp[typ]));
    }
    // These belong to the whole property, not to the unit, so they are cleared whatever "Typ
    // stavby" holds. "Vecna poz SS" also feeds the "spl_pod" record of the unit summary, which
    // becomes 0.
    for (const char *zero : {"Vecna poz SS", "Vecna poz BS", "Obvykla cena min"})
        c.SetDouble(zero, 0);
    return WriteSPZ(stream, c, w, TSPZUnitSelection());
}

// Makes a fresh copy on each call, so the document stays as it was, but work is changed as in
// WriteSPZUnitOnCopy.
bool WriteSPZUnit(TStream &stream, TQXDataObject &unit, TQXDataObject &document, TQXDataObject &work,
                  TSPZUnitKind kind)
{
    const std::unique_ptr<TQXDataObject> copy = MakeSPZUnitCopy(document);
    return WriteSPZUnitOnCopy(stream, unit, *copy, work, kind);
}
