// The comparables data classes: what a new record holds, what a stored record keeps, the
// older store files' records, and the code lists' tables as the windows rely on them.
#include "DpnClasses.h"
#include "DpnCodeLists.h"

#include "Cp1250.h"
#include "HookGuard.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDefs.h"
#include "QXFile.h"
#include "QXList.h"
#include "QXRichTextStore.h"
#include "Streams.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>

namespace {

using Object = std::unique_ptr<TQXDataClassObject>;

// The caller owns the record through the unique_ptr, so a test that ends early on a failed ASSERT
// still frees it. Records handed to a list are made with a bare CreateDCO instead.
Object NewItem() { return Object(TQXDataClassObject::CreateDCO(DpnItemClass())); }

// The record as written and read back into a new object of the same class.
Object RoundTrip(TQXDataClassObject &written, TQXDataClass *cls)
{
    // The bytes go through a second stream, so the read depends on what was written and not on the
    // position the write left behind. The caller has to pass the class of the written record as
    // cls; the helper doesn't compare the two.
    TMemoryStream out;
    written.Write(out);
    TMemoryStream in;
    testsupport::FillStream(in, testsupport::StreamBytes(out));
    Object read(TQXDataClassObject::CreateDCO(cls));
    read->Read(in);
    return read;
}

TEST(DpnClassesTest, NewRecordHasEmptyBitSetsNoIdAnAddressAndTheLocalBoxName)
{
    testsupport::HookGuard guard;
    for (bool local : {true, false}) {
        SCOPED_TRACE(local);
        // The store kind is set before the record is made, because the box name expected below is
        // that of a record created under this setting.
        SetDpnLocalStore(local);
        Object item = NewItem();
        // An empty set has to be 0 and not the no-value: 0xFFFFFFFF has its 32 bits set, so each
        // label would count as ticked.
        for (const char *bits : {"Rekonstrukce", "Rekonstrukce J", "Pripojky", "Rizika", "Ostatni stavby", "Druh dopravy"})
            EXPECT_EQ(item->GetDword(bits), 0u) << bits;
        // the export copies and the unset codes keep the no-value
        EXPECT_EQ(item->GetDword("Rizika export"), 0xFFFFFFFFu);
        EXPECT_EQ(item->GetDword("NemovitostId"), DpnNoId);
        // The no-value is all ones in the item's own width: 0xFFFF for a word, 255 for a byte.
        // That leaves 0 free as a real code; the kind lists use it as an id.
        EXPECT_EQ(item->GetWord("Rok vystavby"), 0xFFFFu);
        EXPECT_EQ(item->GetByte("Region"), 255);
        TQXDataObject *address = item->GetDataObject("Nemovitost");
        ASSERT_NE(address, nullptr);
        // TestData is asked for the type of the entry, so this checks that the address has these
        // parts as strings and says nothing about their content.
        for (const char *part : {"Nazev", "Ulice", "CP", "CO", "Mesto", "PSC"})
            EXPECT_EQ(address->TestData(part), QX_STRING) << part;
        EXPECT_EQ(item->GetDataObject("Detail"), nullptr);
        EXPECT_EQ(item->GetString("Box name"), TQXString(local ? "Lokální"_cz : ""));
    }
}

TEST(DpnClassesTest, StoredRecordDropsTheSelectionTheDetailAndTheCardLists)
{
    Object item = NewItem();
    item->SetString("Nazev", "RD Lipová"_cz);
    item->SetDword("NemovitostId", 41);
    // The third argument picks one element of the item, and the read below asks for the same index
    // 30. 1.25 is exact in binary, so EXPECT_EQ on the double is sound.
    item->SetDouble("Koeficienty", 1.25, 30);
    item->GetDataObject("Nemovitost")->SetString("Ulice", "Lipová"_cz);
    // The length is given because these are raw bytes: two escapes, a space and four letters make
    // the 7 that GetSize has to report after the read.
    item->GetFile("Foto 3")->GetFile().Write("\xff\xd8 jpeg", 7);
    item->GetFile("Foto 3")->ChangeName("dum.jpg");
    // The selection, the detail and the card lists are filled on purpose. Left unset, they would
    // come back empty even if the record did store them.
    item->SetBool("Vyber", true);
    Object detail = NewItem();
    item->SetDataObject("Detail", detail.get());
    for (const char *list : {"Fotodokumentace", "NapojeniNaSite"}) {
        // GetList gives a reference to the record's own pointer, so the assignment below puts the
        // new list into the record. With a plain pointer here the record would stay without a
        // list.
        TQXList *&l = item->GetList(list);
        if (!l)
            l = new TQXList;
        // The position 0xFFFF appends. strcmp compares the characters of the name; comparing the
        // two pointers would depend on how the literals are laid out.
        l->Insert(TQXDataClassObject::CreateDCO(std::strcmp(list, "NapojeniNaSite") == 0 ? DbSitClass() : DbFotoClass()), 0xFFFF);
    }

    Object read = RoundTrip(*item, DpnItemClass());
    EXPECT_EQ(read->GetString("Nazev"), TQXString("RD Lipová"_cz));
    EXPECT_EQ(read->GetDword("NemovitostId"), 41u);
    EXPECT_EQ(read->GetDouble("Koeficienty", 30), 1.25);
    EXPECT_EQ(read->GetDataObject("Nemovitost")->GetString("Ulice"), TQXString("Lipová"_cz));
    EXPECT_EQ(read->GetFile("Foto 3")->GetSize(), 7u);
    EXPECT_EQ(read->GetFile("Foto 3")->GetName(), AnsiString("dum.jpg"));
    EXPECT_FALSE(read->GetBool("Vyber"));
    EXPECT_EQ(read->GetDataObject("Detail"), nullptr);
    for (const char *list : {"Fotodokumentace", "NapojeniNaSite"}) {
        TQXList *l = read->GetList(list);
        // Both no list and an empty list count as dropped.
        EXPECT_TRUE(l == nullptr || l->GetSize() == 0) << list;
    }
    // detail still owns its object, and locals are destroyed in reverse order, so detail goes
    // before item. Emptying the entry first keeps item from referring to it by then.
    item->SetDataObject("Detail", nullptr);
}

TEST(DpnClassesTest, SearchResultsTravelWithTheParameters)
{
    Object search(TQXDataClassObject::CreateDCO(DpnSearchClass()));
    search->SetDword("Typ nemovitosti", DpnAnyPropertyType);
    search->SetDouble("UPlocha", 85.5);
    // Taken by reference for the same reason as the card lists above: the new list has to land in
    // the search record itself.
    TQXList *&list = search->GetList("Seznam");
    if (!list)
        list = new TQXList;
    for (uint32_t id : {3u, 7u}) {
        TQXDataClassObject *r = TQXDataClassObject::CreateDCO(DpnItemClass());
        r->SetDword("NemovitostId", id);
        list->Insert(r, 0xFFFF);
    }
    Object read = RoundTrip(*search, DpnSearchClass());
    EXPECT_EQ(read->GetDword("Typ nemovitosti"), DpnAnyPropertyType);
    EXPECT_EQ(read->GetDouble("UPlocha"), 85.5);
    ASSERT_NE(read->GetList("Seznam"), nullptr);
    // The size is asserted first because item 1 is fetched next. It is the second one inserted, so
    // it must carry id 7, which also shows that the order is kept.
    ASSERT_EQ(read->GetList("Seznam")->GetSize(), 2);
    EXPECT_EQ(dynamic_cast<TQXDataObject *>(read->GetList("Seznam")->GetItem(1))->GetDword("NemovitostId"), 7u);
}

// Older store files hold lists of users (with passwords) and shares before the records: the
// classes exist so that those lists can be read by their stored class names.
TEST(DpnClassesTest, OlderUserAndShareListsReadByClassName)
{
    // Registration has to come before the read. RoundTrip is told the class by its caller, but
    // here the list has only the names in the stream to go by.
    RegisterComparablesDataClasses();
    TQXList users;
    TQXDataClassObject *user = TQXDataClassObject::CreateDCO(DbUserClass());
    user->SetString("Username", "novak");
    user->SetDword("Id", 5);
    users.Insert(user, 0xFFFF);
    // A second class in the same list makes the read choose the class for each item and not once
    // for the list.
    TQXDataClassObject *share = TQXDataClassObject::CreateDCO(DbShareClass());
    share->SetByte("Status", 2);
    users.Insert(share, 0xFFFF);
    TMemoryStream out;
    users.Write(out);
    TMemoryStream in;
    testsupport::FillStream(in, testsupport::StreamBytes(out));
    TQXList read;
    read.Read(in);
    ASSERT_EQ(read.GetSize(), 2);
    auto *u = dynamic_cast<TQXDataClassObject *>(read.GetItem(0));
    ASSERT_NE(u, nullptr);
    // Classes are compared by address: the record read back must point to the very class object
    // the accessor returns.
    EXPECT_EQ(u->GetDataClass(), DbUserClass());
    EXPECT_EQ(u->GetString("Username"), TQXString("novak"));
    auto *s = dynamic_cast<TQXDataClassObject *>(read.GetItem(1));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetDataClass(), DbShareClass());
    EXPECT_EQ(s->GetByte("Status"), 2);
}

