/*
 * Sorts property type codes into groups and reads a document's code from its data.
 */
#include "PropertyTypes.h"

#include "Posudek.h"
#include "QXDataObject.h"

uint32_t GetPropertyTypeGroup(uint32_t code)
{
    switch (code) {
    case 3: case 4: case 31: case 103: case 104: case 1031: return PTG_UNITS;
    case 5: case 105: return PTG_LAND;
    case 99: return PTG_FARMLAND;
    case 81: case 82: return PTG_DEVELOPER;
    case 150: return PTG_COMMERCIAL;
    // Codes 50 and 72 are both included.
    default: return code >= 50 && code <= 72 ? PTG_COMMERCIAL : PTG_OTHER;
    }
}

uint32_t DocumentPropertyType(TQXReview *review)
{
    if (!review)
        return 0;
    TQXDataObject &data = review->Data;
    const char *item = "Typ nemovitosti";
    // The code may be stored in any of three widths; a missing or differently typed item gives 0,
    // which GetPropertyTypeGroup puts in PTG_OTHER.
    switch (data.TestData(item)) {
    case QX_BYTE: return data.GetByte(item);
    case QX_WORD: return data.GetWord(item);
    case QX_DWORD: return data.GetDword(item);
    default: return 0;
    }
}
