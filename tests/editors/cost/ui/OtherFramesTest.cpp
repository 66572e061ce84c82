// The frames of the structures that are not buildings, of easements and of the decree income
// method on a display (offscreen): each opens from its variant in an object window, stores the
// user's edits into the method's data, fires the data-changed hook and lays itself out.
// VALMERO_FRAME_SHOTS=<folder> saves a picture of each frame there.
#include "../../../model/ModelDoubles.h"
#include "../../../rules/RulesTestSupport.h"
#include "Bremena.h"
#include "CostUiTestSupport.h"
#include "DecreeTables.h"
#include "Hrbitov.h"
#include "InzenyrskeTables.h"
#include "Ki.h"
#include "MBremenaFrame.h"
#include "MBuildingFrames.h"
#include "MHrbitovFrame.h"
#include "MAditionalFrame.h"
#include "MIngFrame.h"
#include "MJinaStavbaFrame.h"
#include "MKPFrame.h"
#include "MKPamatkaFrame.h"
#include "MKorekceFrame.h"
#include "MNedostavbaFrame.h"
#include "MObjekt4Multi.h"
#include "MOpotrebeniFrame.h"
#include "MRadonFrame.h"
#include "MRybnikFrame.h"
#include "MStudnaFrame.h"
#include "MUpravaFrame.h"
#include "MVPodilFrame.h"
#include "MVynosAdminFrame.h"
#include "MVynosFrame.h"
#include "Posudek.h"
#include "QXButton.h"
#include "QXCheckBox.h"
#include "QXComDef.h"
#include "QXContainers.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXExpEdit.h"
#include "QXExpression.h"
#include "QXGrid.h"
#include "QXGroupBox.h"
#include "QXIntEdit.h"
#include "QXList.h"
#include "QXListView.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXRegReviewHierarchy.h"
#include "QXSelection.h"
#include "QXSheet.h"
#include "QXStringEdit.h"
#include "RPForm.h"
#include "RichTextTyping.h"
#include "Rules.h"
#include "Vynos.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using costuitest::Shot;
using costuitest::ListHost;

// The data-changed hook is a plain function pointer and cannot capture, so it counts in a global.
// Tests set it to zero just before the edit whose notification they check.
int gOtherHooks = 0;
void Hook(TQXComponent *)
{
    ++gOtherHooks;
}

void LoadRulesOnce()
{
    // Called again for each opened object, so both steps have to bear repetition. They come before
    // any lookup of a data class by name.
    doubles::RegisterDataClasses();
    costuitest::LoadRulesAndFrames();
}


// A methodology of one decree index whose one section offers the given variants.
TQXMReview *Methodology(uint8_t D, const std::vector<const char *> &variants, uint32_t type = 0)
{
    // The id is made of all arguments, so different requests never share a methodology by mistake.
    // For example 13 with type 256 and "Ing stavba BQK" gives "OTHER_UI_13_T256_Ing stavba BQK",
    // while type 0 leaves out the "_T" part.
    std::string id = "OTHER_UI_" + std::to_string(D) + (type ? "_T" + std::to_string(type) : std::string());
    for (const char *v : variants)
        id += std::string("_") + v;
    // A methodology already registered under this id is reused, so several tests can ask for the
    // same combination without building it twice.
    if (TQXMReview *m = TQXRegReviewHierarchy::FindMethodology(id.c_str()))
        return m;
    auto *desc = new TQXMethodDesc(D, (id + "_D").c_str(), "Ocenění"_cz, nullptr);
    desc->DefaultUsed = true;
    for (const char *v : variants) {
        TQXMVariant *variant = TQXRegReviewHierarchy::FindVariant(v);
        // A fatal assertion is not possible in a function that returns a value. An unknown variant
        // is reported here and then skipped, so the rest can still be built.
        EXPECT_TRUE(variant) << v;
        if (variant)
            desc->AddVariant(variant, v, "");
    }
    auto *section = new TQXMSection((id + "_S").c_str(), "SG_OSTATNI", "Ostatní"_cz, "");
    section->Descriptors = {desc};
    // The type code replaces the decree index on the methodology alone; the descriptor above keeps
    // D. With 13 and 256 the methodology has type 256 and its descriptor still 13.
    auto *m = new TQXMReview(type ? type : D, id.c_str(), "Test", "", nullptr, nullptr);
    m->DataClass = &doubles::ReviewDataClass();
    m->DefaultData = std::make_unique<TQXDataClassObject>(&doubles::ReviewDataClass());
    // This section has to stay first, because Opened places its object in Sections.front().
    m->Sections.push_back(section);
    // where the income method's added buildings go
    m->Sections.push_back(new TQXMSection((id + "_B").c_str(), "SG_OBJEKTY", "Objekty", ""));
    return m;
}


// One valued object of a variant under a decree index, open in its object window.
struct Opened {
    // Members go in reverse order after the destructor has deleted the object window: the host
    // form first, then the object, the host data and the review.
    std::unique_ptr<TQXReview> Review;
    std::unique_ptr<TQXDataClassObject> HostData;
    std::unique_ptr<TQXObject> Object;
    std::unique_ptr<ListHost> Host;
    // Turns null when the window closes itself, so the destructor does not delete it twice.
    QPointer<TFObjekt4Multi> Window;

    // type: the methodology's type code (256 the bank's); 0 a decree methodology; prepare: what
    // the object's method holds before its window opens
    Opened(uint8_t D, std::vector<const char *> variants, uint32_t type = 0,
           const std::function<void(TQXMethod &)> &prepare = {})
    {
        // Must come first: the data classes and variants looked up by name below exist only once
        // the rules are loaded.
        LoadRulesOnce();
        HostData = std::make_unique<TQXDataClassObject>(TQXDataClass::FindDataClass("DC_BUDOVA_A_HALA"));
        Review = std::make_unique<TQXReview>(Methodology(D, variants, type));
        Object = std::make_unique<TQXObject>();
        // The object learns its review before it gets a section, and the section is what gives it
        // its methods. That is why prepare can run only after SetSection.
        Object->Review = Review.get();
        Object->SetSection(Review->Methodology->Sections.front());
        Object->Data.SetString("Name", Utf8ToQX("Objekt"));
        // Runs before the window is opened, so a test can see how the frame shows stored data that
        // no user edit produced.
        if (prepare && Object->GetMethodCount() > 0)
            prepare(*Object->GetMethod(0));
        auto *element = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_MULTI_ITEM"));
        // The object is attached to a list element, since OpenMultiItemWindow opens it from a row
        // of the host's list, here row 0.
        element->SetBasic("Object", Object.get());
        HostData->GetList("Prislusenstvi objekty")->Insert(element);
        // The host form takes this data when it is created on the next line.
        SetNextFormData(HostData.get(), nullptr);
        Host.reset(CreateForm<ListHost>());
        Host->show();
        Window = OpenMultiItemWindow(Object.get(), Host->View, 0, Host.get());
        if (Window)
            Window->resize(1000, 760);
    }
    ~Opened() { delete Window.data(); }

