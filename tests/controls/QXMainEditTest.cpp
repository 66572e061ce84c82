// What the single-line edits do with the keys and clicks of their own text on a form: Home
// and End stay in the text, a click that brings the focus lets the first key replace the
// value, a selection made with the keys is reported, and the alignment places the text.
#include "ControlsTestSupport.h"

#include "QXDataClass.h"
#include "QXIntEdit.h"
#include "QXStringEdit.h"
#include "RPForm.h"
#include "TypeText.h"

#include "Cp1250.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

DataItem gMainEditItems[] = {
    {"Nazev", QX_STRING, 0, 0, 0, true, nullptr},
    {"Stari", QX_WORD, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_MAINEDIT("DC_T_MAINEDIT", 1, gMainEditItems);

// A name above an age, and far below them a control the page jumps reach.
class TMainEditForm : public TQXForm
{
  public:
    TMainEditForm()
    {
        resize(400, 300);
        Name = new TQXStringEdit(this, "Nazev");
        Name->setGeometry(10, 10, 200, 22);
        Age = new TQXIntEdit(this, "Stari");
        Age->IntType = itWord;
        Age->setGeometry(10, 40, 60, 22);
        Bottom = new TTestEdit(this);
        Bottom->setGeometry(10, 260, 100, 22);
    }
    TQXStringEdit *Name;
    TQXIntEdit *Age;
    TTestEdit *Bottom;
};

std::vector<std::string> gHooks;
void SelectHookCalled(TQXComponent *)
{
    gHooks.push_back("SelectHook");
}
void UnselectHookCalled(TQXComponent *)
{
    gHooks.push_back("UnselectHook");
}

class QXMainEditTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        RegisterQXDataObject();
        TQXDataClass::RegisterDataClass(&DC_T_MAINEDIT);
        Data.reset(TQXDataClassObject::CreateDCO(&DC_T_MAINEDIT));
        Data->SetString("Nazev", "Chata"_cz);
        Data->SetWord("Stari", 30);
        SetNextFormData(Data.get(), nullptr);
        Form.reset(CreateForm<TMainEditForm>());
        ASSERT_TRUE(ShowActive(Form.get()));
    }
    void TearDown() override
    {
        Form.reset();
        Globals->SetDefaults();
        gHooks.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A click of the user at x (from the left edge), vertically in the middle.
    static void ClickAt(QWidget *edit, int x)
    {
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(x, edit->height() / 2));
    }
    void Leave()
    {
        Form->Bottom->setFocus();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<TQXDataObject> Data;
    std::unique_ptr<TMainEditForm> Form;
};

TEST_F(QXMainEditTest, HomeAndEndStayInTheTextAndWhatIsTypedNextArrives)
{
    // Each case starts on the name with its stored text: typed first (edited, caret at the
    // end) or not (active), then the keys, then "x" typed.
    const struct {
        const char *Typed;
        std::vector<Qt::Key> Keys;
        const char *Shown;
    } cases[] = {
        {"Rodinný dům", {Qt::Key_End}, "Rodinný důmx"},
        {"Rodinný dům", {Qt::Key_End, Qt::Key_End}, "Rodinný důmx"},
        {"Rodinný dům", {Qt::Key_Home}, "xRodinný dům"},
        {"Rodinný dům", {Qt::Key_Home, Qt::Key_Home, Qt::Key_End}, "Rodinný důmx"},
        {"", {Qt::Key_End}, "Chatax"},
        {"", {Qt::Key_Home}, "xChata"},
    };
    for (const auto &c : cases) {
        const std::string typed = c.Typed;
        Form->Name->setFocus();
        TypeText(Form->Name, QString::fromUtf8(c.Typed));
        for (const Qt::Key key : c.Keys)
            QTest::keyClick(Form->Name, key);
        EXPECT_TRUE(Form->Name->hasFocus()) << typed << " / " << c.Keys.size();
        EXPECT_EQ(Form->Name->MStatus(), stEdited) << typed;
        TypeText(QApplication::focusWidget(), QStringLiteral("x"));
        EXPECT_EQ(Form->Name->text().toStdString(), c.Shown) << typed << " / " << c.Keys.size();
        Leave();
        EXPECT_EQ(Data->GetString("Nazev").ToCharPtr(), std::string(Utf8ToQX(c.Shown).ToCharPtr()));
        Data->SetString("Nazev", "Chata"_cz);
        Form->Name->ReloadValue();
    }

    // An empty edit has no text to move through: End is the page jump there.
    Data->SetString("Nazev", "");
    Form->Name->ReloadValue();
    Form->Name->setFocus();
    QTest::keyClick(Form->Name, Qt::Key_End);
    EXPECT_TRUE(Form->Bottom->hasFocus());
}

TEST_F(QXMainEditTest, ClickThatBringsTheFocusLetsTheFirstKeyReplaceTheValue)
{
    // Clicking left of the age's digits (the edit aligns right) and typing 45.
    ClickAt(Form->Age, 3);
    ASSERT_TRUE(Form->Age->hasFocus());
    EXPECT_EQ(Form->Age->selectedText(), QStringLiteral("30"));
    QTest::keyClicks(Form->Age, QStringLiteral("45"));
    Leave();
    EXPECT_EQ(Data->GetWord("Stari"), 45);

    // A further click into the focused edit places the caret there.
    ClickAt(Form->Age, 3);
    ClickAt(Form->Age, 3);
    EXPECT_FALSE(Form->Age->hasSelectedText());
    QTest::keyClicks(Form->Age, QStringLiteral("1"));
    Leave();
    EXPECT_EQ(Data->GetWord("Stari"), 145);

    // Without the switch the click only places the caret and the keys go in beside the digits.
    Globals->ClearOnFirstKey = false;
    ClickAt(Form->Age, 3);
    EXPECT_FALSE(Form->Age->hasSelectedText());
    QTest::keyClicks(Form->Age, QStringLiteral("2"));
    Leave();
    EXPECT_EQ(Data->GetWord("Stari"), 2145);
}

TEST_F(QXMainEditTest, SelectionMadeWithTheKeysIsReported)
{
    std::vector<std::string> &log = gHooks;
    Globals->SelectHook = &SelectHookCalled;
    Globals->UnselectHook = &UnselectHookCalled;
    TQXStringEdit *name = Form->Name;
    LogSelection(*name, log);
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Praha"));
    log.clear(); // the caret moving while typing selects nothing
    const TSelectionStep steps[] = {
        {Qt::Key_Left, Qt::ShiftModifier, {"SelectHook", "OnSelect", "4-5"}},
        {Qt::Key_Left, Qt::ShiftModifier, {"3-5"}},
        {Qt::Key_Home, Qt::ShiftModifier, {"0-5"}},
        {Qt::Key_End, Qt::NoModifier, {"UnselectHook", "OnUnselect", "5-5"}},
        {Qt::Key_Left, Qt::NoModifier, {}},
        {Qt::Key_A, Qt::ControlModifier, {"SelectHook", "OnSelect", "0-5"}},
        {Qt::Key_Delete, Qt::NoModifier, {"UnselectHook", "OnUnselect", "0-0"}},
    };
    ExpectSelectionSteps(name, log, steps);
    EXPECT_TRUE(name->hasFocus());

    name->setText(QStringLiteral("Brno"));
    log.clear();
    EXPECT_TRUE(name->SelectAll());
    EXPECT_EQ(log, (std::vector<std::string>{"SelectHook", "OnSelect", "0-4"}));
    name->clear();
    EXPECT_FALSE(name->SelectAll());
}

int Horizontal(const QLineEdit &edit)
{
    return int(edit.alignment() & Qt::AlignHorizontal_Mask);
}

TEST_F(QXMainEditTest, AlignmentPlacesTheTextOfStringAndNumberEdits)
{
    EXPECT_EQ(Horizontal(*Form->Name), int(Qt::AlignLeft));
    EXPECT_EQ(Horizontal(*Form->Age), int(Qt::AlignRight)) << "number edits start right-aligned";
    const struct {
        eAlignment Alignment;
        Qt::Alignment Shown;
    } cases[] = {
        {almRight, Qt::AlignRight}, {almCenter, Qt::AlignHCenter}, {almTop, Qt::AlignLeft},
        {almNone, Qt::AlignLeft},   {almLeft, Qt::AlignLeft},
    };
    for (TQXMainEdit *edit : {static_cast<TQXMainEdit *>(Form->Name), static_cast<TQXMainEdit *>(Form->Age)}) {
        for (const auto &c : cases) {
            edit->SetAlignment(c.Alignment);
            EXPECT_EQ(Horizontal(*edit), int(c.Shown)) << int(edit->Tag) << " " << int(c.Alignment);
        }
    }

    // a grid's editor is dressed like its pattern
    Form->Name->SetAlignment(almRight);
    TQXStringEdit copy(Form.get());
    copy.CopyFromPattern(Form->Name, 0, true);
    EXPECT_EQ(Horizontal(copy), int(Qt::AlignRight));
}

} // namespace
