// The methodology registry: the process-wide catalogue of methodologies, their sections,
// method descriptors, decree methods and method variants. Every entry registers itself as
// the last step of its constructor; lookups scan in registration order and return the first
// match, so identifiers need not be unique. Documents point into the registry and files name
// its entries by identifier. Filled at start-up, emptied once by Clear at shut-down.
#pragma once

#include "QXString.h"

#include <cstdint>
#include <memory>
#include <vector>

class TMemoryStream;
class TQXAppWindow;
class TQXComponent;
class TQXConsistList;
class TQXDataClass;
class TQXDataClassObject;
class TQXDataObject;
class TQXMethod;
class TQXMethodDesc;
class TQXMMethod;
class TQXMReview;
class TQXMSection;
class TQXMVariant;
class TQXReview;
struct TQuickValues;

// A variant switched off in one document, for one decree method or (null) for all.
struct TDisabledVariantItem {
    TQXMVariant *Variant = nullptr;
    TQXMMethod *DecreeMethod = nullptr;
};

using TCreateWindowProc = TQXAppWindow *(*)(TQXReview *review);
// The value is ignored; data receives the object reports and exports read (starts null).
using TPrepareDataProc = double (*)(TQXReview *review, TQXDataObject *&data);
// Brings the document's own summary items up to date (what the status bar shows) without
// making the report data; the items must come out as a full TPrepareDataProc leaves them.
using TPrepareSummaryProc = void (*)(TQXReview *review);
using TReviewCheckProc = int (*)(TQXReview *review, TQXConsistList &list);
using TReviewNotifyProc = void (*)(TQXReview *review, int code);
using TMethodologyChangedProc = void (*)(TQXReview *review, TQXMReview *previous);
// An array ended by an item with a null variant, or null.
using TGetDisabledVariantsProc = const TDisabledVariantItem *(*)(TQXMReview *methodology);
using TCreatePageProc = TQXComponent *(*)(TQXComponent *owner, TQXComponent *parent);
using TValidateProc = int (*)(TQXMethod *method, TQXConsistList &list);
using TCreateFrameProc = TQXComponent *(*)(TQXMethod *method, TQXComponent *owner);
using TCalculateProc = double (*)(TQXMethod *method, TQuickValues &values, TQXDataObject *result);
// previous may be null: a first variant, or a method being read.
using TVariantChangeProc = void (*)(TQXMethod *method, TQXMVariant *previous);

// One page of a document window. Copies share the icon.
struct TQXReviewInterfaceItem {
    TCreatePageProc CreatePage = nullptr;
    TQXString DataName;  // nested data object the page edits; empty: the document data
    TQXString Caption;
    std::shared_ptr<TMemoryStream> Icon;  // the image file's bytes, loaded by the builder
    int32_t Key = 0;
    bool Visible = true;
    bool Available = true;
    bool Scrollable = true;
    int32_t Param1 = -1;
    int32_t Param2 = -1;

    TQXReviewInterfaceItem();
};

class TQXRegReviewHierarchy {
public:
    static void AddMethodology(TQXMReview *entry);
    static void AddSection(TQXMSection *entry);
    static void AddMethodDesc(TQXMethodDesc *entry);
    static void AddMMethod(TQXMMethod *entry);
    static void AddVariant(TQXMVariant *entry);

    // Null for a null identifier.
    static TQXMReview *FindMethodology(const char *id);
    static TQXMReview *FindMethodologyByType(uint32_t type);
    static TQXMSection *FindSection(const char *id);
    static TQXMethodDesc *FindMethodDesc(const char *id);
    static TQXMVariant *FindVariant(const char *id);
    static uint32_t GetMethodologyCount();
    // Null when index is not below the count.
    static TQXMReview *GetMethodology(uint32_t index);
    static uint32_t GetVariantCount();
    static uint32_t GetMMethodCount();
    static TQXMMethod *GetMMethod(uint32_t index);

    // Frees methodologies, sections, descriptors and decree methods (each list last to
    // first), then the variants whose Owned is set; every list is empty afterwards.
    static void Clear();

    ~TQXRegReviewHierarchy();

    // The registry itself, as the converter of older files is handed it.
    static TQXRegReviewHierarchy &Instance();

private:

    std::vector<TQXMReview *> FMethodologies;
    std::vector<TQXMSection *> FSections;
    std::vector<TQXMethodDesc *> FDescriptors;
    std::vector<TQXMMethod *> FMethods;
    std::vector<TQXMVariant *> FVariants;
};

