// The window in which the user keeps the local comparables: the place selectors by range and
// their cascade, the list emptied by a change of parameters, deleting the ticked records, the
// card of a row (edits taken over only on OK), adding through a new card, the imports chosen by
// the file's name, the window outside local-store mode, and the main window's command.
#include "DpnDatabaseWindow.h"

#include "ComparablesCommands.h"
#include "Cp1250.h"
#include "DataModuleDPN.h"
#include "DpnCardWindow.h"
#include "DpnClasses.h"
#include "DpnCodeLists.h"
#include "DpnSearch.h"
#include "FaultySystem.h"
#include "HookGuard.h"
#include "LocalStore.h"
#include "MMainWindow.h"
#include "PhotoFixture.h"
#include "ProgramDeposit.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXFile.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXRichTextStore.h"
#include "QXSelection.h"
#include "QXSelectionTable.h"
#include "QXSheet.h"
#include "QXStringEdit.h"
#include "ScriptedDialogs.h"
#include "RecordingWaitWindow.h"
#include "Streams.h"
#include "TestSupport.h"
#include "volby.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace databasewindowtest {
namespace {

namespace fs = std::filesystem;
using Object = std::unique_ptr<TQXDataClassObject>;
using deposittest::JpegBytes;
using deposittest::SetFile;

// Handling one event can post others, such as a repaint or a queued slot, so the loop runs three
// rounds instead of one. It does not wait: a timer that is not yet due stays pending.
void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The table has no length and ends at the entry whose id is SEL_TABLE_END, which is not copied. A
// null table gives an empty vector.
std::vector<std::string> TableTexts(const SelItem *table)
{
    std::vector<std::string> out;
    for (int i = 0; table && table[i].id != SEL_TABLE_END; ++i)
        out.push_back(QXToUtf8(table[i].text));
    return out;
}

// Sets the selection the way a user's choice does: sopUser goes with the value, and the tests then
// expect the window's reactions, such as the place cascade or the emptied list. SetData takes the
// address of the value, so the parameter is a plain 64-bit integer that lives until the call
// returns.
void Choose(TQXSelection *selection, int64_t value)
{
    selection->SetData(&value, sopUser);
}

// The pointer refers to the item inside the result list, not to a copy. A new search fills that
// list again, so tests fetch the row anew after SearchAll and do not reuse an older pointer.
TQXDataObject *Row(TQXDataObject &search, uint16_t i)
{
    return dynamic_cast<TQXDataObject *>(search.GetList("Seznam")->GetItem(i));
}

// Sorted, so that a test can compare the whole set of names without relying on the order in which
// the search returns records. Duplicates stay in the result and would show up in a comparison.
std::vector<std::string> RowNames(TQXDataObject &search)
{
    std::vector<std::string> out;
    for (uint16_t i = 0; i < search.GetList("Seznam")->GetSize(); ++i)
        out.push_back(QXToUtf8(Row(search, i)->GetString("Nazev")));
    std::sort(out.begin(), out.end());
    return out;
}

// Reads the names from the store itself and sorts them as RowNames does, so the two results can be
// compared directly.
std::vector<std::string> StoreNames()
{
    std::vector<std::string> out;
    for (uint16_t i = 0; i < ProvDB().Items().GetSize(); ++i)
        out.push_back(QXToUtf8(dynamic_cast<TQXDataObject *>(ProvDB().Items().GetItem(i))->GetString("Nazev")));
    std::sort(out.begin(), out.end());
    return out;
}

// The card window's stand-in: what it was shown, and what the user does in it.
struct CardDouble {
    // The state is static because Show and New are static functions with no instance to keep it
    // in. The card pointers serve for comparing identity only; a card may be gone once the
    // window's handler has returned, so whatever a test wants to read later is copied in Show.
    static inline std::vector<std::pair<TQXDataObject *, int>> Shown;
    static inline std::vector<std::string> ShownNames, ShownTexts;
    static inline std::vector<uint32_t> ShownTypes;
    // Plays the user in the card: it may edit the card, and its result stands for closing with OK
    // (true) or without (false). When it is empty, the card closes without OK.
    static inline std::function<bool(TQXDataObject &)> User;
    static inline int Made = 0;

