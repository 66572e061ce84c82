// Check boxes and their bit masks, spin buttons and their steps, radio groups and their
// layouts: the plain rules as tables, the widgets on a bound form.
#include "ControlsTestSupport.h"

#include "QXCheckBox.h"
#include "QXChoiceValues.h"
#include "QXDataClass.h"
#include "QXDefs.h"
#include "QXDoubleEdit.h"
#include "QXGroupBox.h"
#include "QXIntEdit.h"
#include "QXQt.h"
#include "QXUpDown.h"
#include "RPForm.h"

#include "Cp1250.h"

#include <QApplication>
#include <QImage>
#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>

namespace
{

// Each row runs as a chain: read, clear, then check again from the word just cleared and not from
// the stored one. That shows what a check stores by itself, so 7 goes to 0 and comes back as 1.
TEST(QXChoiceValuesTest, CheckBoxBitMasks)
{
    // Row 1 traced: bit 5 is the mask 0x20 and 0x21 has it, so the box is checked; clearing gives
    // 0x01 and checking gives 0x21 again, bit 0 untouched. BitNr -1 takes the whole value, where
    // nonzero counts as checked, and citBool pays no heed to its BitNr.
    struct TCase {
        eCheckIntType Type;
        int32_t BitNr;
        uint32_t Stored;
        bool Checked;        // as loaded
        uint32_t Unchecked;  // stored after unchecking
        uint32_t Rechecked;  // stored after checking again
    } cases[] = {
        {citDword, 5, 0x21, true, 0x01, 0x21},
        {citWord, 9, 0x0200, true, 0x0000, 0x0200},
        {citWord, 9, 0xFDFF, false, 0xFDFF, 0xFFFF},
        {citByte, -1, 7, true, 0, 1},
        {citByte, 8, 0xFF, false, 0xFF, 0xFF}, // a bit beyond the width: nothing changes
        {citDword, 31, 0x80000000u, true, 0, 0x80000000u},
        {citBool, 3, 1, true, 0, 1},
    };
    for (const TCase &c : cases) {
        EXPECT_EQ(ReadCheck(c.Stored, c.Type, c.BitNr), c.Checked) << c.Type << "/" << c.BitNr;
        const uint32_t unchecked = WriteCheck(c.Stored, c.Type, c.BitNr, false);
        EXPECT_EQ(unchecked, c.Unchecked) << c.Type << "/" << c.BitNr;
        EXPECT_EQ(WriteCheck(unchecked, c.Type, c.BitNr, true), c.Rechecked) << c.Type << "/" << c.BitNr;
    }
}

TEST(QXChoiceValuesTest, SpinStepsAndBounds)
{
    // A step that is no number or is cut down to zero falls back to 1; 2.7 loses its fraction and
    // moves by 2. The sign is kept, so with -3 the upper button counts down.
    struct TIntStep {
        double Step;
        int64_t Up;
    } intSteps[] = {{0, 1}, {0.1, 1}, {2.7, 2}, {NaNValue, 1}, {-3, -3}};
    for (const TIntStep &s : intSteps) {
        EXPECT_EQ(SpinIntStep(s.Step, true), s.Up) << s.Step;
        EXPECT_EQ(SpinIntStep(s.Step, false), -s.Up) << s.Step;
    }
    EXPECT_DOUBLE_EQ(SpinDoubleStep(0.1, true), 0.1);
    EXPECT_DOUBLE_EQ(SpinDoubleStep(0.001, true), 1);
    EXPECT_DOUBLE_EQ(SpinDoubleStep(NaNValue, false), -1);

    // Min and Max both 0 mean no bounds, which leaves the type's own range: an Int8 stops at 127.
    // Taken as a real range, 0 to 0 could not give 254. The last row steps past 2147483647, more
    // than a signed 32-bit value holds.
    struct TIntCase {
        int64_t Current, Step;
        eIntType Type;
        int32_t Min, Max;
        int64_t Result;
    } ints[] = {
        {255, 1, itByte, 0, 0, 255}, // no value of a Byte stays on the upper button
        {255, -1, itByte, 0, 0, 254},
        {1, -1, itByte, 1, 10, 1},
        {10, 1, itInt8, 1, 10, 10},
        {127, 1, itInt8, 0, 0, 127},
        {4294967295LL, 1, itDWord, 0, 0, 4294967295LL},
        {2147483647LL, 1, itDWord, 0, 0, 2147483648LL},
    };
    for (const TIntCase &c : ints)
        EXPECT_EQ(SpinInt(c.Current, c.Step, c.Type, c.Min, c.Max), c.Result) << c.Current << " " << c.Step;

    // NaN equals nothing, itself included, so the missing value is tested with isnan. Below, 99.5
    // + 1 is cut to 100, and 1.7e308 + 1e308, too large for a double, stops at 1.79e308 and does
    // not become infinity.
    EXPECT_TRUE(std::isnan(SpinDouble(NaNValue, 1, 0, 0)));
    EXPECT_DOUBLE_EQ(SpinDouble(99.5, 1, 0, 100), 100);
    EXPECT_DOUBLE_EQ(SpinDouble(1.7e308, 1e308, 0, 0), 1.79e308);
}

TEST(QXChoiceValuesTest, RadioGroupLayouts)
{
    // Button i starts at 10 + i * 22, so the third is at 54. A margin of 8 on both sides leaves
    // 200 - 16 = 184 for the width, and the group is 12 + 3 * 22 = 78 high.
    const TQXRadioLayout fixed = RadioGroupLayout(200, 3, 22);
    ASSERT_EQ(fixed.Buttons.size(), 3u);
    EXPECT_EQ(fixed.Buttons[2].Top, 10 + 44);
    EXPECT_EQ(fixed.Buttons[0].Left, 8);
    EXPECT_EQ(fixed.Buttons[0].Width, 184);
    EXPECT_EQ(fixed.GroupHeight, 12 + 66);
    EXPECT_EQ(RadioGroupLayout(200, 2, 20).GroupHeight, 52);

    // Heights differ here and a gap of 8 is added: 48 + 34 + 8 = 90 for the third top, and 90 + 20
    // + 8 = 118 for the group.
    const TQXRadioLayout stacked = RadioGroupAutoLayout(200, {20, 34, 20});
    EXPECT_EQ(stacked.Buttons[1].Top, 48);
    EXPECT_EQ(stacked.Buttons[2].Top, 90);
    EXPECT_EQ(stacked.GroupHeight, 118);
}

DataItem gChoiceItems[] = {
    {"Voda", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Site", QX_DWORD, 0, 0, 0, true, nullptr},
    {"Druh", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Podlazi", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Koef", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_CHOICES("DC_T_CHOICES", 1, gChoiceItems);

// The first number is the value stored in Druh, not a position: the third button stores 5. The
// group markers offer no choice, so six rows make three buttons.
const SelItem kGroupedKinds[] = {
    {1, "Rodinný dům"_cz, nullptr, -1},
    {SEL_GROUP_BEGIN, "Jiné"_cz, nullptr, -1},
    {2, "Chata"_cz, nullptr, -1},
    {SEL_GROUP_END, nullptr, nullptr, -1},
    {5, "Garáž"_cz, nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};

// CreateForm calls the constructor without arguments, so the data have to be named beforehand with
// SetNextFormData. The controls are children of the form and are deleted with it.
class TChoiceForm : public TQXForm
{
  public:
    TChoiceForm()
    {
        resize(400, 300);
        Water = new TQXCheckBox(this, "Voda");
        Water->setText(QStringLiteral("voda"));
        Water->setGeometry(10, 10, 120, 20);
        Gas = new TQXCheckBox(this, "Site");
        Gas->IntType = citDword;
        // Bit 5 is the mask 0x20. SetUp also sets bit 0, which no control here owns, to show that
        // a neighbouring bit survives.
        Gas->BitNr = 5;
        Gas->setText(QStringLiteral("plyn"));
        Gas->setGeometry(10, 35, 120, 20);
        Kind = new TQXGroupBoxEx(this, "Druh");
        Kind->setTitle(QString::fromUtf8("Druh stavby"));
        Kind->setGeometry(200, 10, 180, 100);
        Kind->SetItems(kGroupedKinds);
        Floors = new TQXIntEdit(this, "Podlazi");
        Floors->MinValue = 1;
        Floors->MaxValue = 10;
        Floors->setGeometry(10, 150, 80, 22);
        FloorSpin = new TQXUpDown(this);
        // Follows the edit's setGeometry, since the button is placed by the edit: x is its right
        // edge, 10 + 80 = 90, with the same top and height.
        FloorSpin->SetAssociate(Floors);
        Coef = new TQXDoubleEdit(this, "Koef");
        Coef->DecimalPlaces = 1;
        Coef->setGeometry(10, 180, 80, 22);
        CoefSpin = new TQXUpDown(this);
        CoefSpin->Step = 0.1;
        CoefSpin->SetAssociate(Coef);
    }
    TQXCheckBox *Water, *Gas;
    TQXGroupBoxEx *Kind;
    TQXIntEdit *Floors;
    TQXUpDown *FloorSpin;
    TQXDoubleEdit *Coef;
    TQXUpDown *CoefSpin;
};

class QXChoiceTest : public testing::Test
{
  protected:
    // The order matters: the data are filled before the form is made, because the controls load
    // from them, and SetNextFormData must come before CreateForm.
    void SetUp() override
    {
        RegisterQXDataObject();
        TQXDataClass::RegisterDataClass(&DC_T_CHOICES);
        Data.reset(TQXDataClassObject::CreateDCO(&DC_T_CHOICES));
        Data->SetDword("Site", 0x21);
        Data->SetByte("Druh", 2);
        Data->SetByte("Podlazi", 1);
        Data->SetDouble("Koef", 1.0);
        Globals->DataChangedHook = &CountChange;
        SetNextFormData(Data.get(), nullptr);
        Form.reset(CreateForm<TChoiceForm>());
        ASSERT_TRUE(ShowActive(Form.get()));
        // Reset last, so that a test counts its own changes and none from building and showing the
        // form.
        gChanges = 0;
    }
    // The form goes first, while the data, the hook and the stack are still there. Globals
    // outlives the fixture, so its pointer to Stack must be cleared. Deferred deletes would
    // otherwise wait for an event loop and are delivered by hand.
    void TearDown() override
    {
        Form.reset();
        Globals->DataChangedHook = nullptr;
        Globals->UndoStack = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Members are destroyed in reverse order, so keep Form last: it must go before the data it
    // shows.
    TQXUndoStack Stack;
    std::unique_ptr<TQXDataObject> Data;
    std::unique_ptr<TChoiceForm> Form;
};

TEST_F(QXChoiceTest, CheckBoxesStoreTheirBitWithMouseAndKeysAndUndo)
{
    Globals->UndoStack = &Stack;
    TQXCheckBox *gas = Form->Gas;
    EXPECT_TRUE(gas->isChecked());
    EXPECT_FALSE(Form->Water->isChecked());

    QTest::mouseClick(gas, Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    EXPECT_FALSE(gas->isChecked());
    EXPECT_EQ(Data->GetDword("Site"), 0x01u);
    EXPECT_EQ(gChanges, 1);
    gas->setFocus();
    QTest::keyClick(gas, Qt::Key_X);
    EXPECT_EQ(Data->GetDword("Site"), 0x21u);
    QTest::keyClick(gas, Qt::Key_Delete);
    EXPECT_EQ(Data->GetDword("Site"), 0x01u);
    QTest::keyClick(gas, Qt::Key_Return);
    EXPECT_EQ(Data->GetDword("Site"), 0x21u);
    QTest::keyClick(Form->Water, Qt::Key_Space);
    EXPECT_TRUE(Data->GetBool("Voda"));
    EXPECT_EQ(gChanges, 5);

    // Both boxes share one stack, newest on top: the first undo takes back Space on the bool, the
    // second takes back Return on the Dword.
    ASSERT_EQ(Stack.UndoCount(), 5);
    Stack.Undo();
    EXPECT_FALSE(Data->GetBool("Voda"));
    EXPECT_FALSE(Form->Water->isChecked());
    Stack.Undo();
    EXPECT_EQ(Data->GetDword("Site"), 0x01u);
    Stack.Redo();
    EXPECT_EQ(Data->GetDword("Site"), 0x21u);
    EXPECT_TRUE(gas->isChecked());

    // Read-only stops the user's mouse and keys but not the program: data changed directly are
    // still shown after ReloadValue.
    gas->ReadOnly = true;
    QTest::mouseClick(gas, Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    QTest::keyClick(gas, Qt::Key_Delete);
    EXPECT_TRUE(gas->isChecked());
    EXPECT_EQ(Data->GetDword("Site"), 0x21u);
    Data->SetDword("Site", 0);
    gas->ReloadValue();
    EXPECT_FALSE(gas->isChecked()) << "loading still sets a read-only box";
}

// Without a form or a path there is nothing to store into, and the handler carries the state out.
// click() needs no visible window, so the box is not shown.
TEST_F(QXChoiceTest, UnboundCheckBoxReportsItsState)
{
    TQXCheckBox box;
    std::vector<bool> reported;
    box.OnChangeData = [&](TQXCheckBox *, bool value, bool fromLoaded) {
        EXPECT_FALSE(fromLoaded);
        reported.push_back(value);
    };
    box.click();
    EXPECT_EQ(reported, std::vector<bool>{true});
    EXPECT_TRUE(box.isChecked());
}

TEST_F(QXChoiceTest, RadioGroupFromATableTakesTheClickedIndex)
{
    TQXGroupBoxEx *kind = Form->Kind;
    // Qt lists children in the order they were added, so the positions follow the table: 0 stores
    // 1, 1 stores 2 and 2 stores 5.
    std::vector<TQXRadioButton *> buttons;
    for (QObject *child : kind->children())
        if (auto *b = dynamic_cast<TQXRadioButton *>(child))
            buttons.push_back(b);
    ASSERT_EQ(buttons.size(), 3u) << "group markers make no buttons";
    EXPECT_EQ(buttons[2]->Index, 5);
    EXPECT_EQ(buttons[2]->text(), QString::fromUtf8("Garáž"));
    EXPECT_EQ(kind->height(), 12 + 3 * 22);
    // The selection is given as the stored value: 2 is the Index of the button at position 1.
    EXPECT_EQ(kind->GetCurSel(), 2);
    EXPECT_TRUE(buttons[1]->isChecked());

    QTest::mouseClick(buttons[2], Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    EXPECT_EQ(Data->GetByte("Druh"), 5);
    EXPECT_TRUE(buttons[2]->isChecked());
    EXPECT_FALSE(buttons[1]->isChecked());
    EXPECT_EQ(gChanges, 1);
    QTest::mouseClick(buttons[2], Qt::LeftButton, Qt::NoModifier, QPoint(8, 10)); // the checked one without AllowUncheck
    EXPECT_EQ(Data->GetByte("Druh"), 5);
    EXPECT_EQ(gChanges, 1);
    EXPECT_TRUE(buttons[2]->isChecked());

    // Now a click on the checked button clears the group, and the cleared state is stored as 0.
    kind->AllowUncheck = true;
    QTest::mouseClick(buttons[2], Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    EXPECT_EQ(Data->GetByte("Druh"), 0);
    EXPECT_EQ(kind->GetCurSel(), 0);

    // Attached after the clicks above, so the stack holds the next store alone and its undo leads
    // back to 0.
    Globals->UndoStack = &Stack;
    QTest::mouseClick(buttons[1], Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    EXPECT_EQ(Data->GetByte("Druh"), 2);
    ASSERT_EQ(Stack.UndoCount(), 1);
    EXPECT_EQ(Stack.UndoItem(0).Kind, uikStore);
    Stack.Undo();
    EXPECT_EQ(Data->GetByte("Druh"), 0);
    EXPECT_EQ(kind->GetCurSel(), 0);
    Stack.Redo();
    EXPECT_EQ(Data->GetByte("Druh"), 2);
    EXPECT_TRUE(buttons[1]->isChecked());
    Globals->UndoStack = nullptr;

    // The validator sees the value about to be stored and answers through the reference. It
    // refuses 1, the first button, so the byte stays 2 and the mark stays on the second.
    kind->OnValidate = [](TQXGroupBox *, int64_t value, bool &canChange) { canChange = value != 1; };
    QTest::mouseClick(buttons[0], Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    EXPECT_EQ(Data->GetByte("Druh"), 2);
    EXPECT_FALSE(buttons[0]->isChecked());
    EXPECT_TRUE(buttons[1]->isChecked());
}

// A focused radio button shows its white label on the active colour, not on the form's grey.
TEST_F(QXChoiceTest, FocusedRadioButtonIsPaintedInTheActiveColour)
{
    TQXRadioButton *grouped = nullptr;
    for (QObject *child : Form->Kind->children())
        if (auto *b = dynamic_cast<TQXRadioButton *>(child); b && !grouped)
            grouped = b;
    ASSERT_TRUE(grouped);
    auto *single = new TQXRadioButtonG(Form.get(), "Druh");
    single->setText(QStringLiteral("Garáž"));
    single->setGeometry(10, 230, 160, 20);
    single->show();
    for (QAbstractButton *radio : std::initializer_list<QAbstractButton *>{grouped, single}) {
        radio->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(radio->hasFocus());
        const QImage face = radio->grab().toImage();
        // Sampled two pixels from the right edge at half height, beyond the short label, to hit
        // the background. The image's own size is used, because on a scaled screen it has more
        // pixels than the widget is wide.
        EXPECT_EQ(face.pixelColor(face.width() - 2, face.height() / 2), ToQColor(Globals->CheckActiveColor))
            << radio->metaObject()->className();
    }
}

TEST_F(QXChoiceTest, RadioGroupFromAdjustmentRecords)
{
    // The list is given without an end mark: it runs while the first number stays that of the
    // first record. The 3 ends it and the 7 behind it is not reached.
    const TUpravyItem records[] = {
        {7, "bez úpravy"_cz}, {7, "přirážka"_cz}, {7, "srážka"_cz}, {3, "jiný záznam"_cz}, {7, "za koncem"_cz},
    };
    // With AllowUncheck the numbers start at 1, because 0 stands for nothing checked; without it
    // they start at 0.
    struct TCase {
        bool AllowUncheck;
        std::vector<int32_t> Indexes;
    } cases[] = {{false, {0, 1, 2}}, {true, {1, 2, 3}}};
    for (const TCase &c : cases) {
        TQXGroupBoxEx group(Form.get());
        group.resize(150, 10);
        // Must be set before SetItems, which numbers the buttons by it.
        group.AllowUncheck = c.AllowUncheck;
        EXPECT_EQ(group.SetItems(records), 3) << "the list ends at the first other record";
        std::vector<int32_t> indexes;
        std::vector<int> tops;
        for (QObject *child : group.children())
            if (auto *b = dynamic_cast<TQXRadioButton *>(child)) {
                indexes.push_back(b->Index);
                tops.push_back(b->y());
            }
        EXPECT_EQ(indexes, c.Indexes);
        EXPECT_EQ(tops, (std::vector<int>{10, 30, 50})) << "a pitch of 20";
        EXPECT_EQ(group.height(), 12 + 3 * 20);
        // The cast picks the overload, as a bare nullptr would fit the SelItem table too. A null
        // list empties the group, and deferred deletes are delivered before looking for leftover
        // buttons.
        EXPECT_EQ(group.SetItems(static_cast<const TUpravyItem *>(nullptr)), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(group.findChildren<TQXRadioButton *>().isEmpty());
    }
}

TEST_F(QXChoiceTest, GridRadioButtonStoresItsIndexOrItsState)
{
    // Index 0 is stored as 1, since a 0 would read back as unchecked. A bool item takes the state
    // and not the Index, so Index 3 is stored as true.
    struct TCase {
        const char *What;
        TQXRadioButtonG::eIntType Type;
        int32_t Index;
        bool AllowUncheck;
        int Clicks;
        uint8_t Stored; // the byte after the clicks (the bool as 0 or 1)
        bool Checked;
    } cases[] = {
        {"a byte takes the Index", TQXRadioButtonG::itByte, 5, false, 1, 5, true},
        {"Index 0 stores 1", TQXRadioButtonG::itByte, 0, false, 1, 1, true},
        {"a second click without AllowUncheck", TQXRadioButtonG::itByte, 5, false, 2, 5, true},
        {"a second click with AllowUncheck", TQXRadioButtonG::itByte, 5, true, 2, 0, false},
        {"a bool item", TQXRadioButtonG::itBool, 3, true, 1, 1, true},
    };
    for (const TCase &c : cases) {
        Data->SetByte("Druh", 0);
        Data->SetBool("Voda", false);
        const char *path = c.Type == TQXRadioButtonG::itBool ? "Voda" : "Druh";
        auto *radio = new TQXRadioButtonG(Form.get(), path);
        radio->IntType = c.Type;
        radio->Index = c.Index;
        radio->AllowUncheck = c.AllowUncheck;
        radio->setGeometry(10, 230, 120, 20);
        radio->show();
        radio->ReloadValue();
        std::vector<bool> reported;
        radio->OnChangeData = [&](TQXRadioButtonG *, bool value, bool) { reported.push_back(value); };
        gChanges = 0;
        for (int i = 0; i < c.Clicks; ++i)
            QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
        const uint8_t stored = c.Type == TQXRadioButtonG::itBool ? Data->GetBool("Voda") : Data->GetByte("Druh");
        EXPECT_EQ(stored, c.Stored) << c.What;
        EXPECT_EQ(radio->isChecked(), c.Checked) << c.What;
        // Two clicks count two changes even where the second leaves 5 in place, unlike the group
        // box, where a click on the checked button counts none.
        EXPECT_EQ(gChanges, c.Clicks) << c.What;
        EXPECT_EQ(reported.back(), c.Checked) << c.What;
        EXPECT_TRUE(radio->hasFocus()) << c.What;
        // The handler refers to a vector of this turn, so the button must not outlive the turn.
        delete radio;
    }

    // Loading only shows: the mark is on for the byte a check stores, and nothing is written.
    auto *radio = new TQXRadioButtonG(Form.get(), "Druh");
    radio->Index = 5;
    gChanges = 0;
    Data->SetByte("Druh", 5);
    radio->ReloadValue();
    EXPECT_TRUE(radio->isChecked());
    // 1 is nonzero but not this button's 5, so the mark goes off, and loading leaves the byte as
    // it is.
    Data->SetByte("Druh", 1);
    radio->ReloadValue();
    EXPECT_FALSE(radio->isChecked());
    EXPECT_EQ(Data->GetByte("Druh"), 1);
    EXPECT_EQ(gChanges, 0);

    // In a grid: keys click, the grid is told to store, the hook is the grid's business.
    TRecorder grid;
    // The button points to this local recorder, so it is deleted below before the recorder goes.
    radio->ControlMaster = &grid;
    radio->ControlFunction = cfGridControl;
    radio->setFocus();
    QTest::keyClick(radio, Qt::Key_X);
    QCoreApplication::processEvents();
    EXPECT_EQ(Data->GetByte("Druh"), 5);
    EXPECT_EQ(gChanges, 0);
    ASSERT_EQ(grid.Messages.size(), 1u);
    EXPECT_EQ(grid.Messages[0].WParam, gcStoreCell);
    delete radio;
}

TEST_F(QXChoiceTest, SpinButtonsStepTheAssociatedEdit)
{
    TQXUpDown *spin = Form->FloorSpin;
    EXPECT_EQ(spin->geometry(), QRect(90, 150, 14, 22));
    // The button is 22 high: y 3 lies in the upper half, y 18 in the lower.
    const QPoint upper(5, 3), lower(5, 18);
    QTest::mouseClick(spin, Qt::LeftButton, Qt::NoModifier, lower);
    EXPECT_EQ(Data->GetByte("Podlazi"), 1) << "the edit's minimum";
    for (int i = 0; i < 12; ++i)
        QTest::mouseClick(spin, Qt::LeftButton, Qt::NoModifier, upper);
    EXPECT_EQ(Data->GetByte("Podlazi"), 10) << "the edit's maximum";
    EXPECT_EQ(Form->Floors->text(), QStringLiteral("10"));

    QTest::mouseClick(Form->CoefSpin, Qt::LeftButton, Qt::NoModifier, upper);
    EXPECT_DOUBLE_EQ(Data->GetDouble("Koef"), 1.1);
    EXPECT_EQ(Form->Coef->text(), QStringLiteral("1,1"));
    // One click down, twelve up and one on the other button: 1 + 12 + 1 = 14. Clicks stopped at a
    // bound count as well; from 1, nine clicks reach 10 and three change nothing.
    EXPECT_EQ(gChanges, 14);
}

TEST_F(QXChoiceTest, SpinButtonLosingTheMouseIsReleased)
{
    TQXUpDown *spin = Form->FloorSpin;
    const QPoint upper(5, 3);
    QTest::mousePress(spin, Qt::LeftButton, Qt::NoModifier, upper);
    EXPECT_EQ(int(spin->Pressed()), 1) << "held, it stays pressed";
    QTest::mouseRelease(spin, Qt::LeftButton, Qt::NoModifier, upper);
    EXPECT_EQ(int(spin->Pressed()), 0);

    // The step's handler opens a window while the button is held: no release comes.
    QDialog message;
    message.resize(120, 60);
    // The handler runs inside the step, while the button is still down, and takes the activation
    // away from the form.
    Form->Floors->OnChangeData = [&message](TQXIntEdit *, int64_t, bool) {
        message.show();
        QApplication::setActiveWindow(&message);
    };
    QTest::mousePress(spin, Qt::LeftButton, Qt::NoModifier, upper);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&message, 30000));
    EXPECT_EQ(int(spin->Pressed()), 0);
    message.hide();
    // The handler refers to the local dialog, while the edit lives on in the fixture.
    Form->Floors->OnChangeData = nullptr;

    // hidden while held
    ASSERT_TRUE(ShowActive(Form.get()));
    QTest::mousePress(spin, Qt::LeftButton, Qt::NoModifier, upper);
    ASSERT_EQ(int(spin->Pressed()), 1);
    spin->hide();
    EXPECT_EQ(int(spin->Pressed()), 0);
}

} // namespace
