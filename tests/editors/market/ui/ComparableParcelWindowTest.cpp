// The comparable parcel window and the land easement sub-frame: the checks in their order, the
// question and both answers, prices on commit, cancel restoring an edited parcel, and what the
// easement's kind shows.
#include "Bremena.h"
#include "ComparableParcel.h"
#include "Cp1250.h"
#include "DecreeTables.h"
#include "MAGJTCSrovPoz.h"
#include "MZPBremenaFrame.h"
#include "MarketUiTestSupport.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXIntEdit.h"
#include "QXList.h"
#include "QXListView.h"
#include "QXMessageSink.h"
#include "QXSelection.h"
#include "QXStringEdit.h"
#include "QXCheckBox.h"
#include "RPForm.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using marketuitest::Settle;

// Holds the parcel's typed fields, the three coefficient arrays with one element per group, and
// the two prices JC and JCS that are computed from the rest. The class is static, so the parcels
// made by the tests can refer to it until the program ends.
TQXDataClass &TestParcelClass()
{
    static DataItem items[] = {
        Stored("Nazev", QX_STRING), Stored("PC", QX_STRING), Stored("KKU", QX_DWORD), Stored("BPEJ", QX_DWORD),
        Stored("Vymera", QX_DOUBLE), Stored("CS", QX_DOUBLE), Stored("K_Idx", QX_ARRAY, QX_BYTE, 7),
        Stored("K_Dbl", QX_ARRAY, QX_DOUBLE, 7), Stored("K_Str", QX_ARRAY, QX_STRING, 7), Stored("JC", QX_DOUBLE),
        Stored("JCS", QX_DOUBLE), {},
    };
    static TQXDataClass cls("DC_TEST_COMPARABLE_PARCEL", 0, items);
    return cls;
}

// Stands in for the method's data: a single list whose items are of the parcel class above.
TQXDataClass &TestJtcClass()
{
    static DataItem items[] = {Stored("Srov_pozemky", QX_LIST, &TestParcelClass()), {}};
    static TQXDataClass cls("DC_TEST_JTC", 0, items);
    return cls;
}

// Plays the method's page with its list view. The parcel window is given this view, and the tests
// read from it whether the list was refreshed and whether changes were reported.
class JtcHost : public TQXForm {
public:
    JtcHost()
    {
        resize(600, 300);
        View = new TQXListView(this, "Srov_pozemky");
        View->ColumnReferences = {"Nazev", "PC", "CS", "JCS"};
        View->setGeometry(0, 0, 600, 300);
    }
    TQXListView *View;
};

// Fills in a parcel that passes the checks, so a test can break one field and know that nothing
// else is wrong. The name is left out because it is not required. The price per unit of area is
// 150000 / 3000 = 50.
void Valid(TQXDataObject &p)
{
    p.SetString("PC", "123/4");
    p.SetDword("KKU", 610186);
    p.SetDword("BPEJ", 112);
    p.SetDouble("Vymera", 3000);
    p.SetDouble("CS", 150000);
}

