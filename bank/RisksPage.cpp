/*
 * Prepares the risk answers of a document: wording and visibility of the questions, the effect of
 * one answer on another, and the descriptive texts. Answers are bytes in indexed items such as
 * "Rizika místo.%", whose index and bits match the items and options in bank/RiskTexts.cpp. Texts
 * are merged as RTF through Append. TakeOverOlderBQRisks uses both routes to carry the older check
 * boxes over.
 */
#include "RisksPage.h"

#include "Cp1250.h"
#include "Findings.h"
#include "PropertyTypes.h"
#include "QXChoiceValues.h"
#include "QXDataObject.h"
#include "QXRichTextStore.h"
#include "WPDocument.h"
#include "WPRtfReader.h"
#include "WPRtfWriter.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// The same nine flags head the rows in TakeOverOlderBQRisks. A flag added to one list has to go
// into the other, or HasOlderBQRisks and the takeover disagree.
constexpr const char *kOlderFlags[] = {"Check negativni vlivy", "Check zaplavova oblast", "Check zanik stavby",
                                       "Check riziko pristupu", "Check vecna bremena",   "Check predkupni pravo",
                                       "Check evidence KN",    "Check ostatni",          "Check socialni riziko"};

// The document's text without its paragraph breaks, for the comparison of what it holds.
std::string PlainText(const TWPDocument &doc)
{
    std::string text;
    for (const auto &par : doc.Paragraphs())
        text += par->Text;
    return text;
}

bool HasText(const TWPDocument &doc)
{
    return std::any_of(doc.Paragraphs().begin(), doc.Paragraphs().end(),
                       [](const auto &par) { return par->Text.find_first_not_of(" \t") != std::string::npos; });
}

// Reads both texts into documents, joins them and stores the result as RTF. Returns false and
// writes nothing when the new text is blank or, with once, already there.
bool Append(TQXDataObject &d, const char *target, const std::string &rtf, bool once)
{
    TWPDocument source;
    ReadRtf(rtf, source);
    if (!HasText(source))
        return false;
    TWPDocument doc;
    TQXRichTextStore *stored = d.GetRichText(target);
    const std::string old = stored ? stored->GetRtf() : std::string();
    if (!old.empty())
        ReadRtf(old, doc);
    // The new text may stand anywhere in the old one. As paragraph breaks are left out on both
    // sides, a text that differs only in its breaks counts as already there.
    if (once && PlainText(doc).find(PlainText(source)) != std::string::npos)
        return false;
    if (HasText(doc))
        doc.AppendDocument(source);
    else
        ReadRtf(rtf, doc);
    doc.AddParagraph(doc.LastPar());
    std::unique_ptr<TQXRichTextStore> store = CreateRichTextStore();
    store->SetRtf(WriteRtf(doc));
    d.SetRichText(target, store.get());
    return true;
}

void Element(TQXDataObject &d, const char *array, uint16_t index, uint8_t value)
{
    d.SetByte((std::string(array) + ".%").c_str(), value, index);
}

}  // namespace

const char *const BQConditionsSummaryTemplate = "PPTH Ostatní"_cz;

// Icon 0 and numbers out of range give null, so the caller has to check the result.
const char *BQConditionIconTemplate(std::size_t icon)
{
    static const char *const templates[BQConditionIconCount] = {
        nullptr,           "PPTH Využití"_cz, "PPTH Přístup"_cz, "PPTH Záplava"_cz,
        "PPTH Břemena"_cz, "PPTH Zástava"_cz, "PPTH Vlastník"_cz, "PPTH Pronájem"_cz};
    return icon < BQConditionIconCount ? templates[icon] : nullptr;
}

// The sentences repeat those of rows 0 to 2, 7, 8, 14 and 15 in bank/RiskTexts.cpp, so a change of
// wording concerns both places.
TBQRisksLayout MakeBQRisksLayout(uint32_t code, int32_t t)
{
    TBQRisksLayout l;
    const uint32_t group = GetPropertyTypeGroup(code);
    l.Land = group == PTG_LAND;
    l.Unit = group == PTG_UNITS;
    if (l.Unit) {
        l.CadastreYes = "Jednotka je řádně zapsána v katastru nemovitostí"_cz;
        l.CadastreNo = "Jednotka není řádně zapsána v katastru nemovitostí"_cz;
        l.UseYes = "Skutečné užívání jednotky není v rozporu s její kolaudací"_cz;
        l.UseNo = "Skutečné užívání jednotky je v rozporu s její kolaudací"_cz;
        l.LegalEnd = "Právní zánik jednotky"_cz;
        l.CadastreTemplate = "PPTH KN Jednotka";
    } else {
        l.CadastreYes = l.Land ? "Pozemek je řádně zapsán v katastru nemovitostí"_cz
                               : "Nemovitost je řádně zapsána v katastru nemovitostí"_cz;
        l.CadastreNo = l.Land ? "Pozemek není řádně zapsán v katastru nemovitostí"_cz
                              : "Nemovitost není řádně zapsána v katastru nemovitostí"_cz;
        l.UseYes = "Skutečné užívání stavby není v rozporu s její kolaudací"_cz;
        l.UseNo = "Skutečné užívání stavby je v rozporu s její kolaudací"_cz;
        l.LegalEnd = "Právní zánik stavby"_cz;
        l.CadastreTemplate = "PPTH KN Stavba";
    }
    // t 0 shows the question on use, 1 the one on construction, 2 both, the same split as rows 7,
    // 8 and 10 of the risk table. Land has no question on use.
    l.UseShown = !l.Land && (t == 0 || t == 2);
    l.ConstructionShown = t == 1 || t == 2;
    l.TechnicalShown = !l.Land;
    return l;
}

