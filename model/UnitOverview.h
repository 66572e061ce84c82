// The unit overview of a building with flats, non-residential units and garages: the units
// with their areas, coefficients, prices and values, grouped by unit type with comparable
// sales per type. The document holds it twice ("Přehled jednotek" for the current state,
// "Přehled jednotek BS" for the future one).
#pragma once

class TQXDataClass;

// DC_PREHLED_JEDNOTEK_ITEM, DC_PORBQ_SROV_ITEM, DC_PREHLED_JEDNOTEK_TYP,
// DC_PREHLED_JEDNOTEK_TYP_N, DC_PREHLED_JEDNOTEK (version 1, with its converter of version-0
// records) and DC_PORBQ_KOEF_ITEM; safe to call more than once.
void RegisterUnitOverview();
TQXDataClass *GetUnitOverviewClass();
TQXDataClass *GetUnitOverviewItemClass();
TQXDataClass *GetUnitTypeClass(bool nonResidential);