    // Gives null when the window did not open or shows a frame of another type, so callers assert
    // it first. After a variant change it has to be called again, as the earlier frame may be
    // gone.
    template <class F> F *Frame() { return Window ? dynamic_cast<F *>(Window->MethodFrame()) : nullptr; }
    // Does not check the window, so use it after Frame() has been asserted.
    TQXDataObject &Data() { return Window->GetMethod()->Data; }
};

template <class C> C *Find(QWidget *frame, const char *name)
{
    // Searches the whole tree below the frame by object name, and gives null when the name is
    // missing or belongs to a control of another type.
    return frame->findChild<C *>(QString::fromLatin1(name));
}

// Types text into an edit as the user does and leaves it (stores as a user change).
void Type(TQXWinControl *edit, const char *text)
{
    auto *w = dynamic_cast<QLineEdit *>(edit);
    // A failed assertion leaves this helper but not the calling test, whose following checks then
    // fail too.
    ASSERT_TRUE(w);
    w->setFocus();
    // Selecting all makes the typed text replace the old value instead of being added to it.
    w->selectAll();
    QTest::keyClicks(w, QString::fromUtf8(text));
    // Stores the typed text as a user change, the step that leaving the edit stands for. Without
    // it the text would stay in the control and the method's data would not change.
    edit->SetData(nullptr, sopUser);
}

// Appends an element to a grid's list and shows it.
TQXDataObject *AppendLine(TQXGrid *grid, const char *cls)
{
    auto *line = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass(cls));
    // The list is found through the grid's own data object and reference, so the line lands where
    // the grid reads. The list keeps the element, and the returned pointer is for setting its
    // values.
    grid->DataObject()->GetList(grid->Reference.ToCharPtr())->Insert(line);
    // The line was inserted behind the grid's back, so the grid has to read its list again to show
    // it.
    grid->ReloadValue();
    return line;
}

// Types into a grid cell as the user does and stores it.
void TypeCell(TQXGrid *grid, int col, int row, const char *text)
{
    // Selecting the cell puts the grid's editor on it, so the editor may be asked for only
    // afterwards. StoreCell then writes the text into the element and triggers the derived values.
    ASSERT_TRUE(grid->NewSelection(col, row));
    auto *editor = dynamic_cast<QLineEdit *>(grid->Editor());
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QString::fromUtf8(text));
    ASSERT_TRUE(grid->StoreCell());
}

QString Cell(TQXGrid *grid, int col, int row)
{
    // Column comes before row here, as in the other grid helpers, while Qt's item() takes the row
    // first. A cell without an item reads as empty text, the same as a blank one.
    return grid->item(row, col) ? grid->item(row, col)->text() : QString();
}

// A row of the main panels (a caption, its control and its unit) is shown.
bool RowShown(QWidget *frame, const char *control)
{
    QWidget *w = Find<QWidget>(frame, control);
    // The frames hide a whole row through its panel, so the control's parent is asked. isHidden()
    // tells whether that panel itself was hidden, regardless of whether its window or tab is on
    // screen. A missing control counts as not shown.
    return w && !w->parentWidget()->isHidden();
}

struct OtherFramesTest : ::testing::Test {
    OtherFramesTest()
        : Sink([this](const TQXString &text, const TQXString &caption, unsigned flags) {
              // Message boxes are recorded as "caption: text" and answered with their default
              // button, so no modal box can stop a test that runs without a user.
              Boxes.push_back(QXToUtf8(caption) + ": " + QXToUtf8(text));
              return QXDefaultButton(flags);
          })
    {
        gOtherHooks = 0;
        // Installed for the length of one test and removed in the destructor, so later tests do
        // not count into it.
        Globals->DataChangedHook = &Hook;
    }
    ~OtherFramesTest() override { Globals->DataChangedHook = nullptr; }
    TQXMessageSinkGuard Sink;
    std::vector<std::string> Boxes;
};

}  // namespace

TEST_F(OtherFramesTest, WellOpensLaysOutItsKindAndDerivesThePumpWear)
{
    Opened o(12, {"Studna"});
    auto *f = o.Frame<TFStudnaFrame>();
    ASSERT_TRUE(f) << "the variant's frame is hosted";
    // The frame has to edit the method's own data and not a copy; the later checks read the same
    // object.
    EXPECT_EQ(f->GetData(), &o.Data());
    // 12: coefficients (2, 4), no monument, radon shown, the unfinished construction shown
    EXPECT_EQ(f->Subs.Kp->Layout.Mode, 2);
    EXPECT_EQ(f->Subs.Kp->Layout.Level, 4);
    EXPECT_TRUE(f->Subs.Monument->isHidden());
    EXPECT_FALSE(f->Subs.Radon->isHidden());
    EXPECT_FALSE(f->Subs.Unfinished->isHidden());

    // Kind 3 replaces the row of the first edit by the second and third and shows the wear panel
    // of the bored part; kind 0 below has to reverse all of that.
    f->QXSelection1->Choose(3);
    EXPECT_EQ(o.Data().GetByte("Typ"), 3);
    EXPECT_FALSE(RowShown(f, "QXDoubleEdit1"));
    EXPECT_TRUE(RowShown(f, "QXDoubleEdit2"));
    EXPECT_TRUE(RowShown(f, "QXDoubleEdit3"));
    EXPECT_EQ(f->ProfileCaption->text(), QStringLiteral("Profil vrtané části:"));
    EXPECT_FALSE(f->VrtOpotPanel->isHidden());
    f->QXSelection1->Choose(0);
    EXPECT_TRUE(RowShown(f, "QXDoubleEdit1"));
    EXPECT_FALSE(RowShown(f, "QXDoubleEdit2"));
    EXPECT_FALSE(RowShown(f, "QXIntEdit3"));
    EXPECT_TRUE(f->VrtOpotPanel->isHidden());

    // Reset here, so the choices of kind made above do not count towards the number expected
    // below.
    gOtherHooks = 0;
    f->QXCheckBox3->click();
    EXPECT_TRUE(o.Data().GetBool("Is opotrebeni pumpy"));
    EXPECT_FALSE(f->QXPanel6->isHidden());
    Type(f->QXIntEdit2, "20");
    Type(f->QXIntEdit1, "10");
    // The total is the sum of the two typed numbers, 20 + 10 = 30.
    EXPECT_EQ(o.Data().GetWord("Pumpy celk ziv"), 30);
    // The wear is 10 of 30 years, 33.3333... per cent. The narrow tolerance shows that the stored
    // value is rounded to three places, since the unrounded one would differ by about 0.0003. The
    // label shows two places.
    EXPECT_NEAR(o.Data().GetDouble("Opotrebeni pump"), 33.333, 1e-9);
    EXPECT_EQ(f->OpotrebeniPumpLabel->text(), QStringLiteral("Opotrebeni: 33,33 %"));
    EXPECT_EQ(f->QXIntEdit6->text(), QStringLiteral("30"));
    // The tick and the two typed numbers are three user changes, so at least three notifications
    // are expected.
    EXPECT_GE(gOtherHooks, 3);
    Shot(o.Window, "studna");
}

