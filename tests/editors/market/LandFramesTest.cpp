// What the land frames decide without widgets: columns, the ownership-sheet choices, rows
// added, split, deleted and renumbered, the values derived from a soil unit, cell states and
// captions, and the validation against the cadastre through its hand-in.
#include "DecreeTables.h"
#include "HookGuard.h"
#include "Modules.h"
#include "ModulesFrames.h"
#include "KatastrData.h"
#include "Posudek.h"
#include "QXMessageSink.h"
#include "QXRegReviewHierarchy.h"
#include "volby.h"

#include "../../rules/TestMethodology.h"
#include "LandTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Exercises the decisions behind the land sheets on plain data objects. The fixture builds a
// review with its ownership sheets and an input with its "Pozemky" rows, and a row names its sheet
// by "IdxLV", which holds the sheet's "Id". Cadastre hooks and message boxes are replaced by
// functions that write a line into one shared list, so a test can compare what happened and in
// which order. "IsValidated" exists on the row, the sheet and the document, and much of what is
// checked is how a change to a row resets the other two.
TQXMReview *FramesMethodology()
{
    // Built on first use and kept until the program ends, because the review of each test is made
    // from this one pointer.
    static TQXMReview *m = [] {
        auto *r = new TQXMReview(298, "AGF_TEST", "Rámce pozemků"_cz, "", nullptr, nullptr);
        r->DataClass = &markettest::LandReviewClass();
        r->DefaultData = std::make_unique<TQXDataClassObject>(&markettest::LandReviewClass());
        return r;
    }();
    return m;
}

// What the cadastre stand-in was asked, in order.
std::vector<std::string> &Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

