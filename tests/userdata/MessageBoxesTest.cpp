// The user-data windows' messages as they reach the screen: each box's caption, text and icon,
// whichever way the window shows it (the library's message, a tool message, a question).
#include "HookGuard.h"
#include "MEditorVybaveni.h"
#include "MExpImp.h"
#include "MThuBrowser.h"
#include "OldTextStore.h"
#include "ThuItem.h"
#include "ThuUrs.h"
#include "TestSupport.h"
#include "TextStore.h"

#include "../rules/ThuCatalogueBuilder.h"
#include "Cp1250.h"
#include "EquipmentCatalogue.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "QXQtPlatform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Brings up real message boxes by driving the windows' own actions and compares each box with an
// expected "caption|text|icon" string. The fixture installs the Qt message sink and fills the
// shared equipment catalogue with two entries. Seen runs one action while a timer notes and
// answers the boxes, and IconName turns the icon into the last part of the string. The cases run
// in table order and share one editor and one catalogue, so what one case leaves behind is what
// the next one finds.
std::string IconName(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Information:
        return "information";
    case QMessageBox::Warning:
        return "warning";
    case QMessageBox::Critical:
        return "error";
    case QMessageBox::Question:
        return "question";
    default:
        return "none";
    }
}

class MessageBoxesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // the program's own sink: the library's messages become boxes on the screen
        InstallQtMessageSink();
        EditorVybaveni().Clear();
        // One entry for each refusal: the supplied one may not be removed, the permanent one
        // counts as already saved. They sit under different elements, 2 and 3, so each case has to
        // pick its own branch of the tree.
        for (const auto &[name, type, element] : {std::tuple{"Zdivo", evSupplied, 2}, std::tuple{"Muj", evPermanent, 3}}) {
            TQXDataObject *e = TQXDataClassObject::CreateDCO(EditorItemClass());
            e->SetString("Nazev", name);
            e->SetByte("Typ", type);
            e->SetByte("Konstrukce", static_cast<uint8_t>(element));
            EditorVybaveni().InsertItem(e, 0);
        }
    }
    void TearDown() override
    {
        SetQXMessageSink({});
        EditorVybaveni().Clear();
        // The instance may have been loaded from this test's folder, which is deleted with Dir, so
        // it is dropped before a later test can get it.
        TURS::ReleaseInstance();
        TURS::SetFolderProc(nullptr);
    }

    // Runs act, notes every box that comes up as "caption|text|icon" and answers it: a question
    // with the next of answers (Yes for true), any other box with its default button.
    std::vector<std::string> Seen(const std::function<void()> &act, std::deque<bool> answers)
    {
        std::vector<std::string> seen;
        QTimer watch;
        watch.setInterval(5);
        // A modal box blocks act() in a nested event loop, where this timer still fires. That is
        // the only way to read and answer the box before act() returns.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            seen.push_back(box->windowTitle().toStdString() + "|" + box->text().toStdString() + "|" +
                           IconName(box->icon()));
            QAbstractButton *button = box->defaultButton();
            // Only a box with a Yes button uses up an answer: with {false} the first question gets
            // No, and a second one would fall back to its default button. The deque is a copy, so
            // the table keeps its answers.
            if (box->button(QMessageBox::Yes) && !answers.empty()) {
                button = box->button(answers.front() ? QMessageBox::Yes : QMessageBox::No);
                answers.pop_front();
            }
            if (!button && !box->buttons().isEmpty())
                button = box->buttons().front();
            button->click();
        });
        watch.start();
        act();
        // Events still queued when act returns get one turn while the watch is running, so a box
        // they open is noted as well.
        QCoreApplication::processEvents();
        watch.stop();
        return seen;
    }

    testsupport::HookGuard Hooks;
    testsupport::TempDir Dir;
};