// The radon description belongs to radon found: the editor shows while "Výskyt radonu ve stavbě"
// is ticked, as the file holds it and as the user turns it, and the sub-frame takes the height of
// what it shows.
TEST_F(OtherFramesTest, RadonDescriptionShowsOnlyWhileRadonIsTicked)
{
    for (bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored ticked" : "stored unticked");
        // The flag is set before the window opens, so the first pass of the inner loop checks what
        // loading alone shows.
        Opened o(12, {"Studna"}, 0, [&](TQXMethod &m) { m.Data.SetBool("Radon.Is radon", stored); });
        auto *f = o.Frame<TFStudnaFrame>();
        ASSERT_TRUE(f);
        TFRadonFrame *radon = f->Subs.Radon;
        ASSERT_FALSE(radon->isHidden());
        // The first value equals the stored one, so no click happens and the loaded state is
        // checked. The next two turn the box over and back, so both directions are covered from
        // either start.
        for (bool ticked : {stored, !stored, stored}) {
            SCOPED_TRACE(ticked ? "ticked" : "unticked");
            if (radon->QXCheckBox1->isChecked() != ticked)
                radon->QXCheckBox1->click();
            EXPECT_EQ(o.Data().GetBool("Radon.Is radon"), ticked);
            EXPECT_EQ(radon->QXRichText1->isHidden(), !ticked);
            // The sub-frame reaches below the top of the editor only while the editor is shown.
            // Without the description its height must end at or above that point.
            EXPECT_EQ(radon->height() > radon->QXRichText1->y(), ticked);
        }
    }
}

TEST_F(OtherFramesTest, OutdoorWorksFollowTheCatalogueType)
{
    Opened o(11, {"Uprava"});
    auto *f = o.Frame<TFUpravaFrame>();
    ASSERT_TRUE(f);
    f->QXSelection1->Choose(7);  // "1.3. Domácí vodárna - Darling": pieces, 12 000 Kč, 10 to 30 years
    EXPECT_DOUBLE_EQ(o.Data().GetDouble("Jed cena"), 12000);
    EXPECT_EQ(f->VymeraLabel->text(), QStringLiteral("Výměra:"));
    EXPECT_EQ(f->JCLabel->text(), QStringLiteral("Kč/kus"));
    EXPECT_EQ(f->StariLabel->text(), QStringLiteral("10 až 30 let"));
    EXPECT_FALSE(f->Subs.Kp->QXPanel5->isHidden()) << "a catalogue entry shows the inflation selection";
    EXPECT_TRUE(f->QXPanel6->isHidden());
    Shot(o.Window, "uprava");

    // a typed price survives a reload; a type change replaces it
    Type(Find<TQXDoubleEdit>(f, "QXDoubleEdit1"), "950");
    // The typed 950 replaces the 12 000 that the catalogue gave for type 7.
    EXPECT_DOUBLE_EQ(o.Data().GetDouble("Jed cena"), 950);
    // With true as the second argument the handler runs as it does on loading and keeps the stored
    // price. Choosing a type as the user does, further down, passes through the same handler and
    // sets the catalogue's price.
    f->QXSelection1ChangeData(7, true);
    EXPECT_DOUBLE_EQ(o.Data().GetDouble("Jed cena"), 950);
    gOtherHooks = 0;
    f->QXSelection1->Choose(1);
    // Type 1 brings its own price of 340 in place of the typed 950, and its label changes from
    // area to length.
    EXPECT_DOUBLE_EQ(o.Data().GetDouble("Jed cena"), 340);
    EXPECT_EQ(f->VymeraLabel->text(), QStringLiteral("Délka:"));
    EXPECT_GT(gOtherHooks, 0);

    // the percentage entry: the main panel and the percentage panel only
    f->QXSelection1->Choose(3000);
    // The entry 3000 needs a percentage and none of the usual rows, so the sub-frames and the
    // third row disappear together.
    EXPECT_FALSE(f->QXPanel6->isHidden());
    EXPECT_TRUE(f->SubFramePanel->isHidden());
    EXPECT_TRUE(f->Rows[2].Panel->isHidden());
    Type(Find<TQXDoubleEdit>(f, "QXDoubleEdit3"), "80");
    EXPECT_DOUBLE_EQ(o.Data().GetDouble("Rozestavenost"), 80);
    Shot(o.Window, "uprava_procento");
}

TEST_F(OtherFramesTest, OtherStructureAndDemolition)
{
    {
        // Adding 128 to the index 13 selects the submethodology, under which this frame has
        // neither the third row nor the income part.
        Opened o(13 + 128, {"Jina stavba"});
        auto *f = o.Frame<TFJinaStavbaFrame>();
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->Rows[2].Panel->isHidden()) << "the submethodology has no Kp row";
        EXPECT_TRUE(f->Subs.Income->isHidden());
        gOtherHooks = 0;
        Type(Find<TQXDoubleEdit>(f, "QXDoubleEdit1"), "250000");
        EXPECT_DOUBLE_EQ(o.Data().GetDouble("Vychozi cena"), 250000);
        EXPECT_GT(gOtherHooks, 0);
    }
    {
        // The same variant under another index shows both parts that were hidden above, so the
        // layout follows the decree and not the variant alone.
        Opened o(3, {"Jina stavba"});
        auto *f = o.Frame<TFJinaStavbaFrame>();
        ASSERT_TRUE(f);
        EXPECT_FALSE(f->Rows[2].Panel->isHidden());
        // income add-on mode 2 with "Is vynos" cleared: the check box only
        EXPECT_FALSE(f->Subs.Income->isHidden());
        EXPECT_TRUE(f->Subs.Income->ValuesPanel->isHidden());
        f->Subs.Income->QXCheckBox1->click();
        // Ticking the box opens the values, but of the two panels inside only the purpose is shown
        // in this mode.
        EXPECT_FALSE(f->Subs.Income->ValuesPanel->isHidden());
        EXPECT_TRUE(f->Subs.Income->KapitalizacePanel->isHidden());
        EXPECT_FALSE(f->Subs.Income->PurposePanel->isHidden());
        Shot(o.Window, "jina_stavba");
    }
    // The earlier windows were closed at the end of their blocks, so just this one is open for the
    // picture.
    Opened o(8, {"Demolice"});
    auto *f = o.Frame<TFDemoliceFrame>();
    ASSERT_TRUE(f);
    gOtherHooks = 0;
    Type(Find<TQXDoubleEdit>(f, "QXDoubleEdit2"), "12000");
    EXPECT_DOUBLE_EQ(o.Data().GetDouble("Naklady na odstraneni"), 12000);
    EXPECT_GT(gOtherHooks, 0);
    EXPECT_FALSE(f->Subs.Share->isHidden());
    Shot(o.Window, "demolice");
}