// Each test gets a new review and input, while the decree tables, the lexicon factory, the
// cadastre hooks and the call list are shared by the whole program. SetUp therefore sets them
// again each time, and TearDown drops the tables and the options.
class LandFramesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Calls().clear();
        SetDecreeTables(LoadDecreeTables(std::string(VALMERO_TEST_DATA_DIR) + "/decree"));
        // In place before the review is constructed further down.
        TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
        TLandCadastre c;
        // Three outcomes, chosen by the parcel number. An empty number fails with a text, "99"
        // fails without one so that the caller has to word its own message, and any other number
        // succeeds and marks the parcel as validated.
        c.Validate = [](TQXDataObject &parcel, TQXDataObject &sheet, TQXString &error, bool progress) {
            const std::string stem = QXToUtf8(parcel.GetString("PCKmen"));
            // Written down before the outcome is decided, so that failed attempts appear in the
            // list as well. The trailing " +" shows that progress was asked for.
            Calls().push_back("validate " + stem + " on " + QXToUtf8(sheet.GetString("Název"_cz)) +
                              (progress ? " +" : ""));
            if (stem.empty()) {
                error = "Parcelu nelze ověřit, protože není zadáno parcelní číslo."_cz;
                return false;
            }
            if (stem == "99") // unknown to the cadastre: no text
                return false;
            // The "Id" is built from the number, so "10" becomes "id 10", which later appears in
            // the address of the parcel's page.
            parcel.SetString("Id", ("id " + stem).c_str());
            parcel.SetBool("IsValidated", true);
            return true;
        };
        c.StartValidation = [](uint32_t n) { Calls().push_back("start " + std::to_string(n)); };
        c.ShowProblems = [](const std::vector<TQXString> &p) {
            std::string text = "problems";
            for (const TQXString &e : p)
                text += " | " + QXToUtf8(e);
            Calls().push_back(text);
        };
        c.EndValidation = [] { Calls().push_back("end"); };
        c.ParcelPage = [](const TQXString &id) { return "page of " + QXToUtf8(id); };
        c.OpenUrl = [](const std::string &url) {
            Calls().push_back("open " + url);
            return true;
        };
        // Records the parcel's own "Obec", not the sheet's, which shows whether the caller filled
        // it in before opening the editor. The parcel is not validated here.
        c.EditParcel = [](TQXDataObject &parcel, TQXDataObject &sheet) {
            Calls().push_back("edit " + QXToUtf8(parcel.GetString("PCKmen")) + " of " +
                              std::to_string(parcel.GetDword("Obec")) + " on " + QXToUtf8(sheet.GetString("Název"_cz)));
        };
        LandCadastre().Set(c);
        review = std::make_unique<TQXReview>(FramesMethodology());
        // Row numbers continue from this value, so the first row inserted in a test gets "Index"
        // 11.
        review->Data.SetDword("Last LV ID", 10);
        // With 0 the sheet column offers the first sheet only; a test that wants all of them sets
        // 1.
        review->Data.SetByte("Multi LV", 0);
        input = std::make_unique<TQXDataClassObject>(GetLandVariant(TLandMethod::Hrre)->InputClass);
    }
    void TearDown() override
    {
        SetDecreeTables(nullptr);
        FreeOptions();
    }
    // The sheet starts out validated, so that a test can see the flag being taken away.
    TQXDataObject *Sheet(uint32_t id, const char *number, const char *area)
    {
        TQXDataObject *s = rulestest::AddRow(review->Data, "Listy vlastnictvi", TQXDataClass::FindDataClass("DC_LV"));
        s->SetDword("Id", id);
        s->SetString("Název"_cz, number);
        s->SetString("KU TXT", Utf8ToQX(area));
        s->SetBool("IsValidated", true);
        return s;
    }
    // LandRowInserted runs first: it numbers the row and resets the document's "IsValidated". The
    // parcel number and the sheet are written afterwards, so a sheet that does not exist can be
    // given too.
    TQXDataObject *Row(const char *stem, uint32_t sheet = 1)
    {
        TQXDataObject *r = rulestest::AddRow(*input, "Pozemky", TQXDataClass::FindDataClass("DC_LV_POZEMEK"));
        LandRowInserted(review.get(), *r);
        r->SetString("PCKmen", stem);
        r->SetDword("IdxLV", sheet);
        return r;
    }
    TQXList *Rows() { return input->GetList("Pozemky"); }
    TQXDataObject *At(uint16_t i) { return dynamic_cast<TQXDataObject *>(Rows()->GetItem(i)); }
    // Turns a choice table into lines such as "1 ostatní", with the attached data in brackets when
    // there is some. A null table gives an empty list, and otherwise the entry with SEL_TABLE_END
    // ends the walk.
    static std::vector<std::string> Texts(const SelItem *items)
    {
        std::vector<std::string> texts;
        for (; items && items->id != SEL_TABLE_END; ++items)
            texts.push_back(std::to_string(items->id) + " " + QXToUtf8(TQXString(items->text)) +
                            (items->data ? " [" + QXToUtf8(TQXString(static_cast<const char *>(items->data))) + "]"
                                         : ""));
        return texts;
    }

    // Declared before the review and the input. Members are destroyed in reverse order, so the
    // guard outlives both.
    testsupport::HookGuard guard;
    TQXMessageSinkGuard messages{[](const TQXString &text, const TQXString &caption, unsigned flags) {
        // Flags other than an OK button with the information icon leave a mark in the line, so a
        // wrong icon fails the comparison of the calls.
        Calls().push_back("message " + QXToUtf8(caption) + ": " + QXToUtf8(text) +
                          (flags == (MB_OK | MB_ICONINFORMATION) ? "" : " (other icon)"));
        return 0;
    }};
    std::unique_ptr<TQXReview> review;
    std::unique_ptr<TQXDataClassObject> input;
};

