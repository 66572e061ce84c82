/*
 * Tests a run-time class registry, the "no value" markers of the numeric types, the lookup in
 * selection tables and a packed time stamp. The registry is process-wide state, so what one test
 * registers stays visible to the tests that run after it. The registry tests therefore call
 * RegisterQXDefs themselves, use fresh class names and compare entries by pointer. TTestValue goes
 * the whole way: it is registered with callbacks, created by name, changed and duplicated. The
 * time stamp tests replace the clock for the length of one case.
 */
#include "QXDefs.h"

#include "QXClock.h"
#include "QXCore.h"
#include "QXException.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// The registry is global and never forgets a class, so a test that registers classes of its
// own names them afresh each time it runs (--gtest_repeat). The texts must outlive the
// registry, which keeps them by pointer.
const char *FreshName(const std::string &base)
{
    // A deque, because push_back leaves references to the existing elements valid. A vector would
    // move its strings when it grows, and a short string keeps its characters inside itself, so
    // pointers handed out earlier would dangle.
    static std::deque<std::string> names;
    static int serial = 0;
    names.push_back(base + "_" + std::to_string(++serial));
    return names.back().c_str();
}

// Smallest class that takes part in the registry: a static description, plus the virtual getter
// through which an object reports it. Value is there to show that a copy carries the object's
// state.
class TTestValue : public TQXBasic {
public:
    static TQXClassDesc *class_desc;
    TQXClassDesc *_get_class_desc() const override { return class_desc; }
    int Value = 0;
};
TQXClassDesc *TTestValue::class_desc = nullptr;

// Inherits its parent's description: it never registers.
class TUnregisteredValue : public TTestValue {};

void RegisterTestValue()
{
    // The root class goes in first. The null test below then keeps TTestValue to one registration
    // per process, because registering a name again adds a second description instead of returning
    // the first.
    RegisterQXDefs();
    if (TTestValue::class_desc == nullptr)
        TTestValue::class_desc = TQXClass::RegistryClass(
            "TTestValue", "TQXBasic", [] { return static_cast<TQXBasic *>(new TTestValue); },
            [](const TQXBasic *other) {
                // The cast relies on the registry passing in an object whose description is
                // TTestValue's. A class that merely inherits the description would come back from
                // here as a plain TTestValue.
                return static_cast<TQXBasic *>(new TTestValue(*static_cast<const TTestValue *>(other)));
            });
}

TEST(TQXClassTest, RegisterIsIdempotentAndRootHasNoParent)
{
    RegisterQXDefs();
    TQXClassDesc *root = TQXBasic::class_desc;
    RegisterQXDefs();
    EXPECT_EQ(TQXBasic::class_desc, root);
    EXPECT_EQ(TQXClass::FindClass("TQXBasic"), root);
    EXPECT_EQ(root->Parent, nullptr);
    EXPECT_STREQ(TQXClass(root).GetName(), "TQXBasic");
}

