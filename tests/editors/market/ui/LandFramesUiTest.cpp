// The land method frames in the object window of a bank document: each member's sheet and
// method area, the ownership-sheet choices, a split through the row button, and the values
// derived as the user types a soil unit.
#include "BankReview.h"
#include "Cp1250.h"
#include "HookGuard.h"
#include "MAGIndexFrame.h"
#include "MAGJTCSrovPoz.h"
#include "MAGLes.h"
#include "MBuildingFrames.h"
#include "MMainWindow.h"
#include "MObjekt4Multi.h"
#include "MZPBremenaFrame.h"
#include "MarketUi.h"
#include "MarketUiTestSupport.h"
#include "ModulesFrames.h"
#include "Posudek.h"
#include "QXButton.h"
#include "QXDataClass.h"
#include "QXCheckBox.h"
#include "QXGroupBox.h"
#include "QXSelection.h"
#include "QXDoubleEdit.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QuickValues.h"
#include "QXListView.h"
#include "QXRegReviewHierarchy.h"
#include "QXSheet.h"
#include "QXStringEdit.h"
#include "RPForm.h"
#include "RulesTestSupport.h"
#include "ShellRegistry.h"
#include "volby.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{

using marketuitest::Settle;

struct LandFramesUiTest : ::testing::Test {
    static void SetUpTestSuite()
    {
        TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
        RegisterMarketFrames();
        // the ownership share comes from the cost editors, as the program registers them
        RegisterCostSubFrames();
    }
    ~LandFramesUiTest() override
    {
        Window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FreeOptions();
    }
    // The object in the bank's section whose descriptor offers the variant, with only its method
    // of that descriptor (switched to the variant), so that the window shows it.
    static TQXMethod *Place(TQXObject &object, TQXMVariant *variant)
    {
        for (TQXMSection *section : GetBQReview()->Sections)
            for (TQXMethodDesc *d : section->Descriptors)
                for (TQXMVariant *v : d->Variants)
                    if (v == variant) {
                        object.SetSection(section);
                        for (uint16_t i = 0; i < object.GetMethodCount(); ++i)
                            if (TQXMethod *m = object.GetMethod(i); m->Descriptor == d) {
                                m->SetVariant(variant);
                                object.Methods()->Extract(m);
                                object.Methods()->Clear();
                                object.Methods()->Insert(m);
                                return m;
                            }
                    }
        ADD_FAILURE() << "no bank section offers " << variant->Id.ToCharPtr();
        return nullptr;
    }
    TAGLandMainFrame *Open(TLandMethod kind)
    {
        Window.reset();
        Review = std::make_unique<TQXReview>(GetBQReview());
        for (uint32_t id : {1u, 2u}) {
            auto *sheet = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_LV"));
            Review->Data.GetList("Listy vlastnictvi")->Insert(sheet);
            sheet->SetDword("Id", id);
            sheet->SetString("Název"_cz, std::to_string(119 + id).c_str());
            sheet->SetString("KU TXT", "Lhota");
        }
        auto object = std::make_unique<TQXObject>();
        object->Review = Review.get();
        Method = Place(*object, GetLandVariant(kind));
        TQXObject *raw = object.get();
        Review->Objects()->Insert(object.release());
        if (!Method)
            return nullptr;
        TQXDataObject *parcel = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_LV_POZEMEK"));
        Method->Data.GetList("Pozemky")->Insert(parcel);
        parcel->SetDword("IdxLV", 1);
        parcel->SetString("PCKmen", "1250");
        parcel->SetDword("Vymera", 5400);
        parcel->SetDword("BPEJ", 100);
        parcel->SetWord("Stari", 12);
        parcel->SetByte("Druh", 1);
        TFObjekt4Multi::SetPendingObject(raw);
        Window.reset(CreateForm<TFObjekt4Multi>());
        Window->resize(1100, 900);
        Window->show();
        Settle();
        return Window->findChild<TAGLandMainFrame *>();
    }
    void Shot(const char *name)
    {
        if (const char *folder = std::getenv("VALMERO_FRAME_SHOTS"))
            Window->grab().save(QString::fromUtf8(folder) + QStringLiteral("/") + QString::fromLatin1(name) +
                                QStringLiteral(".png"));
    }

    std::unique_ptr<TQXReview> Review;
    TQXMethod *Method = nullptr;
    std::unique_ptr<TFObjekt4Multi> Window;
};

