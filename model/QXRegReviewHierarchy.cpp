/*
 * Keeps raw pointers to catalogue entries in five lists of one registry object, and frees them
 * from there. The constructors of methodologies, sections, descriptors, decree methods and
 * variants end by pushing this into the matching list, so creating an entry also hands it over.
 * Registering does not link entries to one another: a methodology's sections or a descriptor's
 * variants are attached separately. Clear empties the lists, and the registry's destructor calls
 * it for whatever is left.
 */
#include "QXRegReviewHierarchy.h"

#include "QXDataObject.h"
#include "Streams.h"

#include <cstring>

namespace {

// Compares exact bytes, case included. The lengths are checked first, so memcmp stays inside both
// texts and a prefix does not match: AB against ABC fails on 2 and 3.
bool SameId(const TQXString &entryId, const char *id)
{
    return std::strlen(id) == entryId.Length() && std::memcmp(entryId.ToCharPtr(), id, entryId.Length()) == 0;
}

template <class T> T *FindById(const std::vector<T *> &list, const char *id)
{
    if (id == nullptr)
        return nullptr;
    for (T *entry : list)
        if (SameId(entry->Id, id))
            return entry;
    return nullptr;
}

template <class T> T *EntryAt(const std::vector<T *> &list, uint32_t index)
{
    return index < list.size() ? list[index] : nullptr;
}

// The entry leaves the list before its delete, so a lookup made from a destructor cannot find the
// object being destroyed.
template <class T> void DeleteBackwards(std::vector<T *> &list)
{
    while (!list.empty()) {
        T *entry = list.back();
        list.pop_back();
        delete entry;
    }
}

}  // namespace

// Gives a new item an empty stream, so Icon is not null before an image is loaded. Defined here
// because make_shared needs the full stream type.
TQXReviewInterfaceItem::TQXReviewInterfaceItem() : Icon(std::make_shared<TMemoryStream>()) {}

// ---- registry --------------------------------------------------------------------------

TQXRegReviewHierarchy &TQXRegReviewHierarchy::Instance()
{
    // Built on the first call, so an entry constructed during static initialisation of another
    // unit already finds its registry.
    static TQXRegReviewHierarchy registry;
    return registry;
}

TQXRegReviewHierarchy::~TQXRegReviewHierarchy()
{
    Clear();
}

void TQXRegReviewHierarchy::AddMethodology(TQXMReview *entry)
{
    Instance().FMethodologies.push_back(entry);
}

void TQXRegReviewHierarchy::AddSection(TQXMSection *entry)
{
    Instance().FSections.push_back(entry);
}

void TQXRegReviewHierarchy::AddMethodDesc(TQXMethodDesc *entry)
{
    Instance().FDescriptors.push_back(entry);
}

void TQXRegReviewHierarchy::AddMMethod(TQXMMethod *entry)
{
    Instance().FMethods.push_back(entry);
}

void TQXRegReviewHierarchy::AddVariant(TQXMVariant *entry)
{
    Instance().FVariants.push_back(entry);
}

TQXMReview *TQXRegReviewHierarchy::FindMethodology(const char *id)
{
    return FindById(Instance().FMethodologies, id);
}

TQXMReview *TQXRegReviewHierarchy::FindMethodologyByType(uint32_t type)
{
    for (TQXMReview *entry : Instance().FMethodologies)
        if (entry->Type == type)
            return entry;
    return nullptr;
}

TQXMSection *TQXRegReviewHierarchy::FindSection(const char *id)
{
    return FindById(Instance().FSections, id);
}

TQXMethodDesc *TQXRegReviewHierarchy::FindMethodDesc(const char *id)
{
    return FindById(Instance().FDescriptors, id);
}

TQXMVariant *TQXRegReviewHierarchy::FindVariant(const char *id)
{
    return FindById(Instance().FVariants, id);
}

uint32_t TQXRegReviewHierarchy::GetMethodologyCount()
{
    return static_cast<uint32_t>(Instance().FMethodologies.size());
}

TQXMReview *TQXRegReviewHierarchy::GetMethodology(uint32_t index)
{
    return EntryAt(Instance().FMethodologies, index);
}

uint32_t TQXRegReviewHierarchy::GetVariantCount()
{
    return static_cast<uint32_t>(Instance().FVariants.size());
}

