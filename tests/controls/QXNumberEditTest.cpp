// The integer and decimal edits on a form: typing, commit on leaving, Escape, Enter,
// overwrite, refusals with their messages, undo and redo.
#include "ControlsTestSupport.h"

#include "QXDataClass.h"
#include "QXDoubleEdit.h"
#include "QXIntEdit.h"
#include "QXMessageSink.h"
#include "RPForm.h"

#include "Cp1250.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Pocet is a byte, which sets the range 0 to 255 that the refusals below run into. The names have
// to match those given to the edits and those used in the Data calls.
DataItem gEditItems[] = {
    {"Pocet", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Velky", QX_DWORD, 0, 0, 0, true, nullptr},
    {"Cena", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_EDITS("DC_T_EDITS", 1, gEditItems);

// The form under test: three edits bound to data items by name, and Other, which takes the focus
// when a test leaves an edit. The controls have the form as parent and go with it.
class TNumberForm : public TQXForm
{
  public:
    TNumberForm()
    {
        resize(300, 160);
        Count = new TQXIntEdit(this, "Pocet");
        Count->setGeometry(10, 10, 120, 22);
        Big = new TQXIntEdit(this, "Velky");
        // Matches the QX_DWORD item and lets the edit take values above 2147483647, the limit of a
        // signed 32-bit number; a test enters 3000000000.
        Big->IntType = itDWord;
        Big->setGeometry(10, 40, 120, 22);
        Price = new TQXDoubleEdit(this, "Cena");
        // Holds for the stored value too, not just for the text shown: 2,125 is stored as 2.13.
        Price->DecimalPlaces = 2;
        Price->setGeometry(10, 70, 120, 22);
        Other = new TTestEdit(this);
        Other->setGeometry(10, 100, 120, 22);
    }
    TQXIntEdit *Count;
    TQXIntEdit *Big;
    TQXDoubleEdit *Price;
    TTestEdit *Other;
};

class QXNumberEditTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        RegisterQXDataObject();
        TQXDataClass::RegisterDataClass(&DC_T_EDITS);
        Data.reset(TQXDataClassObject::CreateDCO(&DC_T_EDITS));
        Data->SetByte("Pocet", 7);
        Data->SetDouble("Cena", 1.5);
        gChanges = 0;
        Globals->DataChangedHook = &CountChange;
        Globals->OverwriteMode = false;
        // Comes after the values are set and before the form is created, because the form loads
        // its edits from this object while it is being shown.
        SetNextFormData(Data.get(), nullptr);
        Form.reset(CreateForm<TNumberForm>());
        ASSERT_TRUE(ShowActive(Form.get()));
        gChanges = 0; // the form's activation called the hook
    }
    // The controls are destroyed while the undo stack and the data still exist, and the global
    // pointers are cleared after that. The overwrite mode is global as well and would carry over
    // into the next test.
    void TearDown() override
    {
        Form.reset();
        Globals->DataChangedHook = nullptr;
        Globals->UndoStack = nullptr;
        Globals->OverwriteMode = false;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Types into the edit and moves the focus on, as the user leaves it.
    void TypeAndLeave(QLineEdit *edit, const char *typed)
    {
        edit->setFocus();
        QTest::keyClicks(edit, QString::fromUtf8(typed));
        Form->Other->setFocus();
        QCoreApplication::processEvents();
    }

    TQXUndoStack Stack; // outlives the form's controls
    std::unique_ptr<TQXDataObject> Data;
    std::unique_ptr<TNumberForm> Form;
};

TEST_F(QXNumberEditTest, TypingReplacesTheValueAndLeavingCommitsIt)
{
    TQXIntEdit *edit = Form->Count;
    EXPECT_EQ(edit->text(), QStringLiteral("7"));
    EXPECT_EQ(Form->Price->text(), QStringLiteral("1,50"));
    EXPECT_EQ(gChanges, 0) << "loading is no change";

    edit->setFocus();
    EXPECT_EQ(edit->MStatus(), stActive);
    QTest::keyClick(edit, Qt::Key_5);
    EXPECT_EQ(edit->text(), QStringLiteral("5"));
    EXPECT_EQ(edit->MStatus(), stEdited);
    EXPECT_EQ(edit->cursorPosition(), 1);
    EXPECT_EQ(Data->GetByte("Pocet"), 7) << "nothing stored while typing";

    TypeAndLeave(edit, "0/4"); // 50/4 = 12,5 rounds half up
    EXPECT_EQ(Data->GetByte("Pocet"), 13);
    EXPECT_EQ(edit->text(), QStringLiteral("13"));
    EXPECT_EQ(edit->MStatus(), stInactive);
    EXPECT_EQ(gChanges, 1);

    TypeAndLeave(edit, "13"); // the same value again: no change
    EXPECT_EQ(gChanges, 1);

    TypeAndLeave(Form->Big, "3000000000"); // the upper half of a Dword
    EXPECT_EQ(Data->GetDword("Velky"), 3000000000u);
    EXPECT_EQ(Form->Big->text(), QString::fromUtf8("3 000 000 000"));

    TypeAndLeave(Form->Price, "2,125");
    // 2.125 has an exact binary form, so this is a true tie, and it is rounded up before it is
    // stored.
    EXPECT_DOUBLE_EQ(Data->GetDouble("Cena"), 2.13);
    EXPECT_EQ(Form->Price->text(), QStringLiteral("2,13"));
    // One each for the count, the big number and the price. Entering 13 a second time added
    // nothing.
    EXPECT_EQ(gChanges, 3);
}

TEST_F(QXNumberEditTest, EscapeRevertsAndEnterMovesOnCommitting)
{
    TQXIntEdit *edit = Form->Count;
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("42"));
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), QStringLiteral("7"));
    EXPECT_EQ(edit->MStatus(), stActive);
    EXPECT_TRUE(Form->isVisible()) << "the first Escape only reverts";

    // After Escape the edit is active but no longer edited, so typing replaces the 7 again.
    // Otherwise the text would become 742 or similar and not 42.
    QTest::keyClicks(edit, QStringLiteral("42"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(edit->hasFocus());
    EXPECT_EQ(Data->GetByte("Pocet"), 42);
}

// With the caret before "123" and overwriting on, 9 takes the place of the 1 and gives "923". The
// caret is now at 1, and with inserting back on, 8 goes in there: "9823". The mode is kept in
// Globals, not in the edit.
TEST_F(QXNumberEditTest, InsertSwitchesOverwriteWhileEditing)
{
    TQXIntEdit *edit = Form->Count;
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("123"));
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_Insert);
    EXPECT_TRUE(Globals->OverwriteMode);
    QTest::keyClick(edit, Qt::Key_9);
    EXPECT_EQ(edit->text(), QStringLiteral("923"));
    QTest::keyClick(edit, Qt::Key_Insert);
    EXPECT_FALSE(Globals->OverwriteMode);
    QTest::keyClick(edit, Qt::Key_8);
    EXPECT_EQ(edit->text(), QStringLiteral("9823"));
}

