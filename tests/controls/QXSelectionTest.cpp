// The selection control: texts looked up through groups, the menu with its overflow and
// columns, and the field on a form storing the chosen id.
#include "ControlsTestSupport.h"

#include "QXDataClass.h"
#include "QXDefs.h"
#include "QXSelection.h"
#include "QXSelectionTable.h"
#include "RPForm.h"

#include "Cp1250.h"

#include <QApplication>
#include <QLayout>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Begin and end markers nest the entries between them, and SEL_TABLE_END closes the table. The
// second text, where there is one, is a short form: a menu shows the group as "Stavební pozemek",
// while the full text of an entry inside it starts with "Stavební".
const SelItem kLand[] = {
    {1, "Zastavěná plocha"_cz, nullptr, -1},
    {SEL_GROUP_BEGIN, "Stavební pozemek"_cz, "Stavební"_cz, -1},
    {10, "Stavební pozemek dle § 23 odstavec 1"_cz, "§ 23 odstavec 1"_cz, -1},
    {SEL_GROUP_BEGIN, "Ostatní"_cz, nullptr, -1},
    {11, "Zahrada"_cz, nullptr, -1},
    {SEL_GROUP_END, nullptr, nullptr, -1},
    {SEL_GROUP_END, nullptr, nullptr, -1},
    {20, "Les"_cz, nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};

// Returns a copy of the text, since the pointer from ToCharPtr must not be used after the local
// string is gone. A caller that does not care whether the id was found leaves out the last
// argument.
std::string Shown(const SelItem *table, int64_t value, bool fullText, bool *found = nullptr)
{
    TQXString text;
    const bool ok = SelectionText(table, value, fullText, text);
    if (found)
        *found = ok;
    return text.ToCharPtr();
}

TEST(QXSelectionTableTest, TextLookupThroughGroups)
{
    // The full text puts the enclosing groups before the entry, joined by " - ", with the short
    // form where a group or entry has one. Id 11 sits two groups deep, so it becomes "Stavební -
    // Ostatní - Zahrada".
    struct TCase {
        int64_t Value;
        bool FullText;
        const char *Text;
        bool Found;
    } cases[] = {
        {1, false, "Zastavěná plocha", true},
        {10, false, "§ 23 odstavec 1", true}, // the data text is the short form
        {10, true, "Stavební - § 23 odstavec 1", true},
        {11, true, "Stavební - Ostatní - Zahrada", true},
        {20, false, "Les", true},
        {99, false, "Neuvedeno", false},
    };
    for (const TCase &c : cases) {
        bool found = false;
        // Both sides become QString before comparing, because the expected texts are plain UTF-8
        // literals while the table's texts went through _cz.
        EXPECT_EQ(ToQString(Shown(kLand, c.Value, c.FullText, &found).c_str()), QString::fromUtf8(c.Text));
        EXPECT_EQ(found, c.Found) << c.Value;
    }
    const SelItem empty[] = {{SEL_TABLE_END, nullptr, nullptr, -1}};
    bool found = false;
    // The fallback text alone does not tell whether the lookup failed: here it comes with found
    // set to true, while id 99 in the filled table gives the same text with false.
    EXPECT_EQ(Shown(empty, 5, false, &found), "Neuvedeno");
    EXPECT_TRUE(found) << "an empty table resets nothing";

    const SelItem groupFirst[] = {{SEL_GROUP_BEGIN, "A", nullptr, -1}, {7, "x", nullptr, -1},
                                  {SEL_GROUP_END, nullptr, nullptr, -1}, {SEL_TABLE_END, nullptr, nullptr, -1}};
    const SelItem onlyMarkers[] = {{SEL_GROUP_BEGIN, "A", nullptr, -1}, {SEL_GROUP_END, nullptr, nullptr, -1},
                                   {SEL_TABLE_END, nullptr, nullptr, -1}};
    // The search passes over group markers, so the first id may lie inside a group; a table
    // without entries gives -1.
    EXPECT_EQ(SelectionFirstId(groupFirst), 7);
    EXPECT_EQ(SelectionFirstId(onlyMarkers), -1);
    const SelItem unclosed[] = {{SEL_GROUP_BEGIN, "A", nullptr, -1}, {7, "x", nullptr, -1},
                                {SEL_TABLE_END, nullptr, nullptr, -1}};
    EXPECT_EQ(Shown(unclosed, 7, true), "A - x") << "stops at the end marker";
    // The group left open still becomes one finished item of the menu, ended by the table's end
    // marker.
    EXPECT_EQ(BuildSelectionMenu(unclosed, 30, 0).size(), 1u);
}

TEST(QXSelectionTableTest, MenuOverflowsIntoDalsiAndBreaksIntoColumns)
{
    std::vector<std::string> names;
    std::vector<SelItem> table;
    for (int i = 0; i < 20; ++i)
        names.push_back("položka " + std::to_string(i));
    // The table stores bare pointers into names, so it is filled only after names is complete. A
    // push_back that made names grow would move the strings and leave earlier pointers dangling.
    for (int i = 0; i < 20; ++i)
        table.push_back({i + 1, names[i].c_str(), nullptr, -1});
    table.push_back({SEL_TABLE_END, nullptr, nullptr, -1});

    // 10 screen lines: 8 fit a level, so 7 entries and "Další..." as the eighth
    const std::vector<TQXSelMenuItem> menu = BuildSelectionMenu(table.data(), 10, 0);
    ASSERT_EQ(menu.size(), 8u);
    EXPECT_STREQ(menu[7].Caption.ToCharPtr(), "Další..."_cz);
    // Ids 1 to 7 fill the first level and 8 to 14 the second, each followed by the continuation
    // item. The last six, 15 to 20, fit the third level, which needs no continuation.
    ASSERT_EQ(menu[7].Children.size(), 8u);
    EXPECT_EQ(menu[7].Children[0].Id, 8);
    ASSERT_EQ(menu[7].Children[7].Children.size(), 6u);
    EXPECT_EQ(menu[7].Children[7].Children.back().Id, 20);

    // a break count below the fitting lines: columns instead of overflow
    const std::vector<TQXSelMenuItem> columns = BuildSelectionMenu(table.data(), 30, 5);
    ASSERT_EQ(columns.size(), 20u);
    std::vector<int32_t> breaks;
    for (const TQXSelMenuItem &item : columns)
        if (item.NewColumn)
            breaks.push_back(item.Position);
    // A new column starts at each multiple of the break count except position 0, so 20 entries in
    // fives give three breaks and four columns.
    EXPECT_EQ(breaks, (std::vector<int32_t>{5, 10, 15}));

    const std::vector<TQXSelMenuItem> grouped = BuildSelectionMenu(kLand, 30, 0);
    ASSERT_EQ(grouped.size(), 3u) << "a group is one item of its level";
    EXPECT_TRUE(grouped[1].IsSubmenu);
    EXPECT_STREQ(grouped[1].Caption.ToCharPtr(), "Stavební pozemek"_cz);
    // The two children are entry 10 and the subgroup "Ostatní"; Zahrada is counted one level
    // further down.
    EXPECT_EQ(grouped[1].Children.size(), 2u);
}

// The item is a single byte, so the ids stored through it must fit 0 to 255. The empty last
// element ends the list.
DataItem gSelItems[] = {
    {"Pozemek", QX_BYTE, 0, 0, 0, true, nullptr},
    {},
};
// Registration takes the address of this object, so it lives at file scope. Several tests register
// it, and doing so again in one process must be harmless.
TQXDataClass DC_T_SEL("DC_T_SEL", 1, gSelItems);

TEST(QXSelectionTest, FieldShowsTheTextAndStoresTheChosenId)
{
    RegisterQXDataObject();
    TQXDataClass::RegisterDataClass(&DC_T_SEL);
    std::unique_ptr<TQXDataObject> data(TQXDataClassObject::CreateDCO(&DC_T_SEL));
    data->SetByte("Pozemek", 10);
    // The data is set before CreateForm because it is meant for the next form made; the other way
    // round the field would have no document to read.
    SetNextFormData(data.get(), nullptr);
    std::unique_ptr<TQXForm> form(CreateForm<TQXForm>());
    form->resize(400, 100);
    auto *land = new TQXSelection(form.get(), "Pozemek");
    land->setGeometry(10, 10, 120, 22);
    int asked = 0;
    // Called when the field needs its table. Loading the form asks once, which the counter checks.
    land->OnSetParams = [&](TQXSelection *s) {
        ++asked;
        s->SetParams(kLand);
    };
    TQXUndoStack stack;
    // Globals now points at a local object, so the pointer has to be cleared before the test ends.
    Globals->UndoStack = &stack;
    Globals->DataChangedHook = &CountChange;
    gChanges = 0;
    QXLoadComponents(form.get());
    EXPECT_EQ(asked, 1);
    // The field shows the entry's short form without the names of its groups.
    EXPECT_EQ(land->text(), QString::fromUtf8("§ 23 odstavec 1"));

    land->Choose(20);
    EXPECT_EQ(data->GetByte("Pozemek"), 20);
    EXPECT_EQ(land->text(), QStringLiteral("Les"));
    EXPECT_EQ(gChanges, 1);
    land->Choose(20); // the same entry again: nothing
    EXPECT_EQ(gChanges, 1);
    // The handler refuses through its reference argument, and the document must keep 20. It is
    // taken off again below so that the choice from the menu can go through.
    land->OnCanChange = [](TQXSelection *, int64_t, bool &canChange) { canChange = false; };
    land->Choose(1);
    EXPECT_EQ(data->GetByte("Pozemek"), 20);
    land->OnCanChange = nullptr;

    // the menu: choosing "Zahrada" in the nested group
    form->show();
    QCoreApplication::processEvents();
    const int beforeMenu = gChanges; // showing may activate the form, which calls the hook
    // Launch does not return before the menu is closed, so the clicks are queued first and run
    // from the event loop while the menu is open.
    QTimer::singleShot(0, [&] {
        QMenu *menu = land->LastMenu();
        ASSERT_TRUE(menu);
        // Index 1 is the group "Stavební pozemek", after the single entry before it. Inside, index
        // 1 is "Ostatní", and its first action is Zahrada with id 11.
        QMenu *group = menu->actions()[1]->menu();
        ASSERT_TRUE(group);
        QMenu *inner = group->actions()[1]->menu();
        ASSERT_TRUE(inner);
        inner->actions()[0]->trigger();
        // Triggering an action from code does not close the popup, so it is closed here to let
        // Launch return.
        menu->close();
    });
    land->Launch();
    EXPECT_EQ(data->GetByte("Pozemek"), 11);
    EXPECT_EQ(gChanges, beforeMenu + 1);

    stack.Undo();
    // One undo takes back only the choice from the menu, 11 to 20, and the field's text follows
    // the document.
    EXPECT_EQ(data->GetByte("Pozemek"), 20);
    EXPECT_EQ(land->text(), QStringLiteral("Les"));

    // The form goes first, while the undo stack still exists. The stack was declared after the
    // form and would otherwise be destroyed before it.
    form.reset();
    Globals->UndoStack = nullptr;
    Globals->DataChangedHook = nullptr;
}

// An owner that makes its table anew each time it is asked (as a sheet's column is asked for
// every painted cell) frees the one before: the field shows the newest, never a freed one.
TEST(QXSelectionTest, AFieldAskedOnEveryOpeningNeverKeepsATableItsOwnerReplaced)
{
    RegisterQXDataObject();
    TQXDataClass::RegisterDataClass(&DC_T_SEL);
    std::unique_ptr<TQXDataObject> data(TQXDataClassObject::CreateDCO(&DC_T_SEL));
    data->SetByte("Pozemek", 1);
    SetNextFormData(data.get(), nullptr);
    std::unique_ptr<TQXForm> form(CreateForm<TQXForm>());
    auto *land = new TQXSelection(form.get(), "Pozemek");
    land->AlwaysSetParams = true;
    // Items points into Text, so the two live and die together in one heap object.
    struct TOwnTable {
        std::string Text;
        std::vector<SelItem> Items;
    };
    std::unique_ptr<TOwnTable> table;
    int asked = 0;
    const auto rebuild = [&] {
        auto next = std::make_unique<TOwnTable>();
        next->Text = "Typ " + std::to_string(++asked);
        // The pointer is taken once Text is in its final place. Moving the unique_ptr afterwards
        // moves only the ownership, so the pointer stays good.
        next->Items = {{1, next->Text.c_str(), nullptr, -1}, {SEL_TABLE_END, nullptr, nullptr, -1}};
        // This frees the previous table, so a pointer returned earlier by rebuild must not be used
        // any more.
        table = std::move(next);
        return table->Items.data();
    };
    land->OnSetParams = [&](TQXSelection *s) { s->SetParams(rebuild()); };
    QXLoadComponents(form.get());
    // How often loading asks is not fixed, so the later checks compare with this count instead of
    // a number.
    const int loaded = asked;
    EXPECT_EQ(land->text().toStdString(), "Typ " + std::to_string(loaded));

    rebuild();  // the owner asked elsewhere: the field's table is gone
    land->ReloadValue();
    EXPECT_EQ(land->text().toStdString(), "Typ " + std::to_string(asked));
    // The direct rebuild accounts for one more table; anything beyond that shows that ReloadValue
    // asked again instead of using the pointer it had.
    EXPECT_GT(asked, loaded + 1);
    // asked before the expected text is made: the asking builds a newer table
    const std::string text = land->GetText().ToCharPtr();
    EXPECT_EQ(text, "Typ " + std::to_string(asked));
    // The table and the captured locals were declared after the form and would be destroyed before
    // it, so the form is released by hand.
    form.reset();
}

DataItem gIntItems[] = {
    {"B", QX_BYTE, 0, 0, 0, true, nullptr},  {"W", QX_WORD, 0, 0, 0, true, nullptr},
    {"D", QX_DWORD, 0, 0, 0, true, nullptr}, {"I8", QX_INT8, 0, 0, 0, true, nullptr},
    {"I16", QX_INT16, 0, 0, 0, true, nullptr}, {"I32", QX_INT32, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_SELINT("DC_T_SELINT", 1, gIntItems);

// A stored value the table lacks shows "Neuvedeno" and stays in the document when its page
// is shown (loading never writes); only a store puts the item type's no-value there.
TEST(QXSelectionTest, AValueTheTableLacksIsShownAsUnknownAndKeptUntilAStore)
{
    RegisterQXDataObject();
    TQXDataClass::RegisterDataClass(&DC_T_SELINT);
    std::unique_ptr<TQXDataObject> data(TQXDataClassObject::CreateDCO(&DC_T_SELINT));
    // The no-value of an unsigned type is its largest number, such as 255 for a byte, and of a
    // signed type its smallest, such as -128 for itInt8. None of the stored values is an id in
    // kLand.
    const struct TCase {
        const char *Item;
        eIntType Type;
        int64_t Stored, NoValue;
    } cases[] = {
        {"B", itByte, 0, 255},           {"W", itWord, 77, 0xFFFF},         {"D", itDWord, 0, 0xFFFFFFFF},
        {"I8", itInt8, 5, -128},         {"I16", itInt16, -3, -32768},      {"I32", itInt32, 0, INT32_MIN},
    };
    for (const TCase &c : cases)
        WriteIntItem(*data, c.Item, c.Type, c.Stored);
    SetNextFormData(data.get(), nullptr);
    std::unique_ptr<TQXForm> form(CreateForm<TQXForm>());
    std::vector<TQXSelection *> fields;
    for (const TCase &c : cases) {
        auto *field = new TQXSelection(form.get(), c.Item);
        field->IntType = c.Type;
        field->OnSetParams = [](TQXSelection *s) { s->SetParams(kLand); };
        fields.push_back(field);
    }
    int changes = 0;
    // Only the first field counts changes, and a notice that comes from loading is left out.
    fields[0]->OnChangeData = [&](TQXSelection *, int64_t, bool fromLoaded) { changes += fromLoaded ? 0 : 1; };
    QXLoadComponents(form.get());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TCase &c = cases[i];
        SCOPED_TRACE(c.Item);
        EXPECT_EQ(fields[i]->text(), QStringLiteral("Neuvedeno"));
        EXPECT_EQ(ReadIntItem(*data, c.Item, c.Type), c.Stored) << "showing wrote the document";
        fields[i]->ReloadValue();
        EXPECT_EQ(ReadIntItem(*data, c.Item, c.Type), c.Stored);
        // The field keeps the number it read, so code asking for its value gets the real content
        // and not a replacement.
        EXPECT_EQ(fields[i]->Value(), c.Stored);
    }
    EXPECT_EQ(changes, 0);

    // a store of an unknown value: the item's no-value, as a change
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TCase &c = cases[i];
        SCOPED_TRACE(c.Item);
        const int64_t unknown = 99;
        // SetData reads a 64-bit integer through the pointer whatever the width of the item, and
        // returns true even though 99 is replaced by the no-value.
        EXPECT_TRUE(fields[i]->SetData(&unknown, sopUser));
        EXPECT_EQ(ReadIntItem(*data, c.Item, c.Type), c.NoValue);
        EXPECT_EQ(fields[i]->text(), QStringLiteral("Neuvedeno"));
    }
    // All six fields were stored to, but just the one with the handler counts, hence 1.
    EXPECT_EQ(changes, 1);

    // a known value is stored as it is
    const int64_t garden = 11;
    fields[1]->SetData(&garden, sopUser);
    EXPECT_EQ(data->GetWord("W"), 11);
    EXPECT_EQ(fields[1]->text(), QStringLiteral("Zahrada"));
}

// A field narrower than its text (a sheet's column) shows the start of the text, as the
// user reads it, not its end.
TEST(QXSelectionTest, ANarrowFieldShowsTheStartOfItsText)
{
    RegisterQXDataObject();
    TQXDataClass::RegisterDataClass(&DC_T_SELINT);
    std::unique_ptr<TQXDataObject> data(TQXDataClassObject::CreateDCO(&DC_T_SELINT));
    // 77 is not in kLand, so the field shows the fallback text, which is to be wider than the 50
    // pixels set below.
    data->SetWord("W", 77);
    SetNextFormData(data.get(), nullptr);
    std::unique_ptr<TQXForm> form(CreateForm<TQXForm>());
    auto *field = new TQXSelection(form.get(), "W");
    field->IntType = itWord;
    field->OnSetParams = [](TQXSelection *s) { s->SetParams(kLand); };
    field->resize(50, 20);
    form->show();
    QXLoadComponents(form.get());
    QCoreApplication::processEvents();
    ASSERT_EQ(field->text(), QStringLiteral("Neuvedeno"));
    // The cursor rectangle tells how the text is scrolled: with the cursor at the start it lies at
    // the left edge, with the cursor at the end it lies far to the right.
    EXPECT_LT(field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), 10) << "scrolled to the text's end";
    const int64_t garden = 11;
    // A new text can move the cursor again, so the position is checked after a store as well as
    // after loading.
    field->SetData(&garden, sopUser);
    EXPECT_LT(field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), 10) << "scrolled to the text's end";
}