bool HasOlderBQRisks(TQXDataObject &d)
{
    return std::any_of(std::begin(kOlderFlags), std::end(kOlderFlags), [&](const char *f) { return d.GetBool(f); });
}

// Expects the element with the box's own bit already changed, and settles bit 0, "no easements".
// Ticking a box drops it: 3 becomes 2. Unticking the last box sets it: 0 becomes 1, while 4 stays
// 4.
uint8_t BQEasementBoxChanged(uint8_t element, bool ticked)
{
    const uint8_t others = element & 0xFE;
    if (ticked)
        return others;
    return others == 0 ? 1 : element;
}

// Ticking "no easements" clears the other bits; unticking hands the element back unchanged.
uint8_t BQNoEasementChanged(uint8_t element, bool ticked) { return ticked ? 1 : element; }

// zone is the flood answer's bit value: 0 and 1 give not shown with answer 2, zone I (2) gives
// shown with 2, and zone II (4) or higher gives shown with 1.
TBQFloodInsurance BQFloodInsurance(uint8_t zone) { return {zone >= 2, static_cast<uint8_t>(zone >= 4 ? 1 : 2)}; }

bool BQFloodInsuranceShown(TQXDataObject &d)
{
    return BQFloodInsurance(d.GetByte("Rizika místo.%"_cz, 0)).Shown;
}

// The answer is written even when the question is not shown, so a former answer does not outlast a
// change of zone.
bool ApplyBQFloodInsurance(TQXDataObject &d)
{
    const TBQFloodInsurance flood = BQFloodInsurance(d.GetByte("Rizika místo.%"_cz, 0));
    d.SetByte("Pojisteni povoden", flood.Answer);
    return flood.Shown;
}

void SetBQRiskRatingText(TQXDataObject &d)
{
    // A rating without a matching text leaves the stored text as it was.
    if (const char *text = FindBQFindingsText(GetBQRiskRatingSelItems(), d.GetByte("Rating rizika")))
        d.SetString("Rating rizika txt", text);
}

bool AppendBQRichText(TQXDataObject &d, const char *target, const TQXRichTextStore *text)
{
    return text != nullptr && Append(d, target, text->GetRtf(), true);
}

bool AppendBQRichTextRtf(TQXDataObject &d, const char *target, const std::string &rtf)
{
    // Without the once check, a second call with the same text adds it again.
    return Append(d, target, rtf, false);
}

void TakeOverOlderBQRisks(TQXDataObject &d)
{
    struct TWrite {
        const char *Condition;  // null: always
        const char *Array;
        uint16_t Index;
        uint8_t Value;
    };
    struct TOlderRisk {
        const char *Flag;
        std::vector<TWrite> Writes;
        const char *Comment, *Target;
    };
    const char *law = "Rizika právo"_cz;
    const char *place = "Rizika místo"_cz;
    const char *burden = "Rizika břemeno"_cz;
    const char *lawText = "Popis rizik právo"_cz;
    const char *placeText = "Popis rizik místo"_cz;
    const char *burdenText = "Popis rizik břemena"_cz;
    // in this order; within a row the writes first, the comment last
    const TOlderRisk rows[] = {
        {"Check negativni vlivy",
         {{"RZ Hluk", place, 2, 2}, {"RZ Znecisteni", place, 1, 2}, {"RZ Priroda", place, 3, 2}},
         "Negativni vlivy", placeText},
        {"Check zaplavova oblast", {{nullptr, place, 0, 2}}, "Zaplavova oblast", placeText},
        {"Check zanik stavby", {{nullptr, law, 5, 2}}, "Zanik stavby", lawText},
        {"Check riziko pristupu", {{nullptr, law, 4, 2}}, "Riziko pristupu", lawText},
        {"Check vecna bremena", {{nullptr, burden, 0, 8}}, "Vecna bremena", burdenText},
        {"Check predkupni pravo", {{nullptr, burden, 1, 2}}, "Predkupni pravo", burdenText},
        {"Check evidence KN", {{nullptr, law, 0, 2}}, "Evidence KN", lawText},
        {"Check ostatni",
         {{"RZ Najemnik", "Rizika stav", 0, 4}, {"RZ Zastava", burden, 2, 2}, {"RZ Exekuce", burden, 3, 2}},
         "Ostatni omezeni", burdenText},
        {"Check socialni riziko", {{nullptr, place, 6, 2}}, "Socialni riziko", placeText},
    };
    // The older flags are only read. A second run writes the same bytes and does not double the
    // comments, since AppendBQRichText skips a text already there.
    for (const TOlderRisk &row : rows) {
        if (!d.GetBool(row.Flag))
            continue;
        // Each write replaces the whole byte. With "Check negativni vlivy" and only "RZ Hluk" set,
        // element 2 of "Rizika místo" becomes 2 and elements 1 and 3 stay. The comment is carried
        // over even if no condition holds.
        for (const TWrite &w : row.Writes)
            if (w.Condition == nullptr || d.GetBool(w.Condition))
                Element(d, w.Array, w.Index, w.Value);
        if (TQXRichTextStore *text = d.GetRichText(row.Comment))
            AppendBQRichText(d, row.Target, text);
    }
}