    // Everything is recorded before User runs, so ShownNames, ShownTexts and ShownTypes hold the
    // card as it was opened, not as it was edited.
    static bool Show(TQXDataObject &card, int mode)
    {
        Shown.emplace_back(&card, mode);
        ShownNames.push_back(QXToUtf8(card.GetString("Nazev")));
        // Only the presence of a description is noted: the word stands for any text that is not
        // empty, whatever it contains.
        ShownTexts.push_back(card.GetRichText("Popis")->IsEmpty() ? "" : "popis");
        ShownTypes.push_back(card.GetDword("Typ nemovitosti"));
        return User ? User(card) : false;
    }
    static TQXDataObject *New()
    {
        ++Made;
        return TQXDataClassObject::CreateDCO(DpnItemClass());
    }
    // Static members outlive a test, so the record of earlier cards is cleared here. A test can
    // also call it between passes to start counting from zero again.
    static void Install()
    {
        Shown.clear();
        ShownNames.clear();
        ShownTexts.clear();
        ShownTypes.clear();
        User = nullptr;
        Made = 0;
        // The current set of hooks is read, two entries are replaced and the set is put back, so
        // its other entries keep their values.
        TComparablesDatabase db = ComparablesDatabase().Get();
        db.ShowCard = &Show;
        db.NewCard = &New;
        ComparablesDatabase().Set(db);
    }
};

// The order of the members matters. Dir has to exist before the two environment guards take its
// path, and Messages and Answers stand above Sink because its handler uses them until it is
// destroyed. Search stands above Window, which works on it through a plain pointer.
class DpnDatabaseWindowTest : public ::testing::Test {
protected:
    testsupport::TempDir Dir;
    testsupport::EnvGuard DataHome{"XDG_DATA_HOME", Dir.Path().c_str()};
    testsupport::EnvGuard Home{"HOME", Dir.Path().c_str()};
    testsupport::HookGuard Guard;
    testsupport::RecordingWaitWindows Windows;
    std::vector<std::string> Messages;
    // Answers to the coming message boxes, used up from the front. Once the list is empty, a
    // message box gets IDOK.
    std::vector<int> Answers;
    TQXMessageSinkGuard Sink{[this](const TQXString &text, const TQXString &, unsigned) -> int {
        Messages.push_back(QXToUtf8(text));
        if (Answers.empty())
            return IDOK;
        const int answer = Answers.front();
        Answers.erase(Answers.begin());
        return answer;
    }};
    Object Search{TQXDataClassObject::CreateDCO(DpnSearchClass())};
    std::unique_ptr<TFDBPorovEdit> Window;

    void SetUp() override
    {
        std::filesystem::create_directories(Dir.Path() / "Valmero");
        SetDpnLocalStore(true);
        TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(new deposittest::TTreeLexikon()); });
        CardDouble::Install();
    }
    // The window goes first, because it still works with Search. The results are emptied next,
    // since the list refers to records of the store. User is cleared last, as its lambda can hold
    // references to locals of the test that has just ended.
    void TearDown() override
    {
        Window.reset();
        EmptyDpnResults(*Search);
        CardDouble::User = nullptr;
    }
    // The request has to be handed over before the form is created, as the form picks it up then.
    // On a repeated call the new window is created before reset destroys the old one, so for a
    // moment both exist on the same request.
    void Open()
    {
        SetNextFormData(Search.get(), nullptr);
        Window.reset(CreateForm<TFDBPorovEdit>(nullptr));
        Window->show();
        Settle();
    }
    // Three saved records in area 11011: two flats, one house.
    void FillStore()
    {
        // Type 2 marks a flat and type 1 a house. The tests count on these numbers: a search for
        // type 2 finds two records, a search for every type finds three.
        for (const auto &[name, type] : std::vector<std::pair<const char *, uint32_t>>{
                 {"Byt A", 2}, {"Byt B", 2}, {"Dům C", 1}}) {
            Object item(TQXDataClassObject::CreateDCO(DpnItemClass()));
            item->SetString("Nazev", Utf8ToQX(name));
            item->SetDword("Typ nemovitosti", type);
            item->SetByte("Region", 1);
            item->SetByte("Okres", 11);
            item->SetDword("Obec", 1101);
            item->SetDword("KU", 11011);
            item->SetString("Datum zaznamu", "01.02.2024");
            // The description is what distinguishes a record's full copy from its list row, so the
            // card tests can tell which of the two was opened.
            item->GetRichText("Popis")->SetRtf("{\\rtf1 popis}");
            // Only a reference is passed and the record is freed at the end of the pass, so the
            // store has to take over what it keeps during this call.
            ProvDB().Add(*item);
        }
        // A failed assertion leaves only this helper; the calling test goes on with a store that
        // was not saved.
        ASSERT_TRUE(ProvDB().Save());
    }
    // Searches every type in the whole country.
    void SearchAll()
    {
        // The request is filled before Open because the window applies its values when it opens.
        // Period 5 keeps the date fields hidden. Each call replaces the window and searches again,
        // so a test can also use it to go on after "Ok" has closed the window.
        Search->SetDword("Typ nemovitosti", DpnAnyPropertyType);
        Search->SetDword("Typ vyhledavani", 1);
        Search->SetDword("Typ obdobi", 5);
        Open();
        Window->SearchButton->click();
        Settle();
    }
    // Reads the record's detail back by its id, so a test sees what was saved and not what the
    // list row shows. A record without a detail gives "(none)", which no test uses as a name.
    std::string ItemFileName(uint32_t id)
    {
        Object detail = ProvDB().ReadDetail(id);
        return detail ? QXToUtf8(detail->GetString("Nazev")) : "(none)";
    }
};