TEST(TQXClassTest, LinksParentsWhateverTheOrderOfRegistration)
{
    RegisterQXDefs();
    const char *lateParentName = FreshName("TLateParent");
    const char *lateChildName = FreshName("TLateChild");
    const char *earlyParentName = FreshName("TEarlyParent");
    const char *earlyChildName = FreshName("TEarlyChild");
    // Child first, then parent; and the opposite order.
    TQXClassDesc *lateChild = TQXClass::RegistryClass(lateChildName, lateParentName, nullptr, nullptr);
    TQXClassDesc *lateGrandChild =
        TQXClass::RegistryClass(FreshName("TLateGrandChild"), lateChildName, nullptr, nullptr);
    EXPECT_EQ(lateChild->Parent, nullptr);
    EXPECT_EQ(lateGrandChild->Parent, lateChild);
    TQXClassDesc *lateParent = TQXClass::RegistryClass(lateParentName, "TQXBasic", nullptr, nullptr);
    TQXClassDesc *earlyParent = TQXClass::RegistryClass(earlyParentName, "TQXBasic", nullptr, nullptr);
    TQXClassDesc *earlyChild = TQXClass::RegistryClass(earlyChildName, earlyParentName, nullptr, nullptr);
    TQXClassDesc *earlyGrandChild =
        TQXClass::RegistryClass(FreshName("TEarlyGrandChild"), earlyChildName, nullptr, nullptr);

    const TQXClass root(TQXBasic::class_desc);
    // The direction of the calls is easy to misread: x.IsParent(y) asks whether y is an ancestor
    // of x, and x.IsChild(y) whether y is a descendant of x. Both are strict, so a class is
    // neither its own parent nor its own child.
    struct Family {
        TQXClass parent, child, grandChild;
    };
    for (const Family &f : {Family{TQXClass(lateParent), TQXClass(lateChild), TQXClass(lateGrandChild)},
                            Family{TQXClass(earlyParent), TQXClass(earlyChild), TQXClass(earlyGrandChild)}}) {
        SCOPED_TRACE(f.child.GetName());
        EXPECT_TRUE(f.child.IsParent(f.parent));
        EXPECT_TRUE(f.grandChild.IsParent(root));
        EXPECT_TRUE(f.parent.IsChild(f.grandChild));
        EXPECT_TRUE(root.IsChild(f.grandChild));
        EXPECT_FALSE(f.parent.IsParent(f.child));
        EXPECT_FALSE(f.child.IsChild(f.parent));
        EXPECT_FALSE(f.child.IsParent(f.child));
        EXPECT_FALSE(f.child.IsChild(f.child));
        EXPECT_FALSE(root.IsParent(f.child));
        // Exactly one child shows that late linking did not add the same child twice. The count
        // holds on repeated runs because the parent's name is new each time. ASSERT guards the
        // index on the next line.
        ASSERT_EQ(f.parent.Desc()->Children.size(), 1u);
        EXPECT_EQ(f.parent.Desc()->Children[0], f.child.Desc());
    }
    // Siblings' subtrees are not each other's.
    EXPECT_FALSE(TQXClass(lateParent).IsChild(TQXClass(earlyChild)));
    EXPECT_FALSE(root.IsParent(root));
}

TEST(TQXClassTest, NullHandleAnswersSafely)
{
    // A handle is null either by default or because the name was not found. Both give an empty
    // name, not a null pointer, so the result can be used as text directly.
    const TQXClass null;
    const TQXClass unknown("TNoSuchClass");
    EXPECT_TRUE(unknown.IsNull());
    EXPECT_STREQ(null.GetName(), "");
    EXPECT_STREQ(unknown.GetName(), "");
    EXPECT_EQ(null.CreateInstance(), nullptr);
    RegisterQXDefs();
    EXPECT_FALSE(null.IsParent(TQXClass(TQXBasic::class_desc)));
    EXPECT_FALSE(null.IsChild(TQXClass(TQXBasic::class_desc)));
    EXPECT_TRUE(TQXClass("TQXBasic") == TQXClass(TQXBasic::class_desc));
    EXPECT_TRUE(TQXClass("tqxbasic").IsNull());  // case matters
}

TEST(TQXClassTest, RepeatedNameKeepsTheFirstDescription)
{
    RegisterQXDefs();
    const char *name = FreshName("TTwice");
    TQXClassDesc *first = TQXClass::RegistryClass(name, "TQXBasic", nullptr, nullptr);
    TQXClassDesc *second = TQXClass::RegistryClass(name, "TQXBasic", nullptr, nullptr);
    // A repeated name still yields a description of its own, and the caller holds a valid pointer
    // to it. Lookup by name keeps answering with the first one, so earlier handles and later
    // lookups agree.
    EXPECT_NE(first, second);
    EXPECT_EQ(TQXClass::FindClass(name), first);
    // Both are children of the root; only the first is ever found by name.
    EXPECT_TRUE(TQXClass(TQXBasic::class_desc).IsChild(TQXClass(second)));
}

