// The comparative frames on bank documents: the layout by property type and basis, the
// coefficient definitions, the comparable dialogs and their lifetime, the comparables
// database command through a fake database, and the comparison by units.
#include "BankReview.h"
#include "ComparablesCommands.h"
#include "Comparative.h"
#include "Cp1250.h"
#include "HookGuard.h"
#include "MPorovTrhFrame.h"
#include "MPorovTrhFrame2.h"
#include "MPorovTrhItem.h"
#include "MarketUiTestSupport.h"
#include "PorovTrh.h"
#include "Posudek.h"
#include "QXRichTextStore.h"
#include "QXButton.h"
#include "QXContainers.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXFile.h"
#include "QXImage.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "QXRegReviewHierarchy.h"
#include "QXRichText.h"
#include "QXSheet.h"
#include "QXStringEdit.h"
#include "RPForm.h"
#include "RulesTestSupport.h"
#include "SheetColumns.h"
#include "Streams.h"
#include "TestSupport.h"
#include "volby.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "MarketUi.h"
#include "QuickValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using marketuitest::Settle;

class ComparativeHost : public TQXForm {
public:
    // The page opens at the size that Open gives the frame inside it, so layout checks and
    // pictures start from the same geometry in each run.
    ComparativeHost() { resize(820, 760); }
};

// Saves a picture of the widget as a PNG, but only when VALMERO_FRAME_SHOTS names a folder. The
// result of save is not looked at, so a missing folder does not fail a test.
void Shot(QWidget *w, const char *name)
{
    if (const char *folder = std::getenv("VALMERO_FRAME_SHOTS"))
        w->grab().save(QString::fromUtf8(folder) + QStringLiteral("/") + QString::fromLatin1(name) +
                       QStringLiteral(".png"));
}

// Creates the row from the class the list itself declares, so the fields set afterwards through
// the returned pointer are those the list expects. The row is already in the list when the caller
// fills it.
TQXDataObject *Add(TQXDataObject &owner, const char *list)
{
    auto *row = TQXDataClassObject::CreateDCO(owner.GetListClass(list));
    owner.GetList(list)->Insert(row);
    return row;
}

// Gives null when the item is not a data object. The callers use the result at once, so they ask
// only for positions they have just filled or checked.
TQXDataObject *At(TQXDataObject &owner, const char *list, uint16_t i)
{
    return dynamic_cast<TQXDataObject *>(owner.GetList(list)->GetItem(i));
}

// Types text into the sheet's cell and leaves it.
void TypeInto(TQXSheet *sheet, const char *role, int32_t row, const QString &text)
{
    // The keys below go to whatever widget has the focus in the application, and Qt reports one
    // only for an active window. The sheet's window is therefore activated before a cell is
    // focused.
    QApplication::setActiveWindow(sheet->window());
    Settle();
    // The cell is found by the column's role, not by a fixed number, so the tests hold when
    // columns are added or moved.
    sheet->FocusOnColRow(Column(sheet, role)->Index(), row);
    Settle();
    QTest::keyClicks(QApplication::focusWidget(), text);
    // Tab leaves the cell, which is what hands the typed text over to the data; without it the
    // checks after the call would read the old value.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    Settle();
}

// Each test gets a fresh fixture. Open builds a review, its comparison method and the page showing
// it, and may be called again within a test to replace the three together.
struct ComparativeFrameTest : ::testing::Test {
    static void SetUpTestSuite()
    {
        // The reviews built in the tests take their lexicon from this factory, so the fake is put
        // in place before the first test runs.
        TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
        // as the program starts: the comparison's computation prices the units
        RegisterMarketFrames();
    }
    // The form goes before the options are freed and before the review is destroyed with the
    // members, since the frame on it works with both.
    ~ComparativeFrameTest() override
    {
        Form.reset();
        // The tests run no event loop of their own here, so widgets waiting for a deferred delete
        // are deleted by sending those events by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FreeOptions();  // the frames read the program's options
    }
    // A bank document of the type with its comparison object, valued as the document's
    // recalculation values it before a page shows; the frame on its method.
    QWidget *Open(uint16_t type, uint8_t basis = 0)
    {
        // On a second call the old form must go first: the new review assigned below destroys the
        // data that form still shows.
        Form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Review = std::make_unique<TQXReview>(GetBQReview());
        // The type is set before the computation and before the frame is created, because it
        // decides which frame the factory returns: type 6 gives the one by units, the other types
        // used here the common one.
        Review->Data.SetWord("Typ nemovitosti", type);
        auto object = std::make_unique<TQXObject>();
        object->Review = Review.get();
        // The section has to be set before the method is asked for, because the object's methods
        // come with its section.
        object->SetSection(Review->Methodology->FindSectionByGroup("SG_POROVNANI"));
        Method = object->GetMethod(0);
        // The review's list takes the object over. Method stays a plain pointer into it and is
        // good only as long as this Review lives.
        Review->Objects()->Insert(object.release());
        Method->Data.SetByte("Typ srovnani", basis);
        // With the automatic areas off, the area of the valued property stays empty until a test
        // types it, as CoefficientDefinitionsAndComparables does with 100.
        Method->Data.SetBool("Plochy automaticky", false);
        TQuickValues values;
        Method->Calc(values);
        // Taken after the computation and before the frame exists, so a difference found later can
        // come only from creating or showing the frame.
        DataBeforeShown = DataBytes();
        // Sets the data for the form created next, so nothing else that creates a form may come
        // between this call and CreateForm.
        SetNextFormData(&Method->Data, nullptr);
        Form.reset(CreateForm<ComparativeHost>());
        QWidget *frame = dynamic_cast<QWidget *>(CreateBQPorovnavaciFrame(Method, Form.get()));
        // Null when the document is compared by units, as the factory then returns a
        // TFPorovTrhFrame2. Tests that open type 6 must check it or use the returned widget.
        Frame = dynamic_cast<TFPorovTrhFrame *>(frame);
        if (frame)
            frame->resize(820, 760);
        Form->show();
        Settle();
        return frame;
    }
    // One character for each panel, in panel order: "1111111100011" means that panels 9, 10 and 11
    // are hidden. It asks isHidden and not isVisible, so the answer is the panel's own state and
    // does not depend on its parents being on screen.
    std::string Shown()
    {
        std::string shown;
        for (QWidget *p : {Frame->QXPanel1, Frame->QXPanel2, Frame->QXPanel3, Frame->QXPanel4, Frame->QXPanel5,
                           Frame->QXPanel6, Frame->QXPanel7, Frame->QXPanel8, Frame->QXPanel9, Frame->QXPanel10,
                           Frame->QXPanel11, Frame->QXPanel12, Frame->QXPanel13})
            shown += p->isHidden() ? '0' : '1';
        return shown;
    }