TEST_F(LandFramesUiTest, EachMethodShowsItsFrame)
{
    struct Case {
        TLandMethod Kind;
        const char *Shot;
        bool Coefficients, Comparables, Hint;
    };
    const Case cases[] = {
        {TLandMethod::Jtc, "land-jtc", true, true, false},
        {TLandMethod::Bpej, "land-bpej", true, false, false},
        {TLandMethod::Hrre, "land-hrre", true, false, false},
        {TLandMethod::TravaHrre, "land-grass", true, false, false},
        {TLandMethod::Vinice, "land-vineyard", false, false, true},
        {TLandMethod::Chmelnice, "land-hops", false, false, true},
        {TLandMethod::Sad, "land-orchard", false, false, true},
        {TLandMethod::Les, "land-forest", false, false, false},
        {TLandMethod::Ostatni, "land-other", false, false, false},
    };
    for (const Case &c : cases) {
        TAGLandMainFrame *frame = Open(c.Kind);
        ASSERT_NE(frame, nullptr) << c.Shot;
        EXPECT_EQ(frame->Method(), c.Kind);
        EXPECT_EQ(frame->QXSheet3->Columns().Count(), static_cast<int32_t>(LandSheetColumns(c.Kind).size()));
        ASSERT_EQ(frame->IndexFrame != nullptr, c.Coefficients) << c.Shot;
        // the stored choices are shown: a comparison starts at B "do 2 km" (5) and G "není" (4), the
        // yield methods at the first row of each
        const bool yield = c.Kind == TLandMethod::Hrre || c.Kind == TLandMethod::TravaHrre;
        if (frame->IndexFrame) {
            for (const auto &[group, choice] : {std::pair{0, yield ? 1 : 5}, std::pair{5, yield ? 1 : 4}})
                EXPECT_EQ(frame->IndexFrame->Groups[group]->GetCurSel(), choice) << c.Shot << " group " << group;
            // G stands right of B only beside the comparable parcels; elsewhere one column
            EXPECT_EQ(frame->IndexFrame->Groups[5]->x() > 0, c.Kind == TLandMethod::Jtc) << c.Shot;
        }
        EXPECT_EQ(frame->QXListView1 != nullptr, c.Comparables) << c.Shot;
        EXPECT_EQ(frame->HintText != nullptr, c.Hint) << c.Shot;
        EXPECT_EQ(frame->GetData(), &Method->Data) << c.Shot;
        // the sub-frames edit the method's share and easement
        EXPECT_EQ(frame->FVPodilFrame1->GetData(), Method->Data.GetDataObject("VPodil")) << c.Shot;
        EXPECT_EQ(frame->FZPBremenaFrame1->GetData(), Method->Data.GetDataObject("VBremena")) << c.Shot;
        EXPECT_EQ(frame->ValidateButton->objectName(),
                  c.Kind == TLandMethod::Jtc ? QStringLiteral("QXButton4") : QStringLiteral("QXButton2"));
        // the split button adds a part below the parcel
        frame->SheetButtonClick(0, LandColumnIndex(c.Kind, TLandColumn::Split));
        Settle();
        TQXList *rows = Method->Data.GetList("Pozemky");
        ASSERT_EQ(rows->GetSize(), 2) << c.Shot;
        EXPECT_EQ(dynamic_cast<TQXDataObject *>(rows->GetItem(1))->GetByte("KindOfPart"), 2);
        Shot(c.Shot);
    }
}

// Each coefficient the page offers beside an option is the one the method computes with (and
// the report prints) for that choice.
TEST_F(LandFramesUiTest, TheCoefficientsShownAreTheOnesComputed)
{
    for (TLandMethod kind : {TLandMethod::Jtc, TLandMethod::Bpej, TLandMethod::Hrre, TLandMethod::TravaHrre}) {
        TAGLandMainFrame *frame = Open(kind);
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(frame->IndexFrame, nullptr);
        int options = 0;
        for (uint16_t group = 0; group < 7; ++group)
            for (TQXRadioButton *radio : frame->IndexFrame->Groups[group]->findChildren<TQXRadioButton *>()) {
                if (radio->objectName().startsWith(QStringLiteral("Own")))
                    continue;
                QLabel *shown = nullptr;
                for (QLabel *label : frame->IndexFrame->Groups[group]->findChildren<QLabel *>())
                    if (label->x() > radio->geometry().right() && std::abs(label->y() - radio->y()) < 5)
                        shown = label;
                ASSERT_NE(shown, nullptr) << radio->text().toStdString();
                QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
                Settle();
                TQuickValues values;
                Method->Calc(values);
                EXPECT_DOUBLE_EQ(Method->Result.GetDouble("K", group), shown->text().toDouble())
                    << static_cast<int>(kind) << " " << radio->text().toStdString();
                ++options;
            }
        EXPECT_EQ(options, 17);
    }
}

