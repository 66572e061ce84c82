// Lookups on the report engine's data stack and on the document, for the units of the report
// data and for a feature's template functions (the bank edition's preparation data).
#pragma once

#include "KatastrData.h"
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

// A new object of the registered class, owned by the running merge.
TQXDataObject *NewForMerge(TQXDataClass *cls);
TQXDataClass *ReportClass(const char *name);

}  // namespace reportdata
