#include "BankDocument.h"

#include "Cp1250.h"
#include "KatastrData.h"
#include "Posudek.h"
#include "QXDataObject.h"

#include <string>

bool IsFutureStateIncluded(TQXReview *review)
{
    return review != nullptr && review->Data.GetDword("Typ stavby") != 0;
}

TQXDataObject *GetFirstSectionMethod(TQXReview *review, const char *groupCode)
{
    if (review == nullptr)
        return nullptr;
    for (uint16_t i = 0; i < review->GetObjectCount(); ++i) {
        TQXObject *object = review->GetObject(i);
        if (object == nullptr || object->Section == nullptr || object->Section->GroupCode != groupCode)
            continue;
        TQXMethod *method = object->GetMethodCount() > 0 ? object->GetMethod(0) : nullptr;
        return method ? &method->Data : nullptr;
    }
    return nullptr;
}

namespace {

TQXString OwnerText(TQXDataObject *owner, const char *person)
{
    TQXString text;
    if (owner->GetDword("TypVlastnictviCode") == 2) {
        TQXDataObject *p = owner->GetDataObject(person);
        text = "SJM ";
        text += FormatPersonName(p);
        text += ", ";
        text += FormatAddress(p);
    } else {
        text = owner->GetString("Nazev");
        text += ", ";
        text += owner->GetString("Adresa");
    }
    text += ", spoluvlastnický podíl: "_cz;
    text += std::to_string(owner->GetDword("Podil 1")).c_str();
    text += " / ";
    text += std::to_string(owner->GetDword("Podil 2")).c_str();
    return text;
}

}  // namespace

TQXString MakeOwnerText(TQXDataObject *owner) { return OwnerText(owner, "Vlastnik"); }

TQXString MakeSecondOwnerText(TQXDataObject *owner) { return OwnerText(owner, "Vlastnik 2"); }
