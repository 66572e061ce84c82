/*
 * Checks a list of polymorphic elements in which every slot is either owned or borrowed: where
 * insertions land, who gets deleted and in what order, sorting, copying and the stream format.
 * Elements log their value when destroyed, and the fixture empties that log before each case, so
 * ownership is judged from what the log holds after an operation. Stream cases compare written
 * bytes with a literal record or feed the list handmade bytes, then look at the values, the kinds
 * and the stream position. The class names used in the records must be registered first, which the
 * fixture does for the test elements and single cases do for data objects.
 */
#include "QXList.h"

#include "QXDataObject.h"
#include "QXException.h"
#include "QXStream.h"
#include "Streams.h"
#include "TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::StrEq;
using testing::ThrowsMessage;
using testsupport::FillStream;
using testsupport::HexBytes;
using testsupport::StreamBytes;
using testsupport::ToHex;

namespace {

// Records every destruction, so ownership and deletion order can be checked.
std::vector<int> gDeleted;

// An element with an 18-character class name and a one-byte body.
class TTestListElement : public TQXBasic {
public:
    // Stays null until RegisterTestClasses fills it; that null is also what tells the function
    // that nothing has been registered yet.
    static TQXClassDesc *class_desc;
    TQXClassDesc *_get_class_desc() const override { return class_desc; }

    // The default matters to the create callback, which makes an element without arguments and
    // leaves it to Read to give it a value.
    explicit TTestListElement(int value = 0) : Value(value) {}
    // Used by the copy callback. A copy carries the same Value, so the deletion log cannot tell a
    // copy from its source.
    TTestListElement(const TTestListElement &) = default;
    // Logs the value held at the moment of destruction, not the address, so a case that checks the
    // log needs distinct values. An element freed because its Read raised is logged as 0.
    ~TTestListElement() override { gDeleted.push_back(Value); }

    // Only the low byte is stored, so values above 255 would not survive a round trip. The leading
    // :: is needed because the member of the same name hides the free function.
    void Write(TStream &stream) const override { ::Write(stream, uint8_t(Value)); }
    void Read(TStream &stream) override
    {
        // Read into a local first: exactly one byte is consumed, and Value stays as it was if the
        // stream raises.
        uint8_t v = 0;
        ::Read(stream, v);
        Value = v;
    }

    int Value;
};
TQXClassDesc *TTestListElement::class_desc = nullptr;

// Registered without callbacks: it cannot be recreated from a stream.
class TTestAbstract : public TQXBasic {
public:
    static TQXClassDesc *class_desc;
    TQXClassDesc *_get_class_desc() const override { return class_desc; }
};
TQXClassDesc *TTestAbstract::class_desc = nullptr;

// Runs before every case, so it has to bear repetition: the null check keeps the two test classes
// from being registered twice, and one check serves both because they are registered together.
void RegisterTestClasses()
{
    RegisterQXList();
    if (TTestListElement::class_desc == nullptr) {
        // The name is 18 characters long, which is the 12 00 00 00 in front of it in the byte
        // strings below; renaming the class means changing those records too.
        TTestListElement::class_desc = TQXClass::RegistryClass(
            "TTestListElement18", "TQXBasic", [] { return static_cast<TQXBasic *>(new TTestListElement); },
            [](const TQXBasic *other) {
                // The cast is unchecked, so this callback may only be given elements of this very
                // class.
                return static_cast<TQXBasic *>(new TTestListElement(*static_cast<const TTestListElement *>(other)));
            });
        // With both callbacks null the name is known but nothing can be made from it, which gives
        // the damaged-stream table an error different from that of an unknown name.
        TTestAbstract::class_desc = TQXClass::RegistryClass("TTestAbstract", "TQXBasic", nullptr, nullptr);
    }
}

// Neither null nor an element of another class is allowed here, as the cast is not checked.
int ValueOf(TQXBasic *b)
{
    return static_cast<TTestListElement *>(b)->Value;
}

// Shows a null slot as -1, testing for it before ValueOf would dereference it. Every other element
// must be a TTestListElement.
std::vector<int> Values(const TQXList &list)
{
    std::vector<int> v;
    for (uint16_t i = 0; i < list.GetSize(); ++i)
        v.push_back(list.GetItem(i) ? ValueOf(list.GetItem(i)) : -1);
    return v;
}

class TQXListTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The borrowed members of the previous case's fixture die after its body and log 102 and
        // 101, so the log has to be emptied here and not at the end of a case.
        RegisterTestClasses();
        gDeleted.clear();
    }
    // Kept alive by the fixture for elements the lists only borrow.
    TTestListElement Borrowed1{101};
    // Values above 100 mark the borrowed elements; the sorting case tells borrowed from owned by
    // that limit alone.
    TTestListElement Borrowed2{102};
};