    // Writes the method's data to memory as a stream, so two states can be compared whole without
    // naming the fields.
    std::string DataBytes()
    {
        TMemoryStream out;
        Method->Data.Write(out);
        return testsupport::StreamBytes(out);
    }

    // Declared first and so destroyed last: the hooks a test sets stay under its guard until the
    // form and the review are gone.
    testsupport::HookGuard Hooks;
    std::string DataBeforeShown;  // the method's data as the frame found it
    // Owns the object that Method belongs to. It is declared before Form, so that the form is
    // destroyed first even without the explicit reset.
    std::unique_ptr<TQXReview> Review;
    TQXMethod *Method = nullptr;
    std::unique_ptr<ComparativeHost> Form;
    // Lives on the form, so it dangles once Form is reset and until Open assigns it again.
    TFPorovTrhFrame *Frame = nullptr;
};

TEST_F(ComparativeFrameTest, LayoutByPropertyTypeAndBasis)
{
    // the bank answers for its internal variant: its codes from 100 on
    InternalReviewHook().Set([](TQXReview *r) { return r->Data.GetWord("Typ nemovitosti") >= 100; });
    // Each row is a full expected layout. Types 100 and 31 show panels 10 and 11 and hide panel
    // 12, the other rows do the reverse. Type 50 stands twice to show that the basis alone turns
    // the area column from "Plocha" to "OP".
    const struct {
        uint16_t Type;
        uint8_t Basis;
        const char *Shown;       // panels 1 to 13
        const char *BasisItem;   // the comparables' area column
        const char *AreaLabel;
        bool Rows[4];            // "Plocha", "Zastavena plocha", "Vymera", "OP"
        const char *Top;         // the first panel shown
    } cases[] = {
        {0, 0, "0101111110011", "Plocha", "Započitatelná plocha stavby:", {true, true, true, true}, "QXPanel2"},
        {50, 1, "0101111110011", "OP", "Započitatelná plocha stavby:", {true, true, true, true}, "QXPanel2"},
        {100, 2, "0101111111101", "Plocha", "Započitatelná plocha stavby:", {true, true, true, true}, "QXPanel10"},
        {50, 0, "0101111110011", "Plocha", "Započitatelná plocha stavby:", {true, true, true, true}, "QXPanel2"},
        {3, 0, "1111111100011", "Plocha", "Započitatelná plocha jednotky:", {true, false, false, false}, "QXPanel1"},
        {5, 0, "1101111110011", "Plocha", "Započitatelná plocha stavby:", {false, false, true, true}, "QXPanel1"},
        {31, 0, "0000000001101", "Plocha", "Započitatelná plocha stavby:", {true, true, true, true}, "QXPanel10"},
    };
    for (const auto &c : cases) {
        ASSERT_NE(Open(c.Type, c.Basis), nullptr) << c.Type;
        ASSERT_NE(Frame, nullptr) << c.Type;

        EXPECT_EQ(Shown(), c.Shown) << c.Type << "/" << int(c.Basis);
        // The column keeps its role "Plocha" whatever the basis; what changes is the data item it
        // refers to, so with basis 1 the same column edits "OP".
        EXPECT_EQ(QXToUtf8(Column(Frame->QXSheet2, "Plocha")->Reference), c.BasisItem) << c.Type;
        EXPECT_EQ(Frame->QXLabel4->text().toStdString(), c.AreaLabel) << c.Type;
        const QWidget *rows[] = {Frame->PlochaRow, Frame->ZastavenaRow, Frame->VymeraRow, Frame->OPRow};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(!rows[i]->isHidden(), c.Rows[i]) << c.Type << " row " << i;
        // the first panel shown stands at the top
        QWidget *top = nullptr;
        // Only the direct children of the page are compared, because y is relative to the parent
        // and a nested panel's y would mean something else. Hidden panels are skipped, as they
        // keep an old position.
        for (QWidget *p : Frame->Content->findChildren<TQXPanel *>(Qt::FindDirectChildrenOnly))
            if (!p->isHidden() && (!top || p->y() < top->y()))
                top = p;
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->objectName().toStdString(), c.Top) << c.Type << "/" << int(c.Basis);
        // the database commands wait for the running mode and a database
        EXPECT_FALSE(Frame->AddDBButton->isEnabled());
        Shot(Frame, ("comparative-" + std::to_string(c.Type) + "-" + std::to_string(c.Basis)).c_str());
    }
    // an apartment building is compared unit by unit
    EXPECT_NE(dynamic_cast<TFPorovTrhFrame2 *>(Open(6)), nullptr);
    // Compares the pointers: the method refers to the document's own unit overview, not to a copy,
    // so prices computed by the comparison land in the document.
    EXPECT_EQ(Method->Data.GetDataObject("Přehled jednotek"_cz), Review->Data.GetDataObject("Přehled jednotek"_cz));
}

// Showing the frame of a valued comparison writes nothing into it; the coefficients a new
// comparison starts from are the computation's.
TEST_F(ComparativeFrameTest, ShowingTheFrameWritesNothing)
{
    // Type 6 expects no coefficients, since the comparison by units does not use this list; the
    // other types start with seven.
    const struct {
        uint16_t Type;
        int Coefficients;  // shown
    } cases[] = {{0, 7}, {3, 7}, {5, 7}, {31, 7}, {6, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Type);
        ASSERT_NE(Open(c.Type), nullptr);
        EXPECT_EQ(DataBytes(), DataBeforeShown);
        EXPECT_EQ(Method->Data.GetList("Koeficienty")->GetSize(), c.Coefficients);
        // Open leaves Frame null for type 6, which has no coefficient count to compare.
        if (Frame) {
            EXPECT_EQ(Frame->CoefficientCount, c.Coefficients);
        }
    }
}

