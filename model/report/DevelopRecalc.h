// The summary of a family-house development: each house with its type's cost, comparative
// and income values and its plots, each plot without house, and the totals.
#pragma once

#include <cstdint>

class TQXDataObject;
class TQXList;
class TQXMethod;
class TQXString;

// Rebuilds "Develop.Souhrn" of the document data and its totals; the coefficients the user
// entered in the old rows stay with their house or plot, and while the rows stay as many their
// objects stay too (the recalculation runs it under the page that shows them).
void RecalcDevelopOverview(TQXDataObject *document);
// The first method of the object standing at the type's position among the bundle's objects
// of the group; null when there is none, it is not used or has no method.
TQXMethod *GetDevelopTypeMethod(TQXDataObject *document, const char *bundle, const char *group, uint32_t type);
TQXMethod *GetDevelopSectionMethod(TQXDataObject *document, const char *bundle, const char *group);
void CopyDevelopCoefficients(TQXDataObject *row, TQXList *rows, uint32_t index, const char *item);
// The house's plots: joined parcel numbers, total area; each plot priced. Returns the first
// plot's "Index", or -1.
int64_t SumDevelopHousePlots(TQXList *plots, uint32_t house, const TQXString &name, TQXString &text, double &area,
                             double unitPrice, double coefficient);
