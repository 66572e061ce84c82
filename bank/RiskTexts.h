// The sentences of the risks page's answers: a constant table searched by the document's
// methodology, the kind of property (building, unit, land) and the construction type
// ("Typ stavby"); the first matching row gives a risk and a no-risk sentence, or the texts of
// a multi-valued element's options.
#pragma once

#include "QXString.h"

#include <cstdint>
#include <vector>

class TQXReview;

// One row of the table. Groups: 1 buildings, 2 units, 4 land; construction: 1 existing state,
// 2 new building, 4 reconstruction; 255 any. A text row has Risk (maybe empty) and NoRisk;
// an option row has Options (ended by a null entry), bit n of the answer standing for text n.
struct RiskTextRow {
    uint32_t Methodologies;
    uint8_t Category;  // 0 "Rizika právo", 1 "Rizika místo", 2 "Rizika břemeno", 3 "Rizika stav", 4 "Rizika dokumenty"
    uint8_t Item;
    uint8_t Groups;
    uint8_t Construction;
    const char *Risk;
    const char *NoRisk;
    const char *const *Options;
};

// The 72 rows in search order.
const RiskTextRow *RiskTextTable();
inline constexpr int RiskTextRowCount = 72;

// The bit of a methodology type code in a row's methodology set; 0 for an unknown code.
uint32_t RiskMethodologyBit(uint32_t type);

// Result: 0 no document or no row (texts as they were); 1 risk sentence only, texts ("", risk);
// 2 both, texts (no-risk, risk); 3 options, texts the options in order; 4 no-risk sentence
// only, texts (no-risk).
uint8_t GetRiskTexts(TQXReview *review, uint8_t category, uint8_t item, std::vector<TQXString> *texts);

// Whether a question of the kind (GetRiskTexts) still waits for its answer: a two-sentence
// question and a group of options are answered by choosing, 0 is the state nobody chose;
// a single sentence is a check box, unticked is its answer.
bool IsRiskUnanswered(uint8_t kind, uint8_t state);

// The question's answers as the user chooses among them ("risk / no risk", or the options),
// naming a question that is still open.
TQXString RiskQuestionText(uint8_t kind, const std::vector<TQXString> &texts);