TEST_F(LandFramesTest, ColumnsOfTheMembers)
{
    struct Case {
        TLandMethod Kind;
        std::vector<std::string> Captions; // from the validation button on
    };
    const Case cases[] = {
        {TLandMethod::Jtc, {"BPEJ", "JC", "split"}},
        {TLandMethod::Hrre, {"BPEJ", "JC", "split"}},
        {TLandMethod::TravaHrre, {"BPEJ", "Oblast", "JC", "split"}},
        {TLandMethod::Vinice, {"Stáří", "Srážka", "split"}},
        {TLandMethod::Chmelnice, {"Stáří", "Úprava", "split"}},
        {TLandMethod::Sad, {"Druh", "Stáří", "Úprava", "split"}},
        {TLandMethod::Les, {"Druh", "Stáří", "Bonita", "split"}},
        {TLandMethod::Ostatni, {"Jednotková cena", "split"}},
    };
    for (const Case &c : cases) {
        const auto &columns = LandSheetColumns(c.Kind);
        // Ten columns, 0 to 9, come before the listed captions, which makes 13 for Hrre. Asserted
        // because the loop below reads columns from 10 on.
        ASSERT_EQ(columns.size(), 10 + c.Captions.size());
        EXPECT_EQ(LandColumnIndex(c.Kind, TLandColumn::Validate), 9);
        EXPECT_EQ(LandColumnIndex(c.Kind, TLandColumn::Area), 6);
        EXPECT_EQ(QXToUtf8(TQXString(columns[5].Caption)), "Původ pozemku");
        // The split column has no caption of its own in the table, as its text depends on the
        // method and comes from LandSplitCaption.
        for (size_t i = 0; i < c.Captions.size(); ++i)
            EXPECT_EQ(columns[10 + i].Caption ? QXToUtf8(TQXString(columns[10 + i].Caption)) : "split",
                      c.Captions[i]);
    }
    // the BPEJ comparison has its own order and no origin
    std::vector<TLandColumn> bpej;
    // Compared by role, because a column number means different things here: 6 is the area for the
    // other members and the BPEJ code for this one.
    for (const TLandColumnDef &d : LandSheetColumns(TLandMethod::Bpej))
        bpej.push_back(d.Role);
    using C = TLandColumn;
    EXPECT_EQ(bpej, (std::vector<C>{C::Lv, C::Stem, C::Slash, C::Subdivision, C::Part, C::Area, C::Bpej, C::Jc,
                                     C::Validated, C::Detail, C::Validate, C::Split}));
    EXPECT_EQ(QXToUtf8(TQXString(LandSplitCaption(TLandMethod::Jtc))), "Rozdělit pozemky");
    EXPECT_EQ(QXToUtf8(TQXString(LandSplitCaption(TLandMethod::Les))), "Rozdělit pozemek");
    EXPECT_EQ(Texts(LandFixedChoices(TLandMethod::TravaHrre, C::Oblast)),
              (std::vector<std::string>{"1 ostatní", "2 horská"}));
    EXPECT_EQ(Texts(LandFixedChoices(TLandMethod::Les, C::Druh)).size(), 12u);
    EXPECT_EQ(Texts(LandFixedChoices(TLandMethod::Sad, C::Druh)).back(), "7 Broskvoně");
    EXPECT_EQ(LandFixedChoices(TLandMethod::Hrre, C::Druh), nullptr);
}

TEST_F(LandFramesTest, TheSheetColumnOffersTheCountingSheets)
{
    Sheet(1, "120", "Dolní Lhota");
    Sheet(2, "121", "Horní Lhota");
    Sheet(5, "300", "Lhotka");
    // The choices object is a temporary that lives to the end of the full expression, long enough
    // for Texts to copy the strings. Do not keep the pointer from Items() beyond that.
    EXPECT_EQ(Texts(TLandSheetChoices(review.get()).Items()),
              (std::vector<std::string>{"1 LV: 120, k.ú. Dolní Lhota [120]"}));
    review->Data.SetByte("Multi LV", 1);
    // The number of a choice is the sheet's "Id", not its position: the third sheet is offered as
    // 5.
    EXPECT_EQ(Texts(TLandSheetChoices(review.get()).Items()),
              (std::vector<std::string>{"1 LV: 120, k.ú. Dolní Lhota [120]", "2 LV: 121, k.ú. Horní Lhota [121]",
                                        "5 LV: 300, k.ú. Lhotka [300]"}));
    // Without a review the column gets an empty table.
    EXPECT_TRUE(Texts(TLandSheetChoices(nullptr).Items()).empty());
}

