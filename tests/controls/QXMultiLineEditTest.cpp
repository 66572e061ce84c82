// The multi-line edit on a form: a note with line breaks, a formula that divides itself
// after its operators with the result label, refusals counted from 0, the automatic
// height, Escape and undo.
#include "ControlsTestSupport.h"

#include "QXDataClass.h"
#include "QXEditValues.h"
#include "QXExpression.h"
#include "HangGuard.h"
#include "QXMessageSink.h"
#include "QXMultiLineEdit.h"
#include "QXQt.h"
#include "QXTextWrap.h"
#include "RPForm.h"
#include "TypeText.h"

#include "Cp1250.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// The names tie three places together: this table, the edits that TMemoForm builds with the same
// names, and the Data calls in the tests. A rename has to reach all of them. An empty entry closes
// the table.
DataItem gMemoItems[] = {
    {"Poznamka", QX_STRING, 0, 0, 0, true, nullptr},
    {"Vypocet", QX_EXPRESSION, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_MEMO("DC_T_MEMO", 1, gMemoItems);

// The form under test. Each multi-line edit takes its value from the data item it is named after,
// and Other exists so that the focus has somewhere to go. The pointers are plain because the
// controls are created with the form as parent and go with it.
class TMemoForm : public TQXForm
{
  public:
    TMemoForm()
    {
        resize(400, 300);
        Note = new TQXMultiLineEdit(this, "Poznamka");
        Note->setGeometry(10, 10, 200, 60);
        Formula = new TQXMultiLineEdit(this, "Vypocet");
        Formula->SetExprAutoDivide(true);
        // The % is the place of the computed value: the stored 12*8 shows as "= 96,00 m2".
        Formula->ResultText = "= % m2";
        Formula->setGeometry(10, 80, 200, 22);
        Formula->SetAutoHeight(true);
        Result = new QLabel(this);
        Result->setGeometry(220, 80, 150, 22);
        Formula->SetResultLabel(Result);
        Other = new TTestEdit(this);
        Other->setGeometry(10, 250, 120, 22);
    }
    TQXMultiLineEdit *Note;
    TQXMultiLineEdit *Formula;
    QLabel *Result;
    TTestEdit *Other;
};

class QXMultiLineEditTest : public testing::Test
{
  protected:
    // The order matters. The class is registered before an object of it is created, the object is
    // filled before the form loads from it, and SetNextFormData comes before CreateForm, which
    // builds the form that takes the data. The change counter is cleared last, since the hook is
    // already set while the form is created and shown.
    void SetUp() override
    {
        RegisterQXDataObject();
        TQXDataClass::RegisterDataClass(&DC_T_MEMO);
        Data.reset(TQXDataClassObject::CreateDCO(&DC_T_MEMO));
        Data->SetString("Poznamka", "Střecha\r\nplochá"_cz);
        Data->SetExpression("Vypocet", TQXExpression("12*8"));
        Globals->DataChangedHook = &CountChange;
        Globals->OverwriteMode = false;
        SetNextFormData(Data.get(), nullptr);
        Form.reset(CreateForm<TMemoForm>());
        ASSERT_TRUE(ShowActive(Form.get()));
        gChanges = 0;
    }
    // The form goes first, while the data and the globals its controls use are still there. The
    // last call carries out deletions that Qt has put off with deleteLater, because no event loop
    // runs between the tests to do it.
    void TearDown() override
    {
        Form.reset();
        Globals->DataChangedHook = nullptr;
        Globals->UndoStack = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Taking the focus away is what makes an edit check and store its value. When the value is
    // refused, the focus is back in the edit after this call.
    void Leave()
    {
        Form->Other->setFocus();
        QCoreApplication::processEvents();
    }
    // The widest edit in which text does not fit on one line.
    void NarrowTo(TQXMultiLineEdit *edit, const char *text)
    {
        // Frame and margins depend on the style, so the part of the width outside the viewport is
        // measured and added to the width of the text.
        const int inner = edit->width() - edit->viewport()->width();
        edit->resize(edit->fontMetrics().horizontalAdvance(QString::fromUtf8(text)) + inner + 2, edit->height());
        QCoreApplication::processEvents();
    }

    // The form works with a bare pointer to this object, so the object has to live longer. Members
    // are destroyed in reverse order, which keeps that true even without the reset in TearDown.
    std::unique_ptr<TQXDataObject> Data;
    std::unique_ptr<TMemoForm> Form;
};

// The data keeps a line break as \r\n and the control shows it as \n, so both conversions are
// checked: one when the note is loaded, the other when the typed text is stored.
TEST_F(QXMultiLineEditTest, ANoteKeepsItsLineBreaksAndStoresOnlyAChange)
{
    TQXMultiLineEdit *note = Form->Note;
    EXPECT_EQ(note->toPlainText(), QString::fromUtf8("Střecha\nplochá"));
    EXPECT_EQ(note->DetermineContentType(), TQXMultiLineEdit::mctString);
    EXPECT_EQ(gChanges, 0) << "loading is no change";

    note->setFocus();
    // The loaded text is not part of the stored result below, so the first typing into a note that
    // has just got the focus replaces the whole text.
    TypeText(note, QString::fromUtf8("Okna"));
    EXPECT_EQ(note->MStatus(), stEdited);
    QTest::keyClick(note, Qt::Key_Return); // a line break, not a move
    EXPECT_TRUE(note->hasFocus());
    TypeText(note, QString::fromUtf8("nová"));
    Leave();
    EXPECT_STREQ(Data->GetString("Poznamka").ToCharPtr(), "Okna\r\nnová"_cz);
    EXPECT_EQ(gChanges, 1);
    EXPECT_EQ(note->MStatus(), stInactive);

    // True here means that the value is acceptable, not that something was written: the counter
    // stays at 1.
    EXPECT_TRUE(note->SetData(nullptr, sopUser)) << "the same text again";
    EXPECT_EQ(gChanges, 1) << "an unchanged note is no change";

    note->setFocus();
    QTest::keyClicks(note, QStringLiteral("x"));
    QTest::keyClick(note, Qt::Key_Escape);
    EXPECT_EQ(note->toPlainText(), QString::fromUtf8("Okna\nnová"));
    // Escape gives up the typing but not the focus, so the status falls back to stActive and not
    // to stInactive as after leaving.
    EXPECT_EQ(note->MStatus(), stActive);
}

// A selection made with the keys or the mouse is reported as the one-line edits report it.
TEST_F(QXMultiLineEditTest, SelectionMadeWithTheKeysOrTheMouseIsReported)
{
    std::vector<std::string> log;
    TQXMultiLineEdit *note = Form->Note;
    LogSelection(*note, log);
    note->setFocus();
    TypeText(note, QStringLiteral("Okna"));
    log.clear();  // the caret moving while typing selects nothing
    // The caret starts behind "Okna", at 4. Shift+Left selects 3-4 and reports OnSelect.
    // Shift+Home widens the selection to 0-4 without a second OnSelect, End drops it with the
    // caret at 4, and a plain Left without a selection reports nothing.
    const TSelectionStep steps[] = {
        {Qt::Key_Left, Qt::ShiftModifier, {"OnSelect", "3-4"}},
        {Qt::Key_Home, Qt::ShiftModifier, {"0-4"}},
        {Qt::Key_End, Qt::NoModifier, {"OnUnselect", "4-4"}},
        {Qt::Key_Left, Qt::NoModifier, {}},
    };
    ExpectSelectionSteps(note, log, steps);
    // a selection ended by a click
    QTest::keyClick(note, Qt::Key_Home, Qt::ShiftModifier);
    // Shift+Home has just selected from the caret at 3 back to 0. Its entries are dropped so that
    // the log holds the effect of the click alone.
    log.clear();
    QTest::mouseClick(note->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "OnUnselect");
}

TEST_F(QXMultiLineEditTest, ALongFormulaDividesAfterItsOperatorsAndStoresAsTyped)
{
    TQXMultiLineEdit *formula = Form->Formula;
    EXPECT_EQ(formula->DetermineContentType(), TQXMultiLineEdit::mctExpression);
    EXPECT_EQ(Form->Result->text(), QStringLiteral("= 96,00 m2"));
    std::vector<double> values;
    // The label follows every key, but this handler is expected once for the whole edit, with
    // 6000. A call for each key would leave more values in the list.
    formula->OnChangeData = [&](TQXMultiLineEdit *, double value, bool fromLoaded) {
        EXPECT_FALSE(fromLoaded);
        values.push_back(value);
    };
    // Room for about nine characters makes the fourteen typed below wrap.
    NarrowTo(formula, "1000+2000");

    formula->setFocus();
    QTest::keyClicks(formula, QStringLiteral("1000+2000+3000"));
    const std::vector<std::u16string> lines = formula->Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(0, 1), u"+") << "the operator is repeated";
    EXPECT_STREQ(formula->GetContent().ToCharPtr(), "1000+2000+3000");
    // WindowText includes the repeated operators, one for each line after the first, while
    // GetContent leaves them out. Three lines give 14 + 2 = 16 characters.
    EXPECT_EQ(formula->WindowText().size(), 14 + lines.size() - 1);
    EXPECT_EQ(Form->Result->text(), QString::fromUtf8("= 6000,00 m2")) << "the label follows the typing";
    EXPECT_EQ(formula->height(), MultiLineHeight(static_cast<int32_t>(lines.size()), formula->fontMetrics().height(), 20));

    QTest::keyClick(formula, Qt::Key_Return);
    EXPECT_STREQ(formula->GetContent().ToCharPtr(), "1000+2000+3000") << "a formula takes no line break";
    EXPECT_TRUE(formula->hasFocus());
    Leave();
    EXPECT_STREQ(Data->GetExpression("Vypocet").ToCharPtr(), "1000+2000+3000");
    EXPECT_EQ(values, std::vector<double>{6000});
    EXPECT_EQ(gChanges, 1);

    // Backspace over the break of the wrapping deletes the typed character before it.
    formula->setFocus();
    // A key in an edit that merely has the focus acts on the whole text. After a click into the
    // text the Backspace below removes a single character.
    QTest::mouseClick(formula->viewport(), Qt::LeftButton);
    // Position 5 lies between the typed plus of "1000+" and its repeat on the next line. Backspace
    // takes the typed plus at index 4, and the repeat goes with it.
    formula->SetSelStart(5);
    QTest::keyClick(formula, Qt::Key_Backspace);
    EXPECT_STREQ(formula->GetContent().ToCharPtr(), "10002000+3000");

    formula->SetExprAutoDivide(false);
    EXPECT_EQ(formula->toPlainText(), QStringLiteral("10002000+3000")) << "the repeats go with the division";
}

TEST_F(QXMultiLineEditTest, ARefusedFormulaCountsItsPositionFromZero)
{
    std::vector<std::string> shown;
    // The sink receives the message and answers IDOK in place of a user. It refers to shown, so it
    // is declared after it and is destroyed before it.
    TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &, unsigned) {
        shown.emplace_back(text.ToCharPtr());
        return IDOK;
    });
    TQXMultiLineEdit *formula = Form->Formula;
    formula->setFocus();
    QTest::keyClicks(formula, QStringLiteral("12a"));
    Leave();
    ASSERT_EQ(shown.size(), 1u);
    // The expected text comes from the parser itself, with the base of counting as second
    // argument. The letter in "12a" is the third character: position 2 counted from 0, position 3
    // counted from 1.
    const TQXParsedNumber fromZero = ParseEditNumber("12a", 0);
    EXPECT_EQ(shown[0], fromZero.Message.ToCharPtr());
    EXPECT_NE(shown[0], ParseEditNumber("12a", 1).Message.ToCharPtr()) << "the integer edit counts from 1";
    EXPECT_EQ(formula->SelStart(), fromZero.ErrorPos);
    EXPECT_TRUE(formula->hasFocus());
    EXPECT_STREQ(Data->GetExpression("Vypocet").ToCharPtr(), "12*8");
    EXPECT_EQ(gChanges, 0);
}