// In a desktop font wider than the one the sheet was laid out for (DejaVu Sans where Arial is
// missing) the split button of the parcel being edited shows its caption whole.
TEST_F(LandFramesUiTest, TheSplitButtonShowsItsWholeCaptionInAWideFont)
{
    const QFont before = QApplication::font();
    QFont wide = before;
    wide.setFamilies({QStringLiteral("DejaVu Sans")});
    QApplication::setFont(wide);
    for (TLandMethod kind : {TLandMethod::Jtc, TLandMethod::Bpej}) {
        TAGLandMainFrame *frame = Open(kind);
        ASSERT_NE(frame, nullptr);
        const QString caption = QString::fromUtf8(kind == TLandMethod::Jtc ? "Rozdělit pozemky" : "Rozdělit pozemek");
        SCOPED_TRACE(caption.toStdString());
        frame->QXSheet3->FocusOnColRow(LandColumnIndex(kind, TLandColumn::Stem), 0);
        Settle();
        TQXButton *button = nullptr;
        for (TQXButton *b : frame->QXSheet3->findChildren<TQXButton *>())
            if (b->isVisible() && b->text() == caption)
                button = b;
        ASSERT_TRUE(button);
        EXPECT_GE(button->width(), button->sizeHint().width()) << "caption cut";
    }
    Window.reset();
    QApplication::setFont(before);
}

TEST_F(LandFramesUiTest, TheSheetOffersTheDocumentsOwnershipSheets)
{
    TAGLandMainFrame *frame = Open(TLandMethod::Hrre);
    ASSERT_NE(frame, nullptr);
    const SelItem *table = nullptr;
    frame->QXSheet3->Events().OnSelectionSetParams(frame->QXSheet3, 0, 0, "", table);
    ASSERT_NE(table, nullptr);
    // "Multi LV" 0: the first sheet only
    EXPECT_EQ(QXToUtf8(TQXString(table[0].text)), "LV: 120, k.ú. Lhota");
    EXPECT_EQ(table[1].id, SEL_TABLE_END);
    // before a sheet is chosen the cell is empty
    const int32_t lv = LandColumnIndex(TLandMethod::Hrre, TLandColumn::Lv);
    EXPECT_EQ(QXToUtf8(frame->QXSheet3->Model().SelectionCellText(0, lv, 0)).find_first_not_of(' '), std::string::npos);
    EXPECT_EQ(QXToUtf8(frame->QXSheet3->Model().SelectionCellText(0, lv, table[0].id)), "120");
    // a typed soil unit gives the row its HRRE and unit price
    TQXDataObject *row = frame->QXSheet3->GetRowDataObject(0);
    ASSERT_NE(row, nullptr);
    row->SetDword("BPEJ", 100);
    frame->QXSheet3->Events().OnDataChanged(frame->QXSheet3, 0, LandColumnIndex(TLandMethod::Hrre, TLandColumn::Bpej),
                                            "");
    EXPECT_DOUBLE_EQ(row->GetDouble("JC"), 15.35);
    EXPECT_NEAR(row->GetDouble("HRRE"), 0.9459, 1e-12);
}