TEST_F(DpnDatabaseWindowTest, RangesEnableThePlaceSelectorsAndTypesOfferAny)
{
    Open();
    EXPECT_EQ(Window->windowTitle().toStdString(), "Databáze porovnatelných nemovitostí");
    EXPECT_EQ(Window->width(), 970);
    EXPECT_EQ(TableTexts(Window->TypNemovitostiSelection->Params()).front(), "Nerozhoduje");
    // the leftover that loads a deposit card only in a debug build
    auto *button1 = Window->findChild<QPushButton *>(QStringLiteral("Button1"));
#ifdef NDEBUG
    EXPECT_EQ(button1, nullptr);
#else
    ASSERT_NE(button1, nullptr);
    // pos() is relative to the button's parent, so it is mapped to the window first. With the
    // width of 970 checked above, the left edge of the button lies at x = 964.
    EXPECT_EQ(Window->width() - button1->parentWidget()->mapTo(Window.get(), button1->pos()).x(), 6);
#endif
    // Each range enables one selector more than the one before: 1 none, 2 the region, 3 also the
    // district, 4 also the municipality, 6 also the area. There is no range 5.
    const struct {
        int64_t Range;
        bool Kraj, Okres, Obec, KU;
    } cases[] = {{1, false, false, false, false}, {2, true, false, false, false}, {3, true, true, false, false},
                 {4, true, true, true, false},     {6, true, true, true, true}};
    // Ties the table to the selector: a range added to the window fails here until it gets its own
    // row in the cases.
    EXPECT_EQ(TableTexts(Window->VyhledavatSelection->Params()).size(), std::size(cases));
    for (const auto &c : cases) {
        Choose(Window->VyhledavatSelection, c.Range);
        EXPECT_EQ(Window->KrajSelection->isEnabled(), c.Kraj) << c.Range;
        EXPECT_EQ(Window->KrajLabel->isEnabled(), c.Kraj) << c.Range;
        EXPECT_EQ(Window->OkresSelection->isEnabled(), c.Okres) << c.Range;
        EXPECT_EQ(Window->OkresLabel->isEnabled(), c.Okres) << c.Range;
        EXPECT_EQ(Window->ObecSelection->isEnabled(), c.Obec) << c.Range;
        EXPECT_EQ(Window->KUSelection->isEnabled(), c.KU) << c.Range;
        EXPECT_EQ(Window->KULabel->isEnabled(), c.KU) << c.Range;
    }
    // a range the request brings is applied when the window opens
    Search->SetDword("Typ vyhledavani", 3);
    Open();
    EXPECT_TRUE(Window->OkresSelection->isEnabled());
    // The loop ended with range 6, which enables the municipality. Finding it disabled shows that
    // the new window took range 3 from the request.
    EXPECT_FALSE(Window->ObecSelection->isEnabled());
}

TEST_F(DpnDatabaseWindowTest, RegionChangeSelectsTheFirstPlacesBelowIt)
{
    Search->SetDword("Typ vyhledavani", 6);
    Search->SetByte("Region", 1);
    Search->SetByte("Okres", 11);
    Search->SetDword("Obec", 1101);
    Search->SetDword("KU", 11012);
    Open();
    // built for display: "Nezařazeno" first, the request's area shown
    EXPECT_EQ(TableTexts(Window->KUSelection->Params()), (std::vector<std::string>{"Nezařazeno", "KU 11011", "KU 11012"}));
    EXPECT_EQ(QXToUtf8(Window->KUSelection->GetText()), "KU 11012");
    // One choice runs down the whole cascade: region 2 selects its first district 12, that one its
    // first municipality 1201, and that one its first area 12011.
    Choose(Window->KrajSelection, 2);
    EXPECT_EQ(Search->GetByte("Okres"), 12);
    EXPECT_EQ(Search->GetDword("Obec"), 1201u);
    EXPECT_EQ(Search->GetDword("KU"), 12011u);
    // rebuilt after a change of municipality: no "Nezařazeno"
    EXPECT_EQ(TableTexts(Window->KUSelection->Params()), (std::vector<std::string>{"KU 12011", "KU 12012"}));
    EXPECT_EQ(QXToUtf8(Window->OkresSelection->GetText()), "Okres 12");
    // another municipality changes the area only
    Choose(Window->ObecSelection, 1202);
    // The cascade runs downwards only: municipality 1202 brings its first area 12021, while the
    // district and the region above it keep their values.
    EXPECT_EQ(Search->GetDword("KU"), 12021u);
    EXPECT_EQ(Search->GetByte("Okres"), 12);
    EXPECT_EQ(Search->GetByte("Region"), 2);
}

