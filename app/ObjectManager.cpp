/*
 * Moves elements between two named lists of one data object by taking the pointer out of the
 * source and handing it to the target, singly or all at once.
 */
#include "ObjectManager.h"

#include "QXDataObject.h"
#include "QXList.h"

const char *const kValuedParcels = "Pozemky";
const char *const kAuxiliaryParcels = "Pozemky tmp";

bool MoveSubItem(TQXDataObject &data, const char *from, const char *to, uint16_t index)
{
    TQXList *source = data.GetList(from);
    TQXList *target = data.GetList(to);
    // Naming the same list twice is refused like a missing one, before anything is changed.
    if (!source || !target || source == target || index >= source->GetSize())
        return false;
    // The element keeps its kind: owned by the list it came from, owned by the new one.
    const bool reference = source->IsReference(index);
    // The kind must be read before this call, as afterwards the index no longer refers to this
    // element.
    TQXBasic *element = source->Extract(index);
    if (reference)
        target->InsertRef(element);
    else
        target->Insert(element);
    return true;
}

uint16_t MoveAllSubItems(TQXDataObject &data, const char *from, const char *to)
{
    TQXList *source = data.GetList(from);
    TQXList *target = data.GetList(to);
    if (!source || !target || source == target)
        return 0;
    return target->ExtractFrom(source, false);
}