// The cadastre, the parcel editor and the split change the parcels without a control of the
// frame: each reports the change, so the value follows and the document is saved; showing a
// validated parcel's page changes nothing and reports nothing.
TEST_F(LandFramesUiTest, ParcelsChangedByTheRowButtonsAreReported)
{
    testsupport::HookGuard hooks;
    TLandCadastre cadastre;
    cadastre.Validate = [](TQXDataObject &parcel, TQXDataObject &, TQXString &error, bool) {
        if (parcel.GetString("PCKmen").IsEmpty()) {
            error = "Parcelu nelze ověřit, protože není zadáno parcelní číslo."_cz;
            return false;
        }
        parcel.SetDword("Vymera", 6000);
        parcel.SetBool("IsValidated", true);
        return true;
    };
    cadastre.ParcelPage = [](const TQXString &) { return std::string("page"); };
    cadastre.OpenUrl = [](const std::string &) { return true; };
    cadastre.EditParcel = [](TQXDataObject &parcel, TQXDataObject &) { parcel.SetDword("Vymera", 7000); };
    cadastre.ShowProblems = [](const std::vector<TQXString> &) {};
    LandCadastre().Set(cadastre);
    marketuitest::ReportedChanges reported;

    TAGLandMainFrame *frame = Open(TLandMethod::Les);
    ASSERT_NE(frame, nullptr);
    const auto reports = [&] { return reported.By(frame); };
    TQXDataObject *row = frame->QXSheet3->GetRowDataObject(0);
    ASSERT_NE(row, nullptr);
    const struct {
        TLandColumn Button;
        long Reports;
        uint32_t Area;
    } steps[] = {
        {TLandColumn::Validate, 1, 6000}, // the cadastre fills the parcel in
        {TLandColumn::Validate, 1, 6000}, // validated: only its page
        {TLandColumn::Detail, 2, 7000},
        {TLandColumn::Split, 3, 7000},
    };
    for (const auto &s : steps) {
        frame->SheetButtonClick(0, LandColumnIndex(TLandMethod::Les, s.Button));
        Settle();
        EXPECT_EQ(reports(), s.Reports) << static_cast<int>(s.Button);
        EXPECT_EQ(row->GetDword("Vymera"), s.Area) << static_cast<int>(s.Button);
    }
    // all parcels: the parcel is filled in again (the part without a number fails)
    frame->ValidateAllClick();
    EXPECT_EQ(reports(), 4);
    EXPECT_EQ(row->GetDword("Vymera"), 6000u);
}

// The share sub-frame follows the easement sub-frame without a gap for its hidden rows.
TEST_F(LandFramesUiTest, TheShareFollowsTheEasementAsItGrows)
{
    TAGLandMainFrame *frame = Open(TLandMethod::Les);
    ASSERT_NE(frame, nullptr);
    TFZPBremenaFrame *easement = frame->FZPBremenaFrame1;
    const auto below = [&] { return frame->FVPodilFrame1->y() - (easement->y() + easement->height()); };
    const int noEasement = easement->height();
    EXPECT_EQ(below(), 4);
    EXPECT_FALSE(easement->QXDoubleEdit1->isVisibleTo(frame));
    EXPECT_LE(noEasement, easement->QXDoubleEdit1->y());
    easement->QXCheckBox1->click();
    Settle();
    EXPECT_TRUE(easement->QXDoubleEdit1->isVisibleTo(frame));
    EXPECT_GE(easement->height(), easement->QXSelection1->y() + easement->QXSelection1->height());
    EXPECT_EQ(below(), 4);
    easement->QXCheckBox1->click();
    Settle();
    EXPECT_EQ(easement->height(), noEasement);
    EXPECT_EQ(below(), 4);
}

// An edition without the cost editors: the easement sub-frame ends the content.
TEST_F(LandFramesUiTest, WithoutTheCostEditorsTheShareIsLeftOut)
{
    testsupport::HookGuard hooks;
    ShellRegistry().CostSubFrames.Set({});
    TAGLandMainFrame *frame = Open(TLandMethod::Les);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->FVPodilFrame1, nullptr);
    TFZPBremenaFrame *easement = frame->FZPBremenaFrame1;
    EXPECT_EQ(easement->parentWidget()->height(), easement->y() + easement->height() + 4);
}

TEST_F(LandFramesUiTest, TheComparableParcelsListShowsFiveDigitSoilUnitsAndTwoDecimals)
{
    TAGLandMainFrame *frame = Open(TLandMethod::Jtc);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->QXListView1, nullptr);
    TQXDataObject *parcel = rulestest::AddRow(Method->Data, "Srov_pozemky",
                                              TQXDataClass::FindDataClass("DC_AG_SROVNAVACI_POZEMEK"));
    parcel->SetString("Nazev", "Za humny");
    parcel->SetString("PC", "123/4");
    parcel->SetDword("KKU", 610186);
    parcel->SetDword("BPEJ", 112);
    parcel->SetDouble("JC", 11.234);
    parcel->SetDouble("JCS", 1250);
    frame->QXListView1->GetData();
    ASSERT_EQ(frame->QXListView1->topLevelItemCount(), 1);
    QStringList shown;
    for (int c = 0; c < 6; ++c)
        shown << frame->QXListView1->topLevelItem(0)->text(c);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Za humny"), QStringLiteral("123/4"), QStringLiteral("610186"),
                                  QStringLiteral("00112"), QStringLiteral("11,23"), QStringLiteral("1 250,00")}));

    // "Odebrat" takes the parcel out of the method's list and reports it (no control wrote it)
    marketuitest::ReportedChanges reported;
    frame->QXListView1->setCurrentItem(frame->QXListView1->topLevelItem(0));
    ASSERT_TRUE(frame->RemoveButton->isEnabled());
    frame->RemoveButton->click();
    EXPECT_EQ(Method->Data.GetList("Srov_pozemky")->GetSize(), 0);
    EXPECT_EQ(reported.By(frame), 1);
}

} // namespace

