// The steps of the report data preparation beyond identification, owners and address: the
// classification flags, the attachment overview, the future-state land of a commercial
// property, the unit overview and the risk lists. PrepareData.cpp calls them in order.
#pragma once

#include <cstdint>

class TQXDataObject;
class TQXReview;

// The dates of the building, the kind of property, the variant and the future-state copies of
// the building's characteristics in the document.
void PrepareClassification(TQXReview *review, TQXDataObject *o, uint32_t group);
// The attachments' page count, the composed overview of their titles (when the program's
// option asks for it) and the layout flags of every attached file.
void PrepareAttachments(TQXDataObject &d, TQXDataObject *o);
// A commercial property under reconstruction: the future state's land objects become fresh
// copies of the current ones at their future prices.
void PrepareFutureLand(TQXReview *review, uint32_t group);
// An apartment or mixed-use building: the sums of its unit overview into o (null: only the
// document's comparative and income totals and the flats' linked garages).
void PrepareUnitOverview(TQXDataObject &d, TQXDataObject *o);
// "Is analyza": whether the rent analysis holds a rent or a comment to print.
void PrepareRentAnalysis(TQXDataObject &d, TQXDataObject *o);
// "Bez oceneni": whether the valuation section has neither a used object nor the rent analysis
// to print (call after PrepareRentAnalysis). A report without the item prints the section.
void PrepareValuationSection(TQXReview *review, TQXDataObject *o);
// The chapters' numbers without a gap where the valuation or the photo documentation is left
// out (call after PrepareValuationSection and PrepareAttachments).
void PrepareChapterNumbers(TQXDataObject *o);
// The four risk lists and their result texts.
void PrepareRiskLists(TQXReview *review, TQXDataObject *o);
