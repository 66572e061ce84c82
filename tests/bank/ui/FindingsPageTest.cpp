// The findings page in the bank document's window (offscreen): the panels and their order for
// the property type and construction state, the reconstruction boxes, the exclusive boxes of
// the state-of-property frames, the risk panels following their items, the text store's
// default risk text and the population trend picture.
#include "BankWindowFixture.h"

#include "Cp1250.h"
#include "MBQNalez.h"
#include "MBQStavNemovitostiFrame.h"
#include "QXCheckBox.h"
#include "QXComDef.h"
#include "QXQt.h"
#include "QXDataObject.h"
#include "QXRichText.h"
#include "QXRichTextStore.h"
#include "QXStringEdit.h"
#include "ShellRegistry.h"

#include <QApplication>
#include <QImage>
#include <QScrollArea>
#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

using P = TBQFindingsPart;

class BankFindingsPageTest : public banktest::BankWindowTest {
protected:
    TFBQNalez *OpenFindings(uint16_t type, uint32_t state)
    {
        if (!OpenWindow(type, state))
            return nullptr;
        auto *page = dynamic_cast<TFBQNalez *>(ShowPage("Místopis"));
        EXPECT_TRUE(page);
        return page;
    }
    // Shown on the page: the part and every widget above it up to the page.
    static bool Visible(TFBQNalez *page, P part) { return page->Part(part)->isVisibleTo(page); }
    static int Top(TFBQNalez *page, P part) { return page->Part(part)->mapTo(page, QPoint(0, 0)).y(); }
};

// The page ends where its last panel does: no screens of blank space below it; and a focused
// check box shows its white label on the active colour, not on the page's light grey.
TEST_F(BankFindingsPageTest, EndsAtItsLastPanelAndShowsTheFocusedCheckBox)
{
    for (const auto &[type, state] : {std::pair<uint16_t, uint32_t>{0, 0}, {3, 0}, {55, 2}}) {
        SCOPED_TRACE(type);
        TFBQNalez *page = OpenFindings(type, state);
        ASSERT_TRUE(page);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        int bottom = 0;
        for (QWidget *child : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!child->isHidden())
                bottom = std::max(bottom, child->geometry().bottom());
        auto *box = Window->findChild<QScrollArea *>(QStringLiteral("QXScrollBox1"));
        ASSERT_TRUE(box);
        const int scrolled = box->widget()->height();
        EXPECT_LE(scrolled, std::max(bottom + 40, box->viewport()->height())) << bottom;
        delete Window;
        Window = nullptr;
    }

    TFBQNalez *page = OpenFindings(0, 0);
    ASSERT_TRUE(page);
    TQXCheckBox *check = nullptr;
    for (TQXCheckBox *c : page->findChildren<TQXCheckBox *>())
        if (c->isVisibleTo(page) && c->isEnabled() && !c->text().isEmpty() && !check)
            check = c;
    ASSERT_TRUE(check);
    check->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(check->hasFocus());
    const QImage face = check->grab().toImage();
    EXPECT_EQ(face.pixelColor(face.width() - 2, face.height() / 2), ToQColor(Globals->CheckActiveColor));
}

