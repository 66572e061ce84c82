// The valuation pass of an appraisal document: every used method of the used objects, those of
// the current state and then those of the future state, computed once in that order, as the
// document summary and the report data need them.
//
// While the user types on the appraisal window the pass runs on every commit, and a document of
// hundreds of objects must not be valued again for an edit of its estimate number. So the pass
// remembers, per method, every item of the document data the method read or wrote (the
// document's data reports them while the method computes: TQXReviewData) with the value before
// and after. A later pass that may reuse keeps a method's result, and only repeats its writes
// to the document, when
//   - the document has the same used objects and methods in the same order,
//   - no method of its object is dirty (a computation or new data since: TQXMethod::Dirty),
//   - every document item it touched still holds the value it found there, and
//   - the method reached nothing else: no other object, method or part of the document, no
//     document item that is not a plain value (a list, a nested object), and its data holds no
//     reference to other data (the unit overview a comparison reads through one).
// Everything else is computed again. What the computations read besides (the decree tables,
// the lexicon, the clock) is taken as unchanged between two passes that may reuse; the report
// data never reuses.
//
// A pass that computed nothing leaves the document as a second pass would: so when the pass
// before computed nothing, the tree has had no edit since (TQXTreeEdits), the object lists hold
// the same objects in the same order and every document item a method touched holds the value
// it had when that pass began, a pass that may reuse walks no object: it only writes again what
// the pass before left in those items.
#pragma once

#include "Posudek.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class TQXValuationPass final : private TQXReviewData::TWatcher {
public:
    TQXValuationPass() = default;
    TQXValuationPass(const TQXValuationPass &) = delete;
    TQXValuationPass &operator=(const TQXValuationPass &) = delete;
    ~TQXValuationPass();

    struct TObjectRecord;
    // What a reader of the results keeps of an object (see TObjectRecord), read right after the
    // pass values the object's methods, while they are fresh in memory.
    using TGather = void (*)(TObjectRecord &record);

    // Runs the pass; reuse lets it keep what the rules above allow. Returns how many methods
    // it computed. gather: called for every used object whose methods it valued.
    static unsigned Run(TQXReview &review, bool reuse, TGather gather = nullptr);
    // How many methods the last pass computed, and how many it had.
    unsigned Computed() const { return FComputed; }
    size_t Methods() const;
    // Whether the last pass walked the objects (see above for when it need not).
    bool Walked() const { return FWalked; }
    // The first object of the current state (or the future state's, when future) whose section
    // is of the group, used or not, as the last pass found the list; null when there is none.
    // Valid until the document changes.
    TQXObject *FirstObjectOf(const char *groupCode, bool future = false) const;
    // Whether the tree has had no edit since the last pass and its object lists hold the same
    // objects in the same order: what that pass found of the lists (FirstObjectOf) holds still.
    bool ListsAsLeft(TQXReview &review) const
    {
        return FPassNumber != 0 && FEdits == TQXTreeEdits::Count() && ListsHold(review);
    }

    // A used object of the last pass, in the pass's order (the current state's, then the future
    // state's). A reader of the methods' results may keep what it read of them in Figures while
    // the object is Kept: the pass then found every method of it as the pass before left it
    // (the same methods, none computed or dirty since), so their data and results are unchanged.
    // What the pass's gather read of an object it valued stays Gathered as well, unless a
    // computation of that pass touched what the pass cannot follow (a method it cannot keep):
    // that one may have written the object after the gather.
    struct TObjectRecord {
        TQXObject *Object = nullptr;
        TQXMSection *Section = nullptr;
        bool Future = false;
        bool Kept = false;
        // what the reader kept (Gathered), with a code of its own for what it is
        bool Gathered = false;
        uint8_t Kind = 0;
        uint8_t Present = 0;
        double Figures[8] = {};
        TQXMethod *OnlyMethod = nullptr;  // the object's one method; null when it has more or none
    };
    // Valid until the document changes; a reader takes them right after Run.
    std::vector<TObjectRecord> &Objects() { return FObjects; }

    // The document tree reports a method that is computed, and the reach of the method being
    // computed beyond its object and the document's data.
    static void NoteCalc(const TQXMethod *method);
    static void NoteOtherData();

    // A clock of the computations: every call gives a later time.
    static uint64_t Now();
    // While the pass computes the method whose input data is data: when the method's
    // computation before began, if the pass vouches that the data has had no edit since that
    // computation ended (it was kept, none of its object's methods is dirty and no computation
    // in this pass reached another method); 0 otherwise. What a step found in the data within
    // that computation, with no write of its own since, it finds there still.
    static uint64_t UnchangedSince(const TQXDataObject *data);

    // A document item's plain value (a number, a flag or a string); defined in Valuation.cpp.
    struct TItemValue;

private:
    struct TTouch;
    struct TEntry;
    struct TDocumentItem;
    class TPrefetcher;

    unsigned Pass(TQXReview &review, bool reuse, TGather gather);
    bool ItemsHoldTheirStart();
    bool ListsHold(TQXReview &review) const;
    void Walk(TQXReview &review, bool future, std::vector<TEntry> &order, size_t &count, bool &same,
              std::vector<bool> &dirty, size_t &records);
    void Store(uint32_t item, const TItemValue &value);
    void Compute(TEntry &entry, bool unchanged);
    bool Holds(const TEntry &entry);
    const TDocumentItem &Current(uint32_t item);
    void Replay(const TEntry &entry);
    void *Touched(const char *path, uint8_t code, uint16_t index) override;
    // Where the item's value lies as this pass found it; null when not found in this pass.
    void *Placed(const TDocumentItem &item) const;
    // Notes where this pass found the item's value (null: nowhere) and its type.
    void Found(TDocumentItem &item, void *at, uint8_t type) const;

    TQXReviewData *FData = nullptr;
    std::vector<TEntry> FEntries;
    std::unique_ptr<TPrefetcher> FPrefetcher;  // asks for the lines of the methods ahead
    std::vector<TObjectRecord> FObjects;
    std::vector<size_t> FObjectEnds;  // per object record, the end of its entries
    // The document items the methods touched, each read once per pass for all the methods
    // that touched it; a value read in this pass carries the pass's stamp.
    std::vector<TDocumentItem> FItems;
    uint64_t FStamp = 0;
    TEntry *FCurrent = nullptr;  // the method being computed
    uint64_t FSince = 0;         // what UnchangedSince tells of it
    size_t FUsed = 0;            // of its touches, those of its computation so far
    uint64_t FPassNumber = 0;
    bool FReached = false;       // the method being computed reached beyond its own data
    bool FNested = false;        // this pass computed a method inside another's computation
    bool FUnbounded = false;     // a computation of this pass touched what it cannot follow
    unsigned FComputed = 0;
    bool FWalked = false;
    // What a pass without a walk relies on, as the last pass that computed nothing left it:
    bool FQuiet = false;      // it computed nothing
    uint64_t FEdits = 0;      // the tree's edits when the last pass ended
    bool FTreeKnown = false;  // and the marks of its methods follow from what it kept
    TQXList *FLists[2] = {};  // the object lists, and their objects in order
    std::vector<TQXBasic *> FListed[2];
    std::vector<uint32_t> FReplayed;                       // the items its repeated writes changed
    std::vector<std::pair<uint32_t, TItemValue>> FLeft;    // and what they held at its end
    // per section met in each state's list, its first object (in the list's order)
    std::vector<std::pair<const TQXMSection *, TQXObject *>> FFirstOfSection[2];
};