// With a menu break count the entries pop up in columns of that many entries, and a chosen one
// is stored as from a plain menu.
TEST(QXSelectionTest, MenuBreakCountShowsTheEntriesInColumns)
{
    RegisterQXDataObject();
    TQXDataClass::RegisterDataClass(&DC_T_SEL);
    std::unique_ptr<TQXDataObject> data(TQXDataClassObject::CreateDCO(&DC_T_SEL));
    std::vector<std::string> names;
    std::vector<SelItem> table;
    for (int i = 1; i <= 70; ++i)
        names.push_back("Obec " + std::to_string(i));
    // As the entries point into names and the field points into table, both are declared before
    // the form and so outlive it.
    for (int i = 0; i < 70; ++i)
        table.push_back({i + 1, names[static_cast<size_t>(i)].c_str(), nullptr, -1});
    table.push_back({SEL_TABLE_END, nullptr, nullptr, -1});
    SetNextFormData(data.get(), nullptr);
    std::unique_ptr<TQXForm> form(CreateForm<TQXForm>());
    auto *place = new TQXSelection(form.get(), "Pozemek");
    place->OnSetParams = [&](TQXSelection *sel) { sel->SetParams(table.data()); };
    QXLoadComponents(form.get());
    form->show();
    QCoreApplication::processEvents();
    // a screen of 50 menu lines: a plain level holds fewer than the 70 entries
    const int32_t screenLines = TQXSelection::ScreenLines;
    TQXSelection::ScreenLines = 50;
    for (const int breakCount : {0, 30}) {
        SCOPED_TRACE(breakCount);
        place->MenuBreakCount = breakCount;
        std::vector<int> perColumn;
        int actions = 0;
        // The references to this pass's locals stay valid because Launch returns, with the menu
        // closed, before the pass ends.
        QTimer::singleShot(0, [&] {
            QMenu *menu = place->LastMenu();
            ASSERT_TRUE(menu);
            actions = static_cast<int>(menu->actions().size());
            // The columns are a child widget found by its name. A plain menu has no such widget,
            // so perColumn stays empty and nothing is chosen in that pass.
            if (auto *grid = menu->findChild<QWidget *>(QStringLiteral("SelectionColumns"))) {
                for (int c = 0; c < grid->layout()->count(); ++c) {
                    QLayout *column = grid->layout()->itemAt(c)->layout();
                    perColumn.push_back(static_cast<int>(column->count()) - 1);  // less its stretch
                }
                // the 45th entry chosen
                QList<QToolButton *> entries = grid->findChildren<QToolButton *>();
                ASSERT_EQ(entries.size(), 70);
                // Index 44 is the entry with id 45, which lies in the second column and is the
                // value expected in the document.
                entries[44]->click();
            }
            menu->close();
        });
        place->Launch();
        if (breakCount == 0) {
            EXPECT_LT(actions, 70);  // a plain menu, continued in "Další..."
            EXPECT_TRUE(perColumn.empty());
        } else {
            // 70 entries in columns of 30 leave 10 for the last one.
            EXPECT_EQ(perColumn, (std::vector<int>{30, 30, 10}));
            EXPECT_EQ(data->GetByte("Pozemek"), 45);
        }
    }
    TQXSelection::ScreenLines = screenLines;
}

