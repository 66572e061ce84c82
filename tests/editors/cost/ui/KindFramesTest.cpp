// The building-kind frames on a display (offscreen): an object window hosts the kind frame of
// its variant, a classification edit recomputes the price through the data-changed hook, a
// variant change recreates the frame, the cascades of the classification controls, the bank's
// additional data and the take-over of the current state.
// VALMERO_FRAME_SHOTS=<folder> saves a picture of each kind frame there.
#include "CostUiTestSupport.h"
#include "BudovyHaly.h"
#include "DecreeTables.h"
#include "KVAElements.h"
#include "MAditional2Frame.h"
#include "MAditionalFrame.h"
#include "MKPFrame.h"
#include "MKPamatkaFrame.h"
#include "MNedostavbaFrame.h"
#include "MVynosAdminFrame.h"
#include "MVPodilFrame.h"
#include "MRadonFrame.h"
#include "MHeaderFrame.h"
#include "MKindFrames.h"
#include "MBytPodlaziFrame.h"
#include "MObjekt4Multi.h"
#include "MOpotrebeniFrame.h"
#include "MOstatniStavbyFrame.h"
#include "MPodlaziFrame.h"
#include "MPristavbyFrame.h"
#include "../../../model/ModelDoubles.h"
#include "Posudek.h"
#include "QXButton.h"
#include "QXCheckBox.h"
#include "QXComboBox.h"
#include "QXComDef.h"
#include "QXConsistList.h"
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
#include "QXWinControl.h"
#include "QuickValues.h"
#include "RPForm.h"
#include "QXRichText.h"
#include "RichTextTyping.h"
#include "ScriptedDialogs.h"
#include "Rules.h"
#include "SheetColumns.h"
#include "ShellRegistry.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using costuitest::Shot;

// The document data of the test methodologies: the model's test document with the position
// coefficient K5 the house prices read.
DataItem KindReviewItems[] = {
    {"Objects", QX_BUNDLE, "TQXObject", 0, 0, true, nullptr},
    {"ObjectsF", QX_BUNDLE, "TQXObject", 0, 0, true, nullptr},
    {"Druh casti", QX_BYTE, {}, 0, 0, true, nullptr},
    {"Koeficient K5", QX_DOUBLE, {}, 0, 0, true, nullptr},
    {},
};
// The class is a function-local static, so it is built on the first call and keeps one address for
// the whole run. The methodologies below store that address, which is why it is handed out by
// reference and not built once per document.
TQXDataClass &KindReviewClass()
{
    static TQXDataClass cls("DC_KIND_UI_REVIEW", 0, KindReviewItems);
    return cls;
}

// GoogleTest runs the SetUp of a global environment before the first test. The doubles register
// their data classes first and this document class follows, so that order holds whichever test is
// filtered to run.
struct KindRegistryAfterDoubles : ::testing::Environment {
    void SetUp() override
    {
        doubles::RegisterDataClasses();
        KindReviewClass();
    }
};
// The initializer runs at static initialization, before main can start the tests. GoogleTest takes
// ownership of the environment and deletes it, so the pointer is never deleted here; nothing reads
// it either, hence the attribute.
[[maybe_unused]] auto *const kindRegistryOrder = ::testing::AddGlobalTestEnvironment(new KindRegistryAfterDoubles);



// What the program's hook does: the active method is computed again.
TQXMethod *gActive = nullptr;
// Result of the last computation made through the hook. It keeps its value between tests, so a
// test that compares prices sets it to 0 or triggers a computation of its own first.
double gPrice = 0;
// The partial figures of the same computation. The income test reads CenaBezUprav from here,
// because the total alone does not show the add-on.
TQuickValues gValues;
int gRecomputeCalls = 0;
// Installed as the data-changed hook by the fixture. The component that reports the change is
// ignored: whatever control was edited, the whole of gActive is computed.
void Recompute(TQXComponent *)
{
    // Counted before the check of gActive, so a test can count notifications without computing
    // anything by leaving gActive null.
    ++gRecomputeCalls;
    if (gActive) {
        // Calc gets a fresh value set each time, so no figure of the previous run can survive into
        // the one being compared.
        gValues = TQuickValues();
        gPrice = gActive->Calc(gValues);
    }
}

// A document whose methodology values buildings by the kind variants of one edition.
struct KindDocument {
    // Borrowed from the static map in the constructor, so it outlives the document and is never
    // deleted here.
    TQXMReview *Methodology = nullptr;
    // Declared before Objects and therefore destroyed after them: each object made by NewObject
    // keeps a raw pointer to this review.
    std::unique_ptr<TQXReview> Review;
    // Owns the objects through pointers, so an address returned earlier stays valid when the
    // vector grows. A test may release an entry to hand the object over to the review, as the
    // future-building test does.
    std::vector<std::unique_ptr<TQXObject>> Objects;

    // D is the decree index, with bit 0x80 set for the bank's index, and type is the methodology
    // type. Two documents with the same pair share one methodology but have separate reviews, so
    // data entered in one test does not reach the next.
    KindDocument(uint8_t D, uint32_t type)
    {
        costuitest::LoadRulesAndFrames();
        doubles::RegisterDataClasses();
        // D 13 with type 141 gives KIND_UI_13_141, while the bank's index 141 with the same type
        // gives KIND_UI_141_141. Both parts are needed, because tests combine one type with
        // several decrees.
        const std::string id = "KIND_UI_" + std::to_string(D) + "_" + std::to_string(type);
        // the registry is not asked to free them: the methodologies live to the end of the run
        static std::map<std::string, TQXMReview *> made;
        // operator[] inserts a null pointer for an unknown id, so the null check below tells a
        // first use from a repeated one. The built methodology is stored under the same key at the
        // end of the branch.
        Methodology = made[id];
        if (!Methodology) {
            auto *desc = new TQXMethodDesc(D, (id + "_MD").c_str(), "Věcná hodnota"_cz, nullptr);
            desc->DefaultUsed = true;
            // The order fixes the indexes the tests pass to NewObject: 0 house, 1 cottage, 2
            // garage, 3 minor building, 4 building, 5 hall, 6 to 8 the flats in a house, building
            // and hall, 9 the non-residential unit. Insert a new variant at the end, or the tests
            // will open other kinds than they expect.
            for (const char *variant : {"Domek", "Chata", "Garáž"_cz, "Vedlejsi stavba", "Budova", "Hala", "Byt domek",
                                        "Byt v budově"_cz, "Byt v hale", "Nebytová jednotka v budově"_cz})
                desc->AddVariant(TQXRegReviewHierarchy::FindVariant(variant), variant, "");
            auto *section = new TQXMSection((id + "_OBJ").c_str(), "SG_OBJEKTY", "Objekty", "");
            section->Descriptors = {desc};
            Methodology = new TQXMReview(type, id.c_str(), "Test", "", nullptr, nullptr);
            // DataClass and DefaultData are built on the same class, the one that contains the
            // Koeficient K5 item set on the review below.
            Methodology->DataClass = &KindReviewClass();
            Methodology->DefaultData = std::make_unique<TQXDataClassObject>(&KindReviewClass());
            Methodology->Sections.push_back(section);
            made[id] = Methodology;
        }
        // Made anew for every document, even when the methodology comes from the map. K5 is then
        // set on this review's own data, so the shared methodology keeps its defaults.
        Review = std::make_unique<TQXReview>(Methodology);
        Review->Data.SetDouble("Koeficient K5", 1.0);
    }

    // A family house of 550 m3.
    TQXObject *NewHouse()
    {
        // Variant 0 is the family house. Its volume list gets one line whose OP is the expression
        // 550, so the house has a volume to be priced from before any window opens. Tests that
        // type the volume themselves start from NewObject(0) instead.
        TQXObject *house = NewObject(0);
        auto *volume = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_OP"));
        volume->SetExpression("OP", TQXExpression("550"));
        house->GetMethod(0)->Data.GetList("OP")->Insert(volume);
        return house;
    }
    // An object of the variant (index in the list above), held by the test.
    TQXObject *NewObject(int variant)
    {
        // The object is owned by Objects at once, and the raw pointer returned is valid as long as
        // that entry is kept or until the object is handed on.
        Objects.push_back(std::make_unique<TQXObject>());
        TQXObject *object = Objects.back().get();
        // The review and the section are set before the method is created, so the method starts on
        // an object that already knows its document.
        object->Review = Review.get();
        object->SetSection(Methodology->Sections.front());
        TQXMethodDesc *desc = Methodology->Sections.front()->Descriptors.front();
        // The index goes straight into the descriptor's variant vector without a range check, so
        // callers must stay within 0 to 9.
        object->SetSingleMethod(desc, desc->Variants[static_cast<size_t>(variant)]);
        return object;
    }
};

// Each test gets its own message sink, window and hook setup, but the hook counter and the active
// method are file-wide, so the constructor and the destructor have to reset them. A test makes a
// KindDocument, opens one of its objects with Open, and calls Activate before it types.
struct KindFramesTest : ::testing::Test {
    KindFramesTest()
        : Sink([this](const TQXString &text, const TQXString &caption, unsigned flags) {
              // Each message is recorded as caption, colon and text and answered with its default
              // button, so no message box can stop the unattended run. A test that expects silence
              // checks that Boxes is empty.
              Boxes.push_back(QXToUtf8(caption) + ": " + QXToUtf8(text));
              return QXDefaultButton(flags);
          })
    {
        // The counter is static and would otherwise carry the calls of the previous test. Tests
        // that count exactly still set it to 0 right before the edit, since opening and filling a
        // frame may call the hook too.
        gRecomputeCalls = 0;
        gActive = nullptr;
        Globals->DataChangedHook = &Recompute;
    }
    ~KindFramesTest() override
    {
        // The destructor body runs before the members are destroyed, so the window is torn down
        // with no hook set. gActive points into a document local to the test body, which is gone
        // by now, so it must not be used again.
        Globals->DataChangedHook = nullptr;
        gActive = nullptr;
    }

    // The object's window, its frame laid out; closed by the test's end.
    TFBuildingKindFrame *Open(TQXObject *object)
    {
        // reset receives the new window already built, so the old one is still open while the new
        // one is created and is closed right after. Tests that want the old window gone first call
        // Window.reset() themselves.
        Window.reset(OpenMultiItemWindow(object, nullptr, -1, nullptr));
        Window->resize(1100, 800);
        // Null when the window hosts a frame of another family, which the tests catch with an
        // ASSERT. The pointer belongs to the window and is stale once the window is reset or a
        // variant change has recreated the frame.
        return dynamic_cast<TFBuildingKindFrame *>(Window->MethodFrame());
    }
    // The window shown and active, for typing.
    void Activate()
    {
        // Key events are sent to QApplication::focusWidget(), which is null without an active
        // window. Every test that types therefore calls this before it moves the focus.
        Window->show();
        Window->activateWindow();
        Settle();
    }
    static void Settle()
    {
        // Handlers may post further events, such as a layout after a resize or a focus change
        // after a key. Several passes let those follow-ups run as well before the test reads
        // positions or texts.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // "Přidat objekt" on the frame's "Ostatní stavby" tab, as the user adds one.
    TQXListView *AddOtherBuilding(TFBuildingKindFrame *frame)
    {
        // The window has to be active and the page current before the list can take the focus and
        // the Return key. The list must still be empty when this is called, because item 0 is
        // taken for the add line.
        Activate();
        frame->QXPageControl1->setCurrentIndex(1);
        Settle();
        TQXListView *others = frame->FOstatniStavbyFrame1->QXListView1;
        // After the first object has been added its row comes first and the add line follows, so
        // item 0 would then be the object and Return would act on it.
        EXPECT_EQ(others->topLevelItemCount(), 1) << "the add line alone";
        others->setCurrentItem(others->topLevelItem(0));
        others->setFocus();
        QTest::keyClick(others, Qt::Key_Return);
        Settle();
        return others;
    }
    // A structure's age and lifetimes, as the wear panel takes them.
    static void SetWear(TQXMethod *method)
    {
        // The three values agree with each other: 10 years of age and 40 remaining make a total of
        // 50. They are written to the data directly, without going through the wear controls.
        method->Data.SetWord("Opotrebeni.Stari", 10);
        method->Data.SetWord("Opotrebeni.Dalsi zivotnost", 40);
        method->Data.SetWord("Opotrebeni.Celkova zivotnost", 50);
    }
    // Text typed into the focused widget, then a key.
    static void Type(const char *text, Qt::Key then = Qt::Key_Tab)
    {
        // The focused widget is asked for again before the closing key, since the typed characters
        // may have opened an editor that took the focus. The closing key, Tab by default, leaves
        // the field and so commits the text.
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(text));
        QTest::keyClick(QApplication::focusWidget(), then);
        Settle();
    }

