// The bank's methodology ("KRT_TREVANKA", type 256): its entry in the methodology registry
// with the document data classes, the sections and their method descriptors, and the pages
// of the document window. The windows it needs are handed in by the program (the window
// callback and one page creator per page key); a page whose frame the program does not
// provide is not offered.
#pragma once

#include "QXRegReviewHierarchy.h"

#include <cstdint>
#include <memory>

struct SelItem;

// Both take effect for the entry built by the next first GetBQReview.
void SetBQDocumentWindowProc(TCreateWindowProc proc);
void SetBQPageCreator(int32_t key, TCreatePageProc creator);

// The entry, built on the first call (the data classes and the rules' variants are
// registered first); later calls return the same entry.
TQXMReview *GetBQReview();
// Builds the entry at start-up.
void InitBQReview();

// The registered methodologies grouped by the high byte of their type, for the groups whose
// bit is set in mask: group start, one entry per methodology (type, name), group end; then
// the end entry. Group 0 has no start or end entry.
std::unique_ptr<SelItem[]> MakeMethodologySelItems(int32_t mask);

// Before the side bar lists a page: for a methodology of type 768 the page with key 12 is
// offered only while the document's "Typ odhadu" is 0; other methodologies change nothing.
void UpdateReviewInterfaceItem(TQXReview *review, TQXReviewInterfaceItem *item);