TEST_F(DpnDatabaseWindowTest, ChangesOfTypeRangeOrPeriodEmptyTheListAndDatesOnlyForPeriodFour)
{
    FillStore();
    SearchAll();
    EXPECT_FALSE(Window->QXStringEdit1->isVisible());
    EXPECT_FALSE(Window->DatumOdLabel->isVisible());
    // The range is chosen as 1, the value SearchAll has already set, so even choosing the same
    // value again has to empty the list. Period 4 comes last, so no search runs under it and the
    // date fields are still shown after the loop.
    const std::vector<std::pair<TQXSelection *, int64_t>> changes = {
        {Window->TypNemovitostiSelection, 2}, {Window->VyhledavatSelection, 1}, {Window->DatumSelection, 4}};
    for (const auto &[selection, value] : changes) {
        // The previous change emptied the list, so each pass needs a fresh search. After the first
        // pass the type is 2, which still finds the two flats, and the check for a filled list
        // holds.
        Window->SearchButton->click();
        ASSERT_GT(Search->GetList("Seznam")->GetSize(), 0) << selection->objectName().toStdString();
        ASSERT_GT(Window->QXSheet1->DataLineCount(), 0);
        Choose(selection, value);
        EXPECT_EQ(Search->GetList("Seznam")->GetSize(), 0) << selection->objectName().toStdString();
        EXPECT_EQ(Window->QXSheet1->DataLineCount(), 0) << selection->objectName().toStdString();
    }
    for (QWidget *w : std::initializer_list<QWidget *>{Window->QXStringEdit1, Window->QXStringEdit2,
                                                         Window->DatumOdLabel, Window->DatumDoLabel})
        EXPECT_TRUE(w->isVisible());
    Choose(Window->DatumSelection, 5);
    EXPECT_FALSE(Window->QXStringEdit2->isVisible());
    EXPECT_FALSE(Window->DatumDoLabel->isVisible());
    // the store keeps its records
    EXPECT_EQ(ProvDB().Items().GetSize(), 3);
}

TEST_F(DpnDatabaseWindowTest, SearchShowsTheRecordsWithTheirThumbnails)
{
    FillStore();
    for (uint16_t i = 0; i < ProvDB().Items().GetSize(); ++i) {
        // The photographs go straight into the store's records in memory and are not saved; the
        // search that follows takes them from there.
        auto *r = dynamic_cast<TQXDataObject *>(ProvDB().Items().GetItem(i));
        SetFile(*r, "Main foto", JpegBytes(160, 120), "m.jpg");
        ASSERT_TRUE(MakeMiniPhoto(*r->GetFile("Main foto"), *r->GetFile("Main minifoto")));
    }
    // Cleared just before the search, so a modal entry found below cannot come from an earlier
    // step.
    Windows.Log.clear();
    SearchAll();
    // the timed window of a search
    EXPECT_NE(std::find_if(Windows.Log.begin(), Windows.Log.end(),
                           [](const std::string &l) { return l.rfind("modal ", 0) == 0; }),
              Windows.Log.end())
        << Windows.Joined();
    EXPECT_EQ(RowNames(*Search), (std::vector<std::string>{"Byt A", "Byt B", "Dům C"}));
    ASSERT_EQ(Window->QXSheet1->DataLineCount(), 3);
    Window->resize(1132, 635);
    Settle();
    // A picture of the window is written only when the variable names a folder; in an ordinary run
    // nothing is saved.
    if (const char *folder = std::getenv("VALMERO_SHOT"))
        Window->grab().save(QString::fromUtf8(folder) + QStringLiteral("/dpn-database-window.png"));
    // the rows are as tall as their thumbnails, once painted
    Window->QXSheet1->grab();
    ASSERT_NE(Window->QXSheet1->Model().GetLine(0), nullptr);
    EXPECT_GE(Window->QXSheet1->Model().GetLine(0)->Height, 60);
}

TEST_F(DpnDatabaseWindowTest, DeleteAsksOnlyForTickedRowsAndDeletesOnYes)
{
    FillStore();
    SearchAll();
    // The id and the name are copied now, because the row itself disappears with the deletion and
    // both are needed afterwards.
    const uint32_t firstId = Row(*Search, 0)->GetDword("NemovitostId");
    const std::string firstName = QXToUtf8(Row(*Search, 0)->GetString("Nazev"));
    ASSERT_TRUE(fs::exists(ProvDB().ItemPath(firstId)));
    // The case without a tick has IDYES ready on purpose: if the window asked and deleted anyway,
    // both the list of messages and the count of 3 would fail. The cases run on one store, so only
    // the last one lowers the count, from 3 to 2.
    const struct {
        const char *What;
        bool Tick;
        int Answer;
        bool Asked;
        size_t Left;
    } cases[] = {{"no tick", false, IDYES, false, 3}, {"No", true, IDNO, true, 3}, {"Yes", true, IDYES, true, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        Messages.clear();
        Answers = {c.Answer};
        // Cleared in each pass, so after the loop the log holds only the windows of the confirmed
        // deletion.
        Windows.Log.clear();
        if (c.Tick)
            Row(*Search, 0)->SetBool("Vyber", true);
        Window->DeleteButton->click();
        Settle();
        EXPECT_EQ(Messages, c.Asked ? std::vector<std::string>{"Opravdu chcete smazat označené položky?"}
                                    : std::vector<std::string>{});
        EXPECT_EQ(ProvDB().Items().GetSize(), c.Left);
        EXPECT_EQ(Search->GetList("Seznam")->GetSize(), c.Left);
    }
    // the record and its item file are gone, the list searched again behind its windows
    EXPECT_FALSE(fs::exists(ProvDB().ItemPath(firstId)));
    const std::vector<std::string> rows = RowNames(*Search);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), firstName), 0);
    EXPECT_NE(Windows.Log.size(), 0u);
    EXPECT_NE(std::find(Windows.Log.begin(), Windows.Log.end(),
                        "texts Probíhá mazání položek ...|Databáze porovnatelných nemovitostí"),
              Windows.Log.end())
        << Windows.Joined();
    // The deletion and the search after it must leave no wait window behind.
    EXPECT_EQ(Windows.Alive, 0);
}

