// The cost frames on a display (offscreen): the binding of the sub-frames, the data-changed
// hook, the object window of a list item and the building frames the variants create.
// VALMERO_FRAME_SHOTS=<folder> saves a picture of each frame there.
#include "AnalytWear.h"
#include "CostUiTestSupport.h"
#include "DecreeTables.h"
#include "MBuildingFrames.h"
#include "MHeaderFrame.h"
#include "MKPFrame.h"
#include "MKPamatkaFrame.h"
#include "MObjekt.h"
#include "MObjekt4Multi.h"
#include "MVlozKonstr.h"
#include "KVAElements.h"
#include "MOpotrebeniFrame.h"
#include "MRadonFrame.h"
#include "MVPodilFrame.h"
#include "Opotrebeni.h"
#include "Posudek.h"
#include "QXCheckBox.h"
#include "QXComDef.h"
#include "QXConsistList.h"
#include "QXDoubleEdit.h"
#include "QXStringEdit.h"
#include "QXContainers.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDataSeq.h"
#include "QXButton.h"
#include "QXGrid.h"
#include "QXIntEdit.h"
#include "QXList.h"
#include "QXListView.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXRegReviewHierarchy.h"
#include "QXSelection.h"
#include "QXRichText.h"
#include "QXRichTextStore.h"
#include "RichTextTyping.h"
#include "WPRtfStorage.h"
#include "QXUndoStack.h"
#include "RPForm.h"
#include "Streams.h"
#include "TestSupport.h"
#include "Rules.h"
#include "Vyhlaska.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using costuitest::BuildingDocument;
using costuitest::ListHost;
using costuitest::Shot;

// The registry frees the methodologies' default data at exit, so the data classes of the
// test methodologies must exist before the registry that RegisterRules makes.
struct RegistryAfterDoubles : ::testing::Environment {
    void SetUp() override { doubles::RegisterDataClasses(); }
};
[[maybe_unused]] auto *const registryOrder = ::testing::AddGlobalTestEnvironment(new RegistryAfterDoubles);

int gHookCalls = 0;
void CountHook(TQXComponent *)
{
    ++gHookCalls;
}



// A form holding one sub-frame bound to a building's input data.
class HostForm : public TQXForm {
public:
    HostForm() { resize(700, 420); }
};

template <class F> struct Hosted {
    std::unique_ptr<TQXDataClassObject> Data;
    std::unique_ptr<HostForm> Form;
    F *Frame = nullptr;

    explicit Hosted(const char *cls)
    {
        costuitest::LoadRulesAndFrames();
        Data = std::make_unique<TQXDataClassObject>(TQXDataClass::FindDataClass(cls));
        SetNextFormData(Data.get(), nullptr);
        Form.reset(CreateForm<HostForm>());
        Frame = new F(Form.get());
        Frame->setParent(Form.get());
        QXLoadComponents(Frame);
        Form->show();
    }
};

struct CostFramesTest : ::testing::Test {
    CostFramesTest()
        : Sink([this](const TQXString &text, const TQXString &caption, unsigned flags) {
              Boxes.push_back(QXToUtf8(caption) + ": " + QXToUtf8(text));
              return Answer ? Answer : QXDefaultButton(flags);
          })
    {
        gHookCalls = 0;
        Globals->DataChangedHook = &CountHook;
    }
    ~CostFramesTest() override { Globals->DataChangedHook = nullptr; }

    TQXMessageSinkGuard Sink;
    std::vector<std::string> Boxes;
    int Answer = 0;
};

}  // namespace