TEST(DpnClassesTest, RegistryFindsEveryClassAndUnregisterTakesOnlyItsOwn)
{
    // Run after the test above in one process, this registers the classes a second time, and the
    // single unregister below must still remove their names.
    RegisterComparablesDataClasses();
    const std::pair<const char *, TQXDataClass *> own[] = {
        {"DC_DB_SIT", DbSitClass()},   {"DC_DB_FOTO", DbFotoClass()},   {"DC_DB_USER", DbUserClass()},
        {"DC_DB_SHARE", DbShareClass()}, {"DC_DPN_ITEM", DpnItemClass()}, {"DC_DPN_SEARCH", DpnSearchClass()},
    };
    for (const auto &[name, cls] : own)
        EXPECT_EQ(TQXDataClass::FindDataClass(name), cls) << name;
    ASSERT_NE(PorovNemFullClass(), nullptr);
    ASSERT_NE(PlochaItemClass(), nullptr);
    // The item counts are pinned, so adding or removing an item in either class needs a matching
    // change here.
    EXPECT_EQ(DpnItemClass()->GetCount(), 87u);
    EXPECT_EQ(DpnSearchClass()->GetCount(), 22u);

    UnRegisterComparablesDataClasses();
    for (const auto &[name, cls] : own)
        EXPECT_EQ(TQXDataClass::FindDataClass(name), nullptr) << name;
    // the older card belongs to the comparative method and stays
    EXPECT_NE(TQXDataClass::FindDataClass("DC_POROV_NEM_FULL"), nullptr);
    // Puts the names back for tests that run later in the same process. Finding the same pointer
    // again shows that unregistering took away the name and not the class object.
    RegisterComparablesDataClasses();
    EXPECT_EQ(TQXDataClass::FindDataClass("DC_DPN_ITEM"), DpnItemClass());
}

