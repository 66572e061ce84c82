// A bank appraisal's outputs (the SPZ file with its XML, the report as PDF) come out the same
// whether no page or every page of the side bar was shown before them: a page shows what the
// document's own computation gives and computes nothing of its own. Each case's document is one
// whose figures an edit left behind (areas, reproduction cost, age taken from elsewhere), as a
// stored appraisal is after edits on other pages.
#include "AppraisalShapes.h"
#include "BankWindowFixture.h"
#include "ShapesInTheProgram.h"
#include "LiveAgainstFresh.h"
#include "SpzAppraisals.h"

#include "Comparative.h"
#include "Cp1250.h"
#include "FloorSheets.h"
#include "Ki.h"
#include "MBQPrehledJednotek.h"
#include "MBQRekapitulace.h"
#include "MBQVecnaFrame.h"
#include "MObjekt.h"
#include "MOceneniFrames.h"
#include "MPosudek.h"
#include "MHeaderFrame.h"
#include "MVecnaTrh.h"
#include "QXDataSeq.h"
#include "QXRegReviewHierarchy.h"
#include "QXStringEdit.h"
#include "Vyhlaska.h"
#include "MVynosTrhFrame.h"
#include "MVynosTrhFrame2.h"
#include "QXButton.h"
#include "QXContainers.h"
#include "PdfText.h"
#include "Posudek.h"
#include "RulesTestSupport.h"
#include "PrepareData.h"
#include "ProgramFolders.h"
#include "QXAppStatus.h"
#include "QXExpression.h"
#include "QXList.h"
#include "QXRichTextStore.h"
#include "QXSheet.h"
#include "SheetColumns.h"
#include "ThuUnits.h"
#include "UnitOverviewEdit.h"
#include "BankData.h"
#include "SpzWorkData.h"
#include "SpzWriter.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace appraisalshapes;

// A flat with its room, its land when given and the comparison of flats; its construction list
// not yet built.
void FlatOf(TQXReview &review, bool land)
{
    spzappraisals::Flat(review);
    if (land)
        AddLand(review);
    TQXMethod *flat = GetFirstMethodOfSectionGroup(&review, "SG_OBJEKTY");
    // its counted area from its one room, the total not yet taken from it
    TQXDataObject *room = AddRow(flat->Data, "Jednotky");
    room->SetExpression("Plocha", TQXExpression(TQXString("71,5")));
    room->SetByte("Typ_vymery", 0);
    room->SetDouble("Koeficient", 1);
    room->SetDouble("Prepoctena_plocha", 71.5);
    // the unit type's choice agrees with its text, as the page stores them
    flat->Data.SetByte("SelTyp txt", 6);
    AddComparison(review);
}

void Flat(TQXReview &review)
{
    FlatOf(review, true);
}

void FlatWithoutLand(TQXReview &review)
{
    FlatOf(review, false);
}

void EngineeringStructureWithIncompleteWear(TQXReview &review)
{
    EngineeringStructureOf(review, false);
}

// Land alone, with the comparison's stored land area of before.
void Land(TQXReview &review)
{
    spzappraisals::Land(review);
    AddLand(review);
    AddComparison(review);
}

void Farmland(TQXReview &) {}

// A house whose comparison was never shown: no coefficient defined yet, a comparable's overall
// coefficient typed in before; the comparison's page starts from the predefined coefficients.
void HouseWithANewComparison(TQXReview &review)
{
    spzappraisals::AddBuilding(review);
    AddLand(review);
    TQXMethod *compared = bankhouses::AddObject(review, "SG_POROVNANI", false, "Porovnání")->GetMethod(0);
    compared->Used = true;
    compared->Data.SetDouble("Plocha", 130);
    for (const auto &[price, kc] : {std::pair{2900000.0, 0.9}, std::pair{3400000.0, 1.1}}) {
        TQXDataObject *c = AddRow(compared->Data, "Seznam");
        c->SetDouble("Cena", price);
        c->SetDouble("Plocha", 140);
        c->SetDouble("KC", kc);
    }
}

