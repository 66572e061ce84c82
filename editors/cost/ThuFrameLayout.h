// What the bank cost frame ("Věcná hodnota dle THU") shows for a document: by the property
// type and valuation mode of the document's cost entry, the price-database choice by the
// catalogues found, the statistics of the URS comparables and the panels a switch of the
// calculation basis hides and brings back. No widgets here.
#pragma once

#include "KindFrameLayout.h"
#include "SelItems.h"

#include <cstdint>
#include <vector>

class TQXDataObject;

// Kind group of the THU types a property type offers: 0 and 100 family houses (2), 1 and 101
// cottages (3), 2 and 102 garages (4), the flats and apartment buildings buildings (0), the
// commercial types every kind (255); any other code keeps current.
uint8_t KindGroupOfPropertyType(uint32_t code, uint8_t current);

// The price-database choice: "RTS" (0) and "ÚRS" (1) when their catalogues exist, always
// "žádná databáze" (2), ended by the end entry.
TSelItems ThuDatabaseItems(bool rts, bool urs);

// "Prum_jcena" = "Jedn_cena" = mean of "U CENA" over "Urs_objekty", "Min_jcena" and
// "Max_jcena"; all four 0 without comparables.
void UpdatePriceStatistics(TQXDataObject &data);

// The layout of one document (property type T, valuation mode M of its cost entry).
struct TThuFrameLayout {
    bool Unit = false;           // flats and units: the unit's floor areas instead of the floors
    bool PerAreaChoice = false;  // apartment buildings: value from volume or from floor area
    uint8_t FloorsMode = 3;      // mode of the floors sub-frame (1 commercial)
    bool DatabaseByCatalogues = false;  // the database choice is shown exactly when a catalogue exists
    bool ModeKnown = false;      // M is 0 to 3; otherwise the design layout stays
    bool CompletionColumn = false, DemolitionColumn = false, TakeOverButton = false;
    bool BudgetHeading = false, BudgetBox = false, BudgetBoxLeft = false;
    TShow BuildingRegime = TShow::Keep, Budget = TShow::Keep;  // QXPanel5, QXPanel14
    bool ReducedUnitSheets = false;  // no completion and current-state columns
    bool CompletionShown = false;
    bool EquipmentBox = false;       // "Hodnotit vybavení stavby" offered
    bool UnitsTab = false;
    const char *TotalItem = "Reprodukcni SS";
};
// ordinaryType: T belongs to the ordinary (not the internal) variant.
TThuFrameLayout ThuFrameLayout(uint32_t T, int32_t M, bool fullFuture, bool ordinaryType);

// The panels of the price source (RTS, URS, unit price) that a switch to "podlahové plochy"
// hides remember whether they were shown, and the switch back shows those again.
struct TPriceSourcePanels {
    bool Rts = false, Urs = false, Price = false;
};
struct TCalculationBasisSwitch {
    TPriceSourcePanels Restore;
    // v 1 ("podlahové plochy"): records which of the panels are shown; they are all hidden
    // (none returned). v 0: the panels to show again; the others keep their state.
    TPriceSourcePanels Switch(uint32_t v, const TPriceSourcePanels &shownNow);
};

// A heading over a sheet column: where the column starts and how wide the heading's text is.
struct THeadingBox {
    int Left = 0, Width = 0;
};
struct THeadingPlace {
    int Left = 0;
    int Line = 0;  // 0 the first line of headings, 1 the second
};
// Headings in column order: each stands at its column's start on the first line where it keeps
// gap from the heading before it on that line; one that fits on neither line goes on the line
// that frees first, as far right as it must. Narrow columns with long headings stagger instead
// of overwriting each other.
std::vector<THeadingPlace> LayOutColumnHeadings(const std::vector<THeadingBox> &headings, int gap);

// Variant kinds whose input "Převzít data ze stávajícího stavu" takes: this approach (210) and
// the decree building kinds 0 to 6.
std::vector<uint16_t> ThuTakeOverKinds();