// Keeps a method with its parcel list and a host window on it, on top of which the tests open the
// parcel window.
struct ComparableParcelWindowTest : ::testing::Test {
    // Loaded once before the first test of this fixture. The tests count on BPEJ 112 being known
    // and 99999 being unknown.
    static void SetUpTestSuite()
    {
        SetDecreeTables(LoadDecreeTables(std::string(VALMERO_TEST_DATA_DIR) + "/decree"));
    }
    ComparableParcelWindowTest() : Method(&TestJtcClass())
    {
        SetNextFormData(&Method, nullptr);
        Host.reset(CreateForm<JtcHost>());
        Host->show();
        Settle();
    }
    ~ComparableParcelWindowTest() override
    {
        // The host goes first, and put-off deletions are carried out while Method still exists,
        // since the windows work on its data.
        Host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    TQXList *List() { return Method.GetList("Srov_pozemky"); }
    // Opens the window on a parcel. When adding, the list is handed over as the place to put it,
    // and the parcel must not be in that list yet; for an edit nullptr is passed and the parcel is
    // already there. Callers keep the result in a QPointer, because the window disappears once it
    // is closed.
    TFAGJTCSrovPoz *Open(TQXDataObject *parcel, bool adding)
    {
        SetNextFormData(parcel, nullptr);
        auto *w = CreateForm<TFAGJTCSrovPoz>(Host.get());
        w->Setup(Host->View, adding ? List() : nullptr);
        w->show();
        Settle();
        return w;
    }
    // Lets a closed window really be deleted: no event loop runs here, so deletions put off with
    // deleteLater need this push. Until then a QPointer to the window is not null.
    static void Gone()
    {
        Settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TQXDataClassObject Method;
    std::unique_ptr<JtcHost> Host;
};

TEST_F(ComparableParcelWindowTest, ChecksRunInOrderAndNameNone)
{
    struct Case {
        const char *breaks;
        void (*change)(TQXDataObject &);
        std::string message;
        TParcelField field;
    };
    // Two cases break two fields at once to fix the order: a missing area code is reported before
    // a missing number, and an unknown BPEJ before a missing price. An area of NaN counts as
    // missing, just like 0.
    const Case cases[] = {
        {"valid, no name", [](TQXDataObject &) {}, "", TParcelField::None},
        {"no area code, no number", [](TQXDataObject &p) { p.SetDword("KKU", 0); p.SetString("PC", ""); },
         "Musí být zadán kód katastrálního území.", TParcelField::CadastralArea},
        {"no number", [](TQXDataObject &p) { p.SetString("PC", ""); }, "Musí být zadáno parcelní číslo.",
         TParcelField::ParcelNumber},
        {"area 0", [](TQXDataObject &p) { p.SetDouble("Vymera", 0); }, "Musí být zadána výměra.", TParcelField::Area},
        {"area without value", [](TQXDataObject &p) { p.SetDouble("Vymera", std::nan("")); },
         "Musí být zadána výměra.", TParcelField::Area},
        {"unknown BPEJ", [](TQXDataObject &p) { p.SetDword("BPEJ", 99999); p.SetDouble("CS", 0); },
         "Zadaný kód BPEJ je neplatný.", TParcelField::Bpej},
        {"no price", [](TQXDataObject &p) { p.SetDouble("CS", 0); }, "Musí být zadána sjednaná cena.",
         TParcelField::Price},
    };
    for (const Case &c : cases) {
        TQXDataClassObject p(&TestParcelClass());
        Valid(p);
        c.change(p);
        // Starts at a value other than None, so the valid case passes only if the function sets
        // the field itself.
        TParcelField field = TParcelField::Bpej;
        EXPECT_EQ(QXToUtf8(TQXString(ComparableParcelError(p, field).c_str())), c.message) << c.breaks;
        EXPECT_EQ(field, c.field) << c.breaks;
    }
}

// The parcel window typed through with Tab: its fields row by row, then into the coefficients.
TEST_F(ComparableParcelWindowTest, TheWindowIsTypedThroughWithTab)
{
    auto *parcel = new TQXDataClassObject(&TestParcelClass());
    QPointer<TFAGJTCSrovPoz> w = Open(parcel, true);
    const std::vector<std::string> chain = {"QXIntEdit1",     "QXStringEdit2",  "QXDoubleEdit1", "QXIntEdit2",
                                            "QXDoubleEdit2",  "RadioButton1_1", "RadioButton1_2"};
    // The chain begins with the stop after QXStringEdit1; the starting edit itself is not listed.
    EXPECT_EQ(marketuitest::TabChain(w->QXStringEdit1, static_cast<int>(chain.size())), chain);
    // Closed by cancelling: the parcel is empty, so using it would be refused and bring up the
    // question.
    w->QXButton2Click();
    Gone();
}

TEST_F(ComparableParcelWindowTest, PricesAndListTextsOfAParcel)
{
    TQXDataClassObject p(&TestParcelClass());
    Valid(p);
    p.SetString("Nazev", "Za humny");
    ComputeComparableParcelPrices(p);
    // JC is 11.23 for BPEJ 112, and JCS is the agreed price over the area, 150000 / 3000 = 50.00.
    EXPECT_DOUBLE_EQ(p.GetDouble("JC"), 11.23);
    EXPECT_DOUBLE_EQ(p.GetDouble("JCS"), 50.00);
    const auto texts = ComparableParcelTexts(p);
    EXPECT_EQ(texts[0], "Za humny");
    EXPECT_EQ(texts[1], "123/4");
    EXPECT_EQ(texts[2], "610186");
    // The code is padded with zeros to five digits, so 112 is shown as 00112. The prices are
    // written with two decimals and a decimal comma.
    EXPECT_EQ(texts[3], "00112");
    EXPECT_EQ(texts[4], "11,23");
    EXPECT_EQ(texts[5], "50,00");
    // no area and an unknown code: 0, never a division by 0
    p.SetDouble("Vymera", 0);
    p.SetDword("BPEJ", 99999);
    // Both prices held values from the first call, so the zeros also show that old prices are
    // overwritten and not left standing.
    ComputeComparableParcelPrices(p);
    EXPECT_DOUBLE_EQ(p.GetDouble("JC"), 0);
    EXPECT_DOUBLE_EQ(p.GetDouble("JCS"), 0);
}

TEST_F(ComparableParcelWindowTest, ARefusedNewParcelIsCorrectedOrDiscarded)
{
    struct Answer {
        int button;
        bool stays;
    };
    // The same faulty parcel is answered both ways: Yes goes back to the window to correct it, No
    // gives it up.
    for (const Answer a : {Answer{IDYES, true}, Answer{IDNO, false}}) {
        std::vector<std::string> asked;
        TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &caption, unsigned flags) {
            asked.push_back(QXToUtf8(caption) + "|" + QXToUtf8(text));
            // The mask leaves just the set of buttons, so an icon flag in the same number does not
            // matter.
            EXPECT_EQ(flags & MB_TYPEMASK, unsigned(MB_YESNO));
            return a.button;
        });
        auto *parcel = new TQXDataClassObject(&TestParcelClass());
        Valid(*parcel);
        parcel->SetDouble("Vymera", 0);
        QPointer<TFAGJTCSrovPoz> w = Open(parcel, true);
        w->QXButton1Click();
        Gone();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], "Chyba|Objekt nelze přidat. Musí být zadána výměra. Chcete chybu opravit ?");
        // Neither answer puts the faulty parcel into the list; they differ in whether the window
        // stays open.
        EXPECT_EQ(List()->GetSize(), 0);
        EXPECT_EQ(static_cast<bool>(w), a.stays);
        if (w) {
            // corrected, it joins the list priced
            parcel->SetDouble("Vymera", 3000);
            w->QXButton1Click();
            Gone();
            EXPECT_FALSE(w);
            ASSERT_EQ(List()->GetSize(), 1);
            // The list takes the very object that was edited and not a copy of it.
            EXPECT_EQ(List()->GetItem(0), parcel);
            EXPECT_DOUBLE_EQ(parcel->GetDouble("JCS"), 50.00);
            EXPECT_DOUBLE_EQ(parcel->GetDouble("JC"), 11.23);
            EXPECT_EQ(Host->View->topLevelItemCount(), 1);
            // The next round expects an empty list.
            List()->Clear();
        }
    }
}