TEST(TQXBasicTest, CreatesAndDuplicatesThroughTheRegistry)
{
    RegisterTestValue();
    std::unique_ptr<TQXBasic> created(TQXClass("TTestValue").CreateInstance());
    ASSERT_NE(created, nullptr);
    EXPECT_STREQ(created->GetName(), "TTestValue");
    static_cast<TTestValue *>(created.get())->Value = 17;
    std::unique_ptr<TQXBasic> copy(created->Duplicate());
    // ASSERT, since two unique_ptrs owning the same object would delete it twice.
    ASSERT_NE(copy.get(), created.get());
    EXPECT_EQ(static_cast<TTestValue *>(copy.get())->Value, 17);

    // The getter is inherited too, so this object passes for a TTestValue both in its name and in
    // its ancestry.
    TUnregisteredValue inherited;
    EXPECT_STREQ(inherited.GetName(), "TTestValue");
    EXPECT_TRUE(TQXClass(&inherited).IsParent(TQXClass("TQXBasic")));
}

TEST(TQXBasicTest, MissingCallbacksAreReportedAsErrors)
{
    RegisterQXDefs();
    TQXBasic root;
    EXPECT_STREQ(root.GetName(), "TQXBasic");
    // The root is registered without callbacks, so duplicating and creating must throw instead of
    // returning null. FAIL returns from the test, and the unique_ptr frees the object if one is
    // made after all.
    try {
        std::unique_ptr<TQXBasic> copy(root.Duplicate());
        FAIL() << "no copy callback";
    } catch (const EQXException &e) {
        EXPECT_EQ(e.Message(), "Objekt třídy TQXBasic nelze zkopírovat"_cz);
    }
    try {
        std::unique_ptr<TQXBasic> made(TQXClass("TQXBasic").CreateInstance());
        FAIL() << "no create callback";
    } catch (const EQXException &e) {
        EXPECT_EQ(e.Message(), "Objekt třídy TQXBasic nelze vytvořit"_cz);
    }
}

TEST(IsNaNTest, EachWidthHasOneNoValue)
{
    // Signed types give up their lowest value and unsigned types their highest. The same bits thus
    // mean different things: 0x80 is no value as int8_t (-128) but an ordinary 128 as uint8_t.
    EXPECT_TRUE(is_NaN(int8_t{-128}));
    EXPECT_FALSE(is_NaN(int8_t{127}));
    EXPECT_TRUE(is_NaN(uint8_t{255}));
    EXPECT_FALSE(is_NaN(uint8_t{128}));
    EXPECT_TRUE(is_NaN(int16_t{-32768}));
    EXPECT_FALSE(is_NaN(int16_t{-32767}));
    EXPECT_TRUE(is_NaN(uint16_t{0xFFFF}));
    EXPECT_FALSE(is_NaN(uint16_t{0x7FFF}));
    EXPECT_TRUE(is_NaN(int32_t{INT32_MIN}));
    EXPECT_FALSE(is_NaN(int32_t{0}));
    EXPECT_TRUE(is_NaN(uint32_t{0xFFFFFFFF}));
    EXPECT_FALSE(is_NaN(uint32_t{0xFFFFFFFE}));
    EXPECT_TRUE(is_NaN(NaNValue));
    EXPECT_TRUE(is_NaN(-std::nan("1")));
    EXPECT_FALSE(is_NaN(0.0));
    EXPECT_FALSE(is_NaN(HUGE_VAL));
    // The bits are compared because a NaN is unequal even to itself, so EXPECT_EQ on the doubles
    // would fail. This pins the exact pattern: positive sign and only the top mantissa bit set.
    uint64_t bits;
    std::memcpy(&bits, &NaNValue, sizeof bits);
    EXPECT_EQ(bits, 0x7FF8000000000000u);
}

const char *const GroupData = "data";
// The value 2 occurs inside a group and again after it, one group lies within another, and 4
// stands behind the end marker. The tests refer to entries by index, so inserting a row shifts
// their expectations.
const SelItem Table[] = {
    {1, "jedna", nullptr, -1},
    {SEL_GROUP_BEGIN, "Skupina", GroupData, 3},
    {2, "dvě"_cz, nullptr, 0},
    {SEL_GROUP_BEGIN, "Vnořená"_cz, nullptr, -1},
    {3, "tři"_cz, "3", 1},
    {SEL_GROUP_END, nullptr, nullptr, -1},
    {SEL_GROUP_END, nullptr, nullptr, -1},
    {2, "druhá dvojka"_cz, nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, 0},
    {4, "za koncem", nullptr, -1},
};