TEST(QXSelectionTest, ASelectorDisabledAfterItHadTheFocusLooksDisabled)
{
    TQXSelection selection;
    // Read before any focus change, this is the grey a disabled field has by itself and must still
    // have at the end.
    const QColor greyed = selection.palette().color(QPalette::Disabled, QPalette::Text);
    // colours as the library keeps them: red in the low byte
    const TColor savedActive = Globals->ActiveFontColor, savedInactive = Globals->InactiveFontColor;
    // With red in the low byte, 0x1E140A reads as red 0x0A = 10, green 0x14 = 20 and blue 0x1E =
    // 30; the inactive colour gives 40, 50, 60 in the same way.
    Globals->ActiveFontColor = 0x1E140A;
    Globals->InactiveFontColor = 0x3C3228;
    const QColor active(10, 20, 30), inactive(40, 50, 60);
    // If the two colours were equal, the last check could not tell a kept grey from an overwritten
    // one.
    ASSERT_NE(greyed, inactive);
    selection.SetActive();
    EXPECT_EQ(selection.palette().color(QPalette::Active, QPalette::Text), active);
    selection.SetInactive();
    selection.setEnabled(false);
    EXPECT_EQ(selection.palette().color(QPalette::Inactive, QPalette::Text), inactive);
    // The focus colours may go only into the active and inactive parts of the palette. Setting the
    // colour for the whole palette would also replace the grey.
    EXPECT_EQ(selection.palette().color(QPalette::Disabled, QPalette::Text), greyed);
    Globals->ActiveFontColor = savedActive;
    Globals->InactiveFontColor = savedInactive;
}

