// Windows that hold a document object, list element or method: whatever takes the target away
// while the window is open, the window closes first and nothing reaches freed memory (the
// sanitizer build watches every case).
#include "CostUiTestSupport.h"
#include "KindFrameLayout.h"
#include "LifetimeCases.h"
#include "MObjekt.h"
#include "MObjekt4Multi.h"
#include "MOceneniFrames.h"
#include "MBuildingFrames.h"
#include "MHeaderFrame.h"
#include "MVecnaTrh.h"
#include "Posudek.h"
#include "QXContainers.h"
#include "QXButton.h"
#include "QXComDef.h"
#include "QXDataObject.h"
#include "QXDataSeq.h"
#include "QXList.h"
#include "QXListView.h"
#include "QXMessageSink.h"
#include "QXSheet.h"
#include "QXSheetModel.h"
#include "QXUndoStack.h"
#include "RPForm.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// The summaries of a commercial property's cost entry, current and future state, hosted in a
// window of the document; an undo stack for the take-overs.
struct SummaryStage {
    // Members are destroyed in reverse order, so the two summary frames go first, then the stack,
    // the host window, its object and last the document they all look into. Keep this order when
    // adding members.
    costtest::SummaryDocument Doc{60};
    std::unique_ptr<TQXObject> Other;
    std::unique_ptr<TFObjekt4Multi> Host;
    TQXUndoStack Stack;
    std::unique_ptr<QWidget> Current, Future;
    // Plain observers: the document's lists hold these objects, and some cases free them, so a
    // check may use one after the act only if the object still exists.
    TQXObject *Hala = nullptr, *Studna = nullptr, *OldWell = nullptr;

    SummaryStage()
    {
        costuitest::LoadRulesAndFrames();
        Globals->UndoStack = &Stack;
        Other.reset(doubles::AddObject(Doc.Review, "SG_POZEMKY", false, "Hostitel"));
        // Extract takes the object out of the list without freeing it, so Other is its one owner
        // and the counts checked below start from Hala and Studna alone.
        Doc.Review.Objects()->Extract(Other.get());
        // The object is handed over before the form is made, because CreateForm takes no argument
        // for it.
        TFObjekt4Multi::SetPendingObject(Other.get());
        Host.reset(CreateForm<TFObjekt4Multi>());
        Hala = doubles::AddObject(Doc.Review, "SG_OBJEKTY", false, "Hala");
        Studna = doubles::AddObject(Doc.Review, "SG_OSTATNI", false, "Studna");
        OldWell = doubles::AddObject(Doc.Review, "SG_OSTATNI", true, "Stará studna");
        Current.reset(dynamic_cast<QWidget *>(CreateBQVecnaPage(Host.get(), Host->QXPanel1)));
        Future.reset(dynamic_cast<QWidget *>(CreateBQVecnaFPage(Host.get(), Host->QXPanel1)));
    }
    // The stack is a member and dies after this body, so the global pointer to it is cleared
    // first.
    ~SummaryStage() { Globals->UndoStack = nullptr; }

    TQXDataSeq *Buildings() { return dynamic_cast<TFOceneniFrame *>(Current.get())->List(0); }
    TQXDataSeq *FutureOthers() { return dynamic_cast<TFOceneniFrame *>(Future.get())->List(1); }
    void TakeOver()
    {
        // The click acts on the future-state summary: Studna is taken over and replaces Stará
        // studna. Pending events are then run, so the rows are up to date when the caller looks
        // for one.
        dynamic_cast<TFOceneniFrame *>(Future.get())->Button(1)->click();
        QApplication::processEvents();
    }
};

QTreeWidgetItem *RowOf(TQXDataSeq *seq, const TQXBasic *element)
{
    // Compares element pointers, not captions, so two rows with the same name cannot be confused.
    // Only top-level rows are searched, and an element without a row gives null.
    for (int i = 0; i < seq->topLevelItemCount(); ++i)
        if (seq->RowElement(seq->topLevelItem(i)) == element)
            return seq->topLevelItem(i);
    return nullptr;
}