TEST(DpnClassesTest, ClearingTheDetailKeepsTheThumbnailAndTheRest)
{
    Object item = NewItem();
    // One byte is enough, since the check after clearing is only IsEmpty. Without it the photos
    // would be empty from the start and the test would prove nothing.
    for (const char *photo : DpnPhotoItems)
        item->GetFile(photo)->GetFile().Write("x", 1);
    item->GetFile("Main minifoto")->GetFile().Write("bmp", 3);
    item->GetRichText("Popis")->SetRtf("{\\rtf1 popis}");
    item->GetRichText("Poznamky")->SetRtf("{\\rtf1 pozn}");
    item->SetString("Nazev", "Byt");
    ClearDpnDetailItems(*item);
    for (const char *photo : DpnPhotoItems)
        EXPECT_TRUE(item->GetFile(photo)->IsEmpty()) << photo;
    EXPECT_TRUE(item->GetRichText("Popis")->IsEmpty());
    EXPECT_TRUE(item->GetRichText("Poznamky")->IsEmpty());
    // The exact size is compared, so a thumbnail cut short would fail as well as an emptied one.
    EXPECT_EQ(item->GetFile("Main minifoto")->GetSize(), 3u);
    EXPECT_EQ(item->GetString("Nazev"), TQXString("Byt"));
}