TEST_F(TQXListTest, InsertPositions)
{
    TQXList list;
    list.Insert(new TTestListElement(1), 0);  // on an empty list
    list.Insert(new TTestListElement(2));
    list.Insert(new TTestListElement(3));
    list.Insert(new TTestListElement(4), 5);  // past the end: appended
    list.Insert(new TTestListElement(0), 0);
    // At this point the list is 0, 1, 2, 3, 4; the new element takes index 2 and pushes 2, 3 and 4
    // back by one.
    list.Insert(new TTestListElement(9), 2);
    EXPECT_THAT(Values(list), ElementsAre(0, 1, 9, 2, 3, 4));

    // The anchor is the element 9 itself, not its index, so it still marks the right place after
    // insertions have shifted the positions.
    TQXBasic *anchor = list.GetItem(2);
    list.InsertAfter(new TTestListElement(10), anchor);
    list.InsertBefore(new TTestListElement(8), anchor);
    // Borrowed2 joins the list only with the next call, so here it serves as an anchor that is not
    // found.
    list.InsertRefAfter(&Borrowed1, &Borrowed2);  // anchor absent: appended
    list.InsertRefBefore(&Borrowed2, list.GetItem(0));
    EXPECT_THAT(Values(list), ElementsAre(102, 0, 1, 8, 9, 10, 2, 3, 4, 101));
    EXPECT_TRUE(list.IsReference(0));
    EXPECT_FALSE(list.IsReference(1));
    EXPECT_TRUE(list.IsReference(9));
}

TEST_F(TQXListTest, OutOfRangeIndexRaisesAndChangesNothing)
{
    TQXList list;
    list.Insert(new TTestListElement(1));
    EXPECT_THAT([&] { list.GetItem(1); }, ThrowsMessage<EQXException>(StrEq("Index seznamu je mimo rozsah (1)"_cz)));
    // Extract and Remove take either an index or an element pointer; the cast makes plain that an
    // index is meant.
    EXPECT_THROW(list.Extract(uint16_t(3)), EQXException);
    EXPECT_THROW(list.Remove(uint16_t(1)), EQXException);
    EXPECT_EQ(list.GetSize(), 1);
}