TEST_F(ComparableParcelWindowTest, CancelledNewParcelNeverReachesTheList)
{
    auto *parcel = new TQXDataClassObject(&TestParcelClass());
    // The parcel is complete, so the empty list at the end comes from cancelling and not from a
    // failed check.
    Valid(*parcel);
    QPointer<TFAGJTCSrovPoz> w = Open(parcel, true);
    w->QXButton2Click();
    Gone();
    EXPECT_FALSE(w);
    EXPECT_EQ(List()->GetSize(), 0);
}

TEST_F(ComparableParcelWindowTest, CancelRestoresAnEditedParcel)
{
    auto *parcel = TQXDataClassObject::CreateDCO(&TestParcelClass());
    Valid(*parcel);
    ComputeComparableParcelPrices(*parcel);
    List()->Insert(parcel);
    // The row was put into the list behind the view's back, so the view is told to load it.
    Host->View->GetData();
    QPointer<TFAGJTCSrovPoz> w = Open(parcel, false);
    EXPECT_FALSE(w->Adding());
    if (const char *folder = std::getenv("VALMERO_FRAME_SHOTS"))
        w->grab().save(QString::fromUtf8(folder) + QStringLiteral("/AGJTCSrovPoz.png"));
    double price = 90000;
    ASSERT_TRUE(w->QXDoubleEdit2->SetData(&price, sopUser));
    // An edit goes straight into the parcel while the window is open. Cancelling therefore has to
    // put the earlier values back; it is not enough to drop the window.
    EXPECT_DOUBLE_EQ(parcel->GetDouble("CS"), 90000);
    w->QXButton2Click();
    Gone();
    EXPECT_FALSE(w);
    ASSERT_EQ(List()->GetSize(), 1);
    EXPECT_DOUBLE_EQ(parcel->GetDouble("CS"), 150000);
    EXPECT_DOUBLE_EQ(parcel->GetDouble("JCS"), 50.00);

    // committed, the edit stays and the prices follow
    w = Open(parcel, false);
    // The same edit again, this time kept: 90000 / 3000 = 30.00. The list still holds one parcel,
    // since committing an edit inserts nothing.
    ASSERT_TRUE(w->QXDoubleEdit2->SetData(&price, sopUser));
    w->QXButton1Click();
    Gone();
    EXPECT_FALSE(w);
    EXPECT_DOUBLE_EQ(parcel->GetDouble("JCS"), 30.00);
    EXPECT_EQ(List()->GetSize(), 1);
}

