// The floors, extensions, rooms and unit floor-area frames on a display (offscreen): lines
// added, typed and deleted through keys, floor numbers, the building totals recomputed with
// the data-changed hook, the extensions frame telling the floors frame, the rooms dialog's
// close check. VALMERO_FRAME_SHOTS=<folder> saves a picture of each frame there.
#include "CostUiTestSupport.h"
#include "DecreeTables.h"
#include "KVAElements.h"
#include "MBuildingFrames.h"
#include "MBytPodlaziFrame.h"
#include "MMistnostiFrame.h"
#include "MOpotrebeniFrame.h"
#include "MPodlaziFrame.h"
#include "MPristavbyFrame.h"
#include "QXButton.h"
#include "QXCheckBox.h"
#include "QXComDef.h"
#include "QXContainers.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXExpression.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXRichText.h"
#include "QXSelection.h"
#include "QXSheet.h"
#include "QXStringEdit.h"
#include "RPForm.h"
#include "Rules.h"
#include "SheetColumns.h"
#include "RichTextTyping.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolTip>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using costuitest::Shot;

int gHooks = 0;
// What the method would see of the building when the hook last ran.
TQXDataObject *gWatched = nullptr;
double gSeenNonResidential = 0;
void CountFloorHook(TQXComponent *)
{
    ++gHooks;
    if (gWatched)
        gSeenNonResidential = gWatched->GetDouble("AdditionalBQ.PP nebytova");
}

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}


void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), mods);
    Settle();
}

void Type(const char *text)
{
    QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(text));
    Settle();
}

class FloorHostForm : public TQXForm {
public:
    FloorHostForm() { resize(1060, 640); }
};

struct FloorFramesTest : ::testing::Test {
    FloorFramesTest()
        : Sink([this](const TQXString &text, const TQXString &caption, unsigned) {
              Boxes.push_back(QXToUtf8(caption) + ": " + QXToUtf8(text));
              return 1;
          })
    {
        static bool loaded = false;
        if (!loaded) {
            RegisterRules();
            SetDecreeTables(LoadDecreeTables(std::string(VALMERO_TEST_DATA_DIR) + "/decree"));
            RegisterCostFrames();
            loaded = true;
        }
        gHooks = 0;
        Globals->DataChangedHook = &CountFloorHook;
    }
    ~FloorFramesTest() override
    {
        Form.reset();
        gWatched = nullptr;
        Globals->DataChangedHook = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A form on new data of the class; the frames are made by make, inline, then loaded.
    template <class Make> void Host(const char *cls, Make make)
    {
        Data = std::make_unique<TQXDataClassObject>(TQXDataClass::FindDataClass(cls));
        SetNextFormData(Data.get(), nullptr);
        Form.reset(CreateForm<FloorHostForm>());
        make(Form.get());
        QXLoadComponents(Form.get());
        Form->show();
        Form->activateWindow();
        Settle();
    }
    TQXList *List(const char *name) { return Data->GetList(name); }
    TQXDataObject *Line(const char *list, uint16_t i) { return ListElement(List(list), i); }
    std::vector<int> Idx(const char *list)
    {
        std::vector<int> out;
        for (uint16_t i = 0; i < List(list)->GetSize(); ++i)
            out.push_back(Line(list, i)->GetByte("Idx"));
        return out;
    }
    // Adds lines through the add line and Insert, as a user would.
    void AddLines(TQXSheet *sheet, int n)
    {
        for (int i = 0; i < n; ++i) {
            sheet->FocusOnColRow(1, sheet->GetLineCnt() - 1);
            Settle();
            Key(Qt::Key_Insert);
        }
    }
    static eEnableCell CellState(TQXSheet *sheet, int32_t row, const char *role)
    {
        eEnableCell state = ecEnabled;
        sheet->Events().OnEditControlEnable(sheet, row, state, role, Column(sheet, role)->Index());
        return state;
    }

    TQXMessageSinkGuard Sink;
    std::vector<std::string> Boxes;
    std::unique_ptr<TQXDataClassObject> Data;
    std::unique_ptr<FloorHostForm> Form;
};

}  // namespace

