// The risks page's logic ("Rizika"): captions and visible questions for a property type and
// construction state, the easement boxes on their bit set, the flood insurance that follows the
// flood zone, the rating's text, the conditions templates of the information icons and the
// take-over of the answers an older version stored in other items. The page is in bank/ui
// (MBQRizika.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class TQXDataObject;
class TQXRichTextStore;

struct TBQRisksLayout {
    bool Land = false, Unit = false;
    const char *CadastreYes = nullptr, *CadastreNo = nullptr;  // value 1, value 2
    bool UseShown = false;                                     // the use question and its icon
    const char *UseYes = nullptr, *UseNo = nullptr;
    bool ConstructionShown = false;                            // the construction question and the legal end
    const char *LegalEnd = nullptr;
    bool TechnicalShown = false;
    const char *CadastreTemplate = nullptr;                    // the first icon's template
};
// code: "Typ nemovitosti"; constructionState: "Typ stavby".
TBQRisksLayout MakeBQRisksLayout(uint32_t code, int32_t constructionState);

// The conditions templates behind the information icons in their order; null: the layout's
// cadastre template. The recapitulation's icon composes BQConditionsSummaryTemplate.
constexpr std::size_t BQConditionIconCount = 8;
const char *BQConditionIconTemplate(std::size_t icon);
extern const char *const BQConditionsSummaryTemplate;

// Whether any of the nine older "Check" flags is set (the take-over is offered).
bool HasOlderBQRisks(TQXDataObject &d);

// "Rizika břemeno" 0: bit 0 none, bit 1 easements not affecting the price, bit 2 affecting it.
// A box of bit 1 or 2 changed: ticked keeps the element without "none" (the box's own bit is set
// by the box), cleared leaves "none" when no other bit stays.
uint8_t BQEasementBoxChanged(uint8_t element, bool ticked);
// "Bez věcných břemen" ticked: only "none" stays; cleared: the element as it is.
uint8_t BQNoEasementChanged(uint8_t element, bool ticked);

// The flood insurance question for a flood zone value (1 none, 2, 4, 8, 16 zones I to IV).
struct TBQFloodInsurance {
    bool Shown = false;
    uint8_t Answer = 2;  // 1 "doporučuji", 2 "není nutné"
};
TBQFloodInsurance BQFloodInsurance(uint8_t zone);
// Writes "Pojisteni povoden" for the zone stored in "Rizika místo" 0; returns whether the
// question shows.
bool ApplyBQFloodInsurance(TQXDataObject &d);
// Whether the zone asks about flood insurance; writes nothing.
bool BQFloodInsuranceShown(TQXDataObject &d);

// "Rating rizika txt" from the chosen "Rating rizika"; a value outside the table changes nothing.
void SetBQRiskRatingText(TQXDataObject &d);

// Appends the text to the rich-text item, followed by an empty paragraph; nothing when the
// text is empty or the item already holds it. True when appended.
bool AppendBQRichText(TQXDataObject &d, const char *target, const TQXRichTextStore *text);
// The same with a text the user selected (RTF), always appended when not empty.
bool AppendBQRichTextRtf(TQXDataObject &d, const char *target, const std::string &rtf);

// The take-over "Převzít zadaná rizika ze starší verze": the older answers into the elements,
// their comments appended to the comment of their group (each only once). The older items stay.
void TakeOverOlderBQRisks(TQXDataObject &d);