TEST_F(LandFramesTest, RowsAreNumberedSplitAndRenumbered)
{
    TQXDataObject *first = Sheet(1, "120", "Lhota");
    TQXDataObject *second = Sheet(2, "121", "Lhota");
    review->Data.SetBool("IsValidated", true);
    Row("10");
    Row("11", 2);
    Row("12", 9); // no sheet of that "Id"
    // Counting goes on from "Last LV ID" 10, so the rows get 11, 12 and 13, and the counter stops
    // at the last number given.
    EXPECT_EQ(At(0)->GetDword("Index"), 11u);
    EXPECT_EQ(At(2)->GetDword("Index"), 13u);
    EXPECT_EQ(review->Data.GetDword("Last LV ID"), 13u);
    EXPECT_FALSE(review->Data.GetBool("IsValidated"));

    // split the second of three rows: the part below it shares its number
    TQXDataObject *part = LandSplitRow(Rows(), 1);
    ASSERT_EQ(Rows()->GetSize(), 4);
    EXPECT_EQ(At(2), part);
    EXPECT_EQ(At(1)->GetByte("KindOfPart"), 1);
    EXPECT_EQ(part->GetByte("KindOfPart"), 2);
    EXPECT_EQ(part->GetDword("Index"), 12u);
    EXPECT_EQ(QXToUtf8(part->GetString("PCKmen")), "");
    EXPECT_EQ(part->GetDword("IdxLV"), 2u);
    // a part split again gives another part; the one above stays a part
    TQXDataObject *again = LandSplitRow(Rows(), 2);
    EXPECT_EQ(part->GetByte("KindOfPart"), 2);
    EXPECT_EQ(again->GetByte("KindOfPart"), 2);
    // An index past the end gives null and no row.
    EXPECT_EQ(LandSplitRow(Rows(), 40), nullptr);

    // a new number resets the row and its own sheet
    At(1)->SetString("Id", "x");
    At(1)->SetBool("IsValidated", true);
    review->Data.SetBool("IsValidated", true);
    // The row belongs to sheet 2, so that sheet loses its flag and sheet 1 keeps it. The row's
    // "Id" is emptied because it belonged to the old number.
    LandNumberChanged(review.get(), *At(1));
    EXPECT_EQ(QXToUtf8(At(1)->GetString("Id")), "");
    EXPECT_FALSE(At(1)->GetBool("IsValidated"));
    EXPECT_FALSE(second->GetBool("IsValidated"));
    EXPECT_TRUE(first->GetBool("IsValidated"));
    EXPECT_FALSE(review->Data.GetBool("IsValidated"));
    // a row of no sheet resets the document only
    review->Data.SetBool("IsValidated", true);
    // Position 4 holds the row pointing to sheet 9, which does not exist, so no sheet can be
    // reset.
    LandNumberChanged(review.get(), *At(4));
    EXPECT_TRUE(first->GetBool("IsValidated"));
    EXPECT_FALSE(review->Data.GetBool("IsValidated"));

    // typed numbers
    TQXString message;
    // A parcel number may have five digits at most, and an empty text is accepted. A refusal must
    // also fill the message.
    EXPECT_FALSE(LandFieldValid(TLandMethod::Hrre, 1, "100000", message));
    EXPECT_FALSE(message.IsEmpty());
    EXPECT_TRUE(LandFieldValid(TLandMethod::Hrre, 1, "99999", message));
    EXPECT_TRUE(LandFieldValid(TLandMethod::Hrre, 1, "", message));
    EXPECT_FALSE(LandFieldValid(TLandMethod::Hrre, 3, "1000", message));
    // For this member column 4 is the part, which takes a single digit: 9 passes and 10 does not.
    EXPECT_FALSE(LandFieldValid(TLandMethod::Bpej, 4, "10", message));
    EXPECT_TRUE(LandFieldValid(TLandMethod::Bpej, 4, "9", message));
    EXPECT_TRUE(LandFieldValid(TLandMethod::Bpej, 6, "100000", message)); // BPEJ column
}