TEST_F(ComparativeFrameTest, CoefficientDefinitionsAndComparables)
{
    Open(0);
    TQXDataObject &in = Method->Data;
    ASSERT_EQ(in.GetList("Koeficienty")->GetSize(), 7);
    EXPECT_EQ(Frame->CoefficientCount, 7);
    // K1 and K2 stay: refused with the Czech message; K3 goes
    std::vector<std::string> messages;
    // Takes the messages in place of a message box, which would wait for a user, and answers as if
    // OK had been pressed.
    TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &caption, unsigned) {
        messages.push_back(QXToUtf8(caption) + ": " + QXToUtf8(text));
        return IDOK;
    });
    for (int32_t line : {0, 1, 2}) {
        Frame->QXSheet1->DeleteLine(line);
        Settle();
    }
    EXPECT_EQ(messages, (std::vector<std::string>{"Upozornění: Základní dva koeficienty nelze odstranit.",
                                                  "Upozornění: Základní dva koeficienty nelze odstranit."}));
    ASSERT_EQ(in.GetList("Koeficienty")->GetSize(), 6);
    // The list closes up and the ids follow the position: the coefficient that moved into third
    // place now bears the id K3 under its own name.
    EXPECT_EQ(QXToUtf8(At(in, "Koeficienty", 2)->GetString("Id")), "K3");
    EXPECT_EQ(QXToUtf8(At(in, "Koeficienty", 2)->GetString("Nazev")), "Provedení a vybavení");
    EXPECT_EQ(Frame->CoefficientCount, 6);

    // a comparable: its coefficient typed in the list gives KC and the adjusted price
    Frame->AddButtonClick();
    Settle();
    ASSERT_EQ(Frame->OpenDialogs().size(), 1u);
    TFPorovTrhItem *dialog = Frame->OpenDialogs()[0];
    TQXDataObject *c = At(in, "Seznam", 0);
    EXPECT_EQ(dialog->GetData(), c);
    // A new comparable gets one row for each coefficient defined at that moment, so six after the
    // deletion above and not the seven of a new comparison.
    EXPECT_EQ(c->GetList("Koeficienty")->GetSize(), 6);
    c->SetDouble("Cena", 2000000);
    c->SetDouble("Plocha", 80);
    c->SetDouble("JCena", 25000);
    // The values above were set in the data behind the sheet's back, so it has to read them again
    // before a cell is typed into.
    Frame->QXSheet2->Refresh();
    TypeInto(Frame->QXSheet2, "K1", 0, QStringLiteral("0,9"));

    TypeInto(Frame->QXSheet2, "K2", 0, QStringLiteral("1,1"));
    // K1 multiplies and K2 divides: 0.9 / 1.1 is about 0.818, kept here without rounding. The unit
    // price 25000 times that is 20454.5, which gives the 20455 below.
    EXPECT_DOUBLE_EQ(c->GetDouble("KC"), 0.9 / 1.1);
    EXPECT_DOUBLE_EQ(c->GetDouble("UCena"), 20455);  // recomputed to whole crowns
    EXPECT_DOUBLE_EQ(in.GetDouble("Porovnavaci hodnota"), 0);  // no area of the valued property yet
    Frame->QXDoubleEdit1->setFocus();
    QTest::keyClicks(Frame->QXDoubleEdit1, QStringLiteral("100"));
    QTest::keyClick(Frame->QXDoubleEdit1, Qt::Key_Tab);
    Settle();
    // The adjusted price times the area just typed: 20455 * 100 = 2045500. With the area still
    // empty the result above was 0.
    EXPECT_DOUBLE_EQ(in.GetDouble("Porovnavaci hodnota"), 2045500);
    Shot(Frame, "comparative-list");
}

// The coefficient list's add line shows its invitation, not empty cells.
TEST_F(ComparativeFrameTest, CoefficientAddLineShowsItsInvitation)
{
    Open(0);
    // The painted text cannot be read back, so the test compares pictures: if the text is painted,
    // changing it must change the picture.
    const QImage shown = Frame->QXSheet1->grab().toImage();
    Frame->QXSheet1->SetExtraLineText("Jiná výzva k přidání koeficientu"_cz);
    EXPECT_NE(Frame->QXSheet1->grab().toImage(), shown) << "the add line's text is not painted";
}

// Twelve coefficients widen the comparables' list: its panel and the page grow with it, so
// "KC" and the adjusted price stay on the page.
TEST_F(ComparativeFrameTest, TwelveCoefficientsKeepTheAdjustedPriceOnThePage)
{
    Open(0);
    Frame->AddButtonClick();
    Settle();
    // The comparison starts with seven coefficients, so five lines are added, and each must be
    // accepted to reach twelve.
    for (int n = 8; n <= 12; ++n)
        ASSERT_TRUE(Frame->QXSheet1->AddLine()) << n;
    Settle();
    ASSERT_EQ(Frame->CoefficientCount, 12);
    // every column of the list is shown, and the list is as wide as they are
    int columns = 0;
    // Six fixed columns and K1 to K12 make the eighteen whose widths are summed. A column missing
    // from this list would make the width check too lenient.
    std::vector<std::string> roles = {"Nazev", "Cena", "Plocha", "JCena", "KC", "UCena"};
    for (int n = 1; n <= 12; ++n)
        roles.push_back("K" + std::to_string(n));
    for (const std::string &role : roles) {
        const TGridColumn *column = Column(Frame->QXSheet2, role.c_str());
        ASSERT_TRUE(column && column->Visible) << role;
        columns += column->Width();
    }
    EXPECT_GE(Frame->QXSheet2->width(), columns) << "the list cuts its last columns";
    // Two steps, each in the coordinates of its own parent: the list must end within its panel,
    // then the panel within the page. Either one alone would let the last columns be cut.
    const QRect list = Frame->QXSheet2->geometry();
    EXPECT_LE(list.right(), Frame->QXPanel6->width()) << "the list is cut by its panel";
    EXPECT_LE(Frame->QXPanel6->x() + Frame->QXPanel6->width(), Frame->Content->width()) << "the panel is cut by the page";
    // back to seven: the page narrows again
    for (int n = 12; n >= 8; --n)
        Frame->QXSheet1->DeleteLine(n - 1);
    Settle();
    EXPECT_EQ(Frame->CoefficientCount, 7);
    // Panel 5 gives the page its ordinary width, so equality shows that nothing of the widening is
    // left.
    EXPECT_EQ(Frame->Content->width(), Frame->QXPanel5->width());
}