TEST_F(OtherFramesTest, EasementsLayOutTheirVariantAndDeriveLineValues)
{
    Opened o(8, {"Věcná břemena"_cz});
    auto *f = o.Frame<TFBremenaFrame>();
    ASSERT_TRUE(f);
    // Choice 3 leaves the share panel and hides the listed ones. The panel name is printed on
    // failure, since the loop alone would not tell which was wrong.
    f->QXSelection1->Choose(3);
    for (QWidget *p : {f->QXPanel2, f->QXPanel3, f->QXPanel4, f->QXPanel5, f->QXPanel7})
        EXPECT_TRUE(p->isHidden()) << p->objectName().toStdString();
    EXPECT_FALSE(f->SharePanel->isHidden());
    f->QXSelection1->Choose(2);
    EXPECT_FALSE(f->QXPanel7->isHidden());
    EXPECT_FALSE(f->QXPanel6->isHidden());
    // The benefit can be typed under choice 2, while choice 0 below shows it locked.
    EXPECT_TRUE(f->BenefitRow.Control->isEnabled());
    f->QXSelection1->Choose(0);
    EXPECT_FALSE(f->QXPanel2->isHidden());
    EXPECT_FALSE(f->QXPanel5->isHidden());
    EXPECT_FALSE(f->BenefitRow.Control->isEnabled()) << "the benefit is shown but cannot be edited";

    // durations: the number of years for a number of years only
    const QList<TQXRadioButton *> buttons = f->QXGroupBox1->findChildren<TQXRadioButton *>();
    ASSERT_EQ(buttons.size(), 3);
    // The loop below uses button positions, so the caption of the middle one is checked to pin
    // down their order.
    EXPECT_EQ(buttons[1]->text(), QStringLiteral("Na dobu dožití konkrétní osoby"));
    for (int i : {2, 1, 0}) {
        buttons[i]->click();
        // The stored code is not the button's position: the first button stores 1, the second 0
        // and the third 2. The loop runs backwards, so it ends on the first button, where the
        // years row must come back.
        EXPECT_EQ(o.Data().GetByte("Doba trvání"_cz), i == 0 ? 1 : (i == 1 ? 0 : 2));
        EXPECT_EQ(f->YearsRow.Panel->isHidden(), i != 0) << i;
    }

    // an empty list: one line with the labels and empty value cells
    EXPECT_EQ(f->QXGrid1->rowCount(), 1);
    EXPECT_EQ(Cell(f->QXGrid1, 0, 0), QStringLiteral("Název:"));
    // The value cell has to be blank in this placeholder line, as no element exists yet to read
    // from.
    EXPECT_EQ(Cell(f->QXGrid1, 3, 0), QString());
    TQXDataObject *line = AppendLine(f->QXGrid1, "DC_VECNA_BREMENA_ITEM");
    line->SetDouble("JCena", 12.345);
    // The unit price was set directly in the element, so the grid is reloaded before anything is
    // typed on that line.
    f->QXGrid1->ReloadValue();
    gOtherHooks = 0;
    TypeCell(f->QXGrid1, 3, 0, "100");
    EXPECT_DOUBLE_EQ(line->GetDouble("Vymera"), 100);
    // Price is quantity times unit price: 100 × 12.345 = 1234.5, shown in the cell with two
    // decimals and a space between thousands.
    EXPECT_DOUBLE_EQ(line->GetDouble("KCena"), 1234.5);
    EXPECT_EQ(Cell(f->QXGrid1, 7, 0), QStringLiteral("1 234,50"));
    EXPECT_GT(gOtherHooks, 0);
    Shot(o.Window, "bremena");
}

namespace {

// A host whose data nests a price-corrections object, as the land comparative method's does.
TQXDataClass &KorekceHostClass()
{
    // Registration must come before the static table below is filled, because the table looks up
    // the corrections class by name just once, on the first call.
    RegisterKorekceClasses();
    // The empty entry marks the end of the table. Both statics live until the program ends, so
    // data objects built on the class can refer to it safely after the call returns.
    static DataItem items[] = {
        {"Korekce", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC KOREKCE CENY"), 0, 0, true, nullptr}, {}};
    static TQXDataClass cls("TEST_KOREKCE_HOST", 0, items);
    return cls;
}

class KorekceHost : public TQXForm {
public:
    KorekceHost()
    {
        resize(760, 240);
        // The frame has the host form as its parent, which deletes it, so no test frees it.
        Frame = new TFKorekceFrame(this);
    }
    TFKorekceFrame *Frame;
};

}  // namespace

TEST_F(OtherFramesTest, PriceCorrectionsKeepTheirLinesAndLabelByOperation)
{
    LoadRulesOnce();
    // Declared before the host form, so it is destroyed after it and the frame never shows freed
    // data.
    TQXDataClassObject data(&KorekceHostClass());
    // The nested object has to be created first; without it there would be nothing for
    // GetKorekceData to find.
    data.CreateDataObject("Korekce");
    TQXDataObject *korekce = GetKorekceData(&data);
    ASSERT_TRUE(korekce);
    auto *line = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC KOREKCE CENY ITEM"));
    line->SetString("Nazev", TQXString("Sleva"));
    korekce->GetList("Korekce")->Insert(line);
    SetNextFormData(&data, nullptr);
    std::unique_ptr<KorekceHost> host(CreateForm<KorekceHost>());
    host->show();
    TFKorekceFrame *f = host->Frame;
    EXPECT_EQ(f->GetData(), korekce);
    EXPECT_TRUE(f->QXPanel1->isHidden());
    f->QXCheckBox1->click();
    EXPECT_TRUE(korekce->GetBool("Is_korekce"));
    EXPECT_FALSE(f->QXPanel1->isHidden());
    ASSERT_EQ(f->QXSheet1->GetLineCnt(), 2);  // the line and the adding line
    TQXString text;
    f->QXSheet1->Events().OnCellSetText(f->QXSheet1, 0, 2, TQXString(), text);
    EXPECT_EQ(QXToUtf8(text), "Částka:");
    line->SetByte("Operator", 2);
    // The operation was set in the element itself, so the change of column 1 is reported by hand,
    // the way an edit in the sheet would report it.
    f->QXSheet1->Events().OnDataChanged(f->QXSheet1, 0, 1, TQXString());
    f->QXSheet1->Events().OnCellSetText(f->QXSheet1, 0, 2, TQXString(), text);
    EXPECT_EQ(QXToUtf8(text), "Koeficient:");
    // With a coefficient as the operation, column 4 has no text.
    f->QXSheet1->Events().OnCellSetText(f->QXSheet1, 0, 4, TQXString(), text);
    EXPECT_EQ(QXToUtf8(text), "");
    Shot(host.get(), "korekce");
    // clearing hides the sheet and keeps the lines
    f->QXCheckBox1->click();
    EXPECT_TRUE(f->QXPanel1->isHidden());
    // The tick decides whether the lines are used; unticking must not delete what the user
    // entered.
    EXPECT_EQ(korekce->GetList("Korekce")->GetSize(), 1);
}

TEST_F(OtherFramesTest, PondPanelsFollowDecreeKindAndAge)
{
    {
        Opened o(4, {"Rybnik"});
        auto *f = o.Frame<TFRybnikFrame>();
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->QXPanel14->isHidden()) << "no land position under 4";
        EXPECT_FALSE(f->QXPanel12->isHidden());
        EXPECT_TRUE(f->QXPanel13->isHidden());
        // The number of boxes differs between the two decrees: three under 4 here, nine in the
        // other panel under 8 below.
        EXPECT_EQ(f->QXPanel12->findChildren<TQXCheckBox *>().size(), 3);
        // The list is closed by an end entry, so finding it at index 4 means that entries 0 to 3
        // are the ones offered.
        EXPECT_EQ(f->QXSelection5->Params()[4].id, SEL_TABLE_END) << "four significances under 4";
    }
    Opened o(8, {"Rybnik"});
    auto *f = o.Frame<TFRybnikFrame>();
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->QXPanel14->isHidden());
    EXPECT_FALSE(f->QXPanel13->isHidden());
    EXPECT_EQ(f->QXPanel13->findChildren<TQXCheckBox *>().size(), 9);
    EXPECT_EQ(f->QXPanel10->findChildren<TQXCheckBox *>().size(), 4);
    EXPECT_STREQ(f->QXSelection5->Params()[0].text, "rybník s intenzivním chovem ryb"_cz);
    // a chosen significance shows its short text
    f->QXSelection5->Choose(5);
    EXPECT_EQ(o.Data().GetByte("Vyznam rybnika"), 5);
    // The field shows a shorter text than the list; the data keeps the code 5.
    EXPECT_EQ(f->QXSelection5->text(), QStringLiteral("rybník s těžbou na udici"));