TEST_F(QXMultiLineEditTest, HeightAndResultLabelFollowTheirRules)
{
    TQXMultiLineEdit *note = Form->Note;
    note->SetAutoHeight(true);
    const int charHeight = note->fontMetrics().height();
    note->ReloadValue();
    EXPECT_EQ(note->height(), 2 * charHeight + 6);
    note->setPlainText(QStringLiteral("a\nb\nc"));
    EXPECT_EQ(note->height(), 3 * charHeight + 6);
    note->Clear();
    // The line formula would give 0 * charHeight + 6 = 6 here, so an empty note is a case of its
    // own.
    EXPECT_EQ(note->height(), 20) << "no line: the standard height";

    // Without the division typing leaves the label alone; the decimals refresh it.
    TQXMultiLineEdit *formula = Form->Formula;
    formula->SetExprAutoDivide(false);
    formula->setFocus();
    QTest::keyClicks(formula, QStringLiteral("1/3"));
    EXPECT_EQ(Form->Result->text(), QStringLiteral("= 96,00 m2"));
    // The label is computed from the text being typed, not from the stored formula: 1/3 gives
    // 0,333, while the stored 12*8 would give 96,000.
    formula->SetResultDecPlaces(3);
    EXPECT_EQ(Form->Result->text(), QStringLiteral("= 0,333 m2"));
}