// Closing writes the value being typed before the form is asked, also while another window is
// active; a refused value says why and keeps the form open with the text.
TEST_F(QXNumberEditTest, ClosingWritesTheTypingFirstAndARefusalKeepsTheFormOpen)
{
    std::vector<std::string> shown;
    TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &, unsigned) {
        shown.emplace_back(text.ToCharPtr());
        return IDOK;
    });
    std::vector<int> asked; // "Pocet" as the close query sees it
    // Reads the data at the moment of the question: 42 instead of 7 shows that the typing was
    // written before. Refusing to close keeps the form for the second half of the test.
    Form->OnCloseQuery = [&](TQXForm *, bool &canClose) {
        asked.push_back(Data->GetByte("Pocet"));
        canClose = false;
    };
    QTest::keyClick(Form->Count, Qt::Key_Delete);
    QTest::keyClicks(Form->Count, QStringLiteral("42"));
    QWidget elsewhere;
    ASSERT_TRUE(ShowActive(&elsewhere));
    Form->TryClose();
    EXPECT_EQ(asked, std::vector<int>{42});
    EXPECT_EQ(gChanges, 1);
    EXPECT_TRUE(shown.empty());

    ASSERT_TRUE(ShowActive(Form.get()));
    Form->Count->setFocus();
    QTest::keyClick(Form->Count, Qt::Key_Delete);
    // One more than a byte can hold, so the write fails and the close query is never reached.
    QTest::keyClicks(Form->Count, QStringLiteral("256"));
    Form->TryClose();
    EXPECT_EQ(asked.size(), 1u) << "a refused value asks nothing";
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(Form->Count->text(), QStringLiteral("256"));
    EXPECT_EQ(Data->GetByte("Pocet"), 42);
}