// Opens the object's window from its row, as a double click does.
QPointer<QWidget> OpenFromRow(TQXDataSeq *seq, TQXObject *object)
{
    QTreeWidgetItem *row = RowOf(seq, object);
    if (!row)
        return nullptr;
    // The signal is emitted directly instead of simulating the mouse, so the row needs no position
    // on screen. The opened window is then found among the top-level widgets by the object it
    // holds; the QPointer turns null once that window is destroyed.
    Q_EMIT seq->itemDoubleClicked(row, 1);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = dynamic_cast<TFObjekt *>(w); window && window->Object() == object)
            return window;
    return nullptr;
}

void Focus(TQXDataSeq *seq, TQXObject *object)
{
    // The Delete key and the context menu commands act on the current row. An object without a row
    // clears the current item instead of leaving an earlier one selected.
    seq->setCurrentItem(RowOf(seq, object));
}

void Choose(QMenu *menu, const char *caption)
{
    // The caller passes ownership of the menu. It has to outlive trigger(), which runs the command
    // before returning, so it is freed on leaving this function.
    std::unique_ptr<QMenu> owned(menu);
    for (QAction *action : menu->actions())
        if (action->text() == QString::fromUtf8(caption)) {
            action->trigger();
            return;
        }
    // Reached only when no caption matched. The failure is not fatal, so the case goes on and its
    // later checks may fail as well.
    ADD_FAILURE() << "no menu command " << caption;
}

// A host form with a list of two accessory objects, each owned by its element, shown in a
// list view (the accessory and income lists of a building's frame).
struct ListStage {
    // Reverse destruction closes the host form before the data it shows, and the data before the
    // document its objects belong to.
    costuitest::BuildingDocument Doc;
    std::unique_ptr<TQXDataClassObject> HostData;
    std::unique_ptr<costuitest::ListHost> Host;
    TQXDataObject *First = nullptr, *Second = nullptr;

    ListStage()
    {
        HostData = std::make_unique<TQXDataClassObject>(TQXDataClass::FindDataClass("DC_BUDOVA_A_HALA"));
        TQXList *list = HostData->GetList("Prislusenstvi objekty");
        for (const char *name : {"Sklep", "Kůlna"}) {
            auto *element = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_MULTI_ITEM"));
            // The element joins the list before its object is made on it. The loop order fixes the
            // rows: Sklep becomes row 0 and First, Kůlna becomes row 1 and Second.
            list->Insert(element);
            TQXObject *object =
                NewListObject(*element, Doc.Review.get(), Doc.Methodology->Sections.front()->Descriptors.front());
            object->Data.SetString("Name", Utf8ToQX(name));
        }
        First = dynamic_cast<TQXDataObject *>(list->GetItem(0));
        Second = dynamic_cast<TQXDataObject *>(list->GetItem(1));
        // Sets the data the next created form picks up, so nothing else may create a form between
        // this call and CreateForm.
        SetNextFormData(HostData.get(), nullptr);
        Host.reset(CreateForm<costuitest::ListHost>());
        Host->show();
    }

    static TQXObject *ObjectOf(TQXDataObject *element)
    {
        return dynamic_cast<TQXObject *>(element->GetBasic("Object"));
    }
    QPointer<QWidget> OpenSecond()
    {
        // The row number passed here has to match the element: Second sits at index 1 as long as
        // nothing was deleted before it.
        return OpenMultiItemWindow(ObjectOf(Second), Host->View, 1, Host.get());
    }
    void DeleteRow(int row)
    {
        // Makes the row current first, since the key press carries no row of its own.
        Host->View->setCurrentItem(Host->View->topLevelItem(row));
        QTest::keyClick(Host->View, Qt::Key_Delete);
    }
};