TEST_F(QXMultiLineEditTest, UndoReturnsToTheTextBeforeTheEdit)
{
    TQXUndoStack stack;
    Globals->UndoStack = &stack;
    TQXMultiLineEdit *formula = Form->Formula;
    formula->setFocus();
    QTest::keyClicks(formula, QStringLiteral("5+5"));
    Leave();
    EXPECT_STREQ(Data->GetExpression("Vypocet").ToCharPtr(), "5+5");
    stack.Undo();
    EXPECT_STREQ(Data->GetExpression("Vypocet").ToCharPtr(), "12*8");
    EXPECT_STREQ(formula->GetContent().ToCharPtr(), "12*8");
    stack.Redo();
    EXPECT_STREQ(Data->GetExpression("Vypocet").ToCharPtr(), "5+5");
    // The stack is a local of this test and is gone before TearDown destroys the form, so the
    // global pointer has to be cleared here.
    Globals->UndoStack = nullptr;
}

// Qt breaks a word longer than its line by looking for the word's end again on every line: a
// megabyte of letters without a space ran for minutes in a note, and in Qt's own text controls
// on our windows. Every text control breaks such a text anywhere, until the word is gone; a text
// of words keeps breaking between them.
TEST_F(QXMultiLineEditTest, ARunawayWordIsLaidOutInALinesTimeInEveryTextControl)
{
    const QString word(1000000, QLatin1Char('a'));
    const QString words = QStringLiteral("slovo ").repeated(200000);
    enum TWay { Paste, LoadFitted, PlainPaste, RichSet };
    const struct {
        const char *What;
        // A reference, so that the table does not hold further strings; word and words have to
        // outlive it.
        const QString &Text;
        TWay Way;
        QTextOption::WrapMode Wrap;
    } cases[] = {
        {"a megabyte word pasted into a note", word, Paste, QTextOption::WrapAnywhere},
        {"a megabyte word loaded into a note that fits its height", word, LoadFitted, QTextOption::WrapAnywhere},
        {"a megabyte word pasted into Qt's plain text control", word, PlainPaste, QTextOption::WrapAnywhere},
        {"a megabyte word shown in Qt's rich text control", word, RichSet, QTextOption::WrapAnywhere},
        {"a megabyte of words pasted into a note", words, Paste, QTextOption::WrapAtWordBoundaryOrAnywhere},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        TQXMultiLineEdit *note = Form->Note;
        // Both Qt controls are made anew for each case, while the note is the form's own and
        // carries its state from one case to the next.
        auto plain = std::make_unique<QPlainTextEdit>(Form.get());
        auto rich = std::make_unique<QTextEdit>(Form.get());
        plain->setGeometry(10, 110, 200, 60);
        rich->setGeometry(10, 180, 200, 60);
        plain->show();
        rich->show();
        QCoreApplication::processEvents();
        QWidget *edit = c.Way == PlainPaste ? static_cast<QWidget *>(plain.get())
                        : c.Way == RichSet  ? static_cast<QWidget *>(rich.get())
                                            : note;
        QTextDocument *doc = c.Way == PlainPaste ? plain->document() : c.Way == RichSet ? rich->document() : note->document();
        {
            // a second or two; the word's layout took minutes
            THangGuard guard(std::chrono::seconds(120), c.What);
            edit->setFocus();
            switch (c.Way) {
            case Paste:
                note->Clear();
                QApplication::clipboard()->setText(c.Text);
                note->paste();
                break;
            case LoadFitted:
                // The height is switched to automatic before the load, so that counting the lines
                // for the height is part of the timed work.
                note->SetAutoHeight(true);
                Data->SetString("Poznamka", FromQString(c.Text));
                note->ReloadValue();
                break;
            case PlainPaste:
                QApplication::clipboard()->setText(c.Text);
                plain->paste();
                break;
            case RichSet:
                ShowPlainText(rich.get(), c.Text);
                break;
            }
            // Layout work that was only posted has to run inside the guard's block too, or it
            // would escape the time limit.
            QCoreApplication::processEvents();
            if (c.Way == LoadFitted)
                EXPECT_GT(note->Lines().size(), 100u);
        }
        const QTextBlock b = doc->firstBlock();
        // Qt counts the paragraph separator in the length of a block, hence the 1. The equality
        // also shows that the text arrived whole and in a single block.
        ASSERT_EQ(b.length(), c.Text.size() + 1);
        // Proof that the text really was laid out: with 100 lines or fewer, a line would have to
        // hold 10000 letters of the word in an edit 200 pixels wide.
        EXPECT_GT(b.layout()->lineCount(), 100);
        EXPECT_EQ(doc->defaultTextOption().wrapMode(), c.Wrap);
        if (c.Way == Paste && c.Wrap == QTextOption::WrapAnywhere) {
            note->Clear();
            QTest::keyClicks(note, QStringLiteral("dve slova"));
            QCoreApplication::processEvents();
            EXPECT_EQ(doc->defaultTextOption().wrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere)
                << "the word gone, lines break between words again";
        }
        // The fitted case switched the automatic height on, and the next cases use the same note.
        note->SetAutoHeight(false);
    }
}

} // namespace