TEST_F(CostFramesTest, WearFrameStoresTheMethodAndRecomputes)
{
    Hosted<TFOpotrebeniFrame> h("DC_BUDOVA_A_HALA");
    TQXDataObject *record = h.Data->GetDataObject("Opotrebeni");
    ASSERT_TRUE(record);
    EXPECT_EQ(h.Frame->GetData(), record);
    record->SetWord("Stari", 20);
    record->SetWord("Celkova zivotnost", 80);
    h.Frame->ReloadControls();
    h.Frame->UpdateFrame(2, 13);
    EXPECT_GT(gHookCalls, 0);  // the variant's event ran as a user change
    EXPECT_EQ(record->GetByte("Opotrebeni met"), OPOT_LINEAR_85);
    EXPECT_EQ(h.Frame->ResultLabel->text(), QStringLiteral("25,00 %"));
    EXPECT_FALSE(h.Frame->P3->isHidden());
    EXPECT_TRUE(h.Frame->P4->isHidden());
    Shot(h.Frame, "opotrebeni_linearni");

    // the estimate: its own field, no result
    const int before = gHookCalls;
    h.Frame->QXSelection1->Choose(1);
    EXPECT_GT(gHookCalls, before);
    EXPECT_EQ(record->GetByte("Opotrebeni met"), OPOT_ESTIMATE);
    EXPECT_FALSE(h.Frame->P4->isHidden());
    EXPECT_TRUE(h.Frame->P6->isHidden());
    Shot(h.Frame, "opotrebeni_odhad");

    // a typed remaining lifetime completes the total under the linear variant
    h.Frame->QXSelection1->Choose(0);
    const int64_t remaining = 40;
    h.Frame->QXIntEdit2->SetData(&remaining, sopUser);
    EXPECT_EQ(record->GetWord("Celkova zivotnost"), 60);
    EXPECT_EQ(h.Frame->QXIntEdit3->text(), QStringLiteral("60"));
}

// Showing the wear frame writes nothing into the record, whatever the variant and the offer mode:
// the method, the year and the percentage are the computation's; the frame shows the percentage
// of the variant from a copy. Only a variant the user chooses is stored.
TEST_F(CostFramesTest, ShowingTheWearFrameWritesNothing)
{
    constexpr uint16_t none = 0xFFFF;
    const struct {
        int Mode;
        uint8_t Decree;
        uint8_t Type;
        uint16_t Age, Remaining, Total;
        double LongLived, Estimate;
        const char *Built;
        const char *Shown;  // the result label
        uint8_t Chosen;     // "Opotrebeni met" after the user chooses the same variant
    } cases[] = {
        {2, 3, 0, 20, none, 80, NaNValue, NaNValue, "", "25,00 %", OPOT_LINEAR_80},
        {2, 13, 0, 90, none, 80, NaNValue, NaNValue, "1936", "85,00 %", OPOT_LINEAR_85},
        {4, 13, 5, 40, 60, none, 50, NaNValue, "", "74,07 %", OPOT_CUBIC},
        {3, 0xFF, 3, 40, none, 100, NaNValue, NaNValue, "1986", "28,00 %", OPOT_SEMIQUADRATIC},
        {3, 0xFF, 4, 40, none, 100, NaNValue, NaNValue, "", "16,00 %", OPOT_QUADRATIC},
        {1, 5, 1, none, none, none, NaNValue, 30, "1990", "0,00 %", OPOT_ESTIMATE},
        {5, 13, 0, 10, none, none, NaNValue, NaNValue, "2016", "0,00 %", OPOT_LINEAR_85},  // incomplete
        {6, 13, 0, none, none, none, NaNValue, 12, "1990", "0,00 %", OPOT_LINEAR_85},     // no choice there
    };
    const auto bytes = [](const TQXDataObject *record) {
        TMemoryStream stream;
        record->Write(stream);
        return testsupport::StreamBytes(stream);
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Mode * 1000 + c.Type);
        Hosted<TFOpotrebeniFrame> h("DC_BUDOVA_A_HALA");
        TQXDataObject *record = h.Data->GetDataObject("Opotrebeni");
        ASSERT_TRUE(record);
        record->SetByte("Opotrebeni typ", c.Type);
        record->SetByte("Opotrebeni met", OPOT_NONE);  // not any variant's method
        record->SetWord("Stari", c.Age);
        record->SetWord("Dalsi zivotnost", c.Remaining);
        record->SetWord("Celkova zivotnost", c.Total);
        record->SetDouble("Konstr dlouhe ziv", c.LongLived);
        record->SetDouble("Opotrebeni", c.Estimate);
        record->SetString("Rok", c.Built);
        h.Frame->ReloadControls();
        const std::string before = bytes(record);
        h.Frame->UpdateFrame(c.Mode, c.Decree);
        EXPECT_EQ(bytes(record), before);
        EXPECT_EQ(h.Frame->ResultLabel->text(), QString::fromUtf8(c.Shown));
        if (c.Mode > 4)
            continue;
        h.Frame->QXSelection1->Choose(c.Type == 0 ? 1 : 0);
        h.Frame->QXSelection1->Choose(c.Type);
        EXPECT_EQ(record->GetByte("Opotrebeni met"), c.Chosen);
    }
}