TEST_F(MessageBoxesTest, EachMessageHasItsCaptionAndIcon)
{
    TFEditorVybaveni editor;
    editor.FillTree();
    const auto onEntry = [&editor](int element, const char *name) {
        // Elements count from 1 and top-level items from 0, so element 3 is item 2. If the item or
        // the name is not found, the selection stays as it was.
        QTreeWidgetItem *top = editor.Tree->topLevelItem(element - 1);
        for (int i = 0; top && i < top->childCount(); ++i)
            if (top->child(i)->text(0) == QString::fromUtf8(name))
                editor.Tree->setCurrentItem(top->child(i));
    };
    // the older program's store, unreadable, where the store's load looks for it
    const auto importOldStore = [this] {
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before the import looks for it. Each run writes the file anew.
        std::ofstream((Dir.Path() / "val.gcl").string()) << "poškozený soubor";
        TZasobnikTextu store;
        ImportOldTextStore(store, Dir.Path().string());
    };
    const struct {
        const char *Name;
        std::function<void()> Act;
        std::deque<bool> Answers;
        std::vector<std::string> Expected;
    } cases[] = {
        {"the equipment catalogue: removing with nothing chosen",
         [&] {
             // A top-level item is an element, not a structure, so it counts as nothing chosen.
             editor.Tree->setCurrentItem(editor.Tree->topLevelItem(0));
             editor.DelConst->trigger();
         },
         {},
         {"Upozornění|Nemáte vybranou žádnou konstrukci.\nKlikněte nejprve na nějakou konstrukci v seznamu,(objeví "
          "se u ní šipka) a tu pak můžete odstranit.|warning"}},
        {"the equipment catalogue: removing a supplied entry",
         [&] {
             onEntry(2, "Zdivo");
             editor.DelConst->trigger();
         },
         {},
         {"Upozornění|Tato konstrukce nelze smazat!\nMazat lze pouze konstrukce přidané uživatelem.|warning"}},
        {"the equipment catalogue: the question before a user's entry goes",
         [&] {
             // The No matters beyond this case: the next case selects the same entry again, and
             // the count at the end includes it.
             onEntry(3, "Muj");
             editor.DelConst->trigger();
         },
         {false},
         {"Upozornění|Chystáte se odstranit konstrukci - Muj.\nChcete jí opravdu odstranit?|warning"}},
        {"the equipment catalogue: saving an entry already saved",
         [&] {
             onEntry(3, "Muj");
             editor.Tmp2UsrConst->trigger();
         },
         {},
         {"Upozornění|Tato konstrukce je již uložena!\nUložit lze pouze dočasně přidané konstrukce.|warning"}},
        {"the diary's import from the older version",
         [] {
             TFExpImp dialog(NewExpImpData());
             dialog.SetMode(2);
             dialog.OldVersionButton->click();
         },
         {},
         {"Informace|Na načítání znaleckého deníku ze starších verzí zřady programů VALOLD se pracuje.|information"}},
        {"the older program's text store found and declined",
         importOldStore,
         {false},
         {"Informace|Byl nalezen soubor programu VALPRE se zásobníkem textů.\n Chcete jej převést do programu "
          "Valmero?|information"}},
        {"the older program's text store taken but damaged",
         importOldStore,
         {true},
         {"Informace|Byl nalezen soubor programu VALPRE se zásobníkem textů.\n Chcete jej převést do programu "
          "Valmero?|information",
          "Chyba|Soubor se zásobníkem textů je poškozen|error"}},
        {"the URS catalogue: a structure added to the comparables, another one wanted?",
         [this] {
             RegisterThuDataClasses();
             thutest::UrsRecord house;
             house.Name = "Rodinný dům zděný"_cz;
             house.Class = 803;
             house.Group = 61;
             house.Kinds = {1, 2};
             house.Quantities = {2500, 0};
             std::ofstream((Dir.Path() / "URS.dat").string(), std::ios::binary)
                 << thutest::BuildUrs("Ceník 2026"_cz, {house});
             // Being static, the string can be read by a lambda without captures and still exists
             // whenever TURS asks for the folder.
             static std::string folder;
             folder = Dir.Path().string();
             TURS::SetFolderProc([] { return TQXString(folder.c_str()); });
             // Dropped after the folder is set, so that GetInstance below starts afresh and reads
             // the file just written.
             TURS::ReleaseInstance();
             TQXList comparables;
             std::unique_ptr<TQXDataClassObject> item = TURS::GetInstance()->GetItemData(0, 0);
             ASSERT_TRUE(item);
             WURS = new TFURS(std::move(item));
             WURS->Prepare(1, &comparables, -1);
             WURS->show();
             WURS->AddButton->click();
             // A deferred deletion would otherwise wait for the outer event loop. Delivering it
             // here destroys the browser while comparables, whose address it was given, still
             // exists, and lets the next line check the pointer.
             QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             EXPECT_EQ(WURS, nullptr) << "No closes the browser";
         },
         {false},
         {"Zpráva - dotaz|Nemovitost byla přidána do seznamu porovnatelných nemovitostí.\nChcete přidat další "
          "nemovitost ze seznamu URS Praha?|question"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // The whole list is compared, so an extra box, a missing one or a changed order fails the
        // case too.
        EXPECT_EQ(Seen(c.Act, c.Answers), c.Expected);
    }
    // the declined removal kept the entry
    EXPECT_EQ(EditorVybaveni().GetCount(0), 2);
}

}  // namespace