TEST_F(LandFramesTest, DeletingAPartKeepsTheLinksOfItsParcel)
{
    Sheet(1, "120", "Lhota");
    Row("10");
    Row("11");
    // Links are kept by the row's "Index": the two rows have 11 and 12, and each gets one link.
    SetParcelBuildingLink(&review->Data, 500, 11);
    SetParcelBuildingLink(&review->Data, 501, 12);
    auto links = [&] { return review->Data.GetList("Vazby")->GetSize(); };
    ASSERT_EQ(links(), 2);
    // Rows are now 11, its part also numbered 11, and 12.
    LandSplitRow(Rows(), 0);
    // the object must be in the document for its rows to count
    auto object = std::make_unique<TQXObject>();
    object->Review = review.get();
    TQXMethodDesc *d = rulestest::EditionDescriptor("AGF", "Pozemky", 16);
    // The descriptor may already have a variant from an earlier use, and a second one must not be
    // added.
    if (d->Variants.empty())
        d->AddVariant(GetLandVariant(TLandMethod::Hrre), "", "");
    auto *section = new TQXMSection("AGF_S", "AGF_S", "S", "");
    section->Descriptors.push_back(d);
    object->SetSection(section);
    object->SetSingleMethod(d, GetLandVariant(TLandMethod::Hrre));
    TQXMethod *m = object->GetMethod(0);
    // The method's own list is emptied before the rows are moved over from the input, so the
    // numbers 11, 11 and 12 are all that the document contains.
    m->Data.GetList("Pozemky")->Clear();
    m->Data.GetList("Pozemky")->ExtractFrom(Rows(), false);
    // The pointer is released to the review's list. m and rows stay usable because the object
    // itself does not move.
    review->Objects()->Insert(object.release());
    TQXList *rows = m->Data.GetList("Pozemky");
    auto row = [&](uint16_t i) { return dynamic_cast<TQXDataObject *>(rows->GetItem(i)); };
    // the part (row 1) goes: its parcel (row 0) keeps the link
    TQXDataObject *gone = row(1);
    // The row must be out of the list before LandRowDeleted looks for others with its number, or
    // it would count itself. It must also still exist, as the call reads it, so it is deleted only
    // afterwards.
    rows->Extract(gone);
    LandRowDeleted(review.get(), gone);
    delete gone;
    EXPECT_EQ(links(), 2);
    // the parcel itself goes, and no row keeps its number any more
    gone = row(0);
    rows->Extract(gone);
    LandRowDeleted(review.get(), gone);
    delete gone;
    // Number 11 is gone from the document and the link to it goes too. The link to 12 stays, as
    // that row is still there.
    EXPECT_EQ(links(), 1);
    EXPECT_FALSE(review->Data.GetBool("IsValidated"));
}

