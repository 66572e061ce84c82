// The identification of the property the bank sends as XML ("IdentifikaceNemovitosti"): its
// ownership sheets with their buildings, units and parcels. The file is read and checked
// whole before the document changes; the import then replaces the document's sheets.
#pragma once

#include "QXString.h"

#include <cstdint>
#include <string>
#include <vector>

class TQXReview;

struct TXmlBuilding {
    TQXString Id, Use;
    int64_t CP = 0, PartCode = 0, TypeCode = 0;
};

struct TXmlUnit {
    TQXString BuildingId, SizeCategory, Use;
    int64_t BuildingNumber = 0, UnitNumber = 0, Share1 = 0, Share2 = 0, LandShare1 = 0, LandShare2 = 0;
};

struct TXmlParcel {
    TQXString Id;
    int64_t Main = 0;
    int64_t Subdivision = -1;  // -1: none (missing, empty or no number)
    int64_t Area = 0, NumberingCode = 0, OriginCode = 0;
};

struct TXmlSheet {
    int64_t Number = 0, Territory = 0;
    std::vector<TXmlBuilding> Buildings;
    std::vector<TXmlUnit> Units;
    std::vector<TXmlParcel> Parcels;
};

struct TBQIdentification {
    std::vector<TXmlSheet> Sheets;
};

// Files larger than this are refused.
inline constexpr std::size_t kIdentificationFileLimit = 32u << 20;

// Reads the file's bytes; empty on success, else the Czech message (not XML, no
// "ListyVlastnictvi", no sheet, too many elements). The result is left empty on failure.
TQXString ReadBQIdentification(const std::string &bytes, TBQIdentification &identification);
// The same from a file (refused above the limit or when it cannot be read).
TQXString ReadBQIdentificationFile(const std::string &path, TBQIdentification &identification);

// True when replacing the sheets loses something: more than one sheet, or one with an
// owner, building, parcel or unit.
bool BQSheetsHoldData(TQXReview &review);

// Replaces the document's sheets by those read, fills them from the lexicon, numbers them
// above every "Id" the document used, links units to buildings, sets "Multi LV" and
// "IsXMLLoaded" and the document's territory from the first sheet.
void ImportBQIdentification(TQXReview &review, const TBQIdentification &identification);