TEST_F(ComparativeFrameTest, DispositionLongerThanTenCharactersIsRefused)
{
    Open(3);
    std::vector<std::string> messages;
    TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &, unsigned) {
        messages.push_back(QXToUtf8(text));
        return IDOK;
    });
    // The first text has 11 characters, one over the limit, and the second has 4. Each replaces
    // what the field holds, since Ctrl+A selects it before the typing.
    for (const char *typed : {"3+1 s lodzi", "3+kk"}) {
        Frame->QXStringEdit4->setFocus();
        QTest::keyClick(Frame->QXStringEdit4, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Frame->QXStringEdit4, QString::fromUtf8(typed));
        // The length is checked when the field is left, so the focus moves to another edit after
        // each text.
        Frame->QXStringEdit2->setFocus();
        Settle();
    }
    // One message for two texts: the long one was refused and the short one went in without a
    // word.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Položka dispozice může mýt maximálně 10 znaků. Očekává se zápis dispozice ve zkráceném "
                           "tvaru, např. 3+kk.");
    EXPECT_EQ(QXToUtf8(Method->Data.GetString("Dispozice")), "3+kk");
}

TEST_F(ComparativeFrameTest, DialogsCloseWithTheirComparableAndFrame)
{
    Open(0);
    Frame->AddButtonClick();
    Frame->AddButtonClick();
    Settle();
    TQXDataObject *first = At(Method->Data, "Seznam", 0);
    // The edit command works on the row that has the focus, so the first comparable is focused to
    // open a second dialog on it.
    Frame->QXSheet2->FocusOnColRow(0, 0);
    Settle();
    Frame->EditButtonClick();
    Settle();
    // A copy of the list in order of opening: two dialogs from adding, then the one from editing.
    // After the deletion below its first and last pointers are stale, so later steps ask
    // OpenDialogs again.
    std::vector<TFPorovTrhItem *> dialogs = Frame->OpenDialogs();
    ASSERT_EQ(dialogs.size(), 3u);
    EXPECT_EQ(dialogs[0]->GetData(), first);
    EXPECT_EQ(dialogs[2]->GetData(), first);
    EXPECT_EQ(dialogs[0]->windowTitle().toStdString(), "Zadání porovnatelné nemovitosti");
    Shot(dialogs[0], "comparable-dialog");

    // the first comparable deleted: both its dialogs close, the other one stays
    Frame->QXSheet2->FocusOnColRow(0, 0);
    Settle();
    Frame->DelButtonClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Settle();
    ASSERT_EQ(Frame->OpenDialogs().size(), 1u);
    EXPECT_EQ(Method->Data.GetList("Seznam")->GetSize(), 1);
    // The remaining comparable has moved up to position 0, and the dialog left open must be the
    // one that belongs to it.
    EXPECT_EQ(Frame->OpenDialogs()[0]->GetData(), At(Method->Data, "Seznam", 0));

    // closing a dialog recomputes through its frame
    TFPorovTrhItem *last = Frame->OpenDialogs()[0];
    // Set straight in the data, so nothing has been computed from these values yet. The 1000000 /
    // 50 = 20000 found below can come only from closing the dialog.
    At(Method->Data, "Seznam", 0)->SetDouble("Cena", 1000000);
    At(Method->Data, "Seznam", 0)->SetDouble("Plocha", 50);
    last->QXButton1->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Settle();
    EXPECT_TRUE(Frame->OpenDialogs().empty());
    EXPECT_DOUBLE_EQ(Method->Data.GetDouble("JCena"), 20000);

    // the frame goes with a dialog open: the dialog goes too
    Frame->AddButtonClick();
    // A QPointer turns null when its widget is destroyed, which a plain pointer could not tell.
    QPointer<TFPorovTrhItem> orphan = Frame->OpenDialogs()[0];
    Form.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(orphan.isNull());
}

