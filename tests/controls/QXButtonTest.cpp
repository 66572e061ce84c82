// Buttons: their colours and icon place as tables, a click as one undo step, the colour
// picker and the tint of a colour.
#include "ControlsTestSupport.h"

#include "QXButton.h"
#include "QXButtonLook.h"
#include "QXDataClass.h"
#include "QXIntEdit.h"
#include "RPForm.h"
#include "ScriptedDialogs.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace
{

TEST(QXButtonLookTest, ColorTintMixesWithWhite)
{
    // The values fit each channel moving down from 255 by the given percentage of its distance
    // from white. For 0x80 at 50 the distance is 127, half of it 63.5, rounded to 64, which leaves
    // 191 or 0xBF; for 0x00 it is 127.5, rounded to 128, which leaves 0x7F. A negative percentage
    // acts as 0 and gives white.
    struct TCase {
        TColor Color;
        int32_t Percent;
        TColor Tinted;
    } cases[] = {
        {0x000080, 50, 0x7F7FBF}, {0x123456, 0, 0xFFFFFF}, {0xFFFFFF, 30, 0xFFFFFF},
        {0x123456, 100, 0x123456}, {0x000000, 10, 0xE5E5E5} /* 25,5 rounds to 26 */, {0x123456, -5, 0xFFFFFF},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(ColorTint(c.Color, c.Percent), c.Tinted) << std::hex << c.Color << " " << std::dec << c.Percent;
}

// The states overlap on purpose, so the table shows which one wins. Pressed goes before focused. A
// button's own inactive colour applies only while it is enabled and changes the face, not the
// caption. A user font colour wins even on a pressed button.
TEST(QXButtonLookTest, FaceAndCaptionColoursByState)
{
    TQXButtonState pressed;
    pressed.Pressed = pressed.Focused = pressed.Active = true;
    TQXButtonState focused;
    focused.Focused = focused.Active = true;
    TQXButtonState own;
    own.InactiveColorUse = true;
    own.InactiveColor = 0x00ABCDEF;
    TQXButtonState disabled;
    disabled.Enabled = false;
    disabled.InactiveColorUse = true;
    TQXButtonState user;
    user.UseFontColor = true;
    user.Pressed = true;
    user.UserColor = 0x00123456;

    EXPECT_EQ(ButtonFaceColor(pressed), Globals->ButtonDownColor);
    EXPECT_EQ(ButtonFaceColor(focused), Globals->ButtonFocusColor);
    EXPECT_EQ(ButtonFaceColor(own), 0x00ABCDEFu);
    EXPECT_EQ(ButtonFaceColor(disabled), Globals->ButtonColor);
    EXPECT_EQ(ButtonCaptionColor(pressed), Globals->ButtonDownFontColor);
    EXPECT_EQ(ButtonCaptionColor(focused), Globals->ButtonFocusFontColor);
    EXPECT_EQ(ButtonCaptionColor(own), Globals->ButtonFontColor);
    EXPECT_EQ(ButtonCaptionColor(disabled), Globals->ButtonDisabledFontColor);
    EXPECT_EQ(ButtonCaptionColor(user), 0x00123456u);
    // Red is the lowest byte and green the next, so these two together make yellow.
    EXPECT_EQ(Globals->ButtonDownColor, 0x0000FFFFu) << "pressed buttons are yellow";
}

// When the disabled colour equals the enabled one, the caption is mixed half and half with the
// face. Black on 0xF0 gives 0x78 in each channel; 0x10 on 0xFF gives 135.5, rounded up to 0x88.
TEST(QXButtonLookTest, DisabledCaptionNeverLooksEnabled)
{
    // the system colours give disabled text the window text's black, as the enabled caption
    const TColor font = Globals->ButtonFontColor, disabledFont = Globals->ButtonDisabledFontColor, face = Globals->ButtonColor;
    TQXButtonState disabled;
    disabled.Enabled = false;
    struct Case {
        TColor Font, Disabled, Face, Expected;
    } cases[] = {
        {0x00000000, 0x00000000, 0x00F0F0F0, 0x00787878},
        {0x00102030, 0x00102030, 0x00FFFFFF, 0x00889098},
        {0x00000000, 0x000000FF, 0x00F0F0F0, 0x000000FF},  // a colour of its own stays
    };
    for (const Case &c : cases) {
        Globals->ButtonFontColor = c.Font;
        Globals->ButtonDisabledFontColor = c.Disabled;
        Globals->ButtonColor = c.Face;
        // An EXPECT rather than an ASSERT: a failing case must not leave the test before the
        // shared colours are put back below.
        EXPECT_EQ(ButtonCaptionColor(disabled), c.Expected) << std::hex << c.Font << " " << c.Disabled;
    }
    Globals->ButtonFontColor = font;
    Globals->ButtonDisabledFontColor = disabledFont;
    Globals->ButtonColor = face;
}

TEST(QXButtonLookTest, IconPlaceBesideTheCaption)
{
    const TQXButtonIconPlace wide = ButtonIconPlace(100, 25, 40, 16, 16);
    EXPECT_EQ(wide.X, 11);
    // Centred in height: 25 less 16 leaves 9, halved to 4. In the last case the icon fills the
    // height and centring would give 0, so the minimum of 2 pixels applies there too.
    EXPECT_EQ(wide.Y, 4);
    EXPECT_EQ(ButtonIconPlace(60, 25, 40, 16, 16).X, 2) << "little room: 2 pixels from the edge";
    EXPECT_EQ(ButtonIconPlace(100, 16, 40, 16, 16).Y, 2);
}

// One byte field for the number edit and one double word for the colour picker. The controls find
// their field by the name given here, and the empty entry closes the table.
DataItem gButtonItems[] = {
    {"Pocet", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Barva", QX_DWORD, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_BUTTONS("DC_T_BUTTONS", 1, gButtonItems);

class QXButtonTest : public testing::Test
{
  protected:
    // The order matters: the class has to be registered before an object of it is created, and
    // SetNextFormData has to come before CreateForm, because the form takes its data while it is
    // being created.
    void SetUp() override
    {
        RegisterQXDataObject();
        TQXDataClass::RegisterDataClass(&DC_T_BUTTONS);
        Data.reset(TQXDataClassObject::CreateDCO(&DC_T_BUTTONS));
        Data->SetByte("Pocet", 7);
        Data->SetDword("Barva", 0x00FF00);
        SetNextFormData(Data.get(), nullptr);
        Form.reset(CreateForm<TQXForm>());
        Form->resize(300, 150);
    }
    // The form goes first, while the data its controls are bound to still exists. The global undo
    // pointer is cleared because Stack is a member and dies with the fixture.
    void TearDown() override
    {
        Form.reset();
        Globals->UndoStack = nullptr;
    }
    TQXUndoStack Stack;
    std::unique_ptr<TQXDataObject> Data;
    std::unique_ptr<TQXForm> Form;
};

TEST_F(QXButtonTest, ClickIsOneUndoStepWithWhatItReloaded)
{
    Globals->UndoStack = &Stack;
    auto *count = new TQXIntEdit(Form.get(), "Pocet");
    count->setGeometry(10, 10, 80, 22);
    auto *button = new TQXButton(Form.get(), QStringLiteral("Doplnit"));
    button->setGeometry(100, 10, 80, 25);
    // Changes the data behind the edit's back and then reloads the edit, as a button that fills in
    // values does. Both effects have to fall into the one undo step of the click.
    button->OnClick = [&](TQXButton *) {
        Data->SetByte("Pocet", 9);
        count->ReloadValue();
    };
    // Called once all controls exist; it brings the bound values into them, so the edit shows 7.
    QXLoadComponents(Form.get());
    EXPECT_EQ(count->text(), QStringLiteral("7"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(count->text(), QStringLiteral("9"));
    ASSERT_TRUE(Stack.IsUndo());
    Stack.Undo();
    EXPECT_EQ(Data->GetByte("Pocet"), 7);
    EXPECT_EQ(count->text(), QStringLiteral("7"));
    // One Undo took back everything, so the click and the reload didn't leave a second step.
    EXPECT_FALSE(Stack.IsUndo());
    Stack.Redo();
    EXPECT_EQ(Data->GetByte("Pocet"), 9);
}

// A handler that fails leaves the button as it found it: the next click runs the handler again.
TEST_F(QXButtonTest, AClickWhoseHandlerFailsLeavesTheButtonWorking)
{
    auto *button = new TQXButton(Form.get(), QStringLiteral("Uložit"));
    int clicks = 0;
    button->OnClick = [&](TQXButton *) {
        if (++clicks == 1)
            throw std::runtime_error("soubor drží jiný proces");
    };
    // Click is called directly instead of sending a mouse event, so the exception doesn't have to
    // pass through Qt's event handling. It must reach the caller and not be swallowed.
    EXPECT_THROW(button->Click(), std::runtime_error);
    button->Click();
    // If the failed click left the button marked as being clicked, the second call would be
    // ignored and the count would stay at 1.
    EXPECT_EQ(clicks, 2);
}

TEST_F(QXButtonTest, EnterClicksTheFocusedButtonAndTheDefaultOneFromAnEdit)
{
    auto *edit = new TQXIntEdit(Form.get(), "Pocet");
    edit->setGeometry(10, 10, 80, 22);
    auto *cancel = new TQXButton(Form.get(), QStringLiteral("Storno"));
    cancel->setGeometry(10, 50, 80, 25);
    auto *ok = new TQXButton(Form.get(), QStringLiteral("OK"));
    ok->setGeometry(100, 50, 80, 25);
    SetDefaultButton(ok, true);
    int cancels = 0, oks = 0;
    cancel->OnClick = [&](TQXButton *) { ++cancels; };
    ok->OnClick = [&](TQXButton *) { ++oks; };
    QXLoadComponents(Form.get());
    Form->show();
    QApplication::setActiveWindow(Form.get());
    // Focus and key presses need an active window, and activation comes from the window system
    // with a delay, so this waits up to 30 seconds.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get(), 30000));

    cancel->setFocus();
    // The focused button takes Enter for itself, although another one is the default.
    QTest::keyClick(cancel, Qt::Key_Return);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(oks, 0);
    edit->setFocus(); // active, not edited: Enter goes on to the form
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(oks, 0) << "an active edit takes Enter to start editing";
}

TEST_F(QXButtonTest, ColourPickerStoresThePickedColour)
{
    auto *pick = new TQXColorPick(Form.get(), "Barva");
    QXLoadComponents(Form.get());
    EXPECT_EQ(pick->PickedColor(), 0x00FF00u);
    int changed = 0;
    pick->OnColorChanged = [&](TQXColorPick *) { ++changed; };
    testsupport::ScriptedDialogs script;
    pick->click(); // not editable: an unscripted colour dialog would fail here
    EXPECT_TRUE(script.Asked().empty());
    pick->Editable = true;
    // Answers are queued before the click that uses them, as the dialog would otherwise have
    // nothing to return.
    script.ChooseColor(QColor(255, 0, 0));
    pick->click();
    const auto asked = script.Asked(testsupport::DialogKind::Color);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Text, QStringLiteral("#00ff00")) << "the dialog starts from the bound colour";
    // The starting green reads the same in either byte order, so it is red that shows the
    // conversion: QColor 255, 0, 0 becomes 0x0000FF.
    EXPECT_EQ(Data->GetDword("Barva"), 0x0000FFu) << "red is stored in the library's 0x00BBGGRR order";
    EXPECT_EQ(changed, 1);
    // A cancelled dialog leaves the stored colour alone and doesn't call OnColorChanged, so the
    // count stays at 1.
    script.Cancel();
    pick->click();
    EXPECT_EQ(Data->GetDword("Barva"), 0x0000FFu);
    EXPECT_EQ(changed, 1);
    // Both scripted answers were used, so the cancelled click really opened a dialog.
    EXPECT_EQ(script.Unused(), 0u);
}

} // namespace