TEST(FindSelItemTest, SearchesInsideGroupsUpToTheEnd)
{
    EXPECT_EQ(FindSelItem(1, Table), &Table[0]);
    EXPECT_EQ(FindSelItem(2, Table), &Table[2]);  // the first of two
    EXPECT_EQ(FindSelItem(3, Table), &Table[4]);
    // Group markers are matched like ordinary values, so asking for one gives the first marker of
    // that kind: index 1 for the beginning, index 5 for the end.
    EXPECT_EQ(FindSelItem(SEL_GROUP_BEGIN, Table), &Table[1]);
    EXPECT_EQ(FindSelItem(SEL_GROUP_END, Table), &Table[5]);
    EXPECT_EQ(FindSelItem(4, Table), nullptr);
    // The end marker stops the search before its value is compared, so it cannot be found itself.
    EXPECT_EQ(FindSelItem(SEL_TABLE_END, Table), nullptr);
    EXPECT_EQ(FindSelItem(-65534, Table), nullptr);
    EXPECT_EQ(FindSelItem(1, nullptr), nullptr);
    const SelItem onlyEnd[] = {{SEL_TABLE_END, nullptr, nullptr, 0}};
    EXPECT_EQ(FindSelItem(SEL_TABLE_END, onlyEnd), nullptr);
    EXPECT_EQ(FindSelItem(0, onlyEnd), nullptr);
}

TEST(GetTimeStampTest, CountsMonthsOf31AndYearsOf372Days)
{
    struct Case {
        int y, mo, d, h, mi, s;
        uint32_t stamp;
    };
    // A stamp is (year - 2000) * 32140800 + (month - 1) * 2678400 + day * 86400 plus the seconds
    // of the day. The day is not reduced by one, so 1 January 2000 gives 86400, not 0. For 31
    // December 1999 the parts cancel out: -32140800 + 29462400 + 2678400 = 0. For 2140 the sum
    // 4499798400 exceeds 32 bits and leaves 204831104.
    const Case cases[] = {
        {2000, 1, 1, 0, 0, 0, 86400u},
        {2000, 1, 1, 0, 0, 1, 86401u},
        {2000, 2, 1, 0, 0, 0, 2764800u},
        {2001, 1, 1, 0, 0, 0, 32140800u + 86400u},
        {2024, 3, 15, 13, 45, 30, 24u * 32140800u + 2u * 2678400u + 15u * 86400u + 13u * 3600u + 45u * 60u + 30u},
        // Before 2000 and far ahead the arithmetic wraps modulo 2^32.
        {1999, 12, 31, 0, 0, 0, static_cast<uint32_t>(-32140800) + 11u * 2678400u + 31u * 86400u},
        {2140, 1, 1, 0, 0, 0, static_cast<uint32_t>(140ull * 32140800u + 86400u)},
    };
    for (const Case &c : cases) {
        // The clock is declared before the guard, so it is destroyed after it and outlives the
        // time it is installed.
        TQXFixedClock clock(c.y, c.mo, c.d, c.h, c.mi, c.s);
        TQXClockGuard guard(clock);
        EXPECT_EQ(GetTimeStamp(), c.stamp) << c.y << "-" << c.mo << "-" << c.d;
    }
}

}  // namespace

namespace {

TEST(RegisterQXCoreTest, RegistersTheLibraryClassesOnce)
{
    RegisterQXCore();
    // Compared with itself and not with a fixed number, because other tests in the same process
    // may have added classes.
    const size_t count = TQXClass::Registry().size();
    RegisterQXCore();
    EXPECT_EQ(TQXClass::Registry().size(), count);
    const TQXClass root("TQXBasic");
    for (const char *name : {"TQXList", "TQXDateTime", "TQXDataObject", "TQXDataClassObject"}) {
        const TQXClass cls(name);
        EXPECT_FALSE(cls.IsNull()) << name;
        EXPECT_TRUE(cls.IsParent(root)) << name;
        EXPECT_TRUE(root.IsChild(cls)) << name;
    }
}

}  // namespace
