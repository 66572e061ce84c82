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
//   - the method reached nothing else: no other object, method or part of the document, and
//     no document item that is not a plain value (a list, a nested object).
// Everything else is computed again. What the computations read besides (the decree tables,
// the lexicon, the clock) is taken as unchanged between two passes that may reuse; the report
// data never reuses.
#pragma once

#include "Posudek.h"

#include <string>
#include <vector>

class TQXValuationPass final : private TQXReviewData::TWatcher {
public:
    TQXValuationPass() = default;
    TQXValuationPass(const TQXValuationPass &) = delete;
    TQXValuationPass &operator=(const TQXValuationPass &) = delete;
    ~TQXValuationPass();

    // Runs the pass; reuse lets it keep what the rules above allow. Returns how many methods
    // it computed.
    static unsigned Run(TQXReview &review, bool reuse);
    // How many methods the last pass computed, and how many it had.
    unsigned Computed() const { return FComputed; }
    size_t Methods() const;

    // A used object of the last pass, in the pass's order (the current state's, then the future
    // state's). A reader of the methods' results may keep what it read of them in Figures while
    // the object is Kept: the pass then found every method of it as the pass before left it
    // (the same methods, none computed or dirty since), so their data and results are unchanged.
    struct TObjectRecord {
        TQXObject *Object = nullptr;
        TQXMSection *Section = nullptr;
        bool Future = false;
        bool Kept = false;
        // what the reader kept (Gathered), with a code of its own for what it is
        bool Gathered = false;
        uint8_t Kind = 0;
        uint8_t Present = 0;
        double Figures[6] = {};
    };
    // Valid until the document changes; a reader takes them right after Run.
    std::vector<TObjectRecord> &Objects() { return FObjects; }

    // The document tree reports a method that is computed, and the reach of the method being
    // computed beyond its object and the document's data.
    static void NoteCalc(const TQXMethod *method);
    static void NoteOtherData();

    // A document item's plain value (a number, a flag or a string); defined in Valuation.cpp.
    struct TItemValue;

private:
    struct TTouch;
    struct TEntry;
    struct TDocumentItem;

    unsigned Pass(TQXReview &review, bool reuse);
    void Compute(TEntry &entry);
    bool Holds(const TEntry &entry);
    const TDocumentItem &Current(uint32_t item);
    void Replay(const TEntry &entry);
    void Touched(const char *path) override;

    TQXReviewData *FData = nullptr;
    std::vector<TEntry> FEntries;
    std::vector<TObjectRecord> FObjects;
    std::vector<size_t> FObjectEnds;  // per object record, the end of its entries
    // The document items the methods touched, each read once per pass for all the methods
    // that touched it; a value read in this pass carries the pass's stamp.
    std::vector<TDocumentItem> FItems;
    uint64_t FStamp = 0;
    TEntry *FCurrent = nullptr;  // the method being computed
    bool FReached = false;       // the method being computed reached beyond its own data
    bool FNested = false;        // this pass computed a method inside another's computation
    unsigned FComputed = 0;
};