TEST_F(LandFramesTest, SoilUnitsDeriveTheUnitPrice)
{
    TQXDataObject *r = Row("10");
    // A "HRRE" of -1 means that the member must not write the yield. For Hrre the price is the
    // yield divided by 0.08 plus 3.527: 0.94590 / 0.08 + 3.527 = 15.35075, rounded to 15.35. A
    // code without a base price gives 0 and not the bare 3.527.
    struct Case {
        TLandMethod Kind;
        uint32_t Bpej;
        uint8_t Oblast;
        double Hrre, Jc;
    };
    const Case cases[] = {
        {TLandMethod::Bpej, 100, 0, -1, 14.62},
        {TLandMethod::Jtc, 99999, 0, -1, 0},
        {TLandMethod::Hrre, 100, 0, 0.94590, 15.35},
        {TLandMethod::Hrre, 97789, 0, 0, 0}, // no base price
        {TLandMethod::TravaHrre, 100, 1, 0.94590, 17.23},
        {TLandMethod::TravaHrre, 100, 2, 0.94590, 17.88},
    };
    for (const Case &c : cases) {
        r->SetDword("BPEJ", c.Bpej);
        r->SetByte("Oblast", c.Oblast);
        // Set back before each case, so that a yield left from the previous one cannot pass for a
        // result.
        r->SetDouble("HRRE", -1);
        // True also when the code has no price; the 0 is then a derived value like any other.
        EXPECT_TRUE(LandSoilChanged(c.Kind, *r));
        EXPECT_NEAR(r->GetDouble("HRRE"), c.Hrre, 1e-12) << c.Bpej;
        EXPECT_DOUBLE_EQ(r->GetDouble("JC"), c.Jc) << c.Bpej << " " << int(c.Oblast);
    }
    // a yield of 0.6 Kč/m² with the arable subsidy: 0.6 / 0.08 + 3.527
    auto tables = LoadDecreeTables(std::string(VALMERO_TEST_DATA_DIR) + "/decree");
    // The table holds the yield as a whole number, 100000 times the value, so 60000 is 0.6. The
    // price is then 7.5 + 3.527 = 11.027, rounded to 11.03.
    tables->LandMethodValues["HRRE"][300] = 60000;
    SetDecreeTables(std::move(tables));
    r->SetDword("BPEJ", 300);
    LandSoilChanged(TLandMethod::Hrre, *r);
    EXPECT_DOUBLE_EQ(r->GetDouble("JC"), 11.03);
    r->SetDouble("JC", 5);
    // False says that this member derives nothing from the code, and the price already in the row
    // must stay.
    EXPECT_FALSE(LandSoilChanged(TLandMethod::Les, *r));
    EXPECT_DOUBLE_EQ(r->GetDouble("JC"), 5);
}

// A code the shipped table has no price for is said so, not left as a silent 0 Kč/m2; members that
// do not price by BPEJ say nothing.
TEST_F(LandFramesTest, CodeWithoutBasePriceIsSaidSo)
{
    TQXDataObject *r = Row("11");
    // Told is the beginning of the expected message, and an empty one means that nothing may be
    // said. Code 0 counts as not filled in and stays silent. Shorter codes are padded to five
    // digits, so 789 is reported as 00789.
    const struct {
        TLandMethod Kind;
        uint32_t Bpej;
        const char *Told;
    } cases[] = {
        {TLandMethod::Bpej, 100, ""},
        {TLandMethod::Jtc, 99999, "Kód BPEJ 99999 nemá v tabulce základních cen cenu, jednotková cena pozemku je proto 0 Kč/m2."},
        {TLandMethod::Hrre, 97789, "Kód BPEJ 97789 nemá"},
        {TLandMethod::TravaHrre, 789, "Kód BPEJ 00789 nemá"},
        {TLandMethod::Bpej, 0, ""},
        {TLandMethod::Les, 99999, ""},
    };
    for (const auto &c : cases) {
        r->SetDword("BPEJ", c.Bpej);
        const std::string told = QXToUtf8(LandBpejWithoutPrice(c.Kind, *r));
        EXPECT_EQ(told.substr(0, std::strlen(c.Told)), c.Told) << c.Bpej;
        // Needed because an empty prefix matches any text: without this line an unexpected message
        // would pass.
        EXPECT_EQ(told.empty(), *c.Told == 0) << c.Bpej;
    }
}