    f->QXSelection2->Choose(0);
    Type(f->QXIntEdit1, "25");
    EXPECT_TRUE(f->QXPanel2->isHidden());
    // The limit lies above 25: an age of 25 still hides the panel and 26 shows it.
    Type(f->QXIntEdit1, "26");
    EXPECT_FALSE(f->QXPanel2->isHidden());
    EXPECT_FALSE(f->WaterRow->isHidden());
    Shot(o.Window, "rybnik");

    // exclusive pairs: ticking one clears the other, in data and on screen
    f->Box("QXCheckBox5")->click();
    // The second click stores element 4 and must clear element 3, which the first click had set,
    // and untick box 5 as well.
    f->Box("QXCheckBox6")->click();
    EXPECT_TRUE(o.Data().GetBool("Prirazky", 4));
    EXPECT_FALSE(o.Data().GetBool("Prirazky", 3));
    EXPECT_FALSE(f->Box("QXCheckBox5")->isChecked());
    f->Box("QXCheckBox22")->click();
    f->Box("QXCheckBox23")->click();
    // Boxes 22 and 2 stand for the same element 0, so clearing it has to be seen on both.
    EXPECT_FALSE(o.Data().GetBool("Prirazky", 0));
    EXPECT_FALSE(f->Box("QXCheckBox2")->isChecked()) << "the older box of the same element shows it";
    f->Box("QXCheckBox36")->click();
    f->Box("QXCheckBox37")->click();
    // The same rule holds in the list of deductions: box 37 clears the element 2 that box 36 had
    // set.
    EXPECT_FALSE(o.Data().GetBool("Srazky", 2));

    // a piped sewer is measured by its diameter
    TQXDataObject *sewer = AppendLine(f->QXGrid1, "DC_STOKA");
    sewer->SetDouble("Sirka", 2);
    f->QXGrid1->ReloadValue();
    EXPECT_EQ(Cell(f->QXGrid1, 2, 0), QStringLiteral("Šířka:"));
    sewer->SetByte("Typ", 1);
    // The type was changed directly in the line, so the grid is told about column 1 by hand.
    // Caption and unit change, while the stored 2 stays and is shown as 2,00.
    f->QXGrid1->OnDataChanged(f->QXGrid1, 1, 0);
    EXPECT_EQ(Cell(f->QXGrid1, 2, 0), QStringLiteral("Průměr:"));
    EXPECT_EQ(Cell(f->QXGrid1, 4, 0), QStringLiteral("mm"));
    EXPECT_EQ(Cell(f->QXGrid1, 3, 0), QStringLiteral("2,00"));

    // The other two kinds of structure drop panels one after another: choice 1 the water row and
    // one panel, choice 2 the three listed below, while the corrections part remains.
    f->QXSelection2->Choose(1);
    EXPECT_TRUE(f->QXPanel6->isHidden());
    EXPECT_TRUE(f->WaterRow->isHidden());
    EXPECT_FALSE(f->QXPanel1->isHidden());
    f->QXSelection2->Choose(2);
    for (QWidget *p : {f->QXPanel1, f->QXPanel7, f->QXPanel4})
        EXPECT_TRUE(p->isHidden()) << p->objectName().toStdString();
    EXPECT_FALSE(f->Subs.Kp->isHidden());
    Shot(o.Window, "rybnik_nadrz");
}