// The cost page of a section in a window of the document, on its hall object (the page's
// variant changed, so the object is the document's).
struct PageStage {
    costuitest::BuildingDocument Doc;
    std::unique_ptr<TQXObject> Other;
    std::unique_ptr<TFObjekt4Multi> Host;
    TQXObject *Object = nullptr;

    PageStage()
    {
        // The host window gets an object of its own, so removing the page's object later does not
        // take the host's object with it.
        Other.reset(Doc.NewObject("Jiný"));
        TFObjekt4Multi::SetPendingObject(Other.get());
        Host.reset(CreateForm<TFObjekt4Multi>());
        Host->resize(1100, 760);
    }
    QPointer<QWidget> Open()
    {
        auto *page = dynamic_cast<TFVecnaTrh *>(CreateBQVecnaPage(Host.get(), Host->QXPanel1));
        if (!page)
            return nullptr;
        // Switching to variant 1 as a user change, then adopting the edited object, makes the page
        // work on an object of the document. Object is read after that, since it is the one the
        // cases remove.
        page->FHeaderFrame1QXSelection2ChangeData(1, false);
        page->AdoptEditedObject();
        Object = page->Method()->Object;
        return page;
    }
    // Looks the method up anew on each call, so after a replacement it returns the new method and
    // not the one the page was opened on.
    TQXMethod *Method() const { return Object->GetMethod(0); }
};

}  // namespace

TEST(LifetimesTest, ObjectWindowClosesBeforeItsObjectLeavesByEveryPath)
{
    using S = SummaryStage;
    const auto hala = [](S &s) { return OpenFromRow(s.Buildings(), s.Hala); };
    // A case gives a name, a function that opens the window, the act that takes the target away,
    // and a check for afterwards or null where there is nothing more to compare.
    const std::vector<LifetimeCase<S>> cases = {
        {"Delete in the list", hala,
         [](S &s) {
             Focus(s.Buildings(), s.Hala);
             QTest::keyClick(s.Buildings(), Qt::Key_Delete);
         },
         [](S &s) { EXPECT_EQ(s.Doc.Review.GetObjectCount(), 1); }},
        {"\"Odstranit objekt\"", hala,
         [](S &s) {
             Focus(s.Buildings(), s.Hala);
             Choose(s.Buildings()->BuildContextMenu(), "Odstranit objekt");
         },
         [](S &s) { EXPECT_EQ(s.Doc.Review.GetObjectCount(), 1); }},
        {"\"Vyjmout objekt\"", hala,
         [](S &s) {
             Focus(s.Buildings(), s.Hala);
             Choose(s.Buildings()->BuildContextMenu(), "Vyjmout objekt");
         },
         [](S &s) { EXPECT_EQ(s.Doc.Review.GetObjectCount(), 1); }},
        {"a change of kind rebuilds the methods", hala,
         [](S &s) { s.Hala->SetSection(s.Doc.Review.Methodology->FindSectionByGroup("SG_OSTATNI")); }, nullptr},
        {"freed by code that announced nothing", hala,
         [](S &s) { delete s.Doc.Review.Objects()->Extract(static_cast<TQXBasic *>(s.Hala)); }, nullptr},
        {"take-over replaces the future objects",
         [](S &s) { return OpenFromRow(s.FutureOthers(), s.OldWell); }, [](S &s) { s.TakeOver(); },
         [](S &s) {
             // the replaced object waits in the undo item and comes back whole
             EXPECT_EQ(costtest::FutureNames(s.Doc.Review), (std::vector<std::string>{"Studna"}));
             // Undo has to bring back the very same object, not a copy, which is why the pointer
             // is compared with OldWell below as well as the name.
             s.Stack.Undo();
             EXPECT_EQ(costtest::FutureNames(s.Doc.Review), (std::vector<std::string>{"Stará studna"}));
             EXPECT_EQ(s.Doc.Review.GetObject(0, true), s.OldWell);
         }},
        {"undo of a take-over",
         [](S &s) {
             // The take-over runs before the window opens, so the window holds the replacement
             // object, the one that undo removes.
             s.TakeOver();
             return OpenFromRow(s.FutureOthers(), s.Doc.Review.GetObject(0, true));
         },
         [](S &s) { s.Stack.Undo(); },
         [](S &s) { EXPECT_EQ(costtest::FutureNames(s.Doc.Review), (std::vector<std::string>{"Stará studna"})); }},
        {"redo of a take-over",
         [](S &s) {
             // After take-over and undo OldWell is back in the list. The window opened on it then
             // has to close when redo removes it a second time.
             s.TakeOver();
             s.Stack.Undo();
             return OpenFromRow(s.FutureOthers(), s.OldWell);
         },
         [](S &s) { s.Stack.Redo(); },
         [](S &s) { EXPECT_EQ(costtest::FutureNames(s.Doc.Review), (std::vector<std::string>{"Studna"})); }},
    };
    RunCases(cases);
}

