// The findings page's logic: which panels show for a property type and construction state,
// the state group's order, the captions, the report texts of the coded values, the exclusive
// boxes of the state-of-property frame, the reconstruction boxes and the trend picture.
#include "Findings.h"

#include "Cp1250.h"
#include "PropertyTypes.h"
#include "QXDefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using P = TBQFindingsPart;

// Turns the flags into a list in enum order, so the expected lists below must keep that order too.
// It relies on the parts being numbered from zero without gaps, with Count as the end.
std::vector<P> ShownParts(const TBQFindingsLayout &layout)
{
    std::vector<P> shown;
    for (std::size_t i = 0; i < static_cast<std::size_t>(P::Count); ++i)
        if (layout.Shown[i])
            shown.push_back(static_cast<P>(i));
    return shown;
}

std::string Text(const char *text) { return text ? text : "(none)"; }

// Each row gives the whole layout for one property type and state, so a part shown by mistake
// fails just as a missing one does. State 2 adds the future frame to land and commercial property
// but not to type 99. State 1 drops the two year parts, changes the completion caption and asks
// for the years to be cleared.
TEST(BankFindingsLayoutTest, PanelsByPropertyTypeAndState)
{
    const std::string house = "Druh stavby - účel využití:"_cz;
    const std::string flat = "Popis bytové/nebyt. jedn.:"_cz;
    const std::string place = "Poloha nemovitosti:";
    const std::string landPlace = "Základní popis pozemků:"_cz;
    const std::string buildings = "Popis jednotlivých staveb"_cz;
    const std::string done = "Stavba dokončena v roce:"_cz;
    struct Case {
        const char *Name;
        uint32_t Type, State;
        // Internal leaves out the situation header, sources, municipality and property location
        // and puts a single description in place of the numbered ones. AutoSources hides the
        // Sources part, as the last row shows for a plain house.
        bool Internal, AutoSources;
        std::vector<P> Shown;
        // The order names all five parts of the state group, hidden ones too: the flat lists
        // LandPanel although it is not shown. The flat puts FloorPanel before UnitPanel, and type
        // 5 moves LandPanel to the front.
        std::vector<P> StateOrder;
        std::string Description2, PropertyLocation, BuildingsHeader, Completion;
        bool ClearYears;
    } cases[] = {
        {"flat",
         3, 0, false, false,
         {P::BuildingPanel, P::UnitPanel, P::FloorPanel, P::LandUse, P::LandSurroundings, P::Separator, P::ChangeYear,
          P::ReconstructionYear, P::CurrentFrame, P::LocationPanel, P::SituationHeader, P::Sources, P::Municipality,
          P::PropertyLocation, P::BuildingsHeader, P::Description1, P::Description2, P::Description3, P::Description4},
         {P::BuildingPanel, P::FloorPanel, P::UnitPanel, P::LandPanel, P::Separator},
         flat, place, buildings, done, false},
        {"land with a future state",
         5, 2, false, false,
         {P::LandPanel, P::LandUse, P::LandSurroundings, P::Separator, P::ChangeYear, P::ReconstructionYear,
          P::CurrentHeader, P::CurrentFrame, P::FutureHeader, P::FutureFrame, P::LocationPanel, P::SituationHeader,
          P::Sources, P::Municipality, P::PropertyLocation},
         {P::LandPanel, P::BuildingPanel, P::UnitPanel, P::FloorPanel, P::Separator},
         house, landPlace, buildings, done, false},
        {"house under construction",
         0, 1, false, false,
         {P::BuildingPanel, P::LandUse, P::LandSurroundings, P::Separator, P::EnergyCertificate, P::CurrentHeader,
          P::CurrentFrame, P::FutureHeader, P::FutureFrame, P::LocationPanel, P::SituationHeader, P::Sources,
          P::Municipality, P::PropertyLocation, P::BuildingsHeader, P::Description1, P::Description2, P::Description3,
          P::Description4, P::Description5},
         {P::BuildingPanel, P::UnitPanel, P::FloorPanel, P::LandPanel, P::Separator},
         house, place, buildings, "Stavba bude dokončena v roce:"_cz, true},
        {"commercial under reconstruction",
         55, 2, false, false,
         {P::BuildingPanel, P::LandUse, P::LandSurroundings, P::Separator, P::ChangeYear, P::ReconstructionYear,
          P::CurrentHeader, P::CurrentFrame, P::FutureHeader, P::FutureFrame, P::LocationPanel, P::SituationHeader,
          P::Sources, P::Municipality, P::PropertyLocation, P::BuildingsHeader, P::Description1, P::Description2,
          P::Description3, P::Description4, P::Description5},
         {P::BuildingPanel, P::UnitPanel, P::FloorPanel, P::LandPanel, P::Separator},
         house, place, buildings, done, false},
        // the building panel's own rows keep their flags; the panel itself is hidden
        {"agricultural land",
         99, 2, false, true,
         {P::LandPanel, P::ChangeYear, P::ReconstructionYear, P::EnergyCertificate, P::SituationHeader,
          P::Municipality, P::BuildingsHeader, P::SingleDescription, P::Risks, P::NegativeInfluences, P::FloodArea,
          P::LegalEnd, P::AccessRisk, P::Easements, P::PreemptionRight, P::CadastreRecord},
         {P::BuildingPanel, P::UnitPanel, P::FloorPanel, P::LandPanel, P::Separator},
         house, place, "Základní popis pozemků"_cz, done, false},
        {"internal house",
         100, 0, true, false,
         {P::BuildingPanel, P::LandUse, P::LandSurroundings, P::Separator, P::ChangeYear, P::ReconstructionYear,
          P::CurrentFrame, P::LocationPanel, P::BuildingsHeader, P::SingleDescription},
         {P::BuildingPanel, P::UnitPanel, P::FloorPanel, P::LandPanel, P::Separator},
         house, place, buildings, done, false},
        {"house, sources listed by the report",
         0, 0, false, true,
         {P::BuildingPanel, P::LandUse, P::LandSurroundings, P::Separator, P::ChangeYear, P::ReconstructionYear,
          P::CurrentFrame, P::LocationPanel, P::SituationHeader, P::Municipality, P::PropertyLocation,
          P::BuildingsHeader, P::Description1, P::Description2, P::Description3, P::Description4, P::Description5},
         {P::BuildingPanel, P::UnitPanel, P::FloorPanel, P::LandPanel, P::Separator},
         house, place, buildings, done, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const TBQFindingsLayout layout = MakeBQFindingsLayout(c.Type, c.State, c.Internal, c.AutoSources);
        EXPECT_EQ(ShownParts(layout), c.Shown);
        EXPECT_EQ(layout.StateOrder, c.StateOrder);
        // The captions may be null, so they pass through Text before the comparison.
        EXPECT_EQ(Text(layout.Description2Caption), c.Description2);
        EXPECT_EQ(Text(layout.PropertyLocationCaption), c.PropertyLocation);
        EXPECT_EQ(Text(layout.BuildingsHeaderCaption), c.BuildingsHeader);
        EXPECT_EQ(Text(layout.CompletionCaption), c.Completion);
        EXPECT_EQ(layout.ClearChangeYears, c.ClearYears);
    }
}

// A text can carry its group's heading: heating 8 gives heading, " - " and item, while heating 1
// stands alone. A code without a row gives null, and so does SEL_GROUP_BEGIN, which marks a
// heading and is no value. Location 30 has no text although 36 has, so codes have to be looked up
// and not used as positions. In the risk rating 255 is an ordinary row with its own text.
TEST(BankFindingsLayoutTest, ReportTextsOfTheCodedValues)
{
    struct Case {
        const SelItem *Table;
        int64_t Value;
        std::string Text;
    } cases[] = {
        {GetBQHeatingSelItems(), 8, "ústřední / etážové - tepelné čerpadlo"_cz},
        {GetBQHeatingSelItems(), 5, "lokální - plyn"_cz},
        {GetBQHeatingSelItems(), 1, "dálkové (zdroj mimo budovu)"_cz},
        {GetBQHeatingSelItems(), 9, "(none)"},
        {GetBQHeatingSelItems(), SEL_GROUP_BEGIN, "(none)"},
        {GetBQLocationSelItems(), 36, "okrajová část - samota"_cz},
        {GetBQLocationSelItems(), 30, "(none)"},
        {GetBQEnergyCertificateSelItems(), 6, "Kategorie G"},
        {GetBQTechnicalStateSelItems(), 3, "neudržovaná - k částečné rekonstrukci"_cz},
        {GetBQTechnicalStateSelItems(), 4, "k celkové rekonstrukci"_cz},
        {GetBQRiskRatingSelItems(), 255, "Neuvedeno"},
        {GetBQConstructionSelItems(), 0, "(none)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(Text(FindBQFindingsText(c.Table, c.Value)), c.Text);
    }
}

// The box has already written its own bit when ExcludeBQStateBits runs, and the function then
// clears the bits that cannot stand beside it. In Use, bits 0 to 3 exclude each other and 4 and 5
// form a second pair: bit 5 on 0b110001 clears bit 4 and leaves bit 0, giving 0b100001. In
// Surroundings, bits 0, 1 and 5 form one group, so bit 0 on 0b100101 clears bit 5 and keeps bit 2.
TEST(BankFindingsStateFrameTest, ExclusiveBoxes)
{
    using I = TBQStateItem;
    struct Case {
        I Item;
        // The box that changed. Whether it was checked or cleared is read from this bit in Before:
        // bit 1 is missing from 0b000101, so it was cleared and the rest of its group goes to 0.
        // Bit 40 lies outside the 32-bit item and must change nothing.
        int Bit;
        uint32_t Before, After;  // Before: the item once the box wrote its own bit
    } cases[] = {
        {I::Use, 1, 0b000011, 0b000010},       // "pronájem" over "bydlení"
        {I::Use, 3, 0b001111, 0b001000},       // loaded with all four, one changed
        {I::Use, 1, 0b000101, 0b000000},       // cleared by the user: the others go too
        {I::Use, 0, 0b010001, 0b010001},       // "bydlení" with "část. obsazen"
        {I::Use, 5, 0b110001, 0b100001},       // "volný objekt" over "část. obsazen"
        {I::Surroundings, 5, 0b100011, 0b100000},
        {I::Surroundings, 5, 0b000011, 0b000000},  // "ostatní" cleared clears the hidden two
        {I::Surroundings, 0, 0b100101, 0b000101},
        {I::Surroundings, 3, 0b111111, 0b111111},  // the zones exclude nothing
        {I::Use, 40, 0b1, 0b1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.Bit) + " " + std::to_string(c.Before));
        EXPECT_EQ(ExcludeBQStateBits(c.Item, c.Bit, c.Before), c.After);
    }
}

// PanelA and PanelB stand in for each other: each group shows exactly one of them. The use panel
// is missing only for PTG_LAND.
TEST(BankFindingsStateFrameTest, PanelsByGroup)
{
    struct Case {
        uint32_t Group;
        bool Use, A, B;
    } cases[] = {
        {PTG_OTHER, true, false, true},  {PTG_COMMERCIAL, true, false, true}, {PTG_UNITS, true, true, false},
        {PTG_LAND, false, true, false},  {PTG_FARMLAND, true, true, false},   {PTG_DEVELOPER, true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Group);
        const TBQStatePanels panels = GetBQStatePanels(c.Group);
        EXPECT_EQ(panels.UsePanel, c.Use);
        EXPECT_EQ(panels.PanelA, c.A);
        EXPECT_EQ(panels.PanelB, c.B);
    }
}

// The first argument is the number of the box just checked, the second the item with that bit
// already set. Bits 0 and 1 each keep only themselves, so 0b111 becomes 1 and 0b011 becomes 2,
// while bit 3 leaves 0b1010 alone.
TEST(BankFindingsLayoutTest, ReconstructionAndTrend)
{
    // "celková" checked over "dílčí" and "střecha": alone, details disabled
    EXPECT_EQ(CheckBQReconstruction(0, 0b111), 1u);
    EXPECT_FALSE(BQReconstructionDetailsEnabled(1));
    // then "dílčí": alone, details enabled
    EXPECT_EQ(CheckBQReconstruction(1, 0b011), 2u);
    EXPECT_TRUE(BQReconstructionDetailsEnabled(2));
    // loaded values: "dílčí" and "střecha" enable, "celková" and "střecha" do not
    EXPECT_TRUE(BQReconstructionDetailsEnabled(6));
    // 5 is 0b101: a detail bit in a loaded value does not enable the details while bit 0 is set.
    EXPECT_FALSE(BQReconstructionDetailsEnabled(5));
    // a detail box keeps the item as it is
    EXPECT_EQ(CheckBQReconstruction(3, 0b1010), 0b1010u);

    EXPECT_EQ(Text(GetBQTrendPicture(0)), "Graphics/down.bmp");
    // 1 lies between the two trends and has no picture; 7 is outside the range and is answered the
    // same way, with null and not with a neighbouring entry.
    EXPECT_EQ(Text(GetBQTrendPicture(1)), "(none)");
    EXPECT_EQ(Text(GetBQTrendPicture(2)), "Graphics/up.bmp");
    EXPECT_EQ(Text(GetBQTrendPicture(7)), "(none)");
}

}  // namespace