TEST_F(CostFramesTest, WearFrameKeepsTheLifetimeTheUserTyped)
{
    Hosted<TFOpotrebeniFrame> h("DC_BUDOVA_A_HALA");
    TQXDataObject *record = h.Data->GetDataObject("Opotrebeni");
    ASSERT_TRUE(record);
    h.Frame->UpdateFrame(2, 13);
    const auto type = [](TQXIntEdit *edit, int64_t value) { edit->SetData(&value, sopUser); };
    struct Step {
        TQXIntEdit *Edit;
        int64_t Typed;
        uint16_t Age, Remaining, Total;
    };
    // the age, then the remaining lifetime, then the age again; then the total
    const Step steps[] = {
        {h.Frame->QXIntEdit1, 30, 30, 0xFFFF, 0xFFFF},
        {h.Frame->QXIntEdit2, 50, 30, 50, 80},
        {h.Frame->QXIntEdit1, 45, 45, 50, 95},   // the remaining lifetime typed stays, the total follows
        {h.Frame->QXIntEdit3, 100, 45, 55, 100},
        {h.Frame->QXIntEdit1, 40, 40, 60, 100},  // now the total typed stays
    };
    for (const Step &s : steps) {
        type(s.Edit, s.Typed);
        EXPECT_EQ(record->GetWord("Stari"), s.Age) << s.Typed;
        EXPECT_EQ(record->GetWord("Dalsi zivotnost"), s.Remaining) << s.Typed;
        EXPECT_EQ(record->GetWord("Celkova zivotnost"), s.Total) << s.Typed;
    }
    EXPECT_EQ(h.Frame->QXIntEdit2->text(), QStringLiteral("60"));
    EXPECT_EQ(h.Frame->ResultLabel->text(), QStringLiteral("40,00 %"));
}

TEST_F(CostFramesTest, CoefficientFrameFollowsTheDecreeLayout)
{
    Hosted<TFKPFrame> h("DC_BUDOVA_A_HALA");
    h.Frame->UpdateFrame(0, 2);
    EXPECT_GT(gHookCalls, 0);
    EXPECT_TRUE(h.Frame->QXPanel4->isHidden());
    EXPECT_TRUE(h.Frame->QXPanel2->isHidden());
    EXPECT_FALSE(h.Frame->KorekceKPPanel->isHidden());
    EXPECT_FALSE(h.Frame->QXPanel5->isHidden());
    EXPECT_DOUBLE_EQ(h.Frame->QXDoubleEdit1->MaxValue, 15.0);
    Shot(h.Frame, "kp_vyhlaska8");

    // manual Kp in mode 2: the building kinds with "Byty"
    h.Frame->UpdateFrame(2, 1);
    h.Frame->QXCheckBox1->SetChecked(true);
    EXPECT_TRUE(h.Data->GetBool("KP.No automaticky KP"));
    EXPECT_FALSE(h.Frame->QXPanel3->isHidden());
    EXPECT_FALSE(h.Frame->KindBoxes[12]->isHidden());
    h.Frame->KindBoxes[1]->SetChecked(true);
    EXPECT_EQ(h.Data->GetDword("KP.Map KP"), 1u << 2);
    Shot(h.Frame, "kp_manualne");

    // the justification shows with the correction and stores into "Zduvodneni"
    EXPECT_TRUE(h.Frame->QXRichText1->isHidden());
    h.Frame->QXCheckBox16->SetChecked(true);
    EXPECT_FALSE(h.Frame->QXRichText1->isHidden());
    EXPECT_NE(TypeAndStore(h.Frame->QXRichText1, h.Data->GetDataObject("KP"), "Zduvodneni",
                           QStringLiteral("Lokalita nad prumerem"))
                  .find("Lokalita nad prumerem"),
              std::string::npos);
    h.Frame->resize(620, h.Frame->height());
    Shot(h.Frame, "kp_korekce");
}