TEST_F(BankFindingsPageTest, FlatShowsBuildingFloorsAndUnitInThatOrder)
{
    TFBQNalez *page = OpenFindings(3, 0);
    ASSERT_TRUE(page);
    for (P p : {P::BuildingPanel, P::FloorPanel, P::UnitPanel, P::CurrentFrame, P::LocationPanel})
        EXPECT_TRUE(Visible(page, p)) << static_cast<int>(p);
    for (P p : {P::LandPanel, P::Description5, P::CurrentHeader, P::FutureHeader, P::FutureFrame,
                P::EnergyCertificate, P::SingleDescription, P::Easements})
        EXPECT_FALSE(Visible(page, p)) << static_cast<int>(p);
    EXPECT_LT(Top(page, P::BuildingPanel), Top(page, P::FloorPanel));
    EXPECT_LT(Top(page, P::FloorPanel), Top(page, P::UnitPanel));
    // hidden panels leave no gap: the floor counts start where the building panel ends
    EXPECT_EQ(Top(page, P::FloorPanel), Top(page, P::BuildingPanel) + page->Part(P::BuildingPanel)->height());
    EXPECT_EQ(page->Description2Caption->text(), QString::fromUtf8("Popis bytové/nebyt. jedn.:"));
    EXPECT_TRUE(page->CurrentState->PanelA->isVisibleTo(page));
    EXPECT_FALSE(page->CurrentState->PanelB->isVisibleTo(page));
    banktest::Shot(page, "findings_flat");
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(BankFindingsPageTest, HouseUnderConstructionHidesTheChangeYears)
{
    // the recalculation empties the years; showing the page writes nothing
    OpenWindow(0, 1);
    Review->Data.SetString("Datum zmeny", "2001");
    Review->Data.SetString("Datum rekonstrukce", "2005");
    auto *page = dynamic_cast<TFBQNalez *>(ShowPage("Místopis"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->CompletionCaption->text(), QString::fromUtf8("Stavba bude dokončena v roce:"));
    EXPECT_EQ(QXToUtf8(Review->Data.GetString("Datum zmeny")), "2001");
    EXPECT_EQ(QXToUtf8(Review->Data.GetString("Datum rekonstrukce")), "2005");
    for (P p : {P::EnergyCertificate, P::CurrentHeader, P::CurrentFrame, P::FutureHeader, P::FutureFrame})
        EXPECT_TRUE(Visible(page, p)) << static_cast<int>(p);
    EXPECT_FALSE(Visible(page, P::ChangeYear));
    EXPECT_LT(Top(page, P::CurrentFrame), Top(page, P::FutureHeader));
    EXPECT_TRUE(page->FutureState->PanelB->isVisibleTo(page));
    banktest::Shot(page, "findings_house_new");
}

TEST_F(BankFindingsPageTest, ReconstructionBoxes)
{
    OpenWindow(0, 0);
    Review->Data.SetDword("Rekonstrukce", 6);  // "dílčí" and "střecha"
    auto *page = dynamic_cast<TFBQNalez *>(ShowPage("Místopis"));
    ASSERT_TRUE(page);
    auto &boxes = page->Reconstruction;
    EXPECT_TRUE(boxes[1]->isChecked());
    EXPECT_TRUE(boxes[2]->isChecked());
    EXPECT_TRUE(boxes[3]->isEnabled());

    boxes[0]->SetChecked(true);  // "celková"
    EXPECT_EQ(Review->Data.GetDword("Rekonstrukce"), 1u);
    EXPECT_FALSE(boxes[1]->isChecked());
    EXPECT_FALSE(boxes[2]->isChecked());
    for (std::size_t i = 2; i < boxes.size(); ++i)
        EXPECT_FALSE(boxes[i]->isEnabled()) << i;
    boxes[1]->SetChecked(true);  // "dílčí"
    EXPECT_EQ(Review->Data.GetDword("Rekonstrukce"), 2u);
    EXPECT_FALSE(boxes[0]->isChecked());
    EXPECT_TRUE(boxes[2]->isEnabled());
    // clearing "dílčí" keeps a detail stored while its box is disabled
    boxes[4]->SetChecked(true);
    boxes[1]->SetChecked(false);
    EXPECT_EQ(Review->Data.GetDword("Rekonstrukce"), 0b10000u);
    EXPECT_FALSE(boxes[4]->isEnabled());

    // the unit's boxes work alike; a document loaded with "celková" and a detail disables them
    Review->Data.SetDword("Rekonstrukce J", 5);
    page = dynamic_cast<TFBQNalez *>(ShowPage("Místopis"));
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->UnitReconstruction[0]->isChecked());
    EXPECT_TRUE(page->UnitReconstruction[2]->isChecked());
    EXPECT_FALSE(page->UnitReconstruction[2]->isEnabled());
}

TEST_F(BankFindingsPageTest, StateFramesClearTheExcludedBoxes)
{
    OpenWindow(0, 2);
    Review->Data.SetByte("Druh vyuziti", 0b010011);  // two use boxes loaded with "část. obsazen"
    Review->Data.SetByte("Druh polohy", 0b000011);   // the hidden centre and edge
    auto *page = dynamic_cast<TFBQNalez *>(ShowPage("Místopis"));
    ASSERT_TRUE(page);
    TFBQStavNemovitostiFrame *current = page->CurrentState;
    EXPECT_TRUE(current->UseBoxes[0]->isChecked());
    EXPECT_TRUE(current->UseBoxes[1]->isChecked());
    current->UseBoxes[2]->SetChecked(true);  // "podnikání"
    EXPECT_EQ(Review->Data.GetByte("Druh vyuziti"), 0b010100);
    EXPECT_FALSE(current->UseBoxes[0]->isChecked());
    EXPECT_FALSE(current->UseBoxes[1]->isChecked());
    current->UseBoxes[5]->SetChecked(true);  // "volný objekt"
    EXPECT_EQ(Review->Data.GetByte("Druh vyuziti"), 0b100100);
    EXPECT_FALSE(current->UseBoxes[4]->isChecked());

    current->SurroundingsBoxes[5]->SetChecked(true);  // "ostatní"
    EXPECT_EQ(Review->Data.GetByte("Druh polohy"), 0b100000);
    // the future state's frame has items of its own
    page->FutureState->UseBoxes[0]->SetChecked(true);
    EXPECT_EQ(Review->Data.GetByte("Druh vyuziti BS"), 1);
    EXPECT_EQ(Review->Data.GetByte("Druh vyuziti"), 0b100100);
}

TEST_F(BankFindingsPageTest, FarmlandShowsItsRisksAsStored)
{
    OpenWindow(99, 0);
    Review->Data.SetBool("Check vecna bremena", true);
    auto *page = dynamic_cast<TFBQNalez *>(ShowPage("Místopis"));
    ASSERT_TRUE(page);
    for (P p : {P::LandPanel, P::SituationHeader, P::Municipality, P::BuildingsHeader, P::SingleDescription,
                P::Easements, P::Risks})
        EXPECT_TRUE(Visible(page, p)) << static_cast<int>(p);
    for (P p : {P::BuildingPanel, P::LandUse, P::Separator, P::CurrentFrame, P::LocationPanel, P::Sources,
                P::OtherRestrictions})
        EXPECT_FALSE(Visible(page, p)) << static_cast<int>(p);
    EXPECT_EQ(page->BuildingsHeader->text(), QString::fromUtf8("Základní popis pozemků"));
    for (const TFBQNalez::TRisk &risk : page->Risks) {
        if (risk.Part == P::OtherRestrictions)
            continue;
        const bool shown = risk.Part == P::Easements;
        EXPECT_EQ(risk.Shows.front()->isVisibleTo(page), shown) << static_cast<int>(risk.Part);
    }
    // ticking a risk opens its text at once
    const auto flood = std::find_if(page->Risks.begin(), page->Risks.end(),
                                    [](const TFBQNalez::TRisk &r) { return r.Part == P::FloodArea; });
    ASSERT_NE(flood, page->Risks.end());
    const int before = page->height();
    flood->Check->SetChecked(true);
    EXPECT_TRUE(flood->Shows.back()->isVisibleTo(page));
    EXPECT_GT(page->height(), before);
    banktest::Shot(page, "findings_farmland");
}

std::string g_defaultText;
std::string DefaultText(uint16_t category) { return category == 402 ? g_defaultText : std::string(); }

TEST_F(BankFindingsPageTest, RiskTextsAtTheirDefaultTakeTheStoreText)
{
    ShellRegistry().DefaultText.Set(&DefaultText);
    g_defaultText.clear();
    OpenWindow(0, 0);
    ASSERT_TRUE(ShowPage("Místopis"));
    // no default text in the store: the item stays at its default
    ASSERT_TRUE(Review->Data.GetRichText("Vecna bremena"));
    EXPECT_EQ(Review->Data.GetRichText("Vecna bremena")->GetRtf().find("Slu"), std::string::npos);

    g_defaultText = "{\\rtf1\\ansi Služebnost cesty}"_cz;
    ASSERT_TRUE(ShowPage("Místopis"));
    for (const char *item : {"Vecna bremena", "Socialni riziko", "Ostatni omezeni"})
        EXPECT_NE(Review->Data.GetRichText(item)->GetRtf().find("Slu"), std::string::npos) << item;
    // the building descriptions have a category of their own
    EXPECT_EQ(Review->Data.GetRichText("Popis staveb 1")->GetRtf().find("Slu"), std::string::npos);
}

TEST_F(BankFindingsPageTest, TrendPictureFollowsThePopulation)
{
    const std::filesystem::path graphics = FFolders.Root / "program" / "Graphics";
    std::filesystem::create_directories(graphics);
    // this program folder has a "down.bmp" of its own and no "up.bmp"
    std::filesystem::remove(graphics / "up.bmp");
    QImage down(20, 20, QImage::Format_RGB32);
    down.fill(QColor(200, 0, 0));
    ASSERT_TRUE(down.save(QString::fromStdString((graphics / "down.bmp").string()), "BMP"));

    struct Case {
        uint32_t Trend;
        QColor Centre;
    } cases[] = {
        {0, QColor(200, 0, 0)},
        {1, QColor(255, 210, 0)},  // the page's own steady arrow
        {2, QColor(255, 210, 0)},  // no "up.bmp" installed: the steady arrow stays
    };
    OpenWindow(0, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Trend);
        Review->Data.SetDword("Demograficky vyvoj", c.Trend);
        auto *page = dynamic_cast<TFBQNalez *>(ShowPage("Místopis"));
        ASSERT_TRUE(page);
        const QImage shown = page->TrendPicture->pixmap().toImage();
        EXPECT_EQ(shown.pixelColor(10, 10).rgb(), c.Centre.rgb());
    }
}

}  // namespace