// The first field is 0 throughout, so it cannot identify an entry; the position in the table does.
// A null code ends the table.
const BookCodeItem kCodes[] = {
    {0, "801", "Rodinné domy"_cz},
    {0, "803", "Budovy obchodu"_cz},
    {0, "811", "Garáže"_cz},
    {0, nullptr, nullptr},
};

TEST(QXSelectionTableTest, BookCodesByPosition)
{
    struct TCase {
        int64_t Position;
        const char *Text;
        bool Found;
    } cases[] = {{0, "Rodinné domy"_cz, true}, {2, "Garáže"_cz, true}, {3, "Neuvedeno", false}, {-1, "Neuvedeno", false}};
    for (const TCase &c : cases) {
        TQXString text;
        EXPECT_EQ(BookCodeText(kCodes, c.Position, text), c.Found) << c.Position;
        EXPECT_STREQ(text.ToCharPtr(), c.Text) << c.Position;
    }
    TQXString text;
    EXPECT_FALSE(BookCodeText(nullptr, 0, text)) << "no table";
    EXPECT_EQ(BookCodePosition(kCodes, "803"), 1);
    EXPECT_EQ(BookCodePosition(kCodes, "999"), -1);
    // An empty code matches no entry, and neither does it match the end marker.
    EXPECT_EQ(BookCodePosition(kCodes, ""), -1);
    const std::vector<TQXSelMenuItem> menu = BuildBookCodeMenu(kCodes, 30, 0);
    ASSERT_EQ(menu.size(), 3u);
    EXPECT_EQ(menu[2].Id, 2) << "an entry's id is its position";
    EXPECT_STREQ(menu[2].Caption.ToCharPtr(), "Garáže"_cz);
}