TEST_F(CostFramesTest, ShareRefusesNegativeAndZero)
{
    Hosted<TFVPodilFrame> h("DC_BUDOVA_A_HALA");
    h.Frame->QXCheckBox1->SetChecked(true);
    EXPECT_FALSE(h.Frame->QXPanel2->isHidden());
    TQXString message;
    bool ok = true;
    h.Frame->QXIntEdit2->OnValidate(h.Frame->QXIntEdit2, 0, message, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(QXToUtf8(message), "Podíl musí být větší než 0");
    h.Frame->QXIntEdit1->OnValidate(h.Frame->QXIntEdit1, -1, message, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(QXToUtf8(message), "Podíl nemůže být záporný");
    h.Frame->QXIntEdit1->OnValidate(h.Frame->QXIntEdit1, 0, message, ok);
    EXPECT_TRUE(ok);
    Shot(h.Frame, "vlastnicky_podil");
    h.Frame->QXCheckBox1->SetChecked(false);
    EXPECT_TRUE(h.Frame->QXPanel2->isHidden());
}

TEST_F(CostFramesTest, MonumentShowsUnderTheEditionsThatHaveIt)
{
    Hosted<TFKPamatkaFrame> h("DC_BUDOVA_A_HALA");
    h.Frame->QXCheckBox1->SetChecked(true);
    EXPECT_TRUE(h.Frame->isHidden());  // mode 0 until the host says otherwise
    h.Frame->UpdateFrame(2, -1);
    EXPECT_FALSE(h.Frame->isHidden());
    EXPECT_FALSE(h.Frame->NPPanel->isHidden());
    EXPECT_FALSE(h.Frame->QXPanel3->isHidden());
    EXPECT_EQ(h.Frame->QXGrid1->rowCount(), 1);  // the new-line row of an empty list
    Shot(h.Frame, "pamatka");
    h.Frame->UpdateFrame(1, -1);
    EXPECT_TRUE(h.Frame->NPPanel->isHidden());
    EXPECT_EQ(h.Frame->QXPanel3->y(), h.Frame->QXPanel1->height());
}

TEST_F(CostFramesTest, RadonModeZeroHides)
{
    Hosted<TFRadonFrame> h("DC_BUDOVA_A_HALA");
    h.Frame->QXCheckBox1->SetChecked(true);
    EXPECT_TRUE(h.Data->GetBool("Radon.Is radon"));
    EXPECT_NE(TypeAndStore(h.Frame->QXRichText1, h.Data->GetDataObject("Radon"), "Popis", QStringLiteral("Radon ve sklepe"))
                  .find("Radon ve sklepe"),
              std::string::npos);
    Shot(h.Frame, "radon");
    h.Frame->UpdateFrame(0, -1);
    EXPECT_TRUE(h.Frame->isHidden());
}


TEST_F(CostFramesTest, ListItemWindowWritesBackAndHostsTheBuildingFrame)
{
    BuildingDocument doc;
    TQXDataClassObject hostData(TQXDataClass::FindDataClass("DC_BUDOVA_A_HALA"));
    ASSERT_EQ(hostData.TestData("Prislusenstvi objekty"), QX_LIST);
    auto *element = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_MULTI_ITEM"));
    std::unique_ptr<TQXObject> object(doc.NewObject("Sklep"));
    element->SetBasic("Object", object.get());
    hostData.GetList("Prislusenstvi objekty")->Insert(element);
    SetNextFormData(&hostData, nullptr);
    std::unique_ptr<ListHost> host(CreateForm<ListHost>());
    host->show();

    QPointer<TFObjekt4Multi> window = OpenMultiItemWindow(object.get(), host->View, 0, host.get());
    ASSERT_TRUE(window);
    struct Closer {
        QPointer<TFObjekt4Multi> &w;
        ~Closer() { delete w.data(); }
    } closer{window};
    ASSERT_TRUE(window->GetMethod());
    auto *frame = dynamic_cast<TFBuildingCostFrame *>(window->MethodFrame());
    ASSERT_TRUE(frame) << "the variant's frame is hosted";
    EXPECT_EQ(frame->GetBuildingKind(), 0);
    EXPECT_EQ(window->GetMethod()->Data.GetList("Vybaveni")->GetSize(), 26);
    EXPECT_EQ(frame->VSGrid1->rowCount(), 26);
    uint16_t lo = 0, hi = 0;
    WearLifetimeRange(0, 0, lo, hi);
    ASSERT_TRUE(frame->AMOGrid1->item(0, 11));
    EXPECT_EQ(frame->AMOGrid1->item(0, 11)->text(), ToQString(FormatLifetimeRange(lo, hi)));
    EXPECT_FALSE(window->FHeaderFrame1->VarSelection->isHidden());
    // a control deep in the frame finds the edition through its window; outside any: 16
    EXPECT_EQ(GetVyhlaskaOfControl(frame->QXCheckBox1), 13);
    TQXCheckBox loose(nullptr, "Is radon");
    EXPECT_EQ(GetVyhlaskaOfControl(&loose), 16);
    // edition 13: the coefficient sub-frame in mode 100, the monument hidden, radon shown
    EXPECT_EQ(frame->FKPFrame1->Layout.Mode, 100);
    EXPECT_TRUE(frame->FKPamatkaFrame1->isHidden());
    EXPECT_FALSE(frame->FRadonFrame1->isHidden());
    // the justification of a Kp correction pushes the sub-frames below it down
    frame->FKPFrame1->QXCheckBox16->SetChecked(true);
    EXPECT_GE(frame->FRadonFrame1->y(), frame->FKPFrame1->y() + frame->FKPFrame1->height());
    frame->FKPFrame1->QXCheckBox16->SetChecked(false);
    // a building stacks the coefficients, the wear, then (no bank data, no income add-on) radon
    EXPECT_EQ(frame->FOpotrebeniFrame1->y(), frame->FKPFrame1->y() + frame->FKPFrame1->height());
    EXPECT_EQ(frame->FRadonFrame1->y(), frame->FOpotrebeniFrame1->y() + frame->FOpotrebeniFrame1->height());
    // a new building has no lifetimes yet: no wear shown
    EXPECT_EQ(frame->FOpotrebeniFrame1->ResultLabel->text(), QStringLiteral("0,00 %"));
    window->resize(1100, 760);
    Shot(window, "objekt4multi_budova");
    frame->QXPageControl1->setCurrentIndex(1);
    Shot(window, "budova_vybaveni");
    frame->QXPageControl1->setTabVisible(2, true);
    frame->QXPageControl1->setCurrentIndex(2);
    Shot(window, "budova_opotrebeni");
    // "Přidat konstrukci": the dialog names the extra construction; "Zrušit" adds nothing
    const auto answer = [](bool ok, const char *name, double share) {
        QTimer::singleShot(0, [ok, name, share]() {
            auto *dialog = dynamic_cast<TFVlozKonstr *>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->windowTitle().toStdString(), "Další konstrukce");
            const TQXString text = Utf8ToQX(name);
            dialog->QXStringEdit1->SetData(&text, sopUser);
            dialog->QXDoubleEdit1->SetData(&share, sopUser);
            Shot(dialog, "dalsi_konstrukce");
            (ok ? dialog->QXButton1 : dialog->QXButton2)->click();
        });
    };
    TQXList *equipment = window->GetMethod()->Data.GetList("Vybaveni");
    answer(false, "Nic", 1.0);
    frame->AddConstButton->click();
    EXPECT_EQ(equipment->GetSize(), 26);
    answer(true, "Pergola", 2.5);
    frame->AddConstButton->click();
    ASSERT_EQ(equipment->GetSize(), 27);
    TQXDataObject *pergola = ListElement(equipment, 26);
    EXPECT_EQ(QXToUtf8(pergola->GetString("Název konstrukce"_cz)), "27. Pergola");
    EXPECT_DOUBLE_EQ(pergola->GetDouble("K4"), 2.5);
    EXPECT_EQ(window->GetMethod()->Data.GetList("Opotrebeni.Items")->GetSize(), 27);
    EXPECT_EQ(frame->VSGrid1->rowCount(), 27);
    // editing it: "Zrušit" keeps the line, "Ok" takes the change
    frame->VSGrid1->setCurrentCell(26, 1);
    ASSERT_FALSE(frame->EditConstButton->isHidden());
    answer(false, "27. Altán", 9.0);
    frame->EditConstButton->click();
    EXPECT_DOUBLE_EQ(pergola->GetDouble("ZP"), 2.5);
    answer(true, "27. Altán", 3.0);
    frame->EditConstButton->click();
    EXPECT_EQ(QXToUtf8(pergola->GetString("Název konstrukce"_cz)), "27. Altán");
    EXPECT_DOUBLE_EQ(pergola->GetDouble("K4"), 3.0);

    // "Popis" edits the object's description, not the method's input
    int popis = -1;
    for (int i = 0; i < frame->QXPageControl1->count(); ++i)
        if (frame->QXPageControl1->tabText(i) == QStringLiteral("Popis"))
            popis = i;
    ASSERT_GE(popis, 0);
    frame->QXPageControl1->setCurrentIndex(popis);
    EXPECT_NE(TypeAndStore(frame->DescriptionText, &object->Data, "Description", QStringLiteral("Sklep pod domem"))
                  .find("Sklep pod domem"),
              std::string::npos);
    Shot(window, "budova_popis");

    // a variant change recreates the frame for the hall
    window->VarSelectionChangeData(1, false);
    auto *hall = dynamic_cast<TFBuildingCostFrame *>(window->MethodFrame());
    ASSERT_TRUE(hall);
    EXPECT_EQ(hall->GetBuildingKind(), 1);
    EXPECT_EQ(window->GetMethod()->Data.GetByte("Typ stavby"), 1);

    // closing with what the check finds and "No": price 0 and the state of the finding
    TQXConsistList list;
    object->IsConsistent(list);
    Answer = IDNO;
    window->SideBarItemClick(0);
    QApplication::processEvents();
    EXPECT_EQ(QXToUtf8(element->GetString("Name")), "Sklep");
    if (list.IsError() || list.IsWarning()) {
        ASSERT_FALSE(Boxes.empty());
        EXPECT_NE(Boxes.back().find("Chcete chybu hned napravit?"), std::string::npos);
        EXPECT_EQ(element->GetInt8("Status"), list.IsWarning() ? 1 : 0);
        EXPECT_DOUBLE_EQ(element->GetDouble("Cena"), 0.0);
    } else {
        EXPECT_EQ(element->GetInt8("Status"), -1);
        EXPECT_DOUBLE_EQ(element->GetDouble("Cena"), object->GetPrice());
    }
}
