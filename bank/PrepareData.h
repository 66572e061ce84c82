// The bank methodology's report and export data: a DC_BQ_ODHAD_V object with what the
// templates and export writers read beside the document data. On the way the document's own
// derived items (owners, address, summary texts of the ownership sheets, valuation totals) are
// brought up to date. While the user types the shell needs only the valuation totals, which
// PrepareBQSummary computes alone.
#pragma once

#include "QXHooks.h"

#include <cstdint>
#include <memory>

class TQXDataObject;
class TQXList;
class TQXReview;

// The program's option "Auto podklady" (the attachments' titles composed into one overview);
// the program hands it in, without it the overview is not composed.
class ILexikon;

extern TQXSeam<bool (*)()> AutoAttachmentOverviewOption;

// The expert's options group of a document; the program hands it in (the options live in the
// shell). Without it the expert's items of the output stay as they are.
using TExpertOptionsProc = TQXDataObject *(*)(TQXDataObject *document);
void SetBQExpertOptionsProc(TExpertOptionsProc proc);
TExpertOptionsProc GetBQExpertOptionsProc();

// A null data gets a new object, which the caller owns; otherwise the object is filled in
// place. Returns 0.
// A lexicon session of its own (the document's stands on the document's territory), dated by
// the clock and set on the cadastral territory; null without a lexicon or when it does not
// know the territory.
std::unique_ptr<ILexikon> OpenTerritoryLexicon(uint32_t territory);

double PrepareBQReviewData(TQXReview *review, TQXDataObject *&data);
// Only the valuation totals of the document (the methods valued, the recapitulation, the
// totals the status bar shows), exactly as PrepareBQReviewData leaves them; the other derived
// items, the output object and the lexicon are left for the output that needs them. Methods
// whose inputs did not change since the last valuation keep their results (Valuation.h),
// so a commit on the appraisal window values only what the edit can change.
void PrepareBQSummary(TQXReview *review);
// The texts the ownership sheets give the document (the parcels, house and unit numbers and the
// territory of the conditions of validity), as PrepareBQReviewData leaves them.
void PrepareBQSheetTexts(TQXReview *review);

// Links the garages of the unit overview whose "Ref jednotka" is the flat's "Idx jednotka" to
// the flat: their buildings, numbers, last floor and prices (price item priceItem, the price
// without VAT netItem) go into the flat's linked-garage items. A flat without a number of
// its own (no value or 0, as imported flats are) has no garages. True when one was linked.
bool SumLinkedGarages(TQXList *garages, TQXDataObject *flat, const char *priceItem, const char *netItem);
