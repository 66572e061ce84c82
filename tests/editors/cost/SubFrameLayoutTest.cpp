// Layout tables of the wear, price coefficient, floors and add-on sub-frames.
#include "AddOnLayout.h"
#include "CostTestSupport.h"
#include "KPLayout.h"
#include "OpotrebeniLayout.h"
#include "PodlaziLogic.h"

#include "Opotrebeni.h"
#include "QXExpression.h"

using namespace costtest;

// Checks the rules behind the wear, price coefficient, floor and add-on sub-frames by calling
// their functions directly, with no window involved. Most tests walk a table of cases in which a
// row holds the inputs and the expected answer, and the streamed text tells which row failed. The
// wear tests that need a record load the rules first and then reuse one record for their rows. The
// floor tests build a fresh document data object and edit its lists step by step, so their later
// checks depend on the state left by the earlier ones.
TEST(OpotrebeniLayoutTest, VariantListsByOfferMode)
{
    // Whole vectors are compared, so the order counts as well as the content: entry 1 comes second
    // in modes 1 and 7, last in modes 2 and 3, and before entry 2 in mode 4.
    EXPECT_EQ(Ids(OpotrebeniVariantList(1)), (std::vector<int>{0, 1}));
    EXPECT_EQ(Ids(OpotrebeniVariantList(7)), (std::vector<int>{0, 1}));
    EXPECT_EQ(Ids(OpotrebeniVariantList(2)), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(Ids(OpotrebeniVariantList(3)), (std::vector<int>{0, 3, 4, 5, 1}));
    EXPECT_EQ(Ids(OpotrebeniVariantList(4)), (std::vector<int>{0, 3, 4, 5, 1, 2}));
    // The index is a position, not an id. In mode 4 the ids run 0, 3, 4, 5, 1, 2, so position 3
    // holds id 5, the variant that the next test maps to OPOT_CUBIC.
    EXPECT_STREQ(OpotrebeniVariantList(4)[3].text, "Kubická metoda"_cz);
}

TEST(OpotrebeniLayoutTest, VariantChangeStoresTheMethodAndLaysOut)
{
    using L = TOpotrebeniLayout;
    // Layout and method are expected separately, because one can change without the other: a
    // variant that is not offered gives Keep and -1, while mode 5 with D 34 keeps the layout and
    // still yields a method.
    struct Case {
        int mode;
        uint8_t D;
        int variant;
        L layout;
        int method;
    };
    for (const Case c : {
             Case{2, 3, 0, L::Lifetime, OPOT_LINEAR_80},     // capped at 80 % up to index 3
             Case{2, 13, 0, L::Lifetime, OPOT_LINEAR_85},    // 85 % later
             Case{2, 33, 0, L::Lifetime, OPOT_LINEAR},       // the bytes 32-36
             Case{1, 13, 1, L::Estimate, OPOT_ESTIMATE},
             Case{2, 13, 1, L::ShortEstimate, OPOT_ESTIMATE},
             Case{2, 13, 2, L::Analytic, OPOT_ANALYTIC},
             Case{1, 13, 2, L::Keep, -1},                    // not offered in mode 1
             Case{3, 13, 2, L::Keep, -1},
             Case{4, 13, 2, L::Analytic, OPOT_ANALYTIC},
             Case{3, 13, 3, L::Lifetime, OPOT_SEMIQUADRATIC},
             Case{4, 13, 4, L::Lifetime, OPOT_QUADRATIC},
             Case{4, 13, 5, L::Cubic, OPOT_CUBIC},
             Case{5, 34, 9, L::Keep, OPOT_LINEAR},
             Case{5, 13, 9, L::Lifetime, OPOT_LINEAR_85},
             Case{0, 13, 0, L::Keep, -1},
         }) {
        // The variant passed in is the id from the list, not its position. Mode 5 yields a method
        // even for 9, an id found in none of the lists above, and there D decides: 34 gives
        // OPOT_LINEAR and 13 gives OPOT_LINEAR_85.
        const TOpotrebeniAction a = OpotrebeniVariantAction(c.mode, c.D, c.variant);
        EXPECT_EQ(a.Layout, c.layout) << c.mode << "/" << int(c.D) << "/" << c.variant;
        EXPECT_EQ(a.Method, c.method) << c.mode << "/" << int(c.D) << "/" << c.variant;
    }
    EXPECT_TRUE(OpotrebeniVariantAction(6, 13, 0).Estimate8);
    // the cubic variant shows age, basic lifetime, long-life condition and the result only
    EXPECT_EQ(OpotrebeniPanels(TOpotrebeniLayout::Cubic), OP_P2 | OP_P5 | OP_P6);
    EXPECT_EQ(OpotrebeniPanels(TOpotrebeniLayout::ShortEstimate), OP_P2 | OP_P4);
    // An empty mask: the analytic layout shows none of the panels that the OP_ bits stand for.
    EXPECT_EQ(OpotrebeniPanels(TOpotrebeniLayout::Analytic), 0);
}

TEST(OpotrebeniLayoutTest, FieldEditsComputeByVariant)
{
    LoadRules();
    TQXDataClassObject record(GetOpotrebeniBaseClass());
    // A method of -1 means that an edit of this field computes nothing. In mode 2 field 0 triggers
    // the computation for types 0 and 1 but not 2; in mode 5 field 6 does so and field 0 does not.
    struct Case {
        int mode;
        uint8_t type, field;
        int method;
    };
    for (const Case c : {Case{2, 0, 0, OPOT_LINEAR_85}, Case{2, 1, 0, OPOT_ESTIMATE}, Case{2, 2, 0, -1},
                         Case{5, 0, 6, OPOT_LINEAR}, Case{5, 0, 0, -1}, Case{6, 0, 6, OPOT_ESTIMATE}}) {
        // The variant is read from the record rather than passed as an argument, so it has to be
        // stored before the call.
        record.SetByte("Opotrebeni typ", c.type);
        EXPECT_EQ(OpotrebeniFieldMethod(c.mode, 13, record, c.field), c.method) << c.mode << "/" << int(c.type);
    }
    // the year of construction gives the age from the valuation year, never below 0
    record.SetString("Rok", "1990");
    double percent = 0;
    // The valuation year is the last argument: 2020 - 1990 = 30.
    UpdateOpotrebeniLifetime(&record, OPOT_LINEAR, 6, percent, 2020);
    EXPECT_EQ(record.GetWord("Stari"), 30);
    record.SetString("Rok", "2030");
    // Here 2020 - 2030 = -10. The age is stored in an unsigned 16-bit field, where -10 would read
    // back as 65526, so it has to be cut to 0 before it is stored.
    UpdateOpotrebeniLifetime(&record, OPOT_LINEAR, 6, percent, 2020);
    EXPECT_EQ(record.GetWord("Stari"), 0);
}

TEST(OpotrebeniLayoutTest, EmptyRecordShowsNoPercent)
{
    LoadRules();
    TQXDataClassObject record(GetOpotrebeniBaseClass());
    // Marks an empty word field. It must stay distinct from 0, which is a real value: the row with
    // a remaining lifetime of 0 is computed.
    constexpr uint16_t none = 0xFFFF;
    struct Case {
        uint8_t method;
        uint16_t age, remaining, total;
        bool computed;
        double percent;
    };
    // a new building has no lifetimes: no 85 % from the capped linear method
    for (const Case c : {Case{OPOT_LINEAR_85, none, none, none, false, 0}, Case{OPOT_LINEAR_85, 20, none, none, false, 0},
                         Case{OPOT_LINEAR_85, 20, 60, 80, true, 25}, Case{OPOT_LINEAR_85, 90, 0, 90, true, 85},
                         Case{OPOT_QUADRATIC, none, 10, 50, false, 0}, Case{OPOT_CUBIC, 40, none, 100, false, 0},
                         Case{OPOT_LINEAR, 10, 30, 40, true, 25}}) {
        // The record is shared by the rows, so all three fields are written each time, the empty
        // ones too. Otherwise a lifetime left by an earlier row could make an incomplete one look
        // computable.
        record.SetWord("Stari", c.age);
        record.SetWord("Dalsi zivotnost", c.remaining);
        record.SetWord("Celkova zivotnost", c.total);
        double percent = 0;
        // Age over total lifetime gives the percentage: 20 of 80 is 25, 10 of 40 is 25, and 90 of
        // 90 would be 100 but OPOT_LINEAR_85 stops at 85. One missing field is enough for a
        // refusal, as in the cubic row, where age and total are known but the remaining lifetime
        // is not.
        EXPECT_EQ(OpotrebeniPercent(record, c.method, 255, percent, 0), c.computed) << int(c.method) << "/" << c.age;
        // The percentage means something only when the function reports success, so the 0 in the
        // refused rows is a filler and is not compared.
        if (c.computed)
            EXPECT_DOUBLE_EQ(percent, c.percent) << int(c.method) << "/" << c.age;
    }
}

TEST(KPLayoutTest, PanelsByModeLevelAndDecree)
{
    struct Case {
        const char *what;
        int mode, level;
        uint8_t D;
        TKPInputs in;
        bool accessory, kp, correction, inflation;
        double limit;
    };
    for (const Case &c : {
             Case{"decree 8 building", 0, 2, 8, {}, false, false, true, true, 15},
             Case{"decree 12 building", 100, 4, 12, {}, true, false, true, true, 25},
             Case{"decree 12 accessory", 100, 4, 12, {false, true, false, false}, true, true, false, true, 25},
             Case{"decree 3 garage manual", 1, 0, 3, {true, false, false, false}, false, true, true, true, 10},
             Case{"decree 5 building", 0, 0, 5, {}, false, false, false, true, 10},
         }) {
        // Each row starts from a new state, so a panel switched on by one row cannot satisfy the
        // next.
        TKPLayoutState s;
        KPSetupLayout(s, c.mode, c.level, true, c.D, c.in);
        EXPECT_EQ(s.AccessoryPanel, c.accessory) << c.what;
        EXPECT_EQ(s.KpPanel, c.kp) << c.what;
        EXPECT_EQ(s.CorrectionPanel, c.correction) << c.what;
        EXPECT_EQ(s.InflationPanel, c.inflation) << c.what;
        // The limit depends on the decree and is symmetric: 10 for D 3 and 5, 15 for 8 and 25 for
        // 12, so D 8 allows -15 to 15.
        EXPECT_DOUBLE_EQ(s.CorrectionMax, c.limit) << c.what;
        EXPECT_DOUBLE_EQ(s.CorrectionMin, -c.limit) << c.what;
    }
    // "Byty" only in mode 2 (and 6); modes 5 and 6 offer Kp with Ki
    for (int mode : {1, 2, 5, 6}) {
        TKPLayoutState s;
        KPSetupLayout(s, mode, 0, true, 13, {true, false, false, false});
        EXPECT_EQ(s.BytyBox, mode == 2 || mode == 6) << mode;
        EXPECT_EQ(s.KiPanel, mode >= 5) << mode;
        EXPECT_EQ(s.ManualAndKiCaption, mode >= 5) << mode;
        // The inflation panel is the exact opposite of the Ki panel in these four modes: 1 and 2
        // show inflation, 5 and 6 show Ki.
        EXPECT_EQ(s.InflationPanel, mode < 5) << mode;
    }
    // an automatic accessory names its main building only when the document has it
    for (bool has : {false, true}) {
        TKPLayoutState s;
        // Only the last input flag changes between the two passes, so the difference in
        // MainObjectName comes from it alone.
        KPSetupLayout(s, 100, 4, true, 12, {false, true, false, has});
        EXPECT_EQ(s.MainObjectName, has);
    }
    TKPLayoutState s;
    // The fourth argument is false here, unlike in the calls above, and the third input flag is
    // set. The inflation panel goes, but the correction controls must stay.
    KPSetupLayout(s, 100, 4, false, 12, {false, false, true, false});
    EXPECT_FALSE(s.InflationPanel);
    EXPECT_TRUE(s.CorrectionControls);
}

TEST(PodlaziLogicTest, UnitQuantitiesFromFloors)
{
    auto data = NewData("DC_DOMKY");
    struct Floor {
        const char *area;
        double height;
    };
    for (const Floor f : {Floor{"12*10", 2.8}, Floor{"10.5*12", 3.0}}) {
        TQXDataObject *line = TQXDataClassObject::CreateDCO(data->GetListClass("Podlazi"));
        // The area is stored as an expression and not as a number, which lets the typed formula
        // reach the quantity text below.
        line->SetExpression("Plocha", TQXExpression(f.area));
        line->SetDouble("Vyska", f.height);
        line->SetString("Nazev", "1.NP");
        data->GetList("Podlazi")->Insert(line);
    }
    // The return value is the number of lines made, one for each floor.
    EXPECT_EQ(MakeUnitQuantities(*data), 2);
    ASSERT_EQ(data->GetList("OP")->GetSize(), 2);
    // The area text is carried over as typed, even with its decimal point, while the height is
    // printed with two places and a decimal comma. The brackets keep each part whole in the
    // product.
    EXPECT_EQ(QXToUtf8(Line(*data, "OP", 0)->GetExpression("OP")), "(12*10)*(2,80)");
    EXPECT_EQ(QXToUtf8(Line(*data, "OP", 1)->GetExpression("OP")), "(10.5*12)*(3,00)");
    // The text with the decimal comma must still evaluate: 12 * 10 * 2.8 = 336.
    EXPECT_DOUBLE_EQ(Line(*data, "OP", 0)->GetExpression("OP").Evaluate(), 336.0);
    data->GetList("Podlazi")->Clear();
    // The two lines of the first run must disappear, so the call rebuilds the list instead of
    // adding to it, and it does so even when there are no floors.
    EXPECT_EQ(MakeUnitQuantities(*data), 0);
    EXPECT_EQ(data->GetList("OP")->GetSize(), 0);
}

TEST(PodlaziLogicTest, FloorNumbersFollowSplitsAndDeletions)
{
    auto data = NewData("DC_DOMKY");
    TQXList &floors = *data->GetList("Podlazi");
    // Reads the floor numbers in list order. It captures the list by reference, so each call sees
    // its current state.
    const auto idx = [&] {
        std::vector<int> v;
        for (uint16_t i = 0; i < floors.GetSize(); ++i)
            v.push_back(ListElement(&floors, i)->GetByte("Idx"));
        return v;
    };
    for (uint16_t i = 0; i < 3; ++i) {
        floors.Insert(TQXDataClassObject::CreateDCO(data->GetListClass("Podlazi")));
        // Called after the insertion, with the position of the new line, because the numbering
        // works on the list as it now stands.
        FloorLineInserted(floors, i, false);
    }
    EXPECT_EQ(idx(), (std::vector<int>{1, 2, 3}));
    // "Rozdělit podlaží" on the second floor: a copy below it, same number
    auto *copy = new TQXDataClassObject(dynamic_cast<TQXDataClassObject *>(ListElement(&floors, 1)));
    // FloorLineInserted is deliberately not called for a split: the copy keeps number 2, and floor
    // 3 is not moved on.
    floors.Insert(copy, 2);
    EXPECT_EQ(idx(), (std::vector<int>{1, 2, 2, 3}));
    // Index 2 repeats the number of the line above it, so its cells 0 and 1 are locked while cell
    // 4 stays open. Index 1 is the first line of floor 2 and stays editable.
    EXPECT_TRUE(FloorCellLocked(floors, 2, 0));
    EXPECT_TRUE(FloorCellLocked(floors, 2, 1));
    EXPECT_FALSE(FloorCellLocked(floors, 2, 4));
    EXPECT_FALSE(FloorCellLocked(floors, 1, 1));
    ListElement(&floors, 1)->SetString("Nazev", "2.NP");
    // The name spreads to the lines with the same floor number: index 2 also belongs to floor 2
    // and gets it, index 3 is floor 3 and stays empty.
    PropagateFloorHead(floors, 1, 1);
    EXPECT_EQ(QXToUtf8(ListElement(&floors, 2)->GetString("Nazev")), "2.NP");
    EXPECT_EQ(QXToUtf8(ListElement(&floors, 3)->GetString("Nazev")), "");
    // the only line of floor 1 goes: 1, 1, 2
    floors.Remove(uint16_t(0));
    // The argument is the number of the floor that lost a line, not the index. The list now reads
    // 2, 2, 3 with no line of floor 1 left, so the higher numbers drop by one.
    FloorLineDeleted(floors, 1);
    EXPECT_EQ(idx(), (std::vector<int>{1, 1, 2}));
    // a part of a floor goes: nothing renumbered
    floors.Remove(uint16_t(1));
    // Floor 1 still has the line at index 0, so the numbers have no gap to close.
    FloorLineDeleted(floors, 1);
    EXPECT_EQ(idx(), (std::vector<int>{1, 2}));
    EXPECT_EQ(CycleFloorType(*ListElement(&floors, 0)), 1);
    EXPECT_EQ(CycleFloorType(*ListElement(&floors, 0)), 2);
    EXPECT_EQ(CycleFloorType(*ListElement(&floors, 0)), 0);
    ListElement(&floors, 0)->SetByte("Typ", 3);  // a type the sheet does not know starts over
    EXPECT_EQ(CycleFloorType(*ListElement(&floors, 0)), 0);
}

TEST(PodlaziLogicTest, DeletedExtensionReleasesItsLines)
{
    auto data = NewData("DC_DOMKY");
    for (const char *name : {"Garáž", "Veranda"}) {
        TQXDataObject *e = TQXDataClassObject::CreateDCO(data->GetListClass("Pristavba"));
        e->SetString("Nazev", Utf8ToQX(name));
        data->GetList("Pristavba")->Insert(e);
    }
    // The byte is an index into the extension list, and 255 stands for the original part of the
    // building.
    for (uint8_t p : {0, 1, 255}) {
        TQXDataObject *line = TQXDataClassObject::CreateDCO(data->GetListClass("Podlazi"));
        line->SetByte("Pristavba", p);
        data->GetList("Podlazi")->Insert(line);
    }
    const TSelItems items = ExtensionItems(*data);
    // The original part comes first with id 255, then the extensions by index, so an item's
    // position is one more than its extension id.
    EXPECT_EQ(Ids(items), (std::vector<int>{255, 0, 1}));
    EXPECT_STREQ(items[0].text, "Původní část"_cz);
    EXPECT_EQ(QXToUtf8(TQXString(items[2].text)), "Veranda");
    data->GetList("Pristavba")->Remove(uint16_t(0));
    // Called after the removal with the old index. The line that pointed to 0 falls back to 255,
    // the one that pointed to 1 follows its extension down to 0, and 255 must not be lowered with
    // them.
    ExtensionDeleted(*data, 0);
    EXPECT_EQ(Line(*data, "Podlazi", 0)->GetByte("Pristavba"), 255);
    EXPECT_EQ(Line(*data, "Podlazi", 1)->GetByte("Pristavba"), 0);
    EXPECT_EQ(Line(*data, "Podlazi", 2)->GetByte("Pristavba"), 255);
}

TEST(PodlaziLogicTest, FloorAreaCaptionsByEdition)
{
    struct Case {
        uint8_t D;
        const char *third;
        bool fourth;
    };
    for (const Case c : {Case{8, "Podlahové plochy teras:", false}, Case{10, "Podlahové plochy teras a sklepů:", false},
                         Case{13, "Podlahové plochy sklepů a půd, které nejsou místnostmi:", true},
                         Case{13 | 0x80, "Podlahové plochy sklepů a půd, které nejsou místnostmi:", true}}) {
        // The last row sets the top bit of D and expects the same answer as plain 13, so that bit
        // must not affect the captions.
        const TFloorAreaCaptions captions = FloorAreaCaptions(c.D);
        EXPECT_EQ(QXToUtf8(captions.Caption[2]), c.third) << int(c.D);
        EXPECT_EQ(captions.FourthVisible, c.fourth) << int(c.D);
    }
    EXPECT_EQ(QXToUtf8(FloorAreaCaptions(13).Caption[1]), "Podlahové plochy balkonů, teras a pavlačí:");
    // The typed text stands before the semicolon and the result after it. An unfinished formula
    // and an empty one both give question marks instead of a number.
    EXPECT_EQ(QXToUtf8(FloorAreaCellText("3*4")), "3*4;= 12,00 m2");
    EXPECT_EQ(QXToUtf8(FloorAreaCellText("3*")), "3*;= ??? m2");
    EXPECT_EQ(QXToUtf8(FloorAreaCellText("")), ";= ??? m2");
}

TEST(AddOnLayoutTest, ShareRefusals)
{
    struct Case {
        int64_t value;
        const char *numerator, *denominator;
    };
    for (const Case c : {Case{0, "", "Podíl musí být větší než 0"}, Case{-1, "Podíl nemůže být záporný",
                                                                        "Podíl musí být větší než 0"},
                         Case{1, "", ""}}) {
        // An empty text means that the value is accepted. Zero is allowed as a numerator but not
        // as a denominator, and a negative value gets a different message in each.
        EXPECT_EQ(QXToUtf8(ShareNumeratorRefusal(c.value)), c.numerator) << c.value;
        EXPECT_EQ(QXToUtf8(ShareDenominatorRefusal(c.value)), c.denominator) << c.value;
    }
}

TEST(AddOnLayoutTest, MonumentPanelsByMode)
{
    struct Case {
        int mode;
        bool ticked;
        uint8_t category;
        bool frame, categoryPanel, art, cost;
    };
    for (const Case c : {Case{0, true, 1, false, false, false, true}, Case{1, true, 1, true, false, true, true},
                         Case{2, true, 1, true, true, true, true}, Case{2, true, 0, true, true, true, false},
                         Case{2, false, 1, true, false, false, true}}) {
        // In mode 2 category 0 removes the restoration cost. Clearing the tick hides the category
        // and art panels, but the frame itself stays.
        const TMonumentLayout l = MonumentLayout(c.mode, c.ticked, c.category);
        EXPECT_EQ(l.Frame, c.frame) << c.mode;
        EXPECT_EQ(l.CategoryPanel, c.categoryPanel) << c.mode;
        EXPECT_EQ(l.ArtPanel, c.art) << c.mode;
        EXPECT_EQ(l.RestorationCost, c.cost) << c.mode;
    }
    const char *expected[] = {"název:", "", "cena:", "", "Kč"};
    // Columns 0, 2 and 4 hold fixed captions; columns 1 and 3 hold the name and the price, and are
    // blank in this call.
    for (int col = 0; col < 5; ++col)
        EXPECT_EQ(QXToUtf8(ArtGridCell(col, {}, 0, true)), expected[col]);
    EXPECT_EQ(QXToUtf8(ArtGridCell(3, {}, 1234.5, false)), "1 234,50");
}
