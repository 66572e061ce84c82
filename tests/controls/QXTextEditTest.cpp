// The text edit with its text contexts and the expression edit with its result template.
#include "ControlsTestSupport.h"

#include "QXDataClass.h"
#include "QXEditValues.h"
#include "QXExpEdit.h"
#include "QXExpression.h"
#include "QXMessageSink.h"
#include "QXStringEdit.h"
#include "QXTextContexts.h"
#include "RPForm.h"
#include "TypeText.h"

#include "Cp1250.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{

// A null character pointer becomes an empty string, because building std::string from null is
// undefined. Comparisons with "" in these tests therefore hold for a null string as well as for an
// empty one.
std::string RawText(const TQXString &s)
{
    return s.ToCharPtr() ? std::string(s.ToCharPtr()) : std::string();
}

// The next key is the highest key of the section plus one, not the number of its texts: keys 0 and
// 3 give 4. An existing section without entries starts at 0.
TEST(QXTextContextsTest, SectionsKeepTheirOrderAndANewKeyIsNeverTaken)
{
    const TQXTextContexts store = TQXTextContexts::Parse("; comment\r\n"
                                                         "[Stav]\r\n"
                                                         "0=dobrý\r\n"
                                                         "3=špatný=zchátralý\r\n"
                                                         "bez rovnítka\r\n"
                                                         "[Prázdný]\n");
    const std::vector<TQXString> texts = store.Texts("Stav");
    // The line without = is neither a text nor a break in the section, so two of the three lines
    // under "[Stav]" count.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(RawText(texts[0]), "dobrý");
    EXPECT_EQ(RawText(texts[1]), "špatný=zchátralý") << "the text is everything after the first =";
    EXPECT_EQ(store.NextKey("Stav"), 4) << "keys 0 and 3: the count 2 would overwrite nothing only by luck";
    EXPECT_EQ(store.NextKey("Prázdný"), 0);
    EXPECT_TRUE(store.HasSection("Prázdný"));
    EXPECT_FALSE(store.HasSection("Jiný"));
    EXPECT_FALSE(store.HasSection(""));
}

TEST(QXTextContextsTest, DamagedLinesAreSkipped)
{
    // Each input is parsed on its own and the texts of section "S" are counted. A line that cannot
    // be used costs only itself, except a broken header: without a section opened, the entries
    // after it have nowhere to go, so "[S" followed by "0=a" gives 0.
    struct TCase {
        const char *Bytes;
        const char *What;
        size_t Texts; // texts read in section "S"
    } cases[] = {
        {"0=a\r\n[S]\r\n1=b\r\n", "an entry before any section", 1},
        {"[S\r\n0=a\r\n", "a section header without ]", 0},
        {"[S]\r\nbez rovnitka\r\n0=a\r\n", "a line without =", 1},
        {"[S]\n0=a\n\n\n1=b", "LF endings, blank lines, no final line end", 2},
        {"[S]\r\n;0=poznámka\r\n", "a comment line", 0},
        {"[S]\r\n0=a\r\n[T]\r\n0=x\r\n[S]\r\n5=c\r\n", "a section given twice", 2},
        {"", "an empty file", 0},
    };
    for (const TCase &c : cases) {
        const TQXTextContexts store = TQXTextContexts::Parse(c.Bytes);
        EXPECT_EQ(store.Texts("S").size(), c.Texts) << c.What;
    }
    // The two parts of a repeated section act as one, so the next key follows the highest key of
    // both: keys 0 and 5 give 6.
    EXPECT_EQ(TQXTextContexts::Parse("[S]\r\n0=a\r\n[S]\r\n5=c\r\n").NextKey("S"), 6);
}