TEST_F(OtherFramesTest, EngineeringStructureCascadesAndKeepsATypedPrice)
{
    Opened o(13, {"Ing stavba", "Ing stavba BQK"});
    auto *f = o.Frame<TFIngFrame>();
    ASSERT_TRUE(f);
    // a new structure shows the construction its starting price belongs to
    {
        // Read from the data and not assumed, so the check holds whichever structure a new method
        // starts with. The name and the price shown must both belong to these three codes.
        const uint8_t kind = o.Data().GetByte("Typ"), object = o.Data().GetByte("Objekt"),
                      construction = o.Data().GetByte("Konstrukce");
        const char *name = GetEngineeringStructureConstructionName(13, kind, construction);
        ASSERT_TRUE(name);
        EXPECT_EQ(f->IngSelection3->text().toStdString(), QXToUtf8(TQXString(name)));
        EXPECT_DOUBLE_EQ(o.Data().GetDouble("Jed cena"),
                         GetEngineeringStructureUnitPrice(13, kind, object, construction));
        Shot(o.Window, "ing_stavba_nova");
    }
    EXPECT_FALSE(f->QXPageControl1->isTabVisible(1)) << "no description tab under the decree methodology";
    EXPECT_TRUE(f->QXButton1->isHidden());
    // a main structure under 13: coefficients (100, 4); an accessory (2, 4)
    f->IngMainSelection->Choose(0);
    // This row and the next show that the choice between main structure and accessory is passed on
    // to the sub-frame's layout at once.
    EXPECT_EQ(f->Subs.Kp->Layout.Mode, 100);
    f->IngMainSelection->Choose(1);
    EXPECT_EQ(f->Subs.Kp->Layout.Mode, 2);
    EXPECT_EQ(f->Subs.Kp->Layout.Level, 4);

    const TSelItems kinds = GetEngineeringStructureSelItems(13);
    int piped = -1, plain = -1;
    // The kinds come from the table itself, so the test does not depend on their positions.
    // Negative ids and 255 are passed over, 11 and 12 count as piped, and plain becomes the first
    // other kind without a label for its construction.
    for (std::size_t i = 0; i < kinds.Size() && kinds[i].id != SEL_TABLE_END; ++i) {
        const int id = kinds[i].id;
        if (id < 0 || id == 255)
            continue;
        if ((id == 11 || id == 12) && piped < 0)
            piped = id;
        const char *label = GetEngineeringStructureConstructionLabel(13, static_cast<uint32_t>(id));
        if (id != 11 && id != 12 && plain < 0 && (!label || !*label))
            plain = id;
    }
    ASSERT_GE(piped, 0);
    f->IngSelection1->Choose(piped);
    EXPECT_FALSE(f->Rows[4].Panel->isHidden()) << "the pipe depth";
    // A new kind resets object and construction, so the price expected is the one for the codes 0
    // and 0.
    EXPECT_DOUBLE_EQ(o.Data().GetDouble("Jed cena"),
                     GetEngineeringStructureUnitPrice(13, static_cast<uint32_t>(piped), 0, 0));
    Shot(o.Window, "ing_stavba");
    // A plain kind may not exist in the table, so this part is skipped then, while a piped one is
    // required above.
    if (plain >= 0) {
        f->IngSelection1->Choose(plain);
        EXPECT_TRUE(f->Rows[4].Panel->isHidden());
        // With no label in the table, the frame falls back to this general caption.
        EXPECT_EQ(f->IngLabel2->text(), QStringLiteral("Konstrukční charakteristika:"));
    }
    // a typed price survives reopening; a construction change replaces it
    Type(Find<TQXDoubleEdit>(f, "IngCena"), "777");
    // Repeats the handler as loading does, with true as its second argument, which must keep the
    // typed 777.
    f->IngSelection1ChangeData(o.Data().GetByte("Typ"), true);
    EXPECT_DOUBLE_EQ(o.Data().GetDouble("Jed cena"), 777);
    const uint8_t kind = o.Data().GetByte("Typ"), object = o.Data().GetByte("Objekt");
    const TSelItems now = GetEngineeringStructureConstructions(13, kind, object);
    // The end entry counts in the size, so more than two means at least two real constructions.
    // The second is chosen, as the first may already be selected and would then change nothing.
    if (now.Size() > 2) {
        f->IngSelection3->Choose(now[1].id);
        EXPECT_DOUBLE_EQ(o.Data().GetDouble("Jed cena"),
                         GetEngineeringStructureUnitPrice(13, kind, object, static_cast<uint32_t>(now[1].id)));
    }
    // nothing to take over: the document has no current-state building
    const double before = o.Data().GetDouble("Jed cena");
    // With no building in the current state the command must leave the price as it was; the lookup
    // below confirms that there was nothing to find.
    f->QXButton1Click();
    EXPECT_DOUBLE_EQ(o.Data().GetDouble("Jed cena"), before);
    EXPECT_EQ(FindCurrentBuildingMethod(o.Review.get()), nullptr);

    // the bank twin of the variant opens a frame of its own
    o.Window->VarSelectionChangeData(1, false);
    auto *twin = o.Frame<TFIngFrame>();
    ASSERT_TRUE(twin);
    EXPECT_EQ(o.Window->GetMethod()->Variant, TQXRegReviewHierarchy::FindVariant("Ing stavba BQK"));
}

using rulestest::OfferedIds;

