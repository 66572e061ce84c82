// The validation window offscreen: its captions, the choice lists and their answers, the
// problem list, closing while it waits, and that it takes the program's input while it asks.
#include "KatastrEvalWindow.h"

#include "Cp1250.h"
#include "HookGuard.h"
#include "Katastr.h"
#include "QXQt.h"
#include "SheetValidation.h"
#include "ShellRegistry.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The type string is what ChoosePerson filters on. The other fields are the same in every record,
// so two records of one type can be told apart only by their position.
ISKNSubjektDef Record(const char *type, const char *name = "")
{
    ISKNSubjektDef r;
    r.opsubTyp = type;
    r.nazev = name;
    r.jmeno = "Jan";
    r.prijmeni = "Novák"_cz;
    r.obec = "Praha";
    r.psc = "11000";
    return r;
}

QString Q(const char *cp1250) { return ToQString(cp1250); }

TEST(KatastrEvalWindowTest, CaptionsOfARun)
{
    TFKatastrEval window;
    EXPECT_EQ(window.windowTitle(), Q("Ověřování údajů v katastru nemovitostí"_cz));
    EXPECT_EQ(window.windowModality(), Qt::ApplicationModal);
    window.StartValidation(1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.NextButton()->text(), Q("Zrušit"_cz));
    EXPECT_EQ(window.PositionLabel()->text(), Q("Položka 1/1"_cz));
    // overrideCursor() is null when no cursor is set, so this line relies on StartValidation
    // having set one.
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Started again without an EndValidation in between, which the window has to accept. With
    // twelve items the button says Další, while the run of one item above said Zrušit.
    window.StartValidation(12);
    EXPECT_EQ(window.NextButton()->text(), Q("Další"_cz));
    window.ShowPosition(5);
    EXPECT_EQ(window.PositionLabel()->text(), Q("Položka 5/12"_cz));
    // a sheet with nothing to check: no first item of none
    window.StartValidation(0);
    EXPECT_EQ(window.PositionLabel()->text(), Q("Položka 0/0"_cz));
    EXPECT_TRUE(window.HeadingLabel()->isHidden());
    EXPECT_TRUE(window.ChoicePanel()->isHidden());
    window.EndValidation();
    EXPECT_FALSE(window.isVisible());
    // Qt keeps override cursors on a stack. Three starts were followed by one end, so a null here
    // shows that the repeated starts did not each leave a cursor behind.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(KatastrEvalWindowTest, APersonChoiceAnswersTheRecordsPosition)
{
    // Kind 0 leaves out the SJM record at position 0, so the list shows records 1 and 2. Row 0
    // must therefore answer 1 and row 1 must answer 2: the result is a position in this vector,
    // not a row of the list.
    const std::vector<ISKNSubjektDef> records = {Record("SJM", "SJM"), Record("OFO"), Record("OFO")};
    for (int row : {0, 1}) {
        TFKatastrEval window;
        window.StartValidation(3);
        // These three start with the values the test does not want, so the checks below fail if
        // the callback does not run.
        bool modal = false;
        bool okBefore = true;
        Qt::CursorShape cursor = Qt::WaitCursor;
        // Stands in for the user. It runs while ChoosePerson waits, and its click on OK is what
        // lets the call return.
        window.OnWaiting = [&](TFKatastrEval *w) {
            modal = QApplication::activeModalWidget() == w;
            okBefore = w->OkButton()->isEnabled();
            cursor = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
            ASSERT_EQ(w->List()->topLevelItemCount(), 2);
            // The selection has to come before the click, because click() on a disabled button
            // does nothing and OK is disabled until a row is chosen.
            w->List()->setCurrentItem(w->List()->topLevelItem(row));
            w->OkButton()->click();
        };
        EXPECT_EQ(window.ChoosePerson(records, "7001011234", 0), row + 1);
        EXPECT_TRUE(modal);
        EXPECT_FALSE(okBefore);
        EXPECT_EQ(cursor, Qt::ArrowCursor);
        // The arrow was shown just for the question; the wait cursor is back because the run goes
        // on until EndValidation.
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        EXPECT_EQ(window.List()->headerItem()->text(1), Q("Jméno a příjmení"_cz));
        // The first column repeats the number given to ChoosePerson, since the records built here
        // carry none.
        EXPECT_EQ(window.List()->topLevelItem(0)->text(0), QStringLiteral("7001011234"));
        EXPECT_EQ(window.HeadingLabel()->text(),
                  Q("Došlo k nejednoznačné identifikaci fyzické osoby v katastru nemovitostí."_cz));
        window.EndValidation();
    }
}

TEST(KatastrEvalWindowTest, NoChoiceEndsWithMinusOne)
{
    struct Case {
        const char *Name;
        std::function<void(TFKatastrEval *)> Act;
    };
    const Case cases[] = {
        {"the second button", [](TFKatastrEval *w) { w->NextButton()->click(); }},
        {"closing the window", [](TFKatastrEval *w) { w->close(); }},
        {"Escape", [](TFKatastrEval *w) { w->reject(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TFKatastrEval window;
        window.StartValidation(1);
        // Minus one and true cannot pass the checks below, so a callback that did not run is
        // noticed.
        int rows = -1;
        bool ok = true;
        window.OnWaiting = [&](TFKatastrEval *w) {
            rows = w->List()->topLevelItemCount();
            ok = w->OkButton()->isEnabled();
            c.Act(w);
        };
        // no legal person among the records: an empty list
        EXPECT_EQ(window.ChoosePerson({Record("OFO"), Record("SJM")}, "", 1), -1);
        EXPECT_EQ(rows, 0);
        EXPECT_FALSE(ok);
        // Giving up one choice, even by close() or reject(), must not end the run. The window
        // stays on the screen until EndValidation hides it.
        EXPECT_TRUE(window.isVisible());
        window.EndValidation();
    }
}

TEST(KatastrEvalWindowTest, ParcelChoice)
{
    // The stem numbers are 100, 101 and 102, so the text of a row shows which record it came from.
    std::vector<ISKNParcelaDef> records(3);
    for (size_t i = 0; i < records.size(); ++i)
        records[i].kmenoveCisloPar = std::to_string(100 + i);
    TFKatastrEval window;
    window.StartValidation(1);
    window.OnWaiting = [](TFKatastrEval *w) {
        w->List()->setCurrentItem(w->List()->topLevelItem(2));
        w->OkButton()->click();
    };
    // Parcels are not filtered by kind, so here the row and the position in the vector are the
    // same: row 2 answers 2 and shows stem number 102.
    EXPECT_EQ(window.ChooseParcel(records), 2);
    EXPECT_EQ(window.List()->columnCount(), 8);
    EXPECT_EQ(window.List()->topLevelItem(2)->text(0), QStringLiteral("102"));
    EXPECT_EQ(window.InstructionLabel()->text(),
              Q("Vyberte ze zobrazeného seznamu parcelu a stiskněte OK. Pokud neodpovídá žádný záznam stiskněte Další"_cz));
    window.EndValidation();
}

TEST(KatastrEvalWindowTest, TheProblemListWaitsForOkOrClosing)
{
    for (bool close : {false, true}) {
        TFKatastrEval window;
        window.StartValidation(2);
        QString shown;
        bool choiceHidden = false;
        // The texts and panel states are copied out while the window waits, which is the moment
        // the user would see them.
        window.OnWaiting = [&](TFKatastrEval *w) {
            shown = w->Memo()->toPlainText();
            choiceHidden = w->ChoicePanel()->isHidden() && w->HeadingLabel()->isHidden();
            if (close)
                w->close();
            else
                w->ProblemsOkButton()->click();
        };
        window.ShowProblems({"LV 1: první"_cz, "druhá"_cz});
        // The problems are joined by a line break, with none after the last.
        EXPECT_EQ(shown, Q("LV 1: první\ndruhá"_cz));
        EXPECT_TRUE(choiceHidden);
        EXPECT_EQ(window.InstructionLabel()->text(),
                  Q("Při validaci nemovitostí v katastru nemovitostí došlo k následujícím potížím:"_cz));
        // The panel is still there after the answer; it is the next StartValidation that puts it
        // away.
        EXPECT_FALSE(window.ProblemsPanel()->isHidden());
        // the next run starts without the problems
        window.StartValidation(1);
        EXPECT_TRUE(window.ProblemsPanel()->isHidden());
        window.EndValidation();
    }
}

TEST(KatastrEvalWindowTest, TheProgramsWindowAndModuleAreMadeOnceAtStartUp)
{
    testsupport::HookGuard hooks;
    FreeProgramKatastr();
    RegisterKatastrEvalWindow();
    // Counts by dynamic_cast over the top-level widgets, so a second window made by mistake would
    // be found even if nothing pointed to it.
    const auto windows = [] {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            n += dynamic_cast<TFKatastrEval *>(w) != nullptr;
        return n;
    };
    // Registering must create nothing by itself; the module appears when the AtStartup functions
    // run.
    EXPECT_EQ(ProgramKatastr(), nullptr);
    // what the shell runs as it starts
    for (void (*make)() : *ShellRegistry().AtStartup)
        make();
    TFKatastr *module = ProgramKatastr();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(windows(), 1);
    IKatastrEval *first = &KatastrEval();
    EXPECT_NE(dynamic_cast<TFKatastrEval *>(first), nullptr);
    // Asking for the window through KatastrEval() must hand out the one made at start-up, so the
    // count stays at one.
    EXPECT_EQ(windows(), 1);
    EXPECT_TRUE(static_cast<bool>(*KatastrSearchWait));
    // the validators search with the module made at start-up, every time
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ((*KatastrSearchService)(), module);
        EXPECT_EQ(&CreateProgramKatastr(), module);
    }
    EXPECT_EQ(&KatastrEval(), first);
    // a second start-up run makes nothing new
    for (void (*make)() : *ShellRegistry().AtStartup)
        make();
    EXPECT_EQ(ProgramKatastr(), module);
    EXPECT_EQ(&KatastrEval(), first);
    // the end of the program drops the module; the window stays until the application goes
    for (void (*done)() : *ShellRegistry().AtExit)
        done();
    EXPECT_EQ(ProgramKatastr(), nullptr);
    // The same pointer as before the exit functions ran, so they must leave the window alone.
    EXPECT_EQ(&KatastrEval(), first);
}

}  // namespace