// An apartment building under reconstruction: the current usual price above the sum of the
// units' current prices, which only the future-state page used to cap.
void ReconstructedApartmentBuilding(TQXReview &review)
{
    spzappraisals::ApartmentBuilding(review);
    // the objects the section pages would otherwise add as they open, in both states
    for (bool future : {false, true}) {
        bankhouses::AddObject(review, "SG_POZEMKY", future, "Pozemky")->GetMethod(0)->Used = true;
        bankhouses::AddObject(review, "SG_POROVNANI", future, "Porovnání")->GetMethod(0)->Used = true;
    }
    review.Data.SetDouble("Obvykla cena SS", 30000000);
    review.Data.SetDouble("Obvykla cena BS", 25000000);
}

// The same with the flat priced on the cost page at 30 000 Kč/m² and its type costing 1 % of the
// reproduction cost a year: its 67,5 m² give 2 025 000 Kč, costs of 20 250 Kč.
void ApartmentBuildingByUnitsAtCost(TQXReview &review)
{
    ApartmentBuildingByUnits(review);
    TQXDataObject &overview = *review.Data.GetDataObject("Přehled jednotek"_cz);
    dynamic_cast<TQXDataObject *>(overview.GetList("Typy bytu")->GetItem(0))->SetDouble("Naklady P", 1);
    auto *flat = dynamic_cast<TQXDataObject *>(overview.GetList("Byty")->GetItem(0));
    flat->SetDouble("JRC", 30000);
    flat->SetDouble("Opotrebeni", 20);
    RecomputeUnit(*flat, TUnitEdit::UnitPrice, false, false);
}

// A value typed into the cell of the column's role on the sheet's first row, and the cell left.
void TypeIntoFirstRow(TQXSheet &sheet, const char *role, const char *typed)
{
    sheet.FocusOnColRow(Column(&sheet, role)->Index(), 0);
    QCoreApplication::processEvents();
    ASSERT_TRUE(QApplication::focusWidget());
    QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(typed));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
}

// The first flat's area typed on "Přehled jednotek": 80 m² instead of 60.
void EnlargeTheFirstFlat(TFPosudekBar &posudek)
{
    QWidget *page = banktest::ShowSideBarPage(&posudek, "Přehled jednotek");
    auto *overview = page ? page->findChild<TFBQPrehledJednotek *>() : nullptr;
    if (!overview)
        overview = dynamic_cast<TFBQPrehledJednotek *>(page);
    ASSERT_TRUE(overview);
    TypeIntoFirstRow(*overview->BytySheet, "Plocha", "80");
}

// A development of one house with its plot and a plot of its own, the overview not yet built.
void Development(TQXReview &review)
{
    AddLand(review);
    TQXDataObject *develop = review.Data.GetDataObject("Develop");
    TQXDataObject *house = AddRow(*develop, "Domy");
    house->SetDword("Index", 1);
    house->SetString("Nazev", "RD 1");
    house->SetDouble("Rozestavenost", 40);
    for (const auto &[index, owner] : {std::pair{1u, 1u}, std::pair{2u, 0xFFFFFFFFu}}) {
        TQXDataObject *plot = AddRow(*develop, "Pozemky");
        plot->SetDword("Index", index);
        plot->SetString("PC", ("12/" + std::to_string(index)).c_str());
        plot->SetDword("Ref Stavba", owner);
        plot->SetDouble("Vymera", 600);
    }
}

class OutputsWhateverPagesShownTest : public banktest::ShapesInTheProgramTest {
public:
    struct TOutputs {
        std::string Spz, Report;
        std::string Refusal;  // why the SPZ file was not written
    };