// A methodology: one kind of appraisal with its document data classes, sections and pages.
class TQXMReview {
public:
    TQXMReview(uint32_t type, const char *id, const char *name, const char *description,
               TPrepareDataProc prepareData, TReviewNotifyProc notify);
    ~TQXMReview();
    TQXMReview(const TQXMReview &) = delete;
    TQXMReview &operator=(const TQXMReview &) = delete;

    TQXMSection *FindSection(const char *id) const;
    TQXMSection *FindSectionByGroup(const char *groupCode) const;

    uint32_t Type;
    TQXString Id;
    TQXString Name;
    TQXString Description;
    TQXString TemplateName;
    TQXDataClass *DataClass = nullptr;
    std::unique_ptr<TQXDataClassObject> DefaultData;
    TQXDataClass *StaticDataClass = nullptr;
    std::unique_ptr<TQXDataClassObject> StaticDefaultData;
    TCreateWindowProc CreateWindow = nullptr;
    std::vector<TQXMSection *> Sections;  // owned by the registry
    std::vector<TQXReviewInterfaceItem> InterfaceItems;
    TPrepareDataProc PrepareData;
    TPrepareSummaryProc PrepareSummary = nullptr;  // null: the full PrepareData serves
    TReviewCheckProc Check = nullptr;
    TReviewNotifyProc Notify;
    TMethodologyChangedProc MethodologyChanged = nullptr;
    TGetDisabledVariantsProc GetDisabledVariants = nullptr;
};

// A section: the objects of one kind within a methodology.
class TQXMSection {
public:
    TQXMSection(const char *id, const char *groupCode, const char *caption, const char *description);

    TQXString Id;
    TQXString Caption;
    TQXString Description;
    TQXString GroupCode;
    std::vector<TQXMethodDesc *> Descriptors;  // one method per descriptor, in this order
};

// Decree index 255 in a descriptor: the document's own edition applies.
constexpr uint8_t DECREE_OF_DOCUMENT = 255;

// A method descriptor: a valuation method a section applies to each of its objects.
class TQXMethodDesc {
public:
    TQXMethodDesc(const char *id, const char *name, const char *reportName);
    TQXMethodDesc(uint8_t decreeIndex, const char *id, const char *name, const char *reportName);

    // Appends to Variants and to both text lists together.
    void AddVariant(TQXMVariant *variant, const char *name, const char *description);
    const struct SelItem *GetVariantSelItems() const { return VariantSelItems; }

    // Parallel to the first entries of Variants only: builders may append a variant alone.
    std::vector<TQXString> VariantNames;
    std::vector<TQXString> VariantDescriptions;
    const struct SelItem *VariantSelItems = nullptr;
    TQXString Id;
    TQXString Name;
    TQXString ReportName;
    bool DefaultUsed = false;
    uint8_t DecreeIndex = DECREE_OF_DOCUMENT;
    TQXMMethod *DecreeMethod = nullptr;
    std::vector<TQXMVariant *> Variants;
};

// A decree edition (ShortId 0) or a market approach (ShortId 1) with its valid variants.
class TQXMMethod {
public:
    TQXMMethod(const char *name, uint16_t shortId, const char *description);

    TQXString Name;
    TQXString Description;
    uint16_t ShortId;
    std::vector<TQXMVariant *> Variants;
};

// One object kind or calculation variant with its data classes and callbacks.
class TQXMVariant {
public:
    TQXMVariant(const char *id, uint16_t kind, uint16_t imageIndex, const char *name, const char *approach,
                const char *templateName, uint8_t number, TQXDataClass *inputClass, TQXDataClass *resultClass,
                TValidateProc validate, TCreateFrameProc createFrame, TCalculateProc calculate, bool owned,
                TVariantChangeProc onVariantChange);

    TQXString Id;
    // The text of the variant choice: its name, or its identifier for a variant registered
    // without one (easements, the decree income method), which would otherwise show blank.
    const TQXString &ChoiceName() const { return Name.IsEmpty() ? Id : Name; }

    TQXString Name;      // may be empty
    TQXString Approach;  // may be empty
    TQXString Template;
    uint16_t Kind;
    uint16_t ImageIndex;
    uint8_t Number;
    bool Owned;
    TQXDataClass *InputClass;
    TQXDataClass *ResultClass;
    TValidateProc Validate;
    TCreateFrameProc CreateFrame;
    TCalculateProc Calculate;
    TVariantChangeProc OnVariantChange;
};