// The key for a new text has to come from the file, while the memory store may hold further
// entries that the file lacks. Both stores receive the text, but memory only after the file was
// written.
TEST(QXTextContextsTest, AddingWritesTheFileAndTheMemoryStore)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("kontexty.ini")).toStdString();
    {
        std::ofstream out(file, std::ios::binary);
        out << "[Stav]\r\n0=a\r\n1=b\r\n2=c\r\n3=d\r\n4=e\r\n";
    }
    TQXTextContexts memory = TQXTextContexts::Load(file);
    // This key is the largest 32-bit signed integer, so a next key counted from the memory store
    // would have no room above it. The file holds keys 0 to 4, which gives 5.
    memory.Add("Stav", "2147483647", "vestavěný"); // built in: memory only
    ASSERT_TRUE(AddTextToContext(memory, file, "Stav", TQXString(" \tnový text \r\n")));
    const TQXTextContexts reread = TQXTextContexts::Load(file);
    ASSERT_EQ(reread.Texts("Stav").size(), 6u);
    // The blanks, the tab and the line end around the text are cut off before writing; the space
    // between the two words stays. A line end left inside would split the entry in two.
    EXPECT_EQ(RawText(reread.Texts("Stav")[5]), "nový text");
    EXPECT_EQ(reread.NextKey("Stav"), 6) << "the key 5 was written";
    // The five texts loaded from the file, the memory-only one and the new one make seven, with
    // the new one last.
    EXPECT_EQ(memory.Texts("Stav").size(), 7u);
    EXPECT_EQ(RawText(memory.Texts("Stav").back()), "nový text");

    std::string error;
    // The folder in this path was never created, so the file cannot be written. The call then
    // returns false and fills in the error text.
    EXPECT_FALSE(AddTextToContext(memory, dir.filePath(QStringLiteral("chybí/k.ini")).toStdString(), "Stav",
                                  TQXString("x"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(memory.Texts("Stav").size(), 7u) << "memory unchanged when the file was not written";
}

TEST(QXTextContextsTest, ExpressionResultThroughItsTemplate)
{
    struct TCase {
        const char *Text, *Template;
        int32_t Places;
        const char *Shown;
    } cases[] = {
        {"2*3,5", "= % m2", 2, "= 7,00 m2"},
        {"10/4", "= %", 2, "= 2,50"},
        {"5+", "= %", 2, "= ???"},
        {"", "= % Kč", 0, "= ??? Kč"},
        {"1000+2000+3000", "%", 0, "6000"},
        {"10/4", "bez čísla", 2, ""},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(RawText(FormatExpressionResult(c.Text, c.Template, c.Places)), c.Shown) << c.Text;
    // A null template is allowed and gives an empty result, the same as one without %.
    EXPECT_EQ(RawText(FormatExpressionResult("1", nullptr, 2)), "");
}

// The edits of TTextForm are created with these item names and SetUp fills the values through
// them, so a name has to be changed in all those places together.
DataItem gTextItems[] = {
    {"Obec", QX_STRING, 0, 0, 0, true, nullptr},
    {"Plocha", QX_EXPRESSION, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_TEXTS("DC_T_TEXTS", 1, gTextItems);

// A form with one text edit, one expression edit and a third edit that only serves as a place for
// the focus to go. The edits are children of the form and are deleted with it, so the pointers
// hold only while the form lives.
class TTextForm : public TQXForm
{
  public:
    TTextForm()
    {
        resize(400, 120);
        Town = new TQXStringEdit(this, "Obec");
        Town->setGeometry(10, 10, 150, 22);
        Area = new TQXExpEdit(this, "Plocha");
        Area->ResultText = "= % m2";
        Area->DecimalPlaces = 2;
        Area->setGeometry(10, 40, 300, 22);
        Other = new TTestEdit(this);
        Other->setGeometry(10, 80, 100, 22);
    }
    TQXStringEdit *Town;
    TQXExpEdit *Area;
    TTestEdit *Other;
};

class QXTextEditTest : public testing::Test
{
  protected:
    // The order matters. The data are filled before the form exists, so the edits show them from
    // the start, and the data object is announced just before the form that is to take it is
    // created. The change counter is cleared last, so a test counts only its own changes.
    void SetUp() override
    {
        RegisterQXDataObject();
        TQXDataClass::RegisterDataClass(&DC_T_TEXTS);
        Data.reset(TQXDataClassObject::CreateDCO(&DC_T_TEXTS));
        Data->SetString("Obec", "Brno");
        Data->SetExpression("Plocha", TQXExpression("2*3,5"));
        Globals->DataChangedHook = &CountChange;
        SetNextFormData(Data.get(), nullptr);
        Form.reset(CreateForm<TTextForm>());
        ASSERT_TRUE(ShowActive(Form.get()));
        gChanges = 0;
    }
    // The form goes first, while the data object it shows is still alive. The hook and the context
    // pointer are global and would otherwise reach into the next test; the contexts they are set
    // to are locals of a test. Objects waiting for a deferred delete are then deleted at once.
    void TearDown() override
    {
        Form.reset();
        Globals->DataChangedHook = nullptr;
        TQXStringEdit::Kontexty = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Typing goes to whichever widget holds the focus, which for a composite edit may be an inner
    // one. The typed text replaces the old one, so "Praha" over "Brno" does not become
    // "BrnoPraha". Moving the focus to the other edit is what commits the entry.
    void TypeAndLeave(QWidget *edit, const QString &typed)
    {
        edit->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), typed);
        Form->Other->setFocus();
        QCoreApplication::processEvents();
    }

    // Members are destroyed in reverse order, so the form declared below goes before the data
    // here.
    std::unique_ptr<TQXDataObject> Data;
    std::unique_ptr<TTextForm> Form;
};

TEST_F(QXTextEditTest, TextIsTrimmedOfBlanksAndTheSameTextDoesNotNotify)
{
    EXPECT_EQ(Form->Town->text(), QStringLiteral("Brno"));
    TypeAndLeave(Form->Town, QStringLiteral("  Praha  "));
    EXPECT_EQ(RawText(Data->GetString("Obec")), "Praha");
    EXPECT_EQ(Form->Town->text(), QStringLiteral("Praha"));
    EXPECT_EQ(gChanges, 1);
    // After trimming, this equals the stored "Praha", so nothing is stored anew and the counter
    // stays at 1.
    TypeAndLeave(Form->Town, QStringLiteral("Praha "));
    EXPECT_EQ(gChanges, 1);

    // The handler gets the value by reference and has two ways to act: refuse it with a message,
    // or replace it with another text that is then stored.
    Form->Town->OnValidateEx = [](TQXStringEdit *, TQXString &value, TQXString &message, bool &result) {
        if (RawText(value) == "x") {
            message = "Neplatná obec"_cz;
            result = false;
        } else
            value = TQXString("Ostrava");
    };
    std::vector<std::string> shown;
    // The sink receives the message and answers it with IDOK, so the test can read the text and
    // goes on without a user.
    TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &, unsigned) {
        shown.push_back(RawText(text));
        return IDOK;
    });
    TypeAndLeave(Form->Town, QStringLiteral("x"));
    EXPECT_EQ(shown, std::vector<std::string>{"Neplatná obec"_cz});
    EXPECT_TRUE(Form->Town->hasFocus());
    // The refused entry kept the focus in the edit, so it is given up with Escape before the next
    // text is typed.
    QTest::keyClick(Form->Town, Qt::Key_Escape);
    TypeAndLeave(Form->Town, QStringLiteral("Olomouc"));
    EXPECT_EQ(RawText(Data->GetString("Obec")), "Ostrava") << "the replaced text is stored";
}

// An active edit is one that has the focus but has not been changed yet. Copy and cut then work
// without a selection and take the whole text; cut stores the emptied value at once and returns
// the edit to the active state.
TEST_F(QXTextEditTest, CutAndCopyOfAnActiveEditTakeTheWholeTextAndDropsReplaceIt)
{
    TQXStringEdit *town = Form->Town;
    town->setFocus();
    ASSERT_EQ(town->MStatus(), stActive);
    QTest::keyClick(town, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Brno"));
    EXPECT_EQ(town->MStatus(), stActive);
    EXPECT_EQ(gChanges, 0);

    town->ReadOnly = true;
    QTest::keyClick(town, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(town->text(), QStringLiteral("Brno")) << "a read-only edit only copies";
    town->ReadOnly = false;
    QTest::keyClick(town, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(town->text(), QString());
    EXPECT_EQ(RawText(Data->GetString("Obec")), "") << "the emptied value is stored";
    EXPECT_EQ(town->MStatus(), stActive);
    // Only the real cut counts: neither the copy nor the cut in the read-only state notified.
    EXPECT_EQ(gChanges, 1);

    // A selection dragged from another edit replaces the whole text and is committed.
    TQXStringEdit source(Form.get());
    // A drop is refused when its source is null or is the target itself; another edit of the
    // library is accepted.
    EXPECT_FALSE(town->DropText(nullptr, QStringLiteral("z venku"))) << "only from the library's edits";
    EXPECT_FALSE(town->DropText(town, QStringLiteral("sám")));
    EXPECT_TRUE(town->DropText(&source, QStringLiteral("Jihlava")));
    EXPECT_EQ(RawText(Data->GetString("Obec")), "Jihlava");
    EXPECT_TRUE(town->hasFocus());
    // One change from the cut and one from the accepted drop, which is stored without leaving the
    // edit.
    EXPECT_EQ(gChanges, 2);
}

TEST_F(QXTextEditTest, UndoWhileEditingGoesBackOneKeystrokeAtATime)
{
    TQXUndoStack stack;
    // The global points to a local stack, so it is set back to null before the test ends.
    Globals->UndoStack = &stack;
    TQXStringEdit *town = Form->Town;
    town->setFocus();
    TypeText(town, QString::fromUtf8("Kolín"));
    stack.Undo();
    EXPECT_EQ(town->text(), QStringLiteral("Kolí"));
    // The cursor returns to the end of what is left, here behind the fourth letter.
    EXPECT_EQ(town->cursorPosition(), 4);
    stack.Undo();
    EXPECT_EQ(town->text(), QStringLiteral("Kol"));
    stack.Redo();
    EXPECT_EQ(town->text(), QStringLiteral("Kolí"));
    EXPECT_EQ(town->MStatus(), stEdited);
    EXPECT_EQ(RawText(Data->GetString("Obec")), "Brno") << "nothing stored while editing";

    Form->Other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(RawText(Data->GetString("Obec")), "Kolí"_cz);
    // On leaving, the single keystroke steps are folded into one, so the next undo goes from
    // "Kolí" straight to "Brno".
    EXPECT_EQ(stack.UndoCount(), 1) << "the finished edit is one step";
    stack.Undo();
    EXPECT_EQ(RawText(Data->GetString("Obec")), "Brno");
    EXPECT_EQ(town->text(), QStringLiteral("Brno"));
    Globals->UndoStack = nullptr;
}

// Ctrl+Z while typing takes back the last keystroke, not all that was typed.
TEST_F(QXTextEditTest, CtrlZWhileTypingTakesBackTheLastKeystroke)
{
    TQXUndoStack stack;
    Globals->UndoStack = &stack;
    TQXStringEdit *town = Form->Town;
    town->setFocus();
    QTest::keyClicks(town, QStringLiteral("Kolin"));
    // The key goes through the edit's own key handling here, not through a direct call of the
    // stack: "Kolin" becomes "Koli", then "Kol".
    for (const char *left : {"Koli", "Kol"}) {
        QTest::keyClick(town, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(town->text().toStdString(), left);
    }
    EXPECT_EQ(town->MStatus(), stEdited);
    Form->Other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(RawText(Data->GetString("Obec")), "Kol");
    Globals->UndoStack = nullptr;
}

// An undo puts back the text that was stored: the validation that accepted it then is not
// asked again, so no warning comes in the middle of the undo and field and data agree.
TEST_F(QXTextEditTest, UndoPutsBackTheStoredTextWithoutValidatingItAgain)
{
    TQXUndoStack stack;
    Globals->UndoStack = &stack;
    TQXStringEdit *town = Form->Town;
    TypeAndLeave(town, QStringLiteral("Jihlava"));
    ASSERT_EQ(RawText(Data->GetString("Obec")), "Jihlava");
    // the rule changed since "Brno" was stored
    town->OnValidateEx = [](TQXStringEdit *, TQXString &value, TQXString &message, bool &result) {
        if (RawText(value) == "Brno") {
            message = "Neplatná obec"_cz;
            result = false;
        }
    };
    std::vector<std::string> shown;
    TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &, unsigned) {
        shown.push_back(RawText(text));
        return IDOK;
    });
    stack.Undo();
    // The streamed part is evaluated only when the check fails, and then the list is not empty, so
    // front() is valid.
    EXPECT_TRUE(shown.empty()) << shown.front();
    EXPECT_EQ(RawText(Data->GetString("Obec")), "Brno");
    EXPECT_EQ(town->text(), QStringLiteral("Brno"));
    stack.Redo();
    EXPECT_EQ(RawText(Data->GetString("Obec")), "Jihlava");
    EXPECT_EQ(town->text(), QStringLiteral("Jihlava"));
    Globals->UndoStack = nullptr;
}

// The menu is built anew for each request from the context store. Up to three texts were seen to
// stand in the menu itself, four go into a submenu, and an unknown section gives no menu.
TEST_F(QXTextEditTest, ContextMenuOffersTheTextsOfItsSection)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("kontexty.ini")).toStdString();
    {
        std::ofstream out(file, std::ios::binary);
        out << "[Obce]\r\n0=Brno\r\n1=Praha\r\n2=Zlín\r\n"_cz;
    }
    TQXTextContexts contexts = TQXTextContexts::Load(file);
    TQXStringEdit::Kontexty = &contexts;
    TQXStringEdit::FileNameForContextAdding = file;

    Form->Town->ContextName = "Neznámé"_cz;
    EXPECT_EQ(Form->Town->BuildContextMenu(), nullptr) << "no section: the ordinary menu";

    Form->Town->ContextName = "Obce";
    // Separators are left out, so positions in this list differ from positions in menu->actions().
    auto captions = [](QMenu *menu) {
        std::vector<QString> out;
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                out.push_back(a->text());
        return out;
    };
    // The caller owns the returned menu, here through the unique_ptr that is reset for each new
    // menu.
    std::unique_ptr<QMenu> menu(Form->Town->BuildContextMenu());
    ASSERT_TRUE(menu);
    std::vector<QString> items = captions(menu.get());
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items.back(), QString::fromUtf8("Zlín")) << "three texts stand in the menu itself";
    // Counted from the end: three texts, and the adding entry just before them.
    EXPECT_EQ(items[items.size() - 4], QString::fromUtf8("Přidat do \"Obce\""));

    // add the shown text: written under the next key and offered at once, in a submenu now
    Form->Town->setText(QString::fromUtf8("Jihlava"));
    menu->actions()[items.size() - 4 + 3]->trigger(); // past the three separators
    menu.reset(Form->Town->BuildContextMenu());
    QAction *last = menu->actions().back();
    ASSERT_TRUE(last->menu()) << "four texts go into a submenu";
    EXPECT_EQ(last->text(), QStringLiteral("Obce"));
    EXPECT_EQ(captions(last->menu()).back(), QStringLiteral("Jihlava"));
    // The file held keys 0 to 2 and the added text took 3.
    EXPECT_EQ(TQXTextContexts::Load(file).NextKey("Obce"), 4);

    // choosing a text puts it into the edit, which stores it on leaving
    last->menu()->actions()[1]->trigger();
    // Index 1 is the second text of the section, in the order of the file.
    EXPECT_EQ(Form->Town->text(), QStringLiteral("Praha"));
    Form->Other->setFocus();
    EXPECT_EQ(RawText(Data->GetString("Obec")), "Praha");

    // a file that cannot be read (a folder under its name) is left, and the user is told why
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    std::vector<std::string> shown;
    const TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &, unsigned) {
        // The message is converted to UTF-8 to match the plain literal searched for below. RawText
        // gives the bytes as they are held, which is why stored Czech texts are compared with _cz
        // literals.
        shown.push_back(QXToUtf8(text));
        return IDOK;
    });
    menu.reset(Form->Town->BuildContextMenu());
    for (QAction *a : menu->actions())
        if (a->text() == QString::fromUtf8("Přidat do \"Obce\""))
            a->trigger();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(" nelze přečíst ("), std::string::npos) << shown[0];
    EXPECT_TRUE(std::filesystem::is_directory(file));
}