// The list changes when the window closes, after its controls reported their edits: the close
// reports it too, so the method's value follows; a new parcel cancelled changed nothing.
TEST_F(ComparableParcelWindowTest, ACommittedOrRestoredParcelIsReported)
{
    marketuitest::ReportedChanges reported;

    struct Case {
        const char *Name;
        bool Adding, Use;
        long Reports;
    };
    // Cancelling an edit counts as a change, because the restored values may differ from those the
    // controls reported. The exact count also rules out a second report from the same close.
    const Case cases[] = {
        {"added", true, true, 1}, {"new one cancelled", true, false, 0},
        {"edited", false, true, 1}, {"edit cancelled", false, false, 1},
    };
    for (const Case &c : cases) {
        // Counting starts afresh for each case. The list is not emptied between them, so parcels
        // pile up, but the number of reports does not depend on that.
        reported.Clear();
        auto *parcel = TQXDataClassObject::CreateDCO(&TestParcelClass());
        Valid(*parcel);
        if (!c.Adding)
            List()->Insert(parcel);
        QPointer<TFAGJTCSrovPoz> w = Open(parcel, c.Adding);
        if (c.Use)
            w->QXButton1Click();
        else
            w->QXButton2Click();
        Gone();
        EXPECT_FALSE(w) << c.Name;
        EXPECT_EQ(reported.By(Host->View), c.Reports) << c.Name;
    }
}

TEST_F(ComparableParcelWindowTest, ClosingByTheTitleBarChecksAsUse)
{
    std::vector<std::string> asked;
    TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &, unsigned) {
        asked.push_back(QXToUtf8(text));
        return IDYES;
    });
    auto *parcel = TQXDataClassObject::CreateDCO(&TestParcelClass());
    Valid(*parcel);
    List()->Insert(parcel);
    QPointer<TFAGJTCSrovPoz> w = Open(parcel, false);
    // Broken after the window was opened, so that the state to restore is still the valid one. Set
    // before opening, 99999 would be what cancelling brings back.
    parcel->SetDword("BPEJ", 99999);
    w->close();
    Gone();
    ASSERT_EQ(asked.size(), 1u);
    // An edited parcel gets "upravit" where a new one gets "přidat"; the reason in the middle is
    // the text of the failed check.
    EXPECT_EQ(asked[0], "Objekt nelze upravit. Zadaný kód BPEJ je neplatný. Chcete chybu opravit ?");
    ASSERT_TRUE(w);
    // After Yes the focus stands in the field the failed check named, here the BPEJ edit.
    EXPECT_EQ(QApplication::focusWidget(), w->QXIntEdit2);
    w->QXButton2Click();
    Gone();
    EXPECT_EQ(parcel->GetDword("BPEJ"), 112u);
}

