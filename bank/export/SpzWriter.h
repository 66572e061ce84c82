// The SPZ file of one appraisal: every record of the bank's target system in its fixed order,
// from the document data and the export's work data (SpzWorkData.h). The same text serves an
// apartment building's per-unit files, written for a copy of the document made to stand for
// the unit.
#pragma once

#include "QXHooks.h"
#include "QXString.h"

#include <memory>

class TStream;
class TQXDataObject;
struct TSPZUnitSelection;

// The program's version text the file names ("verze " and this); tests fix it.
extern TQXSeam<TQXString (*)()> SPZVersionText;

// Writes the whole record sequence; reads the document data, the work data and, for an
// apartment building, the unit overview the selection names. Changes neither object. A failed
// write of the stream raises the stream's exception.
bool WriteSPZ(TStream &stream, TQXDataObject &document, TQXDataObject &work, const TSPZUnitSelection &selection);

// The risk list of "fd_rizika_nem": the codes, "; " and the texts; empty when no risk applies.
TQXString MakeSPZRiskList(TQXDataObject &document);

enum class TSPZUnitKind { Flat = 0, NonResidential = 1, Garage = 2 };

// The file of one unit of the overview (an element of "Byty", "Nebyty" or "Garaze"): a flat
// (type 3) or non-residential unit (type 4) with the building's owners, client and expert and
// the unit's own summary and values. Sets the work data's summary and counts; leaves the
// document unchanged.
bool WriteSPZUnit(TStream &stream, TQXDataObject &unit, TQXDataObject &document, TQXDataObject &work,
                  TSPZUnitKind kind);

// The same on a copy of the document made once for all units of an export (MakeSPZUnitCopy):
// each unit sets the items it carries, so the copy stands for the unit being written.
std::unique_ptr<TQXDataObject> MakeSPZUnitCopy(TQXDataObject &document);
bool WriteSPZUnitOnCopy(TStream &stream, TQXDataObject &unit, TQXDataObject &copy, TQXDataObject &work,
                        TSPZUnitKind kind);
