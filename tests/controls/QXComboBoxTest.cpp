// The combo box: the entry's number at the item's width, the text and number stored when
// the user chose an entry, the refusal of a validator.
#include "ControlsTestSupport.h"

#include "QXChoiceValues.h"
#include "QXComboBox.h"
#include "QXDataClass.h"
#include "QXMessageSink.h"
#include "RPForm.h"

#include "Cp1250.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

TEST(QXComboValuesTest, StoredNumberAtTheItemsWidth)
{
    // The entry's word holds the number in its low half and the image in the high half: 3 + 7 *
    // 65536, from which a Byte gets 3. The number is then read at the item's width, so 0xFFFF is
    // -1 in an Int16 but 65535 in an Int32, and 0x1FF keeps its low byte 0xFF.
    struct TCase {
        bool HasEntry;
        uint32_t Data;
        eIntType Type;
        int64_t Stored;
    } cases[] = {
        {true, ComboEntryData(3, 7), itByte, 3},
        {true, 0xFFFF, itInt16, -1},
        {true, 0xFFFF, itInt32, 65535},
        {true, 0x1FF, itInt8, -1},
        {true, 0x1FF, itByte, 255},
        {false, 0, itWord, 65535},   // no entry: the item's own no-value
        {false, 0, itInt8, -128},
        {false, 0, itDWord, 4294967295LL},
        {false, 0, itInt32, INT32_MIN},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(ComboStoredNumber(c.HasEntry, c.Data, c.Type), c.Stored) << c.Type << " " << c.Data;
    EXPECT_EQ(ComboEntryData(3, 7), 3u + 7u * 65536u);
}

TEST(QXComboValuesTest, EntryLooksByType)
{
    // TextLeft is the picture's width plus a gap, 16 + 6 for icons and 16 + 2 for the image list,
    // or 0 where no picture is drawn. Image stays -1 for icons, since it names a place in the
    // image list.
    struct TCase {
        eComboType Type;
        bool HasImages, InEditPart;
        bool DrawImage;
        int32_t Image, TextLeft;
    } cases[] = {
        {tStrings, true, false, false, -1, 0},
        {tIcons, false, false, true, -1, 16 + 6},
        {tIcons, false, true, true, -1, 16 + 6},    // the closed box shows the icon too
        {tImageList, true, false, true, 7, 16 + 2}, // image 7 of the data word's high half
        {tImageList, true, true, false, -1, 0},     // the closed box shows the text alone
        {tImageList, false, false, false, -1, 0},   // no image list: text only
    };
    for (const TCase &c : cases) {
        const TQXComboEntryLook look = ComboEntryLook(c.Type, ComboEntryData(3, 7), c.HasImages, 16, c.InEditPart);
        EXPECT_EQ(look.DrawImage, c.DrawImage) << c.Type << c.InEditPart;
        EXPECT_EQ(look.Image, c.Image) << c.Type << c.InEditPart;
        EXPECT_EQ(look.TextLeft, c.TextLeft) << c.Type << c.InEditPart;
    }
}

TEST(QXComboValuesTest, TypesSetTheEntrySizeAndTheSimpleComboReportsItsEnd)
{
    TQXComboBox combo;
    combo.SetTypeIcons();
    EXPECT_EQ(combo.ItemHeight(), 32);
    EXPECT_EQ(combo.IconWidth(), 32);
    EXPECT_EQ(combo.AddIcon("dům"_cz, std::string("/nonexistent/ikona.ico")), 0) << "an unreadable icon file adds the text";
    EXPECT_EQ(combo.itemText(0), QString::fromUtf8("dům"));
    // The differing width and height show which of them sets IconWidth and which ItemHeight; 20
    // and 18 replace the 32 of the icons.
    const std::vector<QPixmap> images(3, QPixmap(20, 18));
    combo.SetImages(&images);
    combo.SetType(tImageList);
    EXPECT_EQ(combo.IconWidth(), 20);
    EXPECT_EQ(combo.ItemHeight(), 18);
    EXPECT_EQ(combo.AddItem("garáž"_cz, 3, 2), 1);
    combo.SetCurSel(1);
    // 3 is the entry's number, apart from its row 1 and its image 2.
    EXPECT_EQ(combo.GetSelIndex(), 3u);
    EXPECT_EQ(combo.view()->sizeHintForRow(1), 18);

    TQXSimpleComboBox simple;
    simple.addItems({QStringLiteral("A4"), QStringLiteral("A5")});
    int ended = 0, changed = 0;
    simple.OnSelectionEnd = [&](TQXSimpleComboBox *) { ++ended; };
    simple.OnChange = [&](TQXSimpleComboBox *) { ++changed; };
    simple.SelectItem(1);
    EXPECT_EQ(simple.currentIndex(), 1);
    EXPECT_EQ(changed, 1);
    // Closing reports the end once, though the list was not opened here.
    simple.hidePopup();
    EXPECT_EQ(ended, 1);
}

DataItem gComboItems[] = {
    {"Popis", QX_STRING, 0, 0, 0, true, nullptr},
    {"Cislo", QX_INT16, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_COMBO("DC_T_COMBO", 1, gComboItems);

// The box writes its text to Popis and the entry's number to Cislo. The second control is there to
// take the focus away, which makes an edited box store.
class TComboForm : public TQXForm
{
  public:
    TComboForm()
    {
        resize(300, 100);
        Kind = new TQXComboBox(this, "Popis");
        Kind->ReferenceInt = "Cislo";
        Kind->IntType = itInt16;
        Kind->AddItem("Rodinný dům"_cz, 3, 7);
        Kind->AddItem("Chata"_cz, 4, 0);
        // Stored as -1 in the Int16 item, which keeps this entry distinct from no entry at all,
        // stored as -32768.
        Kind->AddItem("Garáž"_cz, 0xFFFF, 0);
        Kind->setGeometry(10, 10, 150, 22);
        Other = new TTestEdit(this);
        Other->setGeometry(10, 50, 100, 22);
    }
    TQXComboBox *Kind;
    TTestEdit *Other;
};

class QXComboBoxTest : public testing::Test
{
  protected:
    // SetNextFormData comes before CreateForm, as the form's constructor takes no data. The text
    // alone is filled in, so the box has to find its entry by the text; Cislo is not set to 3.
    void SetUp() override
    {
        RegisterQXDataObject();
        TQXDataClass::RegisterDataClass(&DC_T_COMBO);
        Data.reset(TQXDataClassObject::CreateDCO(&DC_T_COMBO));
        Data->SetString("Popis", "Rodinný dům"_cz);
        Globals->DataChangedHook = &CountChange;
        SetNextFormData(Data.get(), nullptr);
        Form.reset(CreateForm<TComboForm>());
        ASSERT_TRUE(ShowActive(Form.get()));
        gChanges = 0;
    }
    void TearDown() override
    {
        Form.reset();
        Globals->DataChangedHook = nullptr;
    }
    std::unique_ptr<TQXDataObject> Data;
    std::unique_ptr<TComboForm> Form;
};

TEST_F(QXComboBoxTest, ChosenEntryStoresItsTextAndNumber)
{
    TQXComboBox *kind = Form->Kind;
    EXPECT_EQ(kind->GetCurSel(), 0);
    EXPECT_EQ(kind->GetSelIndex(), 3u);
    EXPECT_EQ(gChanges, 0);

    kind->setFocus();
    EXPECT_EQ(kind->MStatus(), stActive);
    // The key marks the box as edited and moves the selection; the data are stored when the focus
    // leaves. Text and number then go out together and count as one change.
    QTest::keyClick(kind, Qt::Key_C); // the list finds "Chata"
    EXPECT_EQ(kind->MStatus(), stEdited);
    EXPECT_EQ(kind->GetCurSel(), 1);
    Form->Other->setFocus();
    EXPECT_STREQ(Data->GetString("Popis").ToCharPtr(), "Chata");
    EXPECT_EQ(Data->GetInt16("Cislo"), 4);
    EXPECT_EQ(kind->MStatus(), stInactive);
    EXPECT_EQ(gChanges, 1);

    kind->SetCurSel(2);
    EXPECT_TRUE(kind->SetData(nullptr, sopUser));
    EXPECT_EQ(Data->GetInt16("Cislo"), -1) << "0xFFFF in an Int16 item";
    // No entry is selected now, so the number comes from the item's type: the lowest Int16.
    kind->SetCurSel(-1);
    EXPECT_TRUE(kind->SetDataInt());
    EXPECT_EQ(Data->GetInt16("Cislo"), -32768) << "no entry: the item's no-value, not 0xFFFF";
}

// With an edit field, a text typed over a chosen entry names no entry: the number stored with
// it is the item's no-value, not the number of the entry it replaced; typed as an entry reads,
// it is that entry.
TEST_F(QXComboBoxTest, ATypedTextStoresNoEntrysNumber)
{
    TQXComboBox *kind = Form->Kind;
    kind->SetWriteInEdit(true);
    struct TCase {
        const char *Typed;
        int16_t Number;
    } cases[] = {{"Sklep", -32768}, {"Chata", 4}};
    for (const TCase &c : cases) {
        // Back to entry 0, whose number is 3: if the typed text kept the number of the entry it
        // replaced, 3 would be stored, and neither row expects that.
        kind->SetCurSel(0);
        kind->setFocus();
        // In this mode the keys belong to the edit field inside the box, so they are sent to the
        // widget with the focus. Ctrl+A marks the old text, which typing then replaces.
        QWidget *field = QApplication::focusWidget();
        ASSERT_NE(field, nullptr);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QString::fromUtf8(c.Typed));
        EXPECT_EQ(kind->MStatus(), stEdited);
        Form->Other->setFocus();
        EXPECT_STREQ(Data->GetString("Popis").ToCharPtr(), c.Typed);
        EXPECT_EQ(Data->GetInt16("Cislo"), c.Number) << c.Typed;
    }
    // an entry chosen from the list keeps its number
    kind->SetCurSel(1);
    EXPECT_TRUE(kind->SetData(nullptr, sopUser));
    EXPECT_EQ(Data->GetInt16("Cislo"), 4);
}

// Enter in an edit field opens the list and counts as editing; a box without an edit field
// gets Enter itself and tells its handler, and alone it changes nothing.
TEST_F(QXComboBoxTest, EnterOpensTheListOfAnEditFieldAndIsTheBoxsOwnWithout)
{
    TQXComboBox *kind = Form->Kind;
    std::vector<int32_t> selected;
    int enters = 0;
    kind->OnSelected = [&](TQXComboBox *, int32_t row) { selected.push_back(row); };
    kind->OnEnterDown = [&](TQXComboBox *) { ++enters; };

    kind->SetWriteInEdit(true);
    kind->SetCurSel(1);
    kind->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(kind->view()->isVisible()) << "the list dropped down";
    EXPECT_EQ(kind->MStatus(), stEdited);
    EXPECT_TRUE(selected.empty()) << "the box's own Enter event is not raised from the edit field";
    kind->hidePopup();
    Form->Other->setFocus();
    EXPECT_STREQ(Data->GetString("Popis").ToCharPtr(), "Chata");

    kind->SetWriteInEdit(false);
    kind->SetCurSel(2);
    kind->setFocus();
    // The store above was counted, so the count starts again. SetCurSel(2) is no edit by itself,
    // and the Enter keys below must not turn it into one.
    gChanges = 0;
    QTest::keyClick(kind, Qt::Key_Return);
    EXPECT_EQ(selected, std::vector<int32_t>{2});
    EXPECT_FALSE(kind->view()->isVisible());
    // OnSelected comes first and gets the row; OnEnterDown is called when it is missing.
    kind->OnSelected = nullptr;
    QTest::keyClick(kind, Qt::Key_Return);
    EXPECT_EQ(enters, 1) << "without OnSelected, OnEnterDown";
    kind->OnEnterDown = nullptr;
    QTest::keyClick(kind, Qt::Key_Return);
    EXPECT_EQ(kind->MStatus(), stActive) << "Enter alone is no edit";
    Form->Other->setFocus();
    EXPECT_EQ(gChanges, 0) << "nothing stored";
}

TEST_F(QXComboBoxTest, ValidatorRefusesWithItsMessage)
{
    std::vector<std::string> shown;
    // The sink takes the message in place of a dialog, which would wait for a user, and answers
    // IDOK.
    TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &, unsigned) {
        shown.emplace_back(text.ToCharPtr());
        return IDOK;
    });
    // The refusal goes back through the two references: the text to show and false for the result.
    // SetData then returns false, having stored nothing and counted no change.
    Form->Kind->OnValidate = [](TQXComboBox *, const TQXString &, TQXString &message, bool &result) {
        message = "Nelze změnit."_cz;
        result = false;
    };
    Form->Kind->SetCurSel(1);
    EXPECT_FALSE(Form->Kind->SetData(nullptr, sopUser));
    EXPECT_EQ(shown, std::vector<std::string>{"Nelze změnit."_cz});
    EXPECT_STREQ(Data->GetString("Popis").ToCharPtr(), "Rodinný dům"_cz);
    EXPECT_EQ(gChanges, 0);
}

} // namespace
