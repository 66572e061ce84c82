// The method header of a valued object's editor: which lines it shows for a method and where
// the variant line stands; the variant list the hosts offer; what the object window of a list
// item writes back.
#pragma once

#include "QXString.h"
#include "SelItems.h"

#include <cstdint>
#include <vector>

class TQXConsistList;
class TQXDataObject;
class TQXMethod;
class TQXMVariant;
class TQXObject;
class TQXReview;

// Design positions of the header's controls the layout moves or measures.
struct THeaderGeometry {
    int NameLeft = 8;       // NameLabel
    int EditLeft = 65;      // QXStringEdit1
    int MetLeft = 65;       // MetSelection
    int MetWidth = 86;
    int VarLabelWidth = 57; // VarLabel
};

struct THeaderLayout {
    bool NameLine = true;
    bool PartLine = false;
    bool MethodLine = false;
    bool VariantLine = false;
    bool UsedBox = true;      // shown
    bool TickUsed = false;    // the box is ticked by the layout (mandatory descriptor)
    int VarLabelLeft = 0;
    int VarSelectionLeft = 0;
};

// The header's lines for a method (null: method and variant lines hidden).
THeaderLayout HeaderLayoutForMethod(TQXMethod *method, bool showName, const THeaderGeometry &g = {});
// Where the variant line stands with or without the method line.
void PlaceVariantLine(bool methodLine, const THeaderGeometry &g, int &labelLeft, int &selectionLeft);

// The variants a document offers for a method: (key, variant), key = position in the
// descriptor's list (disabled ones counted) or, byNumber, the variant's number.
std::vector<std::pair<int32_t, TQXMVariant *>> OfferedVariants(TQXMethod *method, bool byNumber);
TSelItems VariantSelItems(TQXMethod *method, bool byNumber);
// The variant a key names (null: none, a position past the list, a number no variant has).
TQXMVariant *VariantOfKey(TQXMethod *method, int32_t key, bool byNumber);
// The parts of the method's document, id = "Id"; allParts adds 0xABCD "Pro všechny části".
TSelItems PartSelItems(TQXReview *review, bool allParts);

// What closing an object window of a list item stores: price 0 and state 0 (error) or 1
// (warning) when the check found something and the user leaves it, else the object's price
// and -1.
struct TMultiItemResult {
    double Price = 0;
    int8_t Status = -1;
};
TMultiItemResult MultiItemResult(TQXObject *object, const TQXConsistList &list);
void WriteMultiItem(TQXDataObject &element, const TQXString &name, const TMultiItemResult &result);