// ---- code lists ----

std::string Utf8(const char *cp1250) { return QXToUtf8(TQXString(cp1250)); }

// Entries of a table (groups left out) until its end.
std::vector<const SelItem *> Entries(const SelItem *table)
{
    // The result points into the table and copies nothing. The walk stops only at SEL_TABLE_END,
    // so the table must have one; the test below checks that with a walk of its own.
    std::vector<const SelItem *> out;
    for (const SelItem *e = table; e->id != SEL_TABLE_END; ++e)
        if (e->id != SEL_GROUP_BEGIN && e->id != SEL_GROUP_END)
            out.push_back(e);
    return out;
}

TEST(DpnCodeListsTest, EveryTableEndsHasBalancedGroupsAndUniqueIds)
{
    std::vector<const SelItem *> tables = {
        DpnPropertyTypeSelItems(),   DpnPropertyTypeSelItems(true), DpnTechnicalStateSelItems(),
        DpnConstructionSelItems(),   DpnSearchRangeSelItems(false), DpnSearchRangeSelItems(true),
        DpnPeriodSelItems(),         DpnPriceSourceSelItems(),      DpnTradeKindSelItems(),
        DpnSurroundingsSelItems(),   DpnHeatingSelItems(),          DpnPositionSelItems(),
    };
    // Types 0 and 10 lie just outside the real 1 to 9, so the list used for unknown types is
    // checked too.
    for (uint32_t type = 0; type <= 10; ++type)
        tables.push_back(DpnKindSelItems(type));
    for (const SelItem *table : tables) {
        int depth = 0;
        std::set<int32_t> ids;
        int n = 0;
        for (const SelItem *e = table; e->id != SEL_TABLE_END; ++e, ++n) {
            // Stops a walk that would run past a table without an end. Up to 100 rows before the
            // end marker pass; a longer table needs a higher limit.
            ASSERT_LT(n, 100) << "no table end";
            if (e->id == SEL_GROUP_BEGIN) {
                // Groups may not nest: a second begin inside a group finds depth 1 here, and an
                // end without a begin brings depth to -1 below.
                EXPECT_EQ(depth++, 0);
                EXPECT_NE(e->text, nullptr);
            } else if (e->id == SEL_GROUP_END) {
                EXPECT_EQ(--depth, 0);
            } else {
                // Ids must be unique across the whole table and not just within a group, because
                // FindSelItem is given an id and a table but no group.
                EXPECT_TRUE(ids.insert(e->id).second) << "id " << e->id << " twice";
                ASSERT_NE(e->text, nullptr);
                EXPECT_GT(std::strlen(e->text), 0u);
            }
        }
        EXPECT_EQ(depth, 0);
        EXPECT_GT(ids.size(), 1u);
    }
}

