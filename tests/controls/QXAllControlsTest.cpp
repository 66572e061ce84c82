// One form holding one of each control, bound to one data object: edited with keys and the
// mouse, every value lands in the object and the data-changed hook fires once per
// committed edit. Set VALMERO_SHOT to a file name to save a picture of the form.
#include "ControlsTestSupport.h"

#include "QXCheckBox.h"
#include "QXComboBox.h"
#include "QXDataClass.h"
#include "QXDefs.h"
#include "QXDoubleEdit.h"
#include "QXExpEdit.h"
#include "QXExpression.h"
#include "QXGroupBox.h"
#include "QXIntEdit.h"
#include "QXLabel.h"
#include "QXMultiLineEdit.h"
#include "QXStringEdit.h"
#include "QXSelection.h"
#include "QXUpDown.h"
#include "RPForm.h"
#include "TypeText.h"

#include "Cp1250.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{

// The types here have to agree with the IntType set on the controls in TAllForm. Cena is bound
// twice, to an edit and to a label, while Strecha and StrechaCislo are both filled by the one
// combo box. The empty entry closes the list.
DataItem gAllItems[] = {
    {"Nazev", QX_STRING, 0, 0, 0, true, nullptr},   {"Podlazi", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Cena", QX_DOUBLE, 0, 0, 0, true, nullptr},    {"Plocha", QX_EXPRESSION, 0, 0, 0, true, nullptr},
    {"Site", QX_DWORD, 0, 0, 0, true, nullptr},     {"Druh", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Strecha", QX_STRING, 0, 0, 0, true, nullptr}, {"StrechaCislo", QX_WORD, 0, 0, 0, true, nullptr},
    {"Jas", QX_INT8, 0, 0, 0, true, nullptr},       {"Typ", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Vypocet", QX_EXPRESSION, 0, 0, 0, true, nullptr}, {"Sklep", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Poznamka", QX_STRING, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_ALL("DC_T_ALL", 1, gAllItems);

// Shared by the group box and the selection. The first number is the value stored in the object,
// so it differs from the position in a menu: Chata is at position 1 and stores 2.
const SelItem kKinds[] = {
    {1, "Rodinný dům"_cz, nullptr, -1},
    {2, "Chata"_cz, nullptr, -1},
    {3, "Garáž"_cz, nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};

// Each control is bound by the item name given to its constructor, and those made without one get
// their content through another control or hold none. All are children of the form, which deletes
// them, so the pointers below must not be used after it.
class TAllForm : public TQXForm
{
  public:
    TAllForm()
    {
        setWindowTitle(QString::fromUtf8("Stavba – údaje"));
        resize(470, 420);
        // laid out by design geometry, as every form
        auto caption = [this](const char *text, int y) {
            auto *label = new QLabel(QString::fromUtf8(text), this);
            label->setGeometry(10, y, 120, 22);
        };
        caption("Název:", 10);
        Name = new TQXStringEdit(this, "Nazev");
        Name->setGeometry(130, 10, 150, 22);
        caption("Počet podlaží:", 40);
        Floors = new TQXIntEdit(this, "Podlazi");
        Floors->setGeometry(130, 40, 60, 22);
        Spin = new TQXUpDown(this);
        // The spin buttons have no item of their own; a click changes Podlazi through the
        // associated edit.
        Spin->SetAssociate(Floors);
        caption("Cena Kč:", 70);
        Price = new TQXDoubleEdit(this, "Cena");
        Price->DecimalPlaces = 2;
        Price->setGeometry(130, 70, 150, 22);
        caption("Plocha:", 100);
        Area = new TQXExpEdit(this, "Plocha");
        // The result takes the place of the percent sign, with DecimalPlaces digits: 100 is shown
        // as "= 100,00 m2".
        Area->ResultText = "= % m2";
        Area->DecimalPlaces = 2;
        Area->setGeometry(130, 100, 300, 22);
        Area->SetEditWidth(150);
        Gas = new TQXCheckBox(this, "Site");
        Gas->IntType = citDword;
        // Bits count from zero, so ticking the box sets the value 4 in Site and would leave the
        // other bits to other boxes.
        Gas->BitNr = 2;
        Gas->setText(QStringLiteral("plyn"));
        Gas->setGeometry(10, 135, 100, 22);
        caption("Střecha:", 165);
        Roof = new TQXComboBox(this, "Strecha");
        // The choice is kept twice, as text in Strecha and as the number given to AddItem in
        // StrechaCislo, so valbová stores 3 as well.
        Roof->ReferenceInt = "StrechaCislo";
        Roof->IntType = itWord;
        Roof->AddItem("plochá"_cz, 1, 0);
        Roof->AddItem("sedlová"_cz, 2, 0);
        Roof->AddItem("valbová"_cz, 3, 0);
        Roof->setGeometry(130, 165, 150, 22);
        caption("Jas:", 200);
        Brightness = new TQXTrackBar(this, "Jas");
        // The range has to fit the signed 8-bit item it is stored in, -128 to 127.
        Brightness->setRange(-50, 50);
        Brightness->setGeometry(130, 200, 150, 22);
        Kind = new TQXGroupBoxEx(this, "Druh");
        Kind->setTitle(QString::fromUtf8("Druh stavby"));
        Kind->setGeometry(300, 130, 160, 100);
        Kind->SetItems(kKinds);
        caption("Typ:", 265);
        Type = new TQXSelection(this, "Typ");
        Type->AutoWidth = false;
        Type->SetParams(kKinds);
        Type->setGeometry(130, 265, 150, 22);
        Summary = new TQXLabel(this, "Cena");
        Summary->setGeometry(130, 235, 150, 22);
        caption("Výpočet:", 300);
        Formula = new TQXMultiLineEdit(this, "Vypocet");
        // The field is only 90 wide, so that a long formula has to be divided into lines; the
        // stored expression stays in one piece.
        Formula->SetExprAutoDivide(true);
        Formula->SetAutoHeight(true);
        Formula->ResultText = "= % m3";
        Formula->setGeometry(130, 300, 90, 22);
        FormulaResult = new TQXLabel(this);
        FormulaResult->setGeometry(230, 300, 150, 22);
        Formula->SetResultLabel(FormulaResult);
        Cellar = new TQXRadioButtonG(this, "Sklep");
        Cellar->IntType = TQXRadioButtonG::itBool;
        Cellar->setText(QString::fromUtf8("podsklepeno"));
        Cellar->setGeometry(300, 235, 140, 22);
        caption("Poznámka:", 365);
        Note = new TQXMultiLineEdit(this, "Poznamka");
        Note->setGeometry(130, 365, 200, 45);
        // It has no reference, so it stores nothing and reports nothing. That makes it a place to
        // move the focus to without adding to the count.
        Other = new TTestEdit(this);
        Other->setGeometry(340, 365, 100, 22);
    }
    TQXStringEdit *Name;
    TQXIntEdit *Floors;
    TQXUpDown *Spin;
    TQXDoubleEdit *Price;
    TQXExpEdit *Area;
    TQXCheckBox *Gas;
    TQXComboBox *Roof;
    TQXTrackBar *Brightness;
    TQXGroupBoxEx *Kind;
    TQXSelection *Type;
    TQXLabel *Summary;
    TQXMultiLineEdit *Formula;
    TQXLabel *FormulaResult;
    TQXRadioButtonG *Cellar;
    TQXMultiLineEdit *Note;
    TTestEdit *Other;
};

TEST(QXAllControlsTest, EveryControlStoresIntoOneObjectAndNotifiesOncePerEdit)
{
    RegisterQXDataObject();
    TQXDataClass::RegisterDataClass(&DC_T_ALL);
    // Declared before the form, so it is destroyed after it and the bound controls do not outlive
    // their data.
    std::unique_ptr<TQXDataObject> data(TQXDataClassObject::CreateDCO(&DC_T_ALL));
    data->SetString("Nazev", "Dům"_cz);
    data->SetByte("Podlazi", 2);
    data->SetDouble("Cena", 1250000);
    data->SetExpression("Plocha", TQXExpression("12*8"));
    data->SetByte("Druh", 1);
    data->SetDword("Site", 0);
    data->SetInt8("Jas", 0);
    data->SetByte("Typ", 1);
    data->SetString("Strecha", "sedlová"_cz);
    data->SetExpression("Vypocet", TQXExpression("10*12*3"));
    data->SetString("Poznamka", "Sklep pod celou stavbou."_cz);
    // The form gets its data on creation, and CreateForm takes no argument for it, so the object
    // has to be handed over first.
    SetNextFormData(data.get(), nullptr);
    std::unique_ptr<TAllForm> form(CreateForm<TAllForm>());
    ASSERT_TRUE(ShowActive(form.get()));
    // Set only after the form is loaded and shown, and the counter is zeroed next, so that just
    // the edits below are counted.
    Globals->DataChangedHook = &CountChange;
    gChanges = 0;
    EXPECT_EQ(form->Summary->text(), QString::fromUtf8("1250000,00"));

    int expected = 0;
    // Typed text is stored when the focus leaves, so each typed edit ends here and must have
    // raised the count by exactly one. Clicks and the slider report without losing the focus; they
    // only raise expected, and a missed report shows at the next comparison.
    auto leave = [&] {
        form->Other->setFocus();
        QCoreApplication::processEvents();
        ++expected;
        EXPECT_EQ(gChanges, expected);
    };
    form->Name->setFocus();
    QTest::keyClicks(form->Name, QString::fromUtf8("Chalupa"));
    leave();
    form->Floors->setFocus();
    // The typed 3 replaces the loaded 2, and the click near the top of the spin buttons then
    // raises it to 4.
    QTest::keyClicks(form->Floors, QStringLiteral("3"));
    leave();
    QTest::mouseClick(form->Spin, Qt::LeftButton, Qt::NoModifier, QPoint(5, 3));
    ++expected;
    form->Price->setFocus();
    // Spaces between thousands and a decimal comma are accepted: this is stored as 1500000.5 and
    // shown again with two decimals.
    QTest::keyClicks(form->Price, QString::fromUtf8("1 500 000,5"));
    leave();
    form->Area->setFocus();
    // The keys go to whatever holds the focus, which need not be the expression control itself.
    // Here typing adds to the text: 12*8 becomes 12*8+4, which is 100.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("+4"));
    leave();
    QTest::mouseClick(form->Gas, Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    ++expected;
    form->Roof->setFocus();
    // Only valbová begins with this letter, so one key is enough to choose it.
    QTest::keyClick(form->Roof, Qt::Key_V);
    leave();
    form->Brightness->setFocus();
    QTest::keyClick(form->Brightness, Qt::Key_Left);
    ++expected;
    // The form keeps no pointers to the radio buttons of the group, so the one for Garáž is looked
    // up among the children by its Index.
    for (QObject *child : form->Kind->children())
        if (auto *button = dynamic_cast<TQXRadioButton *>(child); button && button->Index == 3)
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    ++expected;
    EXPECT_EQ(gChanges, expected);
    form->Formula->setFocus();
    QTest::keyClicks(form->Formula, QStringLiteral("1000+2000+3000"));
    leave();
    QTest::mouseClick(form->Cellar, Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    ++expected;
    EXPECT_EQ(gChanges, expected);
    form->Note->setFocus();
    // The new text must follow the old, so the cursor goes to the end first. The line made by
    // Return is stored as a carriage return and line feed.
    QTest::keyClick(form->Note, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(form->Note, Qt::Key_Return);
    TypeText(form->Note, QString::fromUtf8("Půda nevyužitá."));
    leave();
    // Queued before the key press, because it has to run while the menu is open. It picks the
    // second entry, Chata, and closes the menu; without a menu it does nothing and the count below
    // fails.
    QTimer::singleShot(0, [&] {
        if (QMenu *menu = form->Type->LastMenu()) {
            menu->actions()[1]->trigger();
            menu->close();
        }
    });
    form->Type->setFocus();
    QTest::keyClick(form->Type, Qt::Key_Return); // opens the menu
    ++expected;
    EXPECT_EQ(gChanges, expected);


    EXPECT_STREQ(data->GetString("Nazev").ToCharPtr(), "Chalupa");
    EXPECT_EQ(data->GetByte("Podlazi"), 4);
    EXPECT_EQ(form->Floors->text(), QStringLiteral("4"));
    EXPECT_DOUBLE_EQ(data->GetDouble("Cena"), 1500000.5);
    EXPECT_EQ(form->Price->text(), QString::fromUtf8("1 500 000,50"));
    EXPECT_STREQ(data->GetExpression("Plocha").ToCharPtr(), "12*8+4");
    EXPECT_EQ(form->Area->ResultLabel()->text(), QStringLiteral("= 100,00 m2"));
    // Site started at 0, so bit 2 alone gives 4.
    EXPECT_EQ(data->GetDword("Site"), 4u);
    EXPECT_STREQ(data->GetString("Strecha").ToCharPtr(), "valbová"_cz);
    EXPECT_EQ(data->GetWord("StrechaCislo"), 3);
    EXPECT_EQ(data->GetInt8("Jas"), -1);
    EXPECT_EQ(data->GetByte("Druh"), 3);
    EXPECT_EQ(data->GetByte("Typ"), 2);
    EXPECT_EQ(form->Type->text(), QStringLiteral("Chata"));
    EXPECT_STREQ(data->GetExpression("Vypocet").ToCharPtr(), "1000+2000+3000");
    EXPECT_EQ(form->FormulaResult->text(), QString::fromUtf8("= 6000,00 m3"));
    EXPECT_GT(form->Formula->Lines().size(), 1u) << "the narrow formula divides";
    EXPECT_TRUE(data->GetBool("Sklep"));
    EXPECT_STREQ(data->GetString("Poznamka").ToCharPtr(), "Sklep pod celou stavbou.\r\nPůda nevyužitá."_cz);

    // Cena has changed since the label was checked, so it is read again before the picture is
    // taken.
    form->Summary->ReloadValue();
    form->Name->setFocus();
    if (const char *shot = std::getenv("VALMERO_SHOT"))
        form->grab().save(QString::fromLocal8Bit(shot));
    // The hook is global and would go on counting in later tests. No ASSERT stands between setting
    // it and this line, so a failed check cannot skip the reset.
    Globals->DataChangedHook = nullptr;
}

} // namespace
