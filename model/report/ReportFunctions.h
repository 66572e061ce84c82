// The report data of the appraisal document: the conditions, data functions and loops that
// report templates call by name. The report engine knows nothing of appraisals; everything
// it prints about one comes through these callbacks, which read the document tree found on
// its data stack ("Posudek", and "Object", "Method", "Section", "Part" of the loops).
// Names and behaviour of each callback: docs/report-data.md.
#pragma once

#include "QXHooks.h"
#include "QXString.h"

#include <vector>

class TDataStack;
class TQXDataObject;
class TQXMethod;
class TQXObject;
class TQXReporter;
class TQXReview;

// A feature's own report data (the bank edition's preparation tables): registers its data
// classes and, given an engine, its template functions. A feature adds its entry at start-up;
// the shared report data never names its functions.
using TReportFeatureProc = void (*)(TQXReporter *reporter);
extern TQXSeam<std::vector<TReportFeatureProc>> ReportFeatures;

// Report-only data classes (DC_TEMPLATE_NAME, DC_TITULNI_STRANA, DC_REKAPITULACE_V,
// DC_REKAPITULACE_PUDA, DC_NEMOVITOST_INF and those of the features); safe to call more than once.
void RegisterReportDataClasses();

// The law sentence of the title page for a decree edition (1 to 13; the others have none).
const char *DecreeLawText(uint8_t decree);
// The title page's "Zákon": the edition's law sentence, then "podle stavu ke dni <date> posudek
// vypracoval(a):"; an edition without a law sentence starts the line with "Podle".
TQXString ExpertStatementText(uint8_t decree, const TQXString &date, bool female);
// The options' "Pohlaví": 1 is "Žena"; "Muž" and a choice never made speak of a man.
inline bool IsFemaleExpert(uint8_t pohlavi) { return pohlavi == 1; }
// "Město a Datum": "<place>, <date>", or the date alone where no place is set.
TQXString PlaceAndDateText(const TQXString &place, const TQXString &date);

// Registers the callbacks with the engine (null: nothing), sets its index mask and its reset
// function, which clears the report state at the start and at the end of every merge.
void RegisterTemplateFunctions(TQXReporter *reporter);

// The report state kept within one merge, readable by tests.
const TQXString &ReportObjectsBundle();
const TQXString &ReportUnitOverview();
// Clears the report state: bundles back to the current state, title page and recapitulation
// empty, the objects the functions made during the merge freed.
void ResetReportState();

// Lookups on the data stack shared by the report functions; null when absent.
TQXReview *ReportReview(TDataStack *stack);
TQXObject *ReportObject(TDataStack *stack);
TQXMethod *ReportMethod(TDataStack *stack);

// Hands an object a function made to the merge, which frees it when the merge ends.
TQXDataObject *KeepForMerge(TQXDataObject *object);
