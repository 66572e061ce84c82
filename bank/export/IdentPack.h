// The identification pack: what the property-identification XML (IdentXml.h) is written
// from. Copies of the document's ownership sheets, normalised and with the cadastre's own
// codes, and the valuation figures the bank takes beside them. The document is not changed.
#pragma once

#include <functional>
#include <memory>

class TQXDataObject;
class TQXReview;

// A new DC_XMLPACK. protocol: the variant of a protocol's package (never the land
// valuation's parcels; a sheet without parcels gets one placeholder parcel). A territory the
// municipality lexicon does not know keeps the sheet's own region texts.
std::unique_ptr<TQXDataObject> BuildIdentificationPack(TQXReview *review, bool protocol);

// Each parcel row of the land valuations of an agricultural-land document (the farmland and
// forest sections), in the document's order.
void ForEachAgriculturalParcel(TQXReview *review, const std::function<void(TQXDataObject &)> &visit);