    TQXMessageSinkGuard Sink;
    // Filled by the sink's lambda in the order the messages come, one string per message.
    std::vector<std::string> Boxes;
    // Owns the window under test. Windows the program opens on its own, such as that of an added
    // other building, are not held here and have to be deleted by the test that caused them.
    std::unique_ptr<TFObjekt4Multi> Window;
};

// Converts to a UTF-8 std::string, so a value can be compared with a plain literal and a failure
// prints readable text.
std::string Text(TQXDataObject &data, const char *item)
{
    return QXToUtf8(data.GetString(item));
}

}  // namespace

// One house is followed through three stages that build on each other: the frame as opened under
// edition 13, edits of its classification, and the switch of the same method to the cottage
// variant. Later stages rely on the data the earlier ones left.
TEST_F(KindFramesTest, FamilyHouseWindowHostsItsFrameAndRecomputesOnClassification)
{
    KindDocument doc(13, 141);
    TQXObject *house = doc.NewHouse();
    TQXMethod *method = house->GetMethod(0);

    TFBuildingKindFrame *frame = Open(house);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(dynamic_cast<TFDomekFrame *>(frame));
    EXPECT_EQ(frame->GetBuildingKind(), KIND_DOMEK);
    EXPECT_EQ(frame->GetData(), &method->Data);
    // The size shows that opening the house has filled its equipment list. The same list is
    // checked again after the variant change, where it must have 22 lines.
    EXPECT_EQ(method->Data.GetList("Vybaveni")->GetSize(), 26);
    // edition 13: the row type goes, no monument, radon; the floors are counted areas
    EXPECT_TRUE(frame->Selection(3)->isHidden());
    EXPECT_TRUE(frame->FKPamatkaFrame1->isHidden());
    EXPECT_FALSE(frame->FRadonFrame1->isHidden());
    EXPECT_EQ(frame->FKPFrame1->Layout.Mode, 100);
    EXPECT_EQ(frame->FloorsMode, 3);
    EXPECT_EQ(frame->IncomeMode, 0);
    EXPECT_EQ(frame->QXPageControl1->indexOf(frame->OtherBuildingsPage), 1);
    EXPECT_FALSE(frame->QXPageControl1->isTabVisible(1));

    gActive = method;
    TQuickValues values;
    // Computed directly and not through the hook, so gPrice stays untouched until the selection
    // changes. The later comparison therefore shows that the hook did run with the new wall type.
    const double before = method->Calc(values);
    ASSERT_GT(before, 0);
    // a wooden house costs less than a brick one
    frame->Selection(2)->Choose(3);
    // In the house's wall list the ids run from 0 for brick to 3 for wood, and the stored byte is
    // that id.
    EXPECT_EQ(method->Data.GetByte("D konstrukce"), 3);
    EXPECT_GT(gRecomputeCalls, 0);
    EXPECT_GT(gPrice, 0);
    EXPECT_NE(gPrice, before);
    Shot(Window.get(), "kind_domek");

    // a flat roof hides the attic line and the frame keeps "Podkrovi" (the computation of
    // edition 13 is what drops it)
    gActive = nullptr;
    // gActive was cleared just before, so the hook merely counts. With an active method the
    // selection of the flat roof would start the computation, which drops Podkrovi, and the check
    // of the frame's own behaviour would fail.
    method->Data.SetByte("Podkrovi", 2);
    // Id 1 of the roof list is the flat roof and id 0 the sloping one. The attic selection and its
    // label are hidden together, and going back to 0 shows the selection again.
    frame->Selection(1)->Choose(1);
    EXPECT_TRUE(frame->Selection(6)->isHidden());
    EXPECT_TRUE(frame->SelectionLabel(6)->isHidden());
    EXPECT_EQ(method->Data.GetByte("Podkrovi"), 2);
    frame->Selection(1)->Choose(0);
    EXPECT_FALSE(frame->Selection(6)->isHidden());

    // the variant change recreates the frame for the cottage
    Window->VarSelectionChangeData(1, false);
    // The variant change has replaced the frame, so the pointer held until now is no longer usable
    // and the window is asked for the new one.
    auto *cottage = dynamic_cast<TFChataFrame *>(Window->MethodFrame());
    ASSERT_TRUE(cottage);
    EXPECT_EQ(cottage->GetBuildingKind(), KIND_CHATA);
    // The method object is the same as before the change; its equipment list went from the 26
    // lines of the house to the 22 of the cottage.
    EXPECT_EQ(method->Data.GetList("Vybaveni")->GetSize(), 22);
}

namespace {

// A list as the selection offers it: "id text" per entry, "[caption" and "]" around a group.
std::vector<std::string> Offered(TQXSelection *selection)
{
    // A null selection gives an empty vector. A frame that lacks an expected selection thus fails
    // the comparison with a readable message and does not crash the run.
    std::vector<std::string> out;
    const SelItem *item = selection ? selection->Params() : nullptr;
    // Some selections have no list until their OnSetParams handler supplies one. The handler is
    // called here as the control would do it, and Params is then read a second time.
    if (!item && selection && selection->OnSetParams) {
        selection->OnSetParams(selection);
        item = selection->Params();
    }
    // The table has no length; SEL_TABLE_END closes it. A group adds a line with its caption and a
    // closing bracket, so both the order and the nesting of entries take part in the comparison.
    for (; item && item->id != SEL_TABLE_END; ++item) {
        // An entry may have no text, for example at the end of a group, and a null pointer must
        // not reach the string conversion.
        const std::string text = item->text ? QXToUtf8(TQXString(item->text)) : "";
        if (item->id == SEL_GROUP_BEGIN)
            out.push_back("[" + text);
        else if (item->id == SEL_GROUP_END)
            out.push_back("]");
        else
            out.push_back(std::to_string(item->id) + " " + text);
    }
    return out;
}

// Entries numbered from 0, as the decree's lists are.
std::vector<std::string> Numbered(std::initializer_list<const char *> texts)
{
    // The size before each insertion is the id of the next entry, so the first text becomes "0
    // ..." and the second "1 ...". Lists with gaps or groups in their ids need their extra rows
    // written out.
    std::vector<std::string> out;
    for (const char *text : texts)
        out.push_back(std::to_string(out.size()) + " " + text);
    return out;
}

}  // namespace

// Every decree edition offers its own classification lists in each kind's frame, entries and
// order as the decree gives them; opening documents of other editions in between changes none.
TEST_F(KindFramesTest, ClassificationListsFollowTheDocumentsEdition)
{
    // Expected for editions 1 and 2. The decree has no letter Q, but the ids have no gap: P is 15,
    // R is 16 and S is 17.
    const std::vector<std::string> purposes12 = Numbered(
        {"A. zdravotní péče a služby", "B. komunální služby", "C. výuka a výchova", "D. věda, osvěta a kultura",
         "E. tělovýchova", "F. řízení a administrativa", "G. společné ubytování a rekreace",
         "H. obchod a společné stravování", "I. sociální péče", "J. domy bytové typové", "K. domy bytové netypové",
         "L. výrobní, pro průmysl, speciální", "M. výrobní pro energetiku",
         "N. vodohospodářské, čistírenské a úpravy vod", "O. zemědělská výroba a chov", "P. doprava a spoje",
         "R. garážování, opravy a údržba", "S. skladování a úprava produktů"});
    // Expected for editions 3 to 7. It has the same 18 ids as the older list with other texts, so
    // an edition that got the wrong table shows up in the wording alone.
    const std::vector<std::string> purposes37 = Numbered(
        {"A. zdravotní péče", "B. komunální služby a osobní hygiena", "C. školy", "D. kulturní účely",
         "E. tělocvičny", "F. služby a administrativa", "G. hotely a ubytovny", "H. obchod (společné stravování)",
         "I. sociální péče", "J. domy vícebytové (typové)", "K. domy vícebytové (netypové)", "L. průmysl",
         "M. výrobní pro energetiku", "N. vodní hospodářství", "O. rostlinná a živočišná produkce",
         "P. doprava a spoje", "R. garážování (oprava a údržba)", "S. skladování a manipulace"});
    // From edition 8 the list gains one entry. Its id 18 is written out, since Numbered was
    // already applied to the first 18.
    std::vector<std::string> purposes8 = purposes37;
    purposes8.push_back("18 Z. skladování a úprava zemědělských produktů");
    // The list of non-residential units from edition 11. It starts with ids 0 to 8 of the ordinary
    // purposes, A to I, which stay plain entries.
    std::vector<std::string> parking(purposes8.begin(), purposes8.begin() + 9);
    // Entries J and K become groups: each offers its ordinary id, 9 or 10, and a second one for
    // parking spaces, 19 or 20. The ids in the list are therefore not in ascending order.
    for (const char *row : {"[J. domy vícebytové (typové)", "9 J. domy vícebytové (typové)",
                            "19 J. domy vícebytové (typové) - garážová stání", "]", "[K. domy vícebytové (netypové)",
                            "10 K. domy vícebytové (netypové)", "20 K. domy vícebytové (netypové) - garážová stání",
                            "]"})
        parking.push_back(row);
    // Copying resumes at position 11, since 9 and 10 were replaced by the two groups. The rest
    // runs from L, id 11, to Z, id 18.
    parking.insert(parking.end(), purposes8.begin() + 11, purposes8.end());
    // Halls have their own purposes with ids 0 to 12, in this wording for editions 1 and 2. The
    // list after it has the same 13 ids in the wording used from edition 3 on.
    const std::vector<std::string> halls12 = Numbered(
        {"A. věda, osvěta a kultura", "B. tělovýchova", "C. obchod a společné stravování",
         "D. občanská výstavba ostatní", "E. výrobní bez jeřábových drah", "F. výrobní s jeřábovými drahami",
         "G. výrobní pro energetiku", "H. pro dopravu a spoje", "I. pro garážování, opravy a údržbu",
         "J. skladování mimo zemědělské", "K. skladování zemědělských produktů", "L. zemědělská výroba živočišná",
         "M. vodohospodářské, čistírenské a úpravy vod"});
    const std::vector<std::string> halls = Numbered(
        {"A. kulturní účely", "B. tělocvičny", "C. obchod, prodejny (společné stravování)",
         "D. ostatní jinde neuvedené", "E. průmysl (bez jeřábových drah)", "F. průmysl s jeřábovými drahami",
         "G. výrobní pro energetiku", "H. pro dopravu a spoje", "I. garáže (opravy, údržba)",
         "J. skladování a manipulace", "K. skladování a úprava zemědělských produktů", "L. živočišná produkce",
         "M. vodní hospodářství (čistírenské a úpravy vod)"});
    // Shared by buildings, halls and the units in them, and the same for every edition tested.
    const std::vector<std::string> structural = Numbered(
        {"zděná", "monolitická betonová tyčová", "monolitická betonová plošná", "montovaná z dílců betonových tyčových",
         "montovaná z dílců betonových plošných", "montovaná z prostorových buněk", "kovová",
         "dřevěná na bázi dřevní hmoty"});
    const std::vector<std::string> houseWalls =
        Numbered({"zděná", "železobetonová monolitická", "železobetonová montovaná", "dřevěná"});
    const std::vector<std::string> cottageWalls =
        Numbered({"zděná v tl. nad 15 cm", "dřevěná srubová", "dřevěná oboustranně obíjená, zdivo tl. do 15 cm",
                  "montovaná na bázi dřevní hmoty", "dřevěná jednostranně obíjená"});
    const std::vector<std::string> garageWalls = Numbered({"zděná nebo železobetonová", "kovová, plechová"});
    const std::vector<std::string> minorWalls =
        Numbered({"zděná tl. nad 15 cm", "dřevěná oboustranně obitá, zdivo tl. do 15 cm",
                  "dřevěná jednostranně obíjená nebo kovová", "přístřešky"});
    const std::vector<std::string> rows = Numbered({"neřadový", "řadový vnitřní", "řadový krajový"});
    const std::vector<std::string> roofs5 = Numbered({"se sklonitou střechou", "s plochou střechou"});
    const std::vector<std::string> roofs6 = Numbered({"se šikmou nebo strmou střechou", "s plochou střechou"});
    const std::vector<std::string> storeys =
        Numbered({"s jedním nadzemním podlažím", "se dvěma nadzemními podlažími"});
    const std::vector<std::string> cellars =
        Numbered({"nepodsklepená nebo podsklepená do poloviny 1.nadz. podlaží", "podsklepená"});
    const std::vector<std::string> attics =
        Numbered({"nemá podkroví", "má podkroví do 1/3 zastavěné plochy 1.nadz. podlaží",
                  "má podkroví nad 1/3 do 2/3 zast. pl. 1.nadz. podlaží",
                  "má podkroví nad 2/3 zastavěné plochy 1.nadz. podlaží"});
    const std::vector<std::string> roofFrames =
        Numbered({"neumožňující zřízení podkroví", "umožňující zřízení podkroví"});

    // variant positions of the test document
    enum { DOMEK, CHATA, GARAZ, VEDLEJSI, BUDOVA, HALA, BYT_DOMEK, BYT_BUDOVA, BYT_HALA, NEBYT_BUDOVA };
    using Lists = std::map<int, std::vector<std::string>>;  // by selection number
    // Gives the expected lists by selection number. The caller passes the edition without the
    // bank's bit, so decree 141 is judged as edition 13. Selections missing from the map are not
    // checked.
    const auto expected = [&](int variant, int e) -> Lists {
        const std::vector<std::string> &purposes = e <= 2 ? purposes12 : e <= 7 ? purposes37 : purposes8;
        const std::vector<std::string> &hallPurposes = e <= 2 ? halls12 : halls;
        switch (variant) {
        case BUDOVA:
        case BYT_BUDOVA:
            return {{1, purposes}, {2, structural}};
        case NEBYT_BUDOVA:
            // The boundary is at 11: under edition 10 the non-residential unit still offers the
            // ungrouped purposes. Ordinary buildings and flats in buildings keep the ungrouped
            // list in every edition.
            return {{1, e >= 11 ? parking : purposes}, {2, structural}};
        case HALA:
        case BYT_HALA:
            return {{1, hallPurposes}, {2, structural}};
        case DOMEK:
        case BYT_DOMEK:
            // The wording of the sloping roof changes between editions 5 and 6, while its id stays
            // 0. The remaining five lists of a house do not depend on the edition.
            return {{1, e <= 5 ? roofs5 : roofs6}, {2, houseWalls}, {3, rows},
                    {4, storeys},                  {5, cellars},    {6, attics}};
        default:
            // The cottage, the garage and the minor building end up here. They differ in the wall
            // list alone and share the cellar, attic and roof-frame lists.
            return {{1, variant == CHATA ? cottageWalls : variant == GARAZ ? garageWalls : minorWalls},
                    {2, cellars},
                    {3, attics},
                    {4, roofFrames}};
        }
    };
    // the bank's index reads its edition's lists
    std::vector<uint8_t> decrees;
    for (uint8_t e = 1; e <= 16; ++e)
        decrees.push_back(e);
    // The bank's index is the edition with bit 0x80 set: 0x80 | 11 is 139 and 0x80 | 13 is 141.
    // Masking with 0x7F gives the edition back, which is how the expected lists are chosen.
    decrees.push_back(0x80 | 11);
    decrees.push_back(0x80 | 13);
    // The editions are opened one after another in one process, ten kinds each. A list stored in a
    // shared table and left over from another edition would therefore appear in a later pass.
    for (const uint8_t D : decrees) {
        // The methodology type follows the edition, so edition 9 gets 137 and edition 13 gets 141,
        // the pairs used by other tests here.
        KindDocument doc(D, 128 + (D & 0x7F));
        for (int variant = DOMEK; variant <= NEBYT_BUDOVA; ++variant) {
            TFBuildingKindFrame *frame = Open(doc.NewObject(variant));
            ASSERT_TRUE(frame) << int(D) << " " << variant;
            for (const auto &[number, list] : expected(variant, D & 0x7F))
                EXPECT_EQ(Offered(frame->Selection(number)), list)
                    << "decree " << int(D) << ", variant " << variant << ", QXSelection" << number;
            // The window is closed before the next object is opened and before the document of
            // this pass goes out of scope.
            Window.reset();
        }
    }
}