// A comparable's photo with transparent parts is stored as a JPEG that is white where it was
// clear.
TEST_F(ComparativeFrameTest, AComparablesTransparentPhotoIsStoredWhite)
{
    Open(0);
    Frame->AddButtonClick();
    Settle();
    ASSERT_EQ(Frame->OpenDialogs().size(), 1u);
    TQXImage *panel = Frame->OpenDialogs()[0]->QXImage1;
    testsupport::TempDir dir;
    const std::string picture = (dir.Path() / "foto.png").string();
    // Qt::transparent is black with zero alpha. JPEG has no alpha, so dropping it without painting
    // on white first would store a black picture.
    QImage clear(40, 30, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    ASSERT_TRUE(clear.save(QString::fromStdString(picture), "PNG"));
    ASSERT_TRUE(panel->LoadFromFile(QString::fromStdString(picture)));
    // The photo is looked up under the item name the image panel itself refers to, so the test
    // does not repeat that name.
    TQXFile *stored = At(Method->Data, "Seznam", 0)->GetFile(panel->Reference.ToCharPtr());
    ASSERT_TRUE(stored);
    EXPECT_EQ(std::string(stored->GetName().c_str()), "foto.jpg");
    const QImage kept = QImage::fromData(QByteArray(stored->GetFile().Memory(), qsizetype(stored->GetFile().Size())), "JPEG");
    ASSERT_EQ(kept.size(), QSize(40, 30));
    // JPEG is lossy, so the middle pixel is asked to be nearly white and not exactly 255.
    EXPECT_GT(kept.pixelColor(20, 15).lightness(), 240);
}

// The comparable card typed through with Tab: down the column of fields, the photo after the
// first row it stands beside, the coefficients after the row they begin beside, each once (Tab
// went back and forth between "Lokalita" and the photo), then the reasoning and the buttons.
TEST_F(ComparativeFrameTest, TheComparableCardIsTypedThroughWithTab)
{
    Open(0);
    Frame->AddButtonClick();
    Settle();
    ASSERT_EQ(Frame->OpenDialogs().size(), 1u);
    TFPorovTrhItem *dialog = Frame->OpenDialogs()[0];
    // The chain begins after QXStringEdit1, where the typing starts, so that field is not in it.
    // QXSheet1 stands twice in a row because one Tab stays inside the sheet before the next one
    // leaves it.
    const std::vector<std::string> chain = {
        "QXImage1",      "QXStringEdit2", "QXRichText1",   "QXDoubleEdit1", "QXDoubleEdit2", "QXSheet1", "QXSheet1",
        "QXDoubleEdit3", "QXDoubleEdit7", "QXDoubleEdit4", "QXRichText2",   "QXButton2",     "QXButton1"};
    EXPECT_EQ(marketuitest::TabChain(dialog->QXStringEdit1, static_cast<int>(chain.size())), chain);
}

TEST_F(ComparativeFrameTest, ComparableDialogPrices)
{
    // Basis 1 compares by volume, so the unit price is per m3 and the volume, not the area,
    // divides the price.
    Open(0, 1);
    Frame->AddButtonClick();
    Settle();
    TFPorovTrhItem *dialog = Frame->OpenDialogs().at(0);
    TQXDataObject *c = dialog->GetData();
    EXPECT_EQ(dialog->QXLabel13->text().toStdString(), "Kč/m3");
    EXPECT_FALSE(dialog->KCDoubleEdit->isEnabled());  // follows the coefficients
    // Replaces the whole content of an edit and leaves it with Tab, so the dialog takes the value
    // over and recomputes before the next check.
    const auto type = [&](TQXDoubleEdit *edit, const char *text) {
        QApplication::setActiveWindow(edit->window());
        Settle();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QString::fromLatin1(text));
        QTest::keyClick(edit, Qt::Key_Tab);
        Settle();
    };
    type(dialog->QXDoubleEdit4, "2000000");  // price, no volume yet: no unit price
    EXPECT_DOUBLE_EQ(c->GetDouble("JCena"), 0);
    type(dialog->QXDoubleEdit1, "80");  // the area does not count by volume
    EXPECT_DOUBLE_EQ(c->GetDouble("JCena"), 0);
    type(dialog->QXDoubleEdit7, "400");
    // The volume completes the pair: 2000000 / 400 = 5000. The adjusted price is the same, as the
    // coefficients are still neutral.
    EXPECT_DOUBLE_EQ(c->GetDouble("JCena"), 5000);
    EXPECT_DOUBLE_EQ(c->GetDouble("UCena"), 5000);
    // three coefficients 0.9, 1.1, 1.05: KC 0.78
    TypeInto(dialog->QXSheet1, "Hodnota", 0, QStringLiteral("0,9"));
    TypeInto(dialog->QXSheet1, "Hodnota", 1, QStringLiteral("1,1"));
    TypeInto(dialog->QXSheet1, "Hodnota", 2, QStringLiteral("1,05"));
    // The first coefficient multiplies and the others divide: 0.9 / 1.1 / 1.05 is about 0.779,
    // rounded here to 0.78. A plain product would give about 1.04.
    EXPECT_DOUBLE_EQ(c->GetDouble("KC"), 0.78);
    EXPECT_EQ(dialog->KCDoubleEdit->text().toStdString(), "0,78");

    // the justification from the reasons
    TypeInto(dialog->QXSheet1, "Popis", 2, QStringLiteral("u parku"));
    // Builds the text from the coefficients that have a reason typed: the name, a dash, the reason
    // and a semicolon. The check looks for that piece inside the RTF, so the formatting around it
    // does not matter.
    dialog->QXButton2Click();
    Settle();
    TQXRichTextStore *why = c->GetRichText("Zduvodneni KC");
    ASSERT_NE(why, nullptr);
    EXPECT_NE(why->GetRtf().find("Poloha - u parku; "), std::string::npos) << why->GetRtf();

    // a comparable without coefficients: KC typed
    TQXDataObject *plain = Add(Method->Data, "Seznam");
    plain->SetDouble("JCena", 25000);
    TFPorovTrhItem *second = Frame->OpenComparable(plain);
    Settle();
    EXPECT_TRUE(second->QXSheet1->isHidden());
    EXPECT_TRUE(second->KCDoubleEdit->isEnabled());
    type(second->KCDoubleEdit, "0,95");
    // The typed KC applies to the unit price directly: 25000 * 0.95 = 23750.
    EXPECT_DOUBLE_EQ(plain->GetDouble("UCena"), 23750);
}