TEST(EasementShownTest, TheKindDecidesTheDuration)
{
    struct Case {
        bool easement;
        uint8_t kind;
        TEasementShown before;
        bool details, duration;
    };
    // Without an easement both parts are hidden, whatever was shown before. Kind 1 shows the
    // duration, kinds 0 and 2 hide it. Kind 7 leaves it as it was, which is why it appears twice,
    // with opposite states before.
    const Case cases[] = {
        {false, 1, {true, true}, false, false}, {true, 0, {false, true}, true, false},
        {true, 1, {false, false}, true, true},  {true, 2, {true, true}, true, false},
        {true, 7, {true, true}, true, true},    {true, 7, {false, false}, true, false},
    };
    for (const Case &c : cases) {
        const TEasementShown s = EasementShown(c.easement, c.kind, c.before);
        EXPECT_EQ(s.Details, c.details) << int(c.kind);
        EXPECT_EQ(s.Duration, c.duration) << int(c.kind);
    }
}

TQXDataClass &TestLandMethodClass()
{
    // Must run before the static table below is built, because the table looks the easement class
    // up by name at the first call.
    RegisterBremenaKind();
    static DataItem items[] = {Stored("VBremena", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_VECNA_BREMENA")), {}};
    static TQXDataClass cls("DC_TEST_LAND_WITH_EASEMENT", 0, items);
    return cls;
}

class EasementHost : public TQXForm {
public:
    EasementHost()
    {
        resize(600, 140);
        Frame = new TFZPBremenaFrame(this);
    }
    TFZPBremenaFrame *Frame;
};

TEST(EasementFrameTest, OnlyTheCheckBoxUntilThereIsAnEasement)
{
    TQXDataClassObject data(&TestLandMethodClass());
    // The nested object is made before the form opens, so the frame has an easement to show and to
    // write into.
    data.CreateDataObject("VBremena");
    TQXDataObject *e = data.GetDataObject("VBremena");
    ASSERT_NE(e, nullptr);
    e->SetBool("IsBremeno", false);
    // Kind 2 has no duration, so ticking the box below must bring up the amount and the kind but
    // leave the duration hidden.
    e->SetByte("Druh doba", 2);
    SetNextFormData(&data, nullptr);
    std::unique_ptr<EasementHost> host(CreateForm<EasementHost>());
    host->show();
    Settle();
    TFZPBremenaFrame *f = host->Frame;
    // isHidden asks whether the control itself was hidden; isVisible would also depend on its
    // parents being on screen.
    EXPECT_FALSE(f->QXCheckBox1->isHidden());
    EXPECT_TRUE(f->QXDoubleEdit1->isHidden());
    EXPECT_TRUE(f->QXSelection1->isHidden());
    EXPECT_TRUE(f->QXIntEdit1->isHidden());

    QTest::mouseClick(f->QXCheckBox1, Qt::LeftButton, {}, QPoint(6, f->QXCheckBox1->height() / 2));
    Settle();
    EXPECT_TRUE(e->GetBool("IsBremeno"));
    EXPECT_FALSE(f->QXDoubleEdit1->isHidden());
    EXPECT_FALSE(f->QXSelection1->isHidden());
    EXPECT_TRUE(f->QXIntEdit1->isHidden());

    // The value is passed as a 64-bit integer although the field is a byte. Kind 1 is the one that
    // shows the duration edit.
    int64_t years = 1;
    ASSERT_TRUE(f->QXSelection1->SetData(&years, sopUser));
    Settle();
    EXPECT_EQ(e->GetByte("Druh doba"), 1);
    EXPECT_FALSE(f->QXIntEdit1->isHidden());
    int64_t forty = 40, tooLong = 101;
    EXPECT_TRUE(f->QXIntEdit1->SetData(&forty, sopUser));
    {
        // Takes the refusal message for 101. The block keeps the sink to this one call, and the 40
        // accepted before it must still be stored afterwards.
        TQXMessageSinkGuard quiet([](const TQXString &, const TQXString &, unsigned) { return IDOK; });
        EXPECT_FALSE(f->QXIntEdit1->SetData(&tooLong, sopUser));
    }
    EXPECT_EQ(e->GetByte("Doba"), 40);
    if (const char *folder = std::getenv("VALMERO_FRAME_SHOTS"))
        host->grab().save(QString::fromUtf8(folder) + QStringLiteral("/ZPBremenaFrame.png"));
}

}  // namespace
