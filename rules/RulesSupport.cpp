#include "RulesSupport.h"

#include "Posudek.h"

bool IsDividedReview(const TQXMethod *method)
{
    return method && method->Review &&
           const_cast<TQXReview *>(method->Review)->Data.GetByte("Druh casti") == 2;
}

TQXDataObject *ObjectPartData(const TQXMethod *method)
{
    if (!IsDividedReview(method) || method->Object == nullptr)
        return nullptr;
    const uint32_t part = method->Object->Data.GetDword("Part index");
    TQXPart *found = part == 0xFFFFFFFFu ? nullptr : method->Review->FindPart(part);
    return found ? &found->Data : nullptr;
}