uint32_t TQXRegReviewHierarchy::GetMMethodCount()
{
    return static_cast<uint32_t>(Instance().FMethods.size());
}

TQXMMethod *TQXRegReviewHierarchy::GetMMethod(uint32_t index)
{
    return EntryAt(Instance().FMethods, index);
}

void TQXRegReviewHierarchy::Clear()
{
    TQXRegReviewHierarchy &r = Instance();
    DeleteBackwards(r.FMethodologies);
    DeleteBackwards(r.FSections);
    DeleteBackwards(r.FDescriptors);
    DeleteBackwards(r.FMethods);
    // Variants that are not owned belong to their units and stay alive.
    while (!r.FVariants.empty()) {
        // Owned is read from the entry itself, so a variant that belongs to its unit must still
        // exist when Clear runs.
        TQXMVariant *entry = r.FVariants.back();
        r.FVariants.pop_back();
        if (entry->Owned)
            delete entry;
    }
}

// ---- entries -----------------------------------------------------------------------------

TQXMReview::TQXMReview(uint32_t type, const char *id, const char *name, const char *description,
                       TPrepareDataProc prepareData, TReviewNotifyProc notify)
    : Type(type), Id(id), Name(name), Description(description), PrepareData(prepareData), Notify(notify)
{
    TQXRegReviewHierarchy::AddMethodology(this);
}

// Defaulted here because the unique_ptr members need the full TQXDataClassObject to delete it.
// Sections holds plain pointers, so the sections are left for Clear.
TQXMReview::~TQXMReview() = default;

TQXMSection *TQXMReview::FindSection(const char *id) const
{
    return FindById(Sections, id);
}

TQXMSection *TQXMReview::FindSectionByGroup(const char *groupCode) const
{
    if (groupCode == nullptr)
        return nullptr;
    for (TQXMSection *section : Sections)
        if (SameId(section->GroupCode, groupCode))
            return section;
    return nullptr;
}

// The new section is known to the registry but to no methodology; TQXMReview::FindSection sees it
// once it is added to that methodology's Sections.
TQXMSection::TQXMSection(const char *id, const char *groupCode, const char *caption, const char *description)
    : Id(id), Caption(caption), Description(description), GroupCode(groupCode)
{
    TQXRegReviewHierarchy::AddSection(this);
}

// Registration happens in the constructor delegated to, so the descriptor enters the list once.
TQXMethodDesc::TQXMethodDesc(const char *id, const char *name, const char *reportName)
    : TQXMethodDesc(DECREE_OF_DOCUMENT, id, name, reportName)
{
}

TQXMethodDesc::TQXMethodDesc(uint8_t decreeIndex, const char *id, const char *name, const char *reportName)
    : Id(id), Name(name), ReportName(reportName), DecreeIndex(decreeIndex)
{
    TQXRegReviewHierarchy::AddMethodDesc(this);
}

// Texts match their variant by index while no variant was appended alone before. After one lone
// append, the next call puts the variant at index 1 but its texts at index 0.
void TQXMethodDesc::AddVariant(TQXMVariant *variant, const char *name, const char *description)
{
    Variants.push_back(variant);
    VariantNames.emplace_back(name);
    VariantDescriptions.emplace_back(description);
}

TQXMMethod::TQXMMethod(const char *name, uint16_t shortId, const char *description)
    : Name(name), Description(description), ShortId(shortId)
{
    TQXRegReviewHierarchy::AddMMethod(this);
}

// owned decides who frees the variant: true requires an object made with new, since Clear deletes
// it. The other entry kinds have no such flag and are deleted in any case.
TQXMVariant::TQXMVariant(const char *id, uint16_t kind, uint16_t imageIndex, const char *name,
                         const char *approach, const char *templateName, uint8_t number, TQXDataClass *inputClass,
                         TQXDataClass *resultClass, TValidateProc validate, TCreateFrameProc createFrame,
                         TCalculateProc calculate, bool owned, TVariantChangeProc onVariantChange)
    : Id(id), Name(name), Approach(approach), Template(templateName), Kind(kind), ImageIndex(imageIndex),
      Number(number), Owned(owned), InputClass(inputClass), ResultClass(resultClass), Validate(validate),
      CreateFrame(createFrame), Calculate(calculate), OnVariantChange(onVariantChange)
{
    TQXRegReviewHierarchy::AddVariant(this);
}
