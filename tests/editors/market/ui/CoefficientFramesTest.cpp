// The coefficient sub-frames on a data object with the three coefficient arrays: a choice and an
// own value stored in the group's element, the own value's range, both layouts.
#include "CoefficientOptions.h"
#include "Cp1250.h"
#include "MAGIndexFrame.h"
#include "MarketUiTestSupport.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXGroupBox.h"
#include "QXMessageSink.h"
#include "QXStringEdit.h"
#include "RPForm.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using marketuitest::Settle;

// Describes data with three parallel arrays of seven elements: element g of each belongs to
// coefficient group g, as the choice, the number and the text. The statics are built at the first
// call and live until the program ends, longer than the data objects that refer to the class.
TQXDataClass &CoefficientData()
{
    static DataItem items[] = {
        Stored("K_Idx", QX_ARRAY, QX_BYTE, 7), Stored("K_Dbl", QX_ARRAY, QX_DOUBLE, 7),
        Stored("K_Str", QX_ARRAY, QX_STRING, 7), {},
    };
    static TQXDataClass cls("DC_TEST_LAND_COEFFICIENTS", 0, items);
    return cls;
}

// Bare form around one coefficient frame. The frame type is a parameter, so both layouts can be
// opened on the same data. The form is the frame's parent and deletes it, which is why Frame is a
// plain pointer.
template <class F>
class CoefficientHost : public TQXForm {
public:
    CoefficientHost()
    {
        resize(900, 900);
        Frame = new F(this);
    }
    F *Frame;
};

// Saves a picture when VALMERO_FRAME_SHOTS names a folder and otherwise does nothing. Nothing is
// asserted, so a failed save does not fail the test.
void ShotCoefficients(QWidget *w, const char *name)
{
    if (const char *folder = std::getenv("VALMERO_FRAME_SHOTS"))
        w->grab().save(QString::fromUtf8(folder) + QStringLiteral("/") + QString::fromLatin1(name) +
                       QStringLiteral(".png"));
}

// Starts each test with choice 1 and coefficient 1.0 in the groups. The tests keep their forms in
// local variables, so those are gone before Data is destroyed.
struct CoefficientFramesTest : ::testing::Test {
    CoefficientFramesTest() : Data(&CoefficientData())
    {
        for (uint16_t g = 0; g < 7; ++g) {
            Data.SetByte("K_Idx", 1, g);
            Data.SetDouble("K_Dbl", 1.0, g);
        }
        // Group 0 differs from the rest, so a frame that reads the wrong array element when
        // loading is noticed.
        Data.SetByte("K_Idx", 5, 0);
    }
    template <class F>
    std::unique_ptr<CoefficientHost<F>> Open()
    {
        // Must come before CreateForm, because the form takes its data while it is being built.
        // The caller owns the returned form.
        SetNextFormData(&Data, nullptr);
        std::unique_ptr<CoefficientHost<F>> form(CreateForm<CoefficientHost<F>>());
        form->show();
        Settle();
        return form;
    }
    // Types into an edit and leaves it, as the user does.
    static void Type(QWidget *edit, const char *text)
    {
        // setFocus takes effect in the active window, so the edit's window is made active first.
        QApplication::setActiveWindow(edit->window());
        edit->setFocus();
        Settle();
        // Selects what is already there, so the typed text replaces it instead of being added to
        // it. The Tab afterwards leaves the edit and commits it.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QString::fromUtf8(text));
        QTest::keyClick(edit, Qt::Key_Tab);
        Settle();
    }
    std::string Str(uint16_t g) { return QXToUtf8(Data.GetString("K_Str", g)); }

    TQXDataClassObject Data;
};

TEST_F(CoefficientFramesTest, AnOwnValueIsStoredInTheGroupsElementAndKeptWhenAnOptionIsChosen)
{
    auto form = Open<TFAGIndexFrame>();
    TFAGIndexFrame *f = form->Frame;
    // loaded choices are shown
    EXPECT_EQ(f->Groups[0]->GetCurSel(), 5);
    EXPECT_EQ(f->Groups[1]->GetCurSel(), 1);

    // Clicks near the left edge, where the button's indicator is drawn. The default position is
    // the middle of the widget, which may lie beyond the label of a wide button.
    QTest::mouseClick(f->OwnButtons[1], Qt::LeftButton, {}, QPoint(6, 10));
    Settle();
    Type(f->OwnTexts[1], "lichobeznik");
    Type(f->OwnValues[1], "0,95");
    // Typing fills element 1 of all three arrays: the index turns to kOwnCoefficient, "0,95" with
    // its decimal comma is stored as 0.95, and the text goes to K_Str.
    EXPECT_EQ(Data.GetByte("K_Idx", 1), kOwnCoefficient);
    EXPECT_DOUBLE_EQ(Data.GetDouble("K_Dbl", 1), 0.95);
    EXPECT_EQ(Str(1), "lichobeznik");
    // other elements untouched
    EXPECT_EQ(Data.GetByte("K_Idx", 2), 1);
    EXPECT_DOUBLE_EQ(Data.GetDouble("K_Dbl", 2), 1.0);

    auto *regular = f->Groups[1]->findChild<TQXRadioButton *>(QStringLiteral("RadioButton2_1"));
    ASSERT_NE(regular, nullptr);
    QTest::mouseClick(regular, Qt::LeftButton, {}, QPoint(6, regular->height() / 2));
    Settle();
    // Choosing an option changes the index and leaves the own number and text in place. K_Dbl
    // therefore still reads 0.95 here although an option is chosen, so the index has to be looked
    // at before the number is used.
    EXPECT_EQ(Data.GetByte("K_Idx", 1), 1);
    EXPECT_DOUBLE_EQ(Data.GetDouble("K_Dbl", 1), 0.95);
    EXPECT_FALSE(Data.GetString("K_Str", 1).IsEmpty());

    // the stored indexes of the first options: "do 2 km" 5, F's "není" 2, G's "není" 4
    for (auto [group, name, index] : {std::tuple{0, "RadioButton1_1", 5}, std::tuple{4, "RadioButton5_1", 2},
                                      std::tuple{5, "RadioButton6_1", 4}}) {
        // Groups count from 0 but the button names count from 1, so group 4 holds RadioButton5_1.
        // Groups 4 and 5 started at 1, so their clicks must really write; group 0 already held 5
        // and must keep it.
        auto *first = f->Groups[group]->findChild<TQXRadioButton *>(QString::fromLatin1(name));
        ASSERT_NE(first, nullptr) << name;
        QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(6, first->height() / 2));
        Settle();
        EXPECT_EQ(Data.GetByte("K_Idx", static_cast<uint16_t>(group)), index) << name;
    }
    ShotCoefficients(form.get(), "AGIndexFrame");
}