// An extension's description offers the store texts of its building's own descriptions.
TEST_F(KindFramesTest, ExtensionDescriptionOffersTheBuildingsTexts)
{
    // The test compares the Context property of two rich-text fields: the building's own
    // description and the one in the dialog of a new extension. Equal numbers mean both offer the
    // same store of texts.
    KindDocument doc(13, 141);
    TFBuildingKindFrame *frame = Open(doc.NewObject(0));
    ASSERT_TRUE(frame);
    ASSERT_TRUE(frame->FPristavbyFrame1);
    Activate();
    const uint building = frame->DescriptionText->property("Context").toUInt();
    // A property that was never set converts to 0. Without this check two missing contexts would
    // compare as equal and the test would pass for nothing.
    ASSERT_NE(building, 0u);
    testsupport::ScriptedDialogs script;
    uint offered = 0;
    // The dialog is answered by the script, so its field has to be read inside the handler, while
    // the form still exists. The handler must be registered before AddLine, which opens the form.
    script.Form<TFPristavbaItem>([&offered](TFPristavbaItem &item) {
        offered = item.QXRichText1->property("Context").toUInt();
        return 0;
    });
    // The box is ticked and its change handler is then called by hand, so the extension sheet is
    // switched on before a line is added to it.
    frame->FPristavbyFrame1->QXCheckBox1->SetChecked(true);
    frame->FPristavbyFrame1->QXCheckBox1ChangeData(true);
    frame->FPristavbyFrame1->QXSheet1->AddLine();
    Settle();
    // No script left over proves that the dialog did open. Otherwise offered would still be 0 for
    // a reason unrelated to the context.
    EXPECT_EQ(script.Unused(), 0u);
    EXPECT_EQ(offered, building);
}

// Starts from a house without floors or volumes, so each list must have exactly one line after its
// add line is used. The edits go through real key events, which exercises the path from the cell
// editor through the method's data to the hook.
TEST_F(KindFramesTest, FamilyHouseFloorsRecomputeThePriceWhileTyping)
{
    KindDocument doc(13, 141);
    TQXObject *house = doc.NewObject(0);
    TQXMethod *method = house->GetMethod(0);
    TFBuildingKindFrame *frame = Open(house);
    ASSERT_TRUE(frame);
    Activate();
    // the floors and the extensions sit in their slots, bound to the method's data, stacked
    TFPodlaziFrameVecna *floorsFrame = frame->FPodlaziFrameVecna1;
    ASSERT_TRUE(floorsFrame);
    ASSERT_TRUE(frame->FPristavbyFrame1);
    // The slot is a panel of the kind frame that holds the sub-frame. When the sub-frame changes
    // its height, the slot takes the same height and everything below it moves, which the position
    // checks here and after the insertion verify.
    EXPECT_EQ(floorsFrame->parentWidget(), frame->FPodlaziFrameSlot);
    EXPECT_EQ(floorsFrame->GetData(), &method->Data);
    EXPECT_EQ(frame->FPristavbyFrame1->GetData(), &method->Data);
    EXPECT_TRUE(floorsFrame->isVisible());
    EXPECT_EQ(floorsFrame->Mode(), 3);
    EXPECT_EQ(frame->FPodlaziFrameSlot->height(), floorsFrame->height());
    EXPECT_EQ(frame->FPodlaziFrameSlot->y(), frame->FPristavbaFrameSlot->y() + frame->FPristavbaFrameSlot->height());
    EXPECT_EQ(frame->HouseTypePanel->y(), frame->FPodlaziFrameSlot->y() + frame->FPodlaziFrameSlot->height());

    // a floor added through the add line; the stack follows the floors' height
    TQXSheet *floors = floorsFrame->QXSheet1;
    const int houseTypeTop = frame->HouseTypePanel->y();
    floors->FocusOnColRow(1, floors->GetLineCnt() - 1);
    Settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
    Settle();
    ASSERT_EQ(method->Data.GetList("Podlazi")->GetSize(), 1);
    EXPECT_GT(frame->HouseTypePanel->y(), houseTypeTop);
    EXPECT_EQ(frame->HouseTypePanel->y(), frame->FPodlaziFrameSlot->y() + frame->FPodlaziFrameSlot->height());

    // its area typed as a formula: the building is computed again and the additional data
    // show the new built-up area
    gActive = method;
    // Reset after the line was added, so the later count covers the typed area alone.
    gRecomputeCalls = 0;
    gPrice = 0;
    floors->FocusOnColRow(Column(floors, "Plocha")->Index(), 0);
    Settle();
    Type("12*10");
    EXPECT_STREQ(ListElement(method->Data.GetList("Podlazi"), 0)->GetExpression("Plocha").ToCharPtr(), "12*10");
    // The formula 12*10 is stored as typed, and its value 120 is what the additional data sum up
    // as the built-up area.
    EXPECT_DOUBLE_EQ(method->Data.GetDouble("AdditionalBQ.Zastavena plocha"), 120);
    EXPECT_GT(gRecomputeCalls, 0);
    EXPECT_EQ(floorsFrame->QXDoubleEdit7->text(), QStringLiteral("120,00"));

    // a volume typed: a larger house costs more
    TQXSheet *volumes = floorsFrame->QXSheet2;
    volumes->FocusOnColRow(1, volumes->GetLineCnt() - 1);
    Settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
    Settle();
    volumes->FocusOnColRow(Column(volumes, "OP")->Index(), 0);
    Settle();
    Type("10*50");
    // Price with a volume of 10*50, that is 500 m3. It is the reference for the same house with
    // 10*60, 600 m3, so the comparison depends on nothing but the volume.
    const double smaller = gPrice;
    EXPECT_GT(smaller, 0);
    // The Tab that closed the first entry moved the selection on, so the cell has to be focused
    // again before the second formula is typed.
    volumes->FocusOnColRow(Column(volumes, "OP")->Index(), 0);
    Settle();
    Type("10*60");
    EXPECT_DOUBLE_EQ(ListElement(method->Data.GetList("OP"), 0)->GetExpression("OP").Evaluate(), 600);
    EXPECT_GT(gPrice, smaller);
    EXPECT_DOUBLE_EQ(method->Data.GetDouble("AdditionalBQ.Obestaveny prostor"), 600);
    EXPECT_EQ(floorsFrame->QXDoubleEdit6->text(), QStringLiteral("600,00"));
    frame->ClassificationBox->ensureWidgetVisible(floorsFrame);
    Settle();
    Shot(Window.get(), "kind_domek_floors");
}