// "Odstranit" of the menu takes the selection away and leaves the rest of the text.
TEST_F(QXTextEditTest, DeleteOfTheMenuRemovesTheSelectionOnly)
{
    TQXTextContexts contexts = TQXTextContexts::Parse("[Obce]\r\n0=Brno\r\n");
    TQXStringEdit::Kontexty = &contexts;
    TQXStringEdit *town = Form->Town;
    town->ContextName = "Obce";
    town->setFocus();
    ASSERT_EQ(town->MStatus(), stActive);
    // Start 1 and length 2 select "rn" of "Brno", which leaves "Bo".
    town->setSelection(1, 2);
    std::unique_ptr<QMenu> menu(town->BuildContextMenu());
    ASSERT_TRUE(menu);
    QAction *clear = nullptr;
    for (QAction *a : menu->actions())
        if (a->text() == QStringLiteral("Odstranit"))
            clear = a;
    ASSERT_TRUE(clear);
    ASSERT_TRUE(clear->isEnabled());
    clear->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(town->text(), QStringLiteral("Bo"));
    Form->Other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(RawText(Data->GetString("Obec")), "Bo");
}

// The label follows each keystroke, but the data change only on leaving and only with a formula
// that evaluates. A refused one brings a message, keeps the focus and leaves the stored formula
// alone.
TEST_F(QXTextEditTest, ExpressionEditShowsTheResultAndStoresOnlyWhatEvaluates)
{
    QLabel *label = Form->Area->ResultLabel();
    EXPECT_EQ(label->text(), QStringLiteral("= 7,00 m2"));
    Form->Area->setFocus();
    QLineEdit *edit = Form->Area->Edit();
    ASSERT_TRUE(edit->hasFocus());
    // Without the selection the typed formula could be added to the old one instead of replacing
    // it.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("10/4"));
    EXPECT_EQ(label->text(), QStringLiteral("= 2,50 m2"));
    QTest::keyClicks(edit, QStringLiteral("+"));
    EXPECT_EQ(label->text(), QStringLiteral("= ??? m2"));

    std::vector<std::string> shown;
    TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &, unsigned) {
        shown.push_back(RawText(text));
        return IDOK;
    });
    Form->Other->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(shown.size(), 1u);
    // Finding the text at position 0 checks only how the message begins; what follows it is left
    // open.
    EXPECT_EQ(shown[0].rfind("Zapsaný údaj není platné číslo"_cz, 0), 0u);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(RawText(Data->GetExpression("Plocha")), "2*3,5");

    // This removes the trailing + and makes "10/4+" a valid "10/4" again.
    QTest::keyClick(edit, Qt::Key_Backspace);
    Form->Other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(RawText(Data->GetExpression("Plocha")), "10/4");
    // The refused attempt did not notify, only the stored formula did.
    EXPECT_EQ(gChanges, 1);
    // storing the same formula again still notifies
    EXPECT_TRUE(Form->Area->SetData(nullptr, sopUser));
    EXPECT_EQ(gChanges, 2);

    TQXExpEdit unbound;
    // The earlier refusal is still in the list and would hide whether the next call reports
    // anything.
    shown.clear();
    // An edit with no parent and no item name has nowhere to store to, so it returns false without
    // a message.
    EXPECT_FALSE(unbound.SetData(nullptr, sopUser));
    EXPECT_TRUE(shown.empty());
}

} // namespace