TEST_F(FloorFramesTest, BankFloorsRecomputeTheBuildingWhileTyping)
{
    TFPodlaziFrameVecna *frame = nullptr;
    Host("DC VECNA THU", [&](FloorHostForm *f) { frame = new TFPodlaziFrameVecna(f); });
    frame->SetMode(1);
    TQXSheet *floors = frame->QXSheet1;
    AddLines(floors, 2);
    ASSERT_EQ(List("Podlazi")->GetSize(), 2);
    EXPECT_EQ(Idx("Podlazi"), (std::vector<int>{1, 2}));
    EXPECT_EQ(Data->GetWord("AdditionalBQ.NP"), 2);

    // A floor's usable area typed in its cell: the totals follow and the method is told.
    gHooks = 0;
    gWatched = Data.get();
    floors->FocusOnColRow(Column(floors, "UPlocha")->Index(), 0);
    Settle();
    Type("80");
    Key(Qt::Key_Tab);
    EXPECT_EQ(Line("Podlazi", 0)->GetDouble("UPlocha"), 80);
    EXPECT_EQ(Data->GetDouble("AdditionalBQ.PP nebytova"), 80);
    EXPECT_EQ(Data->GetDouble("AdditionalBQ.Podíl nebytových jednotek"_cz), 100);
    EXPECT_GE(gHooks, 1);
    EXPECT_EQ(gSeenNonResidential, 80);  // the last computation saw the new totals
    gWatched = nullptr;
    EXPECT_EQ(frame->QXDoubleEdit5->Widget()->property("text").toString(), QStringLiteral("80,00"));

    // The second floor becomes an underground floor through its type button.
    frame->QXSheet1ButtonClick(1, "Typ");
    frame->QXSheet1ButtonClick(1, "Typ");
    EXPECT_EQ(Line("Podlazi", 1)->GetByte("Typ"), 2);
    EXPECT_EQ(Data->GetWord("AdditionalBQ.PP"), 1);
    EXPECT_EQ(Data->GetWord("AdditionalBQ.NP"), 1);

    // Split the first floor: the part is locked and follows the name typed on the first line.
    Line("Podlazi", 0)->SetExpression("Plocha", TQXExpression("100"));
    frame->QXSheet1ButtonClick(0, "Rozdelit");
    EXPECT_EQ(Idx("Podlazi"), (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(Data->GetDouble("AdditionalBQ.Zastavena plocha"), 200);  // both parts until corrected
    EXPECT_EQ(CellState(floors, 1, "Nazev"), ecDisabled);
    EXPECT_EQ(CellState(floors, 1, "Typ"), ecDisabled);
    EXPECT_EQ(CellState(floors, 0, "Nazev"), ecEnabled);
    floors->FocusOnColRow(Column(floors, "Nazev")->Index(), 0);
    Settle();
    Type("1. NP");
    Key(Qt::Key_Tab);
    EXPECT_STREQ(Line("Podlazi", 1)->GetString("Nazev").ToCharPtr(), "1. NP");

    // Rooms of a floor: its usable area comes from them and can no longer be typed.
    frame->OpenRooms = [](TQXDataObject *floor, uint8_t roomMode) {
        EXPECT_EQ(roomMode, 1);
        TQXDataObject *room = TQXDataClassObject::CreateDCO(floor->GetListClass("Jednotky"));
        room->SetExpression("Plocha", TQXExpression("30"));
        room->SetDouble("Prepoctena_plocha", 30);
        floor->GetList("Jednotky")->Insert(room);
    };
    frame->QXSheet1ButtonClick(2, "Mistnosti");
    EXPECT_EQ(CellState(floors, 2, "UPlocha"), ecDisabled);
    EXPECT_EQ(Data->GetDouble("AdditionalBQ.PP obytna"), 30);
    EXPECT_EQ(Data->GetDouble("AdditionalBQ.Prepoctena plocha"), 30);

    // Volume lines from area x height, through the button.
    Line("Podlazi", 2)->SetExpression("Plocha", TQXExpression("12*10"));
    Line("Podlazi", 2)->SetDouble("Vyska", 3);
    QTest::mouseClick(frame->QXButton3, Qt::LeftButton);
    Settle();
    ASSERT_EQ(List("OP")->GetSize(), 3);
    EXPECT_EQ(Data->GetDouble("AdditionalBQ.Obestaveny prostor"), 360);
    EXPECT_EQ(frame->QXSheet2->GetLineCnt(), 4);
    Shot(Form.get(), "bank_floors_mode1");

    // Deleting the whole first floor renumbers the rest.
    floors->DeleteLine(0);
    floors->DeleteLine(0);
    Settle();
    EXPECT_EQ(Idx("Podlazi"), (std::vector<int>{1}));
    AddLines(floors, 1);
    EXPECT_EQ(Idx("Podlazi"), (std::vector<int>{1, 2}));

    frame->SetMode(3);
    EXPECT_TRUE(frame->QXPanel6->isHidden());
    EXPECT_EQ(frame->QXLabel4->text(), QStringLiteral("Započitatelná plocha:"));
    EXPECT_EQ(CellState(floors, 1, "UPlocha"), ecDisabled);
    Settle();
    Shot(Form.get(), "bank_floors_mode3");
}

// The bank floors' totals are sums of the lists: grey as read-only fields are, and a typed key
// or a click tells where the figure comes from instead of being dropped without a word. The
// residential area of mode 3 is the one the user may type.
TEST_F(FloorFramesTest, BankFloorTotalsAreGreyAndSayWhereTheyComeFrom)
{
    TFPodlaziFrameVecna *frame = nullptr;
    Host("DC VECNA THU", [&](FloorHostForm *f) { frame = new TFPodlaziFrameVecna(f); });
    frame->SetMode(3);
    // the totals of the (empty) lists, as an edit of the floors leaves them
    frame->RecalcTotals();
    Settle();
    const QColor grey = ToQColor(Globals->DisabledColor);
    const auto inside = [](QWidget *edit) { return edit->grab().toImage().pixelColor(4, 4); };
    const struct {
        TQXDoubleEdit *Edit;
        const char *Source;  // what the reason names
    } totals[] = {
        {frame->QXDoubleEdit6, "„Obestavěný prostor“"},
        {frame->QXDoubleEdit7, "„Seznamu podlaží“"},
        {frame->QXDoubleEdit2, "„Výčet místností“"},
        {frame->QXDoubleEdit4, "„Výčet místností“"},
    };
    for (const auto &t : totals) {
        SCOPED_TRACE(t.Edit->objectName().toStdString());
        EXPECT_EQ(inside(t.Edit), grey);
        const double before = Data->GetDouble(t.Edit->Reference.ToCharPtr());
        QToolTip::hideText();
        QTest::mouseClick(t.Edit, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        Settle();
        EXPECT_NE(QXToUtf8(FromQString(QToolTip::text())).find(t.Source), std::string::npos)
            << QXToUtf8(FromQString(QToolTip::text()));
        QToolTip::hideText();
        Type("100");
        EXPECT_NE(QXToUtf8(FromQString(QToolTip::text())).find(t.Source), std::string::npos);
        Key(Qt::Key_Tab);
        EXPECT_EQ(Data->GetDouble(t.Edit->Reference.ToCharPtr()), before);
    }
    EXPECT_TRUE(Boxes.empty()) << ::testing::PrintToString(Boxes);
    // the non-residential area is open in mode 3
    EXPECT_FALSE(frame->QXDoubleEdit5->ReadOnly);
    EXPECT_NE(inside(frame->QXDoubleEdit5), grey);
    Shot(Form.get(), "bank_floors_totals");
}

// Laying the floors out in either mode writes nothing: totals left by an earlier edit and a
// non-residential area typed in mode 3 stay as they are, whatever page was shown; the next edit
// of the floors computes the totals from the lists.
TEST_F(FloorFramesTest, BankFloorsShownWriteNothingUntilTheFloorsChange)
{
    for (const uint8_t mode : {1, 3}) {
        SCOPED_TRACE(int(mode));
        TFPodlaziFrameVecna *frame = nullptr;
        Host("DC VECNA THU", [&](FloorHostForm *f) { frame = new TFPodlaziFrameVecna(f); });
        auto *floor = TQXDataClassObject::CreateDCO(Data->GetListClass("Podlazi"));
        floor->SetExpression("Plocha", TQXExpression("120"));
        List("Podlazi")->Insert(floor);
        Data->SetDouble("AdditionalBQ.Zastavena plocha", 98.2);
        Data->SetDouble("AdditionalBQ.PP nebytova", 35);
        frame->SetMode(mode);
        frame->SetMode(mode);
        Settle();
        EXPECT_EQ(Data->GetDouble("AdditionalBQ.Zastavena plocha"), 98.2);
        EXPECT_EQ(Data->GetDouble("AdditionalBQ.PP nebytova"), 35);
        EXPECT_EQ(frame->QXDoubleEdit5->Widget()->property("text").toString(), QStringLiteral("35,00"));
        frame->QXSheet1ButtonClick(0, "Typ");
        frame->QXSheet1ButtonClick(0, "Typ");
        frame->QXSheet1ButtonClick(0, "Typ");
        EXPECT_EQ(Data->GetDouble("AdditionalBQ.Zastavena plocha"), 120);
        EXPECT_EQ(Data->GetDouble("AdditionalBQ.PP nebytova"), 0);
        Form.reset();
    }
}

// The type button of the line being edited is a button of its own: it shows the floor's
// picture as the painted lines do, and follows a click.
TEST_F(FloorFramesTest, EditedLineShowsTheFloorTypePicture)
{
    TFPodlaziFrameVecna *frame = nullptr;
    Host("DC VECNA THU", [&](FloorHostForm *f) { frame = new TFPodlaziFrameVecna(f); });
    frame->SetMode(1);
    TQXSheet *floors = frame->QXSheet1;
    AddLines(floors, 1);
    const int typeColumn = Column(floors, "Typ")->Index();
    floors->FocusOnColRow(typeColumn, 0);
    Settle();
    auto *button = dynamic_cast<TQXButton *>(floors->GetEditControl(typeColumn));
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isVisible());
    // the fill of each picture: a storey above ground, a roof, a storey below ground
    const QColor fills[] = {QColor(230, 180, 90), QColor(200, 70, 50), QColor(120, 120, 170)};
    const auto shows = [&](const QColor &fill) {
        const QImage face = button->grab().toImage();
        int near = 0;
        for (int y = 0; y < face.height(); ++y)
            for (int x = 0; x < face.width(); ++x) {
                const QColor c = face.pixelColor(x, y);
                near += std::abs(c.red() - fill.red()) + std::abs(c.green() - fill.green()) +
                            std::abs(c.blue() - fill.blue()) < 12;
            }
        return near >= 10;
    };
    for (int click = 0; click < 3; ++click) {
        const uint8_t type = Line("Podlazi", 0)->GetByte("Typ");
        SCOPED_TRACE(type);
        ASSERT_LT(type, 3);
        EXPECT_EQ(button->ImageIndex(), type);
        for (uint8_t other = 0; other < 3; ++other)
            EXPECT_EQ(shows(fills[other]), other == type) << int(other);
        QTest::mouseClick(button, Qt::LeftButton);
        Settle();
        EXPECT_EQ(Line("Podlazi", 0)->GetByte("Typ"), (type + 1) % 3);
    }
}

TEST_F(FloorFramesTest, ExtensionsTellTheDecreeFloors)
{
    TFPristavbyFrame *extensions = nullptr;
    TFPodlaziFrame *floors = nullptr;
    Host("DC_BUDOVA_A_HALA", [&](FloorHostForm *f) {
        extensions = new TFPristavbyFrame(f);
        floors = new TFPodlaziFrame(f);
    });
    auto restack = [&] { floors->move(0, extensions->height() + 4); };
    extensions->OnHeightChanged = restack;
    restack();
    EXPECT_TRUE(extensions->QXSheet1->isHidden());
    AddLines(floors->QXSheet1, 3);
    EXPECT_EQ(Idx("Podlazi"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Line("Podlazi", 0)->GetByte("Pristavba"), 255);
    // The extensions column shows only while the box is ticked.
    EXPECT_FALSE(Column(floors->QXSheet1, "Pristavba")->Visible);

    QTest::mouseClick(extensions->QXCheckBox1, Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    Settle();
    ASSERT_TRUE(Data->GetBool("Is pristavba"));
    EXPECT_FALSE(extensions->QXSheet1->isHidden());
    floors->QXSheet1->repaint();
    EXPECT_TRUE(Column(floors->QXSheet1, "Pristavba")->Visible);

    // Two extensions added through the add line; the dialog names them.
    int opened = 0;
    extensions->OpenExtension = [&](TQXDataObject *e, uint8_t) {
        e->SetString("Nazev", opened++ ? "Garáž"_cz : "Zimní zahrada"_cz);
    };
    AddLines(extensions->QXSheet1, 2);
    ASSERT_EQ(List("Pristavba")->GetSize(), 2);
    EXPECT_EQ(opened, 2);
    Line("Podlazi", 1)->SetByte("Pristavba", 0);
    Line("Podlazi", 2)->SetByte("Pristavba", 1);
    // The extensions column offers the main part and both extensions.
    const SelItem *table = nullptr;
    floors->QXSheet1->Events().OnSelectionSetParams(floors->QXSheet1, 0, 7, "Pristavba", table);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table[0].id, 255);
    EXPECT_STREQ(table[0].text, "Původní část"_cz);
    EXPECT_STREQ(table[2].text, "Garáž"_cz);
    Settle();
    Shot(Form.get(), "decree_floors_extensions");

    // The dialog of one extension: its name and its wear, laid out for the decree.
    {
        SetNextFormData(Line("Pristavba", 0), nullptr);
        std::unique_ptr<TFPristavbaItem> item(CreateForm<TFPristavbaItem>(Form.get()));
        item->SetVyhlaska(13);
        item->show();
        Settle();
        EXPECT_EQ(item->QXStringEdit1->text(), QStringLiteral("Zimní zahrada"));
        EXPECT_EQ(item->FOpotrebeniFrame1->GetData(), Line("Pristavba", 0)->GetDataObject("Opotrebeni"));
        EXPECT_FALSE(item->FOpotrebeniFrame1->isHidden());
        // the description below the wear, whole within the dialog, typed into the element
        RegisterWPRichText();
        TQXRichText *text = item->QXRichText1;
        EXPECT_TRUE(text->isVisible());
        EXPECT_GE(text->y(), item->FOpotrebeniFrame1->geometry().bottom());
        EXPECT_GE(text->height(), 60);
        EXPECT_LE(text->geometry().bottom(), item->height());
        item->activateWindow();
        QTest::mouseClick(text->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        Settle();
        Type("Zdena na pasech");
        QTest::mouseClick(item->QXStringEdit1, Qt::LeftButton);
        Settle();
        TQXRichTextStore *stored = Line("Pristavba", 0)->GetRichText("Popis");
        ASSERT_TRUE(stored);
        EXPECT_NE(stored->GetRtf().find("Zdena na pasech"), std::string::npos) << stored->GetRtf();
        Shot(item.get(), "extension_dialog");
        item->CloseWindow();
        Form->activateWindow();
        Settle();
    }

    // Deleting the first extension: its lines go to the main part, the second moves up.
    extensions->QXSheet1->DeleteLine(0);
    Settle();
    EXPECT_EQ(Line("Podlazi", 1)->GetByte("Pristavba"), 255);
    EXPECT_EQ(Line("Podlazi", 2)->GetByte("Pristavba"), 0);

    // Splitting the second of three floors, deleting the only line of floor 1.
    floors->QXSheet1ButtonClick(1, "Rozdelit");
    EXPECT_EQ(Idx("Podlazi"), (std::vector<int>{1, 2, 2, 3}));
    floors->QXSheet1->DeleteLine(0);
    Settle();
    EXPECT_EQ(Idx("Podlazi"), (std::vector<int>{1, 1, 2}));

    // A height typed, then the unit quantities: one volume line per floor line.
    floors->QXSheet1->FocusOnColRow(Column(floors->QXSheet1, "Vyska")->Index(), 0);
    Settle();
    Type("3");
    Key(Qt::Key_Tab);
    EXPECT_EQ(Line("Podlazi", 0)->GetDouble("Vyska"), 3);
    // the area typed as a formula in its cell: kept as typed, told once
    floors->QXSheet1->FocusOnColRow(Column(floors->QXSheet1, "Plocha")->Index(), 0);
    Settle();
    gHooks = 0;
    Type("12*10");
    Key(Qt::Key_Tab);
    EXPECT_STREQ(Line("Podlazi", 0)->GetExpression("Plocha").ToCharPtr(), "12*10");
    EXPECT_DOUBLE_EQ(Line("Podlazi", 0)->GetExpression("Plocha").Evaluate(), 120);
    EXPECT_EQ(gHooks, 1);
    gHooks = 0;
    QTest::mouseClick(floors->QXButton3, Qt::LeftButton);
    Settle();
    ASSERT_EQ(List("OP")->GetSize(), 3);
    EXPECT_DOUBLE_EQ(Line("OP", 0)->GetExpression("OP").Evaluate(), 360);
    EXPECT_EQ(gHooks, 1);
}

TEST_F(FloorFramesTest, RoomsDialogCountsAndRefusesIncompleteRooms)
{
    Data = std::make_unique<TQXDataClassObject>(TQXDataClass::FindDataClass("DC_PODLAZI_VECNA"));
    auto addRoom = [&](uint8_t type, const char *area) {
        TQXDataObject *room = TQXDataClassObject::CreateDCO(Data->GetListClass("Jednotky"));
        room->SetByte("Typ_vymery", type);
        room->SetExpression("Plocha", TQXExpression(area));
        room->SetDouble("Prepoctena_plocha", NaNValue);
        Data->GetList("Jednotky")->Insert(room);
    };
    addRoom(101, "50");
    SetNextFormData(Data.get(), nullptr);
    std::unique_ptr<TFMistnostiForm> form(CreateForm<TFMistnostiForm>(nullptr, 1));
    form->show();
    form->activateWindow();
    Settle();
    TFRoomTableFrame *frame = form->FMistnostiFrame1;
    TQXSheet *sheet = frame->JednotkySheet;
    EXPECT_EQ(Data->GetDouble("PPlocha"), 50);
    EXPECT_TRUE(Column(sheet, "Pod")->Visible == false);

    // Usable rules: the coefficient is typed; 50 x 0.8 = 40.
    sheet->FocusOnColRow(Column(sheet, "Koeficient")->Index(), 0);
    Settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    Type("0,8");
    Key(Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(ListElement(Data->GetList("Jednotky"), 0)->GetDouble("Prepoctena_plocha"), 40);
    EXPECT_DOUBLE_EQ(Data->GetDouble("UPlocha"), 40);
    EXPECT_EQ(form->QXStatusBar1->PanelText(1), QStringLiteral("Součet upravených ploch: 40,00"));

    // The name menu of the row's type; the entry's caption becomes the name exactly.
    frame->JednotkySheetButtonClick(0);
    const QList<QAction *> actions = frame->QXPopupMenu1->actions();
    ASSERT_EQ(actions.size(), 8);
    actions[5]->trigger();
    frame->QXPopupMenu1->hide();
    EXPECT_STREQ(ListElement(Data->GetList("Jednotky"), 0)->GetString("Nazev").ToCharPtr(), "kancelář"_cz);

    // A room without an area keeps the dialog open, naming its row.
    addRoom(101, "");
    sheet->Refresh();
    Settle();
    Shot(form.get(), "rooms_dialog");
    EXPECT_FALSE(form->CloseQuery());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Upozornění: Na řádku 2 musí být vyplněna položka Plocha.");
    Data->GetList("Jednotky")->Remove(uint16_t{1});
    EXPECT_TRUE(form->CloseQuery());

    // Counted rules: the coefficient follows the type and cannot be typed.
    frame->SetMode(2);
    EXPECT_FALSE(Column(sheet, "Pod")->Visible == false);
    EXPECT_EQ(CellState(sheet, 0, "Koeficient"), ecDisabled);
    EXPECT_EQ(CellState(sheet, 0, "Pod"), ecDisabled);
    TQXDataObject *room = ListElement(Data->GetList("Jednotky"), 0);
    room->SetExpression("Plocha", TQXExpression("30"));
    sheet->FocusOnColRow(Column(sheet, "Typ")->Index(), 0);
    Settle();
    auto *types = dynamic_cast<TQXSelection *>(sheet->GetEditControl(Column(sheet, "Typ")->Index()));
    ASSERT_NE(types, nullptr);
    types->Choose(2);
    Settle();
    EXPECT_EQ(room->GetByte("Typ_vymery"), 2);
    EXPECT_EQ(CellState(sheet, 0, "Pod"), ecEnabled);
    EXPECT_TRUE(sheet->GetEditControl(Column(sheet, "Pod")->Index())->Widget()->isEnabled());
    // A sloped ceiling: the part below 1.3 m typed in its cell is left out of the counted area.
    form->activateWindow();
    sheet->FocusOnColRow(Column(sheet, "Pod")->Index(), 0);
    Settle();
    Type("8");
    Key(Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(room->GetDouble("Prepoctena_plocha"), 22);
    EXPECT_DOUBLE_EQ(room->GetDouble("Plocha Nad"), 22);
    EXPECT_DOUBLE_EQ(Data->GetDouble("UPlocha"), 22);
    Shot(form.get(), "rooms_dialog_counted");
    form->CloseWindow();
}

// The rooms dialog shows every column of its table whole and sums the areas to the hundredth.
TEST_F(FloorFramesTest, RoomsDialogShowsItsLastColumnAndExactSums)
{
    for (uint8_t mode : {1, 2}) {
        SCOPED_TRACE(int(mode));
        Data = std::make_unique<TQXDataClassObject>(TQXDataClass::FindDataClass("DC_PODLAZI_VECNA"));
        for (const char *area : {"30,5", "26,46"}) {
            TQXDataObject *room = TQXDataClassObject::CreateDCO(Data->GetListClass("Jednotky"));
            room->SetByte("Typ_vymery", 101);
            room->SetExpression("Plocha", TQXExpression(area));
            room->SetDouble("Prepoctena_plocha", NaNValue);
            Data->GetList("Jednotky")->Insert(room);
        }
        SetNextFormData(Data.get(), nullptr);
        std::unique_ptr<TFMistnostiForm> form(CreateForm<TFMistnostiForm>(nullptr, mode));
        form->show();
        Settle();
        EXPECT_EQ(form->QXStatusBar1->PanelText(0), QStringLiteral("Součet ploch: 56,96"));
        TQXSheet *sheet = form->FMistnostiFrame1->JednotkySheet;
        int right = 0;
        for (int32_t c = 0; c < sheet->GetColCnt(); ++c)
            if (const TGridColumn *col = sheet->Model().Columns.GetItem(c); col->Visible && col->Width() > 0)
                right = std::max(right, col->Offset() + col->Width());
        // the table's last column ends inside the sheet and the sheet inside the dialog
        EXPECT_LE(right, sheet->width());
        EXPECT_LE(sheet->mapTo(form.get(), QPoint(sheet->width(), 0)).x(), form->width());
        Shot(form.get(), mode == 1 ? "rooms_dialog_sums" : "rooms_dialog_counted");
        form.reset();
        Settle();
    }
}

TEST_F(FloorFramesTest, UnitAreasAndFloorAreaGrids)
{
    TFJednotkyFrame *unit = nullptr;
    Host("DC VECNA THU", [&](FloorHostForm *f) { unit = new TFJednotkyFrame(f); });
    EXPECT_EQ(unit->Mode(), 0);
    AddLines(unit->JednotkySheet, 1);
    TQXDataObject *room = Line("Jednotky", 0);
    room->SetExpression("Plocha", TQXExpression("20"));
    unit->JednotkySheet->FocusOnColRow(Column(unit->JednotkySheet, "Koeficient")->Index(), 0);
    Settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    Type("0,5");
    Key(Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(Data->GetDouble("Zapocitatelna plocha"), 10);
    EXPECT_DOUBLE_EQ(Data->GetDouble("Podlahova plocha"), 20);
    EXPECT_EQ(unit->QXLabel3->text(), QStringLiteral("       Užitná plocha:"));
    // Shown under the usable rules, whose table lacks it, the new line's type stays 0.
    EXPECT_EQ(room->GetByte("Typ_vymery"), 0);
    unit->SetMode(1);
    EXPECT_EQ(unit->QXLabel3->text(), QStringLiteral("Započitatelná plocha:"));
    EXPECT_TRUE(unit->GardenPanel->isHidden());
    // Counted rules: "nebytový prostor" chosen in the type cell counts nothing.
    Form->activateWindow();
    unit->JednotkySheet->FocusOnColRow(Column(unit->JednotkySheet, "Typ")->Index(), 0);
    Settle();
    auto *types =
        dynamic_cast<TQXSelection *>(unit->JednotkySheet->GetEditControl(Column(unit->JednotkySheet, "Typ")->Index()));
    ASSERT_NE(types, nullptr);
    types->Choose(111);
    Settle();
    EXPECT_DOUBLE_EQ(room->GetDouble("Koeficient"), 0);
    EXPECT_DOUBLE_EQ(Data->GetDouble("Zapocitatelna plocha"), 0);
    EXPECT_FALSE(
        unit->JednotkySheet->GetEditControl(Column(unit->JednotkySheet, "Koeficient")->Index())->Widget()->isEnabled());
    Settle();
    Shot(Form.get(), "unit_areas");

    struct Case {
        uint8_t decree;
        bool fourth;
        const char *third;
    };
    for (const Case &c :
         {Case{8, false, "Podlahové plochy teras:"}, Case{10, false, "Podlahové plochy teras a sklepů:"},
          Case{13, true, "Podlahové plochy sklepů a půd, které nejsou místnostmi:"}}) {
        TFBytPodlaziFrame *grids = nullptr;
        Host("DC_BUDOVA_A_HALA", [&](FloorHostForm *f) { grids = new TFBytPodlaziFrame(f); });
        grids->UpdateFrame(c.decree, -1);
        EXPECT_EQ(grids->Panel[3]->isHidden(), !c.fourth);
        EXPECT_EQ(grids->Caption[2]->text(), QString::fromUtf8(c.third));
        if (c.decree == 13) {
            TQXDataObject *area = TQXDataClassObject::CreateDCO(Data->GetListClass("Plocha B"));
            area->SetString("Nazev", "balkon");
            area->SetExpression("Plocha", TQXExpression("2*3"));
            List("Plocha B")->Insert(area);
            // a formula wider than its cell: the value is that of the stored formula, not of
            // the shown lines with their repeated operators
            TQXDataObject *long_ = TQXDataClassObject::CreateDCO(Data->GetListClass("Plocha B"));
            long_->SetExpression("Plocha", TQXExpression("1.5*2*1.5*2*1.5*2*1.5*2*1.5*2*1.5*2*1.5*2*1.5*2*1.5*2*1.5*2"));
            List("Plocha B")->Insert(long_);
            grids->Grid[1]->Refresh();
            Settle();
            TQXSheetModel &model = grids->Grid[1]->Model();
            model.ComputeCellText(1, 3, glmView);
            EXPECT_TRUE(QXToUtf8(model.GetLine(1)->Cell(3, model.ColCnt())->Text).ends_with(";= 59049,00 m2"))
                << QXToUtf8(model.GetLine(1)->Cell(3, model.ColCnt())->Text);
            // its wrapped line fits: the list grew after it was painted
            const TGridLine *add = model.GetLine(2);
            EXPECT_GT(model.GetLine(1)->Height, model.GetLine(0)->Height);
            EXPECT_EQ(grids->Grid[1]->height(), add->Top + add->Height + 2);  // no header: 2 below
            Shot(Form.get(), "unit_floor_areas");
        }
    }
}

// A floor added by a double click on the add line's text ("Poklepáním přidáte…") starts in its
// name, wherever on the text the click was; the click's second press neither moves the typing to
// the cell under the pointer nor turns the new floor's type button.
TEST_F(FloorFramesTest, FloorAddedByDoubleClickStartsInItsName)
{
    TFPodlaziFrameVecna *frame = nullptr;
    Host("DC VECNA THU", [&](FloorHostForm *f) { frame = new TFPodlaziFrameVecna(f); });
    frame->SetMode(1);
    TQXSheet *floors = frame->QXSheet1;
    AddLines(floors, 1);
    // the middle of a column: where its editor stands on the edited line
    const auto middleOf = [floors](const char *role) {
        floors->FocusOnColRow(Column(floors, "Nazev")->Index(), 0);
        Settle();
        return floors->GetEditControl(Column(floors, role)->Index())->Widget()->geometry().center().x();
    };
    const char *names[] = {"2. NP", "3. NP"};
    int named = 0;
    for (const char *over : {"Vyska", "Typ"}) {
        SCOPED_TRACE(over);
        const int32_t before = List("Podlazi")->GetSize();
        const int x = middleOf(over);
        const TGridLine *add = floors->Model().GetLine(floors->GetLineCnt() - 1);
        const QPoint at = floors->mapTo(floors->window(), QPoint(x, add->Top + add->Height / 2));
        floors->setFocus();
        Settle();
        // as the window system gives a double click: a click, then the press that makes it double
        QTest::mouseClick(floors->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(floors->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        Settle();
        ASSERT_EQ(List("Podlazi")->GetSize(), before + 1);
        EXPECT_EQ(QApplication::focusWidget(), floors->GetEditControl(Column(floors, "Nazev")->Index())->Widget());
        Type(names[named]);
        Key(Qt::Key_Tab);
        EXPECT_EQ(QXToUtf8(Line("Podlazi", before)->GetString("Nazev")), names[named]);
        EXPECT_EQ(Line("Podlazi", before)->GetByte("Typ"), 0);
        ++named;
    }
}
