#include "QXLifetime.h"

#include "QXDataObject.h"
#include "QXDefs.h"
#include "QXList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// What has been destroyed so far: a watch that heard of an element while it was whole finds it
// absent here.
std::vector<const void *> gDestroyed;

class TWatchedElement : public TQXBasic {
public:
    ~TWatchedElement() override { gDestroyed.push_back(this); }
};

bool Whole(const TQXBasic *object)
{
    return std::find(gDestroyed.begin(), gDestroyed.end(), object) == gDestroyed.end();
}

// A list owning two elements and borrowing a third.
struct Fixture {
    TWatchedElement Borrowed;
    std::unique_ptr<TQXList> List = std::make_unique<TQXList>();
    TWatchedElement *Owned = new TWatchedElement;
    TWatchedElement *Second = new TWatchedElement;

    Fixture()
    {
        gDestroyed.clear();
        List->Insert(Owned);
        List->Insert(Second);
        List->InsertRef(&Borrowed);
    }
};

}  // namespace

TEST(QXLifetimeTest, EveryWayAnOwnedElementGoesIsHeardWhileItIsWhole)
{
    struct Case {
        const char *Path;
        std::function<void(Fixture &)> Remove;
        bool Heard;
        bool Whole;  // still whole when heard: false where only its destruction tells
    };
    const std::vector<Case> cases = {
        {"Remove by pointer", [](Fixture &f) { f.List->Remove(f.Owned); }, true, true},
        {"Remove by index", [](Fixture &f) { f.List->Remove(uint16_t(0)); }, true, true},
        {"Clear", [](Fixture &f) { f.List->Clear(true); }, true, true},
        {"the list freed", [](Fixture &f) { f.List.reset(); }, true, true},
        {"announced by who moves it away", [](Fixture &f) {
             QXAnnounceRemoval(f.Owned);
             f.List->Extract(f.Owned);
             delete f.Owned;
         },
         true, true},
        // moving within the list is no removal
        {"Extract and put back", [](Fixture &f) { f.List->Insert(f.List->Extract(uint16_t(0))); }, false, false},
        // taken out unannounced and freed: the destruction itself still tells
        {"Clear without deleting, then freed", [](Fixture &f) {
             f.List->Clear(false);
             delete f.Owned;
             delete f.Second;
         },
         true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Path);
        Fixture f;
        int heard = 0;
        bool whole = false;
        TQXWatch watch([&](const TQXBasic *gone) {
            ++heard;
            EXPECT_EQ(gone, f.Owned);
            whole = Whole(gone);
        });
        watch.Watch(f.Owned);
        const TQXBasic *owned = f.Owned;
        c.Remove(f);
        EXPECT_EQ(heard, c.Heard ? 1 : 0);
        EXPECT_EQ(whole, c.Whole);
        EXPECT_EQ(watch.Watches(owned), !c.Heard);
    }
}

TEST(QXLifetimeTest, BorrowedElementsAreNotAnnouncedByTheListThatBorrows)
{
    Fixture f;
    int heard = 0;
    TQXWatch watch([&](const TQXBasic *) { ++heard; });
    watch.Watch(&f.Borrowed);
    f.List->Remove(static_cast<TQXBasic *>(&f.Borrowed));
    f.List->Clear(true);
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(watch.Watches(&f.Borrowed));
}

TEST(QXLifetimeTest, GuardTurnsNullAndAHandlerMayFreeOtherWatches)
{
    auto *object = new TQXDataClassObject();
    TQXGuard<TQXDataClassObject> guard(object);
    int guardHeard = 0;
    guard.OnGone = [&] { ++guardHeard; };
    // whichever of two watches hears first frees the other, which then hears nothing
    std::unique_ptr<TQXWatch> watches[2];
    int heardByWatches = 0;
    for (int i = 0; i < 2; ++i) {
        watches[i] = std::make_unique<TQXWatch>([&, other = 1 - i](const TQXBasic *) {
            ++heardByWatches;
            watches[other].reset();
        });
        watches[i]->Watch(object);
    }
    EXPECT_EQ(guard.Get(), object);
    delete object;
    EXPECT_EQ(guard.Get(), nullptr);
    EXPECT_EQ(guardHeard, 1);
    EXPECT_EQ(heardByWatches, 1);
    EXPECT_NE(!watches[0], !watches[1]);
    // a watch that forgot hears nothing; a watch freed before its object leaves no trace
    auto *again = new TQXDataClassObject();
    int heard = 0;
    TQXWatch forgetful([&](const TQXBasic *) { ++heard; });
    forgetful.Watch(again);
    forgetful.Forget(again);
    { TQXWatch gone([&](const TQXBasic *) { ++heard; }); gone.Watch(again); }
    delete again;
    EXPECT_EQ(heard, 0);
}
