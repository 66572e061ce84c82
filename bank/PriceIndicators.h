// The price indicators of a bank appraisal ("Cenové ukazatele"): from the usual price the value
// of garages, of outdoor works and other buildings and of the land is deducted, and the rest is
// divided by the countable floor area. Buildings mode (family houses, recreation objects)
// gathers the usual price, the land and the area from the valuation; units mode (flats,
// non-residential units) gathers only the area and takes the price from the recapitulation.
// Items of the document data: "JCZP Obvykla cena", "JCZP Garaze", "JCZP Venkovni upravy",
// "JCZP Venkovni upravy sazba", "JCZP Pozemky", "JCZP Cena", "JCZP Plocha", "JCZP Jednotkova cena".
#pragma once

class TQXDataObject;
class TQXReview;
class TQXValuationPass;

// The input data of the first method of the first object of the bundle ("ObjectsF" when future,
// else "Objects") whose section has the group code; null when there is no such object or it has
// no method (later objects of the section are not tried).
// pass: the valuation pass just run on the document, its lists as it left them
// (TQXValuationPass::ListsAsLeft): its walk found the first objects, so the list is not read (a
// document without land would be read whole on every commit); null: the list is walked.
TQXDataObject *FindFirstSectionInput(TQXReview *review, const char *groupCode, bool future,
                                     const TQXValuationPass *pass = nullptr);

// Takes the inputs from the valuation into data; a document without a building object leaves
// them as they stand. Null review: nothing. pass: the valuation pass just run on the document,
// taken as FindFirstSectionInput takes it while the lists are as it left them.
void GatherPriceIndicatorInputs(TQXReview *review, TQXDataObject &data, bool units,
                                const TQXValuationPass *pass = nullptr);

// Gathers, computes "JCZP Cena" and "JCZP Jednotkova cena" and returns the unit price. An empty
// or zero area leaves the unit price without a value (a total is no price per square metre).
double ComputePriceIndicators(TQXReview *review, TQXDataObject &data, bool units,
                              const TQXValuationPass *pass = nullptr);

// The outdoor-works amount for a rate typed by the user: the usual price times the rate,
// rounded to whole crowns; no value when the rate is empty. False when the usual price is empty
// (nothing is written then).
bool ApplyOutdoorWorksRate(TQXDataObject &data);