TEST(LifetimesTest, ListItemWindowClosesBeforeItsElementOrHostGoes)
{
    using S = ListStage;
    const auto second = [](S &s) { return s.OpenSecond(); };
    const std::vector<LifetimeCase<S>> cases = {
        {"Delete of its row in the host list", second, [](S &s) { s.DeleteRow(1); },
         [](S &s) { EXPECT_EQ(s.HostData->GetList("Prislusenstvi objekty")->GetSize(), 1); }},
        {"the host's list rebuilt (a variant change)", second,
         [](S &s) { s.HostData->GetList("Prislusenstvi objekty")->Clear(); }, nullptr},
        {"the host frame rebuilt (a method change): the element keeps the result", second,
         [](S &s) {
             // The name is changed on the object, while the check reads it from the element. It
             // can match only if closing the window wrote the result back after the list view was
             // deleted.
             S::ObjectOf(s.Second)->Data.SetString("Name", "Dílna"_cz);
             delete s.Host->View;
             QApplication::processEvents();
         },
         [](S &s) { EXPECT_EQ(QXToUtf8(s.Second->GetString("Name")), "Dílna"); }},
        {"the host window closed", second,
         [](S &s) {
             s.Host->CloseWindow();
             // Deferred deletions are sent explicitly, because processEvents may leave them
             // pending. The host is gone after this, so release() keeps the unique_ptr from
             // deleting it a second time.
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             s.Host.release();
             // the window follows its host's list once the host is gone
             QApplication::processEvents();
         },
         nullptr},
    };
    RunCases(cases);
}

TEST(LifetimesTest, CostPageShowsTheMethodThatReplacedItsOwn)
{
    using S = PageStage;
    const auto open = [](S &s) { return s.Open(); };
    // the page edits the object's new method through a new frame, and its commands work on it
    const auto showsNewMethod = [](S &s, QWidget *window) {
        auto *page = dynamic_cast<TFVecnaTrh *>(window);
        ASSERT_TRUE(page);
        // Comparing with the object's present method, and the frame's data with that method's
        // data, proves that nothing still points into the freed one.
        ASSERT_EQ(page->Method(), s.Method());
        auto *frame = dynamic_cast<TFBuildingCostFrame *>(page->MethodFrame());
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->GetData(), &s.Method()->Data);
        page->QXButton1Click();
        page->FHeaderFrame1QXSelection2ChangeData(1, false);
        // The variant change can rebuild the frame, so the pointer is fetched again and not
        // reused.
        frame = dynamic_cast<TFBuildingCostFrame *>(page->MethodFrame());
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->GetData(), &s.Method()->Data);
        EXPECT_EQ(frame->GetBuildingKind(), 1);
    };
    // In these cases the page stays open, so the last function receives the window and examines
    // it.
    const std::vector<LifetimeCase<S>> cases = {
        {"a method change gives the object a new method", open,
         [](S &s) { s.Object->SetSingleMethod(s.Method()->Descriptor, s.Method()->Variant); }, nullptr,
         showsNewMethod},
        {"a change of kind rebuilds the object's methods", open,
         [](S &s) { s.Object->SetSection(s.Doc.Methodology->Sections.front()); }, nullptr, showsNewMethod},
        {"the object leaves the document", open,
         [](S &s) { delete s.Doc.Review->Objects()->Extract(static_cast<TQXBasic *>(s.Object)); }, nullptr,
         [](S &, QWidget *window) {
             // the page keeps its header and has nothing to value
             auto *page = dynamic_cast<TFVecnaTrh *>(window);
             ASSERT_TRUE(page);
             EXPECT_EQ(page->Method(), nullptr);
             EXPECT_EQ(page->MethodFrame(), nullptr);
             // Both commands run with no method behind the page; reaching the end without a
             // sanitizer report is the check.
             page->QXButton1Click();
             page->FHeaderFrame1QXSelection2ChangeData(0, false);
         }},
    };
    RunCases(cases);
}

