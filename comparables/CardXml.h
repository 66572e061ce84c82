// The deposit card: one comparable property (DC_DPN_ITEM) as the XML document "Nemovitost"
// the deposit service takes and gives back.
//
// Written by the schema exporter from NemovitostSchema in Windows-1250; read back element
// by element from the service's answer with the path reader. The bit sets travel as the
// service encodes them: a reconstruction set without its derived "dílčí" bit (service bit k
// is our bit k + 1), the risks one bit up, the connections as a list of network codes.
#pragma once

#include "QXString.h"

#include <cstdint>
#include <string>
#include <vector>

namespace XSD {
struct Element;
}
class ILexikon;
class TQXDataObject;
class TXmlPathReader;

// The root record of the card's element table (schema version "1.0.3").
XSD::Element *NemovitostSchema();

// Fills the export items of a card (it should be a copy: "Box name" and "Druh nemovitosti"
// are set as the service wants them): the bit sets as the service encodes them, the photo
// list from the 13 photo items with their type codes, the network list from "Pripojky".
// Running it again on the same card gives the same lists.
void PrepareCardExport(TQXDataObject &card);

// The card XML of a prepared card; false with the exporter's list of missing or wrong
// elements in errors.
bool BuildCardXml(TQXDataObject &card, std::string &xml, TQXString &errors);

// "50°30'0.00000 N   14°15'0.00000 E": degrees, minutes and seconds with five decimals and
// a full stop; south and west for negative coordinates, which are written as their
// absolute values.
TQXString FormatGpsText(double latitude, double longitude);

// The reconstruction set of a loaded card from the service's value: one bit up, "dílčí"
// (bit 0) set unless nothing or only "celková" (wholeBit, of the up-shifted set) is left.
uint32_t ReconstructionFromService(uint32_t value, uint32_t wholeBit);
// "celková" of the house and of the unit set.
constexpr uint32_t DpnHouseWholeReconstruction = 0x20;
constexpr uint32_t DpnUnitWholeReconstruction = 0x40;

// Fills a new card from the answer's "Nemovitost" element; photos are left to the caller
// (their ids come from CardPhotos). lexicon may be null (the area items then stay unset).
void ReadCard(const TXmlPathReader &answer, TQXDataObject &card, int32_t id, ILexikon *lexicon);
// A photo record of the answer: its id, and the photo item (index into DpnPhotoItems) its
// "Typ" names, -1 when it names none or is missing.
struct TCardPhoto {
    int32_t Id = 0;
    int Slot = -1;
};
// The answer's photo records in order, read in one pass.
std::vector<TCardPhoto> CardPhotos(const TXmlPathReader &answer);
