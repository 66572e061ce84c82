// Helpers shared by the units of the report data; not for other callers.
#pragma once

#include "QXDataStack.h"
#include "QXString.h"

#include <cstdint>

class TQXDataClass;
class TQXDataObject;
class TQXList;
class TQXMSection;
class TQXMethod;
class TQXObject;
class TQXReview;

namespace reportdata {

// Typed lookups on the data stack; null (or false) when the name is absent or of another type.
void *Find(TDataStack *stack, const char *name, uint8_t type);
TQXMSection *FindSection(TDataStack *stack);
TQXDataObject *FindPart(TDataStack *stack);
bool FindDword(TDataStack *stack, const char *name, uint32_t &value);
bool FindDouble(TDataStack *stack, const char *name, double &value);
TQXList *FindList(TDataStack *stack, const char *name);

// Items of a data object by name; absent or of another type gives the fallback.
TQXList *ListItem(TQXDataObject *o, const char *name);
double DoubleItem(TQXDataObject *o, const char *name, double fallback);
uint32_t UnsignedItem(TQXDataObject *o, const char *name, uint32_t fallback);
TQXString StringItem(TQXDataObject *o, const char *name);
bool BoolItem(TQXDataObject *o, const char *name);
TQXDataObject *DataObjectItem(TQXDataObject *o, const char *name);
TQXDataObject *ElementData(TQXList *list, uint32_t index);

// The first object of the bundle whose section has the group code (used or not), its first
// method; null when there is none.
TQXObject *FirstSectionObject(TQXReview *review, const char *bundle, const char *groupCode);
TQXMethod *FirstSectionMethod(TQXReview *review, const char *bundle, const char *groupCode);
bool IsFarmlandGroup(const TQXString &groupCode);

// A new object of the registered class, owned by the running merge.
TQXDataObject *NewForMerge(TQXDataClass *cls);
TQXDataClass *ReportClass(const char *name);

void SetObjectsBundle(const char *bundle);
void SetUnitOverview(const char *path);

// Registration of each unit's callbacks, in the engine's order.
void RegisterLoops(class TQXReporter *reporter);
void RegisterSummaryClasses();
void RegisterBankClasses();
TQXDataObject *TitulniStranaFce(TDataStack *stack);
TQXDataObject *RekapitulaceInit(TDataStack *stack);
TQXDataObject *RekapitulaceSetCM(TDataStack *stack);
TQXDataObject *RekapitulaceSetCMN(TDataStack *stack);
TQXDataObject *RekapitulaceSetCO(TDataStack *stack);
TQXDataObject *RekapitulaceSetCON(TDataStack *stack);
TQXDataObject *RekapitulaceSetCN(TDataStack *stack);
TQXDataObject *RekapitulaceSetCC(TDataStack *stack);
TQXDataObject *RekapitulaceResetSection(TDataStack *stack);
TQXDataObject *RekapitulaceAddItem(TDataStack *stack);
TQXDataObject *CenaObjektuFce(TDataStack *stack);
TQXDataObject *NemovitostInformace(TDataStack *stack);
TQXDataObject *NemovitostPartInformace(TDataStack *stack);
TQXDataObject *RekapitulacePudaItem(TDataStack *stack);
TQXDataObject *PrehledJednotek(TDataStack *stack);
TQXDataObject *PrehledJednotekFuture(TDataStack *stack);
TQXDataObject *PrepareKonstrukceBQ(TDataStack *stack);
TQXDataObject *PrepareTableVecnaBQ(TDataStack *stack);
TQXDataObject *PrepareDataVHO(TDataStack *stack);
TQXDataObject *PrepareDataReport(TDataStack *stack);
TQXDataObject *PrepareJOC(TDataStack *stack);
TQXDataObject *PrepareJOCP(TDataStack *stack);
TQXDataObject *PrepareJOCF(TDataStack *stack);
TQXDataObject *PJVynos(TDataStack *stack);
TQXDataObject *PrepareKoeficienty(TDataStack *stack);
TQXDataObject *PrepareMultiItemFce(TDataStack *stack);
// Clears the title page and the recapitulation.
void ResetSummary();

}  // namespace reportdata