TEST(LifetimesTest, ListItemWindowWritesBackToItsElementAfterAnEarlierRowWent)
{
    // "Chcete chybu hned napravit?": no
    TQXMessageSinkGuard sink([](const TQXString &, const TQXString &, unsigned flags) {
        // The low four bits of the flags hold the button set. Yes/no questions get "no", so the
        // window closes without stopping to correct an error, and other boxes get their default
        // button.
        return (flags & 0x0F) == MB_YESNO ? IDNO : QXDefaultButton(flags);
    });
    ListStage stage;
    QPointer<TFObjekt4Multi> window = OpenMultiItemWindow(ListStage::ObjectOf(stage.Second), stage.Host->View, 1,
                                                          stage.Host.get());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Element(), stage.Second);
    // Row 0 goes, so Second moves from index 1 to 0. The window has to keep following its element
    // and not the row number it was opened with.
    stage.DeleteRow(0);
    ASSERT_TRUE(window) << "another element went";
    ListStage::ObjectOf(stage.Second)->Data.SetString("Name", "Dílna"_cz);
    // Leaves the window through its side bar. The deferred deletion is then sent, so the QPointer
    // below can be seen to turn null.
    window->SideBarItemClick(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    TQXList *list = stage.HostData->GetList("Prislusenstvi objekty");
    ASSERT_EQ(list->GetSize(), 1);
    // Sklep was deleted, so item 0 is Second. The new name must show both in the element and in
    // the host's row.
    EXPECT_EQ(QXToUtf8(dynamic_cast<TQXDataObject *>(list->GetItem(0))->GetString("Name")), "Dílna");
    EXPECT_EQ(stage.Host->View->topLevelItem(0)->text(0).toStdString(), "Dílna");
}

TEST(LifetimesTest, SheetOfAFormWhoseDataWentFindsNoList)
{
    ListStage stage;
    auto *sheet = new TQXSheet(stage.Host.get(), "Prislusenstvi objekty");
    // Makes sure the sheet found its list at first; otherwise the null expected after the data
    // goes would prove nothing.
    ASSERT_NE(sheet->Model().List(), nullptr);
    // the form's data goes while the form stays open (its document closed under it)
    stage.HostData.reset();
    EXPECT_EQ(stage.Host->GetData(), nullptr);
    EXPECT_EQ(sheet->Model().List(), nullptr);
    EXPECT_EQ(stage.Host->View->List(), nullptr);
    // taking the focus reads the list again
    stage.Host->activateWindow();
    // Setting the focus and refreshing both make the sheet look for its list while the form has no
    // data, which must end in an empty sheet and not in a read of freed memory.
    sheet->setFocus();
    sheet->Refresh();
    QApplication::processEvents();
}
