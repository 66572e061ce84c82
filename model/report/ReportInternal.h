// Helpers shared by the units of the report data; not for other callers.
#pragma once

#include "ReportLookups.h"

class TQXReporter;

namespace reportdata {

void SetObjectsBundle(const char *bundle);
void SetUnitOverview(const char *path);

// Registration of each unit's callbacks, in the engine's order.
void RegisterLoops(TQXReporter *reporter);
void RegisterSummaryClasses();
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
// Clears the title page and the recapitulation.
void ResetSummary();

}  // namespace reportdata