DataItem gBookItems[] = {
    {"Kod", QX_BOOKCODE, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_BOOK("DC_T_BOOK", 1, gBookItems);

TEST(QXSelectionTest, BookCodeModeStoresTheCodeOfTheChosenEntry)
{
    RegisterQXDataObject();
    TQXDataClass::RegisterDataClass(&DC_T_BOOK);
    std::unique_ptr<TQXDataObject> data(TQXDataClassObject::CreateDCO(&DC_T_BOOK));
    data->SetBookCode("Kod", TQXString("803"));
    SetNextFormData(data.get(), nullptr);
    std::unique_ptr<TQXForm> form(CreateForm<TQXForm>());
    auto *code = new TQXSelection(form.get(), "Kod");
    // In this mode the field's value is a position in the table, while the document holds the code
    // text; loading and storing translate between the two.
    code->IntType = TQXSelection::itBookCode;
    code->AutoWidth = false;
    // Tables of book codes are passed through SetSpecParams, where the integer modes use
    // SetParams.
    code->OnSetParams = [](TQXSelection *s) { s->SetSpecParams(kCodes); };
    std::vector<int64_t> changes;
    code->OnChangeData = [&](TQXSelection *, int64_t value, bool fromLoaded) {
        if (!fromLoaded)
            changes.push_back(value);
    };
    TQXUndoStack stack;
    Globals->UndoStack = &stack;
    QXLoadComponents(form.get());
    EXPECT_EQ(code->Value(), 1);
    EXPECT_EQ(code->text(), QString::fromUtf8("Budovy obchodu"));
    // The first id is position 0, a valid entry here and not a sign of an empty value.
    EXPECT_EQ(code->GetFirstId(), 0);

    code->Choose(2);
    EXPECT_STREQ(data->GetBookCode("Kod").ToCharPtr(), "811");
    EXPECT_EQ(code->text(), QString::fromUtf8("Garáže"));
    // The handler receives the position 2, not the code "811", and only the user's choice is
    // recorded.
    EXPECT_EQ(changes, std::vector<int64_t>{2});
    stack.Undo();
    EXPECT_STREQ(data->GetBookCode("Kod").ToCharPtr(), "803");

    // The table has positions 0 to 2. For 7 SetData still returns true and the text changes, but a
    // code has no no-value as the integer types do, so the document keeps "803".
    int64_t outside = 7;
    EXPECT_TRUE(code->SetData(&outside, sopUser));
    EXPECT_EQ(code->text(), QStringLiteral("Neuvedeno"));
    EXPECT_STREQ(data->GetBookCode("Kod").ToCharPtr(), "803") << "no entry there: nothing stored";

    // a code no entry has: "Neuvedeno", the item stays; SetFirst only replaces such a code
    data->SetBookCode("Kod", TQXString("999"));
    code->ReloadValue();
    // An unknown code has no position, so the value is -1, unlike an integer field, which returns
    // the unknown number itself.
    EXPECT_EQ(code->Value(), -1);
    EXPECT_EQ(code->text(), QStringLiteral("Neuvedeno"));
    EXPECT_STREQ(data->GetBookCode("Kod").ToCharPtr(), "999");
    code->SetFirst(true);
    // The unknown "999" gives way to the code of position 0.
    EXPECT_STREQ(data->GetBookCode("Kod").ToCharPtr(), "801");
    code->Choose(1);
    code->SetFirst(true);
    EXPECT_STREQ(data->GetBookCode("Kod").ToCharPtr(), "803") << "a known code stays";
    // The form is released while the stack and the list of changes, both declared after it, still
    // exist; only then is the global pointer cleared.
    form.reset();
    Globals->UndoStack = nullptr;
}

} // namespace