// A fake comparables database: a search request with three results, two of them chosen.
struct FakeDatabase {
    static TQXDataClass &Card()
    {
        // The empty entry ends the table. The array is static because the class built from it on
        // first use is static too.
        static DataItem items[] = {
            Stored("Nazev", QX_STRING),         Stored("NazevKU", QX_STRING),      Stored("Kupni cena", QX_DOUBLE),
            Stored("Obvykla cena", QX_DOUBLE),  Stored("Zapocitatelna plocha", QX_DOUBLE),
            Stored("Vymera pozemku", QX_DOUBLE), Stored("Vyber", QX_BOOL),
            Stored("Detail", QX_DATAOBJECTREF), Stored("Typ nemovitosti", QX_DWORD), {},
        };
        static TQXDataClass cls("TEST_DPN_ITEM", 0, items);
        return cls;
    }
    // The class of "Seznam" must be Card(), since Fill inserts rows of that class into the list.
    static TQXDataClass &Search()
    {
        static DataItem items[] = {
            Stored("Typ nemovitosti", QX_DWORD), Stored("UPlocha", QX_DOUBLE), Stored("Seznam", QX_LIST, &Card()), {},
        };
        static TQXDataClass cls("TEST_DPN_SEARCH", 0, items);
        return cls;
    }
    // Keeps the rows and linked cards that Fill creates until the test clears it, so they are
    // still there when the command reads the results.
    static std::vector<std::unique_ptr<TQXDataObject>> &Owned()
    {
        static std::vector<std::unique_ptr<TQXDataObject>> owned;
        return owned;
    }
    static uint32_t &SearchedType()
    {
        static uint32_t type = 0;
        return type;
    }
    // Plays the user's search: notes the type the command asked for, then fills the result list
    // and ticks the chosen rows.
    static void Fill(TQXDataObject &search)
    {
        SearchedType() = search.GetDword("Typ nemovitosti");
        const struct {
            const char *Name;
            double Purchase, Usual, Area;
            bool Chosen, WithDetail;
        } rows[] = {
            {"U lesa 1", 0.5, 2400000, 80, true, true},
            {"Na návsi 2", 3000000, 2000000, 100, true, false},
            {"Jinde 3", 1000000, 1000000, 50, false, false},
        };
        for (const auto &r : rows) {
            auto *row = TQXDataClassObject::CreateDCO(&Card());
            Owned().emplace_back(row);
            TQXDataObject *source = row;
            // With a linked card the name, prices and area go only to that card and the row itself
            // stays bare, so a command that read the row would bring in an empty comparable.
            if (r.WithDetail) {
                auto *detail = TQXDataClassObject::CreateDCO(&Card());
                Owned().emplace_back(detail);
                row->GetDataObject("Detail") = detail;
                source = detail;
            }
            source->SetString("Nazev", Utf8ToQX(r.Name));
            source->SetString("NazevKU", "Brno");
            source->SetDouble("Kupni cena", r.Purchase);
            source->SetDouble("Obvykla cena", r.Usual);
            source->SetDouble("Zapocitatelna plocha", r.Area);
            // The choice is marked on the row in both cases, never on the linked card.
            row->SetBool("Vyber", r.Chosen);
            search.GetList("Seznam")->Insert(row);
        }
    }
};

TEST_F(ComparativeFrameTest, ComparablesFromTheDatabase)
{
    TQXDataObject *program = GetOptionsGroup(OG_PROGRAM);
    const uint8_t mode = program->GetByte("Running mode");
    // The frame decides on opening whether its database buttons work, so the mode and the database
    // are set before Open. The old mode is kept to be put back.
    program->SetByte("Running mode", 3);
    TComparablesDatabase db;
    db.NewSearch = [] { return static_cast<TQXDataObject *>(TQXDataClassObject::CreateDCO(&FakeDatabase::Search())); };
    db.ShowSearch = [](TQXDataObject &search) { FakeDatabase::Fill(search); };
    db.NewCard = [] { return static_cast<TQXDataObject *>(TQXDataClassObject::CreateDCO(&FakeDatabase::Card())); };
    db.ShowCard = [](TQXDataObject &, int) { return false; };
    ComparablesDatabase().Set(db);

    // the results join the list without a control: the frame reports them, once; and again
    // when a comparable is deleted
    marketuitest::ReportedChanges reported;
    Open(104);
    // Forgets whatever was reported while the page opened, so the counts below belong to the
    // commands alone.
    reported.Clear();
    ASSERT_TRUE(Frame->AddDBButton->isEnabled());
    Frame->AddDBButton->click();
    Settle();
    // One report for the whole import, though two comparables joined the list.
    EXPECT_EQ(reported.By(Frame), 1);
    program->SetByte("Running mode", mode);
    EXPECT_EQ(FakeDatabase::SearchedType(), 3u);  // internal non-residential unit
    TQXList *list = Method->Data.GetList("Seznam");
    // Three results came back, but the third was not chosen and stays out.
    ASSERT_EQ(list->GetSize(), 2);
    TQXDataObject *a = At(Method->Data, "Seznam", 0);
    TQXDataObject *b = At(Method->Data, "Seznam", 1);
    EXPECT_EQ(QXToUtf8(a->GetString("Nazev")), "U lesa 1");  // from the linked card
    EXPECT_DOUBLE_EQ(a->GetDouble("Cena"), 2400000);          // purchase below 1 Kč: the usual price
    EXPECT_DOUBLE_EQ(b->GetDouble("Cena"), 3000000);
    EXPECT_EQ(QXToUtf8(b->GetString("Nazev")), "Na návsi 2");  // from the row itself
    EXPECT_EQ(QXToUtf8(b->GetString("Lokalita")), "Brno");
    EXPECT_EQ(a->GetList("Koeficienty")->GetSize(), 7);
    // 2400000 / 80 and 3000000 / 100 both give 30000. The first uses the usual price taken above,
    // so a unit price from the purchase price would show at once.
    EXPECT_DOUBLE_EQ(a->GetDouble("JCena"), 30000);  // recomputed
    EXPECT_DOUBLE_EQ(b->GetDouble("JCena"), 30000);
    Frame->QXSheet2->FocusOnColRow(0, 0);
    Settle();
    Frame->DelButtonClick();
    Settle();
    EXPECT_EQ(list->GetSize(), 1);
    // The count goes on from the import: one report for it and one for the deletion.
    EXPECT_EQ(reported.By(Frame), 2);
    FakeDatabase::Owned().clear();
}