// The house page shows each field of the additional data once, under every edition the layout
// tells apart and under the bank's methodology; every field shown follows the edits.
TEST_F(KindFramesTest, HousePageShowsEachFieldOnceAndEveryShownFieldFollowsTheEdits)
{
    struct Case {
        uint8_t D;
        uint32_t Methodology;
    };
    // Methodology 141 is combined with several editions and 256 stands for the bank. The last case
    // uses decree index 141, which is 0x80 | 13, so the bank's own index is covered besides plain
    // editions.
    const Case cases[] = {{1, 141}, {3, 141}, {6, 141}, {8, 141}, {9, 141},   {10, 141},
                          {11, 141}, {13, 141}, {3, 256}, {8, 256}, {13, 256}, {141, 256}};
    const char *const captions[] = {"Obestavěný prostor:", "Zastavěná plocha:", "Typ domu:", "Garáž:",
                                    "Počet podzemních podlaží / nadzemních podlaží:",
                                    "Podlahová plocha obytná / nebytová:"};
    for (const Case &c : cases) {
        SCOPED_TRACE("D " + std::to_string(c.D) + ", methodology " + std::to_string(c.Methodology));
        KindDocument doc(c.D, c.Methodology);
        TQXObject *house = doc.NewObject(0);
        TQXMethod *method = house->GetMethod(0);
        TFBuildingKindFrame *frame = Open(house);
        ASSERT_TRUE(dynamic_cast<TFDomekFrame *>(frame));
        Activate();
        for (const char *caption : captions) {
            // Labels are counted in the whole frame, since the same caption may exist in several
            // sub-frames of which one is meant to be visible. Both a missing field, 0, and a
            // doubled one, 2, fail.
            int shown = 0;
            for (QLabel *label : frame->findChildren<QLabel *>())
                if (label->isVisibleTo(frame) && label->text() == QString::fromUtf8(caption))
                    ++shown;
            EXPECT_EQ(shown, 1) << caption;
        }

        // the user's edits: garages, house type, a volume
        frame->QXIntEdit7->setFocus();
        Settle();
        // Ctrl+A selects what the field already holds, so the typed 2 replaces it. Without it the
        // digit would be added to the old number.
        QTest::keyClick(frame->QXIntEdit7, Qt::Key_A, Qt::ControlModifier);
        Type("2");
        EXPECT_EQ(method->Data.GetDword("AdditionalBQ.Garaz"), 2u);
        // a new house shows no type until one is chosen; choosing the first type takes it
        EXPECT_TRUE(method->Data.GetString("AdditionalBQ.Typ domku").IsEmpty()) << "opening the page wrote the type";
        EXPECT_EQ(frame->QXSelection11->text(), QString()) << "nothing is chosen on a new house";
        // Chooses the id the item already holds. The choice must still write the text, because on
        // a new house the id has its default while the type's text is empty.
        frame->QXSelection11->Choose(method->Data.GetByte("AdditionalBQ.SelTyp domku"));
        EXPECT_EQ(Text(method->Data, "AdditionalBQ.Typ domku"), "garsoniéra");
        // Reloading before the choice would show an empty field; after it, the control must find
        // the type again from the data.
        frame->QXSelection11->ReloadValue();
        EXPECT_EQ(frame->QXSelection11->text(), QString::fromUtf8("garsoniéra"));
        frame->QXSelection11->Choose(8);
        EXPECT_EQ(Text(method->Data, "AdditionalBQ.Typ domku"), "4+1");
        TQXSheet *volumes = frame->FPodlaziFrameVecna1->QXSheet2;
        volumes->FocusOnColRow(1, volumes->GetLineCnt() - 1);
        Settle();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
        Settle();
        volumes->FocusOnColRow(Column(volumes, "OP")->Index(), 0);
        Settle();
        Type("12*67");
        EXPECT_DOUBLE_EQ(method->Data.GetDouble("AdditionalBQ.Obestaveny prostor"), 804);

        // each field shown is what its item holds now: loading it again changes nothing
        int checked = 0;
        // Looks for every visible line edit bound to an AdditionalBQ item. Going by the Reference
        // and not by a list of names means a newly added field is covered without a change here.
        for (QLineEdit *edit : frame->findChildren<QLineEdit *>()) {
            auto *control = dynamic_cast<TQXWinControl *>(edit);
            if (!control || !edit->isVisibleTo(frame) || !QXToUtf8(control->Reference).starts_with("AdditionalBQ."))
                continue;
            // The text is taken before the reload. If an edit above changed an item without
            // refreshing its field, the reload brings another text and the comparison fails.
            const QString shown = edit->text();
            control->ReloadValue();
            EXPECT_EQ(shown, edit->text()) << QXToUtf8(control->Reference);
            ++checked;
        }
        // Guards against a filter that matches nothing, in which case the loop would pass without
        // having compared a single field.
        EXPECT_GE(checked, 8);
        if (c.D == 141)
            Shot(Window.get(), "kind_domek_each_field_once");
        Window.reset();
    }
}

// A typed floor area tells the hook from the editor and again from the bank floors (their
// totals changed after it); a cottage tells it once more before the additional data follow.
TEST_F(KindFramesTest, FloorAreaTellsTheHookByKind)
{
    // The expected number of hook calls for one typed area: 2 for the house, 3 for the cottage, 2
    // for the hall. The counts are exact, so a doubled notification, which would compute the price
    // once more than needed, fails too.
    const struct {
        int Variant;
        int Hooks;
    } cases[] = {{0, 2}, {1, 3}, {5, 2}};
    for (const auto &c : cases) {
        KindDocument doc(13, 141);
        TFBuildingKindFrame *frame = Open(doc.NewObject(c.Variant));
        ASSERT_TRUE(frame && frame->FPodlaziFrameVecna1) << c.Variant;
        Activate();
        TQXSheet *floors = frame->FPodlaziFrameVecna1->QXSheet1;
        floors->AddLine();
        floors->FocusOnColRow(Column(floors, "Plocha")->Index(), 0);
        Settle();
        // Adding the line and moving the focus may call the hook as well, so counting starts right
        // before the area is typed.
        gRecomputeCalls = 0;
        Type("30");
        EXPECT_EQ(gRecomputeCalls, c.Hooks) << c.Variant;
        Window.reset();
    }
}

TEST_F(KindFramesTest, CottageAtticSetsTheRoofFrameAndRecomputes)
{
    // gActive is null here, so the hook only counts. What the test reads from the data is
    // therefore set by the frame itself and not by a computation.
    KindDocument doc(13, 141);
    TQXObject *object = doc.NewObject(1);
    TFBuildingKindFrame *frame = Open(object);
    ASSERT_TRUE(dynamic_cast<TFChataFrame *>(frame));
    TQXDataObject &data = object->GetMethod(0)->Data;
    // editions 11 to 13 hide "Stavba bez základů" of a cottage
    EXPECT_TRUE(frame->MovitaPanel->isHidden());
    // Writing to the data does not update a control, so the roof-frame selection is reloaded by
    // hand. Starting from 0 makes the later 1 a visible change.
    data.SetByte("Krov", 0);
    frame->Selection(4)->ReloadValue();
    const int before = gRecomputeCalls;
    // Attic id 1 is an attic over up to a third of the floor area, and roof-frame id 1 is a roof
    // that allows one. With an attic the roof frame follows from it, so its selection is hidden
    // and its value set.
    frame->Selection(3)->Choose(1);
    EXPECT_EQ(data.GetByte("Krov"), 1);
    EXPECT_TRUE(frame->Selection(4)->isHidden());
    EXPECT_GT(gRecomputeCalls, before);
    // Without an attic the user may choose the roof frame again, so the selection returns. The
    // value stays 1 and does not go back to the 0 set at the start.
    frame->Selection(3)->Choose(0);
    EXPECT_FALSE(frame->Selection(4)->isHidden());
    EXPECT_EQ(data.GetByte("Krov"), 1);
    Shot(Window.get(), "kind_chata");
}

TEST_F(KindFramesTest, MinorBuildingUnderEditionThreeShowsItsStandardEquipment)
{
    // Under edition 3 the minor building shows its equipment in VybaveniPanel, so the separate
    // equipment and analytic wear tabs are hidden.
    KindDocument doc(3, 131);
    TQXObject *object = doc.NewObject(3);
    TFBuildingKindFrame *frame = Open(object);
    ASSERT_TRUE(dynamic_cast<TFVedlejsiFrame *>(frame));
    EXPECT_FALSE(frame->VybaveniPanel->isHidden());
    EXPECT_TRUE(frame->K4ManualPanel->isHidden());
    // Tabs are found by their caption, since their position depends on which pages a kind has.
    for (int i = 0; i < frame->QXPageControl1->count(); ++i) {
        const QString t = frame->QXPageControl1->tabText(i);
        if (t == ToQString("Vybavení"_cz) || t == ToQString("Analytická metoda opotřebení"_cz)) {
            EXPECT_FALSE(frame->QXPageControl1->isTabVisible(i)) << t.toStdString();
        }
    }
    EXPECT_EQ(frame->FOpotrebeniFrame1->OfferMode, 1);
    EXPECT_EQ(frame->UnfinishedMode, 1);
    Shot(Window.get(), "kind_vedlejsi_3");
}

TEST_F(KindFramesTest, MinorBuildingEquipmentLabelsFollowTheWalls)
{
    // descriptions of our own for the first element: one for brick walls, one for wooden
    auto tables = LoadDecreeTables(std::string(VALMERO_TEST_DATA_DIR) + "/decree");
    // The rows of the two tables belong together by id: 100 stands for the brick text and 101 for
    // the wooden one, in the mask table and in the list of texts alike. Only element 0 has a
    // description, so the label of element 1 stays empty.
    ParseDecreeTable("hodnoty.csv", "od,do,tabulka,index,hodnota\n1,16,Popis vedlejsi tabulka,0,1\n"
                                    "1,16,Popis vedlejsi maska,100,3\n1,16,Popis vedlejsi maska,101,12\n", *tables);
    ParseDecreeTable("volby.csv", "od,do,seznam,id,text\n1,16,Popis vedlejsi,100,Pasy zděné\n"
                                  "1,16,Popis vedlejsi,101,Pasy pod dřevem\n", *tables);
    // The decree tables are shared by the whole process and have to be replaced before the frame
    // opens, because the labels are filled at opening.
    SetDecreeTables(std::move(tables));
    // Loads the shipped tables again when the test ends. Being a destructor, it also runs when an
    // ASSERT leaves the test early, so the other tests never see the made-up rows.
    struct Restore {
        ~Restore() { SetDecreeTables(LoadDecreeTables(std::string(VALMERO_TEST_DATA_DIR) + "/decree")); }
    } restore;

    KindDocument doc(3, 131);
    TQXObject *object = doc.NewObject(3);
    TFBuildingKindFrame *frame = Open(object);
    ASSERT_TRUE(dynamic_cast<TFVedlejsiFrame *>(frame));
    EXPECT_EQ(frame->VybaveniLabels[0]->text(), QStringLiteral("Pasy zděné")) << "shown as the frame opens";
    EXPECT_TRUE(frame->VybaveniLabels[1]->text().isEmpty());
    // Another wall type must exchange the text at once. Type 3 has no description for this
    // element, so the label is emptied and does not keep the previous text.
    frame->Selection(1)->Choose(1);
    EXPECT_EQ(frame->VybaveniLabels[0]->text(), QStringLiteral("Pasy pod dřevem"));
    frame->Selection(1)->Choose(3);
    EXPECT_TRUE(frame->VybaveniLabels[0]->text().isEmpty());
}

// Both kinds go through the same steps under edition 8: a share of the first equipment line is
// altered, then the wall type is changed. The garage must get its share reset, the minor building
// must keep the user's.
TEST_F(KindFramesTest, GarageWallsResetSharesMinorBuildingUnderEightDoesNot)
{
    KindDocument doc(8, 136);
    TQXObject *garage = doc.NewObject(2);
    TFBuildingKindFrame *frame = Open(garage);
    ASSERT_TRUE(dynamic_cast<TFGarazFrame *>(frame));
    EXPECT_TRUE(frame->VybaveniPanel->isHidden());
    TQXDataObject &data = garage->GetMethod(0)->Data;
    // The element is fetched from the list on each call, so the check does not depend on a pointer
    // taken before the walls were changed.
    auto share = [&data] { return ListElement(data.GetList("Vybaveni"), 0)->GetDouble("ZP"); };
    const double standard = share();
    // One more than the standard value cannot be mistaken for it, so the later inequality shows
    // that the altered share was replaced.
    ListElement(data.GetList("Vybaveni"), 0)->SetDouble("ZP", standard + 1);
    frame->QXCheckBox4->SetChecked(true);
    EXPECT_FALSE(frame->QXDoubleEdit1->isHidden());
    frame->Selection(1)->Choose(1);
    EXPECT_NE(share(), standard + 1);
    Shot(Window.get(), "kind_garaz");

    TQXObject *minor = doc.NewObject(3);
    Window.reset();
    frame = Open(minor);
    ASSERT_TRUE(dynamic_cast<TFVedlejsiFrame *>(frame));
    TQXDataObject &other = minor->GetMethod(0)->Data;
    ListElement(other.GetList("Vybaveni"), 0)->SetDouble("ZP", 42.5);
    frame->Selection(1)->Choose(1);
    EXPECT_DOUBLE_EQ(ListElement(other.GetList("Vybaveni"), 0)->GetDouble("ZP"), 42.5);
}