TEST_F(DpnDatabaseWindowTest, RowCardEditsACopyTakenOverOnlyOnOk)
{
    FillStore();
    SearchAll();
    TQXDataObject *row = Row(*Search, 0);
    const std::string name = QXToUtf8(row->GetString("Nazev"));
    const uint32_t id = row->GetDword("NemovitostId");
    // These edits are made in both halves of the test; only the result differs. Here it is false,
    // so none of them may reach the row or the store.
    CardDouble::User = [](TQXDataObject &card) {
        card.SetString("Nazev", "Upraveno");
        SetFile(card, "Main foto", JpegBytes(200, 100), "nova.jpg");
        return false;
    };

    // closed without OK: the row, its full copy and the files stay as they were
    Window->QXSheet1ButtonClick(0);
    ASSERT_EQ(CardDouble::Shown.size(), 1u);
    EXPECT_EQ(CardDouble::Shown[0].second, 1);
    // the record's full copy, with what the list leaves out
    EXPECT_EQ(CardDouble::ShownNames[0], name);
    EXPECT_EQ(CardDouble::ShownTexts[0], "popis");
    // The card has to be another object than the row, otherwise edits would show in the list
    // before OK.
    EXPECT_NE(CardDouble::Shown[0].first, row);
    EXPECT_EQ(QXToUtf8(row->GetString("Nazev")), name);
    // The row may or may not keep its full copy after the card closes; if it does, the copy must
    // still have the old name.
    if (TQXDataObject *detail = row->GetDataObject("Detail")) {
        EXPECT_EQ(QXToUtf8(detail->GetString("Nazev")), name);
    }
    // Saving here would write any edit that had slipped into the store, so the unchanged name read
    // back afterwards covers the file as well as the memory.
    Window->OKButton->click();
    Settle();
    EXPECT_EQ(ItemFileName(id), name);

    // with OK the row and its full copy take the edits, which the window's "Ok" writes
    SearchAll();
    row = Row(*Search, 0);
    ASSERT_EQ(row->GetDword("NemovitostId"), id);
    // The capture copies the earlier function before the assignment replaces it, so the same edits
    // run again, this time closed with OK.
    CardDouble::User = [u = CardDouble::User](TQXDataObject &card) {
        u(card);
        return true;
    };
    Window->QXSheet1ButtonClick(0);
    Window->QXSheet1ButtonClick(3);  // beyond the list: nothing
    // One card comes from the first half and one from the click on row 0. Three records have the
    // indexes 0 to 2, so the click on 3 opens no card.
    EXPECT_EQ(CardDouble::Shown.size(), 2u);
    EXPECT_EQ(QXToUtf8(row->GetString("Nazev")), "Upraveno");
    // Painted first, so that the cell read below shows the row after the edit.
    Window->QXSheet1->grab();
    TGridLine *line = Window->QXSheet1->Model().GetLine(0);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(QXToUtf8(line->Cell(2, Window->QXSheet1->GetColCnt())->Text), "Upraveno");
    // the list's picture follows the new main photograph
    EXPECT_FALSE(row->GetFile("Main minifoto")->IsEmpty());
    Window->OKButton->click();
    Settle();
    EXPECT_EQ(ItemFileName(id), "Upraveno");
    Object stored = ProvDB().ReadDetail(id);
    // The card did not touch the description. Finding it beside the new photograph shows that the
    // edit was written together with the rest of the record, not in place of it.
    EXPECT_FALSE(stored->GetRichText("Popis")->IsEmpty());
    EXPECT_FALSE(stored->GetFile("Main foto")->IsEmpty());
    EXPECT_TRUE(Messages.empty());
}

// The list's area column keeps the name the search found for the row's area; only an area
// chosen in the card brings the card's name.
TEST_F(DpnDatabaseWindowTest, AnEditedRowKeepsItsAreaNameUnlessTheCardChoseAnotherArea)
{
    FillStore();
    SearchAll();
    TQXDataObject *row = Row(*Search, 0);
    // FillStore sets only the area's number 11011 and no name, so this name was supplied by the
    // search. The first case relies on it being there.
    ASSERT_EQ(QXToUtf8(row->GetString("NazevKU")), "Žižkov");
    // Both cases edit the same row one after the other. An empty CardName means that the card
    // leaves the area's name alone; the second case changes the area from 11011 to 11012 and
    // brings a name with it.
    const struct {
        const char *Case;
        uint32_t Area;
        const char *CardName, *Shown;
    } cases[] = {
        {"name edited", 11011, "", "Žižkov"},
        {"another area chosen", 11012, "KU 11012", "KU 11012"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Case);
        CardDouble::User = [&c](TQXDataObject &card) {
            card.SetString("Nazev", "Upraveno");
            card.SetDword("KU", c.Area);
            if (*c.CardName)
                card.SetString("NazevKU", Utf8ToQX(c.CardName));
            return true;
        };
        Window->QXSheet1ButtonClick(0);
        EXPECT_EQ(QXToUtf8(row->GetString("Nazev")), "Upraveno");
        EXPECT_EQ(row->GetDword("KU"), c.Area);
        EXPECT_EQ(QXToUtf8(row->GetString("NazevKU")), c.Shown);
    }
}