TEST_F(TQXListTest, RemoveDeletesOnlyOwnedElements)
{
    TQXList list;
    auto *owned = new TTestListElement(1);
    list.Insert(owned);
    list.InsertRef(&Borrowed1);
    list.InsertRef(&Borrowed2);

    EXPECT_TRUE(list.Remove(&Borrowed1));
    EXPECT_TRUE(gDeleted.empty());
    EXPECT_TRUE(list.Remove(owned));
    EXPECT_THAT(gDeleted, ElementsAre(1));
    // The pointer already dangles, so this holds only as long as the lookup compares addresses and
    // does not look into the element.
    EXPECT_FALSE(list.Remove(owned));  // no longer there
    // A bare 0 could also be a null pointer, so the cast is needed to choose the index overload.
    EXPECT_TRUE(list.Remove(uint16_t(0)));  // borrowed: only taken out
    EXPECT_THAT(gDeleted, ElementsAre(1));
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(TQXListTest, ExtractNeverDeletes)
{
    TQXList list;
    auto *a = new TTestListElement(1);
    auto *b = new TTestListElement(2);
    list.Insert(a);
    list.Insert(b);
    EXPECT_EQ(list.Extract(uint16_t(1)), b);
    EXPECT_EQ(list.Extract(a), a);
    EXPECT_EQ(list.Extract(&Borrowed1), &Borrowed1);  // absent: returned all the same
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(gDeleted.empty());
    // Extracted elements belong to the caller. They are deleted after the check above because
    // deleting them writes to the log.
    delete a;
    delete b;
}

TEST_F(TQXListTest, ClearDeletesOwnedElementsLastFirst)
{
    TQXList list;
    list.Insert(new TTestListElement(1));
    list.InsertRef(&Borrowed1);
    list.Insert(new TTestListElement(2));
    list.Insert(new TTestListElement(3));
    // The null sits last, so a clear that runs from the end meets it first and has to pass over it
    // before it reaches 3, 2 and 1.
    list.Insert(nullptr);
    list.Clear(true);
    EXPECT_THAT(gDeleted, ElementsAre(3, 2, 1));
    EXPECT_TRUE(list.IsEmpty());

    auto *kept = new TTestListElement(4);
    list.Insert(kept);
    // Empties the list but leaves the element alive, so the log does not grow and the test must
    // free it.
    list.Clear(false);
    EXPECT_THAT(gDeleted, ElementsAre(3, 2, 1));
    delete kept;
}

TEST_F(TQXListTest, ExtractFromKeepsEachElementsKind)
{
    TQXList source;
    source.Insert(new TTestListElement(1));
    source.InsertRef(&Borrowed1);
    TQXList target;
    target.Insert(new TTestListElement(7));
    EXPECT_EQ(target.ExtractFrom(&source, false), 2);
    EXPECT_TRUE(source.IsEmpty());
    EXPECT_THAT(Values(target), ElementsAre(7, 1, 101));
    EXPECT_FALSE(target.IsReference(1));
    EXPECT_TRUE(target.IsReference(2));
    // A null source moves nothing and raises nothing; the three elements of the target stay for
    // the next step.
    EXPECT_EQ(target.ExtractFrom(nullptr, false), 0);

    TQXList other;
    other.Insert(new TTestListElement(5));
    EXPECT_EQ(target.ExtractFrom(&other, true), 1);  // clears first, deleting the owned ones
    // The target held 7 and 1 as its own and 101 on loan. Last first, 101 is skipped, then 1 and 7
    // are deleted.
    EXPECT_THAT(gDeleted, ElementsAre(1, 7));
    EXPECT_THAT(Values(target), ElementsAre(5));
}

TEST_F(TQXListTest, AssignRefBorrowsEverything)
{
    TQXList source;
    source.Insert(new TTestListElement(1));
    source.Insert(new TTestListElement(2));
    // Declared after the source, so it is destroyed first, while the elements it borrows still
    // exist.
    TQXList view;
    auto *former = new TTestListElement(9);
    view.Insert(former);
    view.AssignRef(&source);  // clears without deleting
    delete former;
    // Drops the 9 just logged for the former element, so that the later checks see only what the
    // view itself would delete.
    gDeleted.clear();
    EXPECT_THAT(Values(view), ElementsAre(1, 2));
    EXPECT_TRUE(view.IsReference(0) && view.IsReference(1));
    EXPECT_TRUE(gDeleted.empty());
    view.Clear(true);
    EXPECT_TRUE(gDeleted.empty());
}

// Running total over all sorts; a case that measures it has to reset it first.
int gCompares = 0;
bool LessByValue(TQXBasic *a, TQXBasic *b)
{
    ++gCompares;
    return ValueOf(a) < ValueOf(b);
}

TEST_F(TQXListTest, SortOrdersAndKeepsKinds)
{
    TQXList one;
    one.Insert(new TTestListElement(1));
    gCompares = 0;
    one.Sort(LessByValue);
    EXPECT_EQ(gCompares, 0);

    TQXList list;
    // The two 3s check that equal elements both survive. Being alike in value, they do not show
    // whether their order is kept.
    for (int v : {5, 3, 9, 1, 3, 7, 2, 8})
        list.Insert(new TTestListElement(v));
    list.InsertRef(&Borrowed1, 2);  // 101
    list.InsertRef(&Borrowed2, 0);  // 102
    list.Sort(LessByValue);
    EXPECT_THAT(Values(list), ElementsAre(1, 2, 3, 3, 5, 7, 8, 9, 101, 102));
    // The kind must travel with the element: 101 and 102 were inserted as references at 2 and 0
    // and end up last, still as references.
    for (uint16_t i = 0; i < list.GetSize(); ++i)
        EXPECT_EQ(list.IsReference(i), ValueOf(list.GetItem(i)) > 100) << i;
}

// Answers true for equal values whichever way round they are given, which breaks the strict weak
// ordering that std::sort requires and can lead such algorithms past the ends of a range.
bool NotAStrictOrder(TQXBasic *a, TQXBasic *b)
{
    return ValueOf(a) <= ValueOf(b);
}

TEST_F(TQXListTest, SortStaysInsideTheListWithABrokenComparison)
{
    TQXList list;
    for (int i = 0; i < 20; ++i)
        list.Insert(new TTestListElement(4));
    // All twenty values are equal, so the comparison says true for every pair. The resulting order
    // means nothing, so only the size is checked.
    list.Sort(NotAStrictOrder);
    EXPECT_EQ(list.GetSize(), 20);
}

TEST_F(TQXListTest, CursorWalksTheList)
{
    TQXList list;
    for (int v : {1, 2, 3})
        list.Insert(new TTestListElement(v));
    TQXListPtr p;
    // A cursor not yet tied to a list counts as being at the end, so a loop over it does nothing.
    EXPECT_TRUE(p.IsEnd());
    // The walk needs a cursor of its own, because the one GetPtr returns is shared and the next
    // GetPtr call, even on another list, points it elsewhere.
    p.Assign(list.GetPtr(0));
    std::vector<int> seen;
    for (; !p.IsEnd(); p.Next())
        seen.push_back(ValueOf(p.GetItem()));
    EXPECT_THAT(seen, ElementsAre(1, 2, 3));
    p.Next();  // stays at the end
    // The end is the index equal to the size, here 3, and stepping on from there does not move it.
    EXPECT_EQ(p.Index, 3);

    // The shared cursor is overwritten by the next call.
    TQXListPtr *shared = list.GetPtr(1);
    TQXList other;
    // The other list is empty, yet asking for a cursor at 0 does not raise, unlike GetItem with an
    // index out of range.
    EXPECT_EQ(other.GetPtr(0), shared);
    EXPECT_EQ(shared->List, &other);
}

TEST_F(TQXListTest, CopyDuplicatesEveryElement)
{
    TQXList list;
    list.Insert(new TTestListElement(1));
    list.InsertRef(&Borrowed1);
    {
        std::unique_ptr<TQXBasic> copy(list.Duplicate());
        auto &c = static_cast<TQXList &>(*copy);
        EXPECT_THAT(Values(c), ElementsAre(1, 101));
        EXPECT_NE(c.GetItem(0), list.GetItem(0));
        EXPECT_NE(c.GetItem(1), &Borrowed1);
        // The copies are the new list's own, so they go with it.
        EXPECT_FALSE(c.IsReference(1));
    }
    // These are the two copies, deleted last first as the new list was freed; the originals with
    // the same values are still alive.
    EXPECT_THAT(gDeleted, ElementsAre(101, 1));
    EXPECT_STREQ(list.GetName(), "TQXList");
}

TEST_F(TQXListTest, WritesVersionCountAndClassNames)
{
    TQXList list;
    list.Insert(new TTestListElement(0x41));
    list.InsertRef(&Borrowed1);  // 0x65
    TMemoryStream s;
    list.Write(s);
    const std::string name = ToHex("TTestListElement18");
    // Version 0 and count 2 take two bytes each, low byte first. Each element follows as a
    // four-byte name length, the name without a terminator, and its own one-byte body. Nothing
    // records that the second one was borrowed.
    EXPECT_EQ(ToHex(StreamBytes(s)),
              "00 00 02 00 12 00 00 00 " + name + " 41 12 00 00 00 " + name + " 65");

    s.SetPosition(0);
    TQXList back;
    back.Read(s);
    EXPECT_EQ(s.Remaining(), 0);
    EXPECT_THAT(Values(back), ElementsAre(0x41, 0x65));
    EXPECT_FALSE(back.IsReference(1));  // everything read is owned
}

TEST_F(TQXListTest, NestedListsRoundTrip)
{
    TQXList outer;
    auto *inner = new TQXList;
    inner->Insert(new TTestListElement(7));
    outer.Insert(inner);
    outer.Insert(new TQXList);
    TMemoryStream s;
    outer.Write(s);
    // In the run 07 07 00 00 00 the first 07 is the body of the inner element, and the second
    // starts the name length of the next TQXList, whose own record is just version 0 and count 0.
    EXPECT_EQ(ToHex(StreamBytes(s)),
              "00 00 02 00 07 00 00 00 " + ToHex("TQXList") + " 00 00 01 00 12 00 00 00 " +
                  ToHex("TTestListElement18") + " 07 07 00 00 00 " + ToHex("TQXList") + " 00 00 00 00");
    s.SetPosition(0);
    TQXList back;
    back.Read(s);
    ASSERT_EQ(back.GetSize(), 2);
    EXPECT_THAT(Values(*static_cast<TQXList *>(back.GetItem(0))), ElementsAre(7));
    EXPECT_TRUE(static_cast<TQXList *>(back.GetItem(1))->IsEmpty());
}

TEST_F(TQXListTest, OtherVersionConsumesTwoBytesAndKeepsTheList)
{
    TQXList list;
    list.Insert(new TTestListElement(3));
    TMemoryStream s;
    // Version 1, then what would be a count of 5 and two more bytes; reading stops after the
    // version, so the position is 2.
    FillStream(s, HexBytes("01 00 05 00 FF FF"));
    list.Read(s);
    EXPECT_EQ(s.Position(), 2);
    EXPECT_THAT(Values(list), ElementsAre(3));
}

TEST_F(TQXListTest, ReadReplacesTheContent)
{
    TQXList list;
    list.Insert(new TTestListElement(3));
    list.InsertRef(&Borrowed1);
    TMemoryStream s;
    FillStream(s, HexBytes("00 00 01 00 12 00 00 00") + "TTestListElement18" + HexBytes("09"));
    list.Read(s);
    EXPECT_THAT(Values(list), ElementsAre(9));
    // Only the owned 3 is deleted; the borrowed 101 is dropped from the list without being freed.
    EXPECT_THAT(gDeleted, ElementsAre(3));
}

struct DamagedCase {
    const char *why;
    std::string bytes;
    const char *messageStart;  // Windows-1250
    // Values expected in the list after the error, in order.
    std::vector<int> kept;
};

// A damaged stream raises; the elements read before the damage replace the list's content
// (a cut file gives back what it holds), the one that failed is freed.
TEST_F(TQXListTest, DamagedStreamsRaiseAndKeepTheElementsBeforeTheDamage)
{
    // Name length and name only; each case adds the body byte itself, and leaving it out after the
    // third element is what cuts that one short.
    const std::string element = HexBytes("12 00 00 00") + "TTestListElement18";
    // Two cases rest on exact lengths: the name with junk is 7 characters, a NUL and an x, so its
    // string is built with the size 9, as a plain literal would end at the NUL. The count FF FF
    // promises 65535 elements while the stream holds one, so that one is kept.
    const DamagedCase cases[] = {
        {"unregistered class", HexBytes("00 00 01 00 05 00 00 00") + "TNone",
         "Neznámá třída prvku seznamu: \"TNone\""_cz, {}},
        {"registered name with junk after a NUL",
         HexBytes("00 00 01 00 09 00 00 00") + std::string("TQXList\0x", 9), "Neznámá třída prvku seznamu"_cz, {}},
        {"empty class name", HexBytes("00 00 01 00 00 00 00 00"), "Neznámá třída prvku seznamu: \"\""_cz, {}},
        {"class without create callback", HexBytes("00 00 01 00 0D 00 00 00") + "TTestAbstract",
         "Objekt třídy TTestAbstract nelze vytvořit"_cz, {}},
        {"count beyond the stream", HexBytes("00 00 FF FF") + element + HexBytes("01"), "data končí dříve, než měla"_cz,
         {1}},
        {"class-name length beyond the stream", HexBytes("00 00 01 00 FF FF FF 7F 41"),
         "Špatná délka načítaných dat"_cz, {}},
        {"second element unknown", HexBytes("00 00 02 00") + element + HexBytes("01 03 00 00 00") + "TNo",
         "Neznámá třída prvku seznamu: \"TNo\""_cz, {1}},
        {"third element cut short", HexBytes("00 00 03 00") + element + HexBytes("01") + element + HexBytes("02") + element,
         "data končí dříve, než měla"_cz, {1, 2}},
    };
    for (const auto &c : cases) {
        TQXList list;
        list.Insert(new TTestListElement(3));
        // The list of the previous round logged its elements as it died, and they would spoil the
        // counts below.
        gDeleted.clear();
        TMemoryStream s;
        FillStream(s, c.bytes);
        EXPECT_THAT([&] { list.Read(s); }, ThrowsMessage<Exception>(testing::StartsWith(c.messageStart))) << c.why;
        EXPECT_EQ(Values(list), c.kept) << c.why;
        // the list's own element went when the content was replaced, and nothing kept was freed
        EXPECT_EQ(std::count(gDeleted.begin(), gDeleted.end(), 3), 1) << c.why;
        for (int v : c.kept)
            EXPECT_EQ(std::count(gDeleted.begin(), gDeleted.end(), v), 0) << c.why;
    }
}

TEST_F(TQXListTest, DeepNestingIsRefused)
{
    // Each round adds a list header with count 1 and the name of the list inside it, and the last
    // four bytes are the empty innermost list. Reading calls itself once per level, so without a
    // limit the data would decide the stack depth.
    std::string bytes;
    for (int i = 0; i < 1000; ++i)
        bytes += HexBytes("00 00 01 00 07 00 00 00") + "TQXList";
    bytes += HexBytes("00 00 00 00");
    TMemoryStream s;
    FillStream(s, bytes);
    TQXList list;
    EXPECT_THAT([&] { list.Read(s); },
                ThrowsMessage<EQXException>(StrEq("Seznamy jsou vnořeny příliš hluboko"_cz)));
    // At each level the only element is the one that failed, so nothing is left to keep.
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(TQXListTest, WritingANullElementFails)
{
    TQXList list;
    // A null may sit in a list; it becomes an error only on writing, as there is no class name to
    // put in front of it.
    list.Insert(nullptr);
    TMemoryStream s;
    EXPECT_THROW(list.Write(s), EQXException);
}

// Carries the element out of the reader below, which is a plain function pointer and so cannot
// capture.
TQXBasic *gUnknownSeen = nullptr;

TEST_F(TQXListTest, UnknownLayoutReadGoesThroughTheInstalledReader)
{
    TMemoryStream s;
    // The body is two bytes, 05 06, while the element's own Read takes one; the value 0x0605
    // therefore proves that the installed reader did the work.
    FillStream(s, HexBytes("00 00 01 00 12 00 00 00") + "TTestListElement18" + HexBytes("05 06"));
    const TQXReadUnknownProc installed = TQXList::SetReadUnknownProc([](TQXBasic *e, TStream &stream) {
        gUnknownSeen = e;
        uint16_t v = 0;
        Read(stream, v);
        static_cast<TTestListElement *>(e)->Value = v;
    });
    TQXList list;
    list.Read(s, true);
    // The reader is shared by all lists, so the former one goes back before anything is checked.
    TQXList::SetReadUnknownProc(installed);
    EXPECT_EQ(gUnknownSeen, list.GetItem(0));
    EXPECT_THAT(Values(list), ElementsAre(0x0605));
}

DataItem gListRowItems[] = {
    {"Index", QX_WORD, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_LISTROW("DC_T_LISTROW", 1, gListRowItems);

TEST_F(TQXListTest, DataObjectRowsAreStoredUnderTheirClassName)
{
    RegisterQXDataObject();
    TQXDataClass::RegisterDataClass(&DC_T_LISTROW);
    TQXList list;
    for (uint16_t i : {7, 8}) {
        auto *row = new TQXDataClassObject(&DC_T_LISTROW);
        row->SetWord("Index", i);
        list.Insert(row);
    }
    TMemoryStream s;
    list.Write(s);
    const std::string bytes = StreamBytes(s);
    // The first 26 bytes are version 2, count 2, name length 4 and the 18 characters of the name.
    // It is the C++ class that is named here, not DC_T_LISTROW.
    EXPECT_EQ(ToHex(bytes.substr(0, 26)), "00 00 02 00 12 00 00 00 " + ToHex("TQXDataClassObject"));

    s.SetPosition(0);
    TQXList back;
    back.Read(s);
    EXPECT_EQ(s.Remaining(), 0);
    ASSERT_EQ(back.GetSize(), 2);
    EXPECT_EQ(static_cast<TQXDataClassObject *>(back.GetItem(1))->GetWord("Index"), 8);
}

// An element whose record is empty still has its class name in front of it, so the reader
// stays in step with what follows it, in both reading modes.
TEST_F(TQXListTest, ElementsWithoutBytesKeepTheReaderInStep)
{
    RegisterQXDataObject();
    TQXList list;
    list.Insert(new TQXDataEmptyObject);
    list.Insert(new TTestListElement(0x2A));
    list.Insert(new TQXDataEmptyObject);
    list.Insert(new TTestListElement(0x2B));
    TMemoryStream s;
    list.Write(s);
    // Acts as a marker: a reader that takes one byte too many or too few does not get 0xBEEF back.
    Write(s, uint16_t(0xBEEF));  // whatever the enclosing record holds next
    const std::string empty = "12 00 00 00 " + ToHex("TQXDataEmptyObject");
    const std::string element = "12 00 00 00 " + ToHex("TTestListElement18");
    EXPECT_EQ(ToHex(StreamBytes(s)),
              "00 00 04 00 " + empty + " " + element + " 2A " + empty + " " + element + " 2B EF BE");

    for (const bool unknownLayout : {false, true}) {
        SCOPED_TRACE(unknownLayout);
        s.SetPosition(0);
        TQXList back;
        back.Read(s, unknownLayout);
        ASSERT_EQ(back.GetSize(), 4);
        EXPECT_STREQ(back.GetItem(0)->GetName(), "TQXDataEmptyObject");
        EXPECT_STREQ(back.GetItem(2)->GetName(), "TQXDataEmptyObject");
        EXPECT_EQ(ValueOf(back.GetItem(1)), 0x2A);
        EXPECT_EQ(ValueOf(back.GetItem(3)), 0x2B);
        uint16_t next = 0;
        Read(s, next);
        EXPECT_EQ(next, 0xBEEF);
        EXPECT_EQ(s.Remaining(), 0);
    }
}

TEST_F(TQXListTest, AssignCopiesRowsAsOwnedDataObjects)
{
    RegisterQXDataObject();
    // Registered here as well as in the earlier case, so either can run alone and both can run in
    // one process.
    TQXDataClass::RegisterDataClass(&DC_T_LISTROW);
    TQXList source;
    auto *row = new TQXDataClassObject(&DC_T_LISTROW);
    row->SetWord("Index", 5);
    // Lent to the source only, so the test frees the row at the end. The copy in the target must
    // nevertheless be owned.
    source.InsertRef(row);
    TQXList target;
    target.Insert(new TTestListElement(1));
    target.Assign(&source);
    EXPECT_THAT(gDeleted, ElementsAre(1));
    ASSERT_EQ(target.GetSize(), 1);
    auto *copy = dynamic_cast<TQXDataClassObject *>(target.GetItem(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, row);
    EXPECT_EQ(copy->GetWord("Index"), 5);
    EXPECT_FALSE(target.IsReference(0));
    // A null source is accepted and leaves the target empty.
    target.Assign(nullptr);
    EXPECT_TRUE(target.IsEmpty());
    delete row;
}

}  // namespace