// Under edition 9 the building and the hall both hide MovitaPanel. The building's floors are in
// mode 1, unlike the house under edition 13 with mode 3.
TEST_F(KindFramesTest, BuildingUnderEditionNineHidesMovableAndHallShowsIt)
{
    KindDocument doc(9, 137);
    TFBuildingKindFrame *frame = Open(doc.NewObject(4));
    ASSERT_TRUE(dynamic_cast<TFBudovaFrame *>(frame));
    EXPECT_TRUE(frame->MovitaPanel->isHidden());
    EXPECT_EQ(frame->FloorsMode, 1);
    Shot(Window.get(), "kind_budova");
    Window.reset();
    frame = Open(doc.NewObject(5));
    ASSERT_TRUE(dynamic_cast<TFHalaFrame *>(frame));
    EXPECT_TRUE(frame->MovitaPanel->isHidden());
    Shot(Window.get(), "kind_hala");
}

// Three things are checked on units: the limits of the share, the accessory objects, whose method
// depends on the edition, and the floor areas typed in their own slot.
TEST_F(KindFramesTest, UnitsRefuseSharesAndCreateAccessoryObjects)
{
    KindDocument doc(13, 141);
    TQXObject *unit = doc.NewObject(7);
    TFBuildingKindFrame *frame = Open(unit);
    ASSERT_TRUE(dynamic_cast<TFBytBudovaFrame *>(frame));
    TQXString message;
    bool ok = true;
    // The validators are called directly with values a user might enter. Each returns its reason
    // in message: the first field refuses -1, the second also refuses 0, as a divisor must be
    // above zero.
    frame->QXIntEdit2->OnValidate(frame->QXIntEdit2, -1, message, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(QXToUtf8(message), "Podíl nemůže být záporný");
    frame->QXIntEdit3->OnValidate(frame->QXIntEdit3, 0, message, ok);
    EXPECT_EQ(QXToUtf8(message), "Podíl musí být větší než 0");
    EXPECT_EQ(frame->QXPageControl1->tabText(2), ToQString("Příslušenství bytu"_cz));

    // the add line of the land list: an object with the edition's land method
    TQXListView *land = frame->AccessoryViews[1];
    TQXList *list = unit->GetMethod(0)->Data.GetList("Prislusenstvi pozemky");
    // The index equals the size of the list, which means the position behind the last element,
    // where the add line stands.
    land->InsertOneItem(static_cast<int32_t>(list->GetSize()), nullptr);
    ASSERT_EQ(list->GetSize(), 1);
    auto *object = dynamic_cast<TQXObject *>(ListElement(list, 0)->GetBasic("Object"));
    ASSERT_TRUE(object);
    EXPECT_EQ(object->Review, doc.Review.get());
    // Under edition 13 an added piece of land comes with one method. Under edition 9, checked at
    // the end of this test, an added object has none.
    EXPECT_EQ(object->GetMethodCount(), 1);
    frame->QXPageControl1->setCurrentIndex(2);
    Shot(Window.get(), "kind_byt_budova_prislusenstvi");
    frame->QXPageControl1->setCurrentIndex(0);
    // the unit's floor areas, captioned by the edition; an area typed as a formula
    TFBytPodlaziFrame *areas = frame->FBytPodlaziFrame1;
    ASSERT_TRUE(areas);
    EXPECT_EQ(areas->parentWidget(), frame->FPlochaFrameSlot);
    EXPECT_FALSE(frame->FPlochaFrameSlot->isHidden());
    EXPECT_EQ(areas->Caption[1]->text(), ToQString("Podlahové plochy balkonů, teras a pavlačí:"_cz));
    Activate();
    // The area list is empty, so row 0 is its add line. Insert creates the line, and column 3 then
    // takes the formula.
    areas->Grid[0]->FocusOnColRow(1, 0);
    Settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
    Settle();
    areas->Grid[0]->FocusOnColRow(3, 0);
    Settle();
    Type("8*9");
    TQXList *unitAreas = unit->GetMethod(0)->Data.GetList("Plocha");
    ASSERT_EQ(unitAreas->GetSize(), 1);
    EXPECT_STREQ(ListElement(unitAreas, 0)->GetExpression("Plocha").ToCharPtr(), "8*9");
    EXPECT_EQ(frame->MovitaPanel->y(), frame->FPlochaFrameSlot->y() + frame->FPlochaFrameSlot->height());
    Shot(Window.get(), "kind_byt_budova");

    Window.reset();
    KindDocument old(9, 137);
    TQXObject *hallUnit = old.NewObject(8);
    frame = Open(hallUnit);
    ASSERT_TRUE(dynamic_cast<TFBytHalaFrame *>(frame));
    // a unit in a hall never lays its floor areas out: all four lists stay
    EXPECT_FALSE(frame->FBytPodlaziFrame1->Panel[3]->isHidden());
    // The older edition creates the accessory object as well and stores it in the list, but leaves
    // it without a method. Code that reads such an object must not expect GetMethod(0) to exist.
    TQXList *objects = hallUnit->GetMethod(0)->Data.GetList("Prislusenstvi objekty");
    frame->AccessoryViews[0]->InsertOneItem(0, nullptr);
    ASSERT_EQ(objects->GetSize(), 1);
    auto *bare = dynamic_cast<TQXObject *>(ListElement(objects, 0)->GetBasic("Object"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->GetMethodCount(), 0);
    Shot(Window.get(), "kind_byt_hala");
}

// Under edition 10 a flat in a house has VymeryPanel with the house's floors, the unit areas and
// their total. Under edition 13 the panel is hidden and the slot of floor areas takes its place,
// which the end of the test checks.
TEST_F(KindFramesTest, HouseUnitShowsItsFloorAreasFromEleven)
{
    KindDocument doc(10, 138);
    TQXObject *unit = doc.NewObject(6);
    TQXMethod *method = unit->GetMethod(0);
    // The first unit is put into the data before the window opens, so the grid must show it from
    // the start: 8*9 makes 72 m2.
    auto *kitchen = TQXDataClassObject::CreateDCO(method->Data.GetListClass("P plocha"));
    kitchen->SetString("Nazev", "Byt 1");
    kitchen->SetExpression("Plocha", TQXExpression("8*9"));
    method->Data.GetList("P plocha")->Insert(kitchen);
    TFBuildingKindFrame *frame = Open(unit);
    ASSERT_TRUE(dynamic_cast<TFBytDomekFrame *>(frame));
    Activate();
    EXPECT_FALSE(frame->VymeryPanel->isHidden());
    EXPECT_TRUE(frame->FPlochaFrameSlot->isHidden());
    // the house's decree floors in the panel, above the unit areas and their total
    ASSERT_TRUE(frame->FPodlaziFrame1);
    EXPECT_FALSE(frame->FPodlaziFrameVecna1);
    EXPECT_EQ(frame->FPodlaziFrame1->GetData(), &method->Data);
    EXPECT_EQ(frame->FPodlaziFrameSlot->parentWidget(), frame->VymeryPanel);
    EXPECT_TRUE(frame->FPodlaziFrame1->isVisible());
    EXPECT_GT(frame->QXGrid1->y(), frame->FPodlaziFrameSlot->y() + frame->FPodlaziFrameSlot->height());
    EXPECT_GT(frame->TotalAreaEdit->y(), frame->QXGrid1->y() + frame->QXGrid1->height());
    // the extensions beside it tell the floors: a new extension is offered to the floor lines
    frame->FPristavbyFrame1->OpenExtension = [](TQXDataObject *e, uint8_t) { e->SetString("Nazev", "Garáž"_cz); };
    // The extension's dialog was replaced just above by a function that names the new line, so
    // AddLine runs through without opening a form.
    frame->FPristavbyFrame1->QXCheckBox1->SetChecked(true);
    frame->FPristavbyFrame1->QXCheckBox1ChangeData(true);
    frame->FPristavbyFrame1->QXSheet1->AddLine();
    Settle();
    const SelItem *offered = nullptr;
    TQXSheet *floorLines = frame->FPodlaziFrame1->QXSheet1;
    // The event that supplies the choices of a cell is called directly, as the sheet does when the
    // cell is edited. The new extension is expected as the second entry, at index 1.
    floorLines->Events().OnSelectionSetParams(floorLines, 0, Column(floorLines, "Pristavba")->Index(), "Pristavba", offered);
    ASSERT_TRUE(offered);
    EXPECT_STREQ(offered[1].text, "Garáž"_cz);
    EXPECT_EQ(frame->FPristavbaFrameSlot->height(), frame->FPristavbyFrame1->height());

    // the unit areas: fixed captions, the name, the formula with its value, the new-line row
    TQXGrid *grid = frame->QXGrid1;
    ASSERT_EQ(grid->rowCount(), 2);
    // A cell without an item reads as an empty text, so a missing cell fails the comparison and
    // does not crash.
    const auto cell = [grid](int row, int col) { return grid->item(row, col) ? grid->item(row, col)->text() : QString(); };
    EXPECT_EQ(cell(0, 0), QStringLiteral("Název:"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("Byt 1"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("plocha:"));
    EXPECT_EQ(cell(0, 3), QStringLiteral("8*9;= 72,00 m2"));
    EXPECT_EQ(cell(1, 3), QStringLiteral(";= ??? m2"));

    // a second unit typed on the new-line row; its area as a formula
    const int totalTop = frame->TotalAreaEdit->y();
    // NewSelection takes the column first and then the row: column 1 is the name, row 1 the
    // new-line row.
    ASSERT_TRUE(grid->NewSelection(1, 1));
    Settle();
    // the first character appends the line and lands in its editor
    QTest::keyClick(QApplication::focusWidget(), 'B');
    // The first key, B, has created the line and opened its editor. After the events have run, the
    // rest, yt 2, goes to the focused editor and completes Byt 2.
    Settle();
    Type("yt 2");
    ASSERT_EQ(method->Data.GetList("P plocha")->GetSize(), 2);
    // Tab moves from the name in column 1 to the formula in column 3, passing over the fixed
    // caption in column 2.
    EXPECT_EQ(grid->CurrentCol(), 3);
    auto *area = dynamic_cast<TQXExpEdit *>(grid->Editor());
    ASSERT_TRUE(area);
    EXPECT_EQ(QApplication::focusWidget(), area->Edit());
    gRecomputeCalls = 0;
    Type("50+20");
    TQXDataObject *second = ListElement(method->Data.GetList("P plocha"), 1);
    EXPECT_STREQ(second->GetString("Nazev").ToCharPtr(), "Byt 2");
    EXPECT_STREQ(second->GetExpression("Plocha").ToCharPtr(), "50+20");
    EXPECT_GE(gRecomputeCalls, 1);
    EXPECT_EQ(cell(1, 3), QStringLiteral("50+20;= 70,00 m2"));
    // the grid grew a row: the total moved down
    EXPECT_EQ(grid->rowCount(), 3);
    // The grid now has two units and the new-line row. It grows with its rows, so the total below
    // it must give way, and the scrolled content must still be tall enough for the whole panel.
    EXPECT_GT(frame->TotalAreaEdit->y(), totalTop);
    EXPECT_EQ(frame->ClassificationContent->height() >= frame->VymeryPanel->y() + frame->VymeryPanel->height(), true);
    frame->ClassificationBox->ensureWidgetVisible(grid);
    Settle();
    Shot(Window.get(), "kind_byt_domek");
    Window.reset();
    KindDocument late(13, 141);
    frame = Open(late.NewObject(6));
    EXPECT_TRUE(frame->VymeryPanel->isHidden());
    EXPECT_FALSE(frame->FPlochaFrameSlot->isHidden());
    EXPECT_TRUE(frame->Selection(3)->isHidden());
}

TEST_F(KindFramesTest, BankFutureBuildingTakesOverTheCurrentHouse)
{
    KindDocument doc(13, 256);
    // The interface items belong to the review and have to be there before the window opens, since
    // the frame takes its commercial mode from them at opening.
    doc.Review->InterfaceItems.push_back({});
    doc.Review->InterfaceItems.back().Key = 16;
    doc.Review->InterfaceItems.back().Param1 = 60;  // commercial
    doc.Review->InterfaceItems.back().Param2 = 3;
    // the current state: a house with its classification
    auto *current = new TQXObject();
    // The current house is put together by hand, because it belongs in the review's own object
    // list and not among the objects held by the test.
    current->Review = doc.Review.get();
    current->SetSection(doc.Methodology->Sections.front());
    TQXMethodDesc *desc = doc.Methodology->Sections.front()->Descriptors.front();
    current->SetSingleMethod(desc, desc->Variants[0]);
    // Two values that differ from what a new building holds. After the take-over at the end of the
    // test they must appear in the future building.
    current->GetMethod(0)->Data.SetWord("Opotrebeni.Stari", 17);
    current->GetMethod(0)->Data.SetBool("Stavba movita", true);
    doc.Review->Objects()->Insert(current);

    TQXObject *future = doc.NewObject(4);
    // The flag marks the building as the future state, which is what makes the take-over button
    // QXButton1 visible. It is set before the frame opens.
    future->GetMethod(0)->Data.SetBool("Is FullFuture", true);
    TFBuildingKindFrame *frame = Open(future);
    ASSERT_TRUE(dynamic_cast<TFBudovaFrame *>(frame));
    EXPECT_FALSE(frame->QXButton1->isHidden());
    EXPECT_EQ(frame->FAditionalFrame1->Commercial, 1);
    EXPECT_TRUE(frame->QXSelection11->isHidden()) << "a commercial property has no house type";
    EXPECT_TRUE(frame->FAditional2Frame1->QXPanel5->isHidden());
    EXPECT_TRUE(frame->QXPageControl1->isTabVisible(1));
    EXPECT_EQ(frame->FOpotrebeniFrame1->OfferMode, 4);

    // house type 99: the free text, emptied by the user's choice
    TQXDataObject &data = future->GetMethod(0)->Data;
    // The selection is hidden for a commercial property. It is shown here by hand so that the
    // change between a listed type and the free text can be tested in the same window.
    frame->QXSelection11->show();
    // The old text has to be cleared when the user picks the free text, otherwise vila would stand
    // there as if it had been typed. Choosing 2 afterwards writes 1+1 and hides the text field.
    data.SetString("AdditionalBQ.Typ domku", Utf8ToQX("vila"));
    frame->QXSelection11->Choose(99);
    EXPECT_FALSE(frame->QXStringEdit5->isHidden());
    EXPECT_TRUE(data.GetString("AdditionalBQ.Typ domku").IsEmpty());
    frame->QXSelection11->Choose(2);
    EXPECT_EQ(Text(data, "AdditionalBQ.Typ domku"), "1+1");
    EXPECT_TRUE(frame->QXStringEdit5->isHidden());
    // an other building: a new object with the edition's method, opened in its own window
    TQXListView *others = frame->FOstatniStavbyFrame1->QXListView1;
    others->InsertOneItem(0, nullptr);
    TQXDataObject *element = ListElement(data.GetList("Prislusenstvi objekty"), 0);
    ASSERT_TRUE(element);
    auto *other = dynamic_cast<TQXObject *>(element->GetBasic("Object"));
    ASSERT_TRUE(other);
    ASSERT_EQ(other->GetMethodCount(), 1);
    EXPECT_EQ(QXToUtf8(other->GetMethod(0)->Descriptor->Id), "Byt003PrislusenstviObjektyMD");
    others->setCurrentIndex(others->model()->index(0, 0));
    // The handler is called directly with the list and its element, which opens the object's
    // window as a choice in the view would.
    others->OnCreateInterface(others, data.GetList("Prislusenstvi objekty"), element);
    QPointer<TFObjekt4Multi> opened;
    // The new window is not returned by the handler, so it is found among the top-level widgets by
    // the object it shows.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *o = dynamic_cast<TFObjekt4Multi *>(w); o && o->Object() == other)
            opened = o;
    ASSERT_TRUE(opened);
    // No smart pointer of the test owns this window, so it is deleted here, before the object it
    // shows can go away.
    delete opened.data();
    frame->QXPageControl1->setCurrentIndex(1);
    Shot(Window.get(), "kind_budova_ostatni_stavby");
    frame->QXPageControl1->setCurrentIndex(0);
    Shot(Window.get(), "kind_budova_banka");

    // a floor without rooms counts non-residential for a commercial property type
    auto *floor = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_PODLAZI"));
    // The floor has an area of 80 and no rooms that would tell what it is used for. Under a
    // commercial property type the button counts all 80 as non-residential.
    floor->SetDouble("UPlocha", 80);
    data.GetList("Podlazi")->Insert(floor);
    frame->FAditionalFrame1->QXButton6->click();
    EXPECT_DOUBLE_EQ(data.GetDouble("AdditionalBQ.PP nebytova"), 80.0);
    EXPECT_EQ(frame->FAditionalFrame1->QXDoubleEdit5->text(), QStringLiteral("80,00"));

    // Takes the current state over: the age of 17 and the movable flag come from the house
    // inserted into the review, and the check box shows the new flag without being reopened.
    frame->QXButton1Click();
    EXPECT_EQ(data.GetWord("Opotrebeni.Stari"), 17);
    EXPECT_TRUE(data.GetBool("Stavba movita"));
    EXPECT_TRUE(frame->QXCheckBox2->GetChecked());
}

// "Přidat objekt" on "Ostatní stavby": the add line opens the new object's window with its
// method and variant; the object chosen and priced there is valued into its list row.
TEST_F(KindFramesTest, OtherBuildingAddedThroughItsAddLineIsValuedInItsWindow)
{
    // The whole path of a user is run: add line, new window, variant, name, price, store. The
    // result is then read back from the list element and its row.
    KindDocument doc(141, 256);  // the bank's decree index
    TQXObject *house = doc.NewObject(0);
    TFBuildingKindFrame *frame = Open(house);
    ASSERT_TRUE(frame);
    TQXListView *others = AddOtherBuilding(frame);
    TQXList *list = house->GetMethod(0)->Data.GetList("Prislusenstvi objekty");
    ASSERT_EQ(list->GetSize(), 1);
    QPointer<TFObjekt4Multi> added;
    // The house's own window is also of this class, so it is excluded by its address; the one that
    // remains is the window the add line opened.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *o = dynamic_cast<TFObjekt4Multi *>(w); o && o != Window.get())
            added = o;
    ASSERT_TRUE(added);
    EXPECT_EQ(added->windowTitle(), QString::fromUtf8("Nový objekt"));
    TQXMethod *method = added->GetMethod();
    ASSERT_TRUE(method && method->Variant);
    EXPECT_FALSE(added->FHeaderFrame1->VarSelection->isHidden());
    EXPECT_TRUE(added->MethodFrame());

    // another construction, named and priced
    int position = -1;
    // The selection works with positions, while the test knows the variant by its Id, so the
    // position is looked up. It stays -1 when the variant is missing, and the ASSERT below stops
    // the test.
    for (size_t p = 0; p < method->Descriptor->Variants.size(); ++p)
        if (QXToUtf8(method->Descriptor->Variants[p]->Id) == "Jina stavba")
            position = static_cast<int>(p);
    ASSERT_GE(position, 0);
    // The choice recreates the method frame, so MethodFrame is asked for anew before the price
    // field is searched in it.
    added->FHeaderFrame1->VarSelection->Choose(position);
    EXPECT_EQ(QXToUtf8(method->Variant->Id), "Jina stavba");
    ASSERT_TRUE(added->MethodFrame());
    const TQXString name = "Pergola"_cz;
    // With sopUser the value counts as entered by the user, so the window reacts to it, here with
    // its title.
    added->FHeaderFrame1->QXStringEdit1->SetData(&name, sopUser);
    EXPECT_EQ(added->windowTitle(), QStringLiteral("Pergola"));
    TQXDoubleEdit *price = nullptr;
    for (TQXDoubleEdit *e : added->MethodFrame()->findChildren<TQXDoubleEdit *>())
        if (QXToUtf8(e->Reference) == "Vychozi cena")
            price = e;
    ASSERT_TRUE(price);
    const double typed = 150000;
    ASSERT_TRUE(price->SetData(&typed, sopUser));
    // The wear values are needed for the object to be complete. Without them storing might report
    // a message, and the check of Boxes expects none.
    SetWear(method);

    added->SideBarItemClick(0);
    Settle();
    // On failure the recorded messages are printed, which tells what the valuation objected to.
    EXPECT_TRUE(Boxes.empty()) << ::testing::PrintToString(Boxes);
    TQXDataObject *element = ListElement(list, 0);
    ASSERT_TRUE(element);
    EXPECT_EQ(Text(*element, "Name"), "Pergola");
    EXPECT_GT(element->GetDouble("Cena"), 0);
    EXPECT_EQ(element->GetInt8("Status"), -1);
    // The priced object and the add line. The object's row comes first, so row 0 must show the
    // name and a price that is neither empty nor zero.
    ASSERT_EQ(others->topLevelItemCount(), 2);
    EXPECT_EQ(others->topLevelItem(0)->text(0), QStringLiteral("Pergola"));
    EXPECT_NE(others->topLevelItem(0)->text(1), QString());
    EXPECT_NE(others->topLevelItem(0)->text(1), QStringLiteral("0,00"));
    delete added.data();
}

// An other building added in the window of a future-state building belongs to that building's
// method: an outdoor work valued by percentage there counts that building's list, never the
// current state's objects.
TEST_F(KindFramesTest, OtherBuildingOfAFutureBuildingBelongsToItsMethod)
{
    // A structure with a price stands among the current objects while the future house has an
    // empty list of its own. A percentage work added to the house must find nothing to count, so
    // its price has to be 0.
    KindDocument doc(141, 256);
    // a priced structure of the current state, in the same part
    auto current = std::make_unique<TQXObject>();
    current->Review = doc.Review.get();
    current->SetSection(doc.Methodology->Sections.front());
    current->SetSingleMethod(GetBytPrislusenstviMD(13, PRISL_OBJEKTY), TQXRegReviewHierarchy::FindVariant("Jina stavba"));
    // Both the structure and the house get part 0, so a difference of parts cannot be what keeps
    // the structure out of the sum.
    current->Data.SetDword("Part index", 0);
    TQXMethod *structure = current->GetMethod(0);
    ASSERT_TRUE(structure && structure->Variant);
    structure->Data.SetDouble("Vychozi cena", 150000);
    SetWear(structure);
    TQXConsistList check;
    // Makes sure the structure really has a price. If it were worth nothing, 5 percent of it would
    // be 0 too and the final check would prove nothing.
    ASSERT_TRUE(structure->IsConsistent(check));
    ASSERT_GT(current->GetPrice(), 0);
    doc.Review->Objects()->Insert(current.release());

    TQXObject *house = doc.NewObject(0);
    house->Data.SetDword("Part index", 0);
    // Ownership of the house moves from the test to the review's list of future objects. The
    // emptied entry is then removed from the vector, while the raw pointer house stays valid.
    doc.Review->Objects(true)->Insert(doc.Objects.back().release());
    doc.Objects.pop_back();
    TFBuildingKindFrame *frame = Open(house);
    ASSERT_TRUE(frame);
    AddOtherBuilding(frame);
    TQXList *list = house->GetMethod(0)->Data.GetList("Prislusenstvi objekty");
    ASSERT_EQ(list->GetSize(), 1);
    auto *added = dynamic_cast<TQXObject *>(ListElement(list, 0)->GetBasic("Object"));
    ASSERT_TRUE(added && added->GetMethod(0));
    EXPECT_EQ(added->Review, doc.Review.get());
    TQXMethod *work = added->GetMethod(0);
    EXPECT_EQ(work->Descriptor, GetBytPrislusenstviMD(13, PRISL_OBJEKTY));
    // The added object is switched to outdoor works and set to be valued as 5 percent of the
    // structures. The variant is checked right after, because an unknown Id would leave nothing to
    // compute.
    work->SetVariant(TQXRegReviewHierarchy::FindVariant("Uprava"));
    ASSERT_TRUE(work->Variant);
    work->Data.SetWord("Druh", 3000);  // by percentage
    work->Data.SetDouble("Procento", 5);
    TQuickValues values;
    // Any structure counted by mistake would make the sum, and with it the price, greater than 0.
    // The list in the result is checked as well, since it names what was counted.
    EXPECT_DOUBLE_EQ(work->Calc(values), 0);
    EXPECT_DOUBLE_EQ(work->Result.GetDouble("Cena staveb"), 0);
    EXPECT_EQ(work->Result.GetList("Seznam")->GetSize(), 0);
    // The windows are collected first and deleted afterwards. The guarded pointers turn null if
    // deleting one window takes another with it, and deleting null does nothing.
    std::vector<QPointer<TFObjekt4Multi>> opened;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *o = dynamic_cast<TFObjekt4Multi *>(w); o && o != Window.get())
            opened.emplace_back(o);
    for (const QPointer<TFObjekt4Multi> &o : opened)
        delete o.data();
}

// The budget frame has to report its height as fields appear and as its text grows, because the
// kind frame stacks the radon frame right below it. The test checks both the inner positions and
// that outer one.
TEST_F(KindFramesTest, BudgetSheetFollowsItsCheckBox)
{
    KindDocument doc(13, 256);
    TFBuildingKindFrame *frame = Open(doc.NewObject(0));
    ASSERT_TRUE(frame);
    TFAditional2Frame *budget = frame->FAditional2Frame1;
    // no interface item: mode 0, the box shown and unticked, the fields hidden
    EXPECT_FALSE(budget->QXCheckBox2->isHidden());
    EXPECT_TRUE(budget->QXDoubleEdit3->isHidden());
    EXPECT_TRUE(budget->QXPanel1->isHidden());
    EXPECT_LE(budget->height(), 30) << "the box alone";
    budget->QXCheckBox2->SetChecked(true);
    EXPECT_GT(budget->height(), 100);
    EXPECT_FALSE(budget->QXDoubleEdit3->isHidden());
    // In mode 2 the sheet is there without being asked for: the check box gives way to a heading
    // and all fields are shown.
    budget->UpdateFrame(2, -1);
    EXPECT_TRUE(budget->QXCheckBox2->isHidden());
    EXPECT_FALSE(budget->QXLabel5->isHidden());
    EXPECT_FALSE(budget->QXPanel1->isHidden());
    EXPECT_FALSE(budget->QXDoubleEdit3->isHidden());

    // the two opinions store what is typed into the additional data; the budget's grows with
    // its text and pushes the regime panel and the kind frame's column down
    TQXDataObject *additional = frame->GetData()->GetDataObject("AdditionalBQ");
    ASSERT_FALSE(budget->QXRichText2->isHidden());
    EXPECT_NE(TypeAndStore(budget->QXRichText1, additional, "Stanovisko", QStringLiteral("Ohlaseni stavby"))
                  .find("Ohlaseni stavby"),
              std::string::npos);
    // Measured before the text is typed, so the later comparisons show growth caused by the added
    // lines alone.
    const int regimeTop = budget->QXPanel1->y(), frameHeight = budget->height();
    budget->QXRichText2->setFocus();
    // Three lines, each closed with Return, make the text higher than the empty field.
    // TypeAndStore then adds Konec, and the stored text must still contain the lines typed before
    // it.
    for (const char *line : {"Rozpocet odpovida.", "Harmonogram je realny.", "Treti radek."}) {
        QTest::keyClicks(budget->QXRichText2, QString::fromLatin1(line));
        QTest::keyClick(budget->QXRichText2, Qt::Key_Return);
    }
    EXPECT_NE(TypeAndStore(budget->QXRichText2, additional, "Zduvodneni", QStringLiteral("Konec")).find("Harmonogram"),
              std::string::npos);
    EXPECT_GT(budget->QXPanel1->y(), regimeTop);
    EXPECT_EQ(budget->QXPanel1->y(), budget->QXPanel5->y() + budget->QXPanel5->height());
    EXPECT_GT(budget->height(), frameHeight);
    // The outer frame may restack in a later event, so the events are run before the position of
    // the radon frame is compared.
    Settle();
    // no income add-on under 13: the radon follows
    EXPECT_EQ(frame->FRadonFrame1->y(), budget->y() + budget->height());
    budget->resize(800, budget->height());
    Shot(budget, "aditional2_mode2");
    Shot(frame->FAditionalFrame1, "aditional");
}

// The income add-on of the editions before 6 sits in its slot over the radon and prices the
// house again as its rent is typed; from edition 6 it is gone.
TEST_F(KindFramesTest, FamilyHouseIncomeAddOnRecomputesThePrice)
{
    // The price stages are compared in three states: without the add-on, with two different rents,
    // and without it again. The first state is kept in plain, and the last one must match it
    // exactly.
    KindDocument doc(3, 131);
    TQXObject *house = doc.NewHouse();
    TQXMethod *method = house->GetMethod(0);
    TFBuildingKindFrame *frame = Open(house);
    ASSERT_TRUE(frame);
    Activate();
    TFVynosAdminFrame *income = frame->FVynosAdminFrame1;
    ASSERT_TRUE(income);
    EXPECT_EQ(frame->IncomeMode, 2);
    EXPECT_EQ(income->parentWidget(), frame->FVynosFrameSlot);
    EXPECT_EQ(income->GetData(), method->Data.GetDataObject("Vynos"));
    EXPECT_TRUE(income->isVisible());
    EXPECT_TRUE(income->ValuesPanel->isHidden());

    // the shipped tables lack the standard shares of edition 3: equal standard shares here
    TQXList *elements = method->Data.GetList("Vybaveni");
    // Every element gets an equal share, 100 divided by their number, so the standard shares add
    // up to 100 and the house can be priced. They are set before the first computation, and all
    // later ones use the same values.
    for (uint16_t i = 0; i < elements->GetSize(); ++i) {
        TQXDataObject *line = ListElement(elements, i);
        line->SetDouble("ZP", 100.0 / elements->GetSize());
        line->SetByte("Podil", 100);
        line->SetBool("S2", true);
    }
    gActive = method;
    TQuickValues plain;
    ASSERT_GT(method->Calc(plain), 0);
    // ticked: the purpose (mode 2) and the money rows open, the radon moves down
    const int radonTop = frame->FRadonFrame1->y();
    // click() goes through the same signals as a user's click, so the data, the visible panels and
    // the hook all follow. The radon frame's position was noted just before, to show that the
    // add-on pushes it down.
    income->QXCheckBox1->click();
    Settle();
    EXPECT_TRUE(method->Data.GetBool("Vynos.Is vynos"));
    EXPECT_FALSE(income->PurposePanel->isHidden());
    EXPECT_TRUE(income->KapitalizacePanel->isHidden());
    EXPECT_EQ(frame->FVynosFrameSlot->height(), income->height());
    EXPECT_GT(frame->FRadonFrame1->y(), radonTop);
    EXPECT_EQ(frame->FRadonFrame1->y(), frame->FVynosFrameSlot->y() + frame->FVynosFrameSlot->height());

    gRecomputeCalls = 0;
    // The field is found by its object name. It must be scrolled into view and focused before the
    // rent can be typed.
    auto *rent = income->findChild<TQXDoubleEdit *>(QStringLiteral("QXDoubleEdit2"));
    ASSERT_TRUE(rent);
    frame->ClassificationBox->ensureWidgetVisible(rent);
    rent->setFocus();
    Settle();
    Type("120000");
    EXPECT_DOUBLE_EQ(method->Data.GetDouble("Vynos.Rocni najemne"), 120000);
    // the hook's computation averaged the income value of the rent into the price stages (the
    // total of a house with a volume is the bank's figure, which leaves the add-on out)
    EXPECT_GT(gRecomputeCalls, 0);
    EXPECT_TRUE(method->Result.GetBool("USED VYNOS"));
    EXPECT_GT(gValues.CenaBezUprav, 0);
    EXPECT_NE(gValues.CenaBezUprav, plain.CenaBezUprav);
    // The stage for a rent of 120 000. After the rent is doubled to 240 000 the stage must be
    // higher, so the rent does enter the figure and not just the tick of the box.
    const double withRent = gValues.CenaBezUprav;
    rent->setFocus();
    Settle();
    QTest::keyClick(rent, Qt::Key_A, Qt::ControlModifier);
    Type("240000");
    EXPECT_DOUBLE_EQ(method->Data.GetDouble("Vynos.Rocni najemne"), 240000);
    EXPECT_GT(gValues.CenaBezUprav, withRent);
    Shot(Window.get(), "kind_domek_vynos");

    // cleared: the price stages without the add-on again
    income->QXCheckBox1->click();
    Settle();
    EXPECT_TRUE(income->ValuesPanel->isHidden());
    EXPECT_FALSE(method->Result.GetBool("USED VYNOS"));
    // The rent stays in the data after the box is cleared, but the computation must no longer use
    // it: the result equals the first one and the flag is off.
    EXPECT_DOUBLE_EQ(gValues.CenaBezUprav, plain.CenaBezUprav);

    KindDocument later(8, 131);
    TFBuildingKindFrame *house8 = Open(later.NewObject(0));
    ASSERT_TRUE(house8);
    // Under edition 8 the mode is 0, and both the frame and its slot are hidden, so the column has
    // no gap where the add-on was.
    EXPECT_EQ(house8->IncomeMode, 0);
    EXPECT_TRUE(house8->FVynosAdminFrame1->isHidden());
    EXPECT_TRUE(house8->FVynosFrameSlot->isHidden());
}

// The unfinished construction of a garage follows its check box and the column closes up.
TEST_F(KindFramesTest, GarageUnfinishedConstructionOpensInItsSlot)
{
    // The monument frame may be hidden, and a hidden frame does not show where the column goes on.
    // The test therefore measures the first visible frame below the slot, both before and after
    // the box is ticked.
    KindDocument doc(3, 131);
    TQXObject *garage = doc.NewObject(2);
    TQXMethod *method = garage->GetMethod(0);
    TFBuildingKindFrame *frame = Open(garage);
    ASSERT_TRUE(dynamic_cast<TFGarazFrame *>(frame));
    Activate();
    TFNedostavbaFrame *unfinished = frame->FNedostavbaFrame1;
    ASSERT_TRUE(unfinished);
    EXPECT_EQ(unfinished->GetData(), method->Data.GetDataObject("Nedostavba"));
    EXPECT_TRUE(unfinished->isVisible());
    EXPECT_TRUE(unfinished->QXPanel1->isHidden());
    const int below = frame->FKPamatkaFrame1->isHidden() ? frame->FOpotrebeniFrame1->y() : frame->FKPamatkaFrame1->y();
    unfinished->QXCheckBox1->click();
    Settle();
    EXPECT_TRUE(method->Data.GetBool("Nedostavba.Is nedostavba"));
    EXPECT_FALSE(unfinished->QXPanel1->isHidden());
    // The slot takes the new height of the opened frame, and the next visible frame starts exactly
    // at the slot's lower edge.
    EXPECT_EQ(frame->FNedostavbaFrameSlot->height(), unfinished->height());
    const int after = frame->FKPamatkaFrame1->isHidden() ? frame->FOpotrebeniFrame1->y() : frame->FKPamatkaFrame1->y();
    EXPECT_EQ(after, frame->FNedostavbaFrameSlot->y() + frame->FNedostavbaFrameSlot->height());
    EXPECT_GT(after, below);
    frame->ClassificationBox->ensureWidgetVisible(unfinished, 0, 200);
    Settle();
    Shot(Window.get(), "kind_garaz_nedostavba");

    // a sub-frame of the base that grows restacks the kind's whole column, not its own five
    frame->FRadonFrame1->QXCheckBox1->click();
    // The radon frame is shared by the kinds. Its growth must keep the wear frame below
    // MovitaPanel and the frame after the radon directly under it.
    Settle();
    EXPECT_GE(frame->FOpotrebeniFrame1->y(), frame->MovitaPanel->y() + frame->MovitaPanel->height());
    EXPECT_EQ(frame->FVPodilFrame1->y(), frame->FRadonFrame1->y() + frame->FRadonFrame1->height());
}

// The analytic wear sheet of a family house: a lifetime typed into a line completes the others
// and the line's wear (whole percent, rounded down), a wear typed drops the lifetimes, and a part
// with nothing built cannot be edited while its values are not shown.
TEST_F(KindFramesTest, WearLinesCompleteTheirLifetimesAndUnbuiltPartsAreLocked)
{
    // The four steps work on one line and each builds on the values left by the one before, so
    // their order must not be changed.
    KindDocument doc(13, 141);
    TQXObject *house = doc.NewHouse();
    TQXMethod *method = house->GetMethod(0);
    TFBuildingKindFrame *frame = Open(house);
    ASSERT_TRUE(frame);
    Activate();
    // the analytic method opens its tab
    frame->FOpotrebeniFrame1->QXSelection1->Choose(2);
    Settle();
    int tab = -1;
    for (int i = 0; i < frame->QXPageControl1->count(); ++i)
        if (frame->QXPageControl1->tabText(i) == ToQString("Analytická metoda opotřebení"_cz))
            tab = i;
    ASSERT_GE(tab, 0);
    ASSERT_TRUE(frame->QXPageControl1->isTabVisible(tab));
    frame->QXPageControl1->setCurrentIndex(tab);
    Settle();

    TQXGrid *sheet = frame->AMOGrid1;
    TQXDataObject *line = ListElement(method->Data.GetList("Opotrebeni.Items"), 0);
    ASSERT_TRUE(line);
    // Puts a text into the cell's editor and stores it without key events. The ASSERTs leave the
    // lambda alone, not the test, and they name the column that failed.
    const auto type = [&](int col, const char *text) {
        ASSERT_TRUE(sheet->NewSelection(col, 0)) << col;
        auto *edit = dynamic_cast<QLineEdit *>(sheet->Editor() ? sheet->Editor()->Widget() : nullptr);
        ASSERT_TRUE(edit) << col;
        edit->setText(QString::fromUtf8(text));
        ASSERT_TRUE(sheet->StoreCell()) << col;
    };
    const auto cell = [&](int col) { return sheet->item(0, col) ? sheet->item(0, col)->text().toStdString() : ""; };
    // Each row gives the column typed into, the text, the three stored words and the four cells
    // shown. Columns 6 to 9 are the age, the remaining life, the total life and the wear; 0xFFFF
    // is the stored form of an empty number.
    const struct {
        int Column;
        const char *Typed;
        uint16_t Age, Remaining, Total;
        const char *Age6, *Remaining7, *Total8, *Wear9;
    } steps[] = {
        // a total alone completes nothing
        {8, "80", 0xFFFF, 0xFFFF, 80, "", "", "80", "0,00"},
        // the age: the remaining is what the total leaves
        {6, "20", 20, 60, 80, "20", "60", "80", "25,00"},
        // the remaining: the total grows with it, the wear rounded down
        {7, "9", 20, 9, 29, "20", "9", "29", "68,00"},
        // a wear typed stands, the lifetimes go
        {9, "12,5", 20, 0xFFFF, 0xFFFF, "20", "", "", "12,50"},
    };
    // Age 20 with a total of 80 leaves 60 and gives 20/80, 25 percent. Remaining 9 then makes the
    // total 29, and 20/29 is 68.97, rounded down to 68. A typed 12.5 is kept with its decimals,
    // and the remaining and total life are emptied while the age stays.
    for (const auto &s : steps) {
        SCOPED_TRACE(s.Column);
        type(s.Column, s.Typed);
        EXPECT_EQ(line->GetWord("Stari"), s.Age);
        EXPECT_EQ(line->GetWord("Ziv"), s.Remaining);
        EXPECT_EQ(line->GetWord("Celk ziv"), s.Total);
        EXPECT_EQ(cell(6), s.Age6);
        EXPECT_EQ(cell(7), s.Remaining7);
        EXPECT_EQ(cell(8), s.Total8);
        EXPECT_EQ(cell(9), s.Wear9);
    }
    EXPECT_DOUBLE_EQ(line->GetDouble("Opot"), 12.5);

    // the part has nothing built: its cells are locked and show no values
    ASSERT_TRUE(sheet->NewSelection(6, 1));
    // The selection was moved to row 1 first, so no editor is open on row 0 when its part becomes
    // unbuilt. GetData then makes the sheet read the changed completion.
    ListElement(method->Data.GetList("Vybaveni"), 0)->SetDouble("Dokončenost"_cz, 0);
    sheet->GetData();
    Settle();
    for (int col : {4, 6, 7, 8, 9})
        EXPECT_FALSE(sheet->NewSelection(col, 0)) << col;
    // Painting the sheet brings the cells to the state the user would see. They must be empty
    // then, although the line still stores its age.
    sheet->grab();
    EXPECT_EQ(cell(6), "");
    EXPECT_EQ(cell(9), "");
    EXPECT_EQ(line->GetWord("Stari"), 20) << "the data stays";
}

// The description column offers the equipment catalogue of the kind, element and grade column:
// a chosen entry sets the part's quality and its wear lines' type (a user's own entry counts
// standard); a typed name goes to the user's catalogue and leaves the quality.
std::vector<std::string> gDescriptionCalls;

TEST_F(KindFramesTest, ConstructionDescriptionFromTheCatalogueSetsTheQuality)
{
    // The catalogue hooks are shared by the whole program. The current set is saved when this
    // object is made and put back when the test ends, even after a failed ASSERT.
    struct Restore {
        TEquipmentCatalogueHooks Saved = ShellRegistry().EquipmentCatalogue.Get();
        ~Restore() { ShellRegistry().EquipmentCatalogue.Set(Saved); }
    } restore;
    gDescriptionCalls.clear();
    TEquipmentCatalogueHooks hooks;
    // Stands in for the catalogue. It records its arguments and offers three entries with the
    // numbers 0, 2 and 8; 8 plays the user's own entry, which has to count as standard quality, 1.
    hooks.Fill = [](QWidget *control, uint8_t decree, uint32_t kind, uint8_t construction, uint8_t column) {
        gDescriptionCalls.push_back("fill " + std::to_string(decree) + " " + std::to_string(kind) + " " +
                                    std::to_string(construction) + " " + std::to_string(column));
        if (auto *combo = dynamic_cast<TQXComboBox *>(control)) {
            combo->AddItem("Zděné"_cz, 0, 0);
            combo->AddItem("Betonové"_cz, 2, 2);
            combo->AddItem("Moje"_cz, 8, 8);
        }
    };
    // One of the two hooks is expected per stored cell: this one for a name typed freely, MarkUsed
    // for an entry taken from the list. The log tells them apart by the first word.
    hooks.AddTyped = [](const TQXString &name, uint32_t, uint8_t) {
        gDescriptionCalls.push_back("typed " + QXToUtf8(name));
    };
    hooks.MarkUsed = [](const TQXString &name, uint32_t, uint8_t) {
        gDescriptionCalls.push_back("used " + QXToUtf8(name));
    };
    ShellRegistry().EquipmentCatalogue.Set(hooks);

    KindDocument doc(13, 141);
    TQXObject *house = doc.NewHouse();
    TQXMethod *method = house->GetMethod(0);
    TFBuildingKindFrame *frame = Open(house);
    ASSERT_TRUE(frame);
    Activate();
    for (int i = 0; i < frame->QXPageControl1->count(); ++i)
        if (frame->QXPageControl1->tabText(i) == ToQString("Vybavení"_cz))
            frame->QXPageControl1->setCurrentIndex(i);
    Settle();
    TQXGrid *sheet = frame->VSGrid1;
    TQXDataObject *line = ListElement(method->Data.GetList("Vybaveni"), 1);
    TQXDataObject *wear = ListElement(method->Data.GetList("Opotrebeni.Items"), 1);
    ASSERT_TRUE(line && wear);
    // The description is not among the three entries. It must still be shown when the editor
    // opens, so an older text is not lost just because the catalogue lacks it.
    line->SetString("Popis", "Původní"_cz);
    sheet->GetData();
    ASSERT_TRUE(sheet->NewSelection(4, 1));
    auto *combo = dynamic_cast<TQXComboBox *>(sheet->Editor());
    ASSERT_TRUE(combo);
    // Opening the editor must ask for the catalogue once. Line index 1 is passed on as
    // construction 2, since the constructions are counted from 1.
    ASSERT_EQ(gDescriptionCalls.size(), 1u);
    EXPECT_EQ(gDescriptionCalls[0], "fill " + std::to_string(frame->Decree()) + " 2 2 " +
                                        std::to_string(CatalogueColumn(method->Data, KIND_DOMEK)));
    EXPECT_EQ(combo->currentText().toStdString(), "Původní");

    // The expected quality after each step. The typed name comes right after quality 0, so a step
    // that wrongly reset the quality to standard would show 1 and fail.
    const struct {
        int Entry;  // -1: a name typed
        const char *Text;
        uint8_t Quality;
    } steps[] = {
        {1, "Betonové", 2},
        {2, "Moje", 1},
        {0, "Zděné", 0},
        {-1, "Vlastní popis", 0},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.Text);
        // The number of calls before the step. Exactly one more must follow, so an entry is
        // neither reported twice nor taken for a typed name as well.
        const std::size_t calls = gDescriptionCalls.size();
        if (s.Entry >= 0)
            combo->setCurrentIndex(s.Entry);
        else
            combo->setEditText(QString::fromUtf8(s.Text));
        ASSERT_TRUE(sheet->StoreCell());
        EXPECT_EQ(QXToUtf8(line->GetString("Popis")), s.Text);
        EXPECT_EQ(QualityTypeOfLine(*line), s.Quality);
        EXPECT_EQ(wear->GetByte("Typ"), s.Quality);
        ASSERT_EQ(gDescriptionCalls.size(), calls + 1);
        EXPECT_EQ(gDescriptionCalls.back(), std::string(s.Entry >= 0 ? "used " : "typed ") + s.Text);
    }
    // The last description was typed, so the line must hold no chosen entry; 0xFFFF is its empty
    // value.
    EXPECT_EQ(line->GetWord("Select"), 0xFFFF);
}

// The wear sheet's heading "Obj. podíl:" goes with the manual share columns in the linked mode,
// and the headings to its right close up over their columns; back in the manual mode both return.
TEST_F(KindFramesTest, WearShareHeadingFollowsTheShareMode)
{
    // Compares the headings' positions with the grid's columns in both modes. The headings are
    // separate labels and do not move with the columns by themselves, so the frame has to shift
    // them.
    KindDocument doc(13, 141);
    TQXObject *building = doc.NewObject(4);
    TFBuildingKindFrame *frame = Open(building);
    ASSERT_TRUE(frame);
    ASSERT_GE(frame->AMOHeaders.size(), 3u);
    QLabel *share = frame->AMOHeaders[1], *next = frame->AMOHeaders[2];
    const QList<TQXRadioButton *> buttons = frame->QXGroupBox1->findChildren<TQXRadioButton *>();
    ASSERT_EQ(buttons.size(), 2);
    buttons[1]->click();  // "Manuálně"
    ASSERT_EQ(building->GetMethod(0)->Data.GetByte("Manual"), 2);
    ASSERT_FALSE(share->isHidden());
    // The position of the next heading in the manual mode, where all columns are shown. Each
    // return to that mode must give exactly this value.
    const int manualX = next->x();
    EXPECT_GT(manualX, share->x());
    // The change is made twice, because a shift added to the last position and not worked out
    // afresh could look right once and drift in the second round.
    for (int round = 0; round < 2; ++round) {
        buttons[0]->click();  // "V návaznosti na K4"
        EXPECT_TRUE(share->isHidden());
        EXPECT_TRUE(frame->AMOGrid1->isColumnHidden(2));
        EXPECT_EQ(next->x(), share->x()) << "the next heading takes the hidden one's place";
        buttons[1]->click();
        EXPECT_FALSE(share->isHidden());
        EXPECT_FALSE(frame->AMOGrid1->isColumnHidden(2));
        EXPECT_EQ(next->x(), manualX);
    }
}
