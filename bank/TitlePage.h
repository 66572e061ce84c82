// The title page's logic: its selection tables, the checks of its dates and of the estimate
// number, the brand's texts, the bank as the client, the client's postcode from the
// municipality lexicon and the lines of the parts list. The page itself is in bank/ui.
#pragma once

#include "QXHooks.h"
#include "QXString.h"

#include <cstdint>
#include <functional>
#include <vector>

struct SelItem;
struct TLexikonPlace;
class ILexikon;
class TQXDataObject;

// "Typ nemovitosti" for the active variant (internal: 100 added below 50; ordinary: 100
// taken from 100 on); the simplified flat pairs 31 with 1031.
uint32_t ConvertBQPropertyType(uint32_t code, bool internal);

const SelItem *GetBQPropertyTypeSelItems(bool internal);
// "Typ stavby" by the group of the property type.
const SelItem *GetBQConstructionStateSelItems(uint32_t propertyType);
const SelItem *GetBQResultFormSelItems();

// Empty when the text passes; else the message. An empty text passes; the date may lie up to
// daysAhead days after today and not before 1.1.2000 (today from the program's clock).
TQXString ValidateBQDate(const TQXString &text, int daysAhead);
// The estimate number; valuationDate ("Datum započtení") decides the rule from 2008 on.
TQXString ValidateBQEstimateNumber(const TQXString &number, uint32_t propertyType, const TQXString &valuationDate);

// The first purpose entry and the logo file (under the program's folder) of a brand.
const char *GetBQPurposeText(int32_t brand);
const char *GetBQLogoFile(int32_t brand);

// "Banka": the bank's head office as the client ("Objednatel.*" of the document data), its
// address from the bank's code-list file (empty lines where the file gives none).
void SetBankAsClient(TQXDataObject &data);

// Picks one of several places: its id, or a negative number when cancelled.
using TPlacePicker = std::function<int32_t(const std::vector<TLexikonPlace> &)>;
// The id of the place of that name: the only one, or the one picked among several; -1 when the
// lexicon knows none or the pick was cancelled.
int32_t FindBQPlace(const ILexikon &lexicon, const TQXString &name, const TPlacePicker &pick);
// The formatted postcode of the town; false when the lexicon knows no such town or the pick
// was cancelled. The lexicon is left on the territory it stood on.
bool LookupBQPostCode(ILexikon &lexicon, const TQXString &town, const TPlacePicker &pick, TQXString &postCode);

struct TBQPartColumn {
    const char *Caption;
    int32_t Width;
    bool AutoSize;
};
// The parts list by "Druh casti" (the territory column only for parts in several territories).
std::vector<TBQPartColumn> GetBQPartColumns(uint8_t kind);
// One line: "n.", the name, the territory (kind 2 only) and the share "a/b".
std::vector<TQXString> MakeBQPartLine(TQXDataObject &part, std::size_t index, uint8_t kind);