TEST_F(ComparativeFrameTest, GreyedDatabaseButtonsSayWhy)
{
    TQXDataObject *program = GetOptionsGroup(OG_PROGRAM);
    const uint8_t mode = program->GetByte("Running mode");
    TComparablesDatabase db;
    db.NewSearch = [] { return static_cast<TQXDataObject *>(TQXDataClassObject::CreateDCO(&FakeDatabase::Search())); };
    db.ShowSearch = [](TQXDataObject &search) { FakeDatabase::Fill(search); };
    db.NewCard = [] { return static_cast<TQXDataObject *>(TQXDataClassObject::CreateDCO(&FakeDatabase::Card())); };
    db.ShowCard = [](TQXDataObject &, int) { return false; };
    // Modes 0 and 1 have a database, so the tip can only blame the mode; the third row has the
    // right mode and no database. Only the last row meets both conditions.
    const struct {
        uint8_t Mode;
        bool Database;
        const char *Why;  // a part of the status tip; null: the buttons work
    } cases[] = {
        {0, true, "hodnota RunningMode v nastavení počítače je 0. Správce ji zapne hodnotou 3"},
        {1, true, "hodnota RunningMode v nastavení počítače je 1."},
        {3, false, "Tento program databázi cen porovnatelných nemovitostí neobsahuje."},
        {3, true, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Mode));
        program->SetByte("Running mode", c.Mode);
        // An empty TComparablesDatabase has no functions set, which is how a program without the
        // database looks to the frame.
        ComparablesDatabase().Set(c.Database ? db : TComparablesDatabase());
        Open(104);
        for (QWidget *button : {static_cast<QWidget *>(Frame->AddDBButton), static_cast<QWidget *>(Frame->Add2DBButton)}) {
            EXPECT_EQ(button->isEnabled(), c.Why == nullptr);
            if (c.Why)
                EXPECT_NE(button->statusTip().toStdString().find(c.Why), std::string::npos) << button->statusTip().toStdString();
            else
                EXPECT_TRUE(button->statusTip().isEmpty());
        }
    }
    program->SetByte("Running mode", mode);
}