// Opening an object's window shows its Ki class and writes nothing, even a class its list lacks
// (the computation takes the first offered, whether the window was opened or not); the user's
// change of the classification gives a class the new list offers.
TEST_F(OtherFramesTest, OpeningKeepsTheKiClassAndAClassificationChangeTakesOneOffered)
{
    const struct {
        const char *Variant;
        // The lambdas capture nothing, so they convert to plain function pointers. For "Budova"
        // the search starts at the class panel, because the name it looks for could occur
        // elsewhere in that frame.
        TQXSelection *(*Classification)(QWidget *frame);  // what the user changes
    } cases[] = {
        {"Ing stavba", [](QWidget *f) { return static_cast<TFIngFrame *>(f)->IngSelection1; }},
        {"Uprava", [](QWidget *f) { return static_cast<TFUpravaFrame *>(f)->QXSelection1; }},
        {"Budova", [](QWidget *f) { return Find<QWidget>(f, "ClassPanel")->findChild<TQXSelection *>(QStringLiteral("QXSelection1")); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Variant);
        uint32_t lacking = 0;
        // The callback writes to lacking while the constructor runs, before the window opens, so
        // the value is known when the assertions below read it.
        Opened o(13, {c.Variant}, 0, [&lacking](TQXMethod &method) {
            const std::vector<uint32_t> offered = OfferedIds(GetObjectSkpSelItems(&method));
            for (uint32_t code : OfferedIds(GetSkpSelItems(13)))
                if (std::find(offered.begin(), offered.end(), code) == offered.end()) {
                    // Takes the first class that the whole list for 13 contains and the list for
                    // this object does not.
                    lacking = code;
                    break;
                }
            method.Data.SetDword("KP.Sel Ki", lacking);
        });
        ASSERT_TRUE(o.Window);
        // Zero would mean that no such class was found, and then the check on opening would prove
        // nothing.
        ASSERT_NE(lacking, 0u);
        // Opening the window has to leave the stored class alone, even though its selection cannot
        // offer it.
        EXPECT_EQ(o.Data().GetDword("KP.Sel Ki"), lacking);

        TQXSelection *type = c.Classification(o.Window->MethodFrame());
        ASSERT_TRUE(type);
        // the user's change of the classification: the list of classes is asked again and
        // gives the class
        int other = -1;
        for (const SelItem *e = type->Params(); e && e->id != SEL_TABLE_END && other < 0; ++e)
            if (e->id >= 0 && e->id != 255 && e->id != type->Value())
                other = e->id;
        ASSERT_GE(other, 0);
        type->Choose(other);
        auto *kp = o.Window->MethodFrame()->findChild<TFKPFrame *>();
        ASSERT_TRUE(kp);
        // The class now stored must be one of those in the refreshed list; which one it is depends
        // on the table, so it is not fixed here.
        EXPECT_TRUE(FindSelItem(static_cast<int32_t>(o.Data().GetDword("KP.Sel Ki")), kp->QXSelection2->Params()));
    }
}

TEST_F(OtherFramesTest, CemeteryLineFollowsItsTypeAndMaterial)
{
    Opened o(6, {"Hrbitov"});
    auto *f = o.Frame<TFHrbitovFrame>();
    ASSERT_TRUE(f);
    // under 6 the sub-frames are laid out as under 7
    EXPECT_EQ(f->Subs.Kp->Layout.Mode, 2);
    EXPECT_EQ(f->Subs.Kp->Layout.Level, 1);
    TQXDataObject *line = AppendLine(f->QXGrid1, "DC_ITEM_HRBITOV");
    line->SetByte("Typ", 0);
    // Material 4 is valid for type 0, so the cell shows its name. It is also the value that must
    // be dropped when the type changes below.
    line->SetByte("Material", 4);
    f->QXGrid1->ReloadValue();
    EXPECT_EQ(Cell(f->QXGrid1, 3, 0), QStringLiteral("umělý kámen"));
    gOtherHooks = 0;
    line->SetByte("Typ", 4);
    f->QXGrid1DataChanged(1, 0);
    // Type 4 does not keep material 4, so the line returns to material 0, and the price is taken
    // from the table for that pair.
    EXPECT_EQ(line->GetByte("Material"), 0);
    EXPECT_DOUBLE_EQ(line->GetDouble("Jed cena"), GetCemeteryUnitPrice(4, 0));
    EXPECT_EQ(Cell(f->QXGrid1, 3, 0), QStringLiteral("mramory, travertiny"));
    EXPECT_GT(gOtherHooks, 0);
    line->SetByte("Typ", 7);
    f->QXGrid1DataChanged(1, 0);
    EXPECT_EQ(Cell(f->QXGrid1, 3, 0), QStringLiteral("všechny typy"));
    EXPECT_EQ(Cell(f->QXGrid1, 10, 0), QStringLiteral("Kč/m3"));
    // No quantity has been entered yet, so the cell shows question marks, already with the unit of
    // the new type.
    EXPECT_EQ(Cell(f->QXGrid1, 7, 0), QStringLiteral("= ??? m3"));

    // the quantity of the selected line, under the grid
    f->QXGrid1->setCurrentCell(0, 5);
    EXPECT_FALSE(f->QuantityRow.Panel->isHidden());
    auto *edit = dynamic_cast<TQXWinControl *>(f->QuantityEdit->Edit());
    ASSERT_TRUE(edit);
    Type(edit, "2*3");
    // The expression is stored as typed, not just its result, so the user finds 2*3 again. The
    // cell shows both, with the result 6,0.
    EXPECT_EQ(QXToUtf8(TQXString(line->GetExpression("Mnozstvi"))), "2*3");
    EXPECT_EQ(Cell(f->QXGrid1, 7, 0), QStringLiteral("2*3 = 6,0 m3"));
    Shot(o.Window, "hrbitov");
}

TEST_F(OtherFramesTest, DecreeIncomeFrameFollowsTheEditionAndTheBoxes)
{
    {
        Opened o(7, {"Výnosová metoda 1"_cz});
        auto *f = o.Frame<TFVynosFrame>();
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->Panel5->isHidden());
        EXPECT_TRUE(f->Panel12->isHidden());
        EXPECT_FALSE(f->Panel4->isHidden());
        // "Bytové domy" of the long list stays "Bytové domy" of the short one, as the
        // computation maps it
        o.Data().SetByte("Druh kap", 8);
        f->UpdateFrame(0, -1);
        EXPECT_EQ(o.Data().GetByte("Druh kap"), 3);
        EXPECT_EQ(f->QXSelection2->text(), QStringLiteral("Bytové domy"));
    }
    Opened o(13, {"Výnosová metoda 1"_cz});
    auto *f = o.Frame<TFVynosFrame>();
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->Panel5->isHidden());
    EXPECT_TRUE(f->Panel4->isHidden());
    EXPECT_TRUE(f->Panel10->isHidden());
    // the defaults: same owner, automatic prices: the land price block and the buildings list
    EXPECT_TRUE(f->Panel7->isHidden());
    EXPECT_FALSE(f->Panel8->isHidden());
    EXPECT_FALSE(f->QXPanel4->isHidden());
    EXPECT_TRUE(f->QXPanel5->isHidden());
    f->QXSelection3->Choose(2);
    EXPECT_FALSE(f->QXPanel5->isHidden()) << "a group of buildings under 3/2008 lists the land too";
    EXPECT_TRUE(f->Panel8->isHidden());
    f->QXSelection3->Choose(1);
    EXPECT_FALSE(f->QXPanel3->isHidden());
    // Ticking this box swaps the block of automatic land prices for the panel with typed ones.
    f->QXCheckBox1->click();
    EXPECT_FALSE(f->Panel7->isHidden());
    EXPECT_TRUE(f->Panel8->isHidden());
    // In the same way this box replaces the list of buildings by the cost rows.
    f->QXCheckBox3->click();
    EXPECT_FALSE(f->CostRows[1].Panel->isHidden());
    EXPECT_FALSE(f->CostRows[3].Panel->isHidden());
    EXPECT_TRUE(f->QXPanel4->isHidden());

    // rows are added as the user adds them: the grid makes them of its list's element class
    for (TQXGrid *grid : {f->QXGrid2, f->QXGrid1}) {
        SCOPED_TRACE(QXToUtf8(grid->Reference));
        // A position beyond the end adds the row last. The grid makes the element itself, so this
        // also checks that it uses the right class with its defaults, which AppendLine would
        // bypass.
        ASSERT_TRUE(grid->InsertLine(INT32_MAX));
        TQXList *rents = o.Data().GetList(grid->Reference.ToCharPtr());
        ASSERT_EQ(rents->GetSize(), 1);
        auto *added = dynamic_cast<TQXDataClassObject *>(rents->GetItem(0));
        ASSERT_TRUE(added);
        EXPECT_EQ(added->GetDataClass(), TQXDataClass::FindDataClass("DC_VYNOS_ITEM"));
        EXPECT_TRUE(added->GetBool("Take")) << "the row class's defaults";
    }
    auto *line = dynamic_cast<TQXDataObject *>(o.Data().GetList("Vynosy")->GetItem(0));
    line->SetDouble("JCena", 1000);
    f->QXGrid1->ReloadValue();
    gOtherHooks = 0;
    TypeCell(f->QXGrid1, 3, 0, "120");
    // Value is area times unit price: 120 × 1000 = 120 000.
    EXPECT_DOUBLE_EQ(line->GetDouble("Hodnota"), 120000);
    EXPECT_EQ(Cell(f->QXGrid1, 8, 0), QStringLiteral("120 000"));
    EXPECT_GT(gOtherHooks, 0);
    // A value that is not a number stands for an empty price, so the calculation can be tested the
    // other way round.
    line->SetDouble("JCena", std::numeric_limits<double>::quiet_NaN());
    f->QXGrid1->ReloadValue();
    TypeCell(f->QXGrid1, 8, 0, "60000");
    // With the area known and the price empty, the typed value gives the price: 60 000 / 120 =
    // 500.
    EXPECT_DOUBLE_EQ(line->GetDouble("JCena"), 500);
    Shot(o.Window, "vynos");
    f->ScrollBox1->verticalScrollBar()->setValue(f->ScrollBox1->verticalScrollBar()->maximum());
    Shot(o.Window, "vynos_skupiny");

    // an added building gets the edition's income-method descriptor and is owned by its line
    f->QXCheckBox3->click();
    auto *element = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_MULTI_ITEM"));
    o.Data().GetList("Seznam")->Insert(element);
    // The element has to be in the list before the handler is called, which then makes the
    // building on it. False as the last argument follows the path of a newly added item.
    f->InsertItem(f->QXListView1, element, false);
    auto *object = dynamic_cast<TQXObject *>(element->GetBasic("Object"));
    ASSERT_TRUE(object);
    ASSERT_EQ(object->GetMethodCount(), 1);
    EXPECT_EQ(object->GetMethod(0)->Descriptor, GetVyhl003VynosAdminMD());
    // The new building must belong to the same review as the valued object and lie in the section
    // for buildings, which the test methodology added as its second one.
    EXPECT_EQ(object->Review, o.Review.get());
    ASSERT_TRUE(object->Section);
    EXPECT_EQ(QXToUtf8(object->Section->GroupCode), "SG_OBJEKTY");
}

