// Bank appraisals of the shapes the window suites open and the checks of every output hold
// against their computation, made through the program's own classes as an appraiser fills them,
// on the documents of SpzAppraisals.h: family houses by the bank's cost approach and by the
// decree's variant, apartment buildings by units, commercial properties, farmland, a house with
// structures on its own list. One kit: the live-against-fresh check and the print check run over
// the same shapes.
#pragma once

#include "BankHouses.h"

#include <cstdint>
#include <vector>

class TQXDataObject;
class TQXReview;

namespace appraisalshapes {

using bankhouses::AddRow;

// What the bank's check asks before an SPZ file is written.
void Complete(TQXReview &review);

// The comparison with its areas taken from the valuation, as it was before the last edit of the
// buildings (its stored areas are those of then).
void AddComparison(TQXReview &review);

// The land's method, without parcels: the land page links typed parcels to the ownership
// sheet's as it opens, which is left to its own suite.
void AddLand(TQXReview &review);

// The building priced by its unit price: the floors and the volume as the floor sheets take
// them, their totals as the sheets write them, and the wear from the year the title page gives,
// as the cost page takes it.
void PriceTheBuilding(TQXDataObject &in);

// A family house by the bank's cost approach, its land, the comparison and an income whose
// reproduction cost and maintenance rate are stale.
void House(TQXReview &review);

// An apartment building valued by units with its income: its first flat let at 2 258,82 Kč per
// m² and year, of a type let for 95 % with other costs of 100 Kč per m² and a rate of 5 %; the
// other units not valued. The flat counts 63,75 m² (60 m² and half its cellar of 7,5 m²):
// 144 000 × 0,95 − 6 375 = 130 425 Kč, at 5 % an income value of 2 608 500 Kč.
void ApartmentBuildingByUnits(TQXReview &review);

// An apartment building whose cost the cost page spread over its units ("Typ_vypoctuBD" 1: the
// building is the sum of its units, 0: by its volume), and its first flat priced there at
// 30 000 Kč/m² with 20 % wear: 67,5 m² (60 m² and its cellar of 7,5 m²) give 2 025 000 Kč and,
// worn, 1 620 000 Kč. The other units keep the values the fixture gives them, the cost page never
// having priced them.
void ApartmentBuildingByUnitCostsOf(TQXReview &review, uint32_t basis);
template <uint32_t Basis> void ApartmentBuildingByUnitCosts(TQXReview &review)
{
    ApartmentBuildingByUnitCostsOf(review, Basis);
}

// A commercial property with an engineering structure whose Ki class its classification no
// longer offers, as a file of before holds it. Its wear holds the variant the user chose, not the
// method (the computation derives it); complete or, without the remaining lifetime, incomplete.
void EngineeringStructureOf(TQXReview &review, bool completeWear);
void EngineeringStructure(TQXReview &review);

// An apartment building valued by units: the building's cost spread over flats, non-residential
// units and a garage, the units compared with a flat sold for 50 000 Kč/m² and priced by their
// types.
void ApartmentBuildingOfUnits(TQXReview &review);

// A shape both checks run over.
struct TShape {
    const char *Name;  // also the folder of its files: no blanks
    uint16_t Type;     // "Typ nemovitosti" of its appraisal
    void (*Fill)(TQXReview &);
};

// Every shape of the checks, each in the ways its faults were found: a house with rent rows (one
// of no kind), comparables (one empty) and land, by the bank's cost approach and by the decree's
// variant, with and without a usual price; an apartment building by units with flats,
// non-residential units and garages, spread from the building's cost and as the fixture gives it;
// a commercial building with other structures (an engineering structure, a garage of the decree's
// variant); farmland of two cultures (arable and orchard, arable and meadow); a house with
// structures valued on its "Ostatní stavby" tab (a shed beside a combined well whose pumps wear
// apart; two garages of the decree's variant and one whose check fails, the same as one among the
// other structures); farmland left at the location a new document starts with. Prices carry
// haléře, so that one printed in whole crowns shows.
const std::vector<TShape> &CheckedShapes();

// Houses of an estate, some valued for their future state too, and a shed: no method that
// prices another object, and enough methods that a commit values only what it touched and the
// valuation pass keeps the rest.
void EstateOfHouses(TQXReview &review);

}  // namespace appraisalshapes