TEST_F(DpnDatabaseWindowTest, RecordWithoutItemFileOpensFromItsRow)
{
    FillStore();
    SearchAll();
    TQXDataObject *row = Row(*Search, 1);
    const std::string name = QXToUtf8(row->GetString("Nazev"));
    const uint32_t id = row->GetDword("NemovitostId");
    // Only the item file goes; the record stays in the store's list, so the card has nothing but
    // the row to open from.
    fs::remove(ProvDB().ItemPath(id));
    // The pass without OK has to come first, because the pass with OK creates the file again and
    // the missing file could no longer be tested.
    for (const bool ok : {false, true}) {
        CardDouble::User = [ok](TQXDataObject &card) {
            card.SetString("Dispozice", "3+1");
            return ok;
        };
        Window->QXSheet1ButtonClick(1);
        EXPECT_EQ(CardDouble::ShownNames.back(), name) << ok;
        // Without a save in each pass, the absence of the file after a card closed without OK
        // would prove nothing.
        ASSERT_TRUE(ProvDB().Save());
        // only a card closed with OK gives the record an item file again
        EXPECT_EQ(fs::exists(ProvDB().ItemPath(id)), ok);
    }
    EXPECT_EQ(ItemFileName(id), name);
}

TEST_F(DpnDatabaseWindowTest, AddOpensANewHouseCardInModeZero)
{
    FillStore();
    SearchAll();
    Window->Add2DBButton->click();
    Settle();
    EXPECT_EQ(CardDouble::Made, 1);
    ASSERT_EQ(CardDouble::Shown.size(), 1u);
    EXPECT_EQ(CardDouble::Shown[0].second, 0);
    EXPECT_EQ(CardDouble::ShownTypes[0], 1u);
    EXPECT_EQ(CardDouble::ShownNames[0], "");
    // a card closed without storing adds nothing
    EXPECT_EQ(ProvDB().Items().GetSize(), 3);
    EXPECT_EQ(Search->GetList("Seznam")->GetSize(), 3);
}

TEST_F(DpnDatabaseWindowTest, TheCardWindowAddsARecordAndEditsARowOnlyOnOk)
{
    RegisterDpnCardWindow();
    FillStore();
    SearchAll();
    // acts in the card window once it is shown, then leaves it as the user would
    const auto inCard = [](std::function<void(TFDBPorovTrhDetail &)> act) {
        // The timer is set before the click that opens the card, because that click returns only
        // after the modal card has closed. The timer then fires inside the card's own event loop.
        // The action is copied into the timer, while the locals it refers to stay alive until the
        // click returns.
        QTimer::singleShot(0, [act] {
            if (auto *card = dynamic_cast<TFDBPorovTrhDetail *>(QApplication::activeModalWidget())) {
                act(*card);
                // The action may have closed the card already through its button. A card still
                // open has to be closed here, or the modal loop would never end and the test would
                // hang.
                if (card->isVisible())
                    card->TryClose();
            }
        });
    };

    // a new record: a family house in mode 0, stored by the card with its thumbnail
    int mode = -1;
    // Neither starting value, -1 for the mode and 0 for the type, is an expected one, so the
    // checks below fail if the card never opens.
    uint32_t type = 0;
    inCard([&](TFDBPorovTrhDetail &card) {
        mode = card.Mode();
        type = card.GetData()->GetDword("Typ nemovitosti");
        card.GetData()->SetString("Nazev", "Nová vila"_cz);
        card.GetData()->SetByte("Region", 1);
        card.GetData()->SetDword("Obec", 1101);
        SetFile(*card.GetData(), "Main foto", JpegBytes(320, 240), "vila.jpg");
        card.Add2DBButton->click();
    });
    Window->Add2DBButton->click();
    Settle();
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(type, 1u);
    EXPECT_EQ(Messages, std::vector<std::string>{"Nemovitost byla přidána do databáze porovnatelných nemovitostí."});
    // The list comes from the search made before the record was added, so it is searched again.
    // The size of four asserted next also keeps the loop below within the list.
    Window->SearchButton->click();
    ASSERT_EQ(RowNames(*Search), (std::vector<std::string>{"Byt A", "Byt B", "Dům C", "Nová vila"}));
    for (uint16_t i = 0; i < 4; ++i)
        if (QXToUtf8(Row(*Search, i)->GetString("Nazev")) == "Nová vila") {
            EXPECT_FALSE(Row(*Search, i)->GetFile("Main minifoto")->IsEmpty());
        }

    // a row's card closed without OK, then with "Uložit provedené úpravy …"
    TQXDataObject *row = Row(*Search, 0);
    const std::string name = QXToUtf8(row->GetString("Nazev"));
    // Closing without OK comes first, while the row still has its old name; after the other pass
    // an edit let through by mistake could not be seen.
    for (const bool ok : {false, true}) {
        inCard([&](TFDBPorovTrhDetail &card) {
            mode = card.Mode();
            card.GetData()->SetString("Nazev", "Upraveno");
            if (ok)
                card.Add2DBButton->click();
        });
        Window->QXSheet1ButtonClick(0);
        Settle();
        EXPECT_EQ(mode, 1);
        EXPECT_EQ(QXToUtf8(row->GetString("Nazev")), ok ? "Upraveno" : name);
    }
}

