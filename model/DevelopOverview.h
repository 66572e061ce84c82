// The overview of a family-house development ("Develop" in the document data): house types,
// houses, plots and the summary rows rebuilt from them (model/report/DevelopRecalc.h).
#pragma once

class TQXDataClass;

// DC_PREHLED_RD_DUM, DC_PREHLED_RD_POZEMEK, DC_PREHLED_RD_TYP, DC_PREHLED_RD_SOUHRN,
// DC_PREHLED_RD; safe to call more than once.
void RegisterDevelopOverview();
TQXDataClass *GetDevelopClass();
TQXDataClass *GetDevelopHouseClass();
TQXDataClass *GetDevelopPlotClass();
TQXDataClass *GetDevelopTypeClass();
TQXDataClass *GetDevelopSummaryClass();