TEST_F(QXNumberEditTest, RefusalsShowTheirMessageKeepTheFocusAndStoreNothing)
{
    std::vector<std::string> shown;
    TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &caption, unsigned) {
        EXPECT_STREQ(caption.ToCharPtr(), "Upozornění"_cz);
        shown.emplace_back(text.ToCharPtr());
        return IDOK;
    });
    Form->Price->MinValue = 0;
    Form->Price->MaxValue = 100;
    struct TCase {
        QLineEdit *Edit;
        const char *Typed;
        // The rest of a message can depend on the input, such as the position of a wrong
        // character, so the test compares as many characters as are given here.
        const char *Message; // its beginning
    } cases[] = {
        {Form->Count, "256", "Zadaná hodnota je mimo povolené meze typu!\nSprávná hodnota musí být v rozsahu od 0 do 255."},
        {Form->Count, "12a", "Zapsaný údaj není platné číslo\n - "},
        {Form->Count, "", "Hodnota musí být zadána."},
        {Form->Price, "150", "Hodnota je mimo povolené meze !\nSprávná hodnota musí být v rozsahu\n0,00 - 100,00"},
    };
    for (const TCase &c : cases) {
        shown.clear();
        c.Edit->setFocus();
        QTest::keyClick(c.Edit, Qt::Key_Delete); // empties it and starts editing
        QTest::keyClicks(c.Edit, QString::fromUtf8(c.Typed));
        Form->Other->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(shown.size(), 1u) << c.Typed;
        EXPECT_EQ(ToQString(shown[0].c_str()).left(QString::fromUtf8(c.Message).size()), QString::fromUtf8(c.Message));
        EXPECT_TRUE(c.Edit->hasFocus()) << c.Typed;
        EXPECT_EQ(c.Edit->text(), QString::fromUtf8(c.Typed)) << "the typed text stays";
        // Brings the old value back. A refused text left in the edit would be checked again as
        // soon as the next case takes the focus away, and would add a second message.
        QTest::keyClick(c.Edit, Qt::Key_Escape);
    }
    EXPECT_EQ(Data->GetByte("Pocet"), 7);
    EXPECT_DOUBLE_EQ(Data->GetDouble("Cena"), 1.5);
    EXPECT_EQ(gChanges, 0);
    // the not-a-number message names the position of the a, counted from 1
    Form->Count->setFocus();
    QTest::keyClicks(Form->Count, QStringLiteral("12a"));
    Form->Other->setFocus();
    QCoreApplication::processEvents();
    ASSERT_FALSE(shown.empty());
    // The list still holds the message of the last case above, so the newest one is read from its
    // end.
    EXPECT_NE(shown.back().find(" na pozici 3."), std::string::npos) << shown.back();
    EXPECT_EQ(Form->Count->cursorPosition(), 3);
}

// A validator's answer decides alone: a refusal without a text still stores nothing, and a
// text given with an acceptance is not shown.
TEST_F(QXNumberEditTest, ValidatorAnswerDecidesWhateverItsText)
{
    std::vector<std::string> shown;
    TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &, unsigned) {
        shown.emplace_back(text.ToCharPtr());
        return IDOK;
    });
    struct TCase {
        bool Result;
        const char *Message;
    } cases[] = {{false, ""}, {false, "Ne"}, {true, "Pozor"}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.Message) + (c.Result ? " accepted" : " refused"));
        shown.clear();
        // An accepted round stores new values, so every round starts by putting the old ones into
        // the data and reading them into the edits again.
        Data->SetByte("Pocet", 7);
        Data->SetDouble("Cena", 1.5);
        Form->Count->GetData();
        Form->Price->GetData();
        Form->Count->OnValidate = [&](TQXIntEdit *, int64_t, TQXString &message, bool &result) {
            message = c.Message;
            result = c.Result;
        };
        Form->Price->OnValidate = [&](TQXDoubleEdit *, double, TQXString &message, bool &result) {
            message = c.Message;
            result = c.Result;
        };
        // Both edits go through the same steps, so that the integer and the decimal validator are
        // shown to follow one rule.
        for (auto [edit, typed] : {std::pair<QLineEdit *, const char *>{Form->Count, "9"}, {Form->Price, "2,5"}}) {
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_Delete);
            TypeAndLeave(edit, typed);
            // After a refusal the focus is back in the edit with the refused text. Escape clears
            // that state before the other edit gets its turn.
            if (!c.Result)
                QTest::keyClick(edit, Qt::Key_Escape);
        }
        EXPECT_EQ(Data->GetByte("Pocet"), c.Result ? 9 : 7);
        EXPECT_DOUBLE_EQ(Data->GetDouble("Cena"), c.Result ? 2.5 : 1.5);
        // Each refusal, one per edit, reaches the sink, even with an empty text: the first case
        // expects two empty strings. An acceptance expects none, although "Pozor" was given.
        EXPECT_EQ(shown, c.Result ? std::vector<std::string>{} : std::vector<std::string>(2, c.Message));
    }
}