TEST_F(DpnDatabaseWindowTest, ImportIsChosenByTheUpperCasedName)
{
    // an older store file of version 0 with one record
    TMemoryStream bytes;
    // The file begins with one byte for the version, followed by the list of records in the form
    // TQXList writes.
    const uint8_t version = 0;
    bytes.WriteBuffer(&version, 1);
    {
        TQXList records;
        auto *r = TQXDataClassObject::CreateDCO(DpnItemClass());
        // The name is set under "Nemovitost.Nazev", while StoreNames reads "Nazev" and expects the
        // same text after the import.
        r->SetString("Nemovitost.Nazev", "Stara chata");
        records.Insert(r, 0xFFFF);
        records.Write(bytes);
    }
    const std::string oldStore(bytes.Memory(), static_cast<size_t>(bytes.Size()));
    Open();
    testsupport::ScriptedDialogs files{testsupport::DialogKind::File};
    // The store is carried from case to case, so the one record imported by "porovdb.dat" is still
    // expected in the cases after it. "jiny.dat" holds the very same bytes and yet imports
    // nothing, which shows that the name decides and not the content.
    const struct {
        const char *Name;
        std::vector<std::string> Store;
        const char *Message;  // null: none
    } cases[] = {
        {"", {}, nullptr},
        {"jiny.dat", {}, nullptr},
        {"porovdb.dat", {"Stara chata"}, nullptr},
        // the converter of the older program's database is not beside this suite: its message, no crash
        {"Pm_Data.dat", {"Stara chata"}, "chyba ValOldReader.dll"},
        {"nenalezeno/POROVDB.DAT", {"Stara chata"}, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Messages.clear();
        const fs::path file = Dir.Path() / "stare" / c.Name;
        if (*c.Name)
            files.ChooseFile(QString::fromStdString(file.string()));
        else
            files.Cancel();
        // A name with a slash gets no file on disk. The last case thus picks a valid name that
        // does not exist, which must neither change the store nor show a message.
        if (*c.Name && std::string(c.Name).find('/') == std::string::npos) {
            fs::create_directories(file.parent_path());
            testsupport::WriteFileBytes(file.string(), oldStore);
        }
        Window->ImportButton->click();
        Settle();
        EXPECT_EQ(StoreNames(), c.Store);
        EXPECT_EQ(Messages, c.Message ? std::vector<std::string>{c.Message} : std::vector<std::string>{});
    }
    const std::vector<TFileRequest> requests = files.FileRequests();
    // Every click asks for a file once, the cancelled one included. The assertion also guards the
    // access to the first request.
    ASSERT_EQ(requests.size(), std::size(cases));
    EXPECT_EQ(requests[0].Folder.toStdString(), Dir.Path().string());
    EXPECT_EQ(requests[0].Filter.toStdString(),
              "Soubory s cenami porovnatelných nemovitostí|PorovDB.dat;PM_data.dat|Všechny soubory|*.*");
}

TEST_F(DpnDatabaseWindowTest, OkSavesTheStoreAndSaysWhenItCannot)
{
    FillStore();
    // A record not yet saved gives the window's "Ok" something to write, so that the failing write
    // is really reached. The temporary object lives until Add has returned.
    ProvDB().Add(*Object(TQXDataClassObject::CreateDCO(DpnItemClass())));
    Open();
    {
        // The faults apply only inside this block; the second attempt below runs on a working
        // system.
        testsupport::FaultySystem faulty;
        faulty.FailNthWrite(1);
        Window->OKButton->click();
        Settle();
    }
    ASSERT_EQ(Messages.size(), 1u);
    // Only the beginning of the message is compared, because the reason that follows depends on
    // the system.
    EXPECT_EQ(Messages[0].rfind("Databázi porovnatelných nemovitostí se nepodařilo uložit: ", 0), 0u) << Messages[0];
    EXPECT_FALSE(Window->isVisible());
    // what was not written stays for the next save
    Messages.clear();
    Open();
    Window->OKButton->click();
    Settle();
    EXPECT_TRUE(Messages.empty());
    // Three records from FillStore and the one added after them: the failed save has lost none.
    EXPECT_EQ(ProvDB().Items().GetSize(), 4);
    // After a successful save no record holds its full copy in memory any longer.
    for (uint16_t i = 0; i < 4; ++i)
        EXPECT_EQ(dynamic_cast<TQXDataObject *>(ProvDB().Items().GetItem(i))->GetDataObject("Detail"), nullptr);
}

TEST_F(DpnDatabaseWindowTest, OutsideTheLocalStoreSearchDeleteAndSaveDoNothing)
{
    FillStore();
    const std::string listBefore = testsupport::ReadFileBytes(ProvDB().ListPath());
    // With this unsaved record a save would change the list file, so the comparison of its bytes
    // at the end can tell a skipped save from one that merely wrote the same again.
    ProvDB().Add(*Object(TQXDataClassObject::CreateDCO(DpnItemClass())));
    // Switched off only now, because filling and saving the store above needs the local mode.
    SetDpnLocalStore(false);
    Open();
    Windows.Log.clear();
    Window->SearchButton->click();
    Window->DeleteButton->click();
    Settle();
    EXPECT_EQ(Search->GetList("Seznam")->GetSize(), 0);
    EXPECT_TRUE(Windows.Log.empty()) << Windows.Joined();
    EXPECT_TRUE(Messages.empty());
    Window->OKButton->click();
    Settle();
    EXPECT_FALSE(Window->isVisible());
    EXPECT_EQ(testsupport::ReadFileBytes(ProvDB().ListPath()), listBefore);
    // The setting belongs to the whole program, not to the fixture, so it is put back by hand.
    SetDpnLocalStore(true);
}

// The debug build's button loads the deposit's card 84 (the local service) and shows it for
// editing; a card the deposit refuses shows nothing.
TEST_F(DpnDatabaseWindowTest, DebugButtonShowsTheDepositsCard84)
{
#ifdef NDEBUG
    GTEST_SKIP() << "a debug build's button";
#else
    deposittest::ProgramDeposit deposit;
    for (const bool known : {true, false}) {
        SCOPED_TRACE(known ? "known card" : "refused card");
        // Any operation other than the card's, and the card's own in the second pass, gets the
        // error reply. The flag is captured by copy, so the handler does not depend on the loop
        // variable.
        deposit.AnswerWith([known](const std::string &operation, const testsupport::THttpsRequest &) -> std::string {
            if (operation == "NactiNemovitost" && known)
                return "<Nemovitost><NazevNemovitosti>Karta 84</NazevNemovitosti><KodKU>100</KodKU></Nemovitost>";
            return "<output><errors><logItem>Nemovitost neexistuje</logItem></errors></output>";
        });
        // Forgets the card shown in the previous pass, so each pass counts from zero.
        CardDouble::Install();
        Open();
        // Counted after the window has opened, so requests made while opening are skipped and the
        // index points to the first one the button sends.
        const size_t before = deposit.Server.Requests().size();
        Window->Button1->click();
        Settle();
        const std::vector<testsupport::THttpsRequest> requests = deposit.Server.Requests();
        ASSERT_GT(requests.size(), before);
        EXPECT_EQ(deposittest::ActionOf(requests[before]), "NactiNemovitost");
        EXPECT_NE(requests[before].Body.find("<idNEMOVITOST>84</idNEMOVITOST>"), std::string::npos);
        if (known) {
            ASSERT_EQ(CardDouble::Shown.size(), 1u);
            EXPECT_EQ(CardDouble::Shown[0].second, 1);
            EXPECT_EQ(CardDouble::ShownNames[0], "Karta 84");
        } else {
            EXPECT_TRUE(CardDouble::Shown.empty());
        }
    }
#endif
}

TEST_F(DpnDatabaseWindowTest, TheMainWindowsCommandOpensTheWindowOnANewRequest)
{
    FillStore();
    // The option classes are registered before the main window is constructed.
    RegisterOptionsDataClasses();
    TFMainWindow main;
    QAction *command = main.Action(QStringLiteral("DPorovnavaci"));
    ASSERT_NE(command, nullptr);
    std::vector<std::string> seen;
    bool searchRequest = false;
    // Set before the command is triggered, since the trigger returns only when the modal window
    // has closed. If no such window appears, the flag stays false and the names stay empty, so the
    // checks below fail.
    QTimer::singleShot(0, [&] {
        auto *window = dynamic_cast<TFDBPorovEdit *>(QApplication::activeModalWidget());
        if (!window)
            return;
        auto *request = dynamic_cast<TQXDataClassObject *>(window->GetData());
        searchRequest = request && request->GetDataClass() == DpnSearchClass();
        // The command brings its own request, not the fixture's Search, so the type is widened
        // here to find the house as well as the flats.
        Choose(window->TypNemovitostiSelection, DpnAnyPropertyType);
        window->SearchButton->click();
        seen = RowNames(*request);
        // Closes the modal window, which lets the trigger below return.
        window->OKButton->click();
    });
    command->trigger();
    Settle();
    EXPECT_TRUE(searchRequest);
    EXPECT_EQ(seen, (std::vector<std::string>{"Byt A", "Byt B", "Dům C"}));
    // the request's list referred to the store's records: they stay
    EXPECT_EQ(StoreNames(), seen);
}

}  // namespace
}  // namespace databasewindowtest