TEST_F(LandFramesTest, CellStatesAndCaptionsFollowTheKindOfRow)
{
    // 0 leaves the cell open to the user and 1 does not; 2 occurs here only on part rows, in the
    // sheet, validated, detail and validate columns. For Hrre the area is closed on a whole parcel
    // and opens once the row is split, kinds 1 and 2. The price column stays closed because it is
    // derived from the BPEJ code.
    struct Case {
        TLandMethod Kind;
        uint8_t KindOfPart;
        bool Manual;
        std::vector<uint8_t> States; // every column of the member
    };
    const Case cases[] = {
        // LV kmen / podd díl původ výměra ověř detail ověřit BPEJ JC split
        {TLandMethod::Hrre, 0, false, {0, 0, 1, 0, 1, 1, 1, 1, 0, 0, 0, 1, 0}},
        {TLandMethod::Hrre, 1, false, {0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 0, 1, 0}},
        {TLandMethod::Hrre, 2, false, {2, 1, 1, 1, 1, 1, 0, 2, 2, 2, 0, 1, 0}},
        {TLandMethod::Hrre, 0, true, {0, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 0}},
        // the BPEJ comparison's validation button stays enabled on manual rows
        {TLandMethod::Bpej, 0, true, {0, 1, 1, 1, 1, 1, 0, 1, 1, 0, 0, 0}},
        // other land: the unit price is the user's
        {TLandMethod::Ostatni, 2, false, {2, 1, 1, 1, 1, 1, 0, 2, 2, 2, 0, 0}},
    };
    for (const Case &c : cases) {
        TQXDataObject *r = Row("1");
        r->SetByte("KindOfPart", c.KindOfPart);
        r->SetBool("IsManual", c.Manual);
        // The states must cover all columns of the member, so a column added to a sheet needs a
        // value here too.
        ASSERT_EQ(c.States.size(), LandSheetColumns(c.Kind).size());
        std::vector<uint8_t> states;
        for (int32_t col = 0; col < static_cast<int32_t>(c.States.size()); ++col)
            states.push_back(LandCellState(c.Kind, col, *r));
        EXPECT_EQ(states, c.States) << int(c.Kind) << " part " << int(c.KindOfPart) << " manual " << c.Manual;
    }
    TQXDataObject *r = Row("1");
    EXPECT_EQ(QXToUtf8(TQXString(LandValidationCaption(*r))), "Ověřit v KN");
    r->SetBool("IsValidated", true);
    EXPECT_EQ(QXToUtf8(TQXString(LandValidationCaption(*r))), "Nahlížení do KN");
    // The row is still marked as validated, so this shows that the manual flag wins and the button
    // has no text.
    r->SetBool("IsManual", true);
    EXPECT_EQ(QXToUtf8(TQXString(LandValidationCaption(*r))), "");
}

TEST_F(LandFramesTest, ValidationOfAllParcelsCollectsTheProblems)
{
    // no sheet: the message, nothing else
    Row("10");
    // Refused before anything starts: there is no "start" among the calls.
    EXPECT_FALSE(ValidateLandParcels(review.get(), Rows()));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"message Upozornění: Nejsou zadány žádné údaje o LV"}));

    Calls().clear();
    Sheet(1, "120", "Lhota");
    Sheet(2, "121", "Lhota");
    Row("11", 2);
    Row("12")->SetBool("IsManual", true);
    // The part goes in at position 2 and takes sheet 2 from the row above. The order is then 10,
    // 11, the part, the manual row 12 and 99.
    LandSplitRow(Rows(), 1); // a part without number
    Row("99")->SetString("PCPoddeleni", "2");
    EXPECT_FALSE(ValidateLandParcels(review.get(), Rows()));
    // "start 5" counts all the rows, but the manual one is not sent to the cadastre, so four calls
    // follow. Failures do not stop the run; they are gathered and shown once. The first text comes
    // from the cadastre, and the second is worded by the caller from number and subdivision, 99/2,
    // because the cadastre gave none.
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           "start 5", "validate 10 on 120 +", "validate 11 on 121 +", "validate  on 121 +",
                           "validate 99 on 120 +",
                           "problems | Parcelu nelze ověřit, protože není zadáno parcelní číslo. | "
                           "Parcela číslo 99/2 nebyla v katastru nemovitostí nalezena.",
                           "end"}));
    EXPECT_TRUE(At(0)->GetBool("IsValidated"));
    EXPECT_FALSE(review->Data.GetBool("IsValidated"));

    // without problems; a document already validated is left alone
    Calls().clear();
    // The higher position goes first, otherwise the part and the parcel 99 would no longer be at 2
    // and 4.
    Rows()->Remove(At(4));
    Rows()->Remove(At(2));
    // The manual row is still in the list and does not keep the result from being true.
    EXPECT_TRUE(ValidateLandParcels(review.get(), Rows()));
    EXPECT_EQ(Calls().back(), "end");
    Calls().clear();
    review->Data.SetBool("IsValidated", true);
    // False here means that nothing was done, not that a problem was found, and no hook is called.
    EXPECT_FALSE(ValidateLandParcels(review.get(), Rows()));
    EXPECT_TRUE(Calls().empty());
}