// Cut on a field that is merely active takes the whole value: it is stored empty, or, when
// the field needs a value, refused and left being edited like a deleted value.
TEST_F(QXNumberEditTest, CutOfAWholeValueStoresItEmptyOrKeepsEditing)
{
    std::vector<std::string> shown;
    TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &, unsigned) {
        shown.emplace_back(text.ToCharPtr());
        return IDOK;
    });
    // With this the price may be empty, which is stored as NaN. The count has no such setting
    // here, so an empty text is refused.
    Form->Price->allowedNaN = true;
    struct TCase {
        QLineEdit *Edit;
        bool Stored;
    } cases[] = {{Form->Price, true}, {Form->Count, false}};
    for (const TCase &c : cases) {
        shown.clear();
        const QString before = c.Edit->text();
        c.Edit->setFocus();
        // The status belongs to TQXWinControl, while the table holds QLineEdit pointers. Going
        // from one base class to the other needs a dynamic_cast.
        ASSERT_EQ(dynamic_cast<TQXWinControl *>(c.Edit)->MStatus(), stActive);
        QTest::keySequence(c.Edit, QKeySequence::Cut);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), before);
        EXPECT_TRUE(c.Edit->text().isEmpty());
        EXPECT_EQ(shown.size(), c.Stored ? 0u : 1u);
        // A stored cut ends the edit at once, with the focus kept. A refused one leaves the edit
        // open and empty, which is why the count needs the Escape after the loop.
        EXPECT_EQ(dynamic_cast<TQXWinControl *>(c.Edit)->MStatus(), c.Stored ? stActive : stEdited) << before.toStdString();
    }
    QTest::keyClick(Form->Count, Qt::Key_Escape);
    // NaN is not equal to anything, itself included, so it has to be asked for with isnan.
    EXPECT_TRUE(std::isnan(Data->GetDouble("Cena")));
    EXPECT_EQ(Data->GetByte("Pocet"), 7);
    EXPECT_EQ(Form->Count->text(), QStringLiteral("7")) << "Escape brings the kept value back";
}

// Each edit that is left with a new value makes one entry. Undo takes them from the newest, first
// the price from 3 to 1.5 and then the count from 9 to 7, and Redo goes the other way. Both the
// data and the text on the form have to follow.
TEST_F(QXNumberEditTest, UndoAndRedoOfAnEdit)
{
    TQXUndoStack &stack = Stack;
    Globals->UndoStack = &stack;
    TypeAndLeave(Form->Count, "9");
    TypeAndLeave(Form->Price, "3");
    ASSERT_EQ(stack.UndoCount(), 2);
    EXPECT_EQ(stack.UndoItem(0).Kind, uikStore);

    stack.Undo();
    EXPECT_DOUBLE_EQ(Data->GetDouble("Cena"), 1.5);
    EXPECT_EQ(Form->Price->text(), QStringLiteral("1,50"));
    stack.Undo();
    EXPECT_EQ(Data->GetByte("Pocet"), 7);
    EXPECT_EQ(Form->Count->text(), QStringLiteral("7"));
    EXPECT_FALSE(stack.IsUndo());

    stack.Redo();
    EXPECT_EQ(Data->GetByte("Pocet"), 9);
    stack.Redo();
    EXPECT_DOUBLE_EQ(Data->GetDouble("Cena"), 3);
    EXPECT_FALSE(stack.IsRedo());
    EXPECT_EQ(gChanges, 2) << "replaying is a quiet store";
}

} // namespace