    // The appraisal opened from its file in a folder of its own, every page of its side bar shown
    // or none, then its SPZ file and its report as PDF.
    // visit: what the user opens besides, in the appraisal's window
    TOutputs Outputs(uint16_t type, void (*fill)(TQXReview &), bool showPages, const std::string &folder,
                     const std::function<void(TFPosudekBar &)> &visit = {})
    {
        TFPosudekBar *posudek = Open(type, fill, folder);
        EXPECT_TRUE(posudek);
        if (!posudek)
            return {};
        if (showPages)
            for (int i = 0; i < posudek->SideBar()->count(); ++i) {
                const std::string caption = QXToUtf8(FromQString(posudek->SideBar()->item(i)->text()));
                EXPECT_TRUE(banktest::ShowSideBarPage(posudek, caption.c_str())) << caption;
            }
        if (visit)
            visit(*posudek);
        TOutputs out;
        Boxes.clear();
        Window->Action(QStringLiteral("ExportSPZ"))->trigger();
        QCoreApplication::processEvents();
        const std::string base = Docs() + folder + "/ZP_077@2026_123_2026";
        out.Spz = fs::exists(base + ".spz") ? testsupport::ReadFileBytes(base + ".spz") : std::string();
        out.Refusal = out.Spz.empty() ? ::testing::PrintToString(Boxes) : std::string();
        apptest::PlatformNotices notices;
        notices.Start();
        Window->Action(QStringLiteral("MPDF"))->trigger();
        notices.Stop();
        EXPECT_TRUE(fs::exists(base + ".pdf")) << notices.Last();
        if (fs::exists(base + ".pdf"))
            out.Report = testsupport::PdfText(base + ".pdf");
        return out;
    }

    // The appraisal opened from its file; its window.
    TFPosudekBar *Open(uint16_t type, void (*fill)(TQXReview &), const std::string &folder)
    {
        apptest::CloseDocumentWindows(*Window);
        fs::create_directories(Docs() + folder);
        auto review = spzappraisals::Appraisal(Docs() + folder, type, State);
        fill(*review);
        Complete(*review);
        review->WriteToFile(review->FileName);
        // VALMERO_SCREENSHOTS=<folder> keeps the appraisal there, to be walked in the program
        if (const char *keep = std::getenv("VALMERO_SCREENSHOTS"))
            fs::copy_file(QXToUtf8(review->FileName), fs::path(keep) / (folder + ".pos"),
                          fs::copy_options::overwrite_existing);
        Window->ValApplication().OpenDocument(review->FileName);
        QCoreApplication::processEvents();
        return dynamic_cast<TFPosudekBar *>(Window->ValApplication().ActiveWindow());
    }

    uint32_t State = 0;  // "Typ stavby" of the appraisals opened
};

// Whole crowns with blanks between thousands, as the status bar shows them.
std::string Crowns(double value)
{
    std::string figure = std::to_string(std::llround(value));
    for (int at = static_cast<int>(figure.size()) - 3; at > 0; at -= 3)
        figure.insert(static_cast<size_t>(at), " ");
    return figure;
}

// The value of a record of an SPZ file ("<tag padded>value"); empty when the file has none.
std::string SpzRecord(const std::string &spz, const char *tag)
{
    std::string name = tag;
    name.resize(18, ' ');
    const size_t at = spz.find("<" + name + ">");
    if (at == std::string::npos)
        return std::string();
    const size_t from = at + name.size() + 2;
    size_t end = from;
    while (end < spz.size() && spz[end] != '<' && spz[end] != '\r' && spz[end] != '\n')
        ++end;
    return spz.substr(from, end - from);
}

// Where two outputs part, with some text of each around it.
std::string FirstDifference(const std::string &a, const std::string &b)
{
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    if (at == a.size() && at == b.size())
        return std::string();
    const size_t from = at > 80 ? at - 80 : 0;
    return "at " + std::to_string(at) + ":\n  no page:    " + a.substr(from, 200) + "\n  every page: " + b.substr(from, 200);
}

