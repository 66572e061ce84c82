// The work data of the bank's SPZ export: what the SPZ records take beside the document data
// (the expert, the region texts of the prepared output, the parcels and other buildings of
// the land valuation, floors and the summary of a flat, unit or house, the sums of an
// apartment building's unit overview). One object per export, made from the defaults, so
// nothing of an earlier client's file reaches the next one.
#pragma once

#include <memory>
#include <string>

class TQXDataClass;
class TQXDataObject;
class TQXMethod;
class TQXReview;

// DC_SPZ_EXTRA (the work data) and DC_XMLPACK (the XML part of the signed package); safe to
// call more than once.
void RegisterSPZClasses();
void UnRegisterSPZClasses();
TQXDataClass *GetSPZExtraClass();
TQXDataClass *GetXmlPackClass();

// Which unit overview an apartment building's file lists, and which unit items hold the
// value and the usual price.
struct TSPZUnitSelection {
    std::string Overview;  // item of the document data, Windows-1250
    std::string ValueItem;
    std::string PriceItem;
    TSPZUnitSelection();
};

// The first method of the first current-state object whose section has the group code; null
// without a review, such an object or its methods.
TQXMethod *GetFirstMethodOfSectionGroup(TQXReview *review, const char *groupCode);

// A new DC_SPZ_EXTRA filled for the review; prepared is what the review's prepare-data call
// returned. An apartment building sets the selection from "Typ stavby".
std::unique_ptr<TQXDataObject> MakeSPZWorkData(TQXReview *review, TQXDataObject *prepared,
                                               TSPZUnitSelection &selection);