// The "Popis" page of every frame of the family edits the valued object's description; the
// income frame's reason for the development group is its own rich text.
TEST_F(OtherFramesTest, DescriptionPagesAndTheGroupReasonStoreWhatIsTyped)
{
    const char *const variants[] = {"Studna", "Uprava", "Jina stavba", "Demolice", "Hrbitov", "Rybnik",
                                    "Výnosová metoda 1"_cz};
    for (const char *variant : variants) {
        SCOPED_TRACE(variant);
        Opened o(13, {variant});
        // Cast to the common base of these frames, since the test needs nothing that is special to
        // one variant.
        auto *f = o.Window ? dynamic_cast<TFOtherFrame *>(o.Window->MethodFrame()) : nullptr;
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->DescriptionText);
        EXPECT_EQ(f->DescriptionText->parentWidget()->objectName(), QStringLiteral("FTextEditorFrame1"));
        // The description page is brought to the front first, so the typing goes into a visible
        // editor.
        f->QXPageControl1->setCurrentIndex(1);
        EXPECT_NE(TypeAndStore(f->DescriptionText, &o.Object->Data, "Description", QStringLiteral("Stav dobry"))
                      .find("Stav dobry"),
                  std::string::npos);
        // The text belongs to the object, so the method's data must hold nothing under the same
        // key.
        EXPECT_EQ(o.Data().GetRichText("Description"), nullptr) << "not the method's input";
        if (std::string(variant) == "Studna")
            Shot(o.Window, "studna_popis");
    }

    Opened o(13, {"Výnosová metoda 1"_cz});
    auto *f = o.Frame<TFVynosFrame>();
    ASSERT_TRUE(f);
    ASSERT_FALSE(f->Panel12->isHidden());
    EXPECT_EQ(f->QXRichText1->parentWidget(), f->Panel12);
    // Here the text goes into the method's own data, unlike the description above, which belongs
    // to the object.
    EXPECT_NE(TypeAndStore(f->QXRichText1, &o.Data(), "Zduvodneni skupiny", QStringLiteral("Nova zastavba v okoli"))
                  .find("Nova zastavba"),
              std::string::npos);
    f->ScrollBox1->ensureWidgetVisible(f->QXRichText1);
    Shot(o.Window, "vynos_zduvodneni");
}

// Under the bank methodology the engineering structure shows its description and the bank's
// additional data with the building totals open for typing.
TEST_F(OtherFramesTest, BankEngineeringStructureCarriesTheAdditionalData)
{
    Opened o(13, {"Ing stavba BQK"}, 256);
    // The item is added after the window has opened, so the frame does not know of it until
    // UpdateFrame is called below.
    o.Review->InterfaceItems.push_back({});
    o.Review->InterfaceItems.back().Key = 15;
    o.Review->InterfaceItems.back().Param1 = 60;  // commercial
    o.Review->InterfaceItems.back().Param2 = 0;
    auto *f = o.Frame<TFIngFrame>();
    ASSERT_TRUE(f);
    f->UpdateFrame(0, -1);
    TFAditionalFrame *bank = f->FAditionalFrame1;
    EXPECT_TRUE(f->QXPageControl1->isTabVisible(1));
    ASSERT_FALSE(bank->isHidden());
    // The command concerns a future state, so even the bank's frame hides it for this object.
    EXPECT_TRUE(f->QXButton1->isHidden()) << "an object of the current state";
    EXPECT_EQ(bank->GetData(), o.Data().GetDataObject("AdditionalBQ"));
    // The additional data must start exactly where the part above it ends, with no gap or overlap.
    EXPECT_EQ(bank->y(), f->Subs.Kp->y() + f->Subs.Kp->height());
    EXPECT_TRUE(bank->QXButton6->isHidden());
    EXPECT_TRUE(bank->QXSelection5->isHidden()) << "a commercial property has no house type";
    EXPECT_EQ(bank->Commercial, 1);
    // With an engineering structure no building supplies these totals, so the four fields have to
    // be open for typing.
    for (TQXWinControl *e : std::initializer_list<TQXWinControl *>{bank->QXIntEdit4, bank->QXIntEdit5,
                                                                    bank->QXDoubleEdit6, bank->QXDoubleEdit7})
        EXPECT_TRUE(dynamic_cast<QWidget *>(e)->isEnabled());
    gOtherHooks = 0;
    Type(bank->QXDoubleEdit6, "1250");
    Type(bank->QXIntEdit5, "3");
    // The dotted name reaches into the nested object, so this confirms that the edit went to the
    // method's data and not to a separate copy.
    EXPECT_DOUBLE_EQ(o.Data().GetDouble("AdditionalBQ.Obestaveny prostor"), 1250);
    EXPECT_EQ(o.Data().GetWord("AdditionalBQ.NP"), 3);
    EXPECT_GT(gOtherHooks, 0);
    f->ScrollBox1->ensureWidgetVisible(bank);
    // A maximum of zero means that there is nothing to scroll sideways, so the added panel did not
    // widen the page.
    EXPECT_EQ(f->ScrollBox1->horizontalScrollBar()->maximum(), 0) << "as wide as the other panels";
    Shot(o.Window, "ing_stavba_banka");

    // the same frame under a decree methodology has neither
    Opened decree(13, {"Ing stavba"});
    auto *plain = decree.Frame<TFIngFrame>();
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->FAditionalFrame1->isHidden());
    EXPECT_FALSE(plain->QXPageControl1->isTabVisible(1));
}