TEST_F(ComparativeFrameTest, ComparisonByUnits)
{
    // the document's unit overview before the frame opens: it prices every unit at once
    Review = std::make_unique<TQXReview>(GetBQReview());
    TQXDataObject *overview = Review->Data.GetDataObject("Přehled jednotek"_cz);
    ASSERT_NE(overview, nullptr);
    TQXDataObject *garageType = Add(*overview, "Typy garazi");
    garageType->SetWord("Id", 1);
    garageType->SetString("Nazev", "garáž"_cz);
    garageType->SetDouble("UJC", 180000);
    TQXDataObject *garage = Add(*overview, "Garaze");
    // Refers to the garage type by its Id, not by its position in the list. The price follows from
    // both rows: 180000 * 0.9 = 162000.
    garage->SetWord("Typ prostoru", 1);
    garage->SetDouble("Koef vybaveni", 0.9);
    TQXDataObject *flat = Add(*overview, "Byty");
    flat->SetDouble("Zapocitatelna plocha", 65.3);
    // Floor 3 falls into the band 2 to 5 and the area 65.3 into the band 60 to 90, both set up
    // below, so this flat gets 0.98 and 1.0.
    flat->SetInt8("Podlazi", 3);
    flat->SetDouble("Koef vybaveni", 1.1);
    flat->SetDouble("Koef typu", 1.0);
    flat->SetDouble("Plocha zahrada", 12);
    TQXDataObject *south = Add(*overview, "Byty");
    south->SetDouble("Zapocitatelna plocha", 50);
    south->SetDouble("Koef typu", 1.0);
    // Matches the Id of the orientation row added below, which is where this flat's coefficient
    // 1.1 comes from.
    south->SetWord("Orientace", 1);

    Form.reset();
    // Follows the steps of Open on the review filled above, adding the coefficient tables and sold
    // flats before the page exists. It leaves out the computation, so the check after it can see
    // that opening prices nothing.
    auto frameOf = [&]() {
        Review->Data.SetWord("Typ nemovitosti", 6);
        auto object = std::make_unique<TQXObject>();
        object->Review = Review.get();
        object->SetSection(Review->Methodology->FindSectionByGroup("SG_POROVNANI"));
        Method = object->GetMethod(0);
        Review->Objects()->Insert(object.release());
        TQXDataObject &in = Method->Data;
        // The price of a square metre of garden: the first flat's 12 m2 add 12 * 500 = 6000 to its
        // price.
        in.SetDouble("JCP", 500);
        const struct {
            int32_t From, To;
            double K;
            const char *List;
        } bands[] = {{0, 60, 1.05, "Koef byty velikost"}, {60, 90, 1.0, "Koef byty velikost"},
                     {2, 5, 0.98, "Koef byty podlazi"}};
        for (const auto &b : bands) {
            TQXDataObject *row = Add(in, b.List);
            row->SetInt32("Od", b.From);
            row->SetInt32("Do", b.To);
            row->SetDouble("Hodnota", b.K);
        }
        TQXDataObject *orientation = Add(in, "Koef byty orientace");
        orientation->SetWord("Id", 1);
        orientation->SetString("Nazev", "jih");
        orientation->SetDouble("Hodnota", 1.1);
        // the first price is typed below
        for (const auto &[price, area] : {std::pair{0.0, 60.0}, std::pair{2400000.0, 50.0}}) {
            TQXDataObject *sale = Add(in, "Srovnavaci byty");
            sale->SetDouble("Cena", price);
            sale->SetDouble("Plocha", area);
        }
        SetNextFormData(&Method->Data, nullptr);
        Form.reset(CreateForm<ComparativeHost>());
        auto *frame = dynamic_cast<TFPorovTrhFrame2 *>(CreateBQPorovnavaciFrame(Method, Form.get()));
        frame->resize(1100, 700);
        Form->resize(1100, 700);
        Form->show();
        Settle();
        return frame;
    };
    TFPorovTrhFrame2 *frame = frameOf();
    ASSERT_NE(frame, nullptr);
    // opening prices nothing; the comparison's computation prices every unit, page shown or not
    EXPECT_NE(garage->GetDouble("UC"), 162000);
    TQuickValues values;
    Method->Calc(values);
    EXPECT_DOUBLE_EQ(garage->GetDouble("UC"), 162000);
    // the legends of the non-residential and the garage pages read in Czech
    const QString overall = QString::fromUtf8("KC ... celkový koeficient");
    // Counts labels with exactly this text: one on the non-residential page and one on the garage
    // page.
    int legends = 0;
    for (const QLabel *label : frame->findChildren<QLabel *>())
        legends += label->text() == overall;
    EXPECT_EQ(legends, 2);
    // the comparable flats' legend: two memos side by side, and the range of K7 on a line of its own
    auto *left = frame->findChild<TQXMemo *>(QStringLiteral("QXMemo1"));
    auto *right = frame->findChild<TQXMemo *>(QStringLiteral("QXMemo2"));
    ASSERT_TRUE(left && right);
    const auto lines = [](const TQXMemo *memo) {
        std::vector<std::string> out;
        for (const TQXString &line : memo->Lines())
            out.push_back(QXToUtf8(line));
        return out;
    };
    EXPECT_EQ(lines(left), (std::vector<std::string>{"Legenda:", "JC ... jednotková cena",
                                                     "K1 ... koeficient technického stavu", "K3 ... koeficient podlaží",
                                                     "K5 ... koeficient velikosti", "K7 ... koeficient zdroje nabídky"}));
    EXPECT_EQ(lines(right), (std::vector<std::string>{"UJC .. upravená jednotková cena", "K2 ... koeficient typu stavby",
                                                      "K4 ... koeficient orientace", "K6 ... koeficient lokality",
                                                      "KC ... celkový koeficient"}));
    frame->QXPageControl1->setCurrentIndex(0);
    Settle();
    // Both corners are mapped to the frame, so they compare even if the memos have different
    // parents. The right memo must begin where the left one ends or further on, and lower, since
    // only the left one has the heading line.
    EXPECT_GE(right->mapTo(frame, QPoint(0, 0)).x(), left->mapTo(frame, QPoint(left->width(), 0)).x());
    EXPECT_GT(right->mapTo(frame, QPoint(0, 0)).y(), left->mapTo(frame, QPoint(0, 0)).y());
    int notes = 0;
    for (const QLabel *label : frame->findChildren<QLabel *>())
        notes += label->text().endsWith(QString::fromUtf8(
            "je menší než 1.\nKoeficient K7 - koeficient zdroje nabídky je vždy v rozsahu 0.00 - 1.00."));
    EXPECT_EQ(notes, 1);

    // K2 of the second comparable flat typed: its KC and the mean, then every flat
    TypeInto(frame->BytySrovnaniSheet, "Cena", 0, QStringLiteral("3000000"));
    TypeInto(frame->BytySrovnaniSheet, "K2", 1, QStringLiteral("0,96"));
    // K2 divides: 1 / 0.96 is about 1.0417, rounded to 1.04.
    EXPECT_DOUBLE_EQ(At(Method->Data, "Srovnavaci byty", 1)->GetDouble("KC"), 1.04);
    // The second sale is adjusted to 48000 * 1.04 = 49920, and the mean of 50000 and 49920 is
    // 49960.
    EXPECT_DOUBLE_EQ(Method->Data.GetDouble("SJC byty"), 49960);
    // Equipment 1.1, floor 0.98 and size 1.0 multiply to 1.078, rounded to 1.08.
    EXPECT_DOUBLE_EQ(flat->GetDouble("KC"), 1.08);
    // Area, mean price and the rounded KC, then the garden: 65.3 * 49960 * 1.08 = 3523379.04, plus
    // 6000. The sum has a fraction, hence the tolerance.
    EXPECT_NEAR(flat->GetDouble("UC"), 3529379.04, 1e-6);
    EXPECT_DOUBLE_EQ(south->GetDouble("Koef orientace"), 1.1);
    // a K outside 0.75 .. 1.25 is not taken
    std::vector<std::string> refused;
    {
        // The sink lives only in this block, so it takes the messages of this one refused entry
        // and no later ones.
        TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &, unsigned) {
            refused.push_back(QXToUtf8(text));
            return IDOK;
        });
        TypeInto(frame->BytySrovnaniSheet, "K3", 1, QStringLiteral("2"));
    }
    ASSERT_FALSE(refused.empty());
    EXPECT_NE(refused[0].find("0,75 - 1,25"), std::string::npos) << refused[0];
    // The refused 2 leaves the neutral value that was there before, and is not cut down to the
    // limit 1.25.
    EXPECT_DOUBLE_EQ(At(Method->Data, "Srovnavaci byty", 1)->GetDouble("K3"), 1.0);
    frame->QXPageControl1->setCurrentIndex(0);
    Settle();
    Shot(frame, "comparative-units");

    // the orientation row goes: its flats lose the orientation, Ko 1 at the next computation
    frame->BytyOrientaceSheet->DeleteLine(0);
    Settle();
    EXPECT_EQ(Method->Data.GetList("Koef byty orientace")->GetSize(), 0);
    // 0xFFFF marks a flat without an orientation. A leftover Id 1 would point to a row that no
    // longer exists.
    EXPECT_EQ(south->GetWord("Orientace"), 0xFFFF);
    frame->ComputeByty();
    EXPECT_DOUBLE_EQ(south->GetDouble("Koef orientace"), 1.0);
    frame->QXPageControl1->setCurrentIndex(2);
    Settle();
    Shot(frame, "comparative-units-garages");

    // the mean price of flats is the sold flats' while there are any (the computation works it out
    // again), so it is typed only without them; an added sold flat takes it back
    const struct {
        const char *Step;
        void (*Apply)(TQXSheet &sold);
        bool Typed;
    } steps[] = {
        {"two sold flats", nullptr, false},
        {"one left", [](TQXSheet &sold) { sold.DeleteLine(0); }, false},
        {"none left", [](TQXSheet &sold) { sold.DeleteLine(0); }, true},
        {"one added", [](TQXSheet &sold) { sold.AddLine(); }, false},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.Step);
        if (step.Apply)
            step.Apply(*frame->BytySrovnaniSheet);
        Settle();
        // Read-only is the opposite of typed: the edit opens only in the step where the list of
        // sold flats is empty.
        EXPECT_EQ(frame->QXDoubleEdit1->isReadOnly(), !step.Typed);
    }
}

}  // namespace
