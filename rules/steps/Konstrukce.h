// Building structure data: the row classes of floors, volumes, areas, units, extensions,
// equipment and the bank's additional building data; the row checks; the equipment
// coefficient K4; the completion of a structure from its equipment rows; and the rescaling of
// a list of shares to 100 %.
#pragma once

#include <cstdint>

class TQXConsistList;
class TQXDataClass;
class TQXDataObject;
class TQXList;
class TQXMethod;

// Registers DC_JEDNOTKA, DC_MULTI_ITEM, DC_PODLAZI, DC_OP, DC_PLOCHA, DC_PRISTAVBA,
// DC_VYBAVENI_ITEM and DC_ADDITIONAL (idempotent). The classes live to the end of the process.
void RegisterStructureClasses();
TQXDataClass *GetVybaveniItemClass();

void InitDcJednotka(TQXDataObject *o);
void InitDcPodlazi(TQXDataObject *o);
void InitDcOp(TQXDataObject *o);
void InitDcPlocha(TQXDataObject *o);
void InitDcPristavba(TQXDataObject *o);
void InitDcAdditional(TQXDataObject *o);
void InitDcVybaveniItem(TQXDataObject *o);

// Paragraph of movable structures cited by the reports: 17 for editions 3..12, else 18.
uint8_t GetMovitaParagraph(uint8_t D);

// Rescales the Double item over the list's data objects so that it sums to 100 with n
// decimals; the rounding remainder goes to the elements rounded the other way, in list order.
void NormalizeShares(TQXList *list, const char *item, int32_t decimals);

int CheckVybaveni(TQXDataObject *object, TQXConsistList &list);
int CheckPodlazi(TQXDataObject *row, TQXConsistList &list);
int CheckOP(TQXDataObject *row, TQXConsistList &list);
int CheckPlocha(TQXDataObject *row, TQXConsistList &list);

// Per cent that the price makes of the method's base price (computes the method quietly).
double GetPriceShareOfUnitPrice(TQXMethod *method, double price);
// K4 of the method's object; fills the equipment rows, "Součet podílů" and "Some description".
double ComputeK4(TQXMethod *method);
// Completion percent of the structure from its equipment rows (100 for a finished one).
double ComputeDokoncenost(TQXDataObject *object);
// The completion is kept per list while every value it read and left in the rows is the same;
// this forgets what this thread kept (a computation from scratch, for comparison).
void ForgetKeptCompletion();