TEST(DpnCodeListsTest, SearchListsAreTheFullListsWithAnyOrFewerRanges)
{
    const auto types = Entries(DpnPropertyTypeSelItems());
    const auto any = Entries(DpnPropertyTypeSelItems(true));
    // The sizes are asserted first because the loop below reads any[i + 1]: the extra entry stands
    // in front and shifts the rest by one, so any[1] pairs with types[0].
    ASSERT_EQ(any.size(), types.size() + 1);
    EXPECT_EQ(any[0]->id, static_cast<int32_t>(DpnAnyPropertyType));
    EXPECT_EQ(Utf8(any[0]->text), "Nerozhoduje");
    for (std::size_t i = 0; i < types.size(); ++i)
        EXPECT_EQ(any[i + 1]->id, types[i]->id);
    // property types 1 to 9, each once
    std::set<int32_t> ids;
    for (const SelItem *e : types)
        ids.insert(e->id);
    EXPECT_EQ(ids, (std::set<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // the local store searches by the lexicon codes a record holds: no neighbours, no distance
    const auto local = Entries(DpnSearchRangeSelItems(true));
    const auto deposit = Entries(DpnSearchRangeSelItems(false));
    std::set<int32_t> localIds;
    for (const SelItem *e : local) {
        localIds.insert(e->id);
        // A range code must mean the same in both lists, so each local entry is looked up by id in
        // the other list and its text compared.
        const SelItem *same = FindSelItem(e->id, DpnSearchRangeSelItems(false));
        ASSERT_NE(same, nullptr);
        EXPECT_STREQ(same->text, e->text);
    }
    EXPECT_EQ(localIds, (std::set<int32_t>{1, 2, 3, 4, 6}));
    // Eight entries against the five local ones leave three ranges that only the other list
    // offers.
    EXPECT_EQ(deposit.size(), 8u);
}

TEST(DpnCodeListsTest, ShownTextsNameTheGroupOrShortenTheEntry)
{
    // a grouped heating entry shows "<group> - <entry>"; the ungrouped one itself
    const char *group = nullptr;
    int shown = 0;
    // The raw table is walked here, because Entries drops the group markers that tell which
    // caption applies.
    for (const SelItem *e = DpnHeatingSelItems(); e->id != SEL_TABLE_END; ++e) {
        if (e->id == SEL_GROUP_BEGIN)
            group = e->text;
        else if (e->id == SEL_GROUP_END)
            group = nullptr;
        else {
            ASSERT_NE(e->data, nullptr) << e->id;
            const std::string expected = group ? Utf8(group) + " - " + Utf8(e->text) : Utf8(e->text);
            EXPECT_EQ(Utf8(static_cast<const char *>(e->data)), expected);
            ++shown;
        }
    }
    // The count keeps the loop from passing on a table that has lost entries.
    EXPECT_EQ(shown, 7);
    // The loop builds its expected text from the table itself, so one entry is also checked
    // against a written-out text.
    EXPECT_EQ(Utf8(static_cast<const char *>(FindSelItem(3, DpnHeatingSelItems())->data)),
              "ústřední / etážové - elektřina");

    // a construction shows the words before its explanation in brackets
    for (const SelItem *e : Entries(DpnConstructionSelItems())) {
        const std::string text = Utf8(e->text);
        ASSERT_NE(e->data, nullptr);
        // Without a bracket, find returns npos and substr keeps the whole text, so such an entry
        // must be shown in full.
        EXPECT_EQ(Utf8(static_cast<const char *>(e->data)), text.substr(0, text.find(" ("))) << e->id;
    }

    // a position's entries repeat their group's caption; the tens count the groups
    int groups = 0;
    for (const SelItem *e = DpnPositionSelItems(); e->id != SEL_TABLE_END; ++e) {
        if (e->id == SEL_GROUP_BEGIN) {
            group = e->text;
            ++groups;
        } else if (e->id != SEL_GROUP_END) {
            ASSERT_NE(group, nullptr);
            // rfind with position 0 can match only at the start, so a result of 0 means the text
            // begins with the caption.
            EXPECT_EQ(Utf8(e->text).rfind(Utf8(group) + " - ", 0), 0u) << e->id;
            // Integer division gives the group number: ids 20 to 29 belong to the second group. A
            // group thus has room for ten ids, and moving a group would break the rule.
            EXPECT_EQ(e->id / 10, groups) << e->id;
        }
    }
    EXPECT_EQ(groups, 3);
}

TEST(DpnCodeListsTest, KindListFollowsThePropertyType)
{
    struct Case {
        uint32_t Type;
        int32_t Id;
        const char *Text;
    } cases[] = {
        {1, 2, "řadový vnitřní"},  {2, 1, "mezonet"},     {3, 4, "garáž"},
        {4, 3, "lesní"},           {5, 1, "bytový dům nerozdělený na jednotky"},
        {9, 0, "bytový dům rozdělený na jednotky"},     {6, 2, "zahrádkářská chata"},
        {7, 2, "patrová"},         {8, 7, "ostatní"},
        // outside 1 to 9: the family-house list
        {0, 0, "solitérní"},       {10, 1, "řadový krajní"}, {9999, 2, "řadový vnitřní"},
    };
    for (const Case &c : cases) {
        // A kind id has meaning only together with its type: id 2 is "řadový vnitřní" for type 1,
        // "zahrádkářská chata" for 6 and "patrová" for 7.
        const SelItem *e = FindSelItem(c.Id, DpnKindSelItems(c.Type));
        ASSERT_NE(e, nullptr) << c.Type;
        EXPECT_EQ(Utf8(e->text), c.Text) << c.Type;
    }
    // An id that the type's list doesn't have gives nullptr, even though another type uses it, as
    // type 4 does with 3.
    EXPECT_EQ(FindSelItem(3, DpnKindSelItems(1)), nullptr);
}

TEST(DpnCodeListsTest, SurroundingsAreFlagValues)
{
    std::set<int32_t> ids;
    for (const SelItem *e : Entries(DpnSurroundingsSelItems()))
        ids.insert(e->id);
    // Each id is a single bit, so several can share one number: 4 and 16 make 20, which splits
    // back in only one way.
    EXPECT_EQ(ids, (std::set<int32_t>{4, 8, 16, 32}));
}

TEST(DpnCodeListsTest, BitSetsNameEveryBitOfTheirDwordItem)
{
    int count = 0;
    const TDpnBitSet *sets = DpnBitSets(count);
    ASSERT_EQ(count, 6);
    Object item = NewItem();
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(sets[i].Item);
        // The set's name is also the name of the record's item, which must be a dword; hence the
        // limit of 32 labels below.
        EXPECT_EQ(item->TestData(sets[i].Item), QX_DWORD);
        EXPECT_EQ(FindDpnBitSet(sets[i].Item), &sets[i]);
        ASSERT_GT(sets[i].Count, 0);
        ASSERT_LE(sets[i].Count, 32);
        // The index of a label is its bit number, so a set with Count labels uses bits 0 to Count
        // - 1.
        for (int b = 0; b < sets[i].Count; ++b)
            EXPECT_GT(std::strlen(sets[i].Labels[b]), 0u);
    }
    EXPECT_EQ(FindDpnBitSet("Konstrukce"), nullptr);
    EXPECT_EQ(FindDpnBitSet(nullptr), nullptr);
    // The positions are fixed because the bit number is what links a record's value to a label.
    // "celková" is bit 5 in "Rekonstrukce" but bit 6 in "Rekonstrukce J", so a value has to be
    // read with its own item's set.
    struct Case {
        const char *Item;
        int Bit;
        const char *Label;
        bool Last;
    } cases[] = {
        {"Rekonstrukce", 0, "dílčí", false},
        {"Rekonstrukce", 5, "celková", true},
        {"Rekonstrukce J", 0, "dílčí", false},
        {"Rekonstrukce J", 6, "celková", true},
        {"Pripojky", 5, "zpevněný příjezd", true},
        {"Druh dopravy", 4, "silnice II., III. tř.", true},
        {"Ostatni stavby", 4, "ostatní, jiné", true},
        {"Rizika", 0, "záplavová oblast", false},
        {"Rizika", 10, "ostatní rizika", true},
    };
    for (const Case &c : cases) {
        const TDpnBitSet *set = FindDpnBitSet(c.Item);
        ASSERT_NE(set, nullptr);
        ASSERT_LT(c.Bit, set->Count);
        EXPECT_EQ(Utf8(set->Labels[c.Bit]), c.Label) << c.Item << " " << c.Bit;
        // Last marks the highest bit: "Rizika" ends at bit 10, so its Count must be 11. A label
        // appended to a set needs a new last case here.
        if (c.Last)
            EXPECT_EQ(set->Count, c.Bit + 1) << "the last bit of " << c.Item;
    }
}

}  // namespace
