// The property-identification XML the bank and the program exchange: the ownership sheets
// with their owners, buildings, units and parcels, then the valuation figures, written from
// an identification pack (IdentPack.h) by the schema exporter.
#pragma once

#include "QXString.h"

#include <string>
#include <vector>

class TQXDataObject;
namespace XSD {
struct Element;
}

// The root record of the identification schema ("IdentifikaceNemovitosti").
XSD::Element *GetIdentKNSchema();

struct TIdentXml {
    bool Valid = false;      // the exporter accepted the pack
    bool Generated = false;  // the document was written into Xml
    std::string Xml;         // UTF-8, from the declaration on
    TQXString Errors;        // the exporter's report of the missing required values
    // One line per owner, building, unit or parcel left out for a value it lacks: the
    // sheet, the entry and the labels of the values.
    std::vector<TQXString> Dropped;
};

// Exports the pack. Numbers of digit texts keep their leading zeros.
TIdentXml WriteIdentificationXml(TQXDataObject &pack);