namespace
{

// The comparable parcel window is a child of the main window's work area, one at a time, and
// never outlives what it writes into: a parcel removed from the list or the frame going closes
// it first (ASan reports any write into a freed parcel).
TEST_F(LandFramesUiTest, TheParcelWindowLivesInTheWorkAreaAndGoesBeforeItsParcelOrFrame)
{
    RegisterOptionsDataClasses();
    TFMainWindow main;
    // the object window lives in the main window's area: it goes first, whatever happens
    struct TWindowFirst {
        std::unique_ptr<TFObjekt4Multi> &Window;
        ~TWindowFirst()
        {
            Window.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    } windowFirst{Window};
    main.resize(1200, 900);
    main.show();
    TAGLandMainFrame *frame = Open(TLandMethod::Jtc);
    ASSERT_NE(frame, nullptr);
    TQXDataClass *cls = TQXDataClass::FindDataClass("DC_AG_SROVNAVACI_POZEMEK");
    for (const char *name : {"Za humny", "U lesa"})
        rulestest::AddRow(Method->Data, "Srov_pozemky", cls)->SetString("Nazev", name);
    frame->QXListView1->GetData();
    const auto drain = [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Settle();
    };

    // "Přidat" twice: one window, in the work area
    frame->AddButton->click();
    Settle();
    QPointer<TFAGJTCSrovPoz> added = frame->ParcelWindow();
    ASSERT_TRUE(added);
    frame->AddButton->click();
    Settle();
    EXPECT_EQ(frame->ParcelWindow(), added.data());
    auto *sub = qobject_cast<QMdiSubWindow *>(added->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(main.MdiArea()->subWindowList().contains(sub));
    EXPECT_FALSE(added->isWindow());
    added->QXButton2Click();
    drain();
    EXPECT_TRUE(added.isNull());
    EXPECT_EQ(Method->Data.GetList("Srov_pozemky")->GetSize(), 2);

    // the edited parcel removed while its window is open: the window goes first
    frame->QXListView1->setCurrentItem(frame->QXListView1->topLevelItem(0));
    frame->EditButton->click();
    Settle();
    QPointer<TFAGJTCSrovPoz> edited = frame->ParcelWindow();
    ASSERT_TRUE(edited);
    frame->RemoveButton->click();
    drain();
    EXPECT_TRUE(edited.isNull());
    ASSERT_EQ(Method->Data.GetList("Srov_pozemky")->GetSize(), 1);

    // the frame goes with a window open: the window goes too, the parcel keeps its values
    frame->QXListView1->setCurrentItem(frame->QXListView1->topLevelItem(0));
    frame->EditButton->click();
    Settle();
    QPointer<TFAGJTCSrovPoz> orphan = frame->ParcelWindow();
    ASSERT_TRUE(orphan);
    orphan->QXStringEdit1->setFocus();
    Window.reset();  // the object window closes, and its land frame with it
    drain();
    EXPECT_TRUE(orphan.isNull());
    EXPECT_EQ(QXToUtf8(dynamic_cast<TQXDataObject *>(Method->Data.GetList("Srov_pozemky")->GetItem(0))->GetString("Nazev")), "U lesa");

    // a new parcel left open when the frame goes is dropped, not leaked
    frame = Open(TLandMethod::Jtc);
    ASSERT_NE(frame, nullptr);
    frame->AddButton->click();
    Settle();
    QPointer<TFAGJTCSrovPoz> unsaved = frame->ParcelWindow();
    ASSERT_TRUE(unsaved);
    Window.reset();
    drain();
    EXPECT_TRUE(unsaved.isNull());
}

} // namespace
