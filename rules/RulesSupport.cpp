/*
 * Answers the questions rules ask about a method's document: whether it is divided, what a
 * whole-number item holds and which part the method's object belongs to. Separately, a
 * process-wide set of descriptors, filled through MarkIncomeDescriptor, lets IsVynosAdminMethod
 * override the caller's flag.
 */
#include "RulesSupport.h"

#include "Posudek.h"
#include "QXDataClass.h"

#include <unordered_set>

bool IsDividedReview(const TQXMethod *method)
{
    return method && method->Review &&
           const_cast<TQXReview *>(method->Review)->Data.GetByte("Druh casti") == 2;
}

uint32_t DocumentNumber(const TQXMethod *method, const char *item)
{
    if (method == nullptr || method->Review == nullptr)
        return 0;
    TQXDataObject &data = const_cast<TQXReview *>(method->Review)->Data;
    switch (data.TestData(item)) {
    case QX_BYTE: return data.GetByte(item);
    case QX_WORD: return data.GetWord(item);
    case QX_DWORD: return data.GetDword(item);
    default: return 0;
    }
}

TQXDataObject *ObjectPartData(const TQXMethod *method)
{
    // IsDividedReview has already refused a null method or Review, so both can be dereferenced
    // below.
    if (!IsDividedReview(method) || method->Object == nullptr)
        return nullptr;
    const uint32_t part = method->Object->Data.GetDword("Part index");
    // 0xFFFFFFFF is -1 read as a dword; it is caught here and not looked up.
    TQXPart *found = part == 0xFFFFFFFFu ? nullptr : method->Review->FindPart(part);
    return found ? &found->Data : nullptr;
}

namespace
{
std::unordered_set<const TQXMethodDesc *> &IncomeDescriptors()
{
    // Built on first use, so a descriptor can be marked even during static initialisation.
    static std::unordered_set<const TQXMethodDesc *> set;
    return set;
}
} // namespace

void MarkIncomeDescriptor(const TQXMethodDesc *descriptor)
{
    IncomeDescriptors().insert(descriptor);
}

bool IsVynosAdminMethod(const TQXMethod *method, bool flag)
{
    if (method && method->Descriptor && IncomeDescriptors().count(method->Descriptor))
        return true;
    return flag;
}

void RegisterDataClassesInOrder(std::initializer_list<TQXDataClass &(*)()> makers)
{
    for (TQXDataClass &(*make)() : makers)
        TQXDataClass::RegisterDataClass(&make());
}
