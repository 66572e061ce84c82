// The findings page's logic ("Místopis"): its selection tables, which of its panels show for a
// property type and construction state and where they stand, the reconstruction boxes, the
// exclusive boxes of the state-of-property frame and the population trend picture. The page
// is in bank/ui (MBQNalez.h, MBQStavNemovitostiFrame.h).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct SelItem;

// Selection tables of the page; a heating entry's data text is what the closed box shows and
// what the report prints.
const SelItem *GetBQLocationSelItems();          // "Poloha v obci"
const SelItem *GetBQRiskRatingSelItems();        // "Rating rizika"
const SelItem *GetBQTechnicalStateSelItems();    // "Technicky stav", "Technicky stav J"
const SelItem *GetBQConstructionSelItems();      // "Konstrukce"
const SelItem *GetBQHeatingSelItems();           // "Vytapeni"
const SelItem *GetBQEnergyCertificateSelItems(); // "EnergetickyPrukaz"
// The report's text of a value: the entry's data text when it has one, else its text; null
// when the table has no such entry.
const char *FindBQFindingsText(const SelItem *table, int64_t value);

// The panels and captions of the page that its layout decides.
enum class TBQFindingsPart : uint8_t {
    BuildingPanel,     // completion, change and reconstruction years, state, construction, heating
    UnitPanel,
    FloorPanel,
    LandPanel,
    LandUse,           // "Využití pozemků:" with its boxes (land panel)
    LandSurroundings,  // "Okolí:" with its boxes (land panel)
    Separator,
    ChangeYear,        // "Zásadní změna stavby v roce:"
    ReconstructionYear,// "Dílčí rekonstrukce v roce:"
    EnergyCertificate,
    CurrentHeader,     // "Současný stav"
    CurrentFrame,
    FutureHeader,      // "Budoucí stav"
    FutureFrame,
    LocationPanel,
    SituationHeader,
    Sources,           // "Přehled podkladů:"
    Municipality,      // "Charakteristika obce:"
    PropertyLocation,  // "Situace 3"
    BuildingsHeader,
    Description1,
    Description2,
    Description3,
    Description4,
    Description5,      // "Příslušenství stavby:"
    SingleDescription, // the uncaptioned description of the internal variant
    Risks,             // "Rizika" with the social risk and the rating
    NegativeInfluences,
    FloodArea,
    LegalEnd,
    AccessRisk,
    Easements,
    PreemptionRight,
    CadastreRecord,
    OtherRestrictions,
    Count,
};

struct TBQFindingsLayout {
    std::array<bool, static_cast<std::size_t>(TBQFindingsPart::Count)> Shown{};
    // the state group's panels from the top
    std::vector<TBQFindingsPart> StateOrder;
    const char *CompletionCaption = nullptr;
    const char *PropertyLocationCaption = nullptr;
    const char *Description2Caption = nullptr;
    const char *BuildingsHeaderCaption = nullptr;
    // a building under construction: "Datum zmeny" and "Datum rekonstrukce" are emptied
    bool ClearChangeYears = false;

    bool IsShown(TBQFindingsPart part) const { return Shown[static_cast<std::size_t>(part)]; }
};
// The layout for the property type T and the construction state S ("Typ stavby");
// internalType: T is one of the internal variant's; autoSources: the report lists the source
// documents itself (the program's "Auto podklady").
TBQFindingsLayout MakeBQFindingsLayout(uint32_t propertyType, uint32_t constructionState, bool internalType,
                                       bool autoSources);

// The state-of-property frame's panels for a property-type group, top to bottom: the use and
// surroundings panel, the connections panel A (plain) or B (public or own); a group without a
// rule (farmland, developer projects) keeps the frame as built, the use panel over panel A.
struct TBQStatePanels {
    bool UsePanel = true;
    bool PanelA = true;
    bool PanelB = false;
};
TBQStatePanels GetBQStatePanels(uint32_t group);

// The exclusive boxes of the frame: after the user changed the box of bit in the use item
// ("Druh vyuziti") or the surroundings item ("Druh polohy"), the bits it excludes are cleared;
// its own bit stays as the user left it.
enum class TBQStateItem : uint8_t { Use, Surroundings };
uint32_t ExcludeBQStateBits(TBQStateItem item, int bit, uint32_t value);

// "Rekonstrukce" / "Rekonstrukce J": bit 0 "celková", bit 1 "dílčí", the details above.
// Checking one of the two by the user leaves it alone in the item; clearing changes only its bit.
uint32_t CheckBQReconstruction(int bit, uint32_t value);
// The detail boxes are enabled while "dílčí" is set.
inline bool BQReconstructionDetailsEnabled(uint32_t value) { return (value & 2u) != 0; }

// The population trend picture of "Demograficky vyvoj" (file under the program's "Graphics"
// folder); null: the page's own picture (steady).
const char *GetBQTrendPicture(uint32_t trend);