TEST_F(OutputsWhateverPagesShownTest, EveryPageShownChangesNoOutput)
{
    const struct {
        const char *Name;
        uint16_t Type;
        void (*Fill)(TQXReview &);
        bool Exported;  // the flat and the land are not complete for the bank's check: refused both ways
    } cases[] = {
        {"house", 0, &House, true},
        {"flat", 3, &Flat, false},
        {"land", 5, &Land, false},
        {"farmland", 99, &Farmland, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const TOutputs none = Outputs(c.Type, c.Fill, false, std::string(c.Name) + "-none");
        const TOutputs every = Outputs(c.Type, c.Fill, true, std::string(c.Name) + "-every");
        EXPECT_EQ(none.Spz.empty(), !c.Exported) << none.Refusal;
        ASSERT_FALSE(none.Report.empty());
        EXPECT_EQ(none.Refusal, every.Refusal);
        EXPECT_EQ(none.Spz, every.Spz) << FirstDifference(none.Spz, every.Spz);
        EXPECT_EQ(none.Report, every.Report) << FirstDifference(none.Report, every.Report);
    }
}

// The pages that used to write as they opened: the comparison's default coefficients, the unit sums
// of a building under reconstruction with its future state, a developer project's overview.
TEST_F(OutputsWhateverPagesShownTest, RecapitulationAndComparisonPagesShownChangeNoOutput)
{
    const struct {
        const char *Name;
        uint16_t Type;
        uint32_t State;
        void (*Fill)(TQXReview &);
    } cases[] = {
        {"new comparison", 0, 0, &HouseWithANewComparison},
        {"reconstruction", 6, 2, &ReconstructedApartmentBuilding},
        {"development", 81, 1, &Development},
        {"units by income", 106, 0, &ApartmentBuildingByUnits},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        State = c.State;
        const TOutputs none = Outputs(c.Type, c.Fill, false, std::string(c.Name) + "-none");
        const TOutputs every = Outputs(c.Type, c.Fill, true, std::string(c.Name) + "-every");
        ASSERT_FALSE(none.Report.empty());
        EXPECT_EQ(none.Refusal, every.Refusal);
        EXPECT_EQ(none.Spz, every.Spz) << FirstDifference(none.Spz, every.Spz);
        EXPECT_EQ(none.Report, every.Report) << FirstDifference(none.Report, every.Report);
    }
    State = 0;
}

// A flat whose document has no land: its land page shown adds no valuation of land (it would be
// used and empty), the page's first edit does.
TEST_F(OutputsWhateverPagesShownTest, ALandPageShownAddsNoLandUntilItsFirstEdit)
{
    const TOutputs none = Outputs(3, &FlatWithoutLand, false, "flat-noland-none");
    const TOutputs every = Outputs(3, &FlatWithoutLand, true, "flat-noland-every");
    ASSERT_FALSE(none.Report.empty());
    EXPECT_EQ(none.Refusal, every.Refusal);
    EXPECT_EQ(none.Spz, every.Spz) << FirstDifference(none.Spz, every.Spz);
    EXPECT_EQ(none.Report, every.Report) << FirstDifference(none.Report, every.Report);

    auto *review = dynamic_cast<TQXReview *>(Window->ValApplication().ActiveDocument());
    ASSERT_TRUE(review);
    auto *posudek = dynamic_cast<TFPosudekBar *>(Window->ValApplication().ActiveWindow());
    ASSERT_TRUE(posudek);
    EXPECT_EQ(GetFirstMethodOfSectionGroup(review, "SG_POZEMKY"), nullptr);
    QWidget *page = banktest::ShowSideBarPage(posudek, "Pozemky");
    ASSERT_TRUE(page);
    auto *land = dynamic_cast<TFVecnaTrh *>(page);
    ASSERT_TRUE(land);
    EXPECT_EQ(GetFirstMethodOfSectionGroup(review, "SG_POZEMKY"), nullptr);
    TQXStringEdit *name = land->FHeaderFrame1->QXStringEdit1;
    name->setText(QStringLiteral("Pozemek pod domem"));
    name->SetData(nullptr, sopUser);
    EXPECT_EQ(GetFirstMethodOfSectionGroup(review, "SG_POZEMKY"), land->Method());
}

// A name typed on the land page of a flat without land and left with the caret still in it, by
// choosing another page, is kept: the land joins the document with the name.
TEST_F(OutputsWhateverPagesShownTest, ANameTypedOnANewLandPageIsKeptWhenAnotherPageIsChosen)
{
    Outputs(3, &FlatWithoutLand, false, "flat-noland-typed");
    auto *review = dynamic_cast<TQXReview *>(Window->ValApplication().ActiveDocument());
    ASSERT_TRUE(review);
    auto *posudek = dynamic_cast<TFPosudekBar *>(Window->ValApplication().ActiveWindow());
    ASSERT_TRUE(posudek);
    auto *land = dynamic_cast<TFVecnaTrh *>(banktest::ShowSideBarPage(posudek, "Pozemky"));
    ASSERT_TRUE(land);
    TQXStringEdit *name = land->FHeaderFrame1->QXStringEdit1;
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Zahrada"));
    ASSERT_TRUE(banktest::ShowSideBarPage(posudek, "Rekapitulace"));
    QCoreApplication::processEvents();
    TQXMethod *method = GetFirstMethodOfSectionGroup(review, "SG_POZEMKY");
    ASSERT_TRUE(method);
    ASSERT_TRUE(method->Object);
    EXPECT_NE(QXToUtf8(method->Object->Data.GetString("Name")).find("Zahrada"), std::string::npos)
        << QXToUtf8(method->Object->Data.GetString("Name"));
}

// Opening the window of an engineering structure whose Ki class its list lacks changes no output:
// the computation takes the list's first class, the window only shows it; nor does it when the
// wear lacks a lifetime: the wear frame shows a percentage, the report prints the computation's.
TEST_F(OutputsWhateverPagesShownTest, OpeningAnEngineeringStructureChangesNoOutput)
{
    const auto openStructure = [this](TFPosudekBar &posudek) {
        ASSERT_TRUE(banktest::ShowSideBarPage(&posudek, "Věcná hodnota"));
        auto *summary = dynamic_cast<TFOceneniFrame *>(posudek.CurrentPage());
        ASSERT_TRUE(summary);
        TQXDataSeq *buildings = summary->List(0);
        ASSERT_GE(buildings->topLevelItemCount(), 2);
        Q_EMIT buildings->itemDoubleClicked(buildings->topLevelItem(0), 1);
        QCoreApplication::processEvents();
        auto *objekt = dynamic_cast<TFObjekt *>(Window->ValApplication().ActiveWindow());
        ASSERT_TRUE(objekt);
        EXPECT_EQ(QXToUtf8(objekt->GetMethod()->Variant->Id), "Ing stavba BQK");
        objekt->CloseWindow();
        QCoreApplication::processEvents();
        EXPECT_EQ(Window->ValApplication().ActiveWindow(), dynamic_cast<TQXAppWindow *>(&posudek));
    };
    for (const auto &[fill, folder] : {std::pair{&EngineeringStructure, std::string("ing")},
                                       std::pair{&EngineeringStructureWithIncompleteWear, std::string("ing-worn")}}) {
        SCOPED_TRACE(folder);
        const TOutputs none = Outputs(50, fill, false, folder + "-none");
        const TOutputs opened = Outputs(50, fill, false, folder + "-opened", openStructure);
        ASSERT_FALSE(none.Report.empty());
        EXPECT_EQ(none.Refusal, opened.Refusal);
        EXPECT_EQ(none.Spz, opened.Spz) << FirstDifference(none.Spz, opened.Spz);
        EXPECT_EQ(none.Report, opened.Report) << FirstDifference(none.Report, opened.Report);
    }
}

// What a page changes beyond the control the user typed in shows on the status bar at once, not
// after the next edit: the rents "Přepočítat údaje podle analýzy tržního nájemného" recomputes, a
// rent row's yearly rent derived from its typed area, a unit's yearly rent derived from its
// monthly rent typed in the income-by-units sheet.
TEST_F(OutputsWhateverPagesShownTest, WhatAPageDerivesShowsOnTheStatusBar)
{
    const struct {
        const char *Name;
        uint16_t Type;
        void (*Fill)(TQXReview &);
        void (*Act)(TQXReview &, QWidget &page);
    } cases[] = {
        {"rents by the analysis", 0, &House,
         [](TQXReview &review, QWidget &page) {
             review.Data.GetDataObject("Analyza")->SetDouble("Obvykle najemne obytne", 3000);
             auto *frame = page.findChild<TFVynosTrhFrame *>();
             ASSERT_TRUE(frame);
             frame->QXButton2->click();
         }},
        // the yearly rent the row derives from its area typed in the rent sheet
        {"a rent row's area", 0, &House,
         [](TQXReview &, QWidget &page) {
             auto *frame = page.findChild<TFVynosTrhFrame *>();
             ASSERT_TRUE(frame);
             TypeIntoFirstRow(*frame->QXSheet1, "Vymera", "150");
         }},
        // 15 000 Kč a month over 63,75 m²: 180 000 × 0,95 − 6 375 = 164 625 Kč a year
        {"a unit's monthly rent", 106, &ApartmentBuildingByUnits,
         [](TQXReview &, QWidget &page) {
             auto *frame = page.findChild<TFVynosTrhFrame2 *>();
             ASSERT_TRUE(frame);
             TypeIntoFirstRow(*frame->BytySheet, "MN", "15000");
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TFPosudekBar *posudek = Open(c.Type, c.Fill, "derived");
        ASSERT_TRUE(posudek);
        auto *review = dynamic_cast<TQXReview *>(Window->ValApplication().ActiveDocument());
        ASSERT_TRUE(review);
        QWidget *page = banktest::ShowSideBarPage(posudek, "Výnosová metoda");
        ASSERT_TRUE(page);
        const double before = review->Data.GetDouble("Vynosova SS");
        c.Act(*review, *page);
        QCoreApplication::processEvents();
        const double after = review->Data.GetDouble("Vynosova SS");
        ASSERT_NE(before, after);
        const std::string panels = apptest::StatusPanelTexts(*Window);
        EXPECT_NE(panels.find("Vynos = " + Crowns(after) + " Kč"), std::string::npos) << panels;
    }
}

// A figure an output reads follows an input changed on another page while the window that
// computes it on its own edits is never shown: in the document (which the recapitulation
// shows), on the status bar right after the edit, and in the SPZ file.
TEST_F(OutputsWhateverPagesShownTest, AFigureFollowsAnInputChangedOnAnotherPage)
{
    const struct {
        const char *Name;
        uint16_t Type;
        void (*Fill)(TQXReview &);
        void (*Change)(TFPosudekBar &);
        const char *Item;     // the document's figure
        const char *Panel;    // its status bar panel
        const char *SpzTag;
        double Figure;
    } cases[] = {
        // the flat's income value: 83,75 m² × 2 258,82 × 0,95 − 8 375 = 171 342 Kč at 5 %
        {"unit income after its area", 106, &ApartmentBuildingByUnits, &EnlargeTheFirstFlat, "Vynosova SS", "Vynos",
         "fd_ss_vynhod", 3426840},
        // 87,5 m² at 30 000 Kč: 2 625 000 Kč, 1 % of it and 8 375: costs of 34 625 Kč;
        // 189 176 × 0,95 − 34 625 = 145 092 Kč at 5 %
        {"unit income after its area, its costs by its reproduction cost", 106, &ApartmentBuildingByUnitsAtCost,
         &EnlargeTheFirstFlat, "Vynosova SS", "Vynos", "fd_ss_vynhod", 2901840},
        // the flat's 87,5 m² at 30 000 Kč, worn 20 %: 2 100 000 Kč; with the other units' 18 630 000
        {"building of its units after a unit's area", 106, &ApartmentBuildingByUnitCosts<1>, &EnlargeTheFirstFlat,
         "Vecna celkem SS", "VH celk.", "fd_ss_vechod", 20730000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        std::string panels;
        double figure = NAN;
        const TOutputs out = Outputs(c.Type, c.Fill, false, "figure", [&](TFPosudekBar &posudek) {
            c.Change(posudek);
            panels = apptest::StatusPanelTexts(*Window);
            figure = posudek.Review()->Data.GetDouble(c.Item);
        });
        EXPECT_DOUBLE_EQ(figure, c.Figure);
        EXPECT_NE(panels.find(std::string(c.Panel) + " = " + Crowns(c.Figure) + " Kč"), std::string::npos) << panels;
        ASSERT_FALSE(out.Spz.empty()) << out.Refusal;
        EXPECT_EQ(SpzRecord(out.Spz, c.SpzTag), std::to_string(std::llround(c.Figure)));
    }
}

// A unit's cost figures follow its area typed on "Přehled jednotek" with the cost page never
// shown: in the document, in the recapitulation's cost column, in the SPZ file's unit list and
// in the unit's own SPZ file; the cost page shown afterwards changes none of them.
TEST_F(OutputsWhateverPagesShownTest, AUnitsCostFollowsItsAreaTypedOnTheOverview)
{
    const struct {
        const char *Name;
        void (*Fill)(TQXReview &);
    } cases[] = {
        {"building of its units", &ApartmentBuildingByUnitCosts<1>},
        {"building by its volume", &ApartmentBuildingByUnitCosts<0>},
    };
    // 87,5 m² at 30 000 Kč: 2 625 000 Kč, worn 20 %: 2 100 000 Kč
    const double rc = 2625000, vhb = 2100000;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TQXDataObject *flat = nullptr;
        std::string recapCell, panels, building;
        const TOutputs out = Outputs(106, c.Fill, false, "unitcost", [&](TFPosudekBar &posudek) {
            TQXDataObject &d = posudek.Review()->Data;
            flat = dynamic_cast<TQXDataObject *>(d.GetDataObject("Přehled jednotek"_cz)->GetList("Byty")->GetItem(0));
            ASSERT_EQ(flat->GetDouble("RC"), 2025000);
            EnlargeTheFirstFlat(posudek);
            EXPECT_EQ(flat->GetDouble("RC"), rc);
            EXPECT_EQ(flat->GetDouble("VHB"), vhb);
            EXPECT_EQ(flat->GetDouble("VHS"), vhb);
            auto *recap = dynamic_cast<TFBQRekapitulace *>(banktest::ShowSideBarPage(&posudek, "Rekapitulace"));
            ASSERT_TRUE(recap);
            TQXSheet *sheet = recap->UnitSheets[0];
            TQXSheetModel &model = sheet->Model();
            int32_t column = 0;
            while (column < model.ColCnt() && QXToUtf8(sheet->Columns()[column]->Reference) != "VHS")
                ++column;
            ASSERT_LT(column, model.ColCnt());
            model.ComputeCellText(0, column, glmView);
            recapCell = QXToUtf8(model.GetLine(0)->Cell(column, model.ColCnt())->Text);
            panels = apptest::StatusPanelTexts(*Window);
            auto *cost = dynamic_cast<TFVecnaTrh *>(banktest::ShowSideBarPage(&posudek, "Věcná hodnota"));
            ASSERT_TRUE(cost);
            auto *frame = dynamic_cast<TFBQVecnaFrame *>(cost->MethodFrame());
            ASSERT_TRUE(frame);
            frame->QXPageControl1->setCurrentWidget(frame->UnitsPage);
            QCoreApplication::processEvents();
            EXPECT_EQ(apptest::StatusPanelTexts(*Window), panels);
        });
        ASSERT_TRUE(flat);
        EXPECT_EQ(flat->GetDouble("RC"), rc);
        EXPECT_EQ(flat->GetDouble("VHS"), vhb);
        std::erase_if(recapCell, [](char ch) { return ch == ' ' || ch == '\xa0' || ch == '\xc2'; });
        EXPECT_EQ(recapCell.substr(0, 7), "2100000") << recapCell;
        ASSERT_FALSE(out.Spz.empty()) << out.Refusal;
        EXPECT_EQ(SpzRecord(out.Spz, "pr_bj_cena1"), "2100000");
        const std::string unitFile = Docs() + "unitcost/ZP_077@2026_123_2026_BJ&1234_1.spz";
        ASSERT_TRUE(fs::exists(unitFile));
        EXPECT_EQ(SpzRecord(testsupport::ReadFileBytes(unitFile), "fd_ss_vechod"), "2100000");
    }
}

// A unit's area typed on "Přehled jednotek" moves the units' comparison at once, its page never
// shown: the document's PH, the status bar and the SPZ file give the figure the reopened
// document computes.
TEST_F(OutputsWhateverPagesShownTest, TheUnitsComparisonFollowsAUnitsAreaTypedOnTheOverview)
{
    double before = NAN, after = NAN, reopened = NAN;
    std::string panels;
    const TOutputs out = Outputs(106, &ApartmentBuildingOfUnits, false, "unitcompared", [&](TFPosudekBar &posudek) {
        TQXReview &review = *posudek.Review();
        before = review.Data.GetDouble("Porovnavaci SS");
        EnlargeTheFirstFlat(posudek);
        after = review.Data.GetDouble("Porovnavaci SS");
        panels = apptest::StatusPanelTexts(*Window);
        reopened = livefresh::Reopened(review)->Data.GetDouble("Porovnavaci SS");
    });
    EXPECT_GT(after, before);
    EXPECT_EQ(after, reopened);
    EXPECT_NE(panels.find("PH = " + Crowns(reopened) + " Kč"), std::string::npos) << panels;
    ASSERT_FALSE(out.Spz.empty()) << out.Refusal;
    EXPECT_EQ(SpzRecord(out.Spz, "fd_ss_porhod"), std::to_string(std::llround(reopened)));
}

}  // namespace
