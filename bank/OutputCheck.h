// The bank's check of a document before it is printed or exported: the data the bank requires
// must be present and plausible. One error per failed test goes to the consistency list
// (message and the item it concerns); the document's own check stops when one was added.
#pragma once

#include "QXString.h"

class TQXConsistList;
class TQXReview;

// The methodology's check callback; never throws for missing data, always returns 0.
int CheckBQReview(TQXReview *review, TQXConsistList &list);

// The risks a bank document leaves unanswered, as the check lists them, one a line; empty when
// all are answered, for an inspection and for a document of another methodology. The report
// would print them as not assessed, so its outputs warn first.
TQXString UnassessedBQRisks(TQXReview *review);
// What the outputs warn of before they write a bank document's report, in the same way: the
// unanswered risks, then the usual price when the report's conclusion has none to state (the
// current state's; for a building under construction or reconstruction without it, the future's).
TQXString BQOutputWarning(TQXReview *review);
