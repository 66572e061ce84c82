// The recapitulation of a bank appraisal: rows per part of the property in the lists
// "Rekapitulace.SS" (current state) and "Rekapitulace.BS" (future state), and the document
// totals taken from them. The rows are not stored; every run rebuilds them.
#pragma once

#include "QXString.h"
#include "Valuation.h"

#include <cstdint>
#include <vector>

class TQXList;
class TQXDataObject;
class TQXReview;

// Values the document's objects (every used method once) and rebuilds the rows and the
// totals; farmland (code 99) goes to ComputeFarmlandRecapitulation.
void ComputeRecapitulation(TQXReview *review);
// What the rows read of an object the valuation pass has just valued: the pass's gather (see
// TQXValuationPass::Run), so that a commit that values every object reads each one while its
// results are fresh in memory instead of once more afterwards.
void GatherRecapitulationFigures(TQXValuationPass::TObjectRecord &record);

// The rows and the totals from the methods' results as they stand. afterPass: the caller has
// just run the valuation pass (Valuation.h) and changed nothing since, so the rows take the
// used objects and what they read of them from the pass.
void BuildRecapitulation(TQXReview *review, bool afterPass = false);

// Values the used objects of one section (only those of the part when partFilter is on) and
// sums them into the row's items of that section; returns the value sum. future picks the
// future-state figures of the methods.
double SumSectionValues(TQXList *objects, uint32_t partIndex, TQXDataObject *row, const char *groupCode,
                        bool partFilter, bool future);

// The document totals from the rows of both lists; manual sums are kept only in a document
// divided into parts.
void ComputeRecapitulationTotals(TQXReview *review, bool partitioned);

// One line of the recapitulation's table of objects: what one used object of the current state
// adds to its cost value ("Vecna celkem SS"), or one structure valued on a building's own list.
// An unnamed object is named by its section's caption, as its heading in the report is.
struct TRecapitulationLine {
    TQXString Name;
    double Value = 0;
};
// The lines of every object the current state's cost value counts, in the lists' order, each
// structure of a building's own list after its building; from the methods' results as they stand.
std::vector<TRecapitulationLine> RecapitulationLines(TQXReview *review);

// Farmland: the objects valued, then the comparative and income values of the land sections
// combined into the usual price.
void ComputeFarmlandRecapitulation(TQXReview *review);