TEST_F(LandFramesTest, TheRowButtonValidatesOrShowsTheParcel)
{
    TQXDataObject *r = Row("10", 4);
    // There is no sheet at all yet, so the button only shows a message, which is cleared from the
    // calls below.
    EXPECT_FALSE(ValidateLandRow(review.get(), *r));
    Sheet(1, "120", "Lhota");
    Calls().clear();
    EXPECT_TRUE(ValidateLandRow(review.get(), *r)); // no sheet 4: the first
    // The first press has set "IsValidated" and "Id", so this one opens the page and does not ask
    // the cadastre again.
    EXPECT_TRUE(ValidateLandRow(review.get(), *r)); // validated now: its page
    TQXDataObject *empty = Row("");
    EXPECT_FALSE(ValidateLandRow(review.get(), *empty));
    TQXDataObject *manual = Row("13");
    manual->SetBool("IsManual", true);
    // A manual row gives false without a call or a message, and so has no line in the list below.
    EXPECT_FALSE(ValidateLandRow(review.get(), *manual));
    EXPECT_FALSE(ValidateLandRow(review.get(), *Row("99")));
    // Without a subdivision the parcel is named "99", with no slash. Single rows are validated
    // with progress as well.
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           "validate 10 on 120 +", "open page of id 10", "validate  on 120 +",
                           "message Ověření v KN: Parcelu nelze ověřit, protože není zadáno parcelní číslo.",
                           "validate 99 on 120 +",
                           "message Ověření v KN: Parcela číslo 99 nebyla v katastru nemovitostí nalezena."}));
}

} // namespace

namespace
{

TEST_F(LandFramesTest, TheDetailButtonOpensTheParcelEditor)
{
    TQXDataObject *r = Row("10", 2);
    // Without sheets the editor is not opened, and the message is the same as for validating all
    // parcels.
    EXPECT_FALSE(EditLandRow(review.get(), *r));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"message Upozornění: Nejsou zadány žádné údaje o LV"}));
    Calls().clear();
    TQXDataObject *first = Sheet(1, "120", "Lhota");
    // Different values on the two sheets show which one the parcel's "Obec" was taken from before
    // the editor opened.
    first->SetDword("Obec", 555001);
    TQXDataObject *second = Sheet(2, "121", "Lhota");
    second->SetDword("Obec", 555002);
    review->Data.SetBool("IsValidated", true);
    EXPECT_TRUE(EditLandRow(review.get(), *r));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"edit 10 of 555002 on 121"}));
    // left unvalidated: its sheet and the document are no longer validated
    EXPECT_FALSE(second->GetBool("IsValidated"));
    EXPECT_TRUE(first->GetBool("IsValidated"));
    EXPECT_FALSE(review->Data.GetBool("IsValidated"));
    // a validated row leaves the flags alone
    second->SetBool("IsValidated", true);
    r->SetBool("IsValidated", true);
    // The editor opens for a validated row too; the flags are reset only when the row is not
    // validated after it returns.
    EXPECT_TRUE(EditLandRow(review.get(), *r));
    EXPECT_TRUE(second->GetBool("IsValidated"));
}

} // namespace