TEST_F(CoefficientFramesTest, OwnValuesOutsideTheGroupsRangeAreRefused)
{
    struct Case {
        bool comparable;
        double bpejMarketMax;  // 0: the frame's own
        uint16_t group;
        double value;
        bool accepted;
    };
    // The pairs stand on both sides of a limit and show that the limits themselves are allowed.
    // Group 0 takes 1.05 but not 1.06 in the plain frame, and 1.00 but not 1.01 in the comparable
    // one. Group 6 refuses 1.2 until the market maximum is raised to 1.2, and then refuses 1.21.
    const Case cases[] = {
        {false, 0, 0, 1.05, true},  {false, 0, 0, 1.06, false}, {false, 0, 0, 0.89, false},
        {true, 0, 0, 1.00, true},   {true, 0, 0, 1.01, false},  {false, 0, 6, 1.0, true},
        {false, 0, 6, 1.2, false},  {false, 1.2, 6, 1.2, true}, {false, 1.2, 6, 1.21, false},
        {true, 0, 4, 0.75, true},   {true, 0, 4, 0.74, false},
    };
    for (const Case &c : cases) {
        std::string refusal;
        // Keeps the refusal text for the check below: it must stay empty exactly when the value is
        // accepted.
        TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &, unsigned) {
            refusal = QXToUtf8(text);
            return IDOK;
        });
        // A known starting value that differs from the tried ones, so a refused value can be seen
        // to have left the stored one alone.
        Data.SetDouble("K_Dbl", 0.9, c.group);
        // The two hosts have different types, so the form is kept as TQXForm and the frame by its
        // common base. form takes over the host at the end of each branch; otherwise f would point
        // into a destroyed window.
        std::unique_ptr<TQXForm> form;
        TFAGCoefficientFrame *f = nullptr;
        if (c.comparable) {
            auto h = Open<TFAGJTCIndexFrame>();
            f = h->Frame;
            form = std::move(h);
        } else {
            auto h = Open<TFAGIndexFrame>();
            f = h->Frame;
            form = std::move(h);
        }
        if (c.bpejMarketMax > 0)
            f->SetMarketCorrectionMax(c.bpejMarketMax);
        // SetData takes a pointer to the value, and the case is const, so a copy is passed. The
        // value goes in as a user's edit.
        double v = c.value;
        EXPECT_EQ(f->OwnValues[c.group]->SetData(&v, sopUser), c.accepted) << c.group << " " << c.value;
        EXPECT_DOUBLE_EQ(Data.GetDouble("K_Dbl", c.group), c.accepted ? c.value : 0.9) << c.group << " " << c.value;
        EXPECT_EQ(refusal.empty(), c.accepted) << refusal;
    }
}

TEST_F(CoefficientFramesTest, GroupsStandInOneOrTwoColumns)
{
    auto form = Open<TFAGJTCIndexFrame>();
    TFAGJTCIndexFrame *f = form->Frame;
    const auto &g = f->Groups;
    // One column: each group stands at the left edge and starts lower than the one before it.
    for (size_t i = 1; i < 7; ++i) {
        EXPECT_EQ(g[i]->x(), 0) << i;
        EXPECT_GT(g[i]->y(), g[i - 1]->y()) << i;
    }
    f->SetTwoColumns(true);
    Settle();
    // B, C, D left; G, E, F right; H below both
    for (size_t i : {0, 1, 2})
        EXPECT_EQ(g[i]->x(), 0) << i;
    for (size_t i : {3, 4, 5})
        EXPECT_GT(g[i]->x(), 0) << i;
    // In the right column the order on screen is not the order of the indexes: from the top it is
    // 5, 3, 4.
    EXPECT_EQ(g[5]->y(), 0);
    EXPECT_LT(g[5]->y(), g[3]->y());
    EXPECT_LT(g[3]->y(), g[4]->y());
    EXPECT_EQ(g[6]->x(), 0);
    // The last group must start at or below the bottom edge of each other group, so neither column
    // can overlap it, whichever is the taller.
    for (size_t i = 0; i < 6; ++i)
        EXPECT_GE(g[6]->y(), g[i]->y() + g[i]->height()) << i;
    // The title carries the range, and its upper end 1.00 is the limit the comparable frame
    // enforces for group 0.
    EXPECT_EQ(g[0]->title(), QString::fromUtf8("B - Vzdálenost od obce nebo města (1.00 - 0.85)"));
    ShotCoefficients(form.get(), "AGJTCIndexFrame");
}

}  // namespace
