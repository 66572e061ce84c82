// The annex tables of the engineering structures: per edition the kinds of structure with
// their names, units and captions, the objects and constructions of each kind and the price
// per unit of each allowed pair. The tables are decree data ("volby.csv": lists "Ing druhy",
// "Ing jednotka", "Ing jednotka text", "Ing objekt popis", "Ing konstrukce popis",
// "Ing objekty <kind>", "Ing konstrukce <kind>"; "hodnoty.csv": "Ing ceny <kind>" by
// object x 100 + construction, 0 = the pair is not allowed). Texts are Windows-1250 and live as
// long as the tables; a kind, object or construction without row gives null, 0 or no list.
#pragma once

#include "QXString.h"
#include "SelItems.h"

#include <cstdint>
#include <optional>

// Every kind {code, name} in the table's order.
TSelItems GetEngineeringStructureSelItems(uint8_t D);
const char *GetEngineeringStructureName(uint8_t D, uint32_t kind);
const char *GetEngineeringStructureObjectLabel(uint8_t D, uint32_t kind);
const char *GetEngineeringStructureConstructionLabel(uint8_t D, uint32_t kind);
// The short unit in rich-text markup ("m{\super 3}").
const char *GetEngineeringStructureUnit(uint8_t D, uint32_t kind);
// The long unit text; with plain the first "{\super 2}" (else "{\super 3}") becomes the digit.
TQXString GetEngineeringStructureUnitText(uint8_t D, uint32_t kind, bool plain);
// The kind's objects; none for an unknown kind.
std::optional<TSelItems> GetEngineeringStructureObjects(uint8_t D, uint32_t kind);
// The constructions whose price for the object is not 0, in construction order; an object not
// listed counts as the first.
TSelItems GetEngineeringStructureConstructions(uint8_t D, uint32_t kind, uint32_t object);
const char *GetEngineeringStructureObjectName(uint8_t D, uint32_t kind, uint32_t object);
const char *GetEngineeringStructureConstructionName(uint8_t D, uint32_t kind, uint32_t construction);
// Kč per unit; an object or construction not listed counts as the first of its list; 0 for an
// unknown kind or a pair that is not allowed.
double GetEngineeringStructureUnitPrice(uint8_t D, uint32_t kind, uint32_t object, uint32_t construction);
// 0 "Hlavní stavba", 1 "Příslušenství stavby hlavní".
TSelItems GetBuildingRoleSelItems();
